/*
 * Holds an editable working copy of a timing session's lap times for the active lanes, for the lap
 * table and its report. CopyFromSession must run first: it fills each active lane's slots (slot 0
 * the start delay, slots 1..LapCount the laps) and splits, and records what was copied. SetSlot,
 * SetSlotText and DeleteLap edit a lane. WriteBack then rebuilds each lane's counts, laps, best
 * lap and total in the session from the edits and the recorded copy. Columns map display columns
 * 1..ColumnCount to active lanes in lane order.
 */
#include "timing/LapTimeWork.h"

#include <algorithm>
#include <limits>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/MyMath.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {

size_t LaneIndex(int lane)
{
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("lane " + std::to_string(lane));
    return static_cast<size_t>(lane - 1);
}

} // namespace

int64_t TWorkLane::LapSum() const
{
    int64_t sum = 0;
    // Only the laps, slots 1..LapCount, are summed, without the start delay in slot 0. The 64-bit
    // sum keeps many long laps from overflowing.
    for (int32_t n = 1; n <= LapCount; ++n)
        sum += Slots[static_cast<size_t>(n)];
    return sum;
}

void TLapTimeWork::CopyFromSession(const TTimingSessionData& session)
{
    // Lanes that are now inactive keep stale work data but are no longer listed as columns, and
    // HasLane reports them absent.
    m_columns.clear();
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t l = LaneIndex(n);
        const TTimingLaneData& src = session.Lanes(n);
        m_active[l] = src.Active;
        if (!src.Active)
            continue;
        m_columns.push_back(n);
        TWorkLane& w = m_lanes[l];
        w.Driver = src.Material.Driver;
        w.BestLap = src.BestLap;
        // A negative lap count becomes 0 and one above capacity is cut to capacity.
        w.LapCount = std::clamp(src.LapCount, 0, kSessionLapCapacity);
        w.TotalTime = src.TotalTime;
        w.Slots[0] = src.StartDelay;
        for (auto& split : w.Splits)
            split.assign(static_cast<size_t>(kSessionLapCapacity), 0);
        for (int32_t lap = 1; lap <= w.LapCount; ++lap) {
            w.Slots[static_cast<size_t>(lap)] = src.Laps.Times(lap);
            for (int k = 0; k < kSessionSplitCount; ++k)
                w.Splits[static_cast<size_t>(k)][static_cast<size_t>(lap - 1)] =
                    src.Splits[static_cast<size_t>(k)].Times(lap);
        }
        // The copied total, start plus laps, and lap count let WriteBack keep the session's extra
        // time and adjust its lap total.
        m_copied[l] = {src.TotalTime, static_cast<int64_t>(src.StartDelay) + w.LapSum(), w.LapCount};
    }
}

int TLapTimeWork::LaneOfColumn(int column) const
{
    if (column < 1 || column > ColumnCount())
        throw ERangeError("lane column " + std::to_string(column));
    return m_columns[static_cast<size_t>(column - 1)];
}

bool TLapTimeWork::HasLane(int lane) const
{
    // The range is checked first so an out-of-range lane yields false instead of the ERangeError
    // that LaneIndex would throw.
    return lane >= 1 && lane <= kSessionLaneCount && m_active[LaneIndex(lane)];
}

const TWorkLane& TLapTimeWork::Lane(int lane) const
{
    if (!HasLane(lane))
        throw ERangeError("work lane " + std::to_string(lane));
    return m_lanes[LaneIndex(lane)];
}

TWorkLane& TLapTimeWork::Mutable(int lane)
{
    // This goes through Lane, so an inactive or out-of-range lane throws here too.
    return const_cast<TWorkLane&>(Lane(lane));
}

int32_t TLapTimeWork::RowCount() const
{
    int32_t most = 0;
    for (int lane : m_columns)
        most = std::max(most, Lane(lane).LapCount);
    // Example: lanes with 3 and 5 laps give 7. The report uses rows 1..6: the start row plus one
    // per lap of the longest lane.
    return 2 + most;
}

bool TLapTimeWork::SetSlot(int lane, int32_t slot, int32_t ms)
{
    if (!HasLane(lane))
        return false;
    TWorkLane& w = Mutable(lane);
    // Slot 0, the start delay, is editable. An unchanged value returns false, so true always means
    // something changed.
    if (slot < 0 || slot > w.LapCount || ms < 0 || w.Slots[static_cast<size_t>(slot)] == ms)
        return false;
    w.Slots[static_cast<size_t>(slot)] = ms;
    // A changed lap time zeroes that lap's splits. The start delay has no splits.
    if (slot >= 1)
        for (auto& split : w.Splits)
            split[static_cast<size_t>(slot - 1)] = 0;
    return true;
}

bool TLapTimeWork::SetSlotText(int lane, int32_t slot, const std::string& text)
{
    if (!IsLapTimeText(text))
        return false;
    return SetSlot(lane, slot, TextToLapTime(text));
}

bool TLapTimeWork::DeleteLap(int lane, int32_t slot)
{
    if (!HasLane(lane))
        return false;
    TWorkLane& w = Mutable(lane);
    if (slot < 1 || slot > w.LapCount)
        return false;
    const auto from = static_cast<size_t>(slot);
    const auto end = static_cast<size_t>(w.LapCount);
    // Example: with 4 laps and lap 2 deleted, slots 3 and 4 move to 2 and 3 and slot 4 becomes 0.
    // The splits, held at lap - 1, move from indices 2..3 to 1..2 and index 3 becomes 0.
    std::copy(w.Slots.begin() + static_cast<std::ptrdiff_t>(from) + 1,
              w.Slots.begin() + static_cast<std::ptrdiff_t>(end) + 1,
              w.Slots.begin() + static_cast<std::ptrdiff_t>(from));
    w.Slots[end] = 0;
    for (auto& split : w.Splits) {
        std::copy(split.begin() + static_cast<std::ptrdiff_t>(from), split.begin() + static_cast<std::ptrdiff_t>(end),
                  split.begin() + static_cast<std::ptrdiff_t>(from) - 1);
        split[end - 1] = 0;
    }
    --w.LapCount;
    return true;
}

