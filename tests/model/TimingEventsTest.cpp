/*
 * Tests the timing-event list and single events: the caps of kMaxTimingEvents events and
 * kMaxEventCompetitors competitors, how deleting or renumbering master data rewrites competitor
 * material, date texts, the byte stream in its eight-lane and four-lane forms, and the text
 * report. Stream tests build the expected bytes with ByteBuilder and load them through a TBBuffer
 * opened on memory. They check the fields and that the buffer was read to its end, then compare
 * SaveToBuffer output with the same bytes. Report tests keep a ReportTexts alive while calling
 * Report, so the message table holds the English report texts and drivers and cars print as
 * numbered names.
 */
#include "model/TimingEvents.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "model/ModelBytes.h"
#include "model/TestMessages.h"
#include "support/TestTexts.h"

namespace kv {
namespace TimingEventsTest {

using test::ByteBuilder;
using test::Written;

// Names drivers "D<n>" and cars "C<n>" so report lines can be matched exactly; driver index 0
// gives "n/a", which the practice test uses for a competitor with no driver.
class ReportSource final : public IEventReportSource {
public:
    std::string DriverText(int index) const override { return index == 0 ? "n/a" : "D" + std::to_string(index); }
    std::string CarText(int index) const override { return "C" + std::to_string(index); }
};

class ReportTexts {
public:
    // Loads every entry of kReportEnglishTexts into its own ScopedMessages, so the program's table
    // is replaced for this object's lifetime and restored when the test ends.
    ReportTexts()
    {
        for (const test::ReportText& t : test::kReportEnglishTexts)
            m_messages.Set(t.group, t.key, t.text);
    }

private:
    test::ScopedMessages m_messages;
};

// Competitor i drives driver i and is marked Active, so in a report competitor i appears as "Di"
// on lane i.
TTimingEvent EventWith(uint8_t kind, int competitors)
{
    TTimingEvent e;
    e.Kind = kind;
    for (int i = 1; i <= competitors; ++i) {
        TTimingEventCompetitor* c = e.AddCompetitor();
        c->Material.Driver = static_cast<uint8_t>(i);
        c->Active = true;
    }
    return e;
}

// The default scale of 32 is what turns 10 km/h into the 320 km/h printed in the practice test.
std::vector<std::string> Report(const TTimingEvent& e, int32_t scale = 32)
{
    std::vector<std::string> lines;
    e.BuildReport(lines, scale, ReportSource());
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Dates 1..250 fill the list and the extra event pushes out date 1, so the 1-based Items(1) now
// holds date 2 and the newest event is last.
TEST(TimingEvents, The251stEventPushesOutTheOldest)
{
    TTimingEvents list;
    for (int k = 1; k <= kMaxTimingEvents; ++k)
        list.AddEvent().Date = k;
    list.AddEvent().Date = 999;
    EXPECT_EQ(list.Count(), 250);
    EXPECT_EQ(list.Items(1).Date, 2);
    EXPECT_EQ(list.Items(250).Date, 999);
}

// On a full event AddCompetitor returns nullptr instead of throwing, and the count stays at 80.
TEST(TimingEvents, The81stCompetitorIsRefused)
{
    TTimingEvent e = EventWith(kEventClubRace, kMaxEventCompetitors);
    EXPECT_EQ(e.AddCompetitor(), nullptr);
    EXPECT_EQ(e.CompetitorCount(), 80);
}

// Deleting driver 2 renumbers material instead of removing competitors: driver 2 becomes 0, driver
// 3 moves down to 2 and driver 1 is unchanged.
TEST(TimingEvents, DeletingADriverKeepsEveryCompetitor)
{
    TTimingEvents list;
    TTimingEvent& e = list.AddEvent();
    for (uint8_t d : {1, 2, 3})
        e.AddCompetitor()->Material.Driver = d;
    list.DeleteMaterial(TMasterDataKind::Driver, 2);
    EXPECT_EQ(e.CompetitorCount(), 3);
    EXPECT_EQ(e.Competitors(1).Material.Driver, 1);
    EXPECT_EQ(e.Competitors(2).Material.Driver, 0);
    EXPECT_EQ(e.Competitors(3).Material.Driver, 2);
}

// Tyres 0..5 plus a second 3 are stored. The exchanges (1,5), (2,3), (3,5) are applied one at a
// time to one copy and collected in a five-entry permutation for the other. Applying the
// permutation's byte map in a single call must give the same list, with tyre 0 and the duplicate
// handled alike.
TEST(TimingEvents, IndexMapEqualsTheExchangesOneByOne)
{
    TTimingEvents one;
    TTimingEvent& e = one.AddEvent();
    for (uint8_t t : {0, 1, 2, 3, 4, 5, 3})
        e.AddCompetitor()->Material.Tyre = t;
    TTimingEvents all = one;
    TIndexPermutation perm(5);
    for (auto [i, j] : {std::pair{1, 5}, {2, 3}, {3, 5}}) {
        perm.Exchange(i, j);
        one.SwapMaterial(TMasterDataKind::Tyre, i, j);
    }
    all.ApplyIndexMap(TMasterDataKind::Tyre, perm.ByteMap());
    EXPECT_EQ(one, all);
}

TEST(TimingEvents, DateTextIsShortDayDayMonthYear)
{
    TTimingEvents list;
    list.AddEvent().Date = 730120;   // 1 January 2000, a Saturday
    std::vector<std::string> texts;
    list.GetDateTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Sat, 1.1.2000"}));
}

// --- Stored forms ----------------------------------------------------------

ByteBuilder CompetitorBytes(bool oldForm)
{
    // Writes one competitor record: eight material bytes, an int and a bool, then the result. The
    // old form stores the result as a whole int, while the current form stores a double as two
    // ints, low word first. The remaining fields follow, so the current form is 8 + 4 + 1 + 8 + 8
    // + 4 + 16 = 49 bytes and the old form is 45.
    ByteBuilder b;
    b.B(4).B(3).B(0).B(0).B(0).B(2).B(0).B(1);   // Driver, Car, ..., Gear
    b.I(8123).Bool(true);
    if (oldForm)
        b.I(17);
    else
        b.I(0).I(0x40311000);   // 17.0625 as a double, little-endian
    b.I(8500).I(12000);          // BestAverage, LapLength
    // The B(2) and I(600000) are the PitStops and TotalTime that the golden test reads back.
    b.Bool(false).Bool(false).B(2).B(0).I(600000).I(0).I(0).I(0);
    return b;
}

ByteBuilder EventBytes(bool oldForm)
{
    // Each of the four per-lane arrays (bools, bytes, ints, ints) has four entries in the old form
    // and eight in the current one.
    const int lanes = oldForm ? 4 : 8;
    ByteBuilder b;
    // Event header: kind byte 1, read back as kEventSimpleRace, the date, a flag, the limit value
    // 20 and another flag.
    b.B(1).I(730121).Bool(true).I(20).Bool(false);
    for (int k = 0; k < lanes; ++k)
        b.Bool(false);
    for (int k = 0; k < lanes; ++k)
        b.B(0);
    for (int k = 0; k < lanes; ++k)
        b.I(0);
    for (int k = 0; k < lanes; ++k)
        b.I(0);
    // The competitor count 2 sets the length of each of the three order arrays that follow, two
    // bytes each.
    b.I(2);
    b.B(2).B(1).B(1).B(2).B(2).B(0);   // FinishOrder, BestLapOrder, BestAverageOrder
    b.Add(CompetitorBytes(oldForm)).Add(CompetitorBytes(oldForm));
    return b;
}

TEST(TimingEventsStream, EightLaneFormGoldenBytes)
{
    // A list is stored as an event count followed by the events.
    const ByteBuilder golden = ByteBuilder().I(1).Add(EventBytes(false));
    EXPECT_EQ(CompetitorBytes(false).V().size(), 49u);
    TBBuffer b;
    b.OpenReadMemory(golden.V());
    TTimingEvents list;
    list.LoadFromBuffer(b);
    EXPECT_TRUE(b.AtEnd());
    ASSERT_EQ(list.Count(), 1);
    const TTimingEvent& e = list.Items(1);
    EXPECT_EQ(e.Kind, kEventSimpleRace);
    EXPECT_EQ(e.LimitValue, 20);
    ASSERT_EQ(e.CompetitorCount(), 2);
    EXPECT_EQ(e.FinishOrder[0], 2);
    EXPECT_EQ(e.BestAverageOrder[1], 0);
    const TTimingEventCompetitor& c = e.Competitors(2);
    EXPECT_EQ(c.Material.Driver, 4);
    EXPECT_EQ(c.Material.Tyre, 2);
    EXPECT_EQ(c.Material.Gear, 1);
    EXPECT_DOUBLE_EQ(c.Result, 17.0625);
    EXPECT_EQ(c.LapLength, 12000);
    EXPECT_EQ(c.PitStops, 2);
    EXPECT_EQ(c.TotalTime, 600000);
    // Saving must give back the golden bytes exactly, so every loaded field, the per-lane arrays
    // included, has to survive the round trip.
    EXPECT_EQ(Written([&](TBBuffer& w) { list.SaveToBuffer(w); }), golden.V());
}

TEST(TimingEventsStream, FourLaneFormReadsWholeResultsAndEmptyUpperLanes)
{
    TBBuffer b;
    b.OpenReadMemory(ByteBuilder().I(1).Add(EventBytes(true)).V());
    TTimingEvents list;
    // LoadFromBufferOld reads the four-lane form: the whole-number result 17 becomes 17.0, and
    // lanes 4 to 7 of the reserved arrays are filled with false and 0.
    list.LoadFromBufferOld(b);
    EXPECT_TRUE(b.AtEnd());
    const TTimingEvent& e = list.Items(1);
    EXPECT_EQ(e.Competitors(1).Result, 17.0);
    for (int k = 4; k < 8; ++k) {
        EXPECT_FALSE(e.ReservedBools[static_cast<size_t>(k)]);
        EXPECT_EQ(e.ReservedInts[static_cast<size_t>(k)], 0);
    }
}

// Four damaged inputs: an event count over 250, a competitor count over 80, an order entry naming
// a missing competitor, and a stream cut three bytes short. Each must throw EReadError and leave
// the list equal to its earlier one-event contents.
TEST(TimingEventsStream, DamagedListsAreRefusedAndChangeNothing)
{
    // One event's fixed part up to its competitor count: 11 + 80 bytes.
    const auto header = [] {
        ByteBuilder b = ByteBuilder().I(1).B(0).I(0).Bool(false).I(0).Bool(false);
        for (int k = 0; k < 80; ++k)
            b.B(0);
        return b;
    };
    // With one competitor, the order value 3 names a competitor that does not exist.
    const ByteBuilder badOrder = header().I(1).B(3);   // one competitor, finish order names competitor 3
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"251 events", ByteBuilder().I(251).V()},
        {"81 competitors", header().I(81).V()},
        {"order entry beyond the competitors", badOrder.V()},
        {"cut short", ByteBuilder().I(1).Add(EventBytes(false)).Truncated(3)},
    };
    for (const auto& [name, bytes] : cases) {
        TTimingEvents list;
        list.AddEvent().Date = 5;
        const TTimingEvents before = list;
        TBBuffer b;
        b.OpenReadMemory(bytes);
        EXPECT_THROW(list.LoadFromBuffer(b), EReadError) << name;
        EXPECT_EQ(list, before) << name;
    }
}

// --- Report ----------------------------------------------------------------

TEST(TimingEventReport, SimpleRacePrintsOnlyFilledFinishPositions)
{
    // FinishOrder fills only positions 1 and 2, so no line is printed for position 3. Both 12.5
    // and 11.5 print as 12, so halves go to the even whole number.
    ReportTexts texts;
    TTimingEvent e = EventWith(kEventSimpleRace, 3);
    e.FinishOrder[0] = 3;
    e.FinishOrder[1] = 1;
    e.Competitors(3).Result = 12.5;
    e.Competitors(1).Result = 11.5;
    const auto lines = Report(e);
    EXPECT_TRUE(HasLine(lines, "1. D3 on Lane 3 ........ 12"));
    EXPECT_TRUE(HasLine(lines, "2. D1 on Lane 1 ........ 12"));
    EXPECT_FALSE(HasLine(lines, "3. D2 on Lane 2 ........ 0"));
    EXPECT_TRUE(HasLine(lines, "Pit stops:"));
}

// The first report line depends on the kind. Practice prints no limit, and a time limit of 3723000
// prints as 01:02:03 (3723 s is 1 h 2 min 3 s). A lap limit prints as a count, and an elimination
// race has no limit line, so its report starts with the drivers heading.
TEST(TimingEventReport, LimitLineByKind)
{
    ReportTexts texts;
    struct Case {
        uint8_t kind;
        bool limited;
        bool isTime;
        int32_t value;
        std::string first;
    };
    for (const Case& c : {Case{kEventPractice, false, false, 0, "Time/Laps limit: None"},
                          Case{kEventSimpleRace, true, true, 3723000, "Time limit: 01:02:03"},
                          Case{kEventClubRace, true, false, 40, "Laps limit: 40"},
                          Case{kEventElimination, true, false, 40, "Drivers:"}}) {
        TTimingEvent e = EventWith(c.kind, 1);
        e.Limited = c.limited;
        e.LimitIsTime = c.isTime;
        e.LimitValue = c.value;
        EXPECT_EQ(Report(e).front(), c.first) << int(c.kind);
    }
}

TEST(TimingEventReport, EliminationRaceHasNoTimeSections)
{
    // In an elimination race the result is a win count, and none of the time-based sections are
    // printed.
    ReportTexts texts;
    TTimingEvent e = EventWith(kEventElimination, 2);
    e.Competitors(2).Result = 3;
    const auto lines = Report(e);
    EXPECT_TRUE(HasLine(lines, "D2 on Lane 2 ........ 3 Win(s)"));
    for (const char* absent : {"Total time:", "Best laptimes:", "Best average times:", "Pit stops:"})
        EXPECT_FALSE(HasLine(lines, absent)) << absent;
}

TEST(TimingEventReport, ClubRaceResultByLimit)
{
    // With a time limit, a club race result is a lap count with two decimals. With a lap limit it
    // is a time: 65123.4 prints as 01:05:123, that is 1 min 5 s 123 with the fraction dropped.
    ReportTexts texts;
    TTimingEvent e = EventWith(kEventClubRace, 1);
    e.Competitors(1).Result = 12.5;
    e.LimitIsTime = true;
    EXPECT_TRUE(HasLine(Report(e), "D1.....12.50 Laps"));
    e.LimitIsTime = false;
    e.Competitors(1).Result = 65123.4;
    EXPECT_TRUE(HasLine(Report(e), "D1.....01:05:123"));
}

TEST(TimingEventReport, PracticeSpeedsAndUnknownDriver)
{
    // Competitor 2 has driver 0, so the drivers list shows the source's "n/a" while the best-lap
    // line shows "---". Its best lap of 0 prints 0.0 speeds.
    ReportTexts texts;
    TTimingEvent e = EventWith(kEventPractice, 2);
    e.Competitors(1).Material.Car = 7;
    e.Competitors(2).Material.Driver = 0;
    e.Competitors(1).BestLap = 3600;
    e.Competitors(1).LapLength = 10000;   // 10 km/h, 320 at scale 32
    e.BestLapOrder[0] = 1;
    e.BestLapOrder[1] = 2;   // best lap 0: speeds 0.0
    const auto lines = Report(e);
    EXPECT_TRUE(HasLine(lines, "D1 on C7"));
    EXPECT_TRUE(HasLine(lines, "n/a"));
    EXPECT_TRUE(HasLine(lines, "Lane 1, D1: 0:03:600 ........ 10.0 km/h (320.0 km/h)"));
    EXPECT_TRUE(HasLine(lines, "Lane 2, ---: 0:00:000 ........  0.0 km/h ( 0.0 km/h)"));
    EXPECT_TRUE(HasLine(lines, "Practice"));
    EXPECT_FALSE(HasLine(lines, "Pit stops:"));
}

} // namespace TimingEventsTest
} // namespace kv
