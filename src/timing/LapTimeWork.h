#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "timing/TimingSession.h"

// The lap-time editor's work copies: every active lane's start time (slot
// 0) and laps (slots 1..LapCount) with their split times, edited apart from
// the session and written back only on OK.

namespace kv {

class TGenericReport;
class TMasterData;

// Slots of a work lane: the start and the 15000 laps.
constexpr int32_t kWorkLaneSlots = kSessionLapCapacity + 1;

struct TWorkLane {
    uint8_t Driver = 0;
    int32_t BestLap = 0;
    int32_t LapCount = 0;
    int32_t TotalTime = 0;
    // Slot 0 is StartDelay, slot n lap n.
    std::vector<int32_t> Slots = std::vector<int32_t>(static_cast<size_t>(kWorkLaneSlots), 0);
    // Split k's time of lap n at Splits[k - 1][n - 1].
    std::array<std::vector<int32_t>, kSessionSplitCount> Splits{};

    int32_t StartDelay() const { return Slots[0]; }
    int64_t LapSum() const;
};

class TLapTimeWork {
public:
    // Takes the session's active lanes (again): every edit is undone.
    void CopyFromSession(const TTimingSessionData& session);

    // Lane columns in lane order: column c (1-based) shows lane LaneOfColumn(c).
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int LaneOfColumn(int column) const;
    // The work lane of an active lane.
    const TWorkLane& Lane(int lane) const;
    bool HasLane(int lane) const;
    // 2 + the largest LapCount (the header, the start and the laps).
    int32_t RowCount() const;

    // A new value for a slot within the lane's laps (0 = start); a changed
    // lap loses its split times. False when nothing changed or the slot is
    // not one of the lane's.
    bool SetSlot(int lane, int32_t slot, int32_t ms);
    // A typed lap-time text ("m:ss:zzz"); anything else changes nothing.
    bool SetSlotText(int lane, int32_t slot, const std::string& text);
    // Removes lap `slot` (1..LapCount); the later laps move down with their
    // splits and its time is dropped. False for the start or beyond the laps.
    bool DeleteLap(int lane, int32_t slot);

    // OK: the laps, start, count, best lap and total go back into the
    // session lanes. The total keeps what the session added beyond the start
    // and the laps (penalties), and a lane that ran dry keeps its mark. The
    // running lap total moves with the lap count.
    void WriteBack(TTimingSessionData& session) const;

private:
    struct TCopied {
        int32_t TotalTime = 0;
        int64_t StartAndLaps = 0;
        int32_t LapCount = 0;
    };
    TWorkLane& Mutable(int lane);

    std::array<bool, kSessionLaneCount> m_active{};
    std::array<TWorkLane, kSessionLaneCount> m_lanes{};
    std::array<TCopied, kSessionLaneCount> m_copied{};
    std::vector<int> m_columns;
};

// Texts of the editor's grid: row 1 "Start", row r >= 2 "Lap r-1"; a lane
// column's head "Lane n / driver"; a cell's lap-time text (empty below the
// lane's laps).
std::string LapTimeRowTitle(int32_t row);
std::string LapTimeLaneHeader(int lane, uint8_t driver, TMasterData& master);
std::string LapTimeCellText(const TLapTimeWork& work, int lane, int32_t row);

// The report of the grid: the header "Lap Table", a row-title column and,
// per lane, the cell texts and their values in milliseconds.
void FillLapTimeReport(TGenericReport& report, const TLapTimeWork& work, TMasterData& master);

} // namespace kv
