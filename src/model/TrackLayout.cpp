/*
 * Holds a slot-car layout as up to kMaxLayoutTracks lists of placed pieces, and edits, walks and
 * measures them. The layout stores only system and section ids, so any query about a piece's kind
 * is resolved through the TTrackSystems catalogue passed in. Editing, numbering, power and
 * curb-end work apply to track 1, addressed 1..count. Other tracks are read by geometry,
 * ChangeStrand and partner mapping. PrepareForDrawing sets the order: power terminals, then
 * numbering, then curb ends, then lane conversion, then RecalcLayout. RecalcLayout chains each
 * piece's start from the previous piece's end.
 */
#include "model/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "model/TrackSystems.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"

namespace kv {

// ---- access -----------------------------------------------------------------

TTrackLayoutSectionList& TTrackLayout::GetTrack(int k)
{
    // Tracks are numbered 1..kMaxLayoutTracks, and track k is stored at m_tracks[k-1].
    if (k < 1 || k > kMaxLayoutTracks)
        throw ERangeError("track " + std::to_string(k));
    return m_tracks[static_cast<size_t>(k - 1)];
}

const TTrackLayoutSectionList& TTrackLayout::GetTrack(int k) const
{
    // The const overload shares the non-const bounds check through the cast.
    return const_cast<TTrackLayout*>(this)->GetTrack(k);
}

int TTrackLayout::TrackCount() const
{
    // Each track carries two lanes. Lanes 6 gives 3 tracks, and Lanes 0 or 1 is clamped up to 1.
    return std::clamp(Lanes / 2, 1, kMaxLayoutTracks);
}

TTrackSection* TTrackLayout::KindAt(const TTrackSystems& catalogue, int i) const
{
    // May return null when the catalogue has no such kind; KindNumberAt turns that into 0.
    return Track1().GetSection(i)->GetTrackSection(catalogue);
}

uint8_t TTrackLayout::KindNumberAt(const TTrackSystems& catalogue, int i) const
{
    const TTrackSection* k = KindAt(catalogue, i);
    return k ? k->Kind : 0;
}

void TTrackLayout::CheckIndex(int i) const
{
    // The check is made against track 1 only, because piece indexes address that track.
    if (i < 1 || i > Track1().GetCount())
        throw ERangeError("placed piece " + std::to_string(i));
}

// ---- construction and copying -----------------------------------------------

void TTrackLayout::Clear()
{
    // Empties every track but keeps Lanes, Side and the start values.
    for (auto& t : m_tracks)
        t.ClearSections();
}

void TTrackLayout::ClearParallelTracks()
{
    // With two lanes or fewer only track 1 is in use, so the other tracks are not touched.
    if (Lanes >= 3)
        for (int k = 2; k <= kMaxLayoutTracks; ++k)
            GetTrack(k).ClearSections();
}

void TTrackLayout::CopyFrom(const TTrackLayout& other)
{
    // Without this guard, Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    // Only track 1 is copied, so the other tracks stay empty after Clear. Each appended
    // placeholder is then overwritten by CopyFrom.
    for (int i = 1; i <= other.Track1().GetCount(); ++i)
        Track1().AddSection(1, 1, 0, false, false, false, false, false)->CopyFrom(*other.Track1().GetSection(i));
    Lanes = other.Lanes;
    Side = other.Side;
    StartAngle = other.StartAngle;
    StartX = other.StartX;
    StartY = other.StartY;
}

bool TTrackLayout::SameAs(const TTrackLayout& other, const TTrackSystems& catalogue) const
{
    // Side is compared only when there are parallel tracks, because with two lanes it does not
    // change any result.
    if (Lanes != other.Lanes || Track1().GetCount() != other.Track1().GetCount())
        return false;
    if (Lanes > 2 && Side != other.Side)
        return false;
    for (int i = 1; i <= Track1().GetCount(); ++i)
        if (!Track1().GetSection(i)->SameAs(*other.Track1().GetSection(i), catalogue))
            return false;
    return true;
}

// ---- editing ------------------------------------------------------------------

TTrackLayoutSection* TTrackLayout::AddSectionToTrack(int track, uint8_t systemId, uint8_t priority, bool direction,
                                                     bool fenceRight, bool fenceLeft, bool curbRight, bool curbLeft,
                                                     uint8_t sectionId)
{
    // AddSection takes sectionId second, right after systemId.
    return GetTrack(track).AddSection(systemId, sectionId, priority, direction, fenceRight, fenceLeft, curbRight,
                                      curbLeft);
}

TTrackLayoutSection* TTrackLayout::AddSectionAtStart(const TTrackSystems& catalogue, uint8_t systemId,
                                                     uint8_t priority, bool direction, bool fenceRight,
                                                     bool fenceLeft, bool curbRight, bool curbLeft, uint8_t sectionId)
{
    // On an empty track the first piece is also the last, so a plain append is enough.
    if (Track1().IsEmpty())
        return AddSectionToTrack(1, systemId, priority, direction, fenceRight, fenceLeft, curbRight, curbLeft,
                                 sectionId);
    // Seen backwards, the new first piece is the last one, turning and
    // sided the other way.
    ReverseDirection(catalogue);
    AddSectionToTrack(1, systemId, priority, !direction, fenceLeft, fenceRight, curbLeft, curbRight, sectionId);
    // The second reversal restores the original order and StartAngle (+180 twice is one full
    // turn). The appended piece ends up at position 1, with its direction and sides flipped back.
    ReverseDirection(catalogue);
    return Track1().GetSection(1);
}

TTrackLayoutSection* TTrackLayout::InsertSectionAfter(int i)
{
    // The new piece goes at i+1, so i must be an existing piece.
    CheckIndex(i);
    TTrackLayoutSectionList& t = Track1();
    // The placeholder grows the list by one, and the loop then shifts stored fields upward. With 4
    // pieces and i=2, piece 5 takes piece 4's fields and piece 4 takes piece 3's; piece 3 is then
    // reset.
    t.AddSection(1, 1, 0, false, false, false, false, false);
    // Stored fields move up; the working fields stay with their positions.
    for (int j = t.GetCount(); j >= i + 2; --j)
        t.GetSection(j)->CopyStoredFrom(*t.GetSection(j - 1));
    TTrackLayoutSection* s = t.GetSection(i + 1);
    s->SectionId = 1;
    s->CurbLeft = s->CurbRight = false;
    s->FenceLeft = s->FenceRight = false;
    s->Direction = false;
    s->PowerTerminal = LaneCode::None;
    s->AddPower = LaneCode::None;
    // The new piece takes the priority of the piece it follows.
    s->Priority = t.GetSection(i)->Priority;
    return s;
}

void TTrackLayout::DeleteSectionGroup(int i)
{
    CheckIndex(i);
    const TTrackLayoutSection* s = Track1().GetSection(i);
    // The group reaches GroupBefore pieces back and GroupAfter pieces ahead, clipped to the track.
    // For i=5 with 2 before and 1 after, pieces 3..6 are deleted.
    const int first = std::max(1, i - s->GroupBefore);
    const int last = std::min(Track1().GetCount(), i + s->GroupAfter);
    Track1().DeleteRange(first, last);
}

void TTrackLayout::DeleteSectionKind(uint8_t systemId, uint8_t sectionId)
{
    // The walk runs from the end, so deletions never shift pieces that have not been visited yet.
    int j = Track1().GetCount();
    while (j >= 1) {
        const TTrackLayoutSection* s = Track1().GetSection(j);
        if (s->SystemId == systemId && s->SectionId == sectionId) {
            // A group can reach before j: go on before its first member.
            const int first = std::max(1, j - s->GroupBefore);
            DeleteSectionGroup(j);
            // If j=8 and GroupBefore is 2, pieces from 6 onward are removed and the search
            // continues at 5.
            j = first - 1;
        } else {
            --j;
        }
    }
}

bool TTrackLayout::UsesSection(uint8_t systemId, uint8_t sectionId) const
{
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        const TTrackLayoutSection* s = Track1().GetSection(i);
        if (s->SystemId == systemId && s->SectionId == sectionId)
            return true;
    }
    return false;
}

