/*
 * Tests the table of twelve prototype slots, addressed 1 to 12: the defaults of fresh slots, the
 * 100-byte record and its round trip, partial loads, and refusal of damaged input that leaves the
 * table unchanged. They also check remapping and unusing by system and section, and release of
 * slots when a section kind is deleted, both for a table registered with CatalogueObservers and
 * for the program-wide ProedDatas().
 */
#include "model/ProedDatas.h"

#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "ModelFixture.h"
#include "core/Errors.h"
#include "model/TrackSystem.h"

namespace ProedDatasTest {

using namespace kv;
using kv::test::ByteBuilder;

TEST(TProedDatas, FreshSlotsAreUnused)
{
    TProedDatas p;
    EXPECT_EQ(p.Count, 12);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_FALSE(p.Slot(n).Used);
        EXPECT_EQ(p.Slot(n).Curbs, 0);
        EXPECT_EQ(p.Slot(n).Direction, 2);
    }
    // Slots are numbered from 1, so 13 lies past the end.
    EXPECT_THROW(p.Slot(13), ERangeError);
}

TEST(TProedDatas, SectionIs100Bytes)
{
    TProedDatas p;
    p.Slot(2) = {true, 1, 300, 3, 1};
    ByteBuilder expected;
    expected.I(12);
    // Each slot takes 1 + 1 + 4 + 1 + 1 = 8 bytes, so the 4-byte count plus 12 × 8 gives 100.
    for (int n = 1; n <= 12; ++n) {
        if (n == 2)
            expected.Bool(true).B(1).I(300).B(3).B(1);
        else
            expected.Bool(false).B(0).I(0).B(0).B(2);
    }
    const auto bytes = test::Written([&](TBBuffer& b) { p.SaveToBuffer(b); });
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_EQ(bytes, expected.V());

    TProedDatas back;
    TBBuffer in;
    in.OpenReadMemory(bytes);
    back.LoadFromBuffer(in);
    EXPECT_EQ(back.Slot(2), p.Slot(2));
}

TEST(TProedDatas, ShorterSectionLeavesLaterSlots)
{
    TProedDatas p;
    p.Slot(3) = {true, 4, 5, 1, 0};
    TBBuffer in;
    // A count of 1 loads only slot 1 and sets Count to 1; slot 3 keeps its earlier value.
    in.OpenReadMemory(ByteBuilder().I(1).Bool(true).B(7).I(8).B(2).B(1).V());
    p.LoadFromBuffer(in);
    EXPECT_EQ(p.Count, 1);
    EXPECT_EQ(p.Slot(1), (TProedData{true, 7, 8, 2, 1}));
    EXPECT_EQ(p.Slot(3), (TProedData{true, 4, 5, 1, 0}));
}

TEST(TProedDatas, DamagedSectionChangesNothing)
{
    // A count above twelve, a negative count, and a count of 2 with bytes for only one slot must
    // all throw without touching Count or slot 1.
    for (const auto& bytes : {ByteBuilder().I(13).V(), ByteBuilder().I(-1).V(), ByteBuilder().I(2).Bool(true).B(7).I(8).B(2).B(1).V()}) {
        TProedDatas p;
        p.Slot(1) = {true, 1, 1, 1, 1};
        TBBuffer in;
        in.OpenReadMemory(bytes);
        EXPECT_THROW(p.LoadFromBuffer(in), EReadError);
        EXPECT_EQ(p.Count, 12);
        EXPECT_EQ(p.Slot(1), (TProedData{true, 1, 1, 1, 1}));
    }
}

TEST(TProedDatas, RemapAndUnuse)
{
    TProedDatas p;
    p.Slot(1) = {true, 1, 5, 3, 0};
    p.Slot(2) = {true, 1, 6, 0, 0};
    // Only the slot naming system 1, section 5 moves to 2/9; its last two fields are kept.
    p.RemapSection(1, 5, 2, 9);
    EXPECT_EQ(p.Slot(1), (TProedData{true, 2, 9, 3, 0}));
    // Unusing clears only the flag and keeps the references.
    p.UnuseSection(1, 6);
    EXPECT_EQ(p.Slot(2), (TProedData{false, 1, 6, 0, 0}));
}

class ProedDeleteTest : public test::ModelTest {};

TEST_F(ProedDeleteTest, DeletingAKindReleasesEverySlotThatHoldsIt)
{
    TProedDatas p;
    // Registration lets DeleteSection reach this table; it is removed again before p goes out of
    // scope.
    CatalogueObservers().Add(&p);
    TTrackSystem sys;
    sys.Id = 3;
    sys.SetData({"S", 198, 99, 100, 795, 30.0f, 0, 1, 0, 24});
    AddKind(sys, 1, 0, 1, 345);
    const uint8_t id = AddKind(sys, 1, 0, 1, 115)->Id;
    p.Slot(4) = {true, 3, id, 3, 1};
    p.Slot(9) = {true, 3, id, 1, 0};
    // This slot names system 2, not the deleted kind's system 3, so it stays in use.
    p.Slot(10) = {true, 2, id, 1, 0};
    sys.DeleteSection(id);
    CatalogueObservers().Remove(&p);
    EXPECT_EQ(p.Slot(4), (TProedData{false, 3, id, 3, 1}));
    EXPECT_EQ(p.Slot(9), (TProedData{false, 3, id, 1, 0}));
    EXPECT_TRUE(p.Slot(10).Used);
}

TEST(TProedDatas, TheProgramsPrototypesFollowTheCatalogue)
{
    ResetModelLists();
    // ProedDatas() is shared program state, so slot 12 is saved here and restored at the end.
    TProedData saved = ProedDatas().Slot(12);
    ProedDatas().Slot(12) = {true, 200, 0, 0, 2};
    TTrackSystem sys;
    sys.Id = 200;
    TSectionKindValues v;
    v.Length = 1;
    sys.AddTrackSectionKind(v);
    sys.DeleteSection(0);
    EXPECT_FALSE(ProedDatas().Slot(12).Used);
    ProedDatas().Slot(12) = saved;
}

} // namespace ProedDatasTest
