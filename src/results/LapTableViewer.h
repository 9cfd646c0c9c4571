#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/LapTables.h"
#include "results/LapTableCharts.h"

// What the lap-table viewer and its small dialogs do, on the lap tables of
// one track in place (closing undoes nothing but taking the tables off
// display). Positions of shown tables and indexes of stored tables are
// 1-based; 0 is "none". Questions go through the message box.

namespace kv {

class TTracks;

enum class TLapTablePage { Table, Diagram, HeadToHead };

constexpr int kLapTableHelpContext = 26040;

// Which controls of the viewer can be used now.
struct TLapTableControls {
    bool TableChoice = false;   // the table combo and its label
    bool Remove = false;
    bool Info = false;
    bool Report = false;
    bool Save = false;
    bool Add = false;
    bool Delete = false;
    bool Legend = false;
    bool operator==(const TLapTableControls&) const = default;
};

class TLapTableViewer {
public:
    explicit TLapTableViewer(TTracks& tracks);

    // Makes the track's lap tables current, the first shown table chosen.
    // A track outside the list leaves no tables current.
    void ChooseTrack(int32_t track);
    int32_t Track() const { return m_track; }
    // The current lap tables; null without a track.
    TLapTables* Tables();
    const TLapTables* Tables() const;
    std::string TrackName() const;

    // The chosen shown table (0 for none); a position beyond the shown
    // tables chooses none.
    int Chosen() const { return m_chosen; }
    void Choose(int position);

    TLapTableList Shown() const;
    std::vector<std::string> Captions() const;
    std::vector<TColor> Colours() const;
    TLapTableControls Controls(TLapTablePage page) const;

    // Takes the chosen table off display, after asking when it is not saved;
    // then the same position is chosen, or the last table. False when
    // nothing changed.
    bool RemoveChosen();
    // Puts the stored tables (in the given order) on display as saved ones
    // while fewer than 10 are shown; the first shown table is chosen.
    void ShowStored(const std::vector<int32_t>& stored);
    // Asks about each stored table in the given order and deletes those
    // confirmed, from the highest index down so that the indexes asked
    // about stay valid; returns how many went. The first shown table is
    // chosen.
    int DeleteStored(const std::vector<int32_t>& stored);
    // Takes every shown table of the current track off display, saved or not.
    void Close();

private:
    TTracks& m_tracks;
    int32_t m_track = 0;
    int m_chosen = 0;
};

// The save dialog: one check box per unsaved shown table, each standing
// for that table's position.
struct TLapTableSavePair {
    bool Enabled = false;
    bool Checked = false;
    int32_t Position = 0;
    std::string Caption;   // "---" for an unused pair
};

constexpr int kLapTableSavePairs = kMaxShownLapTables;

class TLapTableSaver {
public:
    explicit TLapTableSaver(TLapTables& tables) : m_tables(tables) { Setup(); }

    // The unsaved shown tables in position order, each checked.
    void Setup();
    const std::array<TLapTableSavePair, kLapTableSavePairs>& Pairs() const { return m_pairs; }
    void SetChecked(int pair, bool checked);
    // At least one table is checked and the stored tables stay below 300.
    bool CanSave() const;
    // Stores a copy of every checked table, then sets the pairs up again.
    void Save();

private:
    int CheckedCount() const;

    TLapTables& m_tables;
    std::array<TLapTableSavePair, kLapTableSavePairs> m_pairs;
};

// The info dialog's values of one table, as shown.
struct TLapTableInfo {
    std::string Date;
    std::string Time;
    std::string Mode;
    std::string Saved;
    std::string Laps;
    std::string BestLap;
    std::string WorstLap;
    std::string AverageLap;
    std::string Lane;
    // Driver, car, magnet, weight, voltage, tyre, controller, gear.
    std::array<std::string, 8> Material;
};

// The texts of a table's set-up and statistics; a table without laps shows
// "---" for its best, worst and average lap.
TLapTableInfo LapTableInfo(const TLapTable& table);
// Which material rows the info dialog shows, in the order above: the driver
// always, the others when their kind is in use.
std::array<bool, 8> LapTableInfoMaterialShown();

} // namespace kv