void TLapTimeWork::WriteBack(TTimingSessionData& session) const
{
    for (int lane : m_columns) {
        const size_t l = LaneIndex(lane);
        const TWorkLane& w = m_lanes[l];
        TTimingLaneData& dst = session.Lanes(lane);
        const TCopied& was = m_copied[l];
        // The session's lap total moves by the change in lap count, never below 0. For example, 20
        // with 5 laps copied and 4 left gives 19.
        dst.LapTotal = std::max(0, dst.LapTotal + w.LapCount - was.LapCount);
        dst.LapCount = w.LapCount;
        dst.StartDelay = w.StartDelay();
        // The best lap is the smallest lap time, or 0 with no laps.
        int32_t best = 0;
        for (int32_t lap = 1; lap <= w.LapCount; ++lap) {
            const int32_t t = w.Slots[static_cast<size_t>(lap)];
            dst.Laps.Times(lap) = t;
            for (int k = 0; k < kSessionSplitCount; ++k)
                dst.Splits[static_cast<size_t>(k)].Times(lap) = w.Splits[static_cast<size_t>(k)][static_cast<size_t>(lap - 1)];
            if (lap == 1 || t < best)
                best = t;
        }
        dst.BestLap = best;
        const int64_t lapSum = w.LapSum();
        // What the session added beyond the start and the laps (fuel and
        // break penalties) stays; the out-of-fuel mark stays as it is.
        if (was.TotalTime != kOutOfFuelTotal) {
            // Example: copied total 61000 with start 1000 and laps 58000 keeps a 2000 penalty, so
            // laps edited down to 57000 give a total of 60000.
            const int64_t penalty = static_cast<int64_t>(was.TotalTime) - was.StartAndLaps;
            const int64_t total = static_cast<int64_t>(w.StartDelay()) + lapSum + penalty;
            dst.TotalTime = static_cast<int32_t>(std::clamp<int64_t>(total, 0, kMaxPenalisedTotal));
        }
    }
}

std::string LapTimeRowTitle(int32_t row)
{
    // Row 1, and anything below it, is the start. Row n shows lap n - 1.
    if (row <= 1)
        return GMA().GetMessage("LapTableDlg", "Start");
    return GMA().GetMessage("FastLapsDlg", "Lap") + " " + std::to_string(row - 1);
}

std::string LapTimeLaneHeader(int lane, uint8_t driver, TMasterData& master)
{
    const TDrivers& drivers = master.Drivers();
    // A driver number above the table's count gives an empty name.
    const std::string name = driver <= drivers.Count() ? drivers.Items(driver).DisplayText() : std::string();
    return GMA().GetMessage("EditTrackDlg", "Lane") + " " + std::to_string(lane) + " / " + name;
}

std::string LapTimeCellText(const TLapTimeWork& work, int lane, int32_t row)
{
    const TWorkLane& w = work.Lane(lane);
    const int32_t slot = row - 1;
    // Row 1 shows the start delay in slot 0. Rows past the lane's laps are empty.
    if (slot < 0 || slot > w.LapCount)
        return {};
    return LapTimeToText(w.Slots[static_cast<size_t>(slot)]);
}

void FillLapTimeReport(TGenericReport& report, const TLapTimeWork& work, TMasterData& master)
{
    constexpr uint8_t kTitleStyle = 0, kAlignment = 2, kFormat = 2;
    report.AddHeaderLine(GMA().GetMessage("LapTableDlg", "LapTable"), ReportStyle::Bold);
    report.AddHeaderLine("", ReportStyle::Bold);
    report.AddColumn(ReportColumnKind::Text, GMA().GetMessage("FastLapsDlg", "Lap"), kTitleStyle, kAlignment, kFormat);
    for (int c = 1; c <= work.ColumnCount(); ++c) {
        const int lane = work.LaneOfColumn(c);
        const std::string head = LapTimeLaneHeader(lane, work.Lane(lane).Driver, master);
        report.AddColumn(ReportColumnKind::Text, head, kTitleStyle, kAlignment, kFormat);
        // Each lane gets two columns: the formatted time and the stored milliseconds.
        report.AddColumn(ReportColumnKind::Text, head + "[ms]", kTitleStyle, kAlignment, kFormat);
    }
    // Rows run from 1 to RowCount - 1, the start row plus one per lap of the longest lane.
    for (int32_t row = 1; row < work.RowCount(); ++row) {
        report.AddStringCell(LapTimeRowTitle(row));
        for (int c = 1; c <= work.ColumnCount(); ++c) {
            const int lane = work.LaneOfColumn(c);
            const std::string text = LapTimeCellText(work, lane, row);
            report.AddStringCell(text);
            // The stored value, also for a time of ten minutes or more, whose
            // text the editor's mask cannot hold.
            report.AddStringCell(text.empty() ? std::string()
                                              : std::to_string(work.Lane(lane).Slots[static_cast<size_t>(row - 1)]));
        }
    }
}

} // namespace kv
