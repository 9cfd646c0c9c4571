/*
 * Tests that measuring a layout yields its piece use, per-lane lengths, bounding box, needed space
 * and curb count without changing the stored layout or the catalogue's working counts, and without
 * keeping drawing points. The measure is checked against a full drawing preparation of a copy,
 * field by field, for several piece mixes and lane counts. It also checks that the lane lengths
 * for a track come from the global timing options for the first track and from a measure of the
 * layout for every other. The fixture resets the globals around each test because one test writes
 * their lane lengths.
 */
#include "model/LayoutMeasure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "LayoutFixture.h"
#include "core/BBuffer.h"
#include "support/StreamBytes.h"
#include "core/Errors.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "model/Tracks.h"

namespace kv::test {
namespace LayoutMeasureTest {

// Snapshot of the layout's stored record, compared before and after a measure to show that nothing
// saved was altered.
std::vector<uint8_t> LayoutBytes(const TTrackLayout& layout)
{
    return Written([&](TBBuffer& b) { layout.SaveToFile(b); });
}


class LayoutMeasureTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Fresh globals before the test, so lane lengths set by an earlier test cannot reach this
        // one.
        KVGlobals() = TKVGlobals{};
    }
    void TearDown() override
    {
        // Reset again after the test, because one test here writes KVGlobals().LaneLengths.
        KVGlobals() = TKVGlobals{};
        LayoutTest::TearDown();
    }
};

TEST_F(LayoutMeasureTest, AFourLaneLayoutIsMeasuredWithoutTouchingTheCatalogueOrKeepingDrawingData)
{
    layout.Lanes = 4;
    for (const TTrackSection* kind : {straight, straight, straight500})
        layout.AddSectionToTrack(1, sys->Id, 1, false, false, false, false, false, kind->Id);
    // With 3 owned and 4 used, the measure's own remaining count comes out as 3 - 4 = -1.
    straight->OwnedCount = 3;
    // Working counts of some earlier drawing: the measure must not change them.
    straight->Remaining = 7.0f;
    straight500->Remaining = -2.0f;

    const std::vector<uint8_t> before = LayoutBytes(layout);
    const TLayoutMeasure m = MeasureLayout(layout, systems, TMeasureOptions{});

    // Both chains count: two straights and a long one each.
    EXPECT_EQ(m.Pieces.Used(*straight), 4);
    // Remaining is owned minus used on the measure's side: 3 - 4 = -1, while the kind's own
    // Remaining field keeps its 7.
    EXPECT_FLOAT_EQ(m.Pieces.Remaining(*straight), -1.0f);
    EXPECT_EQ(m.Pieces.Used(*straight500), 2);
    EXPECT_EQ(m.Pieces.Used(*r1), 0);
    // An unused kind has its whole owned count left.
    EXPECT_FLOAT_EQ(m.Pieces.Remaining(*r1), static_cast<float>(r1->OwnedCount));
    EXPECT_FLOAT_EQ(straight->Remaining, 7.0f);
    EXPECT_FLOAT_EQ(straight500->Remaining, -2.0f);

    // Lanes 1 to 4 have their lengths, the others none.
    for (size_t lane = 0; lane < 4; ++lane)
        EXPECT_FLOAT_EQ(m.Extent.LaneLengths[lane], 900.0f) << lane;
    // Lanes beyond the layout's 4 stay at zero.
    for (size_t lane = 4; lane < kLaneCount; ++lane)
        EXPECT_EQ(m.Extent.LaneLengths[lane], 0.0f) << lane;

    // The space is the pieces' box, rounded.
    EXPECT_EQ(m.SpaceWidth, RoundHalfEven(static_cast<double>(m.Extent.MaxX) - m.Extent.MinX));
    // RoundHalfEven of the box's height in double, so a half rounds to the even neighbour.
    EXPECT_EQ(m.SpaceHeight, RoundHalfEven(static_cast<double>(m.Extent.MaxY) - m.Extent.MinY));
    EXPECT_GT(m.SpaceWidth, 0);

    // The layout is as it was: its stored bytes, no geometry, no parallel
    // chain, no point blocks.
    EXPECT_EQ(LayoutBytes(layout), before);
    // Equal start points for the first and third piece show that no positions were written back to
    // the stored pieces.
    EXPECT_EQ(S(3).StartX, S(1).StartX);
    EXPECT_TRUE(layout.GetTrack(2).IsEmpty());
    for (int i = 1; i <= layout.Track1().GetCount(); ++i)
        EXPECT_EQ(S(i).PointBlock, nullptr) << i;
}

