#include "app/ProgramLists.h"

#include "app/AppLists.h"
#include "app/DatFileSections.h"
#include "app/DatSections.h"
#include "core/CoreLists.h"
#include "masterdata/MasterDataLists.h"
#include "model/ModelLists.h"

namespace kv {

namespace {

// One part of the program: how its lists are made, reset and wired, and
// which data-file sections it owns (nullptr: none).
struct TProgramPart {
    const char* name;
    void (*resetLists)();
    void (*registerSections)(TDatSections&);
};

// In the order the parts are built on each other; each reset may wire its
// lists to those of the parts above it in this table.
constexpr TProgramPart kProgramParts[] = {
    {"core", &ResetCoreLists, nullptr},
    {"model", &ResetModelLists, &RegisterModelSections},
    {"master data", &ResetMasterDataLists, &RegisterMasterDataSections},
    {"shell", &ResetAppLists, &RegisterShellSections},
    // The planner, timing hardware, timing, results and library join here.
};

} // namespace

void ResetProgramLists()
{
    for (const TProgramPart& part : kProgramParts)
        part.resetLists();
    TDatSections& sections = DatSections();
    sections = TDatSections();
    for (const TProgramPart& part : kProgramParts)
        if (part.registerSections)
            part.registerSections(sections);
}

} // namespace kv
