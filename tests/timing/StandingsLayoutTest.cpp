/*
 * Tests two steps of the standings window. StandingsEntries turns a timing session's standings
 * into one row per position, with a lane, a name text carrying the place, a gap text and a
 * visibility flag. ArrangeStandings turns label sizes into pixel positions for the labels, the
 * separators, the OK button or radio group, and the client size. The fixture gives each test a new
 * session. Input fixes every size, so each expected coordinate below can be worked out by hand
 * from those numbers.
 */
#include "timing/StandingsLayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/MyMath.h"

namespace kv::test {
namespace StandingsLayoutTest {

// Name callback handed to StandingsEntries: driver 15 becomes "D15". This lets the name texts be
// checked exactly.
std::string Driver(int d)
{
    return "D" + std::to_string(d);
}

class StandingsTest : public ::testing::Test {
protected:
    // Each test owns a new session, so lanes set up in one test cannot reach another.
    StandingsTest() : session(std::make_unique<TTimingSessionData>()) {}

    // The captions "Lane" and "Laps" come back in the results: preview rows read "Lane 2" and a
    // lapped gap reads "1 Laps". With no arguments, preview is off and no lanes are checked.
    std::array<TStandingsEntry, kSessionLaneCount> Entries(bool preview = false, TLaneFlagSet previewLanes = {})
    {
        return StandingsEntries(*session, preview, previewLanes, "Lane", "Laps", &Driver);
    }

