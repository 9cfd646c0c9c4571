#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/SectionStyle.h"

namespace kv {

class TBBuffer;

constexpr size_t kSectionNameLength = 35;
constexpr int kPartsListDescriptionWidth = 69;

// Kinds of track piece; the number is stored.
namespace SectionKind {
constexpr uint8_t Straight = 1;
constexpr uint8_t PowerTerminal = 2;
constexpr uint8_t Curve = 3;
constexpr uint8_t BankedCurve = 4;
constexpr uint8_t StraightChangeover = 5;
constexpr uint8_t CurvedChangeover = 6;
constexpr uint8_t Shunt = 7;
constexpr uint8_t Bridge = 8;
constexpr uint8_t Chicane = 9;
constexpr uint8_t Looping = 10;
constexpr uint8_t Concave = 11;
constexpr uint8_t OtherStraight = 12;
} // namespace SectionKind

// Kinds of curb piece.
namespace CurbKind {
constexpr uint8_t StraightBorder = 1;
constexpr uint8_t CurveBorder = 2;
constexpr uint8_t BankedBorder = 3;
constexpr uint8_t CurbEnd = 4;
} // namespace CurbKind

// ShapeClass derived from the kind: 1 straight-like, 2 curve, 3 banked
// curve, 5 no border possible.
uint8_t ShapeClassForKind(uint8_t kind);

// Per-configuration styles of a kind; style n (1-based) belongs to display
// configuration n.
class TKindStyles {
public:
    std::vector<TSectionStyle> Styles;

    int GetStyleCount() const { return static_cast<int>(Styles.size()); }
    // Style n, 1-based; ERangeError outside 1..count.
    TSectionStyle& GetStyle(int n);
    const TSectionStyle& GetStyle(int n) const;
    // Appends `style`; ERangeError when 8 are held already.
    void AppendStyle(const TSectionStyle& style);
    void DeleteStyle(int n);
    void CopyStyle(int dest, int source);
    void FreeStyles() { Styles.clear(); }

    // All styles (1..count) with allStyles, else only style 1 (the default
    // style when none is held, so a reader always finds one).
    void SaveStyles(TBBuffer& b, bool allStyles, const TSectionStyle& fallback) const;
    // configCount styles with allStyles; else one, copied to the other
    // configCount - 1 configurations.
    static std::vector<TSectionStyle> ReadStyles(TBBuffer& b, bool allStyles, int configCount,
                                                 const TSectionStyle& fallback);
};

// What track and curb kinds share: the name, the place in their system,
// the owned count and the working count of a parts count.
class TPieceKind : public TKindStyles {
public:
    std::string Name;
    uint8_t Id = 0;
    uint8_t SystemId = 0;
    int32_t OwnedCount = 0;
    bool UseSystemNameInDescription = false;
    float Remaining = 0;  // working count of a parts count, never stored

    const std::string& GetName() const { return Name; }
    std::string GetDescription(const std::string& systemName) const;
    void ResetRemaining() { Remaining = static_cast<float>(OwnedCount); }
    void GetPartsListLine(const std::string& systemName, std::vector<std::string>& lines) const;
    // The column caption of the part matrix.
    void AddListColumn(const std::string& systemName, std::vector<std::string>& columns) const;
    void GetUsedCountText(std::vector<std::string>& lines) const;
    void SetSystemId(uint8_t id) { SystemId = id; }

protected:
    // Everything of source but this kind's place and working count.
    template <typename Kind>
    static void AssignKeepingPlace(Kind& self, const Kind& source)
    {
        const uint8_t id = self.Id;
        const uint8_t systemId = self.SystemId;
        const float remaining = self.Remaining;
        self = source;
        self.Id = id;
        self.SystemId = systemId;
        self.Remaining = remaining;
    }
};

// One kind of track piece of a track system.
// Record: Name (string, 35), Id, SystemId (byte), Length, LaneLength1,
// LaneLength2, Diameter (int32), ShapeClass, Kind, PiecesPer180,
// RadiusNumber (byte), Width, OppositeWidth, LaneSpacing,
// OppositeLaneSpacing, OwnedCount (int32), UseSystemNameInDescription
// (bool), then the styles.
class TTrackSection : public TPieceKind {
public:
    int32_t Width = 0;
    int32_t OppositeWidth = 0;
    int32_t LaneSpacing = 0;
    int32_t OppositeLaneSpacing = 0;
    uint8_t Kind = 0;
    uint8_t ShapeClass = 0;
    int32_t Diameter = 0;
    uint8_t PiecesPer180 = 0;
    int32_t Length = 0;
    int32_t LaneLength1 = 0;
    int32_t LaneLength2 = 0;
    uint8_t RadiusNumber = 0;

    bool IsStraight() const { return Kind == 1; }
    bool IsPowerTerminal() const { return Kind == 2; }
    bool IsBankedCurve() const { return Kind == 4; }
    bool IsStraightChangeover() const { return Kind == 5; }
    bool IsChangeover() const { return Kind == 5 || Kind == 6; }
    bool IsChicane() const { return Kind == 9; }
    bool IsSpecialPart() const { return Kind == 12; }
    bool IsSpecialPartKind() const { return Kind == 12; }
    bool IsCurve() const { return Kind == 3 || Kind == 4 || Kind == 6; }
    bool IsStraightOrConcave() const;
    bool HasDirection() const;
    bool CanTakePowerFeed() const;
    bool HasDifferentWidths() const { return Kind == 12 && Width != OppositeWidth; }
    bool HasDifferentLaneSpacings() const { return Kind == 12 && LaneSpacing != OppositeLaneSpacing; }

    float GetCurveAngle() const;
    float GetLengthOrAngle() const;
    int32_t GetCenterLength(float banking) const;
    int32_t GetLongerLaneLength() const;
    int32_t GetShorterLaneLength() const;
    int32_t GetLaneAverageLength() const;

    std::string GetStyleLabel(int config) const;

    void AddStyle() { AppendStyle(TSectionStyle::SectionDefault()); }
    // Fill of the piece in display configuration `config` (1-based).
    uint8_t GetBrushStyle(int config) const;

    void Assign(const TTrackSection& source);
    bool SameDimensions(const TTrackSection& other) const;

    void SaveToBuffer(TBBuffer& b, bool allStyles) const;
    // Replaces the stored fields only when the whole record was read.
    // Throws EReadError on a record no kind can hold.
    void LoadFromBuffer(TBBuffer& b, bool allStyles, int configCount);
};

// One kind of curb piece: a border along a track piece, or a curb end.
// Record: Name (string, 35), Id, SystemId (byte), Length (int32), Kind,
// PiecesPer180, RadiusNumber (byte), Inner (bool), OwnedCount (int32),
// UseSystemNameInDescription (bool), then the styles.
class TCurbSection : public TPieceKind {
public:
    int32_t Length = 0;
    uint8_t Kind = 0;
    uint8_t PiecesPer180 = 0;
    bool Inner = false;
    uint8_t RadiusNumber = 0;

    float GetAngle() const;


    void AddStyle() { AppendStyle(TSectionStyle::CurbDefault()); }
    uint8_t GetBrushStyle(int config) const;

    void Assign(const TCurbSection& source);
    bool SameDimensions(const TCurbSection& other) const;

    void SaveToBuffer(TBBuffer& b, bool allStyles) const;
    void LoadFromBuffer(TBBuffer& b, bool allStyles, int configCount);
};

// The parts-list line shared by both kinds: description padded to at least
// 69 characters (at least one blank), a blank, the used count.
std::string PartsListLine(const std::string& description, float used);

} // namespace kv
