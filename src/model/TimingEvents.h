#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ExchangeSort.h"
#include "core/HeapPages.h"
#include "core/MasterDataKind.h"
#include "model/MaterialSet.h"

// A track's stored sessions: events 1..Count, oldest first, at most
// kMaxTimingEvents (a new one pushes the oldest out); each with competitors
// 1..CompetitorCount, at most kMaxEventCompetitors.
//
// Stored event (8-lane form): Kind byte, Date int32, Limited bool,
// LimitValue int32, LimitIsTime bool, per-lane reserve (8 bools, 8 bytes,
// 8 int32, 8 singles), CompetitorCount n int32, FinishOrder, BestLapOrder,
// BestAverageOrder (n bytes each), n competitors of 49 bytes. The 4-lane
// form (read only) has 4 reserve entries of each kind and competitors of
// 45 bytes (Result as int32).

namespace kv {

class TBBuffer;

constexpr int32_t kMaxTimingEvents = 250;
constexpr int32_t kMaxEventCompetitors = 80;
constexpr int kEventReserveLanes = 8;
constexpr int kOldEventReserveLanes = 4;

// Event kinds.
constexpr uint8_t kEventPractice = 0;
constexpr uint8_t kEventSimpleRace = 1;
constexpr uint8_t kEventElimination = 2;
constexpr uint8_t kEventClubRace = 3;

class TTimingEventCompetitor {
public:
    TMaterialSet Material;
    int32_t BestLap = 0;
    bool Active = false;
    double Result = 0.0;
    int32_t BestAverage = 0;
    int32_t LapLength = 0;
    uint8_t PitStops = 0;
    int32_t TotalTime = 0;
    // Reserved; carried through the stored form.
    bool ReservedBool1 = false;
    bool ReservedBool2 = false;
    uint8_t ReservedByte = 0;
    int32_t ReservedInt = 0;
    float ReservedSingle1 = 0.0f;
    float ReservedSingle2 = 0.0f;

    // Bytes of the stored (8-lane) form.
    static constexpr size_t kStoredSize = 49;

    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b, bool oldForm);

    bool operator==(const TTimingEventCompetitor&) const = default;
};

// The display texts of master-data entries (index 0 included) that the
// report names; the results viewer gives them from the master data.
class IEventReportSource {
public:
    virtual ~IEventReportSource() = default;
    virtual std::string DriverText(int index) const = 0;
    virtual std::string CarText(int index) const = 0;
};

class TTimingEvent {
public:
    TTimingEvent() = default;
    TTimingEvent(const TTimingEvent& other);
    TTimingEvent& operator=(const TTimingEvent& other);
    TTimingEvent(TTimingEvent&&) noexcept = default;
    TTimingEvent& operator=(TTimingEvent&&) noexcept = default;

    // A full data file holds tens of thousands of stored sessions: they sit
    // with their competitors in the bulk heap's large pages.
    static void* operator new(std::size_t bytes) { return AllocateBulk(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { FreeBulk(block, bytes); }

    uint8_t Kind = kEventPractice;
    int32_t Date = 0;
    bool Limited = false;
    int32_t LimitValue = 0;
    bool LimitIsTime = false;
    // Entry p (0-based here, position p + 1) holds a competitor number, 0 = none.
    std::array<uint8_t, kMaxEventCompetitors> FinishOrder{};
    std::array<uint8_t, kMaxEventCompetitors> BestLapOrder{};
    std::array<uint8_t, kMaxEventCompetitors> BestAverageOrder{};
    // Per-lane reserve; carried through the stored form.
    std::array<bool, kEventReserveLanes> ReservedBools{};
    std::array<uint8_t, kEventReserveLanes> ReservedBytes{};
    std::array<int32_t, kEventReserveLanes> ReservedInts{};
    std::array<float, kEventReserveLanes> ReservedSingles{};

    int32_t CompetitorCount() const { return static_cast<int32_t>(m_competitors.size()); }
    // Competitor 1..CompetitorCount(); ERangeError outside.
    TTimingEventCompetitor& Competitors(int32_t i);
    const TTimingEventCompetitor& Competitors(int32_t i) const;
    // A new competitor with every field 0, or null when 80 exist. The
    // competitors lie side by side: adding one may move the others, so a
    // pointer or reference to one holds until the next AddCompetitor.
    TTimingEventCompetitor* AddCompetitor();

    std::string GetDateText() const;
    void BuildReport(std::vector<std::string>& list, int32_t scale, const IEventReportSource& source) const;

    void DeleteMaterial(TMasterDataKind kind, int k);
    void SwapMaterial(TMasterDataKind kind, int a, int b);
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf);

    void SaveToBuffer(TBBuffer& b) const;
    // Refuses (EReadError) a competitor count above 80 and an order entry
    // naming no competitor; a negative count reads as 0.
    void LoadFromBuffer(TBBuffer& b, bool oldForm = false);

    bool operator==(const TTimingEvent& other) const;

private:
    // By value, in one block per event sized from the count read: a full
    // data file holds millions of them.
    std::vector<TTimingEventCompetitor, TBulkAllocator<TTimingEventCompetitor>> m_competitors;
};

class TTimingEvents {
public:
    TTimingEvents() = default;
    TTimingEvents(const TTimingEvents& other);
    TTimingEvents& operator=(const TTimingEvents& other);

    void Init() { Clear(); }
    int32_t Count() const { return static_cast<int32_t>(m_events.size()); }
    // Event 1..Count(); ERangeError outside.
    TTimingEvent& Items(int32_t i);
    const TTimingEvent& Items(int32_t i) const;

    // Appends a new event; at 250 the oldest goes first.
    TTimingEvent& AddEvent();
    void Delete(int32_t i);
    void Clear();
    void GetDateTexts(std::vector<std::string>& list) const;

    void DeleteMaterial(TMasterDataKind kind, int k);
    void SwapMaterial(TMasterDataKind kind, int a, int b);
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf);

    void SaveToBuffer(TBBuffer& b) const;
    // Both refuse (EReadError) a count above 250 or a damaged event and
    // leave the list as it was; a negative count reads as 0.
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

    bool operator==(const TTimingEvents& other) const;

private:
    void Load(TBBuffer& b, bool oldForm);

    std::vector<std::unique_ptr<TTimingEvent>> m_events;
};

} // namespace kv
