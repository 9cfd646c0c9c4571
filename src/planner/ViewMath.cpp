/*
 * Converts between screen pixels, layout coordinates and the view box. The view box is held as
 * fractions (offset and extent per axis, nominally 0..1) of the layout's full view range. The zoom
 * functions change these fractions and pass them through CorrectView, which pulls the box back
 * inside the unit square. ScrollOffset turns a scroll position into an offset, the nearest-item
 * searches serve mouse picking, and the angle helpers serve rotation.
 */
#include "planner/ViewMath.h"

#include <cmath>
#include <limits>

#include "core/MyMath.h"
#include "model/TrackAnnotations.h"
#include "model/TrackLayout.h"

namespace kv {

TLayoutPos PixelToLayout(const TLayoutDrawingContext& c, int32_t px, int32_t py)
{
    const TFloorPlanView w = LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent);
    TLayoutPos p;
    p.X = MapRangeToFloat(c.TargetLeft, c.TargetRight, px, w.X0, w.X1);
    // Pixel rows grow downward while layout y grows upward, so py is flipped against the target
    // height before mapping.
    p.Y = MapRangeToFloat(c.TargetTop, c.TargetBottom, c.TargetBottom - c.TargetTop - py, w.Y0, w.Y1);
    return p;
}

TViewFractions FractionsShowing(const TLayoutDrawingContext& c, const TFloorPlanView& window)
{
    TViewFractions v = TViewFractions::Of(c);
    const float width = c.ViewMaxX - c.ViewMinX;
    const float height = c.ViewMaxY - c.ViewMinY;
    // When a view range has no width or height, the fractions from the context are kept instead of
    // dividing by zero.
    if (width > 0.0f) {
        v.XOffset = (window.X0 - c.ViewMinX) / width;
        v.XExtent = (window.X1 - window.X0) / width;
    }
    if (height > 0.0f) {
        v.YOffset = (window.Y0 - c.ViewMinY) / height;
        v.YExtent = (window.Y1 - window.Y0) / height;
    }
    return v;
}

void CorrectView(TViewFractions& v)
{
    if (v.XOffset < 0.0f)
        v.XOffset = 0.0f;
    if (v.YOffset < 0.0f)
        v.YOffset = 0.0f;
    // An offset at or past the end leaves nothing to show; start over there.
    if (v.XOffset >= 1.0f || v.YOffset >= 1.0f) {
        v = ZoomExtents();
        return;
    }
    if (v.XOffset + v.XExtent > 1.0f) {
        // The other axis shrinks by the same ratio, keeping the box's proportions. Example:
        // XOffset 0.6 and XExtent 0.8 give r = 2, so XExtent becomes 0.4 and YExtent is halved.
        const float r = v.XExtent / (1.0f - v.XOffset);
        v.XExtent = 1.0f - v.XOffset;
        v.YExtent /= r;
    }
    if (v.YOffset + v.YExtent > 1.0f) {
        const float r = v.YExtent / (1.0f - v.YOffset);
        v.YExtent = 1.0f - v.YOffset;
        v.XExtent /= r;
    }
}

namespace {

// The view-box fractions under pixel (mx, my).
void Centre(const TViewFractions& v, int32_t mx, int32_t my, int32_t w, int32_t h, float& cx, float& cy)
{
    cx = MapRangeToFloat(0, w, mx, v.XOffset, v.XOffset + v.XExtent);
    // Pixel rows grow downward while fractions grow upward, so row 0 maps to the top of the box,
    // YOffset + YExtent.
    cy = MapRangeToFloat(0, h, my, v.YOffset + v.YExtent, v.YOffset);
}

} // namespace

