#pragma once

class QPoint;

namespace kv {

class TLayoutEditor;
class TPartListDialog;
class TProEdDialog;

// Joins the palette and the parts list to the editor: the menu shows them,
// a newly opened track rebuilds the list and refills the palette, every
// command refreshes the list's numbers, and leaving the editor hides both.
void AttachToolWindows(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList);

// Puts a tool window back at a stored place (its frame's top left corner)
// and shows it where asked. A place over the editor's menu, tool bars or
// buttons, or off the screen, gives way to the place beside the picture
// where the window opens the first time.
void RestorePalette(TLayoutEditor& editor, TProEdDialog& palette, const QPoint& place, bool show);
void RestorePartList(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList, const QPoint& place,
                     bool show);

} // namespace kv
