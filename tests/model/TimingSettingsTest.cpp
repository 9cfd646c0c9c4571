/*
 * Tests the two settings changes that reach into the track list: lowering the maximum of saved
 * fast laps and changing lane lengths, plus parsing of typed lane lengths. The fixture registers
 * each needed message with its own key as the text, so ui.Texts() shows which question was asked,
 * and ui.Answer scripts the reply that decides whether anything is applied. TrackWithLaps fills
 * either the default track (empty name) or a named one with single laps, then average laps.
 */
#include "model/TimingSettings.h"

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {
namespace TimingSettingsTest {

class TimingSettingsTest : public test::ModelTest {
protected:
    TimingSettingsTest() : tracks(&systems)
    {
        msgs.Set("ChampionshipsDlg", "Default", "Default-Track");
        msgs.Set("ManageTimingDlg", "MoreLapsSaved", "MoreLapsSaved");
        msgs.Set("ManageGlobalsDlg", "LaneLengthChanged", "LaneLengthChanged");
    }

    // Every lap has the same time; only lane and type vary.
    static TFastLap Lap(uint8_t lane, uint8_t type = kFastLapSingle)
    {
        TFastLap r;
        r.LapTime = 1000;
        r.Lane = lane;
        r.Type = type;
        return r;
    }

    TTrack& TrackWithLaps(const std::string& name, int singles, int averages = 0)
    {
        // An empty name gives the default track; i % 2 alternates lanes 1, 2, 1, 2. Six singles
        // therefore give three per lane, which is why a lane-length change later leaves exactly 3.
        TTrack* t = name.empty() ? tracks.AddDefaultTrack() : tracks.AddTrack(name, 2);
        for (int i = 0; i < singles; ++i)
            t->FastLaps.Append(Lap(static_cast<uint8_t>(1 + i % 2)));
        for (int i = 0; i < averages; ++i)
            t->FastLaps.Append(Lap(1, kFastLapAverage));
        return *t;
    }

    TTrackSystems systems;
    TTracks tracks;
    TKVGlobals globals;
};

// The default track holds 40 + 2 = 42 laps, more than 30, so the question is asked. No keeps every
// lap and the old maximum. Yes trims the default track to 30 and leaves Club's 20, which already
// fit.
TEST_F(TimingSettingsTest, ALowerMaximumTrimsEveryTrackOnlyAfterAYes)
{
    TTrack& first = TrackWithLaps("", 40, 2);
    TTrack& second = TrackWithLaps("Club", 20);
    ui.Answer(ModalResult::No);
    EXPECT_FALSE(ChangeMaxNumFastLaps(tracks, globals, 30));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"MoreLapsSaved"});
    EXPECT_EQ(first.FastLaps.Count(), 42);
    EXPECT_EQ(globals.MaxNumFastLaps, TKVGlobals{}.MaxNumFastLaps);

    ui.Clear();
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(ChangeMaxNumFastLaps(tracks, globals, 30));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"MoreLapsSaved"});
    EXPECT_EQ(first.FastLaps.Count(), 30);
    EXPECT_EQ(second.FastLaps.Count(), 20);
    EXPECT_EQ(globals.MaxNumFastLaps, 30);
}

// When no track holds more laps than the new maximum, it is stored without a question.
TEST_F(TimingSettingsTest, AMaximumEveryTrackKeepsIsTakenWithoutAQuestion)
{
    TrackWithLaps("", 20);
    EXPECT_TRUE(ChangeMaxNumFastLaps(tracks, globals, 20));
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(globals.MaxNumFastLaps, 20);
}

TEST_F(TimingSettingsTest, TypedLaneLengths)
{
    // Lengths are whole millimetres from 1 to 500000. Halves go to the even number (12.5 gives 12,
    // 13.5 gives 14). 0.9 is refused rather than rounded to 1, and zero, negative, non-numeric and
    // empty input give no value.
    const struct {
        std::string text;
        std::optional<int32_t> mm;
    } cases[] = {
        {"12500", 12500},        {"1", 1},               {"12.5", 12},           {"13.5", 14},
        {"500000", 500000},      {"500001", std::nullopt}, {"0.9", std::nullopt}, {"0", std::nullopt},
        {"-5", std::nullopt},    {"abc", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedLaneLength(c.text), c.mm) << c.text;
}

TEST_F(TimingSettingsTest, ChangedLaneLengthsDropThatLanesDefaultTrackLapsAfterOK)
{
    TTrack& standard = TrackWithLaps("", 6);
    TTrack& club = TrackWithLaps("Club", 6);
    // Unset entries mean no change. Lane 1 is typed with its current value, so nothing differs:
    // false is returned and no question is asked.
    std::array<std::optional<int32_t>, kLaneCount> typed{};
    typed[0] = globals.LaneLengths[0];
    EXPECT_FALSE(ChangeLaneLengths(tracks, globals, typed));
    EXPECT_TRUE(ui.Texts().empty());

    typed[1] = 12345;
    ui.Answer(ModalResult::Cancel);
    EXPECT_FALSE(ChangeLaneLengths(tracks, globals, typed));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"LaneLengthChanged"});
    EXPECT_EQ(globals.LaneLengths[1], TKVGlobals{}.LaneLengths[1]);
    EXPECT_EQ(standard.FastLaps.Count(), 6);

    // After OK only lane 2 takes the new length, and only the default track loses its lane-2 laps:
    // 6 becomes 3, while Club keeps all 6.
    ui.Answer(ModalResult::OK);
    EXPECT_TRUE(ChangeLaneLengths(tracks, globals, typed));
    EXPECT_EQ(globals.LaneLengths[1], 12345);
    EXPECT_EQ(globals.LaneLengths[0], TKVGlobals{}.LaneLengths[0]);
    EXPECT_EQ(standard.FastLaps.Count(), 3);
    EXPECT_EQ(club.FastLaps.Count(), 6);
}

} // namespace TimingSettingsTest
} // namespace kv