bool TTrackLayout::UsesSystem(uint8_t systemId) const
{
    for (int i = 1; i <= Track1().GetCount(); ++i)
        if (Track1().GetSection(i)->SystemId == systemId)
            return true;
    return false;
}

void TTrackLayout::SwapSections(int i, int j)
{
    CheckIndex(i);
    CheckIndex(j);
    // Only the listed fields change places. Anything else on the pieces, such as Visible,
    // MasterIndex or computed points, stays with its position.
    TTrackLayoutSection& a = *Track1().GetSection(i);
    TTrackLayoutSection& b = *Track1().GetSection(j);
    std::swap(a.SystemId, b.SystemId);
    std::swap(a.SectionId, b.SectionId);
    std::swap(a.PowerTerminal, b.PowerTerminal);
    std::swap(a.AddPower, b.AddPower);
    std::swap(a.CurbLeft, b.CurbLeft);
    std::swap(a.CurbRight, b.CurbRight);
    std::swap(a.FenceLeft, b.FenceLeft);
    std::swap(a.FenceRight, b.FenceRight);
    std::swap(a.Direction, b.Direction);
    std::swap(a.Priority, b.Priority);
}

void TTrackLayout::SetSectionsVisible(int from, int to, uint8_t value)
{
    // No index check is made here. If from is greater than to, nothing changes.
    for (int i = from; i <= to; ++i)
        Track1().GetSection(i)->Visible = value;
}

void TTrackLayout::NumberSections()
{
    // Each piece's MasterIndex becomes its 1-based position on track 1.
    for (int i = 1; i <= Track1().GetCount(); ++i)
        Track1().GetSection(i)->MasterIndex = i;
}

// ---- direction and start --------------------------------------------------------

void TTrackLayout::MirrorAllSections(const TTrackSystems& catalogue)
{
    if (Track1().IsEmpty())
        return;
    for (int i = 1; i <= Track1().GetCount(); ++i)
        Track1().GetSection(i)->Mirror(catalogue);
    // Flipping Side means that mirroring twice restores the layout exactly.
    Side = !Side;
}

