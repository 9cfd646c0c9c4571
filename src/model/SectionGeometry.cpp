/*
 * Computes the plan geometry of one placed track piece and then adjusts it for an incline.
 * ComputeSectionPoints first finds the piece's kind in the catalogue. It then derives the end
 * point and end angle, and stores the edge, slot and border corners in the section's float fields.
 * Finally it fills the numbered point arrays of a point block: 1 for the outline, 2 and 3 for the
 * lane lines, and 4 to 7 for the side strips and curb ends. The running width and lane spacing in
 * TLayoutCalcContext carry from piece to piece, so pieces must be computed in chain order.
 * TransformSectionPoints later moves the stored points and the piece's own arrays off a line.
 */
#include "model/SectionGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/TrackSystems.h"
#include "model/TrackLayoutSection.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"

namespace kv {

namespace {

// A double-precision plan vector used for all intermediate geometry before rounding to TPoint.
struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// At 0 degrees travel is (0, 1) and at 90 degrees it is (1, 0).
Vec Travel(double deg)
{
    const double r = DegToRad(deg);
    return {std::sin(r), std::cos(r)};
}

// Travel turned a quarter to the left: at 0 degrees (-1, 0), at 90 degrees (0, 1).
Vec LeftNormal(double deg)
{
    const double r = DegToRad(deg);
    return {-std::cos(r), std::sin(r)};
}

// The negation of LeftNormal: at 0 degrees (1, 0).
Vec RightNormal(double deg)
{
    const double r = DegToRad(deg);
    return {std::cos(r), -std::sin(r)};
}

// Half-even rounding per coordinate, so 2.5 becomes 2 and 3.5 becomes 4.
TPoint Rounded(Vec v) { return {RoundHalfEven(v.x), RoundHalfEven(v.y)}; }

Vec FromPoint(TPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Stores a point pair as the section's singles and reads it back, so later
// steps see the stored (single) values.
Vec Store(float& x, float& y, Vec v)
{
    // The return value is built from the floats just written, so points derived from it carry the
    // same single-precision error as the stored fields.
    x = static_cast<float>(v.x);
    y = static_cast<float>(v.y);
    return {x, y};
}

// Appends to a point array; points beyond its capacity are dropped.
class ArrayWriter {
public:
    explicit ArrayWriter(TTrackLayoutSectionPointBlock::TPointArray& a) : m_a(a) {}
    void Add(Vec v) { Add(Rounded(v)); }
    void Add(TPoint p)
    {
        // Points past kPointArrayCapacity are dropped silently, while Count stays at the capacity.
        if (m_n < kPointArrayCapacity)
            m_a[static_cast<size_t>(m_n++)] = p;
    }
    uint8_t Count() const { return static_cast<uint8_t>(m_n); }

private:
    TTrackLayoutSectionPointBlock::TPointArray& m_a;
    int m_n = 0;
};

// The angles of the forward samples along an arc of T degrees: s, 2s, ...,
// the first always (but never past the arc), the next ones below T - 1.
template <typename Fn>
void ForwardSamples(int32_t s, int32_t t, Fn fn)
{
    // With s = 6 and t = 30 the samples are 6, 12, 18 and 24, because the loop stops below 29;
    // with t = 5 the single sample is 5. The arc's own end point is added by the caller.
    int32_t phi = std::min(s, t);
    fn(phi);
    for (phi += s; phi < t - 1; phi += s)
        fn(phi);
}

// Backward samples: T - s, T - 2s, ..., the first always (never before the
// arc's start), the next ones above 0.
template <typename Fn>
void BackwardSamples(int32_t s, int32_t t, Fn fn)
{
    // The mirror of ForwardSamples: s = 6 and t = 30 give 24, 18, 12 and 6.
    int32_t phi = std::max(t - s, 0);
    fn(phi);
    for (phi -= s; phi > 0; phi -= s)
        fn(phi);
}

// A curb end: from the edge point along the border strip, the start length,
// an optional quarter ellipse back to the edge, and the point where it ends.
// `sign` is +1 at the start of a piece, -1 measured back from its end.
uint8_t WriteCurbEnd(TTrackLayoutSectionPointBlock::TPointArray& a, Vec edge, Vec outward, Vec inward, Vec travel,
                     double sign, const TTrackSystem& system, int32_t step)
{
    const double b = system.BorderWidth;
    const double sL = system.CurbEndStartLength;
    const double mL = system.CurbEndMainLength;
    ArrayWriter w(a);
    w.Add(edge);
    // The strip's outer corner lies one border width out from the edge.
    const Vec p2 = edge + b * outward;
    w.Add(p2);
    // A start length below 1 mm adds no straight run, so p3 coincides with p2.
    const Vec p3 = sL >= 1 ? p2 + (sign * sL) * travel : p2;
    w.Add(p3);
    // Only type 0 rounds the end. Steps of 6 give 6, 12, …, 84 and steps of 12 give 12, 24, …, 84.
    // At phi = 90 the point would reach mL along travel and a full border width back in, which is
    // the edge line.
    if (system.CurbEndType == 0) {
        auto add = [&](int32_t phi) {
            const double r = DegToRad(phi);
            w.Add(p3 + (sign * mL * std::sin(r)) * travel + (b * (1 - std::cos(r))) * inward);
        };
        add(step);
        for (int32_t phi = 2 * step; phi < 89; phi += step)
            add(phi);
    }
    // The closing point lies on the edge line, sL + mL along travel (backwards when sign is -1),
    // where the quarter ellipse meets it.
    w.Add(edge + (sign * (sL + mL)) * travel);
    return w.Count();
}

// Collapses every stored point onto the start and copies the running width into both ends, so the
// next piece starts where this one did. The context itself is not changed.
void PlaceMissing(TTrackLayoutSection& s, TTrackLayoutSectionPointBlock& pb, const TLayoutCalcContext& ctx)
{
    s.KindMissing = true;
    s.EndX = s.StartX;
    s.EndY = s.StartY;
    s.EndAngle = s.StartAngle;
    s.CurveAngle = 0;
    s.StartWidth = s.EndWidth = ctx.Width;
    s.StartSlotDistance = s.EndSlotDistance = ctx.SlotDistance;
    s.StartLeftX = s.StartRightX = s.EndLeftX = s.EndRightX = s.StartX;
    s.StartLeftY = s.StartRightY = s.EndLeftY = s.EndRightY = s.StartY;
    s.SlotStartLeftX = s.SlotStartRightX = s.SlotEndLeftX = s.SlotEndRightX = s.StartX;
    s.SlotStartLeftY = s.SlotStartRightY = s.SlotEndLeftY = s.SlotEndRightY = s.StartY;
    s.LeftBorderStartX = s.RightBorderStartX = s.LeftBorderEndX = s.RightBorderEndX = s.StartX;
    s.LeftBorderStartY = s.RightBorderStartY = s.LeftBorderEndY = s.RightBorderEndY = s.StartY;
    s.LabelX = s.MinX = s.MaxX = s.StartX;
    s.LabelY = s.MinY = s.MaxY = s.StartY;
    pb.SlotCount = 0;
}

} // namespace

int32_t ClampCurveStep(int32_t step)
{
    // Any value up to 6, including 0 and negatives, gives 6; anything above gives 12, so 7 and 100
    // both become 12.
    return step <= kFineCurveStep ? kFineCurveStep : kCoarseCurveStep;
}

bool SameAngle(double a, double b, double tolerance)
{
    // fmod keeps the sign of a - b, so a negative remainder is moved into 0..360. With a = 0 and b
    // = 359.9995, d = -359.9995 + 360 = 0.0005, which is within the default tolerance.
    double d = std::fmod(a - b, 360.0);
    if (d < 0)
        d += 360.0;
    // Checks both sides of zero: a d of 359.9995 is also only 0.0005 away.
    return d <= tolerance || 360.0 - d <= tolerance;
}

void ComputeSectionPoints(TTrackLayoutSection& sec, float a, float startY, float startX, TLayoutCalcContext& ctx,
                          const TTrackSystems& catalogue)
{
    // A block is allocated only when the piece has none and no shared block is lent. Reset then
    // clears whatever an earlier computation left in the chosen block.
    if (!sec.PointBlock && !ctx.SharedPoints)
        sec.PointBlock = std::make_unique<TTrackLayoutSectionPointBlock>();
    TTrackLayoutSectionPointBlock& pb = sec.PointBlock ? *sec.PointBlock : *ctx.SharedPoints;
    pb.Reset();
    sec.StartX = startX;
    sec.StartY = startY;
    sec.StartAngle = a;
    // The curb-end array numbers are cleared so a piece that has lost its curb ends does not keep
    // stale numbers; curbEnds sets them again below.
    sec.CurbEndLeftAtEndArray = sec.CurbEndRightAtEndArray = 0;
    sec.CurbEndLeftAtStartArray = sec.CurbEndRightAtStartArray = 0;
    sec.KindMissing = false;

    const TTrackSystem* system = catalogue.FindById(sec.SystemId);
    const TTrackSection* kind = system ? system->FindSectionById(sec.SectionId) : nullptr;
    // An unknown system or kind returns before the running width is updated.
    if (!kind) {
        PlaceMissing(sec, pb, ctx);
        return;
    }

    const int32_t step = ClampCurveStep(ctx.CurveStep);
    const bool turnsLeft = sec.Direction;
    const bool curve = kind->IsCurve();
    const bool looping = kind->Kind == SectionKind::Looping;
    const double trackWidth = system->TrackWidth;
    const double border = system->BorderWidth;
    const Vec start{startX, startY};
    const Vec ta = Travel(a);
    const Vec la = LeftNormal(a);
    const Vec ra = RightNormal(a);
    const Vec turnSide = turnsLeft ? la : ra;

    // End point and angle.
    Vec end;
    float centerRadius = 0;
    int32_t wholeAngle = 0;
    if (!curve) {
        sec.EndAngle = a;
        sec.CurveAngle = 0;
        // A looping piece first runs half its length straight; its end is moved sideways further
        // down.
        const double length = looping ? kind->Length / 2.0 : kind->Length;
        end = start + length * ta;
    } else {
        // The max guards against a kind with 0 pieces per half circle. For example, 8 pieces give
        // theta = 22.5 degrees.
        const int pieces = std::max<int>(kind->PiecesPer180, 1);
        const float theta = 180.0f / static_cast<float>(pieces);
        sec.CurveAngle = theta;
        const float outer = static_cast<float>(kind->Diameter) / 2.0f;
        sec.OuterRadius = outer;
        // Radii are measured from the outer edge. Diameter 600 and TrackWidth 100 give an outer
        // radius of 300, an inner radius of 200 and a centre radius of 250. The slot radii are
        // offset from the outer edge by half the kind's width, plus or minus half its lane
        // spacing.
        sec.InnerRadius = static_cast<float>(outer - trackWidth);
        sec.SlotRadius1 = static_cast<float>(outer - kind->Width / 2.0 + kind->LaneSpacing / 2.0);
        sec.SlotRadius2 = static_cast<float>(outer - kind->Width / 2.0 - kind->LaneSpacing / 2.0);
        sec.OuterBorderRadius = static_cast<float>(outer + border);
        sec.InnerBorderRadius = static_cast<float>(sec.InnerRadius - border);
        centerRadius = static_cast<float>(outer - trackWidth / 2.0);
        sec.CenterRadius = centerRadius;
        const double th = DegToRad(theta);
        // The chord of the centre arc. With R = 250 and theta = 90, the end lies 250 ahead along
        // ta and 250 towards the turn.
        end = start + (centerRadius * std::sin(th)) * ta + (centerRadius * (1 - std::cos(th))) * turnSide;
        // A left turn decreases the angle and a right turn increases it. Angles are not wrapped
        // (see SameAngle).
        sec.EndAngle = turnsLeft ? a - theta : a + theta;
        // The arc's whole-degree length bounds the sample loops: 22.5 rounds half-even to 22, and
        // 45 stays 45.
        wholeAngle = RoundHalfEven(theta);
    }
    const float e = sec.EndAngle;
    const Vec le = LeftNormal(e);
    const Vec re = RightNormal(e);

    // The centre line at phi degrees into the curve, and the normals there.
    auto centre = [&](int32_t phi) {
        const double r = DegToRad(phi);
        return start + (centerRadius * std::sin(r)) * ta + (centerRadius * (1 - std::cos(r))) * turnSide;
    };
    auto rotated = [&](int32_t phi) { return turnsLeft ? a - phi : a + phi; };

    // Running width.
    sec.StartWidth = ctx.Width;
    sec.StartSlotDistance = ctx.SlotDistance;
    // A transition piece is entered at the end that matches the running value and left at the
    // other. With ends 100 and 150: running 100 leaves 150, running 150 leaves 100, and running
    // 120 matches neither end, so it leaves 100.
    auto joined = [](int32_t here, int32_t opposite, int32_t running) {
        if (here == opposite)
            return here;
        return here == running ? opposite : here;
    };
    ctx.Width = joined(kind->Width, kind->OppositeWidth, ctx.Width);
    ctx.SlotDistance = joined(kind->LaneSpacing, kind->OppositeLaneSpacing, ctx.SlotDistance);
    sec.EndWidth = ctx.Width;
    sec.EndSlotDistance = ctx.SlotDistance;
    const double halfStart = sec.StartWidth / 2.0;
    const double halfEnd = sec.EndWidth / 2.0;

    // Edge points.
    const Vec startLeft = Store(sec.StartLeftX, sec.StartLeftY, start + halfStart * la);
    const Vec startRight = Store(sec.StartRightX, sec.StartRightY, start + halfStart * ra);
    // The loop's end is moved one and a half widths towards the turn before the end edges are
    // derived. The outline code then sets EndX and EndY again from its rounded corners.
    if (looping)
        end = end + (halfEnd * 3) * (turnsLeft ? le : re);
    end = Store(sec.EndX, sec.EndY, end);
    const Vec endLeft = Store(sec.EndLeftX, sec.EndLeftY, end + halfEnd * le);
    const Vec endRight = Store(sec.EndRightX, sec.EndRightY, end + halfEnd * re);

    const Vec slotStartLeft = Store(sec.SlotStartLeftX, sec.SlotStartLeftY, start + (sec.StartSlotDistance / 2.0) * la);
    const Vec slotStartRight =
        Store(sec.SlotStartRightX, sec.SlotStartRightY, start + (sec.StartSlotDistance / 2.0) * ra);

    // Outline.
    {
        // Array 1 is the outline polygon and the source of the label box.
        ArrayWriter w(pb.Array(1));
        if (looping) {
            const double h = kind->Length / 2.0;
            const double q = kind->Diameter / 2.0;
            // Indices 1..16 are used and index 0 stays empty. Points 1 to 8 form the outline and 9
            // to 16 the lane lines.
            std::array<TPoint, 17> p{};
            p[1] = Rounded(startLeft);
            p[2] = Rounded(startRight);
            // A library may carry lengths that put these sums beyond range:
            // refused as an overflow, never wrapped.
            auto add = [](TPoint x, TPoint y) { return TPoint{CheckedAdd(x.x, y.x), CheckedAdd(x.y, y.y)}; };
            auto sub = [](TPoint x, TPoint y) { return TPoint{CheckedSub(x.x, y.x), CheckedSub(x.y, y.y)}; };
            if (turnsLeft) {
                p[3] = Rounded(startRight + (h + q) * ta);
                p[4] = Rounded(startLeft + (h + q) * ta);
                p[5] = Rounded(startLeft + kind->Length * ta);
                // p6, p7 and p8 are p4, p1 and p2 shifted by p5 - p3, the sideways offset of the
                // loop's far leg. This mirrored branch uses p6 - p8 instead.
                p[6] = add(sub(p[5], p[3]), p[4]);
                p[7] = add(sub(p[5], p[3]), p[1]);
                p[8] = add(sub(p[5], p[3]), p[2]);
            } else {
                p[8] = Rounded(startLeft + (h + q) * ta);
                p[7] = Rounded(startRight + (h + q) * ta);
                p[6] = Rounded(startRight + kind->Length * ta);
                p[5] = add(sub(p[6], p[8]), p[7]);
                p[4] = add(sub(p[6], p[8]), p[2]);
                p[3] = add(sub(p[6], p[8]), p[1]);
            }
            // The end lies L ahead and one track width towards the turn.
            end = Store(sec.EndX, sec.EndY,
                        FromPoint({RoundHalfEven((static_cast<double>(p[5].x) + p[6].x) / 2.0),
                                   RoundHalfEven((static_cast<double>(p[5].y) + p[6].y) / 2.0)}));
            // Lane lines beyond the outline's count.
            p[9] = Rounded(slotStartLeft);
            p[10] = Rounded(slotStartRight);
            p[11] = Rounded(FromPoint(p[9]) + (h + q) * ta);
            p[12] = Rounded(FromPoint(p[10]) + (h + q) * ta);
            const double sd = sec.EndSlotDistance / 2.0;
            if (turnsLeft) {
                p[13] = Rounded(FromPoint(p[8]) + (halfEnd + sd) * le);
                p[14] = Rounded(FromPoint(p[8]) + (halfEnd - sd) * le);
            } else {
                p[13] = Rounded(FromPoint(p[3]) + (halfEnd - sd) * re);
                p[14] = Rounded(FromPoint(p[3]) + (halfEnd + sd) * re);
            }
            // The lane lines of the far leg are the near leg's lines shifted by the same offset as
            // their start points.
            p[15] = add(sub(p[13], p[9]), p[11]);
            p[16] = add(sub(p[14], p[10]), p[12]);
            for (int i = 1; i <= 16; ++i)
                w.Add(p[static_cast<size_t>(i)]);
            // Only the first 8 points count as outline, so the lane points do not enter the label
            // box.
            pb.OutlineCount = 8;
        } else if (curve) {
            // The inner edge lies on the turn side. The polygon runs out along the inner edge,
            // across the end and back along the outer edge, ending at the start corner on the
            // outer side.
            auto inner = [&](int32_t phi) { return turnsLeft ? LeftNormal(rotated(phi)) : RightNormal(rotated(phi)); };
            auto outer = [&](int32_t phi) { return turnsLeft ? RightNormal(rotated(phi)) : LeftNormal(rotated(phi)); };
            w.Add(turnsLeft ? startLeft : startRight);
            ForwardSamples(step, wholeAngle, [&](int32_t phi) { w.Add(centre(phi) + halfEnd * inner(phi)); });
            w.Add(turnsLeft ? endLeft : endRight);
            w.Add(turnsLeft ? endRight : endLeft);
            BackwardSamples(step, wholeAngle, [&](int32_t phi) { w.Add(centre(phi) + halfEnd * outer(phi)); });
            w.Add(turnsLeft ? startRight : startLeft);
            pb.OutlineCount = w.Count();
        } else {
            w.Add(startLeft);
            w.Add(endLeft);
            w.Add(endRight);
            w.Add(startRight);
            pb.OutlineCount = w.Count();
        }
    }

    // Slots.
    if (!looping) {
        Store(sec.SlotEndLeftX, sec.SlotEndLeftY, end + (sec.EndSlotDistance / 2.0) * le);
        Store(sec.SlotEndRightX, sec.SlotEndRightY, end + (sec.EndSlotDistance / 2.0) * re);
    }
    if (curve) {
        // On a left turn the left lane is on the inside, so it takes the smaller radius
        // SlotRadius2; a right turn swaps them.
        const double leftRho = turnsLeft ? sec.SlotRadius2 : sec.SlotRadius1;
        const double rightRho = turnsLeft ? sec.SlotRadius1 : sec.SlotRadius2;
        auto& left = pb.Array(2);
        auto& right = pb.Array(3);
        int n = 0;
        left[0] = Rounded(slotStartLeft);
        right[0] = Rounded(slotStartRight);
        n = 1;
        // The last sample is clamped to the arc's end so the lane lines reach it. With step 6 and
        // wholeAngle 22 the samples are 6, 12, 18 and 22, giving 5 points with the start. Points
        // past capacity are dropped, but the loop still ends at the arc's end.
        for (int32_t phi = step;; phi += step) {
            const int32_t at = std::min(phi, wholeAngle);
            const double r = DegToRad(at);
            if (n < kPointArrayCapacity) {
                left[static_cast<size_t>(n)] =
                    Rounded(slotStartLeft + (leftRho * std::sin(r)) * ta + (leftRho * (1 - std::cos(r))) * turnSide);
                right[static_cast<size_t>(n)] = Rounded(slotStartRight + (rightRho * std::sin(r)) * ta
                                                        + (rightRho * (1 - std::cos(r))) * turnSide);
                ++n;
            }
            if (at >= wholeAngle)
                break;
        }
        pb.SlotCount = static_cast<uint8_t>(n);
    } else {
        pb.SlotCount = 0;
    }

    // Borders.
    if (looping) {
        sec.CurbLeft = false;
        sec.CurbRight = false;
    }
    // Border points lie one border width outside each track edge, using the start width at the
    // start and the end width at the end.
    const Vec leftBorderStart = Store(sec.LeftBorderStartX, sec.LeftBorderStartY, start + (border + halfStart) * la);
    const Vec leftBorderEnd = Store(sec.LeftBorderEndX, sec.LeftBorderEndY, end + (border + halfEnd) * le);
    const Vec rightBorderStart =
        Store(sec.RightBorderStartX, sec.RightBorderStartY, start + (border + halfStart) * ra);
    const Vec rightBorderEnd = Store(sec.RightBorderEndX, sec.RightBorderEndY, end + (border + halfEnd) * re);
    // Each strip is a closed polygon: out along the border line, across at the end and back along
    // the track edge. Array 4 is the left strip and 6 the right, and CurbCounts is indexed from
    // array 4.
    auto writeBorder = [&](int array, bool leftSide) {
        ArrayWriter w(pb.Array(array));
        const Vec bs = leftSide ? leftBorderStart : rightBorderStart;
        const Vec be = leftSide ? leftBorderEnd : rightBorderEnd;
        const Vec edgeEnd = leftSide ? endLeft : endRight;
        const Vec edgeStart = leftSide ? startLeft : startRight;
        w.Add(bs);
        if (curve) {
            auto normal = [&](int32_t phi) { return leftSide ? LeftNormal(rotated(phi)) : RightNormal(rotated(phi)); };
            ForwardSamples(step, wholeAngle,
                           [&](int32_t phi) { w.Add(centre(phi) + (border + halfEnd) * normal(phi)); });
            w.Add(be);
            w.Add(edgeEnd);
            BackwardSamples(step, wholeAngle, [&](int32_t phi) { w.Add(centre(phi) + halfEnd * normal(phi)); });
        } else {
            w.Add(be);
            w.Add(edgeEnd);
        }
        w.Add(edgeStart);
        pb.CurbCounts[static_cast<size_t>(array - 4)] = w.Count();
    };
    if (sec.CurbLeft)
        writeBorder(4, true);
    if (sec.CurbRight)
        writeBorder(6, false);

    // Curb ends, on a side without its own border.
    auto curbEnds = [&](bool atStart, bool atEnd, int firstArray, bool leftSide, uint8_t& startNumber,
                        uint8_t& endNumber) {
        const Vec outward = leftSide ? la : ra;
        const Vec inward = leftSide ? ra : la;
        int next = firstArray;
        if (atStart) {
            pb.CurbCounts[static_cast<size_t>(next - 4)] =
                WriteCurbEnd(pb.Array(next), leftSide ? startLeft : startRight, outward, inward, ta, 1, *system, step);
            startNumber = 1;
            ++next;
        }
        if (atEnd) {
            pb.CurbCounts[static_cast<size_t>(next - 4)] =
                WriteCurbEnd(pb.Array(next), leftSide ? endLeft : endRight, outward, inward, ta, -1, *system, step);
            endNumber = static_cast<uint8_t>(next - firstArray + 1);
        }
    };
    curbEnds(sec.CurbEndLeftAtStart, sec.CurbEndLeftAtEnd, 4, true, sec.CurbEndLeftAtStartArray,
             sec.CurbEndLeftAtEndArray);
    curbEnds(sec.CurbEndRightAtStart, sec.CurbEndRightAtEnd, 6, false, sec.CurbEndRightAtStartArray,
             sec.CurbEndRightAtEndArray);

    // Label in the middle of the outline's box.
    const auto& outline = pb.Array(1);
    // An empty outline gives a zero-size box at the start.
    if (pb.OutlineCount == 0) {
        sec.MinX = sec.MaxX = startX;
        sec.MinY = sec.MaxY = startY;
    } else {
        int32_t minX = outline[0].x, maxX = outline[0].x, minY = outline[0].y, maxY = outline[0].y;
        for (int i = 1; i < pb.OutlineCount; ++i) {
            const TPoint& p = outline[static_cast<size_t>(i)];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        sec.MinX = static_cast<float>(minX);
        sec.MaxX = static_cast<float>(maxX);
        sec.MinY = static_cast<float>(minY);
        sec.MaxY = static_cast<float>(maxY);
    }
    // The label sits at the centre of the outline's bounding box, not at the piece's centroid.
    sec.LabelX = sec.MinX + (sec.MaxX - sec.MinX) / 2;
    sec.LabelY = sec.MinY + (sec.MaxY - sec.MinY) / 2;
}

void TransformSectionPoints(TTrackLayoutSection& s, float x0, float y0, float dx, float dy, float factor)
{
    // Each stored pair is moved through an integer point, so the float fields end up whole
    // millimetres. MinX/MaxX and the radii are left alone.
    auto move = [&](float& x, float& y) {
        TPoint p;
        OffsetPointFromLine(p, x0, y0, dx, dy, x, y, factor);
        x = static_cast<float>(p.x);
        y = static_cast<float>(p.y);
    };
    move(s.StartX, s.StartY);
    move(s.EndX, s.EndY);
    move(s.StartLeftX, s.StartLeftY);
    move(s.StartRightX, s.StartRightY);
    move(s.EndLeftX, s.EndLeftY);
    move(s.EndRightX, s.EndRightY);
    move(s.LeftBorderStartX, s.LeftBorderStartY);
    move(s.RightBorderStartX, s.RightBorderStartY);
    move(s.LeftBorderEndX, s.LeftBorderEndY);
    move(s.RightBorderEndX, s.RightBorderEndY);
    move(s.SlotStartLeftX, s.SlotStartLeftY);
    move(s.SlotStartRightX, s.SlotStartRightY);
    move(s.SlotEndLeftX, s.SlotEndLeftY);
    move(s.SlotEndRightX, s.SlotEndRightY);
    move(s.LabelX, s.LabelY);
    // Only a piece's own block is moved; a block shared through the context is not touched here.
    if (!s.PointBlock)
        return;
    TTrackLayoutSectionPointBlock& pb = *s.PointBlock;
    for (int n = 1; n <= kPointArrayCount; ++n) {
        auto& arr = pb.Array(n);
        // Only the filled points of each array, as counted by Count(n), are moved.
        for (int i = 0; i < pb.Count(n); ++i) {
            TPoint& p = arr[static_cast<size_t>(i)];
            OffsetPointFromLine(p, x0, y0, dx, dy, static_cast<float>(p.x), static_cast<float>(p.y), factor);
        }
    }
}

} // namespace kv
