/*
 * Tests TLapTimeWork, an editable copy of a session's lap times. CopyFromSession takes the active
 * lanes into columns in lane order. SetSlotText and DeleteLap change only that copy, and WriteBack
 * puts laps, splits, best lap and total time back into the session. In each lane, slot 0 is the
 * start delay and slot n is lap n, while split arrays are 0-based by lap. The fixture gives lane 2
 * ten laps of 5001 to 5010 ms with three split series, and lane 4 one lap of 7000 ms.
 */
#include "timing/LapTimeWork.h"

#include <gtest/gtest.h>

#include <memory>

namespace kv::test {
namespace LapTimeWorkTest {

// A session with lanes 2 and 4 active: lane 2 with ten laps of 5000 + n ms
// and split times n, 10n, 100n; lane 4 with one lap.
class LapTimeWork : public ::testing::Test {
protected:
    LapTimeWork()
    {
        TTimingLaneData& two = session->Lanes(2);
        two.Active = true;
        two.Material.Driver = 3;
        two.StartDelay = 1200;
        two.LapCount = 10;
        for (int n = 1; n <= 10; ++n) {
            two.Laps.Times(n) = 5000 + n;
            two.Splits[0].Times(n) = n;
            two.Splits[1].Times(n) = 10 * n;
            two.Splits[2].Times(n) = 100 * n;
        }
        two.BestLap = 5001;
        // 1200 + (5001 + ... + 5010) = 1200 + 50055 = 51255.
        two.TotalTime = static_cast<int32_t>(1200 + TTimingSessionData::SumOfLaps(two));
        TTimingLaneData& four = session->Lanes(4);
        four.Active = true;
        four.Material.Driver = 1;
        four.StartDelay = 800;
        four.LapCount = 1;
        four.Laps.Times(1) = 7000;
        four.BestLap = 7000;
        four.TotalTime = 7800;
        work.CopyFromSession(*session);
    }

