#include "app/ProgramLists.h"

#include "core/CoreLists.h"
#include "core/DatSections.h"
#include "masterdata/MasterDataLists.h"
#include "model/ModelLists.h"
#include "results/ResultsLists.h"
#include "shell/ShellLists.h"
#include "timing/TimingLists.h"
#include "timinghw/TimingHwLists.h"

namespace kv {

namespace {

// One part of the program: how its lists are made, reset and wired, and
// which data-file sections it owns (nullptr: none).
struct TProgramPart {
    const char* name;
    void (*resetLists)();
    void (*registerSections)(TDatSections&);
};

// In the order the program makes its lists at start-up (settings, master
// data, catalogue and tracks, input set-ups, the session, championships, main
// functions); a reset may wire its lists to those of the parts above it.
constexpr TProgramPart kProgramParts[] = {
    {"core", &ResetCoreLists, nullptr},
    {"master data", &ResetMasterDataLists, &RegisterMasterDataSections},
    {"model", &ResetModelLists, &RegisterModelSections},
    {"timing hardware", &ResetTimingHwLists, &RegisterTimingHwSections},
    {"timing", &ResetTimingLists, &RegisterTimingSections},
    {"results", &ResetResultsLists, &RegisterResultsSections},
    {"shell", &ResetShellLists, &RegisterShellSections},
};

} // namespace

void ResetProgramLists()
{
    for (const TProgramPart& part : kProgramParts)
        part.resetLists();
    // The core's reset left the section table empty for the parts to fill.
    TDatSections& sections = DatSections();
    for (const TProgramPart& part : kProgramParts)
        if (part.registerSections)
            part.registerSections(sections);
}

} // namespace kv
