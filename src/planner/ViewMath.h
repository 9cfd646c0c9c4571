#pragma once

#include <cstdint>

#include "planner/LayoutDrawingContext.h"

// The editor's view arithmetic: the picture's pixels as layout positions,
// zooming about a point, the scroll bars, and the piece or annotation
// nearest to a position. Plain functions on the drawing context.

namespace kv {

class TTrackAnnotations;
class TTrackLayout;

// The view is not zoomed in further once an extent is below this.
constexpr float kMinViewExtent = 0.01f;
// Degrees the layout turns while the mouse crosses the picture's height.
constexpr float kRotateDegreesPerHeight = 400.0f;

struct TLayoutPos {
    float X = 0.0f;
    float Y = 0.0f;
};

// The four view fractions of a context.
struct TViewFractions {
    float XOffset = 0.0f;
    float XExtent = 1.0f;
    float YOffset = 0.0f;
    float YExtent = 1.0f;

    static TViewFractions Of(const TLayoutDrawingContext& c) { return {c.XOffset, c.XExtent, c.YOffset, c.YExtent}; }
    void ApplyTo(TLayoutDrawingContext& c) const
    {
        c.XOffset = XOffset;
        c.XExtent = XExtent;
        c.YOffset = YOffset;
        c.YExtent = YExtent;
    }
    bool operator==(const TViewFractions&) const = default;
};

// The layout position (mm) under pixel (px, py) of the last drawing's
// target, the inverse of its mapping.
TLayoutPos PixelToLayout(const TLayoutDrawingContext& c, int32_t px, int32_t py);

// The fractions whose window (LayoutWindow) is `window` in the context's
// view box; the fractions as they are when the box has no size.
TViewFractions FractionsShowing(const TLayoutDrawingContext& c, const TFloorPlanView& window);

// Keeps the view inside the view box: negative offsets become 0, and an
// extent reaching past 1 is cut, the other extent shrinking in proportion.
void CorrectView(TViewFractions& v);
// Halves (in) or doubles (out) both extents about the point under pixel
// (mx, my) of a w x h picture. Zooming in does nothing once an extent is
// below kMinViewExtent; false when the view stayed as it was.
bool ZoomIn(TViewFractions& v, int32_t mx, int32_t my, int32_t w, int32_t h);
bool ZoomOut(TViewFractions& v, int32_t mx, int32_t my, int32_t w, int32_t h);
// The whole view box.
TViewFractions ZoomExtents();

// The offset a scroll bar position asks for, the bar running min..max;
// `inverted` for the vertical bar, whose top shows the top of the layout.
float ScrollOffset(int32_t min, int32_t max, int32_t position, float extent, bool inverted);

// The piece whose centre is nearest to (x, y) over all used chains, as its
// chain-1 position (a piece of a further chain counts for the piece it was
// built from); a later piece wins only when strictly nearer. 0 when there
// is none.
int32_t NearestPiece(const TTrackLayout& layout, float x, float y);
// The annotation nearest to (x, y), 1-based; 0 when there is none.
int32_t NearestAnnotation(const TTrackAnnotations& annotations, float x, float y);

// A start angle brought into 0 <= a < 360.
float NormalisedAngle(float a);
// The start angle after the mouse moved from pixel row `fromY` to `toY`
// of a picture `height` rows high, starting from `startAngle`: upwards
// turns anticlockwise, 400 degrees per picture height.
float RotatedStartAngle(float startAngle, int32_t fromY, int32_t toY, int32_t height);

} // namespace kv
