/*
 * Turns a finished session into stored results on its track. FinishSession walks the lanes flagged
 * for storing and gives each lane with more than two laps a lap table and export rows through a
 * TExportRun. It then calls StoreFastLaps, depending on the save setting, which sorts those lanes'
 * laps and adds single-lap and average records. The lap tables and export therefore see the laps
 * before that sort. CreateEventRecord and the Fill methods build the track's stored event from the
 * session's orders and lane data, and SessionStandingsOf copies what a championship reads.
 */
#include "timing/SessionResults.h"

#include <algorithm>
#include <memory>

#include "core/Clock.h"
#include "core/ErrorText.h"
#include "core/GMA.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "model/FastLaps.h"
#include "model/LapTables.h"
#include "model/TimingEvents.h"
#include "model/Tracks.h"
#include "timing/SessionExport.h"
#include "timing/SessionServices.h"

namespace kv {

namespace {

template <typename List>
std::string TextOf(const List& list, int index)
{
    // An index outside 0..Count falls back to item 0, so a lane whose material index is out of
    // range shows item 0's text rather than failing.
    return list.Items(index >= 0 && index <= list.Count() ? index : 0).DisplayText();
}

std::string ModeText(const TGMA& gma, uint8_t mode)
{
    // Any mode not listed gives an empty text, so the export row's mode column stays blank.
    switch (mode) {
    case kModePractice: return gma.GetMessage("FastLapsDlg", "Practice");
    case kModeSimpleRace: return gma.GetMessage("ChampionshipsDlg", "SimpleRace");
    case kModeElimination: return gma.GetMessage("ChampionshipsDlg", "EliminationRace");
    case kModeClubRace: return gma.GetMessage("ChampionshipsDlg", "Clubrace");
    default: return {};
    }
}

// The export of one session end: opened at the start, closed at the end;
// the first failure is reported and ends it, keeping the rows written.
class TExportRun {
public:
    // No exporter, no database or no target leaves the run off, and every later Append and Close
    // does nothing. An open that throws is reported at once and also leaves it off.
    TExportRun(const TSessionDatabaseExport* exporter, const TGMA& gma) : m_gma(gma)
    {
        if (!exporter || !exporter->Database())
            return;
        const std::optional<TExportTarget> target = exporter->Target();
        if (!target)
            return;
        try {
            m_table = exporter->Database()->Open(target->File, target->Table);
        } catch (const ESessionExportError& e) {
            Report(e);
        }
    }

    bool On() const { return m_table != nullptr; }

    void Append(const TExportRow& row)
    {
        if (!m_table)
            return;
        try {
            m_table->Append(row);
        } catch (const ESessionExportError& e) {
            // Fail closes and resets the table, so after the first append error every later Append
            // returns early and nothing more is reported.
            Fail(e);
        }
    }

    void Close()
    {
        if (!m_table)
            return;
        try {
            m_table->Close();
            m_table.reset();
        } catch (const ESessionExportError& e) {
            // The table is reset before the report, so a second Close is a no-op even when the
            // first one threw.
            m_table.reset();
            Report(e);
        }
    }

private:
    void Fail(const ESessionExportError& e)
    {
        try {
            // A close that throws here is swallowed so that only the append's error reaches
            // Report.
            m_table->Close();
        } catch (const ESessionExportError&) {
            // The first error is the one the user needs to see.
        }
        m_table.reset();
        Report(e);
    }

    void Report(const ESessionExportError& e)
    {
        ShowMessage(ErrorText(e, m_gma), TMsgDlgType::Error, MsgButtons::OK);
    }