void TTrackLayout::ReverseDirection(const TTrackSystems& catalogue)
{
    if (Track1().IsEmpty())
        return;
    MirrorAllSections(catalogue);
    // For example, 270 becomes 450 and then 90. Only one 360 is subtracted.
    StartAngle += 180.0f;
    if (StartAngle >= 360.0f)
        StartAngle -= 360.0f;
    const int n = Track1().GetCount();
    // Swaps mirror-image pairs. With n=5 this swaps 1↔5 and 2↔4, and piece 3 stays.
    for (int k = 1; k <= n / 2; ++k)
        SwapSections(k, n + 1 - k);
}

void TTrackLayout::SetStartSection(int i)
{
    const int n = Track1().GetCount();
    // i is the number of pieces to rotate away, so piece i+1 becomes the first. Fewer than two
    // pieces, or i outside 0..n-1, changes nothing.
    if (n < 2 || i < 0 || i >= n)
        return;
    // The new start values come from the point computed for that piece by the last geometry pass,
    // with x and y rounded by RoundHalfEven.
    const TTrackLayoutSection* s = Track1().GetSection(i + 1);
    StartX = RoundHalfEven(s->StartX);
    StartY = RoundHalfEven(s->StartY);
    StartAngle = s->StartAngle;
    TTrackLayoutSection temp;
    // Rotates left once per step, using only stored fields. With n=4 and i=1, A,B,C,D becomes
    // B,C,D,A.
    for (int k = 0; k < i; ++k) {
        temp.CopyStoredFrom(*Track1().GetSection(1));
        for (int j = 1; j < n; ++j)
            Track1().GetSection(j)->CopyStoredFrom(*Track1().GetSection(j + 1));
        Track1().GetSection(n)->CopyStoredFrom(temp);
    }
}

bool TTrackLayout::ChangeStrand()
{
    if (Lanes <= 2)
        return false;
    // The outermost track is the one numbered TrackCount().
    const TTrackLayoutSectionList& outer = GetTrack(TrackCount());
    if (outer.IsEmpty())
        return false;
    const TTrackLayoutSection* first = outer.GetSection(1);
    // The start point is read from the outer strand's first piece before track 1 is replaced.
    const int32_t x = RoundHalfEven(first->StartX);
    const int32_t y = RoundHalfEven(first->StartY);
    Track1().ClearSections();
    StartX = x;
    StartY = y;
    for (int i = 1; i <= outer.GetCount(); ++i)
        Track1().AddSection(1, 1, 0, false, false, false, false, false)->CopyStoredFrom(*outer.GetSection(i));
    // The outer strand becomes the base, so the side of the parallel tracks flips.
    Side = !Side;
    return true;
}

int TTrackLayout::MapToOuterStrand(int i) const
{
    if (Lanes <= 2)
        return i;
    if (i < 1 || i > Track1().GetCount())
        return 0;
    // Follows PartnerIndex links from track 1 through tracks 2..TrackCount()-1. The result is an
    // index on the outermost track. Any link out of range gives 0.
    int index = Track1().GetSection(i)->PartnerIndex;
    for (int t = 2; t <= TrackCount() - 1; ++t) {
        const TTrackLayoutSectionList& track = GetTrack(t);
        if (index < 1 || index > track.GetCount())
            return 0;
        index = track.GetSection(index)->PartnerIndex;
    }
    return index;
}

// ---- geometry -------------------------------------------------------------------

