#pragma once

class QWidget;

namespace kv {

class TCommandTable;
class TLayoutEditor;
class TMainForm;
struct TStartupHooks;

// The planner's part of the program: the Tracks > Track Editor command and
// the layout editor as a mode of the main window.
void AddPlannerToProgram(TStartupHooks& hooks);
void RegisterPlannerCommands(TCommandTable& commands);

// Makes the layout editor a mode of the main window: its control bar,
// picture, status panel and menus join the window and the window's editor
// hooks lead to it. The editor belongs to the window.
TLayoutEditor& AttachLayoutEditor(TMainForm& main);

// Tracks > Track Editor: the track picker (standing in for the track
// manager), then the chosen track in the editor.
void EditTrackClicked(TLayoutEditor& editor, QWidget& owner);

} // namespace kv
