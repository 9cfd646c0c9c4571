#include "core/CoreLists.h"

#include <cstdio>
#include <cstdlib>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ListHolder.h"
#include "core/TimeBase.h"

namespace kv {

namespace detail {

void ListsNotMade(const char* resetName)
{
    std::fprintf(stderr, "kv: program lists used before %s()\n", resetName);
    std::abort();
}

} // namespace detail

namespace {

struct TCoreLists {
    TKVGlobals settings;
    TTimeBase timeBase;
};

TListHolder<TCoreLists> gLists("ResetCoreLists");

} // namespace

void ResetCoreLists()
{
    TCoreLists& lists = gLists.Make();
    InitKVGlobals(lists.settings, GMA());
}

TKVGlobals& KVGlobals()
{
    return gLists.Get().settings;
}

TTimeBase& ProgramTimeBase()
{
    return gLists.Get().timeBase;
}

} // namespace kv