    std::unique_ptr<TTimingSessionData> session;
};

TEST_F(StandingsTest, RaceGapsAreLapsBehindOrTimeBehind)
{
    // The test treats Mode 1 as the race case, where gaps are laps or time behind.
    session->Mode = 1;
    for (int lane : {2, 5, 7}) {
        session->Lanes(lane).Active = true;
        // Each driver number is its lane plus 10, so lane 5 shows as D15 and lane 7 as D17.
        session->Lanes(lane).Material.Driver = static_cast<uint8_t>(lane + 10);
    }
    session->Lanes(5).LapCount = 10;
    session->Lanes(5).TotalTime = 50000;
    session->Lanes(2).LapCount = 10;
    session->Lanes(2).TotalTime = 51250;
    session->Lanes(7).LapCount = 9;
    // Standings lists lanes by place, and zeros fill the unused places. That is why the fourth row
    // has lane 0 and is hidden.
    session->Standings = {5, 2, 7, 0, 0, 0, 0, 0};
    const auto e = Entries();
    // Lane 5 leads and keeps its own labels in the first row.
    EXPECT_EQ(e[0].Lane, 5);
    EXPECT_EQ(e[0].NameText, " 1. D15");
    EXPECT_EQ(e[0].GapText, "---");
    // Lane 2 has as many laps as the leader, so its gap is the time difference: 51250 - 50000 =
    // 1250, formatted by LapTimeToText.
    EXPECT_EQ(e[1].GapText, LapTimeToText(1250));
    EXPECT_EQ(e[2].NameText, " 3. D17");
    // Lane 7 is one lap short (10 - 9), so its gap counts laps with the "Laps" caption, and its
    // total time is not used.
    EXPECT_EQ(e[2].GapText, "1 Laps");
    EXPECT_EQ(e[3].Lane, 0);
    EXPECT_FALSE(e[3].Visible);
}

TEST_F(StandingsTest, PracticeGapIsTheDifferenceOfBestLapsAndInactiveLanesAreHidden)
{
    session->Mode = kModePractice;
    session->Lanes(1).Active = true;
    session->Lanes(1).BestLap = 4000;
    session->Lanes(3).Active = true;
    session->Lanes(3).BestLap = 4321;
    session->Standings = {1, 3, 4, 0, 0, 0, 0, 0};
    const auto e = Entries();
    // In practice the gap is the difference of best laps: 4321 - 4000 = 321.
    EXPECT_EQ(e[1].GapText, LapTimeToText(321));
    // Lane 4 is listed in the standings but is not active. Its row keeps the lane number and is
    // only hidden.
    EXPECT_EQ(e[2].Lane, 4);
    EXPECT_FALSE(e[2].Visible);
}

TEST_F(StandingsTest, PreviewShowsTheCheckedLanesInLaneOrder)
{
    // TLaneFlagSet is indexed from zero: index 1 is lane 2 and index 5 is lane 6.
    TLaneFlagSet lanes{};
    lanes[1] = lanes[5] = true;
    // In preview the rows follow lane order, not Standings, which is empty here. Unchecked lane 1
    // is hidden, while checked lane 2 gets the "Lane" caption and a sample gap of 1000.
    const auto e = Entries(true, lanes);
    EXPECT_FALSE(e[0].Visible);
    EXPECT_EQ(e[1].Lane, 2);
    EXPECT_EQ(e[1].NameText, "Lane 2");
    EXPECT_EQ(e[1].GapText, LapTimeToText(1000));
    EXPECT_TRUE(e[5].Visible);
}

// Positions 0 to visible-1 are marked visible. Name labels are 100, 110, 120, ... wide and 30
// high, and gap labels are 60 by 12. The radio group is 150 by 40 and OK is 75 by 25.
TStandingsInput Input(bool final, bool vertical, int visible)
{
    TStandingsInput in;
    in.Final = final;
    in.Vertical = vertical;
    for (int p = 0; p < visible; ++p) {
        in.Visible[static_cast<size_t>(p)] = true;
        in.NameSize[static_cast<size_t>(p)] = {100 + 10 * p, 30};
        in.GapSize[static_cast<size_t>(p)] = {60, 12};
    }
    in.RadioSize = {150, 40};
    in.OkSize = {75, 25};
    return in;
}

TEST(ArrangeStandings, VerticalFinal)
{
    // Final standings are vertical here even with a second argument of 1, while live standings are
    // vertical with 0 and horizontal with 1.
    EXPECT_TRUE(StandingsVertical(true, 1));
    const TStandingsGeometry g = ArrangeStandings(Input(true, true, 2));
    // Vertical: the first name sits at (4, 8), and its gap sits below at 8 + 30 + 4 = 42.
    EXPECT_EQ(g.NamePos[0], (TPoint{4, 8}));
    EXPECT_EQ(g.GapPos[0], (TPoint{4, 42}));
    // 42 + 12 + 4, then the separator, + 4.
    ASSERT_EQ(g.Separators.size(), 2u);
    EXPECT_EQ(g.Separators[0].top, 58);
    // The next name starts 4 below the separator at 58, so at 62. Its gap is at 62 + 30 + 4 = 96.
    EXPECT_EQ(g.NamePos[1], (TPoint{4, 62}));
    EXPECT_EQ(g.GapPos[1], (TPoint{4, 96}));
    EXPECT_TRUE(g.OkVisible);
    EXPECT_FALSE(g.RadioVisible);
    // The last gap ends at 96 + 12 = 108, and OK sits 8 below that.
    EXPECT_EQ(g.Ok.top, 108 + 8);
    EXPECT_EQ(g.Client.height, g.Ok.bottom + 4);
    // The widest label is the second name at 110, plus 16, giving 126.
    EXPECT_EQ(g.Client.width, 110 + 16);
    // OK is centred in the client width: (126 - 75) / 2 = 25.
    EXPECT_EQ(g.Ok.left, (126 - 75) / 2);
}

TEST(ArrangeStandings, VerticalLive)
{
    EXPECT_TRUE(StandingsVertical(false, 0));
    const TStandingsGeometry g = ArrangeStandings(Input(false, true, 3));
    EXPECT_FALSE(g.OkVisible);
    EXPECT_TRUE(g.RadioVisible);
    // In live mode the radio group takes OK's place, 8 below the bottom of the last gap label.
    EXPECT_EQ(g.Radio.top, g.GapPos[2].y + 12 + 8);
    EXPECT_EQ(g.Client.height, g.Radio.bottom + 4);
    EXPECT_EQ(g.Client.width, 150 + 16);  // the radio group is wider than the labels
}

// A window narrower than its title is widened to the title: the OK button
// stays centred and the separators run across the whole width.
TEST(ArrangeStandings, NoNarrowerThanItsTitle)
{
    for (const bool final : {true, false}) {
        TStandingsInput in = Input(final, true, 2);
        // 240 is wider than the content width of 126 for two vertical positions, so the title
        // decides the width.
        in.MinClientWidth = 240;
        const TStandingsGeometry g = ArrangeStandings(in);
        EXPECT_EQ(g.Client.width, 240) << final;
        ASSERT_FALSE(g.Separators.empty());
        // Separators end 4 short of the client's right edge.
        EXPECT_EQ(g.Separators[0].right, 240 - 4) << final;
        if (final) {
            EXPECT_EQ(g.Ok.left, (240 - 75) / 2);
        }
        // A title narrower than the content changes nothing.
        in.MinClientWidth = 50;
        EXPECT_EQ(ArrangeStandings(in).Client.width, ArrangeStandings(Input(final, true, 2)).Client.width) << final;
    }
}

TEST(ArrangeStandings, HorizontalLive)
{
    EXPECT_FALSE(StandingsVertical(false, 1));
    const TStandingsGeometry g = ArrangeStandings(Input(false, false, 3));
    // Horizontal: each position is a column with the gap under the name, and the first column
    // starts at x 8.
    EXPECT_EQ(g.NamePos[0], (TPoint{8, 8}));
    EXPECT_EQ(g.GapPos[0], (TPoint{8, 42}));
    // 8 + 100 + 4, a separator, + 4.
    EXPECT_EQ(g.NamePos[1], (TPoint{116, 8}));
    // The second column is 110 wide, so the third starts at 116 + 110 + 4 + 4 = 234.
    EXPECT_EQ(g.NamePos[2], (TPoint{116 + 110 + 8, 8}));
    // The radio group goes 8 below the row of gap labels: 42 + 12 + 8 = 62.
    EXPECT_EQ(g.Radio.top, 42 + 12 + 8);
    // The third column starts at 234, plus its 120-wide name, plus 16 = 370.
    EXPECT_EQ(g.Client.width, 234 + 120 + 16);
    // Three visible positions give three separators; only the eighth position gets none.
    ASSERT_EQ(g.Separators.size(), 3u);
    // The first separator lies 4 past the first column: 8 + 100 + 4 = 112.
    EXPECT_EQ(g.Separators[0].left, 112);
}

TEST(ArrangeStandings, HorizontalColumnIsAsWideAsItsWiderLabel)
{
    TStandingsInput in = Input(false, false, 2);
    // Position 0's gap label becomes 140 wide, wider than its 100-wide name. The column takes the
    // wider of the two, so the next column starts at 8 + 140 + 8.
    in.GapSize[0] = {140, 12};
    const TStandingsGeometry g = ArrangeStandings(in);
    EXPECT_EQ(g.NamePos[1].x, 8 + 140 + 8);
}

TEST(ArrangeStandings, SkipsHiddenPositionsAndReportsNoneVisible)
{
    TStandingsInput in = Input(true, true, 3);
    in.Visible[1] = false;
    const TStandingsGeometry g = ArrangeStandings(in);
    EXPECT_FALSE(g.Visible[1]);
    // Hidden position 1 takes no space, so position 2 lands at 62, where position 1 would have
    // been.
    EXPECT_EQ(g.NamePos[2].y, 62);
    EXPECT_EQ(g.Separators.size(), 2u);
    // With no visible positions, AnyVisible reports false.
    EXPECT_FALSE(ArrangeStandings(Input(true, true, 0)).AnyVisible());
    EXPECT_TRUE(g.AnyVisible());
}

TEST(ArrangeStandings, NoSeparatorAfterTheEighthPosition)
{
    // Eight visible positions get seven separators: one after each position except the eighth.
    EXPECT_EQ(ArrangeStandings(Input(true, true, 8)).Separators.size(), 7u);
}

} // namespace StandingsLayoutTest
} // namespace kv::test
