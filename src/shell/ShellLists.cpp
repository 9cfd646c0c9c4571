/*
 * Holds the shell's two program-wide lists in one struct behind a list holder; ResetShellLists
 * makes them anew, and the two accessors reach them through Get.
 */
#include "shell/ShellLists.h"

#include "core/ListHolder.h"
#include "shell/MainFunctionDefs.h"
#include "shell/WindowSetups.h"

namespace kv {

namespace {

struct TShellLists {
    TWindowSetups windowSetups;
    TMainFunctionDefs mainFunctions;
};

TListHolder<TShellLists> gLists("ResetShellLists");

} // namespace

void ResetShellLists()
{
    gLists.Make();
}

TWindowSetups& WindowSetups() { return gLists.Get().windowSetups; }
TMainFunctionDefs& MainFunctionDefs() { return gLists.Get().mainFunctions; }

} // namespace kv
