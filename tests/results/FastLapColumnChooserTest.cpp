// The column dialog's lists over a column sequence.
#include "results/FastLapColumnChooser.h"

#include <gtest/gtest.h>

#include "ResultsFixture.h"

namespace kv::test {
namespace FastLapColumnChooserTest {

class ColumnChooserTest : public ResultsTest {
protected:
    // Every data kind starts as used, and each test clears the ones it wants missing. seq starts
    // in whatever state TFastLapTableSeq constructs.
    ColumnChooserTest() { used.fill(true); }
    std::vector<int> Columns() const
    {
        std::vector<int> c;
        // Positions are 1-based, and the first 0 column ends the sequence, so only the columns in
        // use are collected.
        for (int p = 1; p <= kFastLapColumnCount && seq.GetColumn(p) != 0; ++p)
            c.push_back(seq.GetColumn(p));
        return c;
    }
    TFastLapColumnChooser::TUsage used{};
    TFastLapTableSeq seq;
};

TEST_F(ColumnChooserTest, AddingAllAfterRemovingAllGivesTheColumnsInNumberOrder)
{
    // With Magnet unused, AddAll must leave the Magnet column out.
    used[static_cast<size_t>(TMasterDataKind::Magnet)] = false;
    TFastLapColumnChooser chooser(seq, used);
    chooser.RemoveAll();
    EXPECT_EQ(chooser.UsedCount(), 0);
    chooser.AddAll();
    std::vector<int> expected;
    for (int c = 1; c <= kFastLapColumnCount; ++c)
        if (c != FastLapColumn::Magnet)
            expected.push_back(c);
    // AddAll appends every offered column in number order. The order does not come from the
    // sequence as it stood before RemoveAll.
    EXPECT_EQ(Columns(), expected);
    EXPECT_TRUE(chooser.Available().empty());
}

TEST_F(ColumnChooserTest, AColumnOfAnUnusedKindIsNotOffered)
{
    seq.ClearAll();
    used[static_cast<size_t>(TMasterDataKind::Magnet)] = false;
    TFastLapColumnChooser chooser(seq, used);
    const std::vector<int>& available = chooser.Available();
    EXPECT_EQ(std::find(available.begin(), available.end(), FastLapColumn::Magnet), available.end());
    // After ClearAll every column except Magnet is offered, one fewer than kFastLapColumnCount,
    // and the titles start with Rank.
    EXPECT_EQ(available.size(), static_cast<size_t>(kFastLapColumnCount - 1));
    EXPECT_EQ(chooser.AvailableTitles().front(), TFastLapTableSeq::GetColumnTitle(FastLapColumn::Rank));
}

TEST_F(ColumnChooserTest, TheViewerDropsColumnsOfUnusedKinds)
{
    seq.ClearAll();
    for (int c : {FastLapColumn::Rank, FastLapColumn::Magnet, FastLapColumn::Time})
        seq.Append(c);
    used[static_cast<size_t>(TMasterDataKind::Magnet)] = false;
    // RemoveUnavailable drops Magnet but keeps the order of the remaining columns.
    seq.RemoveUnavailable(used);
    EXPECT_EQ(Columns(), (std::vector<int>{FastLapColumn::Rank, FastLapColumn::Time}));
}

TEST_F(ColumnChooserTest, MovingTheFirstUpAndTheLastDownChangesNothing)
{
    seq.ClearAll();
    for (int c : {3, 1, 4})
        seq.Append(c);
    TFastLapColumnChooser chooser(seq, used);
    // MoveUp and MoveDown return the new index of the moved column. At either end they return the
    // same index and leave the sequence as it was.
    EXPECT_EQ(chooser.MoveUp(0), 0);
    EXPECT_EQ(chooser.MoveDown(2), 2);
    EXPECT_EQ(Columns(), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(chooser.MoveDown(0), 1);
    EXPECT_EQ(Columns(), (std::vector<int>{1, 3, 4}));
    // Moving row 2 up swaps it with row 1: {1, 3, 4} becomes {1, 4, 3}, and the call returns 1.
    EXPECT_EQ(chooser.MoveUp(2), 1);
    EXPECT_EQ(Columns(), (std::vector<int>{1, 4, 3}));
}

TEST_F(ColumnChooserTest, AddOneAppendsAndRemoveOneKeepsASelection)
{
    seq.ClearAll();
    seq.Append(FastLapColumn::Time);
    TFastLapColumnChooser chooser(seq, used);
    // Available rows in number order: Rank first.
    EXPECT_EQ(chooser.AddOne(0), 1);
    EXPECT_EQ(Columns(), (std::vector<int>{FastLapColumn::Time, FastLapColumn::Rank}));
    EXPECT_EQ(chooser.UsedTitles().back(), TFastLapTableSeq::GetColumnTitle(FastLapColumn::Rank));
    // RemoveOne returns the row to keep selected, here the one before the removed column. It
    // returns -1 once the list is empty or when the index is out of range.
    EXPECT_EQ(chooser.RemoveOne(1), 0);
    EXPECT_EQ(Columns(), (std::vector<int>{FastLapColumn::Time}));
    EXPECT_EQ(chooser.RemoveOne(0), -1);
    // An available row that does not exist adds nothing and returns -1.
    EXPECT_EQ(chooser.AddOne(99), -1);
    EXPECT_EQ(chooser.RemoveOne(5), -1);
}

} // namespace FastLapColumnChooserTest
} // namespace kv::test
