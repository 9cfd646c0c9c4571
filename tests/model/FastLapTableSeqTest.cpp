/*
 * Tests TFastLapTableSeq, an ordered list of up to kFastLapColumnCount column numbers in which the
 * filled positions come first and a zero marks the end. The Columns helper reads that list out, so
 * every test compares plain vectors. The tests cover the default order, editing moves, removal of
 * columns for unused material kinds, the stored form, loading of the two older flag forms, and
 * refusal of damaged input. A failed load must leave the object equal to a default one.
 */
#include "model/FastLapTableSeq.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "model/ModelBytes.h"

namespace kv {
namespace FastLapTableSeqTest {

using test::ByteBuilder;
using test::Written;

// Reads positions from 1 and stops at the first zero or after the last column, whichever comes
// first.
std::vector<int> Columns(const TFastLapTableSeq& s)
{
    std::vector<int> v;
    for (int p = 1; p <= kFastLapColumnCount && s.GetColumn(p) != 0; ++p)
        v.push_back(s.GetColumn(p));
    return v;
}

TEST(FastLapTableSeq, DefaultOrderPutsSpeedAfterTime)
{
    TFastLapTableSeq s;
    EXPECT_EQ(Columns(s), (std::vector<int>{1, 2, 3, 4, 21, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST(FastLapTableSeq, EditingKeepsTheFilledPositionsInFront)
{
    TFastLapTableSeq s;
    s.ClearAll();
    // The second 4 is ignored, so Append adds a column only once.
    for (int c : {4, 1, 9, 4})
        s.Append(c);
    EXPECT_EQ(Columns(s), (std::vector<int>{4, 1, 9}));
    s.MoveUp(3);
    EXPECT_EQ(Columns(s), (std::vector<int>{4, 9, 1}));
    s.MoveDown(3);   // the next position is empty
    EXPECT_EQ(Columns(s), (std::vector<int>{4, 9, 1}));
    // MoveDown(1) swaps positions 1 and 2.
    s.MoveDown(1);
    EXPECT_EQ(Columns(s), (std::vector<int>{9, 4, 1}));
    // Removing position 2 closes the gap, so the later column moves forward.
    s.RemoveAt(2);
    EXPECT_EQ(Columns(s), (std::vector<int>{9, 1}));
}

TEST(FastLapTableSeq, UnusedMaterialColumnsAreRemoved)
{
    TFastLapTableSeq s;
    // Only the Car kind is marked as used, so the default list loses its trailing columns 15 to 20
    // and keeps the rest in their order.
    std::array<bool, kMasterDataKindCount> used{};
    used[static_cast<size_t>(TMasterDataKind::Car)] = true;
    s.RemoveUnavailable(used);
    EXPECT_EQ(Columns(s), (std::vector<int>{1, 2, 3, 4, 21, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(FastLapTableSeq, StreamForms)
{
    TFastLapTableSeq written;
    written.ClearAll();
    for (int c : {21, 3, 4})
        written.Append(c);
    const std::vector<uint8_t> bytes = Written([&](TBBuffer& w) { written.Save(w); });
    // The expected bytes are an int 21 followed by 21 bytes: the three columns, then 18 zeros for
    // the empty positions.
    ByteBuilder golden = ByteBuilder().I(21).B(21).B(3).B(4);
    for (int k = 0; k < 18; ++k)
        golden.B(0);
    EXPECT_EQ(bytes, golden.V());
    TFastLapTableSeq read;
    TBBuffer b;
    b.OpenReadMemory(bytes);
    read.Load(b);
    EXPECT_EQ(read, written);

    struct FlagCase {
        const char* name;
        int flags;
        std::vector<int> shown;
        std::vector<int> order;
    };
    // In every case the shown columns come out in the default order, where 21 sits after 4. So
    // {21, 6, 3} loads as {3, 21, 6}, and {2, 20, 5} loads as {2, 5, 20}. The 20-flag form has no
    // flag for column 21.
    for (const FlagCase& c : {FlagCase{"20 flags", 20, {1, 4}, {1, 4}},
                              FlagCase{"20 flags, speed not stored", 20, {2, 20, 5}, {2, 5, 20}},
                              FlagCase{"21 flags", 21, {21, 6, 3}, {3, 21, 6}}}) {
        ByteBuilder f;
        // One bool per column, true where the column is listed as shown.
        for (int col = 1; col <= c.flags; ++col)
            f.Bool(std::find(c.shown.begin(), c.shown.end(), col) != c.shown.end());
        TFastLapTableSeq s;
        TBBuffer fb;
        fb.OpenReadMemory(f.V());
        if (c.flags == 20)
            s.LoadFlags20(fb);
        else
            s.LoadFlags21(fb);
        EXPECT_EQ(Columns(s), c.order) << c.name;
        // AtEnd confirms that exactly one byte per flag was consumed.
        EXPECT_TRUE(fb.AtEnd()) << c.name;
    }
}

TEST(FastLapTableSeq, DamagedOrderIsRefused)
{
    // A leading int of 22, a negative leading int, and an entry of 22 after the leading int: each
    // makes Load throw.
    for (const ByteBuilder& bad : {ByteBuilder().I(22), ByteBuilder().I(-1), ByteBuilder().I(2).B(1).B(22)}) {
        TFastLapTableSeq s;
        TBBuffer b;
        b.OpenReadMemory(bad.V());
        EXPECT_THROW(s.Load(b), EReadError);
        // After the throw the object still equals a default one, so nothing read before the
        // failure is kept.
        EXPECT_EQ(s, TFastLapTableSeq());
    }
}

} // namespace FastLapTableSeqTest
} // namespace kv