    const TGMA& m_gma;
    std::unique_ptr<ISessionExportTable> m_table;
};

} // namespace

TSessionResults::TSessionResults(TTimingSessionData& session, TSessionResultSources sources)
    : m_session(session), m_sources(sources)
{
}

int TSessionResults::SplitCountOf(const TTimingLaneData& lane)
{
    // Negative lap counts clamp to an empty range below. Splits are scanned from the highest down,
    // so the first one with any non-zero time among the counted laps wins. For example, split 3
    // all zero and split 2 with a time at lap 4 gives 2.
    const int32_t count = std::min(lane.LapCount, kSessionLapCapacity);
    for (int k = kSessionSplitCount; k >= 1; --k) {
        const int32_t* times = lane.Splits[static_cast<size_t>(k - 1)].Data();
        if (std::any_of(times, times + std::max(count, 0), [](int32_t t) { return t != 0; }))
            return k;
    }
    return 0;
}

void TSessionResults::FinishSession(const TLaneFlagSet& store)
{
    TTrack& track = *m_session.Track;
    TMasterData& master = m_sources.MasterData;
    const TGMA& gma = m_sources.Gma;
    int32_t today = 0, now = 0;
    m_sources.Time.CurrentDayAndMs(today, now);

    // Opened once for the whole session end, so one database error stops the export for all later
    // lanes.
    TExportRun exportRun(m_sources.Export, gma);
    const std::string lapTimeText = gma.GetMessage("FastLapsDlg", "LapTime");
    const std::string averageText = gma.GetMessage("FastLapsDlg", "Avg");
    // Once AddShown refuses a table, no later lane tries again, and the user is told once after
    // the loop.
    bool lapTablesRefused = false;
    std::array<int, kSessionLaneCount> splitCounts{};

    for (int n = 1; n <= kSessionLaneCount; ++n) {
        if (!store[static_cast<size_t>(n - 1)])
            continue;
        const TTimingLaneData& lane = m_session.Lanes(n);
        const int splitCount = SplitCountOf(lane);
        // Recorded for every stored lane, even those skipped below for having too few laps,
        // because StoreFastLaps needs it for each lane it stores.
        splitCounts[static_cast<size_t>(n - 1)] = splitCount;
        const int32_t lapCount = std::min(lane.LapCount, kSessionLapCapacity);
        // Two laps or fewer get neither a lap table nor export rows; their fast laps may still be
        // stored later.
        if (lapCount <= 2)
            continue;

        TExportLane rows;
        rows.Driver = TextOf(master.Drivers(), lane.Material.Driver);
        rows.Car = TextOf(master.Cars(), lane.Material.Car);
        rows.Voltage = TextOf(master.Voltages(), lane.Material.Voltage);
        rows.Controller = TextOf(master.Controllers(), lane.Material.Controller);
        rows.Magnet = TextOf(master.Magnets(), lane.Material.Magnet);
        rows.Weight = TextOf(master.Weights(), lane.Material.Weight);
        rows.Gear = TextOf(master.Gears(), lane.Material.Gear);
        rows.Tyre = TextOf(master.Tyres(), lane.Material.Tyre);
        rows.Lane = n;
        rows.ModeText = ModeText(gma, m_session.Mode);
        rows.TrackName = track.Name;
        rows.Today = today;

        TLapTable* table = nullptr;
        if (!lapTablesRefused) {
            table = track.LapTables.AddShown(DateValueToDayNumber(today), now, rows.Voltage, rows.Car, rows.Driver,
                                             rows.Magnet, rows.Weight, rows.Tyre, rows.Controller, rows.Gear,
                                             static_cast<uint8_t>(n), m_session.Mode, lane.StartDelay);
            // A null table from AddShown is treated as the table list being full.
            lapTablesRefused = table == nullptr;
        }
        if (table)
            table->SetExtraCount(splitCount);
        // One row for the lane's laps: only the times change from lap to lap.
        TExportRow lapRow;
        if (exportRun.On() && lapCount >= 1)
            lapRow = LapExportRow(rows, lapTimeText, 0, 0, 0, 0);
        for (int32_t j = 1; j <= lapCount; ++j) {
            // Laps are read in session order here; StoreFastLaps sorts them only after this loop.
            const int32_t lapTime = lane.Laps.Times(j);
            if (table) {
                table->AddLap(lapTime);
                for (int k = 1; k <= splitCount; ++k)
                    table->AddExtra(k, lane.Splits[static_cast<size_t>(k - 1)].Times(j));
            }
            if (exportRun.On()) {
                // The export always carries splits 1..3, whatever splitCount is, whereas the lap
                // table gets only the first splitCount of them.
                SetLapExportTimes(lapRow, lapTime, lane.Splits[0].Times(j), lane.Splits[1].Times(j),
                                  lane.Splits[2].Times(j));
                exportRun.Append(lapRow);
            }
        }
        // The average is the whole lap sum divided by the counted laps, truncated to int32. For
        // example, 10 laps summing 123456 ms give 12345.
        if (exportRun.On() && lapCount >= m_sources.Settings.MinLapsForAvg)
            exportRun.Append(AverageExportRow(rows, averageText,
                                              static_cast<int32_t>(TTimingSessionData::SumOfLaps(lane) / lapCount),
                                              lapCount));
    }
    // Closed before the lap-table message and the fast-lap question, so any export error is shown
    // first.
    exportRun.Close();
    if (lapTablesRefused)
        ShowMessage(gma.GetMessage("Session", "LapTablesFull"), TMsgDlgType::Information, MsgButtons::OK);

    // Mode 1 never stores fast laps, mode 2 asks and stores only on Yes, and any other value
    // stores without asking.
    switch (m_sources.Settings.SaveLapsMode) {
    case 1:
        return;
    case 2:
        if (ShowMessage(gma.GetMessage("TimingSession", "SaveFastlaps"), TMsgDlgType::Confirmation,
                        MsgButtons::YesNo) == ModalResult::No)
            return;
        break;
    default:
        break;
    }
    StoreFastLaps(store, splitCounts);
}

void TSessionResults::StoreFastLaps(const TLaneFlagSet& store, const std::array<int, kSessionLaneCount>& splitCounts)
{
    const TKVGlobals& settings = m_sources.Settings;
    // count is the number of single-lap records per lane: every lap, or at most SaveBestLapsNo of
    // them, never below zero.
    std::array<int32_t, kSessionLaneCount> count{};
    // Summed in 64 bits and used as the progress maximum. Average records are not counted in it
    // and do not step the progress.
    int64_t maximum = 0;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        if (!store[static_cast<size_t>(n - 1)])
            continue;
        const int32_t laps = std::min(m_session.Lanes(n).LapCount, kSessionLapCapacity);
        count[static_cast<size_t>(n - 1)] =
            std::max(0, settings.SaveAllLaps ? laps : std::min(laps, settings.SaveBestLapsNo));
        maximum += count[static_cast<size_t>(n - 1)];
    }
    // Nothing to store leaves the laps unsorted and shows no progress window.
    if (maximum <= 0)
        return;
    ISessionProgress* progress = m_sources.Progress;
    if (progress)
        progress->Begin(static_cast<int32_t>(maximum));

