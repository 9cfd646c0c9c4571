#include "planner/LayoutOperations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "model/LayoutMeasure.h"
#include "model/TrackLayout.h"
#include "model/TrackLayoutSection.h"
#include "model/TrackSection.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/LaneLengths.h"

namespace kv {

namespace {

constexpr int kMaxBalanceCandidates = 500;

// A straight that a changeover of the same size could replace.
struct TCandidate {
    int Index = 0;
    uint8_t ChangeoverId = 0;
    uint8_t ChangeoverSystem = 0;
    uint8_t SectionId = 0;
    uint8_t SystemId = 0;
};

void SetKind(TTrackLayoutSection& s, uint8_t sectionId, uint8_t systemId)
{
    s.SectionId = sectionId;
    s.SystemId = systemId;
}

using TChosenPair = std::optional<std::pair<TCandidate, TCandidate>>;

void MakeChangeover(TTrackLayout& layout, const TCandidate& c)
{
    SetKind(*layout.Track1().GetSection(c.Index), c.ChangeoverId, c.ChangeoverSystem);
}

void MakeStraight(TTrackLayout& layout, const TCandidate& c)
{
    SetKind(*layout.Track1().GetSection(c.Index), c.SectionId, c.SystemId);
}

// One recalculation per pair: the first pair (in candidate order) whose
// spread is smaller than every earlier one wins.
void SearchEveryPair(TTrackLayout& layout, const TTrackSystems& catalogue, const std::vector<TCandidate>& candidates,
                     float best, TChosenPair& chosen)
{
    for (size_t i = 0; i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            MakeChangeover(layout, candidates[i]);
            MakeChangeover(layout, candidates[j]);
            const float spread = LaneLengthSpread(layout, catalogue);
            if (spread < best) {
                best = spread;
                chosen = std::make_pair(candidates[i], candidates[j]);
            }
            MakeStraight(layout, candidates[i]);
            MakeStraight(layout, candidates[j]);
        }
}

// Sums below this are whole millimetres held exactly in single precision,
// whatever order they are added in.
constexpr int64_t kExactFloatSum = int64_t{1} << 24;

// Whether every partial lane-length sum of chain 1, with any of the
// candidates made changeovers, stays a whole number that a float holds
// exactly: then the lane lengths the recalculation adds up in single
// precision are the exact integer sums.
bool LaneSumsAreExact(const TTrackLayout& layout, const TTrackSystems& catalogue,
                      const std::vector<TCandidate>& candidates)
{
    const auto magnitude = [](const TTrackSection* k) -> int64_t {
        if (!k)
            return 0;
        return std::max(std::abs(int64_t{k->GetLongerLaneLength()}), std::abs(int64_t{k->GetShorterLaneLength()}));
    };
    int64_t total = 0;
    const TTrackLayoutSectionList& chain = layout.Track1();
    for (int i = 1; i <= chain.GetCount(); ++i)
        total += magnitude(chain.GetSection(i)->GetTrackSection(catalogue));
    for (const TCandidate& c : candidates)
        total += magnitude(catalogue.GetSection(c.ChangeoverSystem, c.ChangeoverId));
    return total < kExactFloatSum;
}

// The lane lengths as the layout's pieces give them. They hang on the
// kinds and the lane crossings only, not on where the pieces lie, so no
// recalculation of the geometry is needed to measure them.
std::array<float, kLaneCount> LanesOf(const TTrackLayout& layout, const TTrackSystems& catalogue)
{
    return ComputeLaneLengths(layout, catalogue).LaneLengths;
}

// The same search with one measurement per candidate. Only chain 1 holds
// candidates, and the other chains (lanes 3 and up) keep their lengths
// whatever chain 1 holds. A changeover changes lanes 1 and 2 by its own
// effect (measured alone) and crosses them behind it, so a second
// changeover further on acts with its lanes exchanged: the pair (p, q)
// gives lane 1 base + e_p.1 + e_q.2 and lane 2 base + e_p.2 + e_q.1. With
// exact sums these are exactly the single-precision lengths the
// recalculation of the pair gives, and the spread is taken from them and
// the other lanes' lengths the same way, so the same pair wins, ties
// included; the winner is recalculated to make sure. False when the
// shortcut does not apply (sums too long to be exact) or its winner does
// not check out: the caller then tries every pair.
bool SearchPairsByEffects(TTrackLayout& layout, const TTrackSystems& catalogue,
                          const std::vector<TCandidate>& candidates, float best, TChosenPair& chosen)
{
    if (!LaneSumsAreExact(layout, catalogue, candidates))
        return false;
    const int lanes = std::clamp<int>(layout.Lanes, 1, kLaneCount);
    const std::array<float, kLaneCount> base = LanesOf(layout, catalogue);
    const auto exact = [](float v) { return static_cast<int64_t>(v); };
    std::vector<std::array<int64_t, 2>> effect(candidates.size());
    for (size_t k = 0; k < candidates.size(); ++k) {
        MakeChangeover(layout, candidates[k]);
        const std::array<float, kLaneCount> alone = LanesOf(layout, catalogue);
        MakeStraight(layout, candidates[k]);
        effect[k] = {exact(alone[0]) - exact(base[0]), exact(alone[1]) - exact(base[1])};
    }
    // Lanes 3 and up, fixed for every pair.
    float othersMin = 0, othersMax = 0;
    if (lanes > 2) {
        const auto [lo, hi] = std::minmax_element(base.begin() + 2, base.begin() + lanes);
        othersMin = *lo;
        othersMax = *hi;
    }
    const auto spreadOf = [&](int64_t lane1, int64_t lane2) {
        const auto a = static_cast<float>(lane1);
        const auto b = static_cast<float>(lane2);
        if (lanes == 1)
            return a - a;
        float hi = std::max(a, b);
        float lo = std::min(a, b);
        if (lanes > 2) {
            hi = std::max(hi, othersMax);
            lo = std::min(lo, othersMin);
        }
        return hi - lo;
    };
    const int64_t base1 = exact(base[0]);
    const int64_t base2 = exact(base[1]);
    std::optional<std::pair<size_t, size_t>> winner;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int64_t a = base1 + effect[i][0];
        const int64_t b = base2 + effect[i][1];
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            const float spread = spreadOf(a + effect[j][1], b + effect[j][0]);
            if (spread < best) {
                best = spread;
                winner = std::make_pair(i, j);
            }
        }
    }
    if (!winner) {
        chosen.reset();
        return true;
    }
    const TCandidate& p = candidates[winner->first];
    const TCandidate& q = candidates[winner->second];
    MakeChangeover(layout, p);
    MakeChangeover(layout, q);
    const float check = LaneLengthSpread(layout, catalogue);
    MakeStraight(layout, p);
    MakeStraight(layout, q);
    if (check != best)
        return false;
    chosen = std::make_pair(p, q);
    return true;
}

} // namespace

