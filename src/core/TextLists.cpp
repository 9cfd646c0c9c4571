/*
 * Finds a text's position in a list of strings, falling back to the first entry.
 */
#include "core/TextLists.h"

namespace kv {

int IndexOfText(const std::vector<std::string>& strings, std::string_view text)
{
    for (size_t i = 0; i < strings.size(); ++i)
        if (strings[i] == text)
            return static_cast<int>(i);
    return 0;
}

} // namespace kv
