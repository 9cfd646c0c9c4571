// Championship records and their data-file section.
#include "results/Championships.h"

#include <gtest/gtest.h>

#include "ResultsFixture.h"
#include "core/BBuffer.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "results/ChampionshipRaces.h"
#include "support/ByteBuilder.h"
#include "support/ManualClock.h"
#include "support/StreamBytes.h"

namespace kv::test {
namespace ChampionshipsTest {

using Bytes = std::vector<uint8_t>;

// Runs TChampionships::Save into a fresh buffer through the fixture's Written helper and returns
// the bytes. Tests then compare them with a ByteBuilder sequence that spells out the expected
// format.
Bytes SectionBytes(const TChampionships& list)
{
    return Written([&](TBBuffer& b) { list.Save(b); });
}

void LoadSection(TChampionships& list, const Bytes& bytes)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    list.Load(b);
    // Load must consume the whole input. The check fails both when the reader stops early and when
    // an expected byte sequence carries trailing bytes that the reader never asks for.
    EXPECT_TRUE(b.AtEnd());
}

// The stored form of a race, field by field; `places` entries of which the
// first two hold names.
ByteBuilder& RaceBytes(ByteBuilder& bb, uint8_t kind, int32_t places, uint8_t fastestPlace = 2)
{
    bb.S("Spring").I(738000).B(kind).I(places);
    for (int32_t p = 1; p <= places; ++p) {
        bb.S(p == 1 ? "Anna" : p == 2 ? "Ben" : "");
        // Points fall from 8 at place 1 to 1 at place 8, then stay 0 (place 3 gets 6). A race
        // written by the elimination test's SetPlace loop therefore matches these bytes exactly.
        bb.B(static_cast<uint8_t>(p <= 8 ? 9 - p : 0));
    }
    // After the places come the track name, the fastest lap of 7345 and the fastest-lap place. The
    // fastest-lap place defaults to 2, so a test can store a value the reader refuses.
    return bb.S("Club track").I(7345).B(fastestPlace);
}

// Writes the championship tail: a point count, then 29 down to 15 for places 1 to 15, then 4
// fastest-lap points. Entries past 15 hold 99, so a reader that kept one instead of skipping it
// would show up in Points.
ByteBuilder& TailBytes(ByteBuilder& bb, int32_t points)
{
    bb.I(points);
    for (int32_t p = 1; p <= points; ++p)
        bb.B(static_cast<uint8_t>(p <= 15 ? 30 - p : 99));
    return bb.B(4);
}

class Championship : public ResultsTest {};

TEST_F(Championship, AChampionshipWithoutRacesIsWrittenAsTheFormatSays)
{
    TChampionships list;
    ASSERT_TRUE(list.Add("Winter Cup"));
    ByteBuilder bb;
    // Count byte 1, the name, 0 races and 15 point entries follow, so a new championship starts
    // with the table 10, 8, 6, 5, 4, 3, 2, 1 and seven zeros.
    bb.B(1).S("Winter Cup").B(0).I(15);
    for (uint8_t p : {10, 8, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0})
        bb.B(p);
    // The fastest-lap points of a new championship are 0.
    bb.B(0);
    EXPECT_EQ(SectionBytes(list), bb.V());
}

TEST_F(Championship, ARaceIsWrittenFieldByFieldAndReadBack)
{
    TChampionships list;
    ASSERT_TRUE(list.Add("Cup"));
    TChampionship& c = list.Items(1);
    c.FastestLapPoints = 4;
    // Places 1 to 15 get 29 down to 15, the same values TailBytes writes.
    for (int p = 1; p <= 15; ++p)
        c.Points[static_cast<size_t>(p - 1)] = static_cast<uint8_t>(30 - p);
    ASSERT_TRUE(c.AddRace("Spring", 738000, "Club track", kRaceKindElimination));
    TChampionshipRace& r = c.Races(1);
    for (int p = 1; p <= 15; ++p)
        r.SetPlace(p, p == 1 ? "Anna" : p == 2 ? "Ben" : "", static_cast<uint8_t>(p <= 8 ? 9 - p : 0));
    r.FastestLap = 7345;
    r.FastestLapPlace = 2;

    ByteBuilder bb;
    bb.B(1).S("Cup").B(1);
    RaceBytes(bb, kRaceKindElimination, 15);
    TailBytes(bb, 15);
    // ASSERT stops the test here, so the reading half never runs on bytes already known to be
    // wrong. The read list is then compared with operator== as a whole.
    ASSERT_EQ(SectionBytes(list), bb.V());

    TChampionships read;
    LoadSection(read, bb.V());
    EXPECT_EQ(read, list);
}

TEST_F(Championship, StoredCountsAreCheckedAndExtraEntriesSkipped)
{
    // More than 15 places or points keep the first 15; fewer leave the rest
    // empty; the fields after them are still found.
    ByteBuilder bb;
    // The first championship stores 17 places and 16 point entries. The second stores 2 places and
    // 3 point entries, and its fastest-lap place is 1.
    bb.B(2).S("Long").B(1);
    RaceBytes(bb, kRaceKindSimple, 17);
    TailBytes(bb, 16);
    bb.S("Short").B(1);
    RaceBytes(bb, kRaceKindClub, 2, 1);
    TailBytes(bb, 3);

    TChampionships list;
    LoadSection(list, bb.V());
    ASSERT_EQ(list.Count(), 2);
    const TChampionship& longOne = list.Items(1);
    EXPECT_EQ(longOne.Races(1).DriverAt(2), "Ben");
    // Place 15 of the long race would get 9 - 15, which RaceBytes turns into 0. Places 16 and 17
    // are dropped, yet TrackName and FastestLap are still found after them.
    EXPECT_EQ(longOne.Races(1).PointsAt(15), 0);
    EXPECT_EQ(longOne.Races(1).TrackName, "Club track");
    EXPECT_EQ(longOne.Races(1).FastestLap, 7345);
    // Points[14] is place 15: 30 - 15 = 15. The 16th entry (99) is skipped, and the 4 fastest-lap
    // points after it are still read.
    EXPECT_EQ(longOne.Points[14], 15);
    EXPECT_EQ(longOne.FastestLapPoints, 4);
    const TChampionship& shortOne = list.Items(2);
    EXPECT_EQ(shortOne.Races(1).DriverAt(1), "Anna");
    // Place 2 stored 9 - 2 = 7. Place 3 was not stored, so it reads back as an empty name with 0
    // points.
    EXPECT_EQ(shortOne.Races(1).PointsAt(2), 7);
    EXPECT_EQ(shortOne.Races(1).DriverAt(3), "");
    EXPECT_EQ(shortOne.Races(1).PointsAt(3), 0);
    EXPECT_EQ(shortOne.Races(1).Kind, kRaceKindClub);
    // Three point entries give 29, 28, 27, so Points[2] is 27 and Points[3] stays 0.
    EXPECT_EQ(shortOne.Points[2], 27);
    EXPECT_EQ(shortOne.Points[3], 0);
    // Written again, the place count is 15 (after count, name, race count,
    // race name, date and kind).
    EXPECT_EQ(SectionBytes(list)[1 + 5 + 1 + 7 + 4 + 1], 15);
}

// Each case breaks one rule of the reader. The list first holds "Kept", and after EReadError it
// must still hold exactly that entry, so Load may not replace the list part way through.
TEST_F(Championship, DamagedSectionsAreRefusedAndTheListStays)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Builds a one-championship section whose races are all identical copies. Every argument can
    // be set to an invalid value while the rest stay valid.
    auto one = [](uint8_t kind, int32_t places, uint8_t fastestPlace, int32_t points, uint8_t raceCount = 1) {
        ByteBuilder bb;
        bb.B(1).S("Cup").B(raceCount);
        for (uint8_t r = 0; r < raceCount; ++r)
            RaceBytes(bb, kind, places, fastestPlace);
        TailBytes(bb, points);
        return bb.V();
    };
    ByteBuilder tooMany;
    // 33 championships, each with no races and a full 15-entry point table, so the count alone is
    // what the reader refuses.
    tooMany.B(33);
    for (int c = 0; c < 33; ++c)
        TailBytes(tooMany.S("C").B(0), 15);
    Bytes truncated = one(kRaceKindSimple, 15, 2, 15);
    // Dropping the last byte removes the fastest-lap points, so the reader runs out of input on
    // the final field.
    truncated.pop_back();
    const Case cases[] = {
        {"33 championships", tooMany.V()},
        {"201 races", one(kRaceKindSimple, 15, 2, 15, 201)},
        {"kind 0", one(0, 15, 2, 15)},
        {"kind 4", one(4, 15, 2, 15)},
        {"fastest-lap place 16", one(kRaceKindSimple, 15, 16, 15)},
        {"negative place count", one(kRaceKindSimple, -1, 2, 15)},
        {"negative points count", one(kRaceKindSimple, 15, 2, -1)},
        {"truncated", truncated},
    };
    for (const Case& c : cases) {
        TChampionships list;
        ASSERT_TRUE(list.Add("Kept"));
        TBBuffer b;
        b.OpenReadMemory(c.bytes);
        EXPECT_THROW(list.Load(b), EReadError) << c.what;
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list.Items(1).Name, "Kept") << c.what;
    }
}