int TTrackLayout::RecalcLayout(const TTrackSystems& catalogue, int32_t curveStep, TPiecePoints points)
{
    if (Track1().IsEmpty())
        return 0;
    TLayoutCalcContext ctx;
    // The curve step is clamped by ClampCurveStep before use.
    ctx.CurveStep = ClampCurveStep(curveStep);
    // One block for the whole layout instead of one for each piece of every
    // copy that is measured and thrown away.
    std::unique_ptr<TTrackLayoutSectionPointBlock> shared;
    // With points not kept, every piece on every track writes into this one block, which is freed
    // on return.
    if (points == TPiecePoints::NotKept) {
        shared = std::make_unique<TTrackLayoutSectionPointBlock>();
        ctx.SharedPoints = shared.get();
    }
    // Width and lane spacing start from piece 1's kind. If piece 2 has the same Width, the
    // opposite-end values are used instead. Unresolved kinds keep the context defaults.
    if (const TTrackSection* k1 = KindAt(catalogue, 1)) {
        ctx.SlotDistance = k1->LaneSpacing;
        ctx.Width = k1->Width;
        if (Track1().GetCount() > 1) {
            const TTrackSection* k2 = KindAt(catalogue, 2);
            if (k2 && k2->Width == ctx.Width) {
                // Section 1 is laid from its opposite end.
                ctx.SlotDistance = k1->OppositeLaneSpacing;
                ctx.Width = k1->OppositeWidth;
            }
        }
    }

    // Counts pieces whose kind could not be resolved, summed over all tracks.
    int missing = 0;
    const double startRad = DegToRad(StartAngle);
    // Each further track's start is shifted along (sideX, sideY) by the track number times the
    // width. Side flips both signs. With StartAngle 90 and Side false, the vector is about (0,
    // -1).
    const double sideX = Side ? -std::cos(startRad) : std::cos(startRad);
    const double sideY = Side ? std::sin(startRad) : -std::sin(startRad);
    float px = static_cast<float>(StartX);
    float py = static_cast<float>(StartY);
    for (int k = 1; k <= TrackCount(); ++k) {
        TTrackLayoutSectionList& track = GetTrack(k);
        // Every track starts at StartAngle, and each piece starts where the previous one ended.
        float angle = StartAngle;
        for (int i = 1; i <= track.GetCount(); ++i) {
            TTrackLayoutSection& s = *track.GetSection(i);
            ComputeSectionPoints(s, angle, py, px, ctx, catalogue);
            if (s.KindMissing)
                ++missing;
            px = s.EndX;
            py = s.EndY;
            angle = s.EndAngle;
        }

        // Pieces on an incline are drawn foreshortened towards the opening
        // concave piece's end; the chain itself is not moved.
        bool inside = false;
        float x0 = 0, y0 = 0, dx = 0, dy = 0, factor = 1;
        for (int i = 1; i <= track.GetCount(); ++i) {
            TTrackLayoutSection& s = *track.GetSection(i);
            const TTrackSection* kind = s.GetTrackSection(catalogue);
            if (kind && kind->Kind == SectionKind::Concave) {
                // Concave pieces toggle the inside state: odd ones open it, even ones close it.
                // Pieces in between are transformed about the opening piece's end point, along its
                // end direction, with the cosine of PiecesPer180 taken as degrees. For example, 30
                // gives about 0.866.
                inside = !inside;
                if (inside) {
                    x0 = s.EndX;
                    y0 = s.EndY;
                    const double e = DegToRad(s.EndAngle);
                    dx = static_cast<float>(std::cos(e));
                    dy = static_cast<float>(-std::sin(e));
                    factor = static_cast<float>(std::cos(DegToRad(kind->PiecesPer180)));
                }
            } else if (inside) {
                TransformSectionPoints(s, x0, y0, dx, dy, factor);
            }
        }

        // This sets the start of the next track: k times the width of this track's first piece, or
        // ctx.Width if that piece is unknown. With w=100 and k=1, track 2 starts 100 units out.
        int32_t w = ctx.Width;
        if (!track.IsEmpty())
            if (const TTrackSection* kind = track.GetSection(1)->GetTrackSection(catalogue))
                w = kind->Width;
        px = static_cast<float>(StartX + static_cast<double>(k) * w * sideX);
        py = static_cast<float>(StartY + static_cast<double>(k) * w * sideY);
    }
    return missing;
}

int TTrackLayout::PrepareForDrawing(const TTrackSystems& catalogue, bool placeCurbEnds, int32_t curveStep,
                                    TPiecePoints points)
{
    // Lanes are converted before RecalcLayout because the geometry pass walks every track. Curb
    // ends are cleared first, so automatic ends from a previous pass do not remain.
    EnsurePowerTerminals(catalogue);
    NumberSections();
    ClearCurbEnds();
    if (placeCurbEnds)
        AutoCurbEnds(catalogue);
    if (Lanes > 2)
        ConvertLanes(catalogue, Side);
    return RecalcLayout(catalogue, curveStep, points);
}

namespace {

// The value at the end of piece i by the join rule; -1 outside the track.
template <typename First, typename Here, typename Opposite>
int32_t JoinedValueAt(const TTrackLayoutSectionList& t, const TTrackSystems& catalogue, int i, First first,
                      Here here, Opposite opposite)
{
    // Starts from piece 1's first value. At each later piece, if the running value equals that
    // piece's here value, it switches to the opposite value; otherwise it takes the here value.
    // Widths 60 and then (60, 80) give 80. Unknown kinds leave the value as it is.
    if (i < 1 || i > t.GetCount())
        return -1;
    int32_t v = 0;
    if (const TTrackSection* k = t.GetSection(1)->GetTrackSection(catalogue))
        v = first(*k);
    for (int j = 2; j <= i; ++j)
        if (const TTrackSection* k = t.GetSection(j)->GetTrackSection(catalogue))
            v = v == here(*k) ? opposite(*k) : here(*k);
    return v;
}

} // namespace

int32_t TTrackLayout::GetWidthAt(const TTrackSystems& catalogue, int i) const
{
    return JoinedValueAt(
        Track1(), catalogue, i, [](const TTrackSection& k) { return k.OppositeWidth; },
        [](const TTrackSection& k) { return k.Width; }, [](const TTrackSection& k) { return k.OppositeWidth; });
}

int32_t TTrackLayout::GetSlotDistanceAt(const TTrackSystems& catalogue, int i) const
{
    return JoinedValueAt(
        Track1(), catalogue, i, [](const TTrackSection& k) { return k.OppositeLaneSpacing; },
        [](const TTrackSection& k) { return k.LaneSpacing; },
        [](const TTrackSection& k) { return k.OppositeLaneSpacing; });
}

