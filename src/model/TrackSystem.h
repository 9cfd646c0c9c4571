#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/TrackPack.h"
#include "model/TrackSection.h"

namespace kv {

class TBBuffer;

constexpr size_t kSystemNameLength = 38;
constexpr int kSectionListCount = 24;
constexpr int kCurbListCount = 11;
constexpr int kMaxPacks = 48;
constexpr int kIdCount = 256;
constexpr int kMaxKindsPerList = 255;
constexpr int kMaxRadiusNumber = 5;
constexpr int kOldPieceCount = 47;
// An old piece number that made no piece kind (nothing, or a border).
constexpr int16_t kNoOldSection = -1;
using TOldSectionMap = std::array<int16_t, kOldPieceCount + 1>;
constexpr TOldSectionMap NoOldSections()
{
    TOldSectionMap m{};
    m.fill(kNoOldSection);
    return m;
}

// The 24 section lists, in the order of every walk over all kinds and of the
// record: kind 1; kind 2; kind 3 for radius classes 1..5; kind 4 for classes
// 1..5; kind 5; kind 6 for classes 1..5; kinds 7, 8, 9, 10, 11, 12.
namespace SectionList {
constexpr int Straight = 0;
constexpr int PowerTerminal = 1;
constexpr int Curve1 = 2;
constexpr int BankedCurve1 = 7;
constexpr int StraightChangeover = 12;
constexpr int CurvedChangeover1 = 13;
constexpr int Shunt = 18;
constexpr int Bridge = 19;
constexpr int Chicane = 20;
constexpr int Looping = 21;
constexpr int Concave = 22;
constexpr int OtherStraight = 23;
} // namespace SectionList

// The 11 curb lists: straight borders; curve borders for classes 1..5;
// banked-curve borders for classes 1..5.
namespace CurbList {
constexpr int StraightBorder = 0;
constexpr int CurveBorder1 = 1;
constexpr int BankedBorder1 = 6;
} // namespace CurbList

// The list that holds a kind; ERangeError for a curve kind whose radius
// class is outside 1..5 or a kind outside 1..12.
int SectionListFor(uint8_t kind, uint8_t radiusNumber);
// The kind held by a list, and the radius class for the curve lists (else 0).
uint8_t KindOfSectionList(int list);
uint8_t RadiusOfSectionList(int list);
int CurbListFor(uint8_t kind, uint8_t radiusNumber);

// What the add and set operations of a piece kind take.
struct TSectionKindValues {
    std::string Name;
    int32_t Width = 0;
    int32_t OppositeWidth = 0;
    int32_t LaneSpacing = 0;
    int32_t OppositeLaneSpacing = 0;
    uint8_t Kind = 1;
    uint8_t PiecesPer180 = 1;
    int32_t Length = 0;
    int32_t LaneLength1 = 0;
    int32_t LaneLength2 = 0;
    uint8_t RadiusNumber = 0;
    bool UseSystemDimensions = true;
    int32_t OwnedCount = 0;
    int32_t Diameter = 0;
    bool UseSystemNameInDescription = false;
};

struct TCurbKindValues {
    std::string Name;
    uint8_t Kind = 1;
    int32_t Length = 0;
    uint8_t PiecesPer180 = 1;
    bool Inner = false;
    uint8_t RadiusNumber = 1;  // kind 4: the side, 0 left, 1 right
    int32_t OwnedCount = 0;
    bool UseSystemNameInDescription = false;
};

struct TSystemHeader {
    std::string Name;
    int32_t TrackWidth = 0;
    int32_t LaneSpacing = 0;
    int32_t BorderWidth = 0;
    int32_t TightestDiameter = 0;
    float Banking = 0;
    int32_t CurbEndStartLength = 0;
    int32_t CurbEndMainLength = 1;
    uint8_t CurbEndType = 0;
    int32_t Scale = 32;
};

// Result of a border choice: the border kind (or none) and how many border
// pieces one track piece needs.
struct TBorderChoice {
    TCurbSection* Border = nullptr;
    float Ratio = 0;
};

// One commercial track system: dimensions, piece kinds in 24 lists, border
// kinds in 11 lists, two curb ends and up to 48 starter sets. Kind ids are
// unique per system within the piece kinds and within the curb kinds; every
// kind's SystemId is the system's Id. Kinds are owned by their lists.
class TTrackSystem {
public:
    using TSectionPtrs = std::vector<std::unique_ptr<TTrackSection>>;
    using TCurbPtrs = std::vector<std::unique_ptr<TCurbSection>>;

    TTrackSystem();
    TTrackSystem(TTrackSystem&&) = default;
    TTrackSystem& operator=(TTrackSystem&&) = default;

