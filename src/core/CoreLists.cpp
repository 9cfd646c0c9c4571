#include "core/CoreLists.h"

#include <cstdio>
#include <cstdlib>

#include "core/KVGlobals.h"
#include "core/ListHolder.h"

namespace kv {

namespace detail {

void ListsNotMade(const char* resetName)
{
    std::fprintf(stderr, "kv: program lists used before %s()\n", resetName);
    std::abort();
}

} // namespace detail

void ResetCoreLists()
{
    InitKVGlobals();
}

} // namespace kv
