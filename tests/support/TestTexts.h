#pragma once

#include <initializer_list>

#include "core/GMA.h"

namespace kv::test {

// One message with its German (language 0) and English (language 1) text.
struct TestText {
    const char* group;
    const char* key;
    const char* de;
    const char* en;
};

// Adds the message to its group, made on first use; a key already there is
// added again.
void AddText(TGMA& gma, const TestText& t);

// A table of German and English holding the texts in their order.
TGMA GermanEnglishTable(std::initializer_list<TestText> texts);

// One English text of the stored-results report.
struct ReportText {
    const char* group;
    const char* key;
    const char* text;
};

// The English texts the stored-results report is written with, as the
// program's message table holds them.
inline constexpr ReportText kReportEnglishTexts[] = {
    {"TimingSessionDialog", "TimeLapsLimit", "Time/Laps limit"},
    {"ManageTimingDlg", "NoneFem", "None"},
    {"TimingSessionDialog", "TimeLimit", "Time limit"},
    {"TimingSessionDialog", "LapsLimit", "Laps limit"},
    {"Main", "Drivers", "Drivers"},
    {"TimingEvents", "on", "on"},
    {"FastLapsDlg", "Practice", "Practice"},
    {"ChampionshipsDlg", "SimpleRace", "Simple Race"},
    {"ChampionshipsDlg", "EliminationRace", "Elimination Race"},
    {"ChampionshipsDlg", "Clubrace", "Club Race"},
    {"EditTrackDlg", "Lane", "Lane"},
    {"TimingEvents", "Wins", "Win(s)"},
    {"FastLapsDlg", "Laps", "Laps"},
    {"TimingEvents", "TotalTime", "Total time"},
    {"TimingEvents", "BestLaps", "Best laptimes"},
    {"TimingEvents", "BestAvgs", "Best average times"},
    {"TimingEvents", "PitStops", "Pit stops"},
};

} // namespace kv::test
