#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/KVGlobals.h"
#include "model/SectionStyle.h"
#include "model/TrackSystem.h"

namespace kv {

class TBBuffer;

constexpr int kMaxTrackSystems = 255;
constexpr int kOldSystemCount = 3;

// Choices of the setting that picks among several fitting parallel curves.
namespace SelectCurved {
constexpr uint8_t ByArc = 0;
constexpr uint8_t ByCurbAvailability = 1;
} // namespace SelectCurved

// The program's setting that chooses among several fitting parallel curves.
inline uint8_t SelectCurvedSetting()
{
    return KVGlobals().SelectCurvedSections;
}

// The kind found beside a piece: the kind (or none), its system and how many
// of it lie beside one piece (below 1: one of it beside 1/Ratio pieces).
struct TParallelSection {
    TTrackSection* Section = nullptr;
    float Ratio = 1.0f;
    uint8_t SystemId = 0;
};

// The catalogue of track systems: a list (positions 0-based, insertion
// order, owning) with a 256-slot id cache in front of it. Every placed
// piece's (system id, kind id) is resolved here; lookups answer none rather
// than fail. At most 255 systems (the data file stores the count in a byte).
class TTrackSystems : public IStyleRipple {
public:
    TTrackSystems();
    ~TTrackSystems() override;
    TTrackSystems(const TTrackSystems&) = delete;
    TTrackSystems& operator=(const TTrackSystems&) = delete;

    // ---- lookup
    TTrackSystem* FindById(uint8_t id) const;
    TTrackSection* GetSection(uint8_t systemId, uint8_t sectionId) const;
    TCurbSection* GetCurbSection(uint8_t systemId, uint8_t curbId) const;
    int IndexOfId(uint8_t id) const;
    TTrackSystem* FindByName(const std::string& text) const;
    TTrackSystem* FindByOldNumber(uint8_t number) const;
    // System at position n (0-based); none outside 0..count-1.
    TTrackSystem* GetSystem(int n) const;
    int GetCount() const { return static_cast<int>(m_systems.size()); }
    // Lowest id no system holds; -1 when all 256 are taken.
    int NextFreeId() const;
    void FillNameList(std::vector<std::string>& strings) const;
    std::vector<TTrackSystem*> CreateSystemList() const;
    // The first system (in list order) that has a piece kind, and its first
    // kind; false when no system has one.
    bool GetFirstSection(uint8_t& systemId, uint8_t& sectionId) const;

    // ---- changes
    // A new system with the lowest free id; none, after a message, when 255
    // systems exist.
    TTrackSystem* AddSystem(const TSystemHeader& header);
    // Appends a system made elsewhere (its id set by the caller); none, after
    // a message, when 255 systems exist.
    TTrackSystem* AddExisting(std::unique_ptr<TTrackSystem> system);
    void DeleteAt(int n);
    void DeleteById(uint8_t id);
    void ClearIdCache() const { m_idCache.fill(nullptr); }

    // ---- display styles of every kind of every system
    void AddSectionStyles() override;
    void DeleteSectionStyles(int n) override;
    void CopySectionStyles(int dest, int source) override;

    // ---- part counts
    void ResetPieceCounts();
    void ListCountedPieces(std::vector<std::string>& strings) const;
    // Captions of the part-matrix columns.
    void AddPieceColumns(std::vector<std::string>& columns) const;
    void ListPieceCountDifferences(std::vector<std::string>& strings) const;
    void CollectAllSectionsAndCurbs(std::vector<TTrackSection*>& sections, std::vector<TCurbSection*>& curbs) const;
    void CollectSections(std::vector<TTrackSection*>& list, bool usedOnly) const;

    // ---- used marks
    void ClearUsedMarks();
    void MarkSystemUsed(int n);
    bool UsedSystemsHaveSections() const;
    bool UsedSystemsHaveCurbs() const;
    std::vector<TTrackSection*> CollectUsedCurves() const;
    int GetMaxUsedRadius() const;
    TTrackSection* FindStraightByDimensions(int32_t width, int32_t laneSpacing, int32_t length,
                                            uint8_t& systemId) const;
    TTrackSection* FindChangeoverByDimensions(int32_t width, int32_t laneSpacing, int32_t length,
                                              uint8_t& systemId) const;

    // ---- data file
    void SaveToDataFile(TBBuffer& b, bool allStyles) const;
    // Reads into a fresh list that replaces this one only on success;
    // EReadError (nothing changed) on a damaged section.
    void LoadFromDataFile(TBBuffer& b, bool allStyles, int configCount);
    // Exchanges the systems with another catalogue (a data file is read into
    // a fresh one, which takes the program's place once the whole file was read).
    void SwapSystems(TTrackSystems& other);
    // The three headers of the oldest layout, as systems 0, 1, 2.
    void LoadFromDataFileOldest(TBBuffer& b);
    // Joins every system of the first one's dimensions into a new last system.
    TTrackSystem* MergeCompatibleIntoNewSystem();