    // Sorted before the first laneCount times are taken, so the records come from the sorted order
    // rather than session order.
    m_session.SortLaneLaps(store);
    TFastLaps& fastLaps = m_session.Track->FastLaps;
    const int32_t date = DateValueToDayNumber(m_session.SessionDate);
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const int32_t laneCount = count[static_cast<size_t>(n - 1)];
        if (!store[static_cast<size_t>(n - 1)] || laneCount <= 0)
            continue;
        const TTimingLaneData& lane = m_session.Lanes(n);
        TFastLap record;
        // The kind is stored as Mode + 1, the same offset LaneSetupRecord filters by.
        record.Mode = static_cast<uint8_t>(m_session.Mode + 1);
        record.Date = date;
        record.Material = lane.Material;
        record.Lane = static_cast<uint8_t>(n);
        for (int32_t j = 1; j <= laneCount; ++j) {
            // One record object is reused for each lap, so every per-lap field is reset here,
            // including Type and Laps after an earlier lane's average.
            record.Type = kFastLapSingle;
            record.Laps = 0;
            record.LapTime = lane.Laps.Times(j);
            record.SplitCount = static_cast<uint8_t>(splitCounts[static_cast<size_t>(n - 1)]);
            for (int k = 0; k < kSessionSplitCount; ++k)
                record.Splits[static_cast<size_t>(k)] = lane.Splits[static_cast<size_t>(k)].Times(j);
            fastLaps.AddFastLap(record, settings.MaxNumFastLaps);
            if (progress)
                progress->Step();
        }
        // The average uses all counted laps, not only the laneCount saved as singles.
        const int32_t lapCount = std::min(lane.LapCount, kSessionLapCapacity);
        if (lapCount >= settings.MinLapsForAvg) {
            record.Type = kFastLapAverage;
            record.Laps = lapCount;
            record.LapTime = static_cast<int32_t>(TTimingSessionData::SumOfLaps(lane) / lapCount);
            record.SplitCount = 0;
            // The average record carries no splits, so they are cleared from the last single lap.
            record.Splits = {};
            fastLaps.AddFastLap(record, settings.MaxNumFastLaps);
        }
    }
    // Sorted once after every add instead of after each one.
    fastLaps.Sort();
    if (progress)
        progress->End();
}