int32_t TTrackLayout::GetLength(const TTrackSystems& catalogue) const
{
    // Summed in 64 bits, then narrowed by CheckedInt32. Unresolved kinds add nothing.
    int64_t sum = 0;
    for (int i = 1; i <= Track1().GetCount(); ++i)
        if (const TTrackSection* k = KindAt(catalogue, i))
            sum += k->GetLaneAverageLength();
    return CheckedInt32(sum);
}

int32_t TTrackLayout::GetScale(const TTrackSystems& catalogue, int32_t globalScale) const
{
    // The scale comes from the first piece's system. The global scale is used if the track is
    // empty, the system is unknown, or its Scale is not positive.
    if (Track1().IsEmpty())
        return globalScale;
    const TTrackSystem* system = catalogue.FindById(Track1().GetSection(1)->SystemId);
    if (!system || system->Scale <= 0)
        return globalScale;
    return system->Scale;
}

std::vector<TTrackSystem*> TTrackLayout::GetUsedSystems(const TTrackSystems& catalogue) const
{
    // Each system is listed once, by Id, in order of first use. The pointers belong to the
    // catalogue.
    std::vector<TTrackSystem*> result;
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        TTrackSystem* system = catalogue.FindById(Track1().GetSection(i)->SystemId);
        if (system && std::none_of(result.begin(), result.end(),
                                   [&](const TTrackSystem* s) { return s->Id == system->Id; }))
            result.push_back(system);
    }
    return result;
}

void TTrackLayout::MarkUsedSystems(const TTrackSystems& catalogue) const
{
    for (TTrackSystem* system : GetUsedSystems(catalogue))
        system->MarkUsed();
}

bool TTrackLayout::ReplaceSystem(const TTrackSystems& catalogue, uint8_t fromSystemId, uint8_t toSystemId,
                                 bool byId)
{
    // With byId, the target system's section with the same id is used; otherwise
    // FindMatchingSection maps through the source system. The first piece with no counterpart
    // returns false, and pieces already converted stay converted.
    const TTrackSystem* from = catalogue.FindById(fromSystemId);
    const TTrackSystem* to = catalogue.FindById(toSystemId);
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        TTrackLayoutSection& s = *Track1().GetSection(i);
        if (s.SystemId != fromSystemId)
            continue;
        const TTrackSection* counterpart = nullptr;
        if (to && byId)
            counterpart = to->FindSectionById(s.SectionId);
        else if (to && from)
            counterpart = TTrackSystems::FindMatchingSection(*from, s.SectionId, to);
        if (!counterpart)
            return false;
        s.SystemId = toSystemId;
        s.SectionId = counterpart->Id;
    }
    return true;
}

int TTrackLayout::RemapOldSectionIds(const TTrackSystems& catalogue)
{
    int dropped = 0;
    // Walks from the end, so DeleteRange(i, i) never shifts a piece that has not been visited yet.
    for (int i = Track1().GetCount(); i >= 1; --i) {
        TTrackLayoutSection& s = *Track1().GetSection(i);
        const TTrackSystem* system = catalogue.FindByOldNumber(s.SystemId);
        const std::optional<uint8_t> id = system ? system->OldSectionId(s.SectionId) : std::nullopt;
        if (!id) {
            // Kept, it would name whatever kind happens to hold that id.
            Track1().DeleteRange(i, i);
            ++dropped;
            continue;
        }
        s.SystemId = system->Id;
        s.SectionId = *id;
    }
    return dropped;
}

// ---- runs, stretches and pairs -----------------------------------------------------

void TTrackLayout::GetSameSectionRun(int i, int& first, int& last) const
{
    // Widens around i while neighbours match in system, section and direction. The run does not
    // wrap around the lap.
    CheckIndex(i);
    const TTrackLayoutSection& m = *Track1().GetSection(i);
    auto same = [&](int j) {
        const TTrackLayoutSection& s = *Track1().GetSection(j);
        return s.SectionId == m.SectionId && s.SystemId == m.SystemId && s.Direction == m.Direction;
    };
    first = i;
    while (first > 1 && same(first - 1))
        --first;
    last = i;
    while (last < Track1().GetCount() && same(last + 1))
        ++last;
}

int TTrackLayout::FindCurveRunStart(const TTrackSystems& catalogue, int i) const
{
    const int n = Track1().GetCount();
    // If i is outside 1..n-1 or is not a curve, i is returned unchanged.
    if (i < 1 || i >= n || KindNumberAt(catalogue, i) != SectionKind::Curve)
        return i;
    while (i > 1 && KindNumberAt(catalogue, i - 1) == SectionKind::Curve)
        --i;
    return i;
}

int TTrackLayout::FindCurveRunEnd(const TTrackSystems& catalogue, int i) const
{
    const int n = Track1().GetCount();
    if (i < 1 || i >= n || KindNumberAt(catalogue, i) != SectionKind::Curve)
        return i;
    while (i < n && KindNumberAt(catalogue, i + 1) == SectionKind::Curve)
        ++i;
    return i;
}

