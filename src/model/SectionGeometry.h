#pragma once

#include <cstdint>

namespace kv {

class TTrackSystems;
class TTrackLayoutSection;
class TTrackLayoutSectionPointBlock;

// Plan geometry of placed pieces. Coordinates are millimetres, angles
// degrees; at travel angle a the direction of travel is (sin a, cos a), the
// left normal (-cos a, sin a), the right normal (cos a, -sin a). A piece
// with Direction set turns towards the left normal. Angles accumulate along
// a chain without wrapping: compare them with SameAngle.

constexpr int32_t kFineCurveStep = 6;
constexpr int32_t kCoarseCurveStep = 12;

// The curve step as the geometry uses it: 6 or 12 degrees, whatever a
// settings file held (0 would never end a curve, below 6 would overrun the
// point arrays).
int32_t ClampCurveStep(int32_t step);

// State carried from piece to piece while one layout is computed: the
// running track width and lane spacing (a transition piece joins with the
// end that matches them), and the curve step.
struct TLayoutCalcContext {
    int32_t Width = 0;
    int32_t SlotDistance = 0;
    int32_t CurveStep = kFineCurveStep;
    // Where a piece without a point block of its own is laid when no
    // drawing points are kept; null gives each such piece its own block.
    TTrackLayoutSectionPointBlock* SharedPoints = nullptr;
};

// Lays `section` at (startX, startY) with travel angle `startAngle`: end
// point and angle, edge, slot and border points, the point arrays, curb
// ends and label; advances the running width in `context`. A piece whose
// kind the catalogue lacks becomes an empty placeholder (KindMissing set,
// end = start) and leaves the running width alone. A piece without a point
// block gets one unless `context` lends its shared block.
void ComputeSectionPoints(TTrackLayoutSection& section, float startAngle, float startY, float startX,
                          TLayoutCalcContext& context, const TTrackSystems& catalogue);

// Foreshortens a piece that lies on an incline: every point's distance from
// the line through (x0, y0) with direction (dx, dy) is scaled by `factor`;
// the results are whole millimetres.
void TransformSectionPoints(TTrackLayoutSection& section, float x0, float y0, float dx, float dy,
                            float factor);

// True when the two angles name the same direction within `tolerance`
// degrees, whatever multiples of 360 lie between them.
bool SameAngle(double a, double b, double tolerance = 1e-3);

} // namespace kv
