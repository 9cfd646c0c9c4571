#include "core/CoreLists.h"

#include <cstdio>
#include <cstdlib>

#include "core/DatSections.h"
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
    TReportPrinterChoice reportPrinter;
};

TListHolder<TCoreLists> gLists("ResetCoreLists");

// The data file's section table keeps its place across resets (a data file
// being read holds on to it); each reset empties it for the parts to fill.
TDatSections gSections;
bool gSectionsMade = false;

} // namespace

void ResetCoreLists()
{
    TCoreLists& lists = gLists.Make();
    InitKVGlobals(lists.settings, GMA());
    gSections = TDatSections();
    gSectionsMade = true;
}

TKVGlobals& KVGlobals()
{
    return gLists.Get().settings;
}

TReportPrinterChoice& ReportPrinterChoice()
{
    return gLists.Get().reportPrinter;
}

TDatSections& DatSections()
{
    if (!gSectionsMade)
        detail::ListsNotMade("ResetCoreLists");
    return gSections;
}

TTimeBase& ProgramTimeBase()
{
    return gLists.Get().timeBase;
}

} // namespace kv
