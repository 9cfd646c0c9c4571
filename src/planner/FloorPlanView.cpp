/*
 * Holds the floor-plan editor's geometry and input rules. This covers the world window that fits a
 * plan into a pixel target with a margin and the same scale on both axes, the pixel-to-world
 * mapping with y pointing up, grid index ranges and snapping, and the editable edges of each
 * polygon kind with their lengths. It also holds the checks that turn typed display lengths and
 * names into stored values. The edge tables list, for each edge, the corner that moves and the
 * corner it is measured from. The store and rename functions return false and change nothing when
 * they refuse the input.
 */
#include "planner/FloorPlanView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {

TFloorPlanView FloorPlanWindow(const TFloorPlan& plan, int32_t width, int32_t height)
{
    TFloorPlanView v;
    v.Target = TRect{0, 0, width, height};
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    plan.GetBounds(minX, minY, maxX, maxY);
    // A plan without extent still gets a window of some size.
    const float w = std::max(1.0f, static_cast<float>(maxX) - static_cast<float>(minX));
    const float h = std::max(1.0f, static_cast<float>(maxY) - static_cast<float>(minY));
    v.X0 = static_cast<float>(minX) - kFloorPlanMargin * w;
    v.X1 = static_cast<float>(minX) + w + kFloorPlanMargin * w;
    v.Y0 = static_cast<float>(minY) - kFloorPlanMargin * h;
    v.Y1 = static_cast<float>(minY) + h + kFloorPlanMargin * h;
    // A target without pixel size gets the margin window as it is, without the aspect fit.
    if (width <= 0 || height <= 0)
        return v;
    const float xPerPixel = (v.X1 - v.X0) / static_cast<float>(width);
    const float yPerPixel = (v.Y1 - v.Y0) / static_cast<float>(height);
    // Widens the axis with fewer units per pixel around its centre, so both axes share one scale.
    // Example: a 1200 x 600 window on a 400 x 400 target gives 3 and 1.5 per pixel; y is widened
    // to 1200 units.
    if (yPerPixel > xPerPixel) {
        const float cx = (v.X0 + v.X1) / 2.0f;
        const float half = (v.Y1 - v.Y0) * static_cast<float>(width) / static_cast<float>(height) / 2.0f;
        v.X0 = cx - half;
        v.X1 = cx + half;
    } else {
        const float cy = (v.Y0 + v.Y1) / 2.0f;
        const float half = (v.X1 - v.X0) * static_cast<float>(height) / static_cast<float>(width) / 2.0f;
        v.Y0 = cy - half;
        v.Y1 = cy + half;
    }
    return v;
}

std::pair<int64_t, int64_t> GridIndexRange(float lo, float hi, int32_t step)
{
    // A step below 1 counts as 1. The result is the first and last grid index inside [lo, hi]; for
    // example, -250..1000 with step 100 gives -2..10.
    const double s = std::max(1, step);
    return {static_cast<int64_t>(std::ceil(lo / s)), static_cast<int64_t>(std::floor(hi / s))};
}

void FloorPlanPixelToWorld(const TFloorPlanView& view, int32_t px, int32_t py, float& x, float& y)
{
    const float w = static_cast<float>(std::max(1, view.Target.right - view.Target.left));
    const float h = static_cast<float>(std::max(1, view.Target.bottom - view.Target.top));
    x = view.X0 + static_cast<float>(px - view.Target.left) / w * (view.X1 - view.X0);
    // y is counted from the target's bottom edge, so world y grows upward on screen.
    y = view.Y0 + static_cast<float>(view.Target.bottom - py) / h * (view.Y1 - view.Y0);
}

int32_t SnapDown(int32_t v, int32_t step)
{
    if (step <= 0)
        return v;
    // Rounds toward negative infinity in 64 bits. Example: -5 with step 10 gives q = -1, so -10;
    // 15 gives 10. A step of 0 or below returns v unchanged.
    int64_t q = v >= 0 ? v / step : -((-static_cast<int64_t>(v) + step - 1) / step);
    // Near the end of the range the multiple below would not fit.
    if (q * step < INT32_MIN)
        ++q;
    return static_cast<int32_t>(q * step);
}

