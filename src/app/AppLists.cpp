/*
 * Keeps the shell's window set-ups, main-function definitions and track-list record look-up
 * together in one holder. ResetAppLists makes a fresh set and installs that set's record look-up.
 * The three accessors return members of whatever set the holder currently has.
 */
#include "app/AppLists.h"

#include "app/MainFunctionDefs.h"
#include "app/TrackRecords.h"
#include "app/WindowSetups.h"
#include "core/ListHolder.h"

namespace kv {

namespace {

struct TAppLists {
    TWindowSetups windowSetups;
    TMainFunctionDefs mainFunctions;
    TTrackListRecordLookup recordLookup;
};

TListHolder<TAppLists> gLists("ResetAppLists");

} // namespace

void ResetAppLists()
{
    TAppLists& l = gLists.Make();
    SetTrackRecordLookup(&l.recordLookup);
}

TWindowSetups& WindowSetups() { return gLists.Get().windowSetups; }
TMainFunctionDefs& MainFunctionDefs() { return gLists.Get().mainFunctions; }
TTrackListRecordLookup& TrackListRecordLookup() { return gLists.Get().recordLookup; }

} // namespace kv
