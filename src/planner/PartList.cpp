/*
 * Builds the parts list's rows and the numbers shown in each row. ForEachUsedKind walks the
 * systems flagged UsedByLayout. PartListRows keeps only ids and a caption per kind, so
 * PartNumbersOf looks the kind up again on each call and shows zeros when it is gone. PartNumbers
 * derives every figure and the light from one rounded remaining count.
 */
#include "planner/PartList.h"

#include <cmath>

#include "model/PieceCounting.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"

namespace kv {

void ForEachUsedKind(const TTrackSystems& catalogue, bool withCurbs,
                     const std::function<void(const TTrackSystem&, const TPieceKind&, bool section)>& visit)
{
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        const TTrackSystem& system = *catalogue.GetSystem(i);
        if (!system.UsedByLayout)
            continue;
        // Filled anew for each system, so one system's kinds never carry over into the next.
        std::vector<TTrackSection*> sections;
        system.GetAllSections(sections);
        for (const TTrackSection* s : sections)
            visit(system, *s, true);
        if (!withCurbs)
            continue;
        std::vector<TCurbSection*> curbs;
        system.GetAllCurbs(curbs);
        for (const TCurbSection* c : curbs)
            visit(system, *c, false);
    }
}

std::vector<TPartListRow> PartListRows(const TTrackSystems& catalogue, bool withCurbs)
{
    std::vector<TPartListRow> rows;
    ForEachUsedKind(catalogue, withCurbs, [&rows](const TTrackSystem& system, const TPieceKind& kind, bool section) {
        // Past the cap, further kinds are dropped, but the walk still runs to the end.
        if (rows.size() < kMaxPartListRows)
            rows.push_back({kind.Id, system.Id, section, system.Name + " " + kind.Name});
    });
    return rows;
}

TPartNumbers PartNumbers(float remaining, int32_t owned)
{
    // nearbyint rounds halves to the even number in the default mode.
    const auto r = static_cast<int32_t>(std::nearbyint(remaining));
    TPartNumbers n;
    // Example: owned 10 and remaining -2.5 round to -2, giving Needed, 2 needed, 0 unused, 12
    // used, 12 total. Remaining 3.5 rounds to 4, giving Available, 4 unused, 6 used, 10 total.
    n.Light = r > 0 ? TPartLight::Available : r == 0 ? TPartLight::AllUsed : TPartLight::Needed;
    n.Needed = r < 0 ? -r : 0;
    n.Unused = r > 0 ? r : 0;
    n.Used = owned - r;
    n.Total = n.Unused + n.Used;
    return n;
}

namespace {

const TPieceKind* KindOf(const TTrackSystems& catalogue, const TPartListRow& row)
{
    // Both branches are cast to the shared base so the conditional has one type; the Section flag
    // picks the lookup.
    return row.Section ? static_cast<const TPieceKind*>(catalogue.GetSection(row.SystemId, row.KindId))
                       : catalogue.GetCurbSection(row.SystemId, row.KindId);
}

} // namespace

TPartNumbers PartNumbersOf(const TTrackSystems& catalogue, const TPartListRow& row)
{
    const TPieceKind* kind = KindOf(catalogue, row);
    if (!kind)
        return {};
    return PartNumbers(kind->Remaining, kind->OwnedCount);
}

TPartNumbers PartNumbersOf(const TTrackSystems& catalogue, const TPieceTally& tally, const TPartListRow& row)
{
    const TPieceKind* kind = KindOf(catalogue, row);
    if (!kind)
        return {};
    // The remaining count comes from the measure; the owned count comes from the catalogue.
    return PartNumbers(tally.Remaining(*kind), kind->OwnedCount);
}

} // namespace kv
