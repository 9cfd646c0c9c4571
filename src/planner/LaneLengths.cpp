/*
 * Derives from a layout measure the box and view a drawing shows, and the mean lane length.
 * ComputeLayoutView writes all its results into the drawing context, and GetAverageLaneLength
 * reads the lane lengths it copied there, so it reflects the last computed view.
 */
#include "planner/LaneLengths.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Numbers.h"
#include "model/Tracks.h"
#include "planner/LayoutDrawingContext.h"

namespace kv {

void ComputeLayoutView(TLayoutDrawingContext& c, const TLayoutMeasure& measure)
{
    if (!c.Track)
        throw ERangeError("no drawn track");
    const TTrack& track = *c.Track;
    const TLayoutExtent& e = measure.Extent;
    c.LaneLengths = e.LaneLengths;
    c.MinX = e.MinX;
    c.MaxX = e.MaxX;
    c.MinY = e.MinY;
    c.MaxY = e.MaxY;

    // The picture also shows the annotations and the room, the space needed does not.
    auto widen = [&](float x, float y) {
        c.MinX = std::min(c.MinX, x);
        c.MaxX = std::max(c.MaxX, x);
        c.MinY = std::min(c.MinY, y);
        c.MaxY = std::max(c.MaxY, y);
    };
    // Only each annotation's anchor point widens the box, not the size of its text.
    for (int k = 1; k <= track.Annotations.Count(); ++k) {
        const TTrackAnnotation& a = track.Annotations.Items(k);
        widen(static_cast<float>(a.X), static_cast<float>(a.Y));
    }
    if (track.FloorPlan.HasPolygons()) {
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        track.FloorPlan.GetBounds(minX, minY, maxX, maxY);
        widen(static_cast<float>(minX), static_cast<float>(minY));
        widen(static_cast<float>(maxX), static_cast<float>(maxY));
    }

    const float m = KVGlobals().DrawingBorder;
    // The margin is a share of each axis's span: a 1000 mm wide box with DrawingBorder 0.05 gains
    // 50 mm on the left and on the right.
    const float mx0 = c.MinX - (c.MaxX - c.MinX) * m;
    const float mx1 = c.MaxX + (c.MaxX - c.MinX) * m;
    const float my0 = c.MinY - (c.MaxY - c.MinY) * m;
    const float my1 = c.MaxY + (c.MaxY - c.MinY) * m;
    c.ViewMinX = mx0;
    c.ViewMaxX = mx1;
    c.ViewMinY = my0;
    c.ViewMaxY = my1;
    if (!c.HasTargetArea()) {
        c.Scale = 0.0f;
        return;
    }
    const auto w = static_cast<float>(c.TargetWidth());
    const auto h = static_cast<float>(c.TargetHeight());
    const float kx = (mx1 - mx0) / w;
    const float ky = (my1 - my0) / h;
    // The axis with more millimetres per pixel keeps its span and the other is widened about its
    // centre: a 1000 × 500 mm margin box on 200 × 200 pixels has kx 5 and ky 2.5, so the y range
    // becomes 1000 mm around its centre.
    if (ky >= kx) {
        const float centre = (mx0 + mx1) / 2.0f;
        const float half = (my1 - my0) * w / h / 2.0f;
        c.ViewMinX = centre - half;
        c.ViewMaxX = centre + half;
    } else {
        const float centre = (my0 + my1) / 2.0f;
        const float half = (mx1 - mx0) / w * h / 2.0f;
        c.ViewMinY = centre - half;
        c.ViewMaxY = centre + half;
    }
    // Scale comes from the margin box's spans before fitting: in that example (200 + 200) / (1000
    // + 500) ≈ 0.27.
    c.Scale = (w + h) / ((mx1 - mx0) + (my1 - my0));
}

int32_t GetAverageLaneLength(const TLayoutDrawingContext& c)
{
    if (!c.Track)
        return 0;
    // Lanes is clamped before indexing LaneLengths; lengths 1000 and 1001 on two lanes average
    // 1000.5, which rounds to 1000.
    const int lanes = std::clamp<int>(c.Track->Layout.Lanes, 0, kLaneCount);
    if (lanes == 0)
        return 0;
    float sum = 0.0f;
    for (int lane = 0; lane < lanes; ++lane)
        sum += c.LaneLengths[static_cast<size_t>(lane)];
    return RoundHalfEven(static_cast<double>(sum) / lanes);
}

} // namespace kv