    std::unique_ptr<TTimingSessionData> session = std::make_unique<TTimingSessionData>();
    TLapTimeWork work;
};

TEST_F(LapTimeWork, ColumnsArePackedInLaneOrder)
{
    ASSERT_EQ(work.ColumnCount(), 2);
    EXPECT_EQ(work.LaneOfColumn(1), 2);
    EXPECT_EQ(work.LaneOfColumn(2), 4);
    EXPECT_EQ(work.RowCount(), 12);
    EXPECT_EQ(work.Lane(2).Driver, 3);
    EXPECT_EQ(work.Lane(2).StartDelay(), 1200);
}

TEST_F(LapTimeWork, DeletingLapThreeOfTenMovesTheLaterLapsDownWithTheirSplits)
{
    ASSERT_TRUE(work.DeleteLap(2, 3));
    const TWorkLane& w = work.Lane(2);
    ASSERT_EQ(w.LapCount, 9);
    for (int n = 3; n <= 9; ++n) {
        // After lap 3 is deleted, slot n holds the old lap n + 1, and split index n - 1 holds that
        // lap's old splits, for example 100 x 4 at lap 3.
        EXPECT_EQ(w.Slots[static_cast<size_t>(n)], 5000 + n + 1);
        EXPECT_EQ(w.Splits[2][static_cast<size_t>(n - 1)], 100 * (n + 1));
    }
    EXPECT_EQ(w.Slots[2], 5002);
    work.WriteBack(*session);
    const TTimingLaneData& lane = session->Lanes(2);
    EXPECT_EQ(lane.LapCount, 9);
    // The total is rebuilt from the start delay and the nine laps left; 5003 is gone.
    EXPECT_EQ(lane.TotalTime, 1200 + (5001 + 5002 + 5004 + 5005 + 5006 + 5007 + 5008 + 5009 + 5010));
    // Lap 3 now carries the old lap 4's second split, 10 x 4 = 40.
    EXPECT_EQ(lane.Splits[1].Times(3), 40);
}

TEST_F(LapTimeWork, AChangedLapLosesItsSplitsAndCanBecomeTheBest)
{
    // "0:04:500" reads as minutes, seconds and milliseconds, so 4500 ms. The changed lap (index 4)
    // loses its splits, while lap 6 keeps its split of 6.
    ASSERT_TRUE(work.SetSlotText(2, 5, "0:04:500"));
    EXPECT_EQ(work.Lane(2).Splits[0][4], 0);
    EXPECT_EQ(work.Lane(2).Splits[2][4], 0);
    EXPECT_EQ(work.Lane(2).Splits[0][5], 6);
    work.WriteBack(*session);
    // 4500 is below the old best of 5001, so it becomes the best lap.
    EXPECT_EQ(session->Lanes(2).BestLap, 4500);
    EXPECT_EQ(session->Lanes(2).Laps.Times(5), 4500);
    EXPECT_EQ(session->Lanes(2).Splits[1].Times(5), 0);
}

TEST_F(LapTimeWork, TheStartChangesWithoutTouchingSplits)
{
    // Slot 0 sets the start delay. The total becomes 2000 + 50055 and no split changes.
    ASSERT_TRUE(work.SetSlotText(2, 0, "0:02:000"));
    work.WriteBack(*session);
    EXPECT_EQ(session->Lanes(2).StartDelay, 2000);
    EXPECT_EQ(session->Lanes(2).TotalTime, 2000 + 50055);
    EXPECT_EQ(session->Lanes(2).Splits[0].Times(1), 1);
}

TEST_F(LapTimeWork, DeletingTheOnlyLapLeavesTheStartTime)
{
    ASSERT_TRUE(work.DeleteLap(4, 1));
    work.WriteBack(*session);
    EXPECT_EQ(session->Lanes(4).LapCount, 0);
    EXPECT_EQ(session->Lanes(4).BestLap, 0);
    // With no laps left, the best lap is 0 and the total is just the 800-ms start.
    EXPECT_EQ(session->Lanes(4).TotalTime, 800);
}

TEST_F(LapTimeWork, MalformedTextsAndSlotsOutsideTheLapsChangeNothing)
{
    // Each of these is refused: a seconds field of one digit, a milliseconds field of two digits,
    // empty text, 60 seconds, a letter, and a minutes field of two digits.
    for (const char* text : {"0:4:500", "0:04:50", "", "0:60:000", "x:04:500", "00:04:500"})
        EXPECT_FALSE(work.SetSlotText(2, 5, text)) << text;
    EXPECT_FALSE(work.SetSlotText(4, 2, "0:04:500"));  // below lane 4's laps
    EXPECT_FALSE(work.SetSlotText(3, 1, "0:04:500"));  // not an active lane
    // 0:05:005 equals lap 5's current 5005 ms, so nothing changes and the call returns false.
    EXPECT_FALSE(work.SetSlotText(2, 5, "0:05:005"));  // the same value
    EXPECT_FALSE(work.DeleteLap(2, 0));                // the start stays
    EXPECT_FALSE(work.DeleteLap(4, 2));
    // Lap 5's first split is still 5, so none of the refused calls touched the copy.
    EXPECT_EQ(work.Lane(2).Splits[0][4], 5);
}

TEST_F(LapTimeWork, PenaltiesStayInTheTotal)
{
    // A fuel time penalty of 10 s on lane 2, nothing edited.
    session->Lanes(2).TotalTime += 10000;
    work.CopyFromSession(*session);
    work.WriteBack(*session);
    EXPECT_EQ(session->Lanes(2).TotalTime, 1200 + 50055 + 10000);
    // A deleted lap comes off, the penalty stays.
    work.DeleteLap(2, 10);
    work.WriteBack(*session);
    EXPECT_EQ(session->Lanes(2).TotalTime, 1200 + 50055 - 5010 + 10000);
}

TEST_F(LapTimeWork, ALaneThatRanDryKeepsItsMark)
{
    // A total of kOutOfFuelTotal comes back unchanged after a lap edit, while the best lap still
    // updates to 6000.
    session->Lanes(4).TotalTime = kOutOfFuelTotal;
    work.CopyFromSession(*session);
    work.SetSlotText(4, 1, "0:06:000");
    work.WriteBack(*session);
    EXPECT_EQ(session->Lanes(4).TotalTime, kOutOfFuelTotal);
    EXPECT_EQ(session->Lanes(4).BestLap, 6000);
}

TEST_F(LapTimeWork, ACopyAgainUndoesEveryEdit)
{
    work.DeleteLap(2, 1);
    work.SetSlotText(4, 0, "0:00:100");
    // Copying again throws away the deleted lap and the changed start.
    work.CopyFromSession(*session);
    EXPECT_EQ(work.Lane(2).LapCount, 10);
    EXPECT_EQ(work.Lane(2).Slots[1], 5001);
    EXPECT_EQ(work.Lane(4).StartDelay(), 800);
}

TEST_F(LapTimeWork, TimesOfTenMinutesOrMoreAreKept)
{
    // 654321 ms is over ten minutes and must survive the copy and the write back.
    session->Lanes(4).Laps.Times(1) = 654321;
    work.CopyFromSession(*session);
    work.WriteBack(*session);
    EXPECT_EQ(session->Lanes(4).Laps.Times(1), 654321);
}

} // namespace LapTimeWorkTest
} // namespace kv::test
