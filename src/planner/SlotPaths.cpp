#include "planner/SlotPaths.h"

#include <cmath>

#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/SectionGeometry.h"
#include "model/TrackLayoutSection.h"
#include "model/TrackSection.h"

namespace kv {

namespace {

// Points of the loop's lane lines in the outline array (0-based), beyond its
// count: slot 1 at 8, 10, 12, 14, slot 2 one further each.
constexpr int kLoopingLaneLineFirst = 8;
constexpr int kLoopingLaneLinePoints = 4;
// A chicane swings by this share of the lane spacing.
constexpr double kChicaneSwing = 0.18;

TWorldPoint SlotStart(const TTrackLayoutSection& s, int slot)
{
    return slot == 1 ? TWorldPoint{s.SlotStartLeftX, s.SlotStartLeftY}
                     : TWorldPoint{s.SlotStartRightX, s.SlotStartRightY};
}

TWorldPoint SlotEnd(const TTrackLayoutSection& s, int slot)
{
    return slot == 1 ? TWorldPoint{s.SlotEndLeftX, s.SlotEndLeftY} : TWorldPoint{s.SlotEndRightX, s.SlotEndRightY};
}

TWorldPoint At(TWorldPoint from, double dx, double dy)
{
    return {static_cast<float>(from.x + dx), static_cast<float>(from.y + dy)};
}

// Straight changeover and chicane: the slot leaves its start along the
// piece and swings sideways by amplitude x (sin psi - 1), so it starts on
// its own line; psi runs from 90 degrees by `psiStep` per point.
std::vector<TWorldPoint> SineSwing(const TTrackLayoutSection& s, const TTrackSection& kind, int slot, int32_t step,
                                   double amplitude, int32_t psiStep)
{
    const int32_t n = RoundHalfEven(180.0 / step);
    const double a = DegToRad(s.StartAngle);
    const double tx = std::sin(a), ty = std::cos(a);
    // Slot 1 swings along the left normal, slot 2 along the right one.
    const double sideX = slot == 1 ? -std::cos(a) : std::cos(a);
    const double sideY = slot == 1 ? std::sin(a) : -std::sin(a);
    const TWorldPoint start = SlotStart(s, slot);
    std::vector<TWorldPoint> path{start};
    for (int32_t i = 1; i <= n; ++i) {
        const double along = static_cast<double>(i) / n * kind.Length;
        const double aside = amplitude * (std::sin(DegToRad(90.0 + static_cast<double>(i) * psiStep)) - 1.0);
        path.push_back(At(start, along * tx + aside * sideX, along * ty + aside * sideY));
    }
    return path;
}

// Curved changeover: an elliptic arc whose running and sideways radii are
// the two slot radii, paired the other way round for the other slot.
std::vector<TWorldPoint> ChangeoverArc(const TTrackLayoutSection& s, int slot, int32_t step)
{
    const int32_t m = 3 * step;
    const double a = DegToRad(s.StartAngle);
    const double tx = std::sin(a), ty = std::cos(a);
    const double sideX = s.Direction ? -std::cos(a) : std::cos(a);
    const double sideY = s.Direction ? std::sin(a) : -std::sin(a);
    // Slot 1 of a right-hand piece runs along the second radius.
    const bool firstAlong = (slot == 1) == s.Direction;
    const double along = firstAlong ? s.SlotRadius1 : s.SlotRadius2;
    const double aside = firstAlong ? s.SlotRadius2 : s.SlotRadius1;
    const TWorldPoint start = SlotStart(s, slot);
    std::vector<TWorldPoint> path{start};
    for (int32_t k = 1; k <= m; ++k) {
        const double t = DegToRad(static_cast<double>(k) * s.CurveAngle / m);
        const double f = along * std::sin(t);
        const double g = aside * (1.0 - std::cos(t));
        path.push_back(At(start, f * tx + g * sideX, f * ty + g * sideY));
    }
    return path;
}

} // namespace

std::vector<TWorldPoint> SlotPath(const TTrackLayoutSection& s, const TTrackSection& kind, int slot,
                                  int32_t curveStep)
{
    const int32_t step = ClampCurveStep(curveStep);
    std::vector<TWorldPoint> path;
    switch (kind.Kind) {
    case SectionKind::Curve:
    case SectionKind::BankedCurve:
        if (s.PointBlock) {
            const auto& points = s.PointBlock->Array(slot == 1 ? 2 : 3);
            for (int i = 0; i < s.PointBlock->SlotCount; ++i)
                path.push_back({static_cast<float>(points[static_cast<size_t>(i)].x),
                                static_cast<float>(points[static_cast<size_t>(i)].y)});
        }
        return path;
    case SectionKind::CurvedChangeover:
        return ChangeoverArc(s, slot, step);
    case SectionKind::Looping:
        if (s.PointBlock) {
            const auto& outline = s.PointBlock->Array(1);
            for (int k = 0; k < kLoopingLaneLinePoints; ++k) {
                const TPoint& p = outline[static_cast<size_t>(kLoopingLaneLineFirst + slot - 1 + 2 * k)];
                path.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
            }
        }
        return path;
    case SectionKind::StraightChangeover:
        // Half a period: from its own line onto the other slot's.
        return SineSwing(s, kind, slot, step, kind.LaneSpacing / 2.0, step);
    case SectionKind::Chicane:
        // A whole period: out and back onto its own line.
        return SineSwing(s, kind, slot, step, kChicaneSwing * kind.LaneSpacing, 2 * step);
    default:
        return {SlotStart(s, slot), SlotEnd(s, slot)};
    }
}

TWorldPoint SlotMiddle(const TTrackLayoutSection& s, int slot)
{
    const TWorldPoint a = SlotStart(s, slot);
    const TWorldPoint b = SlotEnd(s, slot);
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

} // namespace kv
