#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/ChampionshipRaces.h"
#include "results/Championships.h"

// What the championships dialog does, button by button, on the program's
// championships in place (there is no cancel). It keeps the current
// championship (1-based, 0 for none) and the current race of it (0 for
// none); refusals and questions go through the message box.

namespace kv {

class TTimeBase;

class TTracks;

// The points edits as typed: the fastest lap and places 1..15.
struct TPointsInput {
    std::string FastestLap;
    std::array<std::string, kChampionshipPlaces> Places;
};

// Whole numbers 0..250 (blanks around allowed); nullopt otherwise.
std::optional<uint8_t> ParsePlacePoints(std::string_view text);

// Checks the typed points and stores what passes: a valid fastest-lap
// value always; the places only when their sum is above 0 and they never
// rise from one place to the next, an invalid place counting as 0. Returns
// the message keys (group "ChampionshipsDlg") to show, in order. A table
// of a championship with a completed race is locked: nothing changes.
std::vector<std::string> UpdatePoints(TChampionship& championship, const TPointsInput& input);

// The race fields of the dialog.
struct TRaceInput {
    std::string Name;
    int32_t Date = 0;
    uint8_t Kind = kRaceKindSimple;
    int32_t TrackIndex = 0;   // 0: no track chosen
};

class TChampionshipEditor {
public:
    // A race run is dated by the time base and run through `runner` (none:
    // races cannot be run).
    TChampionshipEditor(TChampionships& championships, const TTracks& tracks, const TTimeBase& time,
                        IChampionshipRaceRunner* runner = nullptr);
    IChampionshipRaceRunner* Runner() const { return m_runner; }

    int Current() const { return m_current; }
    int CurrentRace() const { return m_race; }
    TChampionship* CurrentChampionship();
    const TChampionship* CurrentChampionship() const;
    const TChampionshipRace* CurrentRaceRecord() const;

    // On opening: the last championship and its last race are current.
    void Open();
    // Makes championship `index` current with its last race.
    void ChooseChampionship(int index);
    void ChooseRace(int index);
    // The championships another can be merged from: every one but the current.
    std::vector<int> MergeSources() const;
    // The points table can change: a championship is current and none of
    // its races is completed.
    bool PointsEditable() const;

    bool NewChampionship(std::string_view name);
    bool RenameChampionship(std::string_view name);
    bool DeleteChampionship();
    // "F1" or "CART": the places and no fastest-lap points, at once.
    bool SetPresetPoints(const TPlacePoints& points);
    void UpdatePoints(const TPointsInput& input);

    bool NewRace(const TRaceInput& input);
    bool UpdateRace(const TRaceInput& input);
    bool DeleteRace();
    bool AnnulRace();
    // Runs the current race, or the first one not completed, through the
    // program's runner and takes its result.
    TRaceRunResult RunRace();
    TRaceRunResult RunNextRace();
    // The lines of the current race's result.
    std::vector<std::string> CurrentRaceResult() const;

    bool CleanUp();
    // Appends championship `source` to the current one and deletes it; the
    // current one stays current.
    bool Merge(int source);

    // The driver names of the race results.
    TDriverNameOf DriverName = MasterDriverName;

private:
    void LastRaceCurrent();
    TChampionshipRace* RaceRecord();

    TChampionships& m_list;
    const TTracks& m_tracks;
    const TTimeBase& m_time;
    IChampionshipRaceRunner* m_runner = nullptr;
    int m_current = 0;
    int m_race = 0;
};

} // namespace kv
