/*
 * Keeps room outlines for the track view. Each TFloorPlanPolygon holds up to eight corners in a
 * fixed array plus a used count, a TFloorPlan holds a name and a list of outlines, and TFloorPlans
 * owns the plans through unique pointers. Outlines start from one of the corner templates and are
 * then moved, flipped, rotated or resized about a bounds centre; plan-wide changes use the whole
 * plan's centre, so outlines keep their places relative to one another. Geometry changes work on
 * copies and store the result at the end, and loading builds a fresh object before replacing the
 * old one, so a step that throws leaves the stored state as it was.
 */
#include "model/FloorPlans.h"

#include <algorithm>
#include <cmath>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Start values for bounds searches, replaced by any corner within ±1000000. With no corners, min
// stays 1000000 and max -1000000, so a centre computed from them is (1000000 + -1000000) / 2 = 0.
constexpr int32_t kBoundsStart = 1000000;
// What FindNearestPoint reports as the distance when there are no corners.
constexpr float kNoPointDistance = 1e10f;
// Starting best edge distance. An outline without corners returns it unchanged, and
// FindNearestPolygon's strict comparison then never picks that outline.
constexpr float kNoEdgeDistance = 1e8f;
constexpr TColor kHandleColor = 0xFF0000;
constexpr TColor kSelectedColor = 255;
// Handle squares reach 2 pixels each way from the corner, so they are 5 pixels wide counting the
// corner's own pixel.
constexpr int32_t kHandleHalf = 2;

// A corner list and how many of its entries are used; entries past the count are zero.
struct Template {
    int count;
    std::array<TPoint, kMaxFloorPlanPoints> points;
};

// Corner templates indexed by outline kind (kFloorPlanRect, L, T, U in that order), each 3000 by
// 2000 mm around the origin. Corners are listed so that consecutive corners, and the last with the
// first, form axis-parallel edges. SetEdgeLength's tables refer to these corner numbers, so
// reordering corners here changes which edges get resized.
constexpr std::array<Template, 4> kTemplates = {{
    {4, {{{-1500, -1000}, {-1500, 1000}, {1500, 1000}, {1500, -1000}}}},
    {6, {{{-1500, -1000}, {-1500, 1000}, {1500, 1000}, {1500, 0}, {0, 0}, {0, -1000}}}},
    {8, {{{-1500, 0}, {-1500, 1000}, {1500, 1000}, {1500, 0}, {500, 0}, {500, -1000}, {-500, -1000}, {-500, 0}}}},
    {8, {{{-1500, -1000}, {-1500, 1000}, {1500, 1000}, {1500, -1000}, {500, -1000}, {500, 0}, {-500, 0},
          {-500, -1000}}}},
}};

// One corner move for SetEdgeLength: corner p, the corner ref its edge length is measured from,
// and a corner linked that takes p's new coordinate (0 for none).
struct EdgeMove {
    int p, ref, linked;
};

float Distance(float x1, float y1, float x2, float y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

} // namespace

// x is mapped through the view's X0..X1 window onto Target left..right. y is mapped onto
// top..bottom and then subtracted from Target.bottom, so a larger world y comes out higher on the
// canvas.
TPoint MapFloorPlanPoint(const TFloorPlanView& v, float x, float y)
{
    const TRect& t = v.Target;
    return {MapRangeToInt(t.left, t.right, v.X0, v.X1, x),
            CheckedSub(t.bottom, MapRangeToInt(t.top, t.bottom, v.Y0, v.Y1, y))};
}

// --- Outline ---------------------------------------------------------------

TFloorPlanPolygon TFloorPlanPolygon::FromTemplate(uint8_t kind)
{
    TFloorPlanPolygon p;
    p.Kind = kind;
    // A kind beyond the table gives an outline with no corners that still carries that Kind, which
    // is saved and compared like any other.
    if (kind < kTemplates.size()) {
        const Template& t = kTemplates[kind];
        for (int k = 0; k < t.count; ++k)
            p.AddPoint(t.points[static_cast<size_t>(k)].x, t.points[static_cast<size_t>(k)].y);
    }
    return p;
}