    // ---- matching and parallel sections
    // `select` chooses among several fitting curves: SelectCurved::ByArc or
    // ByCurbAvailability; any other value takes none.
    TParallelSection FindParallelSection(uint8_t systemId, uint8_t sectionId, bool inward,
                                         uint8_t select = SelectCurvedSetting()) const;
    TParallelSection FindInnerParallelSection(uint8_t systemId, uint8_t sectionId, uint8_t select = SelectCurvedSetting()) const
    {
        return FindParallelSection(systemId, sectionId, true, select);
    }
    TParallelSection FindOuterParallelSection(uint8_t systemId, uint8_t sectionId, uint8_t select = SelectCurvedSetting()) const
    {
        return FindParallelSection(systemId, sectionId, false, select);
    }
    TParallelSection FindParallelSectionForSide(uint8_t side, uint8_t direction, uint8_t systemId,
                                                uint8_t sectionId, uint8_t select = SelectCurvedSetting()) const;
    bool HasParallelSection(uint8_t systemId, uint8_t sectionId, bool inward, uint8_t select = SelectCurvedSetting()) const
    {
        return FindParallelSection(systemId, sectionId, inward, select).Section;
    }
    bool CanAddParallelTracks(uint8_t systemId, uint8_t sectionId, uint8_t lanes, bool inward,
                              uint8_t select = SelectCurvedSetting()) const;
    bool CanAddInnerTracks(uint8_t systemId, uint8_t sectionId, uint8_t lanes, uint8_t select = SelectCurvedSetting()) const
    {
        return CanAddParallelTracks(systemId, sectionId, lanes, true, select);
    }
    bool CanAddOuterTracks(uint8_t systemId, uint8_t sectionId, uint8_t lanes, uint8_t select = SelectCurvedSetting()) const
    {
        return CanAddParallelTracks(systemId, sectionId, lanes, false, select);
    }
    bool HasInnerParallelSection(uint8_t systemId, uint8_t sectionId, uint8_t select = SelectCurvedSetting()) const
    {
        return HasParallelSection(systemId, sectionId, true, select);
    }
    bool HasOuterParallelSection(uint8_t systemId, uint8_t sectionId, uint8_t select = SelectCurvedSetting()) const
    {
        return HasParallelSection(systemId, sectionId, false, select);
    }
    bool ParallelSectionHasInnerBorder(uint8_t systemId, uint8_t sectionId, uint8_t lanes, uint8_t select = SelectCurvedSetting()) const
    {
        return ParallelSectionHasBorder(systemId, sectionId, lanes, true, select);
    }
    bool ParallelSectionHasOuterBorder(uint8_t systemId, uint8_t sectionId, uint8_t lanes, uint8_t select = SelectCurvedSetting()) const
    {
        return ParallelSectionHasBorder(systemId, sectionId, lanes, false, select);
    }
    bool ParallelSectionHasBorder(uint8_t systemId, uint8_t sectionId, uint8_t lanes, bool inward,
                                  uint8_t select = SelectCurvedSetting()) const;
    TBorderChoice GetInnerBorderForSection(uint8_t systemId, uint8_t sectionId) const;
    TBorderChoice GetOuterBorderForSection(uint8_t systemId, uint8_t sectionId) const;
    static TTrackSection* FindMatchingSection(const TTrackSystem& source, uint8_t sectionId,
                                              const TTrackSystem* target);
    static TCurbSection* FindMatchingCurb(const TTrackSystem& source, uint8_t curbId, const TTrackSystem* target);
    std::vector<TTrackSystem*> FindCompatibleSystems(const TTrackSystem& system) const;

private:
    using TSystemFinder = TTrackSection* (TTrackSystem::*)(int32_t, int32_t, int32_t) const;
    // The first kind that `find` gives in a system the layout uses.
    TTrackSection* FindInUsedSystems(TSystemFinder find, int32_t width, int32_t laneSpacing, int32_t length,
                                     uint8_t& systemId) const;
    TBorderChoice BorderFor(uint8_t systemId, uint8_t sectionId, bool inner) const;

    std::vector<std::unique_ptr<TTrackSystem>> m_systems;
    mutable std::array<TTrackSystem*, kIdCount> m_idCache{};
};

// The program's catalogue (made by the model's reset, see ModelLists.h).
TTrackSystems& TrackSystems();

} // namespace kv
