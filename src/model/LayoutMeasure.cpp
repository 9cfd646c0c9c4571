/*
 * Measures a track layout's lane lengths, bounding box, needed space and piece use without drawing
 * it. ComputeLaneLengths walks each chain's pieces, looks up every kind in the catalogue and sums
 * per-lane lengths. MeasurePreparedLayout turns that box into a rounded space and counts pieces.
 * MeasureLayout first copies the stored part of a layout and prepares the copy for drawing, then
 * measures the copy, and KeepSpace writes the space back when a caller wants it kept.
 * LaneLengthsOfTrack uses fixed lengths for track 1 and measured, rounded ones for other tracks.
 */
#include "model/LayoutMeasure.h"

#include <algorithm>
#include <vector>

#include "core/Numbers.h"
#include "model/TrackLayout.h"
#include "model/TrackSection.h"
#include "model/TrackSystems.h"

namespace kv {

namespace {

// Where the box starts before any piece widens it.
constexpr float kBoxStart = 1000000.0f;

} // namespace

TLayoutExtent ComputeLaneLengths(const TTrackLayout& layout, const TTrackSystems& catalogue)
{
    TLayoutExtent e;
    // The box starts inverted at plus and minus 1,000,000 so the first visible piece sets every
    // bound.
    e.MinX = kBoxStart;
    e.MaxX = -kBoxStart;
    e.MinY = kBoxStart;
    e.MaxY = -kBoxStart;
    for (int t = 1; t <= kMaxLayoutTracks; ++t) {
        // Two-lane layouts read only chain 1; wider ones read every chain, e.g. chain 3 feeds
        // LaneLengths[4] and [5], lanes 5 and 6.
        if (t > 1 && layout.Lanes <= 2)
            break;
        const TTrackLayoutSectionList& chain = layout.GetTrack(t);
        if (chain.IsEmpty())
            continue;
        float& a = e.LaneLengths[static_cast<size_t>(2 * t - 2)];
        float& b = e.LaneLengths[static_cast<size_t>(2 * t - 1)];
        // Indexed below by the 1-based piece number i.
        const std::vector<bool> crossed = layout.GetLaneOrderSwaps(catalogue, t);
        for (int i = 1; i <= chain.GetCount(); ++i) {
            const TTrackLayoutSection& s = *chain.GetSection(i);
            const TTrackSection* kind = s.GetTrackSection(catalogue);
            if (!kind)
                continue;
            const auto longer = static_cast<float>(kind->GetLongerLaneLength());
            if (kind->IsCurve()) {
                const auto shorter = static_cast<float>(kind->GetShorterLaneLength());
                // The odd lane runs outside on a right-hand curve.
                const bool oddOutside = !s.Direction != crossed[static_cast<size_t>(i)];
                a += oddOutside ? longer : shorter;
                b += oddOutside ? shorter : longer;
            } else {
                a += longer;
                b += longer;
            }
            // Hidden pieces still added their lengths above; only the box skips them.
            if (s.Visible) {
                e.MinX = std::min(e.MinX, s.MinX);
                e.MinY = std::min(e.MinY, s.MinY);
                e.MaxX = std::max(e.MaxX, s.MaxX);
                e.MaxY = std::max(e.MaxY, s.MaxY);
            }
        }
    }
    // Nothing to show keeps a sensible box rather than an inverted one.
    if (layout.Track1().IsEmpty() || e.MinX > e.MaxX || e.MinY > e.MaxY) {
        e.MinX = e.MinY = -kEmptyLayoutHalfSize;
        e.MaxX = e.MaxY = kEmptyLayoutHalfSize;
    }
    return e;
}

TMeasureOptions MeasureOptionsOf(const TKVGlobals& settings)
{
    return {settings.UseAutoCurbEnds, settings.CurveStep};
}

TLayoutMeasure MeasurePreparedLayout(const TTrackLayout& layout, const TTrackSystems& catalogue)
{
    TLayoutMeasure m;
    m.Extent = ComputeLaneLengths(layout, catalogue);
    // The difference is taken in double and then rounded, so the empty box of -500..500 gives
    // 1000.
    m.SpaceWidth = RoundHalfEven(static_cast<double>(m.Extent.MaxX) - m.Extent.MinX);
    m.SpaceHeight = RoundHalfEven(static_cast<double>(m.Extent.MaxY) - m.Extent.MinY);
    // CountLayoutPieces fills Pieces, and its return value becomes CurbCount.
    m.CurbCount = CountLayoutPieces(layout, catalogue, m.Pieces);
    return m;
}

void KeepSpace(TTrackLayout& layout, const TLayoutMeasure& measure)
{
    layout.SpaceWidth = measure.SpaceWidth;
    layout.SpaceHeight = measure.SpaceHeight;
}

void CopyStoredLayout(const TTrackLayout& from, TTrackLayout& to)
{
    // Visibility is then copied piece by piece at the same 1-based positions of chain 1.
    to.CopyFrom(from);
    // The box takes only the visible pieces.
    for (int i = 1; i <= from.Track1().GetCount(); ++i)
        to.Track1().GetSection(i)->Visible = from.Track1().GetSection(i)->Visible;
    to.SpaceWidth = from.SpaceWidth;
    to.SpaceHeight = from.SpaceHeight;
}

TLayoutMeasure MeasureLayout(const TTrackLayout& layout, const TTrackSystems& catalogue,
                             const TMeasureOptions& options)
{
    TTrackLayout work;
    // A working copy lets preparation compute geometry without touching the caller's layout.
    CopyStoredLayout(layout, work);
    // Never drawn: its pieces keep no drawing points.
    work.PrepareForDrawing(catalogue, options.PlaceCurbEnds, options.CurveStep, TPiecePoints::NotKept);
    return MeasurePreparedLayout(work, catalogue);
}

TLaneLengths RoundedLaneLengths(const std::array<float, kLaneCount>& lengths)
{
    TLaneLengths rounded{};
    for (size_t k = 0; k < rounded.size(); ++k)
        rounded[k] = RoundHalfEven(lengths[k]);
    return rounded;
}

TLaneLengths LaneLengthsOfTrack(int32_t track, const TLaneLengths& defaultTrack,
                                const std::function<std::array<float, kLaneCount>()>& measured)
{
    if (track == 1)
        return defaultTrack;
    // Without a measuring function, tracks other than 1 get all-zero lengths.
    return RoundedLaneLengths(measured ? measured() : std::array<float, kLaneCount>{});
}

} // namespace kv
