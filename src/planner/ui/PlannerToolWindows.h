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
// and shows it where asked. A place the user chose comes back as it was
// while its title bar is on the screen, wherever the editor is; a window
// the user never placed (`chosen` false) opens beside the editor's picture
// as the first time.
void RestorePalette(TLayoutEditor& editor, TProEdDialog& palette, const QPoint& place, bool chosen, bool show);
void RestorePartList(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList, const QPoint& place,
                     bool chosen, bool show);

} // namespace kv
