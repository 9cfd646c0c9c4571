#pragma once

namespace kv {

class TLayoutEditor;
class TLongLivedForms;
class TMainForm;

// Makes the layout editor a mode of the main window: its tool bars, picture,
// status panel and menus join the window, the window's editor hooks lead to
// it, and Tracks > Track Editor opens a track in it. The editor belongs to
// the window.
TLayoutEditor& AttachLayoutEditor(TMainForm& main);
// The same as a step of the start-up.
void AddLayoutEditor(TLongLivedForms& forms, TMainForm& main);

// Tracks > Track Editor: the track picker, then the chosen track in the editor.
void EditTrackClicked(TLayoutEditor& editor, TMainForm& main);

} // namespace kv
