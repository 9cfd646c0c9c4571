/*
 * Tests TTrackPack, a pack that holds an ordered list of section ids and an ordered list of curb
 * ids, each with a byte quantity. Adding an id that is already present raises its quantity instead
 * of adding an entry. Decrementing or deleting an entry moves the later entries down, and each
 * list takes at most 32 kinds. The last tests fix the saved record byte by byte against a
 * ByteBuilder field list and check that a failed load leaves the pack as it was.
 */
#include "model/TrackPack.h"

#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "core/Errors.h"

namespace TrackPackTest {

using namespace kv;
using kv::test::ByteBuilder;

// Three adds of id 7 give one entry with quantity 3, at 1-based index 1. The entry goes away only
// when the third decrement brings the quantity to 0.
TEST(TTrackPack, RepeatedAddsFoldIntoOneEntry)
{
    TTrackPack p;
    p.AddSection(7);
    p.AddSection(7);
    p.AddSection(7);
    ASSERT_EQ(p.SectionCount(), 1);
    EXPECT_EQ(p.SectionQuantity(1), 3);
    p.DecSectionCount(1);
    p.DecSectionCount(1);
    EXPECT_EQ(p.SectionCount(), 1);
    p.DecSectionCount(1);
    EXPECT_EQ(p.SectionCount(), 0);
    EXPECT_FALSE(p.ContainsSection(7));
}

// Deleting index 2 (id 20) from 10, 20, 30, 40 moves 30 and 40 to indices 2 and 3. IndexOfCurb
// gives 0 for an id that is no longer present, and index 4 is now out of range.
TEST(TTrackPack, DeletingAnEntryMovesTheLaterOnesDown)
{
    TTrackPack p;
    for (uint8_t id : {10, 20, 30, 40})
        p.AddCurb(id);
    p.DeleteCurb(2);
    ASSERT_EQ(p.CurbCount(), 3);
    EXPECT_EQ(p.CurbId(1), 10);
    EXPECT_EQ(p.CurbId(2), 30);
    EXPECT_EQ(p.CurbId(3), 40);
    EXPECT_EQ(p.IndexOfCurb(40), 3);
    EXPECT_EQ(p.IndexOfCurb(20), 0);
    EXPECT_THROW(p.DeleteCurb(4), ERangeError);
}

// SameContents compares the id lists in their order and ignores Name and Price. So c matches a,
// while b, which holds the same ids reversed, does not.
TEST(TTrackPack, SameContentsDependsOnOrder)
{
    TTrackPack a, b, c;
    a.AddSection(1);
    a.AddSection(2);
    b.AddSection(2);
    b.AddSection(1);
    c.AddSection(1);
    c.AddSection(2);
    c.Name = "other name";
    c.Price = 9;
    EXPECT_FALSE(a.SameContents(b));
    EXPECT_TRUE(a.SameContents(c));
}

// 256 adds of one id stop at 255 rather than wrapping the quantity byte back to 0.
TEST(TTrackPack, QuantityStopsAt255)
{
    TTrackPack p;
    for (int i = 0; i < 256; ++i)
        p.AddSection(4);
    EXPECT_EQ(p.SectionQuantity(1), 255);
}

// Ids 0 to 31 fill the 32 slots, and id 32 is dropped without an error. Adding id 31 again, which
// sits at index 32, still raises its quantity to 2.
TEST(TTrackPack, ThirtyThirdKindIsIgnored)
{
    TTrackPack p;
    for (int id = 0; id < 33; ++id)
        p.AddSection(static_cast<uint8_t>(id));
    EXPECT_EQ(p.SectionCount(), 32);
    EXPECT_FALSE(p.ContainsSection(32));
    p.AddSection(31);
    EXPECT_EQ(p.SectionQuantity(32), 2);
}

// The 13 bytes are 1 length byte and 5 characters for the name, 4 for the price, 1 for the flag,
// and one zero count byte for each of the two lists.
TEST(TTrackPack, EmptySetWithFiveCharacterNameIs13Bytes)
{
    TTrackPack p;
    p.Name = "Basic";
    const ByteBuilder expected = ByteBuilder().S("Basic").F(0).Bool(false).B(0).B(0);
    const auto written = test::Written([&](TBBuffer& b) { p.SaveToBuffer(b); });
    EXPECT_EQ(written.size(), 13u);
    EXPECT_EQ(written, expected.V());
}

TEST(TTrackPack, RecordMatchesFieldList)
{
    TTrackPack p;
    p.Name = "20509 Straight";
    p.Price = 1.0f;
    p.BasicPack = true;
    p.AddSection(0);
    p.AddSection(0);
    p.AddSection(9);
    p.AddCurb(12);
    // The two adds of id 0 fold into one entry. The section list is therefore count 2, then (0, 2)
    // and (9, 1), and the curb list is count 1, then (12, 1).
    const ByteBuilder expected = ByteBuilder()
        .S("20509 Straight").F(0x3F800000).Bool(true)
        .B(2).B(0).B(2).B(9).B(1)
        .B(1).B(12).B(1);
    EXPECT_EQ(test::Written([&](TBBuffer& b) { p.SaveToBuffer(b); }), expected.V());

    // Reading the same bytes back restores every field, including the folded quantity.
    TBBuffer in;
    in.OpenReadMemory(expected.V());
    TTrackPack back;
    back.LoadFromBuffer(in);
    EXPECT_EQ(back.Name, p.Name);
    EXPECT_EQ(back.Price, 1.0f);
    EXPECT_TRUE(back.BasicPack);
    EXPECT_TRUE(back.SameContents(p));
}

TEST(TTrackPack, DamagedRecordChangesNothing)
{
    // The damaged records are a section count of 33 (above the 32-kind limit), a curb count of 40,
    // and a record that ends early inside its lists.
    const std::vector<std::vector<uint8_t>> damaged = {
        ByteBuilder().S("X").F(0).Bool(false).B(33).V(),
        ByteBuilder().S("X").F(0).Bool(false).B(0).B(40).V(),
        ByteBuilder().S("X").F(0).Bool(false).B(1).B(3).B(1).B(1).B(2).Truncated(1),
    };
    for (const auto& bytes : damaged) {
        TTrackPack p;
        p.Name = "Keep";
        p.AddSection(5);
        TBBuffer in;
        in.OpenReadMemory(bytes);
        // Each load throws EReadError, and the pack keeps its name and its single entry, so a
        // failed read commits nothing.
        EXPECT_THROW(p.LoadFromBuffer(in), EReadError);
        EXPECT_EQ(p.Name, "Keep");
        EXPECT_EQ(p.SectionCount(), 1);
    }
}

} // namespace TrackPackTest
