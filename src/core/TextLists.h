#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The 0-based position of the first entry equal to `text` (exact,
// case-sensitive); 0 when there is none, which selects the first entry.
int IndexOfText(const std::vector<std::string>& strings, std::string_view text);

} // namespace kv
