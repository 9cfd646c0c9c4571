#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kv {

class TListViewDlg;

// Builds the part-list text: with basic packs among the sets to choose
// from, or without.
using TPartListTextBuilder = std::function<std::vector<std::string>(bool useBasicPacks)>;

// Fills the plain text window with the part list and wish list: caption
// "Part List", the check box "Use basic packs" shown; ticking it builds the
// text again.
void SetUpPartListText(TListViewDlg& window, TPartListTextBuilder build);

// A fresh plain text window with the part list, shown modally and freed.
void ShowPartListText(QWidget* parent, TPartListTextBuilder build);

} // namespace kv