TEST_F(Championship, ARaceIsCompletedOnlyByItsFirstPlace)
{
    TChampionshipRace r("R", 1, kRaceKindSimple, "T");
    r.SetPlace(2, "Ben", 8);
    // Place 2 alone does not complete the race.
    EXPECT_FALSE(r.IsCompleted());
    r.SetPlace(1, "Anna", 10);
    r.FastestLap = 5000;
    r.FastestLapPlace = 2;
    EXPECT_TRUE(r.IsCompleted());
    // ClearResult empties the names only: completion goes back to false, while the points,
    // FastestLap and FastestLapPlace stay as they were.
    r.ClearResult();
    EXPECT_FALSE(r.IsCompleted());
    EXPECT_EQ(r.DriverAt(2), "");
    EXPECT_EQ(r.PointsAt(1), 10);
    EXPECT_EQ(r.FastestLap, 5000);
    EXPECT_EQ(r.FastestLapPlace, 2);
}

TEST_F(Championship, FindByNameGivesTheLaterOfTwoEqualNames)
{
    TChampionships list;
    for (const char* n : {"A", "B", "A"})
        ASSERT_TRUE(list.Add(n));
    // FindByName returns a 1-based index and the later of two equal names. It compares
    // case-sensitively, and 0 means not found.
    EXPECT_EQ(list.FindByName("A"), 3);
    EXPECT_EQ(list.FindByName("a"), 0);
    // The second argument is the index to ignore. With 0 nothing is ignored, so "B" at index 2 is
    // found; with 2, "B" is excluded and nothing else matches.
    EXPECT_TRUE(list.NameExistsElsewhere("B", 0));
    EXPECT_FALSE(list.NameExistsElsewhere("B", 2));
}

