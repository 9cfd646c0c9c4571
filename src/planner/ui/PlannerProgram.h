#pragma once

#include <QPointer>

#include <memory>
#include <string>

class QWidget;

namespace kv {

class IEditorHost;
class TCommandTable;
class TLayoutEditor;
class TLongLivedForms;
class TPartListDialog;
class TProEdDialog;

// The planner's long-lived forms, as the start-up made them (empty before).
struct TPlannerPart {
    // The program folder, where the editor's JPG export writes.
    std::string Folder;
    TLayoutEditor* Editor = nullptr;
    QPointer<TProEdDialog> Palette;
    QPointer<TPartListDialog> PartList;
};

// The planner's commands: the colours, the options, the piece styles and
// counts.
void RegisterPlannerCommands(TCommandTable& commands);

// Makes the layout editor a mode of the main window: its control bar,
// picture, status panel and menus join the window. The editor belongs to
// the window; the wiring place makes it the window's hosted editor.
TLayoutEditor& AttachLayoutEditor(IEditorHost& main, const TPlannerPart& part);

// The palette, the part list and the print set-up as long-lived forms of
// `main`, beside the editor made into `part`; the tool windows go back to
// their stored places whenever a track opens.
void MakePlannerToolWindows(TLongLivedForms& forms, QWidget& main, TPlannerPart& part);

// The stored stay-on-top states of the tool windows, once the data file is read.
void ApplyPlannerStayOnTop(const TPlannerPart& part);

} // namespace kv