bool ZoomIn(TViewFractions& v, int32_t mx, int32_t my, int32_t w, int32_t h)
{
    // Below kMinViewExtent on either axis the view stays as it is, and false tells the caller
    // nothing changed.
    if (v.XExtent < kMinViewExtent || v.YExtent < kMinViewExtent)
        return false;
    float cx = 0.0f;
    float cy = 0.0f;
    Centre(v, mx, my, w, h, cx, cy);
    v.XExtent /= 2.0f;
    v.YExtent /= 2.0f;
    // The new box is centred on the point under the mouse. Example: offsets 0 and extents 1 with
    // the mouse at the middle give extents 0.5 and offsets 0.25.
    v.XOffset = cx - v.XExtent / 2.0f;
    v.YOffset = cy - v.YExtent / 2.0f;
    CorrectView(v);
    return true;
}

bool ZoomOut(TViewFractions& v, int32_t mx, int32_t my, int32_t w, int32_t h)
{
    const TViewFractions before = v;
    float cx = 0.0f;
    float cy = 0.0f;
    Centre(v, mx, my, w, h, cx, cy);
    // The offset moves back by one old extent before the extent doubles, so (cx, cy) stays at the
    // centre of the new box.
    v.XOffset = cx - v.XExtent;
    v.YOffset = cy - v.YExtent;
    v.XExtent *= 2.0f;
    v.YExtent *= 2.0f;
    CorrectView(v);
    // When correction brings the box back to exactly what it was, false reports that zooming out
    // changed nothing.
    return !(v == before);
}

TViewFractions ZoomExtents()
{
    return {};
}

float ScrollOffset(int32_t min, int32_t max, int32_t position, float extent, bool inverted)
{
    // The position is mapped to the box's centre, which ranges over extent/2..1-extent/2, so the
    // box stays inside 0..1; inverted mapping runs from max down to min. Example: extent 0.5 with
    // the position midway gives centre 0.5 and offset 0.25.
    const float centre = inverted ? MapRangeToFloat(max, min, position, extent / 2.0f, 1.0f - extent / 2.0f)
                                  : MapRangeToFloat(min, max, position, extent / 2.0f, 1.0f - extent / 2.0f);
    return centre - extent / 2.0f;
}

int32_t NearestPiece(const TTrackLayout& layout, float x, float y)
{
    // No bound on the distance: a click far from every piece still selects.
    double best = std::numeric_limits<double>::infinity();
    int32_t found = 0;
    for (int k = 1; k <= layout.TrackCount(); ++k) {
        const TTrackLayoutSectionList& chain = layout.GetTrack(k);
        for (int i = 1; i <= chain.GetCount(); ++i) {
            const TTrackLayoutSection& s = *chain.GetSection(i);
            const double d = std::hypot(static_cast<double>(s.LabelX) - x, static_cast<double>(s.LabelY) - y);
            if (d < best) {
                best = d;
                // A piece of chain 2 or later answers with its MasterIndex, not its own position.
                // Ties keep the first piece found, and 0 means no pieces.
                found = k == 1 ? i : s.MasterIndex;
            }
        }
    }
    return found;
}

int32_t NearestAnnotation(const TTrackAnnotations& annotations, float x, float y)
{
    double best = std::numeric_limits<double>::infinity();
    int32_t found = 0;
    for (int i = 1; i <= annotations.Count(); ++i) {
        const TTrackAnnotation& a = annotations.Items(i);
        const double d = std::hypot(static_cast<double>(a.X) - x, static_cast<double>(a.Y) - y);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    // Ties keep the lowest index; with no annotations the result is 0.
    return found;
}

float NormalisedAngle(float a)
{
    // NaN and infinite angles come back as 0.
    if (!std::isfinite(a))
        return 0.0f;
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // fmod of a tiny negative value can round up to 360 itself.
    return r >= 360.0f ? 0.0f : r;
}

float RotatedStartAngle(float startAngle, int32_t fromY, int32_t toY, int32_t height)
{
    if (height <= 0)
        return NormalisedAngle(startAngle);
    // Dragging upward (toY < fromY) gives a positive turn; a drag over the whole height turns by
    // kRotateDegreesPerHeight. The height check above avoids dividing by zero.
    const float turn = static_cast<float>(fromY - toY) * (kRotateDegreesPerHeight / static_cast<float>(height));
    return NormalisedAngle(turn + startAngle);
}

} // namespace kv