double LayoutArea(const TTrackLayout& layout, const TTrackSystems& catalogue)
{
    const TLayoutExtent e = ComputeLaneLengths(layout, catalogue);
    return (static_cast<double>(e.MaxX - e.MinX) / 10.0) * (static_cast<double>(e.MaxY - e.MinY) / 10.0);
}

float OptimizeSpaceNeeded(TTrackLayout& layout, const TTrackSystems& catalogue)
{
    double best = 0;
    int bestAngle = 0;
    for (int a = 0; a <= 360; ++a) {
        layout.StartAngle = static_cast<float>(a);
        layout.RecalcLayout(catalogue);
        const double area = LayoutArea(layout, catalogue);
        if (a == 0 || area < best) {
            best = area;
            bestAngle = a;
        }
    }
    layout.StartAngle = static_cast<float>(bestAngle);
    layout.RecalcLayout(catalogue);
    return layout.StartAngle;
}

std::vector<int32_t> CopyableLayouts(const TTracks& tracks, const TTrackSystems& catalogue, int32_t editedTrack)
{
    std::vector<int32_t> found;
    for (int32_t i = 2; i <= tracks.Count(); ++i) {
        if (i == editedTrack)
            continue;
        const TTrackLayout& layout = tracks.Items(i).Layout;
        bool same = true;
        for (int n = 0; n < catalogue.GetCount() && same; ++n) {
            const TTrackSystem* s = catalogue.GetSystem(n);
            same = (s->UsedByLayout != 0) == layout.UsesSystem(s->Id);
        }
        if (same)
            found.push_back(i);
    }
    return found;
}