int TTrackLayout::FindRunBoundary(const TTrackSystems& catalogue, int i) const
{
    CheckIndex(i);
    const uint8_t kind = KindNumberAt(catalogue, i);
    // A concave piece returns its concave end, and a curve returns one before its run start, which
    // can be 0. Otherwise the search looks ahead. A curve run at 5..7 seen from i=3 gives 7+2=9. A
    // concave piece ahead makes the search look back for a curve at m instead, giving that run's
    // start minus (i-m)-1.
    if (kind == SectionKind::Concave)
        return FindConcaveEnd(catalogue, i);
    if (kind == SectionKind::Curve)
        return FindCurveRunStart(catalogue, i) - 1;
    for (int j = i + 1; j <= Track1().GetCount(); ++j) {
        const uint8_t k = KindNumberAt(catalogue, j);
        if (k == SectionKind::Concave) {
            for (int m = i - 1; m >= 1; --m)
                if (KindNumberAt(catalogue, m) == SectionKind::Curve)
                    return FindCurveRunStart(catalogue, m) - (i - m) - 1;
            return i;  // no curve before i
        }
        if (k == SectionKind::Curve)
            return FindCurveRunEnd(catalogue, j) + (j - i);
    }
    return i;  // nothing ahead
}

bool TTrackLayout::HasConcaveSection(const TTrackSystems& catalogue) const
{
    for (int i = 1; i <= Track1().GetCount(); ++i)
        if (KindNumberAt(catalogue, i) == SectionKind::Concave)
            return true;
    return false;
}

namespace {

int ConcaveCountUpTo(const TTrackLayout& l, const TTrackSystems& catalogue, int i)
{
    // Counts the concave pieces from 1 up to and including i.
    int n = 0;
    for (int j = 1; j <= i; ++j) {
        const TTrackSection* k = l.Track1().GetSection(j)->GetTrackSection(catalogue);
        if (k && k->Kind == SectionKind::Concave)
            ++n;
    }
    return n;
}

} // namespace

bool TTrackLayout::IsInConcave(const TTrackSystems& catalogue, int i) const
{
    CheckIndex(i);
    // An odd count means an opening concave piece is still unclosed at i. Concave pieces
    // themselves always count as inside.
    return KindNumberAt(catalogue, i) == SectionKind::Concave || ConcaveCountUpTo(*this, catalogue, i) % 2 == 1;
}

bool TTrackLayout::IsConcaveStart(const TTrackSystems& catalogue, int i) const
{
    CheckIndex(i);
    // Opening concave pieces are the odd-numbered ones and closing pieces the even-numbered ones.
    return KindNumberAt(catalogue, i) == SectionKind::Concave && ConcaveCountUpTo(*this, catalogue, i) % 2 == 1;
}

bool TTrackLayout::IsConcaveEnd(const TTrackSystems& catalogue, int i) const
{
    CheckIndex(i);
    return KindNumberAt(catalogue, i) == SectionKind::Concave && ConcaveCountUpTo(*this, catalogue, i) % 2 == 0;
}

int TTrackLayout::FindConcaveStart(const TTrackSystems& catalogue, int i) const
{
    CheckIndex(i);
    // Otherwise the result is the nearest concave piece before i, or 1 if there is none.
    if (i == 1 || IsConcaveStart(catalogue, i))
        return i;
    for (int j = i - 1; j >= 1; --j)
        if (KindNumberAt(catalogue, j) == SectionKind::Concave)
            return j;
    return 1;
}

int TTrackLayout::FindConcaveEnd(const TTrackSystems& catalogue, int i) const
{
    CheckIndex(i);
    const int n = Track1().GetCount();
    // The last piece, or a concave piece followed by a piece outside, ends its own stretch.
    // Otherwise the result is the next concave piece, or n.
    if (i == n)
        return i;
    if (KindNumberAt(catalogue, i) == SectionKind::Concave && !IsInConcave(catalogue, i + 1))
        return i;
    for (int j = i + 1; j <= n; ++j)
        if (KindNumberAt(catalogue, j) == SectionKind::Concave)
            return j;
    return n;
}

bool TTrackLayout::IsTransitionSection(const TTrackSystems& catalogue, int i) const
{
    if (i < 1 || i > Track1().GetCount())
        return false;
    const TTrackSection* k = KindAt(catalogue, i);
    // A transition piece is one whose two ends differ in width or in lane spacing.
    return k && (k->Width != k->OppositeWidth || k->LaneSpacing != k->OppositeLaneSpacing);
}

int TTrackLayout::FindTransitionPartner(const TTrackSystems& catalogue, int i) const
{
    // Transitions pair in order: 1st with 2nd, 3rd with 4th. With transitions at 3 and 8, i=3
    // gives 8 and i=8 gives 3. An odd transition with no later partner returns itself, and no
    // earlier transition gives 1.
    int ordinal = 0;
    for (int j = 1; j <= std::min(i, Track1().GetCount()); ++j)
        if (IsTransitionSection(catalogue, j))
            ++ordinal;
    if (IsTransitionSection(catalogue, i) && ordinal % 2 == 1) {
        for (int j = i + 1; j <= Track1().GetCount(); ++j)
            if (IsTransitionSection(catalogue, j))
                return j;
        return i;
    }
    for (int j = std::min(i, Track1().GetCount() + 1) - 1; j >= 1; --j)
        if (IsTransitionSection(catalogue, j))
            return j;
    return 1;
}

