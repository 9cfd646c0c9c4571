/*
 * Range checking for the list templates: a value outside low..high throws ERangeError, for example
 * "item 0 outside 1..5".
 */
#include "timinghw/NamedItemList.h"

#include "core/Errors.h"

namespace kv {

void CheckRange(int value, int low, int high, const char* what)
{
    if (value < low || value > high)
        throw ERangeError(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) +
                          ".." + std::to_string(high));
}

} // namespace kv
