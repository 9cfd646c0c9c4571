#pragma once

#include <string>
#include <vector>

namespace kv {

// Clears `strings`, adds the name of every installed font and appends
// `fontName` when it is not among them.
void FillFontNames(std::vector<std::string>& strings, const std::string& fontName);

} // namespace kv
