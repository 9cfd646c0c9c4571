#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/FloorPlans.h"

// The view math of the floor-plan editor: the window that shows a whole
// plan in a picture, the grid points inside it, the mapping back from
// pixels and the snapping of dragged corners.

namespace kv {

struct TKVGlobals;

// Share of the plan's size left free on each side.
constexpr float kFloorPlanMargin = 0.08f;
// Smallest grid step and edge length, mm; how near a corner must be to be
// grabbed, mm.
constexpr int32_t kMinFloorPlanGrid = 50;
constexpr int32_t kMinFloorPlanEdge = 100;
constexpr float kFloorPlanGrabDistance = 100.0f;

// The plan's box widened by the margin and fitted to the picture's aspect
// (the axis needing more millimetres per pixel kept); the target is the
// whole picture.
TFloorPlanView FloorPlanWindow(const TFloorPlan& plan, int32_t width, int32_t height);

// The first and last whole i with lo <= i x step <= hi (first > last when
// none); step at least 1.
std::pair<int64_t, int64_t> GridIndexRange(float lo, float hi, int32_t step);

// A picture pixel back in millimetres.
void FloorPlanPixelToWorld(const TFloorPlanView& view, int32_t px, int32_t py, float& x, float& y);

// v down to a multiple of step (towards minus infinity; the multiple above
// where the one below would leave the int32 range).
int32_t SnapDown(int32_t v, int32_t step);

// The edges of an outline kind whose length the editor sets, and the two
// corners (1-based) of edge n: the one that moves and the one it keeps.
int EditableEdgeCount(uint8_t kind);
std::pair<int, int> EditableEdge(uint8_t kind, int n);
int32_t EdgeLength(const TFloorPlanPolygon& polygon, int n);

// ---- the editor's typed values -------------------------------------------------------------

// The grid step typed in display units, in mm, when it comes to
// kMinFloorPlanGrid mm or more (and no more than 100 km).
std::optional<int32_t> TypedFloorPlanGrid(float displayValue);
// The typed grid step stored when it is one; false when the setting stays.
bool StoreFloorPlanGrid(TKVGlobals& globals, float displayValue);

// Edge n of the polygon set to the typed display length, kMinFloorPlanEdge mm
// or more, around the polygon's centre; false when it stays.
bool StoreFloorPlanEdge(TFloorPlanPolygon& polygon, int edge, float displayValue);

// A library plan renamed as typed, cut to what the record holds. An empty
// name or one a plan of the library has (the renamed one too) is refused
// with a message and changes nothing.
bool RenameFloorPlan(TFloorPlans& library, TFloorPlan& plan, const std::string& typed);

} // namespace kv
