#pragma once

namespace kv {

class TLayoutEditor;
class TPartListDialog;
class TProEdDialog;

// Joins the palette and the parts list to the editor: the menu shows them,
// a newly opened track rebuilds the list and refills the palette, every
// command refreshes the list's numbers, and leaving the editor hides both.
void AttachToolWindows(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList);

} // namespace kv
