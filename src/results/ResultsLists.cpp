/*
 * Keeps the championships in one program-wide holder: ResetResultsLists makes a fresh holder, and
 * Championships reads from it.
 */
#include "results/ResultsLists.h"

#include "core/ListHolder.h"
#include "results/Championships.h"

namespace kv {

namespace {

struct TResultsLists {
    TChampionships championships;
};

TListHolder<TResultsLists> gLists("ResetResultsLists");

} // namespace

void ResetResultsLists()
{
    gLists.Make();
}

TChampionships& Championships()
{
    return gLists.Get().championships;
}

} // namespace kv