bool TTrackLayout::IsLaneOrderSwapped(const TTrackSystems& catalogue, int track, int i) const
{
    const std::vector<bool> swaps = GetLaneOrderSwaps(catalogue, track);
    // The index is clamped to 1..count+1, so i=0 reads the entry for piece 1.
    return swaps[static_cast<size_t>(std::clamp(i, 1, static_cast<int>(swaps.size()) - 1))];
}

std::vector<bool> TTrackLayout::GetLaneOrderSwaps(const TTrackSystems& catalogue, int track) const
{
    // Further tracks on side 1 start crossed; every changeover crosses again.
    const TTrackLayoutSectionList& t = GetTrack(track);
    // swaps[j] is the crossing state on entry to piece j, and swaps[count+1] is the state after
    // the last piece; entry 0 is unused. With a changeover at piece 2 of 3, starting uncrossed,
    // entries 1..4 are F, F, T, T.
    std::vector<bool> swaps(static_cast<size_t>(t.GetCount()) + 2);
    bool swapped = Lanes > 2 && Side;
    for (int j = 1; j <= t.GetCount(); ++j) {
        swaps[static_cast<size_t>(j)] = swapped;
        const TTrackSection* k = t.GetSection(j)->GetTrackSection(catalogue);
        if (k && k->IsChangeover())
            swapped = !swapped;
    }
    swaps[static_cast<size_t>(t.GetCount()) + 1] = swapped;
    return swaps;
}

// ---- power ----------------------------------------------------------------------

uint8_t TTrackLayout::RemovePowerLane(uint8_t code, int lane)
{
    return LaneCodeClear(code, lane);
}

namespace {

bool ChoiceHasLane(int choice, int lane)
{
    // Both includes lane 1 and lane 2.
    return lane == 1 ? (choice == LaneChoice::Lane1 || choice == LaneChoice::Both)
                     : (choice == LaneChoice::Lane2 || choice == LaneChoice::Both);
}

} // namespace

void TTrackLayout::ClearPowerTerminals(const TTrackSystems& catalogue, int choice)
{
    // Only pieces whose kind is PowerTerminal are changed.
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        if (KindNumberAt(catalogue, i) != SectionKind::PowerTerminal)
            continue;
        TTrackLayoutSection& s = *Track1().GetSection(i);
        for (int lane = 1; lane <= 2; ++lane)
            if (ChoiceHasLane(choice, lane))
                s.PowerTerminal = RemovePowerLane(s.PowerTerminal, lane);
    }
}

void TTrackLayout::ClearAddPowerFeeds(int choice)
{
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        TTrackLayoutSection& s = *Track1().GetSection(i);
        for (int lane = 1; lane <= 2; ++lane)
            if (ChoiceHasLane(choice, lane))
                s.AddPower = RemovePowerLane(s.AddPower, lane);
    }
}

void TTrackLayout::SetDefaultPowerTerminal(const TTrackSystems& catalogue, int choice, bool alsoFeeds)
{
    // Clears, then sets the chosen lanes on the first PowerTerminal-kind piece and stops. If there
    // is no such piece, the terminals stay cleared.
    ClearPowerTerminals(catalogue, choice);
    if (alsoFeeds)
        ClearAddPowerFeeds(choice);
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        if (KindNumberAt(catalogue, i) != SectionKind::PowerTerminal)
            continue;
        TTrackLayoutSection& s = *Track1().GetSection(i);
        for (int lane = 1; lane <= 2; ++lane)
            if (ChoiceHasLane(choice, lane))
                s.SetPowerTerminal(lane);
        return;
    }
}

int TTrackLayout::FindPowerTerminal(const TTrackSystems& catalogue, int lane) const
{
    // Returns the first such piece with a terminal on that lane, or 0 if there is none.
    for (int i = 1; i <= Track1().GetCount(); ++i)
        if (KindNumberAt(catalogue, i) == SectionKind::PowerTerminal && Track1().GetSection(i)->HasPowerTerminal(lane))
            return i;
    return 0;
}

bool TTrackLayout::HasPowerTerminals(const TTrackSystems& catalogue, int choice) const
{
    for (int lane = 1; lane <= 2; ++lane)
        if (ChoiceHasLane(choice, lane) && FindPowerTerminal(catalogue, lane) == 0)
            return false;
    return true;
}

void TTrackLayout::EnsurePowerTerminals(const TTrackSystems& catalogue)
{
    // Each lane is handled on its own, so an existing terminal on the other lane is left alone.
    if (FindPowerTerminal(catalogue, 1) == 0)
        SetDefaultPowerTerminal(catalogue, LaneChoice::Lane1, false);
    if (FindPowerTerminal(catalogue, 2) == 0)
        SetDefaultPowerTerminal(catalogue, LaneChoice::Lane2, false);
}