TTimingEvent& TSessionResults::CreateEventRecord(int32_t competitorCount)
{
    TTimingEvent& event = m_session.Track->Events.AddEvent();
    // StoredEvent takes the list's count right after the add.
    m_session.StoredEvent = m_session.Track->Events.Count();
    event.Kind = m_session.Mode;
    event.Date = DateValueToDayNumber(m_session.SessionDate);
    event.Limited = m_session.Limited;
    // InitialLimitValue is used because LimitValue can change while the session runs.
    event.LimitValue = m_session.InitialLimitValue;
    event.LimitIsTime = m_session.LimitIsTime;
    for (int32_t i = 0; i < competitorCount; ++i)
        event.AddCompetitor();
    return event;
}

void TSessionResults::FillPracticeEventRecord(TTimingEvent& event) const
{
    FillEventRecord(event, false);
}

void TSessionResults::FillRaceEventRecord(TTimingEvent& event) const
{
    FillEventRecord(event, true);
}

void TSessionResults::FillEventRecord(TTimingEvent& event, bool withPitStops) const
{
    // The three orders are copied for all lanes, while competitor data below stops at the event's
    // competitor count.
    for (size_t k = 0; k < kSessionLaneCount; ++k) {
        event.FinishOrder[k] = m_session.Standings[k];
        event.BestLapOrder[k] = m_session.BestLapOrder[k];
        event.BestAverageOrder[k] = m_session.AverageOrder[k];
    }
    for (int n = 1; n <= kSessionLaneCount && n <= event.CompetitorCount(); ++n) {
        const TTimingLaneData& lane = m_session.Lanes(n);
        TTimingEventCompetitor& c = event.Competitors(n);
        c.Material = lane.Material;
        c.BestLap = lane.BestLap;
        c.Active = lane.Active;
        // The result is the raw lap count, which is not clamped to the lap capacity as it is when
        // storing.
        c.Result = lane.LapCount;
        c.BestAverage = lane.AverageLap;
        c.LapLength = lane.LaneLength;
        c.PitStops = withPitStops ? lane.PitStops : 0;
        c.TotalTime = lane.TotalTime;
    }
}

TSessionStandings SessionStandingsOf(const TTimingSessionData& session)
{
    TSessionStandings s;
    s.LaneCount = session.LaneCount;
    // Every lane slot is copied whatever LaneCount is, so readers must use LaneCount to know which
    // slots count.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& lane = session.Lanes(n);
        s.Lanes[static_cast<size_t>(n - 1)] = {lane.Material.Driver, lane.LapCount, lane.BestLap};
    }
    s.Standings = session.Standings;
    s.BestLapOrder = session.BestLapOrder;
    return s;
}

} // namespace kv
