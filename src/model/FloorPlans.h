#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Canvas.h"

// Room outlines drawn with a track: axis-parallel polygons of at most
// kMaxFloorPlanPoints corners in millimetres, y upwards. Every track owns
// one plan; the program keeps a library of named plans besides.
// Stored outline: PointCount int32, Kind byte, PointCount × (X, Y int32).
// Plan: Name string(32), outline count int32, outlines. Library: plan
// count int32, plans.

namespace kv {

class TBBuffer;

constexpr int32_t kMaxFloorPlanPoints = 8;
constexpr size_t kFloorPlanNameCapacity = 32;

// Outline kinds.
constexpr uint8_t kFloorPlanRect = 0;
constexpr uint8_t kFloorPlanL = 1;
constexpr uint8_t kFloorPlanT = 2;
constexpr uint8_t kFloorPlanU = 3;

// The visible world window (millimetres, y up) and the pixel rectangle it
// is drawn into.
struct TFloorPlanView {
    float X0 = 0.0f;
    float Y0 = 0.0f;
    float X1 = 1.0f;
    float Y1 = 1.0f;
    TRect Target;
};

// A world point in pixels, larger y higher on the canvas.
TPoint MapFloorPlanPoint(const TFloorPlanView& view, float x, float y);

class TFloorPlanPolygon {
public:
    TFloorPlanPolygon() = default;
    // An outline of the kind's template (no corners for an unknown kind).
    static TFloorPlanPolygon FromTemplate(uint8_t kind);

    uint8_t Kind = kFloorPlanRect;
    int32_t PointCount() const { return m_count; }
    // Corner 1..PointCount().
    TPoint Point(int32_t i) const;

    // ERangeError for a ninth corner.
    void AddPoint(int32_t x, int32_t y);
    // Fills point when 1 <= i <= PointCount(); else leaves it.
    void GetPoint(int32_t i, TPoint& point) const;
    void GetBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const;
    void GetCenter(int32_t& cx, int32_t& cy) const;
    void Assign(const TFloorPlanPolygon& source) { *this = source; }
    bool Equals(const TFloorPlanPolygon& other) const;
    void MoveBy(int32_t dx, int32_t dy);
    void MirrorX(int32_t cx);
    void MirrorY(int32_t cx, int32_t cy);
    void HFlip();
    void VFlip();
    void RotateAbout(int32_t cx, int32_t cy);
    void Rotate();
    // Moves corner p along its edge to ref so that the edge is `length`
    // long; corner `linked` (when not 0) follows. ERangeError outside 1..8.
    void SetEdgePoint(int p, int ref, int32_t length, int linked);
    void SetEdgeLength(int edge, int32_t length, int32_t cx, int32_t cy);
    // 1-based nearest corner, or -1 with distance 1e10 for no corners.
    int32_t FindNearestPoint(float& distance, float x, float y) const;
    float DistanceTo(float x, float y) const;
    // Lines in penColor (width 1); handles, when shown, in blue, after
    // which the pen is penColor again.
    void Draw(ICanvas& canvas, TColor penColor, bool showHandles, const TFloorPlanView& view) const;
    void Clear() {}

    void SaveToBuffer(TBBuffer& b) const;
    // Refuses (EReadError) a corner count outside 0..8.
    void LoadFromBuffer(TBBuffer& b);

private:
    TPoint& P(int i);   // 1..8, ERangeError outside

    std::array<TPoint, kMaxFloorPlanPoints> m_points{};
    int32_t m_count = 0;
};

class TFloorPlan {
public:
    TFloorPlan() = default;
    TFloorPlan(const TFloorPlan& other) { *this = other; }
    TFloorPlan& operator=(const TFloorPlan& other);

    std::string Name;

    TFloorPlanPolygon& AddPolygon(uint8_t kind);
    int Count() const { return static_cast<int>(m_polygons.size()); }
    // 0-based; null outside.
    TFloorPlanPolygon* GetPolygon(int i);
    const TFloorPlanPolygon* GetPolygon(int i) const;
    bool HasPolygons() const { return !m_polygons.empty(); }
    void DeletePolygon(int i);
    void Clear() { m_polygons.clear(); }
    // Copies the outlines, not the name.
    void Assign(const TFloorPlan& source);
    bool Equals(const TFloorPlan& other) const;
    void GetBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const;
    void GetCenter(int32_t& cx, int32_t& cy) const;
    void MoveBy(int32_t dx, int32_t dy);
    void HFlipAll();
    void VFlipAll();
    void RotateAll();
    // The nearest outline (a later one only when strictly nearer), or
    // distance -1 and index -1 when none has corners.
    void FindNearestPolygon(float& distance, int& index, float x, float y) const;
    void Draw(ICanvas& canvas, TColor penColor, bool showHandles, int selected, const TFloorPlanView& view) const;

    void SaveToBuffer(TBBuffer& b) const;
    // Refuses (EReadError) a damaged plan, leaving it as it was.
    void LoadFromBuffer(TBBuffer& b);

private:
    // Applies fn to a copy of every outline and keeps the result only when
    // none of them overflowed.
    template <typename Fn>
    void ChangeEach(Fn fn)
    {
        auto changed = m_polygons;
        for (TFloorPlanPolygon& p : changed)
            fn(p);
        m_polygons = std::move(changed);
    }

    std::vector<TFloorPlanPolygon> m_polygons;
};

class TFloorPlans {
public:
    int Count() const { return static_cast<int>(m_plans.size()); }
    // Null when a plan of that exact name exists; else a new empty plan.
    TFloorPlan* AddIfNew(const std::string& name);
    // The last plan of that exact name, or null.
    TFloorPlan* FindByName(const std::string& name);
    int IndexOf(const TFloorPlan* plan) const;
    // 0-based; ERangeError outside.
    TFloorPlan& Get(int i);
    void Delete(int i);
    void Clear() { m_plans.clear(); }
    // The same plan objects in a plain list the caller owns (not the plans).
    std::vector<TFloorPlan*> CopyToList() const;

    void SaveToBuffer(TBBuffer& b) const;
    // Refuses (EReadError) a damaged library, leaving it as it was.
    void LoadFromBuffer(TBBuffer& b);

private:
    std::vector<std::unique_ptr<TFloorPlan>> m_plans;
};

// The program's one library (made by the model's reset, see ModelLists.h).
TFloorPlans& FloorPlans();

} // namespace kv
