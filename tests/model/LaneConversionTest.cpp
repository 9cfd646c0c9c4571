/*
 * Checks `ConvertLanes`, which extends a one-track layout to `Lanes / 2` tracks. Each further
 * track holds pieces beside those of the track before. `PartnerIndex` links a piece to its first
 * partner on the next track, and `MasterIndex` links back. The piece counts follow the ratio of
 * pieces per 180 degrees between neighbouring radius classes. Where a class needs fewer pieces,
 * the inner pieces are bound into groups recorded in `GroupBefore` and `GroupAfter`. The fixture
 * helpers read a track back as kind ids, as any int32 field through a member pointer, or as
 * encoded group pairs.
 */
#include "model/TrackLayout.h"

#include "LayoutFixture.h"

namespace LaneConversionTest {

using namespace kv;

// Conversions with Side 1 and Direction 0: curves find their neighbour one
// radius class outwards. Each test builds its own system "L" (width 100)
// with the pieces per 180 degrees it needs per radius class.
class LaneConversionTest : public test::LayoutTest {
protected:
    TTrackSystem* System(const std::string& name)
    {
        // Only the name and the width of 100 are relied on by these tests.
        return systems.AddSystem({name, 100, 50, 20, 600, 30.0f, 0, 1, 0, 24});
    }
    std::vector<int> Ids(int track)
    {
        std::vector<int> v;
        for (int i = 1; i <= layout.GetTrack(track).GetCount(); ++i)
            v.push_back(S(i, track).SectionId);
        return v;
    }
    // `f` is a pointer to member, so one helper can read `PartnerIndex`, `MasterIndex` or any
    // other int32 field of every section.
    std::vector<int> Field(int track, int32_t TTrackLayoutSection::*f)
    {
        std::vector<int> v;
        for (int i = 1; i <= layout.GetTrack(track).GetCount(); ++i)
            v.push_back(S(i, track).*f);
        return v;
    }
    // Encodes each section as `GroupBefore` × 10 + `GroupAfter`; for example 1 means "one further
    // member follows" and 10 means "one member precedes".
    std::vector<int> Groups(int track)
    {
        std::vector<int> v;
        for (int i = 1; i <= layout.GetTrack(track).GetCount(); ++i)
            v.push_back(S(i, track).GroupBefore * 10 + S(i, track).GroupAfter);
        return v;
    }
};

TEST_F(LaneConversionTest, TwoLanesChangeNothing)
{
    Add(concave);
    EXPECT_TRUE(layout.CanConvertLanes(systems, true, 2));
    EXPECT_TRUE(layout.ConvertLanes(systems, false));
    EXPECT_TRUE(layout.Side);  // not stored with two lanes
    EXPECT_TRUE(layout.GetTrack(2).IsEmpty());
}

TEST_F(LaneConversionTest, StraightsOnlyPartnerTheirOwnIndex)
{
    layout.Lanes = 6;
    Add(straight);
    Add(chicane);
    Add(straight);
    layout.NumberSections();
    // Straights and chicanes get the same kind on every track, each with its own index as partner.
    // The last track has no track beyond it, so its partner indices are 0.
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(Ids(t), (std::vector<int>{straight->Id, chicane->Id, straight->Id})) << t;
    EXPECT_EQ(Field(1, &TTrackLayoutSection::PartnerIndex), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Field(2, &TTrackLayoutSection::PartnerIndex), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Field(3, &TTrackLayoutSection::PartnerIndex), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Field(3, &TTrackLayoutSection::MasterIndex), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Groups(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(layout.MapToOuterStrand(2), 2);
}

TEST_F(LaneConversionTest, RatioTwoLaysTwoPiecesBeside)
{
    TTrackSystem* l = System("L");
    const TTrackSection* s = Kind(1, 0, 1, 200, "S", l);
    const TTrackSection* c1 = Kind(3, 1, 6, 0, "C1", l);
    const TTrackSection* c2 = Kind(3, 2, 12, 0, "C2", l);
    layout.Lanes = 4;
    Add(s);
    Add(c1);
    Add(s);
    // The power terminal of the curve is carried to the second of its two partners, S(3, 2).
    S(2).PowerTerminal = LaneCode::Lane2;
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    EXPECT_EQ(Ids(1), (std::vector<int>{s->Id, c1->Id, s->Id}));
    EXPECT_EQ(Ids(2), (std::vector<int>{s->Id, c2->Id, c2->Id, s->Id}));
    EXPECT_EQ(Field(1, &TTrackLayoutSection::PartnerIndex), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Field(2, &TTrackLayoutSection::MasterIndex), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(S(3, 2).PowerTerminal, LaneCode::Lane2);
    EXPECT_EQ(S(3, 2).SystemId, l->Id);
    // The curves of both tracks turn through 30 degrees together.
    layout.RecalcLayout(systems, 6);
    // A class 1 curve turns 180 / 6 = 30 degrees, and a class 2 curve turns 180 / 12 = 15. After
    // one C1 and two C2 pieces, both tracks stand at the same angle.
    EXPECT_NEAR(S(3, 1).StartAngle, S(4, 2).StartAngle, 1e-3);
}

TEST_F(LaneConversionTest, RatioHalfReusesTheNextPieceOrInsertsACopy)
{
    TTrackSystem* l = System("L");
    const TTrackSection* s = Kind(1, 0, 1, 200, "S", l);
    const TTrackSection* c1 = Kind(3, 1, 6, 0, "C1", l);
    const TTrackSection* c2 = Kind(3, 2, 3, 0, "C2", l);
    layout.Lanes = 4;

    // Reuse: the curve is followed by a curve of its kind and direction.
    Add(s);
    Add(c1);
    Add(c1);
    Add(s);
    layout.NumberSections();
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    EXPECT_EQ(Ids(1), (std::vector<int>{s->Id, c1->Id, c1->Id, s->Id}));
    // With 3 pieces per 180 for class 2, one C2 spans two C1 pieces. The following C1 is therefore
    // bound to the first as a group instead of being copied.
    EXPECT_EQ(Groups(1), (std::vector<int>{0, 1, 10, 0}));
    EXPECT_EQ(Field(1, &TTrackLayoutSection::PartnerIndex), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(Ids(2), (std::vector<int>{s->Id, c2->Id, s->Id}));
    // The second C2 is partner to the second group, which starts at index 4 on track 1.
    EXPECT_EQ(Field(2, &TTrackLayoutSection::MasterIndex), (std::vector<int>{1, 2, 4}));

    // Insert: a lone curve gets a copy after it, in its group.
    layout.Clear();
    Add(s);
    Add(c1, false, true)->CurbEndLeftAtEnd = true;
    Add(s);
    layout.NumberSections();
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    EXPECT_EQ(Ids(1), (std::vector<int>{s->Id, c1->Id, c1->Id, s->Id}));
    EXPECT_EQ(Groups(1), (std::vector<int>{0, 1, 10, 0}));
    // The inserted copy points to the curve it follows. It keeps `CurbRight` but not
    // `CurbEndLeftAtEnd` or the power terminal.
    EXPECT_EQ(S(3).MasterIndex, 2);
    EXPECT_TRUE(S(3).CurbRight);
    EXPECT_FALSE(S(3).CurbEndLeftAtEnd);
    EXPECT_EQ(S(3).PowerTerminal, LaneCode::None);
    EXPECT_EQ(Ids(2), (std::vector<int>{s->Id, c2->Id, s->Id}));
    // Deleting any member deletes the group.
    layout.DeleteSectionGroup(3);
    EXPECT_EQ(Ids(1), (std::vector<int>{s->Id, s->Id}));
}

TEST_F(LaneConversionTest, ReuseComparesTheSystemToo)
{
    // Kind ids restart in every system: M's curve has the id of L's.
    TTrackSystem* l = System("L");
    const TTrackSection* s = Kind(1, 0, 1, 200, "S", l);
    const TTrackSection* c1 = Kind(3, 1, 6, 0, "C1", l);
    Kind(3, 2, 3, 0, "C2", l);
    TTrackSystem* m = System("M");
    Kind(1, 0, 1, 200, "S", m);
    const TTrackSection* mc1 = Kind(3, 1, 6, 0, "C1", m);
    Kind(3, 2, 3, 0, "C2", m);
    // Both curves have the same kind id, so reuse must also compare the system. Here C1 and M's C1
    // each receive their own copy, which gives 6 pieces.
    ASSERT_EQ(mc1->Id, c1->Id);
    layout.Lanes = 4;
    Add(s);
    Add(c1);
    Add(mc1);
    Add(s);
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    ASSERT_EQ(layout.Track1().GetCount(), 6);
    EXPECT_EQ(S(3).SystemId, l->Id);  // a copy of L's curve, not M's
    EXPECT_EQ(S(4).SystemId, m->Id);
    EXPECT_EQ(S(5).SystemId, m->Id);
    EXPECT_EQ(Groups(1), (std::vector<int>{0, 1, 10, 1, 10, 0}));
}

TEST_F(LaneConversionTest, SixLanesCompoundTheCounts)
{
    TTrackSystem* l = System("L");
    const TTrackSection* c1 = Kind(3, 1, 6, 0, "C1", l);
    const TTrackSection* c2 = Kind(3, 2, 12, 0, "C2", l);
    const TTrackSection* c3 = Kind(3, 3, 24, 0, "C3", l);
    layout.Lanes = 6;
    Add(c1);
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    EXPECT_EQ(Ids(1), (std::vector<int>{c1->Id}));
    EXPECT_EQ(Ids(2), (std::vector<int>(2, c2->Id)));
    EXPECT_EQ(Ids(3), (std::vector<int>(4, c3->Id)));
    EXPECT_EQ(Field(2, &TTrackLayoutSection::PartnerIndex), (std::vector<int>{1, 1}));
    EXPECT_EQ(layout.MapToOuterStrand(1), 1);
}

TEST_F(LaneConversionTest, ConcaveOrWidthMismatchIsRefused)
{
    layout.Lanes = 4;
    Add(straight);
    Add(concave);
    // A refused conversion leaves track 2 empty.
    EXPECT_FALSE(layout.CanConvertLanes(systems, true, 4));
    EXPECT_FALSE(layout.ConvertLanes(systems, true));
    EXPECT_TRUE(layout.GetTrack(2).IsEmpty());

    // The narrow piece has its own width of 80, which differs from the width of 100 the other
    // pieces use.
    const TTrackSection* narrow = OwnDimensions("narrow", 80, 80, 40, 40);
    layout.Clear();
    Add(straight);
    Add(narrow);
    EXPECT_FALSE(layout.CanConvertLanes(systems, true, 4));
    layout.Clear();
    Add(r1);  // no whole-ratio neighbour (class 2 has 8 pieces per 180)
    EXPECT_FALSE(layout.CanConvertLanes(systems, true, 4));
    layout.Clear();
    // An empty track 1 has nothing to refuse.
    EXPECT_TRUE(layout.CanConvertLanes(systems, true, 4));  // empty track 1
}

TEST_F(LaneConversionTest, GroupsHoldAtMost255FurtherPieces)
{
    // Eight lanes, classes of 16, 1, 16, 1 pieces per 180: track 1 needs
    // 16 x 16 = 256 pieces per master, 255 further ones: allowed.
    TTrackSystem* l = System("L");
    const TTrackSection* c1 = Kind(3, 1, 16, 0, "C1", l);
    Kind(3, 2, 1, 0, "C2", l);
    Kind(3, 3, 16, 0, "C3", l);
    Kind(3, 4, 1, 0, "C4", l);
    layout.Lanes = 8;
    Add(c1);
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    EXPECT_EQ(layout.Track1().GetCount(), 256);
    // The last piece has 255 members before it: the group limit, reached but not exceeded.
    EXPECT_EQ(S(256).GroupBefore, 255);
    EXPECT_EQ(layout.GetTrack(4).GetCount(), 1);

    // With 17 on class 3: 272 pieces, more than a group can hold.
    TTrackSystem* m = System("M");
    const TTrackSection* m1 = Kind(3, 1, 16, 0, "C1", m);
    Kind(3, 2, 1, 0, "C2", m);
    Kind(3, 3, 17, 0, "C3", m);
    Kind(3, 4, 1, 0, "C4", m);
    // Every track has a kind available, so the refusal comes from the group size alone.
    ASSERT_TRUE(systems.CanAddOuterTracks(m->Id, m1->Id, 8, 0));  // every track finds its kind
    layout.Clear();
    Add(m1);
    EXPECT_FALSE(layout.CanConvertLanes(systems, true, 8));
    EXPECT_FALSE(layout.ConvertLanes(systems, true));
    // The refused conversion leaves the single piece untouched.
    EXPECT_EQ(layout.Track1().GetCount(), 1);
}

} // namespace LaneConversionTest
