/*
 * Builds a default track plus Club and Home, each with fast laps. It checks that the lookup names
 * only the tracks whose best lap belongs to the asked-for driver.
 */
#include "shell/TrackRecords.h"

#include <gtest/gtest.h>

#include "model/Tracks.h"
#include "support/ProgramLists.h"

namespace TrackRecordsTest {

using namespace kv;

TEST(TrackRecords, NamesTheTracksWhoseRecordHolderIsTheRecord)
{
    // The lists are reset around the test, and Tracks() is cleared at both ends so the global
    // track list starts and ends empty.
    test::ProgramListsReset lists;
    Tracks().Clear();
    ASSERT_NE(Tracks().AddDefaultTrack(), nullptr);
    TTrack* club = Tracks().AddTrack("Club", 4);
    TTrack* home = Tracks().AddTrack("Home", 2);
    ASSERT_NE(club, nullptr);
    ASSERT_NE(home, nullptr);
    TFastLap best;
    best.LapTime = 4000;
    best.Material.Driver = 2;
    TFastLap slower = best;
    slower.LapTime = 4500;
    slower.Material.Driver = 3;
    club->FastLaps.Append(best);
    club->FastLaps.Append(slower);
    home->FastLaps.Append(slower);

    const TTrackListRecordLookup records;
    EXPECT_EQ(records.TracksWithRecordOf(TMasterDataKind::Driver, 2), std::vector<std::string>{"Club"});
    // Driver 3 holds Home, where his lap is the only one, but not Club, where driver 2 is faster.
    // When no track matches, the text is empty.
    EXPECT_EQ(RecordListText(records, TMasterDataKind::Driver, 3), "Home");
    EXPECT_EQ(RecordListText(records, TMasterDataKind::Car, 1), "");
    Tracks().Clear();
}

} // namespace TrackRecordsTest