    std::string Name;
    int32_t TrackWidth = 0;
    int32_t LaneSpacing = 0;
    int32_t BorderWidth = 0;
    int32_t TightestDiameter = 0;
    float Banking = 0;
    uint8_t Id = 0;
    uint8_t OldNumber = 0;
    // For a system read from an old data file: the piece kind made for each
    // old piece number 1..47, kNoOldSection where none was made.
    TOldSectionMap OldSectionMap = NoOldSections();
    // The piece kind of an old piece number; none for a number outside
    // 1..47 or one that made no piece kind.
    std::optional<uint8_t> OldSectionId(int32_t number) const;
    std::unique_ptr<TCurbSection> LeftCurbEnd;
    std::unique_ptr<TCurbSection> RightCurbEnd;
    int32_t CurbEndStartLength = 0;
    int32_t CurbEndMainLength = 1;
    uint8_t CurbEndType = 0;
    int32_t Scale = 32;
    uint8_t UsedByLayout = 0;

    // ---- set-up and lookup
    void SetData(const TSystemHeader& header);
    TSystemHeader GetHeader() const;
    const std::string& GetName() const { return Name; }

    TTrackSection* FindSectionById(uint8_t id) const;
    TCurbSection* FindCurbById(uint8_t id) const;
    int IndexOfSectionId(uint8_t id) const;
    int IndexOfCurbId(uint8_t id) const;
    TTrackSection* FindSectionByName(const std::string& name, int list) const;
    TCurbSection* FindCurbByName(const std::string& name, int list) const;
    TTrackPack* FindPackByName(const std::string& name) const;
    // Lowest id no kind of the group holds; -1 when all 256 are taken.
    int NextFreeSectionId() const;
    int NextFreeCurbId() const;

    const TSectionPtrs& SectionListAt(int list) const;
    const TCurbPtrs& CurbListAt(int list) const;
    TTrackSection* GetSectionAt(int list, int n) const;
    TCurbSection* GetCurbAt(int list, int n) const;
    int GetListCount(int list) const;
    int GetCurbListCount(int list) const;
    int GetPackCount() const { return static_cast<int>(m_packs.size()); }
    // Starter set n (1-based), none outside 1..count.
    TTrackPack* GetPack(int n) const;

    void GetAllSections(std::vector<TTrackSection*>& list) const;
    void GetStraights(std::vector<TTrackSection*>& list) const;
    void GetCurves(std::vector<TTrackSection*>& list) const;
    void GetBankedCurves(std::vector<TTrackSection*>& list) const;
    void GetAllCurbs(std::vector<TCurbSection*>& list) const;
    void GetSectionNames(std::vector<std::string>& lines, int list) const;
    void GetCurbNames(std::vector<std::string>& lines, int list) const;
    void GetPackNames(std::vector<std::string>& lines) const;

    bool HasSections() const;
    bool HasCurbs() const;
    int GetMaxRadiusNumber() const;
    void MarkUsed() { UsedByLayout = 1; }
    int32_t GetCurbEndLength() const;
    void ClearCaches() const;

    // ---- kinds
    // Refused with a message (none returned) when the ids or the list are
    // exhausted; ERangeError for a curve kind with a radius class outside 1..5.
    TTrackSection* AddTrackSectionKind(const TSectionKindValues& values);
    // Dimensions of an existing kind (its Kind stays); false when the id is unknown.
    bool SetSectionData(uint8_t id, const TSectionKindValues& values);
    // Deletes the kind and, through the catalogue observers, what refers to
    // it; concave kinds that belong to it go with it. False when unknown.
    bool DeleteSection(uint8_t id);
    TCurbSection* AddCurbSectionKind(const TCurbKindValues& values);
    bool SetCurbData(uint8_t id, const TCurbKindValues& values);
    // Deletes a border kind (not a curb end); false when unknown.
    bool DeleteCurb(uint8_t id);
    TTrackSection* FindMirroredLooping(const TTrackSection* kind) const;

    // ---- borders
    TCurbSection* FindBestBorder(uint8_t id, bool inner, float size) const;
    bool HasBorder(uint8_t id, bool inner, float size) const { return FindBestBorder(id, inner, size); }
    bool HasInnerBorder(uint8_t id, float size) const { return HasBorder(id, true, size); }
    bool HasOuterBorder(uint8_t id, float size) const { return HasBorder(id, false, size); }
    TBorderChoice GetBorderForSection(uint8_t id, bool inner) const;

    // ---- run pieces
    TTrackSection* FindLongestFittingStraight(double rest) const;
    TTrackSection* FindNearestChangeover(double wanted) const;
    TTrackSection* FindNearestChicane(double wanted) const;
    TTrackSection* FindCurveForRun(bool banked, int32_t diameter, double angle) const;
    TTrackSection* FindStraightByDimensions(int32_t width, int32_t laneSpacing, int32_t length) const;
    TTrackSection* FindChangeoverByDimensions(int32_t width, int32_t laneSpacing, int32_t length) const;
    int32_t GetSectionCenterLength(uint8_t id) const;

    // ---- starter sets
    // A new empty set, or none when 48 exist.
    TTrackPack* AddPack(const std::string& name);
    void DeletePack(int n);
    void RemoveSectionFromPacks(uint8_t id);
    void RemoveCurbFromPacks(uint8_t id);
    bool SectionInPacks(uint8_t id, bool includeBasicPacks) const;
    bool CurbInPacks(uint8_t id, bool includeBasicPacks) const;
    std::vector<TTrackPack*> FindPacksWithSameContents(const TTrackPack* pack) const;

