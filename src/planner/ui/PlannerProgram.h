#pragma once

#include <QPointer>

#include <memory>

class QWidget;

namespace kv {

class TCommandTable;
class TLayoutEditor;
class TMainForm;
class TPartListDialog;
class TProEdDialog;
struct TStartupHooks;

// The planner's long-lived forms, as the start-up made them (empty before).
struct TPlannerPart {
    TLayoutEditor* Editor = nullptr;
    QPointer<TProEdDialog> Palette;
    QPointer<TPartListDialog> PartList;
};

// The planner's part of the program: the Tracks > Track Editor command and
// the layout editor as a mode of the main window, made into `part`.
void AddPlannerToProgram(TStartupHooks& hooks, const std::shared_ptr<TPlannerPart>& part);
void RegisterPlannerCommands(TCommandTable& commands, const std::shared_ptr<TPlannerPart>& part);

// Makes the layout editor a mode of the main window: its control bar,
// picture, status panel and menus join the window. The editor belongs to
// the window; the wiring place makes it the window's hosted editor.
TLayoutEditor& AttachLayoutEditor(TMainForm& main, const TPlannerPart& part);

// Tracks > Track Editor: the track picker (standing in for the track
// manager), then the chosen track in the editor.
void EditTrackClicked(TLayoutEditor& editor, QWidget& owner);

} // namespace kv