// Unlike Point, this accepts any slot 1..8, even past the corner count, because it serves writes
// during edge moves.
TPoint& TFloorPlanPolygon::P(int i)
{
    if (i < 1 || i > kMaxFloorPlanPoints)
        throw ERangeError("floor-plan corner");
    return m_points[static_cast<size_t>(i - 1)];
}

TPoint TFloorPlanPolygon::Point(int32_t i) const
{
    if (i < 1 || i > m_count)
        throw ERangeError("floor-plan corner");
    return m_points[static_cast<size_t>(i - 1)];
}

void TFloorPlanPolygon::AddPoint(int32_t x, int32_t y)
{
    // Throws before writing, so the count never exceeds 8.
    if (m_count >= kMaxFloorPlanPoints)
        throw ERangeError("floor-plan corners");
    m_points[static_cast<size_t>(m_count++)] = {x, y};
}

// Throws nothing: an out-of-range i leaves the caller's point as it was.
void TFloorPlanPolygon::GetPoint(int32_t i, TPoint& point) const
{
    if (i >= 1 && i <= m_count)
        point = m_points[static_cast<size_t>(i - 1)];
}

void TFloorPlanPolygon::GetBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const
{
    minX = minY = kBoundsStart;
    maxX = maxY = -kBoundsStart;
    for (int k = 0; k < m_count; ++k) {
        const TPoint& p = m_points[static_cast<size_t>(k)];
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
}

// The centre is the middle of the bounding box, not the average of the corners; for example, the L
// template's bounds -1500..1500 by -1000..1000 give (0, 0). The integer division truncates toward
// zero, so bounds -1501..0 give -750.
void TFloorPlanPolygon::GetCenter(int32_t& cx, int32_t& cy) const
{
    if (m_count == 0) {
        cx = cy = 0;
        return;
    }
    int32_t minX, minY, maxX, maxY;
    GetBounds(minX, minY, maxX, maxY);
    cx = CheckedAdd(minX, maxX) / 2;
    cy = CheckedAdd(minY, maxY) / 2;
}

// Kind takes part in the comparison; only the used corners are compared, and slots past the count
// are ignored.
bool TFloorPlanPolygon::Equals(const TFloorPlanPolygon& o) const
{
    if (Kind != o.Kind || m_count != o.m_count)
        return false;
    return std::equal(m_points.begin(), m_points.begin() + m_count, o.m_points.begin());
}

// Works on a copy, so if a checked addition throws partway through, no corner has moved.
void TFloorPlanPolygon::MoveBy(int32_t dx, int32_t dy)
{
    auto moved = m_points;
    for (int k = 0; k < m_count; ++k) {
        TPoint& p = moved[static_cast<size_t>(k)];
        p = {CheckedAdd(p.x, dx), CheckedAdd(p.y, dy)};
    }
    m_points = moved;
}

// Reflects across the line x = cx as x' = 2·cx − x; for example, cx 100 and x 1500 give -1300.
void TFloorPlanPolygon::MirrorX(int32_t cx)
{
    auto moved = m_points;
    for (int k = 0; k < m_count; ++k) {
        TPoint& p = moved[static_cast<size_t>(k)];
        p.x = CheckedSub(CheckedMul(2, cx), p.x);
    }
    m_points = moved;
}

// The first parameter is ignored; the reflection is across y = cy.
void TFloorPlanPolygon::MirrorY(int32_t, int32_t cy)
{
    auto moved = m_points;
    for (int k = 0; k < m_count; ++k) {
        TPoint& p = moved[static_cast<size_t>(k)];
        p.y = CheckedSub(CheckedMul(2, cy), p.y);
    }
    m_points = moved;
}

// Mirrors about the outline's own bounds centre, so the outline stays where it is.
void TFloorPlanPolygon::HFlip()
{
    int32_t cx, cy;
    GetCenter(cx, cy);
    MirrorX(cx);
}

void TFloorPlanPolygon::VFlip()
{
    int32_t cx, cy;
    GetCenter(cx, cy);
    MirrorY(cx, cy);
}

// A quarter turn clockwise with y upwards: (x, y) becomes (cx + y − cy, cy − (x − cx)). For
// example, about (0, 0) the corner (1500, 1000) becomes (1000, -1500). Old corners are read from
// m_points, not from moved, so earlier writes do not feed later ones.
void TFloorPlanPolygon::RotateAbout(int32_t cx, int32_t cy)
{
    auto moved = m_points;
    for (int k = 0; k < m_count; ++k) {
        const TPoint old = m_points[static_cast<size_t>(k)];
        moved[static_cast<size_t>(k)] = {CheckedAdd(cx, CheckedSub(old.y, cy)), CheckedSub(cy, CheckedSub(old.x, cx))};
    }
    m_points = moved;
}

void TFloorPlanPolygon::Rotate()
{
    int32_t cx, cy;
    GetCenter(cx, cy);
    RotateAbout(cx, cy);
}

void TFloorPlanPolygon::SetEdgePoint(int p, int ref, int32_t length, int linked)
{
    TPoint& pp = P(p);
    const TPoint r = P(ref);
    // Looks up linked before anything changes, so an invalid linked index throws while p is still
    // unmoved.
    if (linked != 0)
        P(linked);
    // Differing x means the edge is horizontal: p's x is set to ref.x ± length, keeping p on its
    // side of ref. Otherwise the edge is vertical and y changes. For example, ref (-1500, -1000),
    // p (-1500, 1000) and length 3000 share x, and since p.y ≥ ref.y, p.y becomes 2000.
    if (pp.x != r.x) {
        pp.x = pp.x >= r.x ? CheckedAdd(r.x, length) : CheckedSub(r.x, length);
        if (linked != 0)
            P(linked).x = pp.x;
    } else {
        pp.y = pp.y >= r.y ? CheckedAdd(r.y, length) : CheckedSub(r.y, length);
        if (linked != 0)
            P(linked).y = pp.y;
    }
}

// Picks corner moves from a per-kind table by edge number; an unknown kind or edge picks none, so
// only the recentring below happens.
void TFloorPlanPolygon::SetEdgeLength(int edge, int32_t length, int32_t cx, int32_t cy)
{
    std::vector<EdgeMove> moves;
    switch (Kind) {
    case kFloorPlanRect:
        // Rectangle: edge 1 moves corners 2 and 3 away from 1 and 4, setting the height; edge 2
        // moves 3 and 4 away from 2 and 1, setting the width.
        if (edge == 1)
            moves = {{2, 1, 0}, {3, 4, 0}};
        else if (edge == 2)
            moves = {{3, 2, 0}, {4, 1, 0}};
        break;
    case kFloorPlanL: {
        static const std::array<EdgeMove, 4> l = {{{3, 4, 2}, {4, 5, 3}, {6, 5, 1}, {1, 6, 2}}};
        if (edge >= 1 && edge <= 4)
            moves = {l[static_cast<size_t>(edge - 1)]};
        break;
    }
    case kFloorPlanT:
    // T and U share one table because both use eight corners.
    case kFloorPlanU: {
        static const std::array<EdgeMove, 6> tu = {
            {{1, 2, 8}, {4, 3, 5}, {4, 5, 3}, {6, 5, 7}, {6, 7, 5}, {1, 8, 2}}};
        if (edge >= 1 && edge <= 6)
            moves = {tu[static_cast<size_t>(edge - 1)]};
        break;
    }
    default:
        break;
    }
    // Done on a copy and stored only at the end, so a throw leaves the outline unchanged.
    TFloorPlanPolygon changed = *this;
    for (const EdgeMove& m : moves)
        changed.SetEdgePoint(m.p, m.ref, length, m.linked);
    // Recentres so the bounds centre becomes (cx, cy). For example, a rectangle's edge 1 at length
    // 3000 gives y -1000..2000, centre 500; with cy 0 it moves by -500 to -1500..1500.
    int32_t nx, ny;
    changed.GetCenter(nx, ny);
    changed.MoveBy(CheckedSub(cx, nx), CheckedSub(cy, ny));
    *this = changed;
}

int32_t TFloorPlanPolygon::FindNearestPoint(float& distance, float x, float y) const
{
    distance = kNoPointDistance;
    int32_t best = -1;
    for (int k = 0; k < m_count; ++k) {
        const TPoint& p = m_points[static_cast<size_t>(k)];
        const float d = Distance(static_cast<float>(p.x), static_cast<float>(p.y), x, y);
        // The strict comparison keeps the lowest-numbered corner among equal distances.
        if (d < distance) {
            distance = d;
            best = k + 1;
        }
    }
    return best;
}

float TFloorPlanPolygon::DistanceTo(float x, float y) const
{
    float best = kNoEdgeDistance;
    // Checks each edge from the previous corner to corner i, beginning with the last-to-first
    // edge. Equal x counts as a vertical edge; anything else is measured as a horizontal edge at
    // a's y.
    for (int i = 1; i <= m_count; ++i) {
        TPoint a = m_points[static_cast<size_t>(i == 1 ? m_count - 1 : i - 2)];
        TPoint b = m_points[static_cast<size_t>(i - 1)];
        float d;
        if (a.x == b.x) {
            SortPointsByY(a, b);
            // Within the edge's span the distance is the perpendicular gap; beyond either end it
            // is the distance to that end. For example, for edge (0,0)–(0,1000), point (300, 500)
            // gives 300 and point (0, 1400) gives 400.
            if (y < static_cast<float>(a.y))
                d = Distance(static_cast<float>(a.x), static_cast<float>(a.y), x, y);
            else if (y > static_cast<float>(b.y))
                d = Distance(static_cast<float>(b.x), static_cast<float>(b.y), x, y);
            else
                d = std::fabs(static_cast<float>(a.x) - x);
        } else {
            SortPointsByX(a, b);
            if (x < static_cast<float>(a.x))
                d = Distance(static_cast<float>(a.x), static_cast<float>(a.y), x, y);
            else if (x > static_cast<float>(b.x))
                d = Distance(static_cast<float>(b.x), static_cast<float>(b.y), x, y);
            else
                d = std::fabs(static_cast<float>(a.y) - y);
        }
        if (d < best)
            best = d;
    }
    return best;
}

void TFloorPlanPolygon::Draw(ICanvas& canvas, TColor penColor, bool showHandles, const TFloorPlanView& view) const
{
    // The pen is set before the empty check, so even an outline with no corners leaves the canvas
    // pen at penColor.
    canvas.SetPen(penColor, 1);
    if (m_count == 0)
        return;
    std::vector<TPoint> px;
    for (int k = 0; k < m_count; ++k)
        px.push_back(MapFloorPlanPoint(view, static_cast<float>(m_points[static_cast<size_t>(k)].x),
                                       static_cast<float>(m_points[static_cast<size_t>(k)].y)));
    canvas.MoveTo(px[0].x, px[0].y);
    for (size_t k = 1; k < px.size(); ++k)
        canvas.LineTo(px[k].x, px[k].y);
    // Closes the outline back to the first corner.
    canvas.LineTo(px[0].x, px[0].y);
    if (!showHandles)
        return;
    canvas.SetPen(kHandleColor, 1);
    for (const TPoint& p : px) {
        canvas.MoveTo(p.x - kHandleHalf, p.y - kHandleHalf);
        canvas.LineTo(p.x + kHandleHalf, p.y - kHandleHalf);
        canvas.LineTo(p.x + kHandleHalf, p.y + kHandleHalf);
        canvas.LineTo(p.x - kHandleHalf, p.y + kHandleHalf);
        canvas.LineTo(p.x - kHandleHalf, p.y - kHandleHalf);
    }
    // Restores the pen so the caller goes on drawing in penColor.
    canvas.SetPen(penColor, 1);
}

void TFloorPlanPolygon::SaveToBuffer(TBBuffer& b) const
{
    // The order must match LoadFromBuffer: count, kind byte, then x and y for each corner.
    b.WriteInteger(m_count);
    b.WriteByte(Kind);
    for (int k = 0; k < m_count; ++k) {
        b.WriteInteger(m_points[static_cast<size_t>(k)].x);
        b.WriteInteger(m_points[static_cast<size_t>(k)].y);
    }
}

void TFloorPlanPolygon::LoadFromBuffer(TBBuffer& b)
{
    const int32_t count = b.ReadInteger();
    // The count is checked before any corner is read.
    if (count < 0 || count > kMaxFloorPlanPoints)
        throw EReadError("floor-plan corner count " + std::to_string(count));
    // Built in fresh and assigned last, so a read that throws leaves this outline unchanged.
    TFloorPlanPolygon fresh;
    fresh.Kind = b.ReadByte();
    for (int32_t k = 0; k < count; ++k) {
        // x is read into a local first because the evaluation order of function arguments is
        // unspecified; reading both inside the call could swap x and y.
        const int32_t x = b.ReadInteger();
        fresh.AddPoint(x, b.ReadInteger());
    }
    *this = fresh;
}

// --- Plan ------------------------------------------------------------------

TFloorPlan& TFloorPlan::operator=(const TFloorPlan& other)
{
    // Copies the name and the outlines, whereas Assign copies only the outlines.
    Name = other.Name;
    m_polygons = other.m_polygons;
    return *this;
}

// The returned reference points into the vector and is invalidated by a later AddPolygon or
// DeletePolygon.
TFloorPlanPolygon& TFloorPlan::AddPolygon(uint8_t kind)
{
    m_polygons.push_back(TFloorPlanPolygon::FromTemplate(kind));
    return m_polygons.back();
}

TFloorPlanPolygon* TFloorPlan::GetPolygon(int i)
{
    return i >= 0 && i < Count() ? &m_polygons[static_cast<size_t>(i)] : nullptr;
}

const TFloorPlanPolygon* TFloorPlan::GetPolygon(int i) const
{
    return i >= 0 && i < Count() ? &m_polygons[static_cast<size_t>(i)] : nullptr;
}

void TFloorPlan::DeletePolygon(int i)
{
    if (i < 0 || i >= Count())
        throw ERangeError("floor-plan outline");
    // Later outlines shift down one index, so selection indexes held by callers refer to different
    // outlines afterwards.
    m_polygons.erase(m_polygons.begin() + i);
}

void TFloorPlan::Assign(const TFloorPlan& source)
{
    m_polygons = source.m_polygons;
}

bool TFloorPlan::Equals(const TFloorPlan& o) const
{
    if (Count() != o.Count())
        return false;
    for (size_t k = 0; k < m_polygons.size(); ++k)
        if (!m_polygons[k].Equals(o.m_polygons[k]))
            return false;
    return true;
}

void TFloorPlan::GetBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const
{
    minX = minY = kBoundsStart;
    maxX = maxY = -kBoundsStart;
    // Outlines without corners contribute only the start values and so change nothing.
    for (const TFloorPlanPolygon& p : m_polygons) {
        int32_t a, b, c, d;
        p.GetBounds(a, b, c, d);
        minX = std::min(minX, a);
        minY = std::min(minY, b);
        maxX = std::max(maxX, c);
        maxY = std::max(maxY, d);
    }
}

void TFloorPlan::GetCenter(int32_t& cx, int32_t& cy) const
{
    int32_t minX, minY, maxX, maxY;
    GetBounds(minX, minY, maxX, maxY);
    // With no outlines this gives (0, 0) from the start values.
    cx = CheckedAdd(minX, maxX) / 2;
    cy = CheckedAdd(minY, maxY) / 2;
}

void TFloorPlan::MoveBy(int32_t dx, int32_t dy)
{
    ChangeEach([dx, dy](TFloorPlanPolygon& p) { p.MoveBy(dx, dy); });
}

void TFloorPlan::HFlipAll()
{
    int32_t cx, cy;
    GetCenter(cx, cy);
    // One centre for the whole plan, with each outline mirrored about it, so the layout flips as a
    // whole rather than each outline in place.
    ChangeEach([cx](TFloorPlanPolygon& p) { p.MirrorX(cx); });
}

void TFloorPlan::VFlipAll()
{
    int32_t cx, cy;
    GetCenter(cx, cy);
    ChangeEach([cx, cy](TFloorPlanPolygon& p) { p.MirrorY(cx, cy); });
}

void TFloorPlan::RotateAll()
{
    int32_t cx, cy;
    GetCenter(cx, cy);
    ChangeEach([cx, cy](TFloorPlanPolygon& p) { p.RotateAbout(cx, cy); });
}

void TFloorPlan::FindNearestPolygon(float& distance, int& index, float x, float y) const
{
    // These stay -1 when no outline comes under 1e8, for example in an empty plan or one whose
    // outlines have no corners.
    distance = -1.0f;
    index = -1;
    float best = kNoEdgeDistance;
    for (int k = 0; k < Count(); ++k) {
        const float d = m_polygons[static_cast<size_t>(k)].DistanceTo(x, y);
        if (d < best) {
            best = d;
            distance = d;
            index = k;
        }
    }
}

// The selected outline is drawn last so that it lies on top, in kSelectedColor and with handles
// when asked. A selected index outside the range draws every outline plain.
void TFloorPlan::Draw(ICanvas& canvas, TColor penColor, bool showHandles, int selected,
                      const TFloorPlanView& view) const
{
    for (int k = 0; k < Count(); ++k) {
        if (k == selected)
            continue;
        m_polygons[static_cast<size_t>(k)].Draw(canvas, penColor, false, view);
    }
    if (const TFloorPlanPolygon* p = GetPolygon(selected))
        p->Draw(canvas, kSelectedColor, showHandles, view);
}

void TFloorPlan::SaveToBuffer(TBBuffer& b) const
{
    // The name uses the fixed capacity of 32, matching the ReadString in LoadFromBuffer.
    b.WriteString(Name, kFloorPlanNameCapacity);
    b.WriteInteger(Count());
    for (const TFloorPlanPolygon& p : m_polygons)
        p.SaveToBuffer(b);
}

void TFloorPlan::LoadFromBuffer(TBBuffer& b)
{
    TFloorPlan fresh;
    fresh.Name = b.ReadString(kFloorPlanNameCapacity);
    // A negative count is read as no outlines.
    const int32_t count = std::max(b.ReadInteger(), 0);
    for (int32_t k = 0; k < count; ++k) {
        TFloorPlanPolygon p;
        p.LoadFromBuffer(b);
        fresh.m_polygons.push_back(p);
    }
    *this = std::move(fresh);
}

// --- Library ---------------------------------------------------------------

TFloorPlan* TFloorPlans::AddIfNew(const std::string& name)
{
    // Compares the name as given, while the stored name is cut to 32.
    for (const auto& p : m_plans)
        if (p->Name == name)
            return nullptr;
    m_plans.push_back(std::make_unique<TFloorPlan>());
    m_plans.back()->Name = CutToCapacity(name, kFloorPlanNameCapacity);
    return m_plans.back().get();
}

TFloorPlan* TFloorPlans::FindByName(const std::string& name)
{
    // Searches from the back, so the last of duplicate names wins.
    for (auto it = m_plans.rbegin(); it != m_plans.rend(); ++it)
        if ((*it)->Name == name)
            return it->get();
    return nullptr;
}

int TFloorPlans::IndexOf(const TFloorPlan* plan) const
{
    for (size_t k = 0; k < m_plans.size(); ++k)
        if (m_plans[k].get() == plan)
            return static_cast<int>(k);
    return -1;
}

TFloorPlan& TFloorPlans::Get(int i)
{
    if (i < 0 || i >= Count())
        throw ERangeError("floor-plan index");
    return *m_plans[static_cast<size_t>(i)];
}

void TFloorPlans::Delete(int i)
{
    // Get does the range check and throws for a bad index.
    Get(i);
    m_plans.erase(m_plans.begin() + i);
}

// The plans stay owned by the library; these pointers dangle after Delete, Clear or
// LoadFromBuffer.
std::vector<TFloorPlan*> TFloorPlans::CopyToList() const
{
    std::vector<TFloorPlan*> list;
    for (const auto& p : m_plans)
        list.push_back(p.get());
    return list;
}

void TFloorPlans::SaveToBuffer(TBBuffer& b) const
{
    b.WriteInteger(Count());
    for (const auto& p : m_plans)
        p->SaveToBuffer(b);
}

void TFloorPlans::LoadFromBuffer(TBBuffer& b)
{
    // A negative count is read as 0. The fresh list replaces the old one only after every plan has
    // been read, so a throwing read keeps the old library.
    const int32_t count = std::max(b.ReadInteger(), 0);
    std::vector<std::unique_ptr<TFloorPlan>> fresh;
    for (int32_t k = 0; k < count; ++k) {
        auto p = std::make_unique<TFloorPlan>();
        p->LoadFromBuffer(b);
        fresh.push_back(std::move(p));
    }
    m_plans = std::move(fresh);
}

} // namespace kv