TEST_F(Championship, CleanUpKeepsTheCompletedRacesInOrder)
{
    TChampionship c("Cup");
    for (const char* n : {"one", "two", "three", "four"})
        ASSERT_TRUE(c.AddRace(n, 1, "T", kRaceKindSimple));
    c.Races(1).SetPlace(1, "Anna", 10);
    c.Races(4).SetPlace(1, "Ben", 10);
    // Races 1 and 4 have a first place, so the first uncompleted race is 2.
    EXPECT_EQ(c.FirstUncompletedRace(), 2);
    c.DeleteUncompletedRaces();
    ASSERT_EQ(c.RaceCount(), 2);
    EXPECT_EQ(c.Races(1).Name, "one");
    EXPECT_EQ(c.Races(2).Name, "four");
    // With only completed races left, FirstUncompletedRace returns 0.
    EXPECT_EQ(c.FirstUncompletedRace(), 0);
}

TEST_F(Championship, CapacitiesRefuseQuietly)
{
    TChampionships list;
    for (int i = 1; i <= kMaxChampionships; ++i)
        ASSERT_TRUE(list.Add("C" + std::to_string(i)));
    // At capacity Add returns false rather than throwing, and the count stays unchanged.
    EXPECT_FALSE(list.Add("One too many"));
    EXPECT_EQ(list.Count(), kMaxChampionships);

    TChampionship& c = list.Items(1);
    for (int i = 1; i <= kMaxChampionshipRaces; ++i)
        ASSERT_TRUE(c.AddRace("R", i, "T", kRaceKindSimple));
    EXPECT_FALSE(c.AddRace("R", 0, "T", kRaceKindSimple));
    EXPECT_EQ(c.RaceCount(), kMaxChampionshipRaces);
    // Merging beyond 200 races changes nothing.
    ASSERT_TRUE(list.Items(2).AddRace("R", 1, "T", kRaceKindSimple));
    EXPECT_THROW(list.Merge(1, 2), ERangeError);
    EXPECT_EQ(list.Count(), kMaxChampionships);
    EXPECT_EQ(c.RaceCount(), kMaxChampionshipRaces);
}

