#include "planner/LayoutOperations.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

// Puts the layout back as the copy has it, whichever way the scope ends.
class TRestoreOnExit {
public:
    TRestoreOnExit(TTrackLayout& layout, const TTrackLayout& backup) : m_layout(layout), m_backup(backup) {}
    ~TRestoreOnExit() { m_layout.CopyFrom(m_backup); }
    TRestoreOnExit(const TRestoreOnExit&) = delete;
    TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

private:
    TTrackLayout& m_layout;
    const TTrackLayout& m_backup;
};

void SetKind(TTrackLayoutSection& s, uint8_t sectionId, uint8_t systemId)
{
    s.SectionId = sectionId;
    s.SystemId = systemId;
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

float LaneLengthSpread(TTrackLayout& layout, const TTrackSystems& catalogue)
{
    layout.RecalcLayout(catalogue);
    const TLayoutExtent e = ComputeLaneLengths(layout, catalogue);
    const int lanes = std::clamp<int>(layout.Lanes, 1, kLaneCount);
    const auto first = e.LaneLengths.begin();
    const auto [lo, hi] = std::minmax_element(first, first + lanes);
    return *hi - *lo;
}

TBalanceResult BalanceLaneLengths(TTrackLayout& layout, const TTrackSystems& catalogue)
{
    TTrackLayoutSectionList& chain = layout.Track1();
    if (chain.GetCount() < kMinBalancePieces)
        return TBalanceResult::NotEnoughSections;
    TTrackLayout backup;
    backup.CopyFrom(layout);
    std::optional<std::pair<TCandidate, TCandidate>> chosen;
    {
        const TRestoreOnExit restore(layout, backup);
        float best = LaneLengthSpread(layout, catalogue);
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
        for (size_t i = 0; i < candidates.size(); ++i)
            for (size_t j = i + 1; j < candidates.size(); ++j) {
                TTrackLayoutSection& a = *chain.GetSection(candidates[i].Index);
                TTrackLayoutSection& b = *chain.GetSection(candidates[j].Index);
                SetKind(a, candidates[i].ChangeoverId, candidates[i].ChangeoverSystem);
                SetKind(b, candidates[j].ChangeoverId, candidates[j].ChangeoverSystem);
                const float spread = LaneLengthSpread(layout, catalogue);
                if (spread < best) {
                    best = spread;
                    chosen = std::make_pair(candidates[i], candidates[j]);
                }
                SetKind(a, candidates[i].SectionId, candidates[i].SystemId);
                SetKind(b, candidates[j].SectionId, candidates[j].SystemId);
            }
    }
    if (!chosen)
        return TBalanceResult::NoBetterPair;
    for (const TCandidate& c : {chosen->first, chosen->second}) {
        TTrackLayoutSection& s = *layout.Track1().GetSection(c.Index);
        SetKind(s, c.ChangeoverId, c.ChangeoverSystem);
        s.AddPower = LaneCode::None;
    }
    layout.RecalcLayout(catalogue);
    return TBalanceResult::Balanced;
}

} // namespace kv
