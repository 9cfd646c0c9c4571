#include "shell/ShellLists.h"

#include "core/ListHolder.h"
#include "shell/MainFunctionDefs.h"
#include "shell/TrackRecords.h"
#include "shell/WindowSetups.h"

namespace kv {

namespace {

struct TShellLists {
    TWindowSetups windowSetups;
    TMainFunctionDefs mainFunctions;
    TTrackListRecordLookup recordLookup;
};

TListHolder<TShellLists> gLists("ResetShellLists");

} // namespace

void ResetShellLists()
{
    TShellLists& l = gLists.Make();
    SetTrackRecordLookup(&l.recordLookup);
}

TWindowSetups& WindowSetups() { return gLists.Get().windowSetups; }
TMainFunctionDefs& MainFunctionDefs() { return gLists.Get().mainFunctions; }
TTrackListRecordLookup& TrackListRecordLookup() { return gLists.Get().recordLookup; }

} // namespace kv