TEST_F(Championship, ARaceOfAKindTheReaderRefusesIsNotAdded)
{
    TChampionships list;
    ASSERT_TRUE(list.Add("Cup"));
    TChampionship& c = list.Items(1);
    for (uint8_t kind : {uint8_t(0), uint8_t(4), uint8_t(255)})
        EXPECT_FALSE(c.AddRace("R", 1, "T", kind)) << int(kind);
    EXPECT_EQ(c.RaceCount(), 0);
    for (uint8_t kind : {kRaceKindSimple, kRaceKindElimination, kRaceKindClub})
        EXPECT_TRUE(c.AddRace("R", 1, "T", kind)) << int(kind);
    // What was added can always be read back.
    TChampionships read;
    LoadSection(read, SectionBytes(list));
    EXPECT_EQ(read, list);
}

TEST_F(Championship, NamesAreCutToTheirFields)
{
    TChampionships list;
    ASSERT_TRUE(list.Add("A championship name of thirty"));
    // The championship name is cut to 20 characters; race names are cut to 20 and track names to
    // 40.
    EXPECT_EQ(list.Items(1).Name, "A championship name ");
    ASSERT_TRUE(list.Items(1).AddRace("A race name beyond twenty", 1, std::string(45, 't'), kRaceKindClub));
    EXPECT_EQ(list.Items(1).Races(1).Name, "A race name beyond t");
    EXPECT_EQ(list.Items(1).Races(1).TrackName, std::string(40, 't'));
}

TEST_F(Championship, MergeAppendsAndKeepsTheTargetsPlace)
{
    TChampionships list;
    for (const char* n : {"First", "Second", "Third"})
        ASSERT_TRUE(list.Add(n));
    list.Items(1).AddRace("f1", 1, "T", kRaceKindSimple);
    list.Items(1).Races(1).SetPlace(1, "Anna", 10);
    list.Items(1).Races(1).FastestLap = 4321;
    list.Items(3).AddRace("t1", 1, "T", kRaceKindClub);
    // Merging a championship into itself throws, and the list stays at 3.
    EXPECT_THROW(list.Merge(2, 2), ERangeError) << "not into itself";
    EXPECT_EQ(list.Count(), 3);
    // The source stands before the target: the target moves up one place.
    EXPECT_EQ(list.Merge(3, 1), 2);
    ASSERT_EQ(list.Count(), 2);
    const TChampionship& third = list.Items(2);
    EXPECT_EQ(third.Name, "Third");
    ASSERT_EQ(third.RaceCount(), 2);
    EXPECT_EQ(third.Races(2).Name, "f1");
    // The merged race keeps its result and fastest lap, not only its name.
    EXPECT_EQ(third.Races(2).DriverAt(1), "Anna");
    EXPECT_EQ(third.Races(2).FastestLap, 4321);
    // The source after the target: the target stays where it is.
    EXPECT_EQ(list.Merge(1, 2), 1);
    EXPECT_EQ(list.Items(1).RaceCount(), 2);
}

TEST_F(Championship, RaceListRowShowsKindDateAndCompletion)
{
    TChampionshipRace r("Spring", 730120, kRaceKindElimination, "Club track");
    // The row holds the given row number, name, kind text, track, date text and "No" for not
    // completed. Day number 730120 shows as Sat, 1.1.2000.
    EXPECT_EQ(r.ListItem(3),
              (std::vector<std::string>{"3", "Spring", "Elimination Race", "Club track", "Sat, 1.1.2000", "No"}));
    r.SetPlace(1, "Anna", 10);
    // Setting place 1 completes the race, so the last cell becomes "Yes".
    EXPECT_EQ(r.ListItem(3).back(), "Yes");
}

TEST_F(Championship, TodayIsADayNumberFromTheFirstOfJanuaryOfYearOne)
{
    ManualTimeBase time(0.75);  // 30 December 1899, 18:00
    // The clock value 0.75 is the 30 December 1899 at 18:00, counted as whole day number 693594;
    // the time of day does not move it.
    EXPECT_EQ(TodayRaceDate(time.base), 693594);
    time.clock.SetWall(EncodeDate(1, 1, 1));
    // 1 January of year 1 is day 1, not day 0.
    EXPECT_EQ(TodayRaceDate(time.base), 1);
}

} // namespace ChampionshipsTest
} // namespace kv::test