// A measure keeps no drawing points, yet lays every piece where a drawing
// lays it and measures what the editor measures on its drawn layout.
TEST_F(LayoutMeasureTest, AMeasureLaysThePiecesAsADrawingDoes)
{
    // An oval of a system with curves of one size in every radius class, so
    // that the further chains of 4 and 8 lanes can be laid outside.
    TTrackSystem* l = systems.AddSystem({"L", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    // Every curve class from 1 to 4 here has 6 pieces per 180 degrees, so each six-curve half
    // turns 180 degrees in any class the outer chains use.
    const TTrackSection* ls = Kind(1, 0, 1, 200, "S", l);
    const TTrackSection* lc = Kind(3, 1, 6, 0, "C1", l);
    for (uint8_t r = 2; r <= 4; ++r)
        Kind(3, r, 6, 0, "C" + std::to_string(r), l);
    // Two halves of 2 straights and a 180-degree turn close the oval.
    const auto oval = [&] {
        for (int half = 0; half < 2; ++half) {
            AddN(ls, 2);
            AddN(lc, 6);
        }
    };
    // Left and right curves, a straight with both curb flags, a banked curve and a reversed curved
    // changeover.
    const auto mixed = [&] {
        Add(straight);
        AddN(r1, 6);
        Add(straight, false, true, true);
        AddN(r2, 8, true);
        Add(banked);
        Add(curvedChangeover, true);
    };
    struct Case {
        const char* name;
        uint8_t lanes;
        TMeasureOptions options;
        std::function<void()> build;
    };
    const std::vector<Case> cases{
        {"curves both ways, borders, curb ends placed", 2, {true, kFineCurveStep}, mixed},
        {"the same coarse, no curb ends placed", 2, {false, kCoarseCurveStep}, mixed},
        {"a looping and an incline", 2, {true, kFineCurveStep},
         [&] {
             Add(looping);
             Add(concave);
             AddN(straight, 2);
             Add(concave);
             Add(r4, true);
         }},
        {"a piece of a missing kind", 2, {true, kFineCurveStep},
         [&] {
             Add(straight);
             // Section id 250 is not defined in the system, so the piece's KindMissing flag must
             // agree between the two preparations.
             layout.AddSectionToTrack(1, sys->Id, 0, false, false, false, false, false, 250);
             Add(r3);
         }},
        {"4 lanes", 4, {true, kFineCurveStep}, oval},
        {"8 lanes", 8, {true, kCoarseCurveStep}, oval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's layout is shared by every case, so it is emptied first.
        layout.Clear();
        layout.Lanes = c.lanes;
        c.build();
        TTrackLayout drawn;
        TTrackLayout measured;
        // Two separate copies so that both preparations start from the same stored data.
        CopyStoredLayout(layout, drawn);
        CopyStoredLayout(layout, measured);
        drawn.PrepareForDrawing(systems, c.options.PlaceCurbEnds, c.options.CurveStep);
        // Same preparation, but with TPiecePoints::NotKept: the piece positions must match while
        // no point blocks stay.
        measured.PrepareForDrawing(systems, c.options.PlaceCurbEnds, c.options.CurveStep, TPiecePoints::NotKept);
        // The chain at track lanes / 2 (track 1, 2 or 4 for 2, 4 or 8 lanes) must exist, so the
        // comparison below is not made on empty tracks.
        ASSERT_FALSE(drawn.GetTrack(c.lanes / 2).IsEmpty());
        for (int k = 1; k <= kMaxLayoutTracks; ++k) {
            ASSERT_EQ(measured.GetTrack(k).GetCount(), drawn.GetTrack(k).GetCount()) << k;
            for (int i = 1; i <= drawn.GetTrack(k).GetCount(); ++i) {
                SCOPED_TRACE(testing::Message() << "track " << k << ", piece " << i);
                const TTrackLayoutSection& d = *drawn.GetTrack(k).GetSection(i);
                const TTrackLayoutSection& m = *measured.GetTrack(k).GetSection(i);
                EXPECT_NE(d.PointBlock, nullptr);
                EXPECT_EQ(m.PointBlock, nullptr);
                EXPECT_EQ(m.KindMissing, d.KindMissing);
                const std::vector<std::tuple<const char*, float, float>> values{
                    {"StartX", m.StartX, d.StartX}, {"StartY", m.StartY, d.StartY},
                    {"EndX", m.EndX, d.EndX},       {"EndY", m.EndY, d.EndY},
                    {"EndAngle", m.EndAngle, d.EndAngle}, {"MinX", m.MinX, d.MinX},
                    {"MaxX", m.MaxX, d.MaxX},       {"MinY", m.MinY, d.MinY},
                    {"MaxY", m.MaxY, d.MaxY},       {"LabelX", m.LabelX, d.LabelX},
                    {"LabelY", m.LabelY, d.LabelY}};
                // Exact equality, not a float tolerance: the measure must place each piece exactly
                // where the drawing does.
                for (const auto& [name, got, drawnValue] : values)
                    EXPECT_EQ(got, drawnValue) << name;
            }
        }

        // Measuring the stored layout directly must give the same totals as measuring the drawn
        // copy.
        const TLayoutMeasure a = MeasureLayout(layout, systems, c.options);
        const TLayoutMeasure b = MeasurePreparedLayout(drawn, systems);
        EXPECT_EQ(a.Extent.LaneLengths, b.Extent.LaneLengths);
        EXPECT_EQ(a.Extent.MinX, b.Extent.MinX);
        EXPECT_EQ(a.Extent.MaxX, b.Extent.MaxX);
        EXPECT_EQ(a.Extent.MinY, b.Extent.MinY);
        EXPECT_EQ(a.Extent.MaxY, b.Extent.MaxY);
        EXPECT_EQ(a.SpaceWidth, b.SpaceWidth);
        EXPECT_EQ(a.SpaceHeight, b.SpaceHeight);
        EXPECT_EQ(a.CurbCount, b.CurbCount);
    }
}

TEST_F(LayoutMeasureTest, AnEmptyLayoutNeedsOneMetreEachWay)
{
    // Zero stored space, so the 1000 by 1000 result comes from the measure and not from the
    // layout's own fields.
    layout.SpaceWidth = 0;
    layout.SpaceHeight = 0;
    const TLayoutMeasure m = MeasureLayout(layout, systems, TMeasureOptions{});
    EXPECT_EQ(m.SpaceWidth, 1000);
    EXPECT_EQ(m.SpaceHeight, 1000);
    EXPECT_EQ(layout.SpaceWidth, 0);
    EXPECT_EQ(layout.SpaceHeight, 0);
    EXPECT_EQ(m.Extent.LaneLengths, (std::array<float, kLaneCount>{}));
    EXPECT_EQ(m.CurbCount, 0);
}

TEST_F(LayoutMeasureTest, ParallelChainsALayoutAlreadyHeldStay)
{
    layout.Lanes = 4;
    AddN(straight, 2);
    // Converting to 4 lanes builds the parallel chain on track 2 before the measure runs.
    ASSERT_TRUE(layout.ConvertLanes(systems, layout.Side));
    const int pieces = layout.GetTrack(2).GetCount();
    ASSERT_GT(pieces, 0);
    MeasureLayout(layout, systems, TMeasureOptions{});
    // The measure neither clears nor rebuilds a chain that is already there.
    EXPECT_EQ(layout.GetTrack(2).GetCount(), pieces);
}

TEST_F(LayoutMeasureTest, TheDefaultTrackRunsOnTheTimingOptionsAndEveryOtherOnItsLayout)
{
    TTracks tracks(&systems);
    TTrack* defaultTrack = tracks.AddTrack("Default-Track", 2);
    TTrack* oval = tracks.AddTrack("Oval", 2);
    // A layout on the Default-Track is not what timing runs on.
    defaultTrack->Layout.AddSectionToTrack(1, sys->Id, 1, false, false, false, false, false, straight500->Id);
    for (int i = 0; i < 3; ++i)
        oval->Layout.AddSectionToTrack(1, sys->Id, 1, false, false, false, false, false, straight->Id);
    // Distinct values per lane, so the returned set is clearly the global one.
    KVGlobals().LaneLengths = {11000, 12000, 13000, 14000, 15000, 16000, 17000, 18000};

    EXPECT_EQ(TrackLaneLengths(tracks, systems, 1), KVGlobals().LaneLengths);
    // Three straights of 200 give 600 on each of the oval's two lanes.
    EXPECT_EQ(TrackLaneLengths(tracks, systems, 2), (TLaneLengths{600, 600, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(oval->Layout.SpaceWidth, 0);   // measuring leaves the layout as it was
    // Only two tracks exist, so index 3 is out of range.
    EXPECT_THROW(TrackLaneLengths(tracks, systems, 3), ERangeError);

    // Halves round to even, as every shown length does.
    const auto measured = [] { return std::array<float, kLaneCount>{0.5f, 1.5f, 2.5f, 1234.49f}; };
    // For a track other than the first, the measured lengths are used and rounded half to even:
    // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 1234.49 -> 1234.
    EXPECT_EQ(LaneLengthsOfTrack(2, {}, measured), (TLaneLengths{0, 2, 2, 1234, 0, 0, 0, 0}));
    // For the first track, the given lengths come back whatever the measure would give.
    EXPECT_EQ(LaneLengthsOfTrack(1, {7, 7, 7, 7, 7, 7, 7, 7}, measured), (TLaneLengths{7, 7, 7, 7, 7, 7, 7, 7}));
}

} // namespace LayoutMeasureTest
} // namespace kv::test
