#include "model/TrackLayout.h"

#include <bit>
#include <cmath>
#include <limits>

#include "LayoutFixture.h"
#include "ModelBytes.h"
#include "core/Errors.h"

namespace LayoutRecordsTest {

using namespace kv;
using kv::test::ByteBuilder;

constexpr uint32_t kF90 = 0x42B40000;   // 90.0
constexpr uint32_t kF180 = 0x43340000;  // 180.0
constexpr uint32_t kF270 = 0x43870000;  // 270.0

class LayoutRecordsTest : public test::LayoutTest {
protected:
    // A placed-section record in the current form: system, id, then
    // CurbLeft, CurbRight, the four curb-end flags, FenceLeft, FenceRight,
    // Direction, PowerTerminal, AddPower, Priority.
    static ByteBuilder Section(uint8_t system, int32_t id, bool curbLeft, bool direction, uint8_t priority)
    {
        return ByteBuilder().B(system).I(id).Bool(curbLeft).Bool(false)
            .Bool(false).Bool(false).Bool(false).Bool(false)
            .Bool(false).Bool(true).Bool(direction).B(3).B(3).B(priority);
    }
    // The older form: no curb-end flags.
    static ByteBuilder OldSection(uint8_t system, int32_t id, bool curbLeft, bool direction, uint8_t priority)
    {
        return ByteBuilder().B(system).I(id).Bool(curbLeft).Bool(false)
            .Bool(false).Bool(true).Bool(direction).B(3).B(3).B(priority);
    }
    void Read(const std::vector<uint8_t>& bytes, TLayoutRecordForm form)
    {
        TBBuffer b;
        b.OpenReadMemory(bytes);
        layout.LoadFromFile(b, form);
    }
    std::vector<uint8_t> RunList(const TTrackLayout& l, int32_t scale)
    {
        return test::Written([&](TBBuffer& b) { l.SaveToLibrary(b, scale, systems); });
    }
    void ReadRuns(const std::vector<uint8_t>& bytes, const TTrackSystem& target)
    {
        TBBuffer b;
        b.OpenReadMemory(bytes);
        layout.LoadFromLibrary(b, target);
    }
    // A system of scale 24 with the given straights and 30-degree curves of
    // diameter 600.
    TTrackSystem* RunSystem(std::initializer_list<int32_t> straights)
    {
        TTrackSystem* r = systems.AddSystem({"R", 100, 50, 20, 600, 30.0f, 0, 1, 0, 24});
        for (int32_t length : straights)
            Kind(1, 0, 1, length, "S" + std::to_string(length), r);
        Kind(3, 1, 6, 0, "C1/30", r);
        return r;
    }
    // (system, id, direction) of track 1.
    std::vector<std::tuple<int, int, bool>> Pieces()
    {
        std::vector<std::tuple<int, int, bool>> v;
        for (int i = 1; i <= layout.Track1().GetCount(); ++i)
            v.emplace_back(S(i).SystemId, S(i).SectionId, S(i).Direction);
        return v;
    }
};

// ---- layout records ----------------------------------------------------------

TEST_F(LayoutRecordsTest, CurrentFormFromTheFieldList)
{
    const ByteBuilder golden = ByteBuilder().I(2).B(4).Bool(false).F(kF270).I(1000).I(800).I(-5).I(7)
        .Add(Section(0, 3, true, false, 2))
        .Add(Section(1, 255, false, true, 4));
    Read(golden.V(), TLayoutRecordForm::Current);
    EXPECT_EQ(layout.Lanes, 4);
    EXPECT_FALSE(layout.Side);
    EXPECT_FLOAT_EQ(layout.StartAngle, 270.0f);
    EXPECT_EQ(layout.SpaceWidth, 1000);
    EXPECT_EQ(layout.SpaceHeight, 800);
    EXPECT_EQ(layout.StartX, -5);
    EXPECT_EQ(layout.StartY, 7);
    ASSERT_EQ(layout.Track1().GetCount(), 2);
    EXPECT_EQ(S(2).SectionId, 255);
    EXPECT_TRUE(S(2).Direction && S(1).CurbLeft && S(1).FenceRight);
    EXPECT_EQ(S(1).Visible, 1);
    EXPECT_EQ(test::Written([&](TBBuffer& b) { layout.SaveToFile(b); }), golden.V());
}

TEST_F(LayoutRecordsTest, SecondFormHasNoStartPoint)
{
    layout.StartX = 9;
    layout.StartY = 9;
    Read(ByteBuilder().I(1).B(2).Bool(true).F(kF90).I(10).I(20).Add(Section(0, 1, false, false, 0)).V(),
         TLayoutRecordForm::V2);
    EXPECT_EQ(layout.StartX, 0);
    EXPECT_EQ(layout.StartY, 0);
    EXPECT_EQ(layout.SpaceHeight, 20);
    EXPECT_FLOAT_EQ(layout.StartAngle, 90.0f);
    EXPECT_EQ(layout.Track1().GetCount(), 1);
}

TEST_F(LayoutRecordsTest, FirstFormKeepsSpaceAndStart)
{
    layout.StartX = 9;
    layout.SpaceWidth = 33;
    Add(straight);
    Read(ByteBuilder().I(2).B(6).Bool(true).F(kF180)
             .Add(OldSection(0, 47, true, true, 1)).Add(OldSection(2, 1, false, false, 0)).V(),
         TLayoutRecordForm::V1);
    EXPECT_EQ(layout.StartX, 9);
    EXPECT_EQ(layout.SpaceWidth, 33);
    EXPECT_EQ(layout.Lanes, 6);
    ASSERT_EQ(layout.Track1().GetCount(), 2);
    EXPECT_EQ(S(1).SectionId, 47);
    EXPECT_TRUE(S(1).CurbLeft && S(1).Direction && S(1).FenceRight);
    EXPECT_FALSE(S(1).CurbEndLeftAtEnd || S(1).CurbEndRightAtStart);
}

TEST_F(LayoutRecordsTest, DamagedRecordLeavesTheLayoutAlone)
{
    Add(straight);
    layout.StartX = 4;
    const ByteBuilder good = ByteBuilder().I(2).B(4).Bool(false).F(kF270).I(1).I(2).I(3).I(4)
        .Add(Section(0, 3, true, false, 2)).Add(Section(0, 4, true, false, 2));
    const std::vector<std::vector<uint8_t>> damaged = {
        good.Truncated(1),
        ByteBuilder().I(0).B(3).Bool(false).F(kF270).I(1).I(2).I(3).I(4).V(),  // odd lanes
        ByteBuilder().I(0).B(2).Bool(false).F(0x7FC00000).I(1).I(2).I(3).I(4).V(),  // NaN angle
        ByteBuilder().I(1).B(2).Bool(false).F(kF270).I(1).I(2).I(3).I(4).Add(Section(0, 256, true, false, 2)).V(),
    };
    for (const auto& bytes : damaged) {
        EXPECT_THROW(Read(bytes, TLayoutRecordForm::Current), EReadError);
        EXPECT_EQ(layout.Track1().GetCount(), 1);
        EXPECT_EQ(layout.StartX, 4);
        EXPECT_EQ(layout.Lanes, 2);
    }
}

// ---- run list: writing -----------------------------------------------------------

TEST_F(LayoutRecordsTest, RunListOfStraightsAndAHalfCircle)
{
    // Four straights of 180 and six 30-degree curves (diameter 600) turning
    // left, at scale 24: 4 x 180 x 24 = 17280, 600 x 24 = 14400.
    const TTrackSection* s180 = Kind(1, 0, 1, 180, "S180");
    AddN(s180, 4);
    AddN(r1, 6, true);
    const ByteBuilder expected = ByteBuilder().B(1).I(17280).B(4).Bool(true).I(14400).F(kF180).B(0).B(0).B(0);
    EXPECT_EQ(RunList(layout, 24), expected.V());
}

TEST_F(LayoutRecordsTest, RunsSplitAtBankingChangeoversAndChicanes)
{
    const TTrackSection* flat = Kind(3, 2, 6, 0, "C2/30");  // diameter 800 like the banked curve
    Add(flat, true);
    Add(banked, true);
    Add(straight);
    Add(changeover);
    Add(straight);
    Add(shunt);  // straight-like: joins the run
    Add(chicane);
    layout.AddSectionToTrack(1, 0, 0, false, false, false, false, false, 250);  // unknown: left out
    const ByteBuilder expected = ByteBuilder()
        .B(4).Bool(true).I(800 * 2).F(0x41F00000)   // 30.0
        .B(5).Bool(true).I(800 * 2).F(0x41F00000)
        .B(1).I(200 * 2)
        .B(2).I(250 * 2)
        .B(1).I(320 * 2)
        .B(3).I(300 * 2)
        .B(0).B(0).B(0);
    EXPECT_EQ(RunList(layout, 2), expected.V());
    // A scale of 0 or less is taken as 32.
    layout.Clear();
    Add(straight);
    EXPECT_EQ(RunList(layout, 0), ByteBuilder().B(1).I(200 * 32).B(0).B(0).B(0).V());
}

// ---- run list: rebuilding --------------------------------------------------------

TEST_F(LayoutRecordsTest, SameSystemRebuildsTheSameSequence)
{
    Add(straight);
    Add(straight);
    AddN(r1, 6, true);
    Add(changeover);
    Add(chicane);
    Add(straight);
    AddN(r1, 3, false);
    AddN(banked, 2, true);
    const auto original = Pieces();
    const std::vector<uint8_t> runs = RunList(layout, sys->Scale);
    layout.Clear();
    ReadRuns(runs, *sys);
    EXPECT_EQ(Pieces(), original);
    for (int i = 1; i <= layout.Track1().GetCount(); ++i) {
        EXPECT_EQ(S(i).Priority, kRunPiecePriority);
        EXPECT_FALSE(S(i).CurbLeft || S(i).CurbRight || S(i).FenceLeft || S(i).FenceRight);
    }
}

// From scale 24 into a system of scale 40 (width 60, curves of diameter
// 360 at 45 degrees and 480 at 30; straights 345, 115, 50; changeovers 340
// and 350). Written: straights 4 x 180 x 24 = 17280, changeover 576 x 24 =
// 13824, three 30-degree curves of diameter 600: 14400 and 90 degrees.
// Read at 40: straights 432 -> greedy 345, then 50 (rest 87), 37 dropped;
// changeover 345.6 -> 350 is nearer than 340 (a division rounded down to
// 345 would tie and take the first, 340); curves: diameter 360, 90 degrees,
// divided by both curves -> the nearest diameter, 45 degrees, two pieces.
TEST_F(LayoutRecordsTest, OtherSystemRescalesFrom24To40)
{
    const TTrackSection* s180 = Kind(1, 0, 1, 180, "S180");
    const TTrackSection* x576 = Kind(5, 0, 1, 576, "X576");
    AddN(s180, 4);
    Add(x576);
    AddN(r1, 3, true);
    const std::vector<uint8_t> runs = RunList(layout, sys->Scale);
    EXPECT_EQ(runs, ByteBuilder().B(1).I(17280).B(2).I(13824).B(4).Bool(true).I(14400).F(kF90).B(0).B(0).B(0).V());

    TTrackSystem* b = systems.AddSystem({"B", 60, 30, 10, 360, 30.0f, 0, 1, 0, 40});
    const TTrackSection* s345 = Kind(1, 0, 1, 345, "S345", b);
    Kind(1, 0, 1, 115, "S115", b);
    const TTrackSection* s50 = Kind(1, 0, 1, 50, "S50", b);
    Kind(5, 0, 1, 340, "X340", b);
    const TTrackSection* x350 = Kind(5, 0, 1, 350, "X350", b);
    const TTrackSection* c45 = Kind(3, 1, 4, 0, "C1/45", b);
    Kind(3, 2, 6, 0, "C2/30", b);
    layout.Clear();
    ReadRuns(runs, *b);
    using P = std::tuple<int, int, bool>;
    EXPECT_EQ(Pieces(), (std::vector<P>{{b->Id, s345->Id, false}, {b->Id, s50->Id, false},
                                        {b->Id, x350->Id, false}, {b->Id, c45->Id, true},
                                        {b->Id, c45->Id, true}}));
}

TEST_F(LayoutRecordsTest, GreedyFillsAndDropsTheRest)
{
    // 400 into straights of 180 and 90: 180, 180, and 40 dropped.
    TTrackSystem* r = RunSystem({180, 90});
    ReadRuns(ByteBuilder().B(1).I(400 * 24).B(0).B(0).B(0).V(), *r);
    EXPECT_EQ(layout.Track1().GetCount(), 2);
    EXPECT_EQ(S(1).SectionId, r->FindSectionByName("S180", 0)->Id);
    EXPECT_EQ(S(2).SectionId, S(1).SectionId);
    // Curve runs: 90, 100 and 105 degrees of 30-degree pieces: 3, 3 and 4.
    for (auto [angle, pieces] : {std::pair{90.0f, 3}, {100.0f, 3}, {105.0f, 4}}) {
        layout.Clear();
        EXPECT_EQ(layout.AddCurveRun(true, false, *r, 600, angle), pieces) << angle;
        EXPECT_EQ(layout.Track1().GetCount(), pieces);
    }
}

TEST_F(LayoutRecordsTest, TruncatedListEndsAtTheEndOfTheData)
{
    // No end mark at all: what was read is kept.
    ReadRuns(ByteBuilder().B(1).I(200 * 24).B(9).B(1).I(200 * 24).V(), *sys);  // type 9: no fields
    EXPECT_EQ(layout.Track1().GetCount(), 2);
    // An end mark cut short is fine too.
    layout.Clear();
    ReadRuns(ByteBuilder().B(1).I(200 * 24).B(0).V(), *sys);
    EXPECT_EQ(layout.Track1().GetCount(), 1);
    // Cut inside an entry: refused, track 1 as it was.
    EXPECT_THROW(ReadRuns(ByteBuilder().B(1).I(200 * 24).B(4).Bool(true).I(14400).V(), *sys), EReadError);
    EXPECT_EQ(layout.Track1().GetCount(), 1);
}

TEST_F(LayoutRecordsTest, AbsurdRunsAreRefused)
{
    Add(straight);
    TTrackSystem* r = RunSystem({10});
    const std::vector<std::vector<uint8_t>> lists = {
        ByteBuilder().B(1).I(-200).B(0).B(0).B(0).V(),                             // negative length
        ByteBuilder().B(4).Bool(true).I(14400).F(0x7FC00000).B(0).B(0).B(0).V(),   // NaN angle
        ByteBuilder().B(4).Bool(true).I(14400).F(0xFF800000).B(0).B(0).B(0).V(),   // minus infinity
        ByteBuilder().B(4).Bool(true).I(14400).F(0x4E6E6B28).B(0).B(0).B(0).V(),   // 1e9 degrees
        ByteBuilder().B(4).Bool(true).I(-1).F(kF90).B(0).B(0).B(0).V(),            // negative diameter
        ByteBuilder().B(1).I(std::numeric_limits<int32_t>::max()).B(0).B(0).B(0).V(),  // 8.9 million straights
    };
    for (const auto& bytes : lists) {
        EXPECT_THROW(ReadRuns(bytes, *r), EReadError);
        EXPECT_EQ(layout.Track1().GetCount(), 1);
    }
    // Each entry within bounds, but more pieces than a layout may get.
    ByteBuilder many;
    for (int i = 0; i < 6; ++i)
        many.B(1).I(10 * 24 * 1000);
    many.B(0).B(0).B(0);
    EXPECT_THROW(ReadRuns(many.V(), *r), EReadError);
    EXPECT_EQ(layout.Track1().GetCount(), 1);
}

TEST_F(LayoutRecordsTest, LongRunsAreWrittenAsEntriesTheReaderTakes)
{
    // The reader takes at most 1000 pieces from one entry: 1289 straights
    // and 1100 curves are written as two entries each, and come back whole.
    TTrackSystem* r = RunSystem({200});
    const TTrackSection* s200 = r->FindSectionByName("S200", SectionList::Straight);
    const TTrackSection* c30 = r->FindSectionByName("C1/30", SectionList::Curve1);
    AddN(s200, 1289);
    AddN(c30, 1100, true);
    const auto original = Pieces();
    const std::vector<uint8_t> runs = RunList(layout, r->Scale);
    EXPECT_EQ(runs, ByteBuilder().B(1).I(1000 * 200 * 24).B(1).I(289 * 200 * 24)
                        .B(4).Bool(true).I(600 * 24).F(std::bit_cast<uint32_t>(30000.0f))
                        .B(4).Bool(true).I(600 * 24).F(std::bit_cast<uint32_t>(3000.0f))
                        .B(0).B(0).B(0).V());
    layout.Clear();
    ReadRuns(runs, *r);
    EXPECT_EQ(Pieces(), original);
}

TEST_F(LayoutRecordsTest, ARunIsSplitWhereItsRebuildWouldNeedTooManyPieces)
{
    // Straights of 2000 and 1: a 600 long terminal rebuilds as 600 pieces of
    // 1, two of them as 1200, more than one entry may give.
    TTrackSystem* r = RunSystem({2000, 1});
    AddN(Kind(2, 0, 1, 600, "T600", r), 2);
    const std::vector<uint8_t> runs = RunList(layout, r->Scale);
    EXPECT_EQ(runs, ByteBuilder().B(1).I(600 * 24).B(1).I(600 * 24).B(0).B(0).B(0).V());
    layout.Clear();
    ReadRuns(runs, *r);
    EXPECT_EQ(layout.Track1().GetCount(), 1200);

    // What no split can help is not written at all: one piece that alone
    // rebuilds into too many, or more pieces than one list may give.
    layout.Clear();
    Add(Kind(2, 0, 1, 1500, "T1500", r));
    EXPECT_THROW(RunList(layout, r->Scale), ERangeError);
    layout.Clear();
    AddN(r->FindSectionByName("S2000", SectionList::Straight), kMaxPiecesPerRunList + 1);
    EXPECT_THROW(RunList(layout, r->Scale), ERangeError);
}

TEST_F(LayoutRecordsTest, TargetScaleOfZeroIsRefused)
{
    sys->Scale = 0;
    EXPECT_THROW(ReadRuns(ByteBuilder().B(1).I(200).B(0).B(0).B(0).V(), *sys), ERangeError);
    EXPECT_TRUE(layout.Track1().IsEmpty());
}

} // namespace LayoutRecordsTest
