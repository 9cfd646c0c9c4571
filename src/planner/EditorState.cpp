/*
 * Computes what the layout editor's controls show from the drawing context, the catalogue and the
 * undo ring, without changing any of them. The results are the scroll bar states, the command
 * states for the current piece, the parts light, the status panel texts, and the entries of the
 * piece, lane and curve lists. SectionCommandState fills the view and undo fields first. It
 * returns early when there is no track or no piece, so later fields keep their defaults. The two
 * PartsLight forms share one rule and differ only in where a kind's remaining count comes from.
 */
#include "planner/EditorState.h"

#include <algorithm>

#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "planner/LayoutOperations.h"
#include "model/Tracks.h"
#include "planner/LayoutDrawingContext.h"
#include "planner/LayoutEditSession.h"
#include "planner/LoopCheck.h"
#include "planner/UndoRing.h"

namespace kv {

TScrollBarState ScrollBarFor(float offset, float extent, bool inverted)
{
    TScrollBarState s;
    // An extent of 1 or more shows the whole axis, so the bar stays hidden with default values.
    if (extent >= 1.0f)
        return s;
    s.Visible = true;
    const int32_t lo = inverted ? kScrollBarMax : kScrollBarMin;
    const int32_t hi = inverted ? kScrollBarMin : kScrollBarMax;
    // The centre of the visible part runs from extent / 2 to 1 - extent / 2.
    s.Position = MapRangeToInt(lo, hi, extent / 2.0f, 1.0f - extent / 2.0f, extent / 2.0f + offset);
    const double range = kScrollBarMax - kScrollBarMin;
    // The page step is the visible share of the bar's range, at least 1. Example: extent 0.5 gives
    // 50, extent 0.004 gives 1.
    s.LargeChange = std::max(1, RoundHalfEven(range * extent));
    // The small step is a tenth of the page step, at least 1: 50 gives 5, and 7 gives 1.
    s.SmallChange = s.LargeChange >= 10 ? s.LargeChange / 10 : 1;
    return s;
}

TSectionCommandState SectionCommandState(const TLayoutDrawingContext& c, const TUndoRing& undo)
{
    TSectionCommandState s;
    s.CanUndo = undo.CanUndo();
    s.CanRedo = undo.CanRedo();
    s.FreeAnnotations = KVGlobals().FreeAnnotation;
    s.Horizontal = ScrollBarFor(c.XOffset, c.XExtent, false);
    s.Vertical = ScrollBarFor(c.YOffset, c.YExtent, true);
    // Without a track, only the undo, annotation and scroll fields are set.
    if (!c.Track)
        return s;
    const TTrackSystems& cat = *c.Catalogue;
    const TTrackLayout& layout = c.Track->Layout;
    s.HasCurbKinds = cat.UsedSystemsHaveCurbs();
    s.HasFloorPlan = c.Track->FloorPlan.HasPolygons();
    // Maps Lanes to a list index: 2 lanes gives 0 and 4 lanes gives 1; values below 2 clamp to 0.
    s.LanesIndex = std::max(0, layout.Lanes / 2 - 1);
    s.LanesLeftDown = layout.Side;
    s.MoreThanTwoLanes = layout.Lanes > 2;
    // Copying needs a track list and at least one copyable layout other than this track's.
    s.CanCopyLayout = c.TrackList && !CopyableLayouts(*c.TrackList, cat, c.TrackIndex).empty();

    const int n = layout.Track1().GetCount();
    // With no piece in chain 1, all piece fields stay false; CanAdd keeps its default true.
    if (n == 0)
        return s;
    // Pieces are numbered 1..n, so an out-of-range current piece is pulled in. Example: 0 becomes
    // 1, and 12 with n = 10 becomes 10. Kind may be null, and every kind-based flag is then false.
    const int cur = std::clamp(c.CurrentSection, 1, n);
    const TTrackLayoutSection& piece = *layout.Track1().GetSection(cur);
    const TTrackSection* kind = piece.GetTrackSection(cat);
    s.CurrentSection = cur;
    s.HasPiece = true;
    s.Kind = kind;
    s.HasDirection = kind && kind->HasDirection();
    s.LeftDown = piece.Direction;
    s.CurbLeftDown = piece.CurbLeft;
    s.CurbRightDown = piece.CurbRight;
    s.FenceLeftDown = piece.FenceLeft;
    s.FenceRightDown = piece.FenceRight;
    s.NotFirst = cur != 1;
    s.NotLast = cur != n;
    s.CanTakePowerFeed = kind && kind->CanTakePowerFeed();
    s.IsPowerTerminal = kind && kind->IsPowerTerminal();
    // Swapping moves pieces of one width and spacing only, on two lanes.
    const bool plain = kind && !kind->HasDifferentWidths() && !kind->HasDifferentLaneSpacings();
    s.SwapNext = plain && s.NotLast && layout.Lanes <= 2;
    s.SwapPrev = plain && cur >= 2 && layout.Lanes <= 2;
    // Adding needs room in chain 1 below kMaxChainPieces, and in every further chain
    // (2..TrackCount) below kMaxParallelChainPieces.
    bool room = n < kMaxChainPieces;
    for (int k = 2; k <= layout.TrackCount(); ++k)
        room = room && layout.GetTrack(k).GetCount() < kMaxParallelChainPieces;
    s.CanAdd = room;
    s.CanInsert = room;
    s.CanDecPriority = piece.Priority > kMinPriority;
    s.CanIncPriority = piece.Priority < kMaxPriority;
    s.IsCurve = kind && kind->IsCurve();
    return s;
}

namespace {

// Red is checked first, so a single overused kind outweighs everything else. With no kinds, any_of
// is false and all_of is true, which gives yellow.
template <typename Remaining>
TColor PartsLightOf(const TTrackSystems& catalogue, Remaining remaining)
{
    std::vector<TTrackSection*> kinds;
    catalogue.CollectSections(kinds, true);
    if (std::any_of(kinds.begin(), kinds.end(), [&](const TTrackSection* k) { return remaining(*k) < 0; }))
        return kLightRed;
    if (std::all_of(kinds.begin(), kinds.end(), [&](const TTrackSection* k) { return remaining(*k) == 0; }))
        return kLightYellow;
    return kLightGreen;
}

} // namespace

TColor PartsLight(const TTrackSystems& catalogue)
{
    return PartsLightOf(catalogue, [](const TTrackSection& k) { return k.Remaining; });
}

TColor PartsLight(const TTrackSystems& catalogue, const TPieceTally& tally)
{
    return PartsLightOf(catalogue, [&tally](const TTrackSection& k) { return tally.Remaining(k); });
}

std::string SpaceNeededText(const TLayoutDrawingContext& c)
{
    const TGMA& gma = GMA();
    // With no track, or an empty chain 1, both figures are 0 rather than the kept measure.
    const bool empty = !c.Track || c.Track->Layout.Track1().IsEmpty();
    return gma.LengthToText(empty ? 0 : c.Measure.SpaceWidth) + " x " +
           gma.LengthToText(empty ? 0 : c.Measure.SpaceHeight);
}

TEditorStatus EditorStatus(const TLayoutDrawingContext& c)
{
    TEditorStatus s;
    const TGMA& gma = GMA();
    const TTrackLayout* layout = c.Track ? &c.Track->Layout : nullptr;
    s.Space = SpaceNeededText(c);
    for (int k = 0; k < kLaneCount; ++k)
        s.LaneLengths[static_cast<size_t>(k)] =
            gma.LengthToText(RoundHalfEven(c.Measure.Extent.LaneLengths[static_cast<size_t>(k)]));
    // The gap text shows 0 when there is no track.
    s.StartEndGap = gma.SmallLengthToText(layout ? RoundHalfEven(GetStartEndDistance(*layout)) : 0);
    s.Light = PartsLight(*c.Catalogue, c.Measure.Pieces);
    return s;
}

std::vector<TPieceListEntry> PieceListEntries(const TTrackSystems& catalogue, const TTrackLayout& layout,
                                              bool onlyOwned)
{
    std::vector<TPieceListEntry> entries;
    // Kinds are filtered only when both the option and a two-lane layout apply.
    const bool leaveOut = onlyOwned && layout.Lanes == 2;
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        const TTrackSystem* system = catalogue.GetSystem(i);
        if (!system->UsedByLayout)
            continue;
        std::vector<TTrackSection*> kinds;
        system->GetAllSections(kinds);
        for (const TTrackSection* k : kinds) {
            // A kind stays in the list if at least one is owned or the layout uses it.
            if (leaveOut && k->OwnedCount < 1 && !layout.UsesSection(k->SystemId, k->Id))
                continue;
            entries.push_back({k, k->GetDescription(system->Name)});
        }
    }
    return entries;
}

std::vector<std::string> LaneCountEntries(const TTrackSystems& catalogue)
{
    std::vector<std::string> entries;
    // The loop runs at least once. A largest used radius of 0 gives just "2", and 3 gives "2",
    // "4", "6".
    for (int r = 1; r <= std::max(1, catalogue.GetMaxUsedRadius()); ++r)
        entries.push_back(std::to_string(2 * r));
    return entries;
}

std::vector<const TTrackSection*> ReplacementCurves(const TTrackSystems& catalogue)
{
    std::vector<const TTrackSection*> curves;
    for (const TTrackSection* k : catalogue.CollectUsedCurves())
        if (k->PiecesPer180 > 0)
            curves.push_back(k);
    return curves;
}

} // namespace kv
