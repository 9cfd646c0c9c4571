/*
 * Tests single track-layout sections and their list: the values of a newly added section, the lane
 * codes used for power terminals and extra power, the stored record in its current and older
 * forms, mirroring and comparison. Tests that need piece kinds use the LayoutTest fixture's
 * systems and kinds (sys, r1, straight, looping), because Mirror and SameAs look up the section's
 * kind in the systems. The stream test writes a section, reads it back into another and writes
 * again, so both directions are checked against the same bytes.
 */
#include "model/TrackLayoutSection.h"

#include "LayoutFixture.h"
#include "ModelBytes.h"
#include "core/Errors.h"

namespace TrackLayoutSectionTest {

using namespace kv;
using kv::test::ByteBuilder;

class TrackLayoutSectionTest : public test::LayoutTest {};

TEST_F(TrackLayoutSectionTest, AddedSectionHasTheDefaults)
{
    TTrackLayoutSectionList list;
    // Arguments after system, piece and priority set Direction, FenceRight, FenceLeft, CurbRight
    // and CurbLeft in that order, as the expectations show. Both power codes start at 3 and
    // Visible at 1.
    const TTrackLayoutSection* s = list.AddSection(3, 7, 4, true, true, false, false, true);
    EXPECT_EQ(s->SystemId, 3);
    EXPECT_EQ(s->SectionId, 7);
    EXPECT_EQ(s->Priority, 4);
    EXPECT_TRUE(s->Direction && s->FenceRight && !s->FenceLeft && !s->CurbRight && s->CurbLeft);
    EXPECT_EQ(s->PowerTerminal, 3);
    EXPECT_EQ(s->AddPower, 3);
    EXPECT_EQ(s->Visible, 1);
    EXPECT_FALSE(s->CurbEndLeftAtEnd || s->CurbEndLeftAtStart || s->CurbEndRightAtEnd || s->CurbEndRightAtStart);
    EXPECT_EQ(s->PointBlock, nullptr);
    EXPECT_EQ(list.GetSection(1), s);
    EXPECT_THROW(list.GetSection(2), ERangeError);
    // The second DeleteLast runs on an already empty list and does not throw.
    list.DeleteLast();
    list.DeleteLast();
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TrackLayoutSectionTest, LaneCodes)
{
    TTrackLayoutSection s;
    // Codes traced from the default: setting lane 1 gives 0, setting lane 2 gives 2, clearing lane
    // 1 gives 1 and clearing lane 2 gives 3. HasPowerTerminal treats any lane other than 1 as lane
    // 2.
    s.SetPowerTerminal(1);
    EXPECT_EQ(s.PowerTerminal, 0);
    EXPECT_TRUE(s.HasPowerTerminal(1));
    EXPECT_FALSE(s.HasPowerTerminal(2));
    s.SetPowerTerminal(2);
    EXPECT_EQ(s.PowerTerminal, 2);
    s.ClearPowerTerminal(1);
    EXPECT_EQ(s.PowerTerminal, 1);
    EXPECT_TRUE(s.HasPowerTerminal(7));  // anything but 1 is lane 2
    s.ClearPowerTerminal(2);
    EXPECT_EQ(s.PowerTerminal, 3);
    s.SetAddPower(2);
    s.SetAddPower(1);
    EXPECT_EQ(s.AddPower, 2);
    s.ClearAddPower(2);
    EXPECT_EQ(s.AddPower, 0);
}

TEST_F(TrackLayoutSectionTest, RecordsFromTheFieldList)
{
    TTrackLayoutSection s;
    s.SystemId = 2;
    s.SectionId = 200;
    s.CurbLeft = true;
    s.CurbEndLeftAtStart = true;
    s.CurbEndRightAtEnd = true;
    s.FenceRight = true;
    s.Direction = true;
    s.PowerTerminal = 0;
    s.AddPower = 2;
    s.Priority = 5;
    // The current record is 17 bytes: system byte, piece int, nine flags, then the power terminal,
    // extra power and priority bytes. The older record drops the four curb-end flags and is 13
    // bytes.
    const ByteBuilder current = ByteBuilder().B(2).I(200)
        .Bool(true).Bool(false).Bool(false).Bool(true).Bool(true).Bool(false).Bool(false).Bool(true).Bool(true)
        .B(0).B(2).B(5);
    ASSERT_EQ(current.V().size(), 17u);
    EXPECT_EQ(test::Written([&](TBBuffer& b) { s.SaveToFile(b); }), current.V());

    TTrackLayoutSection r;
    TBBuffer b;
    b.OpenReadMemory(current.V());
    r.LoadFromFile(b);
    EXPECT_EQ(test::Written([&](TBBuffer& w) { r.SaveToFile(w); }), current.V());

    // The older form has no curb-end flags.
    const ByteBuilder old = ByteBuilder().B(2).I(200).Bool(true).Bool(false).Bool(false).Bool(true).Bool(true).B(0).B(2).B(5);
    ASSERT_EQ(old.V().size(), 13u);
    b.OpenReadMemory(old.V());
    r.LoadFromFileOld(b);
    EXPECT_FALSE(r.CurbEndLeftAtStart || r.CurbEndRightAtEnd);
    EXPECT_TRUE(r.CurbLeft && r.FenceRight && r.Direction && !r.FenceLeft);
    EXPECT_EQ(r.AddPower, 2);
}

TEST_F(TrackLayoutSectionTest, PieceIdOf256IsAReadError)
{
    TTrackLayoutSection r;
    r.SectionId = 9;
    TBBuffer b;
    b.OpenReadMemory(ByteBuilder().B(0).I(256).Bool(false).Bool(false).Bool(false).Bool(false).Bool(false).Bool(false)
                         .Bool(false).Bool(false).Bool(false).B(3).B(3).B(0).V());
    // Piece id 256 throws EReadError, and SectionId keeps its earlier 9.
    EXPECT_THROW(r.LoadFromFile(b), EReadError);
    EXPECT_EQ(r.SectionId, 9);
}

TEST_F(TrackLayoutSectionTest, MirrorTwiceRestoresAndLoopingsSwapHands)
{
    TTrackLayoutSection s;
    s.SystemId = sys->Id;
    s.SectionId = r1->Id;
    s.CurbLeft = true;
    s.FenceRight = true;
    s.CurbEndLeftAtEnd = true;
    s.CurbEndRightAtStart = true;
    // Mirroring swaps every left and right flag, including curb ends, which keep their start or
    // end position, and flips Direction; a second mirror restores the section.
    s.Mirror(systems);
    EXPECT_TRUE(s.CurbRight && !s.CurbLeft && s.FenceLeft && !s.FenceRight);
    EXPECT_TRUE(s.CurbEndRightAtEnd && s.CurbEndLeftAtStart && s.Direction);
    s.Mirror(systems);
    EXPECT_TRUE(s.CurbLeft && s.FenceRight && s.CurbEndLeftAtEnd && s.CurbEndRightAtStart && !s.Direction);

    // Mirroring a looping swaps its piece id for the kind of opposite hand, here the "Loop R"
    // partner, and mirroring again returns the original id.
    const TTrackSection* right = Looping(400, 300, 1, "Loop R");
    TTrackLayoutSection l;
    l.SystemId = sys->Id;
    l.SectionId = looping->Id;
    l.Mirror(systems);
    EXPECT_EQ(l.SectionId, right->Id);
    l.Mirror(systems);
    EXPECT_EQ(l.SectionId, looping->Id);
}

TEST_F(TrackLayoutSectionTest, SameAsComparesDirectionOnlyForTurningKinds)
{
    TTrackLayoutSection a, b;
    a.SystemId = b.SystemId = sys->Id;
    a.SectionId = b.SectionId = straight->Id;
    b.Direction = true;
    b.FenceLeft = true;
    b.PowerTerminal = 0;
    // For a straight, differences in Direction, fence and power code do not count.
    EXPECT_TRUE(a.SameAs(b, systems));
    a.SectionId = b.SectionId = r1->Id;
    // For the curve r1 a different Direction makes the pair unequal.
    EXPECT_FALSE(a.SameAs(b, systems));
    b.Direction = false;
    b.CurbEndLeftAtEnd = true;
    // Even with Direction matching, b still differs in its left fence, power code and a curb-end
    // flag, and the pair still compares unequal.
    EXPECT_FALSE(a.SameAs(b, systems));
}

} // namespace TrackLayoutSectionTest
