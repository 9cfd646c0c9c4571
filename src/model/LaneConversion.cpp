// Lane conversion: tracks 2..Lanes/2 derived from track 1.

#include <array>
#include <cmath>

#include "core/Numbers.h"
#include "model/TrackSystems.h"
#include "model/TrackLayout.h"
#include "model/TrackSection.h"

namespace kv {

namespace {

// For one master piece: the kind, system and piece count on every track.
struct TGroupPlan {
    // Indexed by track 1..kMaxLayoutTracks, with slot 0 unused: the kind on each track, its system
    // id, and how many pieces of it the group needs.
    std::array<const TTrackSection*, kMaxLayoutTracks + 1> Kinds{};
    std::array<uint8_t, kMaxLayoutTracks + 1> Systems{};
    std::array<int64_t, kMaxLayoutTracks + 1> Counts{};
};

// False when a track finds no parallel kind or a count grows past what a
// group can hold (the group fields are bytes).
bool PlanGroup(const TTrackSystems& catalogue, bool side, const TTrackLayoutSection& m, int tracks,
               TGroupPlan& plan)
{
    // Track 1 is the master piece itself, once; an unknown kind fails the plan.
    plan.Kinds[1] = m.GetTrackSection(catalogue);
    if (!plan.Kinds[1])
        return false;
    plan.Systems[1] = m.SystemId;
    plan.Counts[1] = 1;
    // Each track's kind is the parallel of the previous track's kind, found by side, direction and
    // that track's system.
    for (int t = 2; t <= tracks; ++t) {
        const TParallelSection p = catalogue.FindParallelSectionForSide(
            side ? 1 : 0, m.Direction ? 1 : 0, plan.Systems[t - 1], plan.Kinds[t - 1]->Id);
        const TTrackSection* k = p.Section;
        const float ratio = p.Ratio;
        const uint8_t found = p.SystemId;
        if (!k || !std::isfinite(ratio) || ratio <= 0)
            return false;
        plan.Kinds[t] = k;
        plan.Systems[t] = found;
        // With a ratio of 1 or more, this track needs the previous count times the ratio, rounded
        // half to even; for example, count 1 with ratio 2.5 gives 2, and with 1.5 also 2.
        if (ratio >= 1) {
            plan.Counts[t] = ratio == 1.0f ? plan.Counts[t - 1]
                                           : RoundHalfEven64(static_cast<double>(plan.Counts[t - 1]) * ratio);
        } else {
            // With a ratio under 1, this track gets one piece and every earlier track is scaled by
            // 1/ratio; for example, ratio 0.5 doubles track 1 from 1 to 2.
            const double inverse = 1.0 / static_cast<double>(ratio);
            for (int u = 1; u < t; ++u)
                plan.Counts[u] = RoundHalfEven64(inverse * static_cast<double>(plan.Counts[u]));
            plan.Counts[t] = 1;
        }
        // Rechecks every track, because the scaling may have grown earlier counts.
        for (int u = 1; u <= t; ++u)
            if (plan.Counts[u] < 1 || plan.Counts[u] > kMaxGroupSize + 1)
                return false;
    }
    return true;
}

} // namespace

bool TTrackLayout::CanConvertLanes(const TTrackSystems& catalogue, bool side, int lanes) const
{
    // For example, 4 lanes give 2 tracks; 2 or 3 lanes give 1 track, leaving nothing to derive.
    const int tracks = lanes / 2;
    if (tracks <= 1 || Track1().IsEmpty())
        return true;
    if (tracks > kMaxLayoutTracks)
        return false;
    const int n = Track1().GetCount();
    for (int i = 1; i <= n; ++i) {
        const TTrackSection* k = KindAt(catalogue, i);
        if (!k || k->Kind == SectionKind::Concave)
            return false;
    }
    // Every master piece must share the first piece's width, and special parts must share their
    // opposite width too.
    const int32_t width = KindAt(catalogue, 1)->Width;
    for (int i = 2; i <= n; ++i) {
        const TTrackSection* k = KindAt(catalogue, i);
        if (k->Width != width || (k->IsSpecialPart() && k->OppositeWidth != width))
            return false;
    }
    // Plans every group now, so ConvertLanes can rely on each plan succeeding.
    TGroupPlan plan;
    for (int i = 1; i <= n; ++i)
        if (!PlanGroup(catalogue, side, *Track1().GetSection(i), tracks, plan))
            return false;
    return true;
}

bool TTrackLayout::ConvertLanes(const TTrackSystems& catalogue, bool side)
{
    const int tracks = TrackCount();
    // With one track this returns before clearing, so the other tracks are left as they are.
    if (tracks == 1)
        return true;
    if (!CanConvertLanes(catalogue, side, Lanes))
        return false;
    // The derived tracks are rebuilt from scratch on every conversion.
    for (int k = 2; k <= kMaxLayoutTracks; ++k)
        GetTrack(k).ClearSections();
    TTrackLayoutSectionList& t1 = Track1();
    if (t1.IsEmpty())
        return true;
    // Clears old group marks so that a previous conversion's groups do not decide reuse below.
    for (int i = 1; i <= t1.GetCount(); ++i) {
        t1.GetSection(i)->GroupBefore = 0;
        t1.GetSection(i)->GroupAfter = 0;
    }

    int i = 0;
    // The loop re-reads GetCount because inserted group members lengthen track 1, and i += g skips
    // them. The do-while is entered only with a non-empty track 1.
    do {
        ++i;
        TTrackLayoutSection& m = *t1.GetSection(i);
        TGroupPlan plan;
        PlanGroup(catalogue, side, m, tracks, plan);  // holds: checked above
        // The master points at the index its partner will take on track 2.
        m.PartnerIndex = GetTrack(2).GetCount() + 1;

        // g is how many extra track-1 pieces the group needs; for example, Counts[1] of 2 means
        // one more.
        const int g = static_cast<int>(plan.Counts[1] - 1);
        if (g > 0) {
            // Ids restart in every system, so a follower must match the
            // master's system too to be the same kind.
            bool reuse = i + g <= t1.GetCount();
            for (int u = 1; reuse && u <= g; ++u) {
                const TTrackLayoutSection& f = *t1.GetSection(i + u);
                reuse = f.SectionId == m.SectionId && f.SystemId == m.SystemId && f.Direction == m.Direction;
            }
            // Marks a piece as the u-th of g + 1 and copies the master's curbs, fences and
            // visibility; every member points to the same track-2 partner.
            auto joinGroup = [&](TTrackLayoutSection& s, int u) {
                s.GroupBefore = static_cast<uint8_t>(u);
                s.GroupAfter = static_cast<uint8_t>(g - u);
                s.CurbLeft = m.CurbLeft;
                s.CurbRight = m.CurbRight;
                s.FenceLeft = m.FenceLeft;
                s.FenceRight = m.FenceRight;
                s.Visible = m.Visible;
                s.PartnerIndex = GetTrack(2).GetCount() + 1;
            };
            if (reuse) {
                for (int u = 0; u <= g; ++u)
                    joinGroup(*t1.GetSection(i + u), u);
            } else {
                m.GroupBefore = 0;
                m.GroupAfter = static_cast<uint8_t>(g);
                for (int u = 1; u <= g; ++u) {
                    // Each new member goes after the previous one, with the master's kind and no
                    // curb ends.
                    TTrackLayoutSection& s = *InsertSectionAfter(i + u - 1);
                    s.MasterIndex = i;
                    s.SectionId = m.SectionId;
                    s.SystemId = m.SystemId;
                    s.Direction = m.Direction;
                    s.CurbEndLeftAtEnd = s.CurbEndLeftAtStart = false;
                    s.CurbEndRightAtEnd = s.CurbEndRightAtStart = false;
                    joinGroup(s, u);
                }
            }
        }

        for (int t = 2; t <= tracks; ++t) {
            // Appends Counts[t] pieces to each track with the master's settings. Each piece points
            // at the next piece to be added on the following track; pieces on the last track hold
            // 0.
            for (int64_t c = 0; c < plan.Counts[t]; ++c) {
                TTrackLayoutSection& s = *AddSectionToTrack(t, plan.Systems[t], m.Priority, m.Direction,
                                                            m.FenceRight, m.FenceLeft, m.CurbRight, m.CurbLeft,
                                                            plan.Kinds[t]->Id);
                s.PowerTerminal = m.PowerTerminal;
                s.AddPower = m.AddPower;
                s.CurbEndLeftAtEnd = m.CurbEndLeftAtEnd;
                s.CurbEndLeftAtStart = m.CurbEndLeftAtStart;
                s.CurbEndRightAtEnd = m.CurbEndRightAtEnd;
                s.CurbEndRightAtStart = m.CurbEndRightAtStart;
                s.Visible = m.Visible;
                s.MasterIndex = i;
                s.PartnerIndex = t < tracks ? GetTrack(t + 1).GetCount() + 1 : 0;
            }
        }
        i += g;
    } while (i < t1.GetCount());
    // Side is stored only after a completed conversion.
    Side = side;
    return true;
}

} // namespace kv
