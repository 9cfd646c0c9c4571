/*
 * Computes the outline figures drawn on a palette button, in button pixels with y growing
 * downward, inside a w-2 by h-2 area. A straight kind gets a closed rectangle. A curve gets
 * quarter rings built by QuarterRing, lifted kOffset pixels off the bottom edge.
 */
#include "planner/PrototypeGlyph.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {

constexpr int32_t kMargin = 4;
constexpr int32_t kBand = 8;
constexpr int32_t kOffset = 3;
constexpr int kArcStep = 10;

int32_t Round(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

// A quarter ring about (cx, the foot of the picture): the outer arc from
// `from` to `from` + 90 degrees, the inner arc back, closed.
std::vector<TPoint> QuarterRing(int32_t cx, int from, int32_t outer, int32_t inner, int32_t h2)
{
    std::vector<TPoint> points;
    auto at = [&](int degrees, int32_t r) {
        const double a = degrees * std::numbers::pi / 180.0;
        // Angle 0 points straight up from the centre at the foot: sin gives the x offset, and cos
        // is subtracted from h2 so that larger angles swing sideways and downward.
        points.push_back({cx + Round(std::sin(a) * r), Round(h2 - std::cos(a) * r) - kOffset});
    };
    // In 10-degree steps each arc has 10 points, and the last one lands exactly on from + 90.
    for (int d = from; d <= from + 90; d += kArcStep)
        at(d, outer);
    for (int d = from + 90; d >= from; d -= kArcStep)
        at(d, inner);
    points.push_back(points.front());
    return points;
}

} // namespace

std::vector<std::vector<TPoint>> PrototypeGlyphFigures(bool curve, uint8_t direction, int32_t w, int32_t h)
{
    const int32_t w2 = w - 2;
    const int32_t h2 = h - 2;
    std::vector<std::vector<TPoint>> figures;
    if (!curve) {
        // For a 32 x 32 button the band spans x 8..22 and y 3..27.
        figures.push_back({{kBand, h2 - kOffset}, {kBand, kOffset}, {w2 - kBand, kOffset}, {w2 - kBand, h2 - kOffset},
                           {kBand, h2 - kOffset}});
        return figures;
    }
    const int32_t outer = w2 - 2 * kMargin;
    // With these constants the inner radius is 8; a 32-pixel-wide button gives an outer radius of
    // 30 - 8 = 22.
    const int32_t inner = 2 * (kBand - kMargin);
    // Direction 0 draws only the ring about the left margin, sweeping from straight up to the
    // right. Direction 1 draws only the ring about the right margin, sweeping from 270 degrees,
    // i.e. toward the left. Direction 2 draws both.
    if (direction != 1)
        figures.push_back(QuarterRing(kMargin, 0, outer, inner, h2));
    if (direction != 0)
        figures.push_back(QuarterRing(w2 - kMargin, 270, outer, inner, h2));
    return figures;
}

} // namespace kv