bool TTrackLayout::DistributePowerFeeds(const TTrackSystems& catalogue, int lane, int count, uint8_t systemId,
                                        uint8_t sectionId)
{
    const int n = Track1().GetCount();
    if (n == 0)
        return false;
    const int t = FindPowerTerminal(catalogue, lane);
    if (t == 0)
        return false;
    // A piece whose system is unknown adds length 0.
    auto centreLength = [&](int i) -> int64_t {
        const TTrackLayoutSection& s = *Track1().GetSection(i);
        const TTrackSystem* system = catalogue.FindById(s.SystemId);
        return system ? system->GetSectionCenterLength(s.SectionId) : 0;
    };
    struct Candidate {
        int index;
        int64_t total;
    };
    std::vector<Candidate> candidates;
    int64_t total = centreLength(t);
    // Goes once around the closed lap, starting after the terminal and wrapping: with n=5 and t=4
    // it visits 5, 1, 2, 3. Each candidate keeps the running length, including the terminal and
    // itself. Candidates stop being added after kMaxPowerFeedCandidates.
    for (int i = t % n + 1; i != t; i = i % n + 1) {
        total += centreLength(i);
        const TTrackLayoutSection& s = *Track1().GetSection(i);
        if (s.SystemId == systemId && s.SectionId == sectionId
            && static_cast<int>(candidates.size()) < kMaxPowerFeedCandidates)
            candidates.push_back({i, total});
    }
    // Too few matching pieces shows the message, and no feed is set.
    if (static_cast<int>(candidates.size()) < count) {
        ShowMessage(GMA().GetMessage("Main", "NotEnoughPower"), TMsgDlgType::Error, MsgButtons::OK);
        return false;
    }
    for (int j = 1; j <= count; ++j) {
        // Targets are equal shares of the lap. A total of 1000 with count 3 gives 250, 500 and
        // 750. The nearest candidate wins, ties keep the earlier one, and the same candidate can
        // win more than once.
        const int64_t target = RoundHalfEven64(static_cast<double>(total) / (count + 1) * j);
        int best = 0;
        int64_t bestDiff = kPowerFeedNoMatch;
        for (const Candidate& c : candidates) {
            const int64_t diff = std::llabs(c.total - target);
            if (diff < bestDiff) {
                best = c.index;
                bestDiff = diff;
            }
        }
        if (best > 0)
            Track1().GetSection(best)->SetAddPower(lane);
    }
    return true;
}

// ---- curb ends --------------------------------------------------------------------

void TTrackLayout::ClearCurbEnds()
{
    for (int i = 1; i <= Track1().GetCount(); ++i) {
        TTrackLayoutSection& s = *Track1().GetSection(i);
        s.CurbEndLeftAtEnd = s.CurbEndLeftAtStart = s.CurbEndRightAtEnd = s.CurbEndRightAtStart = false;
    }
}

void TTrackLayout::AutoCurbEnds(const TTrackSystems& catalogue)
{
    const int n = Track1().GetCount();
    if (n < 2)
        return;
    for (int i = 1; i <= n; ++i) {
        TTrackLayoutSection& s = *Track1().GetSection(i);
        const TTrackSystem* system = catalogue.FindById(s.SystemId);
        const TTrackSection* kind = system ? system->FindSectionById(s.SectionId) : nullptr;
        // Only kinds with ShapeClass 1, or bridges, get curb ends, and only when they are at least
        // as long as the system's curb-end length.
        if (!kind || !(kind->ShapeClass == 1 || kind->Kind == SectionKind::Bridge))
            continue;
        const int32_t c = system->GetCurbEndLength();
        if (c <= 0 || kind->Length < c)
            continue;
        // The layout is a closed lap.
        const TTrackLayoutSection& prev = *Track1().GetSection(i == 1 ? n : i - 1);
        const TTrackLayoutSection& next = *Track1().GetSection(i == n ? 1 : i + 1);
        // For example, a length of 100 with c=60 gives 50 < 60. A piece that already has a start
        // end on one side then gets no end at its far end on that side.
        const bool halfTooShort = kind->Length / 2.0 < c;
        // A curb end is placed where this piece has no curb but its neighbour does, and the fence
        // on that side is removed.
        if (!s.CurbLeft && prev.CurbLeft) {
            s.CurbEndLeftAtStart = true;
            s.FenceLeft = false;
        }
        if (!s.CurbRight && prev.CurbRight) {
            s.CurbEndRightAtStart = true;
            s.FenceRight = false;
        }
        if (!s.CurbLeft && next.CurbLeft && !(s.CurbEndLeftAtStart && halfTooShort)) {
            s.CurbEndLeftAtEnd = true;
            s.FenceLeft = false;
        }
        if (!s.CurbRight && next.CurbRight && !(s.CurbEndRightAtStart && halfTooShort)) {
            s.CurbEndRightAtEnd = true;
            s.FenceRight = false;
        }
    }
}

} // namespace kv