namespace {

float SpreadOf(const TLayoutExtent& e, uint8_t lanes)
{
    const auto first = e.LaneLengths.begin();
    const auto [lo, hi] = std::minmax_element(first, first + std::clamp<int>(lanes, 1, kLaneCount));
    return *hi - *lo;
}

} // namespace

float LaneLengthSpread(TTrackLayout& layout, const TTrackSystems& catalogue)
{
    layout.RecalcLayout(catalogue);
    return SpreadOf(ComputeLaneLengths(layout, catalogue), layout.Lanes);
}

float DrawnLaneLengthSpread(const TTrackLayout& layout, const TTrackSystems& catalogue)
{
    return SpreadOf(MeasureLayout(layout, catalogue, TMeasureOptions{}).Extent, layout.Lanes);
}

TBalanceResult BalanceLaneLengths(TTrackLayout& layout, const TTrackSystems& catalogue)
{
    TTrackLayoutSectionList& chain = layout.Track1();
    if (chain.GetCount() < kMinBalancePieces)
        return TBalanceResult::NotEnoughSections;
    TTrackLayout backup;
    backup.CopyFrom(layout);
    // Every refusal leaves the layout as it was; a balance keeps exactly
    // the layout that was measured: the changeovers that were there turned
    // into straights, and the chosen pair.
    struct TRestoreUnlessKept {
        TTrackLayout& layout;
        const TTrackLayout& backup;
        bool keep = false;
        ~TRestoreUnlessKept()
        {
            if (!keep)
                layout.CopyFrom(backup);
        }
    } restore{layout, backup};
    const float now = LaneLengthSpread(layout, catalogue);
    // What the user sees: the further chains built from chain 1 as the
    // drawing builds them.
    const float shown = DrawnLaneLengthSpread(layout, catalogue);
    std::vector<TCandidate> candidates;
    for (int i = 1; i <= chain.GetCount(); ++i) {
        TTrackLayoutSection& p = *chain.GetSection(i);
        const TTrackSection* kind = catalogue.GetSection(p.SystemId, p.SectionId);
        if (!kind)
            continue;
        uint8_t systemId = 0;
        if (kind->Kind == SectionKind::Straight) {
            const TTrackSection* co =
                catalogue.FindChangeoverByDimensions(kind->Width, kind->LaneSpacing, kind->Length, systemId);
            if (co && static_cast<int>(candidates.size()) < kMaxBalanceCandidates)
                candidates.push_back({i, co->Id, systemId, p.SectionId, p.SystemId});
        } else if (kind->Kind == SectionKind::StraightChangeover) {
            if (const TTrackSection* s =
                    catalogue.FindStraightByDimensions(kind->Width, kind->LaneSpacing, kind->Length, systemId))
                SetKind(p, s->Id, systemId);
        }
    }
    if (candidates.size() < 2)
        return TBalanceResult::NotEnoughStraights;
    // Only a pair that makes the spread strictly smaller than it is now.
    std::optional<std::pair<TCandidate, TCandidate>> chosen;
    if (!SearchPairsByEffects(layout, catalogue, candidates, now, chosen))
        SearchEveryPair(layout, catalogue, candidates, now, chosen);
    if (!chosen)
        return TBalanceResult::NoBetterPair;
    for (const TCandidate& c : {chosen->first, chosen->second}) {
        TTrackLayoutSection& s = *chain.GetSection(c.Index);
        SetKind(s, c.ChangeoverId, c.ChangeoverSystem);
        s.AddPower = LaneCode::None;
    }
    // The further chains follow chain 1 when the layout is drawn again:
    // only a layout whose lanes then lie closer together is kept.
    layout.RecalcLayout(catalogue);
    if (!(DrawnLaneLengthSpread(layout, catalogue) < shown))
        return TBalanceResult::NoBetterPair;
    restore.keep = true;
    return TBalanceResult::Balanced;
}

} // namespace kv
