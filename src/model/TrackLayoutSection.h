#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Canvas.h"

namespace kv {

class TBBuffer;
class TTrackSection;
class TTrackSystems;

// Lane codes of PowerTerminal and AddPower.
namespace LaneCode {
constexpr uint8_t Lane1 = 0;
constexpr uint8_t Lane2 = 1;
constexpr uint8_t Both = 2;
constexpr uint8_t None = 3;
} // namespace LaneCode

constexpr int kPointArrayCount = 7;
constexpr int kPointArrayCapacity = 64;

// The drawing points of one placed piece, in whole millimetres. Array 1 is
// the outline (a looping keeps its lane lines in points 9-16, beyond the
// count of 8); arrays 2 and 3 the two slots of a curve (one shared count);
// arrays 4 and 5 the left border or curb ends, 6 and 7 the right ones.
class TTrackLayoutSectionPointBlock {
public:
    using TPointArray = std::array<TPoint, kPointArrayCapacity>;

    std::array<TPointArray, kPointArrayCount> Points{};
    uint8_t OutlineCount = 0;
    uint8_t SlotCount = 0;  // arrays 2 and 3
    std::array<uint8_t, 4> CurbCounts{};  // arrays 4..7

    // Array n, 1..7.
    TPointArray& Array(int n) { return Points[static_cast<size_t>(n - 1)]; }
    const TPointArray& Array(int n) const { return Points[static_cast<size_t>(n - 1)]; }
    // The count that belongs to array n.
    uint8_t Count(int n) const;
    void Reset();
};

// One placed piece of a layout: the user's choices (stored) and, after the
// layout's last recalculation, where it lies (working fields, never stored).
// Placed-section record: SystemId (byte), SectionId (int32, < 256),
// CurbLeft, CurbRight, CurbEndLeftAtEnd, CurbEndLeftAtStart,
// CurbEndRightAtEnd, CurbEndRightAtStart, FenceLeft, FenceRight, Direction
// (9 booleans), PowerTerminal, AddPower, Priority (bytes): 17 bytes. The
// older form lacks the four curb-end flags: 13 bytes.
class TTrackLayoutSection {
public:
    // ---- stored
    uint8_t SystemId = 0;
    uint8_t SectionId = 0;
    bool CurbLeft = false;
    bool CurbRight = false;
    bool CurbEndLeftAtEnd = false;
    bool CurbEndLeftAtStart = false;
    bool CurbEndRightAtEnd = false;
    bool CurbEndRightAtStart = false;
    bool FenceLeft = false;
    bool FenceRight = false;
    bool Direction = false;  // true turns towards the left normal
    uint8_t PowerTerminal = LaneCode::None;
    uint8_t AddPower = LaneCode::None;
    uint8_t Visible = 1;
    uint8_t Priority = 0;

    // ---- working
    int32_t PartnerIndex = 0;
    uint8_t GroupBefore = 0;
    uint8_t GroupAfter = 0;
    int32_t MasterIndex = 0;
    // Set by the geometry when the catalogue lacks the kind: the piece is
    // then an empty placeholder with its end at its start.
    bool KindMissing = false;

    float StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    float StartLeftX = 0, StartLeftY = 0, StartRightX = 0, StartRightY = 0;
    float EndLeftX = 0, EndLeftY = 0, EndRightX = 0, EndRightY = 0;
    float LeftBorderStartX = 0, LeftBorderStartY = 0, RightBorderStartX = 0, RightBorderStartY = 0;
    float LeftBorderEndX = 0, LeftBorderEndY = 0, RightBorderEndX = 0, RightBorderEndY = 0;
    float SlotStartLeftX = 0, SlotStartLeftY = 0, SlotStartRightX = 0, SlotStartRightY = 0;
    float SlotEndLeftX = 0, SlotEndLeftY = 0, SlotEndRightX = 0, SlotEndRightY = 0;
    float LabelX = 0, LabelY = 0;
    float StartAngle = 0, EndAngle = 0;
    float OuterRadius = 0, InnerRadius = 0, SlotRadius1 = 0, SlotRadius2 = 0;
    float OuterBorderRadius = 0, InnerBorderRadius = 0, CenterRadius = 0, CurveAngle = 0;
    float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    int32_t StartWidth = 0, EndWidth = 0, StartSlotDistance = 0, EndSlotDistance = 0;
    // Which array of its side's pair (1 or 2) holds each curb end; 0 none.
    uint8_t CurbEndLeftAtEndArray = 0;
    uint8_t CurbEndRightAtEndArray = 0;
    uint8_t CurbEndLeftAtStartArray = 0;
    uint8_t CurbEndRightAtStartArray = 0;

    std::unique_ptr<TTrackLayoutSectionPointBlock> PointBlock;

    TTrackLayoutSection() = default;
    TTrackLayoutSection(const TTrackLayoutSection&) = delete;
    TTrackLayoutSection& operator=(const TTrackLayoutSection&) = delete;

    void SaveToFile(TBBuffer& b) const;
    // EReadError (section unchanged) for a piece id of 256 or more.
    void LoadFromFile(TBBuffer& b);
    void LoadFromFileOld(TBBuffer& b);

    // The stored choices but Visible.
    void CopyFrom(const TTrackLayoutSection& other);
    // All stored fields, Visible included.
    void CopyStoredFrom(const TTrackLayoutSection& other);
    bool SameAs(const TTrackLayoutSection& other, const TTrackSystems& catalogue) const;
    TTrackSection* GetTrackSection(const TTrackSystems& catalogue) const;
    void Mirror(const TTrackSystems& catalogue);
    void FreePointBlock() { PointBlock.reset(); }

    bool HasPowerTerminal(int lane) const;
    bool HasAddPower(int lane) const;
    void SetPowerTerminal(int lane);
    void SetAddPower(int lane);
    void ClearPowerTerminal(int lane);
    void ClearAddPower(int lane);
};

// Lane-code arithmetic shared by the section and the layout (lane 1 or 2;
// any value but 1 counts as lane 2).
bool LaneCodeHas(uint8_t code, int lane);
uint8_t LaneCodeSet(uint8_t code, int lane);
uint8_t LaneCodeClear(uint8_t code, int lane);

// The chain of placed pieces of one two-lane track; positions are 1-based.
class TTrackLayoutSectionList {
public:
    TTrackLayoutSection* GetSection(int i) const;
    int GetCount() const { return static_cast<int>(m_sections.size()); }
    bool IsEmpty() const { return m_sections.empty(); }
    TTrackLayoutSection* AddSection(uint8_t systemId, uint8_t sectionId, uint8_t priority, bool direction,
                                    bool fenceRight, bool fenceLeft, bool curbRight, bool curbLeft);
    void DeleteLast();
    void ClearSections();

    // Removes positions first..last (1-based, inclusive); later pieces move down.
    void DeleteRange(int first, int last);

private:
    std::vector<std::unique_ptr<TTrackLayoutSection>> m_sections;
};

} // namespace kv