namespace {

// Edge n of each kind: the corner that moves and the corner it keeps.
constexpr std::array<std::pair<int, int>, 2> kRectEdges{{{2, 1}, {3, 2}}};
constexpr std::array<std::pair<int, int>, 4> kLEdges{{{3, 4}, {4, 5}, {6, 5}, {1, 6}}};
constexpr std::array<std::pair<int, int>, 6> kTUEdges{{{1, 2}, {4, 3}, {4, 5}, {6, 5}, {6, 7}, {1, 8}}};

} // namespace

// Kinds other than rectangle, L, T and U have no editable edges.
int EditableEdgeCount(uint8_t kind)
{
    switch (kind) {
    case kFloorPlanRect: return static_cast<int>(kRectEdges.size());
    case kFloorPlanL: return static_cast<int>(kLEdges.size());
    case kFloorPlanT:
    case kFloorPlanU: return static_cast<int>(kTUEdges.size());
    default: return 0;
    }
}

std::pair<int, int> EditableEdge(uint8_t kind, int n)
{
    // Edges are numbered from 1; an out-of-range edge gives the pair {0, 0}.
    if (n < 1 || n > EditableEdgeCount(kind))
        return {0, 0};
    const auto i = static_cast<size_t>(n - 1);
    switch (kind) {
    case kFloorPlanRect: return kRectEdges[i];
    case kFloorPlanL: return kLEdges[i];
    default: return kTUEdges[i];
    }
}

int32_t EdgeLength(const TFloorPlanPolygon& polygon, int n)
{
    const auto [p, ref] = EditableEdge(polygon.Kind, n);
    // The length is 0 when the edge isn't editable or either corner lies beyond the polygon's
    // points.
    if (p == 0 || p > polygon.PointCount() || ref > polygon.PointCount())
        return 0;
    const TPoint a = polygon.Point(p);
    const TPoint b = polygon.Point(ref);
    // Sums the x and y distances in 64 bits. Example: corners (1000, 200) and (1000, 3200) give
    // 3000.
    return static_cast<int32_t>(std::abs(static_cast<int64_t>(a.x) - b.x) + std::abs(static_cast<int64_t>(a.y) - b.y));
}

namespace {

// The largest length the editor takes, mm.
constexpr double kMaxFloorPlanLength = 1.0e8;

double TypedMm(float displayValue)
{
    // Converts a typed display value into millimetres, rounded to whole mm.
    return std::round(GMA().LengthFromDisplay(displayValue));
}

} // namespace

std::optional<int32_t> TypedFloorPlanGrid(float displayValue)
{
    const double mm = TypedMm(displayValue);
    // The negated range test also refuses a NaN result; the grid must lie in
    // kMinFloorPlanGrid..1e8 mm.
    if (!(mm >= kMinFloorPlanGrid && mm <= kMaxFloorPlanLength))
        return std::nullopt;
    return static_cast<int32_t>(mm);
}

bool StoreFloorPlanGrid(TKVGlobals& globals, float displayValue)
{
    const std::optional<int32_t> mm = TypedFloorPlanGrid(displayValue);
    if (!mm)
        return false;
    globals.FloorPlanGrid = *mm;
    return true;
}

bool StoreFloorPlanEdge(TFloorPlanPolygon& polygon, int edge, float displayValue)
{
    const double mm = TypedMm(displayValue);
    if (mm < kMinFloorPlanEdge || mm > kMaxFloorPlanLength)
        return false;
    int32_t cx = 0, cy = 0;
    // The polygon's centre is passed to SetEdgeLength along with the new length.
    polygon.GetCenter(cx, cy);
    polygon.SetEdgeLength(edge, static_cast<int32_t>(mm), cx, cy);
    return true;
}

bool RenameFloorPlan(TFloorPlans& library, TFloorPlan& plan, const std::string& typed)
{
    // The name is cut to the stored capacity before the checks, so the duplicate check sees the
    // name as it would be saved.
    const std::string name = CutToCapacity(typed, kFloorPlanNameCapacity);
    if (RefuseMissingName(name))
        return false;
    // A name already in the library is refused with an error message, and the plan is left
    // unchanged.
    if (library.FindByName(name)) {
        ShowMessage(GMA().GetMessage("Cars", "RecExists"), TMsgDlgType::Error, MsgButtons::OK);
        return false;
    }
    plan.Name = name;
    return true;
}

} // namespace kv