    // ---- parts lists
    void ResetRemainingCounts();
    void AddPartsListLines(std::vector<std::string>& lines) const;
    void AddListColumns(std::vector<std::string>& columns) const;
    void AddUsedCountTexts(std::vector<std::string>& lines) const;

    // ---- display configurations (curb ends included)
    void AddStyleToAllKinds();
    void DeleteStyleForAllKinds(int n);
    void CopyStyleForAllKinds(int dest, int source);

    void FreeContents();

    // ---- record, file and merge
    // The record with all styles (data file) or style 1 only (files, libraries).
    void SaveToBuffer(TBBuffer& b, bool allStyles) const;
    // Reads a whole record into a fresh system and takes its place only on
    // success; EReadError (nothing changed) on a damaged record.
    void LoadFromBuffer(TBBuffer& b, bool allStyles, int configCount);
    // The header of the oldest data-file layout.
    void LoadHeaderOld(TBBuffer& b);
    // The old piece list, read after the header: it replaces the kinds and
    // starter sets. With allStyles the data-file variant (owned counts,
    // older-layout styles, OldSectionMap, Scale := globalScale).
    void LoadFromBufferOld(TBBuffer& b, bool allStyles, int configCount, int32_t globalScale);
    // The body of a "010000" or "010001" file.
    void LoadFromFileOld(TBBuffer& b, const std::string& version);

    // Writes the system's ".KTS" file into `folder` (see TrackSystemFolder);
    // returns the absolute path written, or "" (with a message) when the
    // name gives no file name. EInOutError when the write fails.
    std::string ExportTrackSystemFile(const std::string& folder) const;
    // Reads a ".KTS" file, opened by the name given, into a new system with
    // id `newId` (a current-version file keeps its stored id). None, after
    // the "UnknownFile" message, for a missing, unreadable, damaged or
    // unknown-version file.
    static std::unique_ptr<TTrackSystem> ImportTrackSystemFile(const std::string& fileName, uint8_t newId,
                                                               int configCount);
    // The contents of a ".KTS" file from the stream (open for reading), as
    // ImportTrackSystemFile reads them; EKorvaneError for whatever it refuses.
    static std::unique_ptr<TTrackSystem> ReadTrackSystemFile(TBBuffer& b, uint8_t newId, int configCount);

    void SetId(uint8_t id);
    bool SameDimensions(const TTrackSystem& other) const;
    void MergeTrackSystem(const TTrackSystem& source, bool addAll);
    int RadiusNumberForDiameter(int32_t diameter) const;

private:
    TSectionPtrs& ListRef(int list);
    TCurbPtrs& CurbListRef(int list);
    std::unique_ptr<TTrackSection> TakeSection(uint8_t id);
    void AddMissingSections(const TTrackSystem& source, int sourceList, int targetList, bool addAll,
                            std::vector<std::pair<uint8_t, uint8_t>>& idMap);
    void AddMissingCurbs(const TTrackSystem& source, int list, bool addAll);
    TTrackSection* AddSectionCopy(const TTrackSection& kind, int targetList);
    // targetList: a curb list, or one of the two curb-end slots.
    TCurbSection* AddCurbCopy(const TCurbSection& kind, int targetList);
    static constexpr int kLeftCurbEndSlot = -1;
    static constexpr int kRightCurbEndSlot = -2;
    // Calls f on every track kind, then on every curb kind (the curb ends
    // last), in the order of GetAllSections and GetAllCurbs.
    template <typename F>
    void ForEachKind(F&& f) const
    {
        std::vector<TTrackSection*> sections;
        GetAllSections(sections);
        for (TTrackSection* s : sections)
            f(*s);
        std::vector<TCurbSection*> curbs;
        GetAllCurbs(curbs);
        for (TCurbSection* c : curbs)
            f(*c);
    }

    std::array<TSectionPtrs, kSectionListCount> m_sections;
    std::array<TCurbPtrs, kCurbListCount> m_curbs;
    std::vector<std::unique_ptr<TTrackPack>> m_packs;
    mutable std::array<TTrackSection*, kIdCount> m_sectionCache{};
    mutable std::array<TCurbSection*, kIdCount> m_curbCache{};
};

constexpr const char* kTrackSystemFileVersion = "010003";
constexpr const char* kTrackSystemFileVersion0 = "010000";
constexpr const char* kTrackSystemFileVersion1 = "010001";
constexpr const char* kTrackSystemFolderName = "KTS";
constexpr const char* kTrackSystemFileExtension = ".KTS";

// Folder of the track-system files: "KTS" below the data folder when it
// exists, else the data folder; absolute.
std::string TrackSystemFolder(const std::string& dataFolder);
// File name of a system's file: the name with slashes replaced, its
// extension (from a last dot that comes after every colon) replaced by
// ".KTS"; "" when the name gives no file name.
std::string TrackSystemFileName(const std::string& systemName);

// How many display configurations new kinds get styles for: the program's
// configuration list.
int CurrentConfigCount();

} // namespace kv
