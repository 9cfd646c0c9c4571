/*
 * Checks TTrackSystem as a catalogue of track section kinds, curb (border) kinds and starter
 * packs. Each test starts from the fixture system whose header comes from SetData and adds kinds
 * through the model fixture helpers. It then checks derived geometry, id and list placement,
 * border and run-piece lookups, deletion cascades and style propagation. A recording observer
 * registered with CatalogueObservers captures the order of notifications that a section deletion
 * sends. Ids are handed out lowest-free-first, so the order of Add calls fixes the ids that the
 * assertions name.
 */
#include "model/TrackSystem.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "model/CatalogueObserver.h"
#include "ModelFixture.h"

namespace TrackSystemTest {

using namespace kv;

// Fixture owning one TTrackSystem; the ModelTest base supplies the ui message log and the styles
// that some tests inspect.
class TrackSystemTest : public test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The header values the assertions rely on are width 198, lane spacing 99, diameter 795,
        // bank angle 30 degrees and curb end length 139; the curve numbers below are worked from
        // them.
        sys.SetData({"Test", 198, 99, 100, 795, 30.0f, 0, 139, 0, 24});
    }

    // Adds a section kind to this fixture's system: kind, radius number, pieces per 180 degrees,
    // length and name. It returns the new kind, or nullptr when the system refuses it.
    TTrackSection* Add(uint8_t kind, uint8_t radius, uint8_t pieces, int32_t length = 1,
                       const std::string& name = "k")
    {
        return AddKind(sys, kind, radius, pieces, length, name);
    }
    // Same as Add for curb kinds; inner selects the inner or outer border of a curve.
    TCurbSection* AddCurb(uint8_t kind, uint8_t radius, uint8_t pieces, bool inner, int32_t length = 1)
    {
        return ModelTest::AddCurb(sys, kind, radius, pieces, inner, length);
    }

    TTrackSystem sys;
};

// Logs each callback as "verb system/id", so a test can compare the whole sequence a deletion
// triggers. TracksUsingSection reports two tracks until DeleteSectionFromLayouts has run, and none
// after.
class RecordingObserver : public ICatalogueObserver {
public:
    void SectionKindReleased(uint8_t s, uint8_t id) override
    {
        log.push_back("released " + std::to_string(s) + "/" + std::to_string(id));
    }
    std::vector<int> TracksUsingSection(uint8_t s, uint8_t id) override
    {
        log.push_back("using " + std::to_string(s) + "/" + std::to_string(id));
        // Two track indices while pieces remain, which is why ClearTrackResults is expected to log
        // a size of 2.
        return piecesLeft ? std::vector<int>{2, 5} : std::vector<int>{};
    }
    void DeleteSectionFromLayouts(uint8_t s, uint8_t id) override
    {
        log.push_back("delete pieces " + std::to_string(s) + "/" + std::to_string(id));
        piecesLeft = false;
    }
    void ClearTrackResults(const std::vector<int>& tracks) override
    {
        log.push_back("clear " + std::to_string(tracks.size()));
    }
    bool piecesLeft = true;
    std::vector<std::string> log;
};

TEST_F(TrackSystemTest, CurveLaneLengthsFromSystemDimensions)
{
    // (397.5 - 99 +- 49.5) * pi / 6
    const TTrackSection* c1 = Add(3, 1, 6);
    // Radius 1 takes the system diameter. Each lane sits half a lane spacing either side of the
    // centre line, so the lanes differ by 49.5 * 2 * pi / 6, about 52 (182 vs 130).
    EXPECT_EQ(c1->Diameter, 795);
    EXPECT_EQ(c1->LaneLength1, 182);
    EXPECT_EQ(c1->LaneLength2, 130);
    EXPECT_EQ(c1->Width, 198);
    EXPECT_EQ(c1->ShapeClass, 2);
    const TTrackSection* c2 = Add(3, 2, 6);
    // Each radius step adds one track width on each side: 795 + 2 * 198 = 1191.
    EXPECT_EQ(c2->Diameter, 1191);
    // Banked, 30 degrees: (cos30 * 148.5 + 397.5 - 198) * pi / 6 = 171.8,
    // (cos30 * 49.5 + 397.5 - 198) * pi / 6 = 126.9.
    const TTrackSection* b1 = Add(4, 1, 6);
    EXPECT_EQ(b1->LaneLength1, 172);
    EXPECT_EQ(b1->LaneLength2, 127);
    EXPECT_EQ(b1->ShapeClass, 3);
    // The centre lane of the banked curve lies at cos30 * 99 + 199.5 = 285.2, and 285.2 * pi / 6 =
    // 149.3, rounded to 149. An unknown id gives 0.
    EXPECT_EQ(sys.GetSectionCenterLength(b1->Id), 149);
    EXPECT_EQ(sys.GetSectionCenterLength(200), 0);
}

// Kind 12 with UseSystemDimensions false keeps its own widths, spacings and lane lengths, and its
// 40-character name is cut to 35. A straight ignores the flag: it takes the system width and
// spacing, and both of its lane lengths equal Length. A looping (kind 10) keeps its own diameter.
TEST_F(TrackSystemTest, SetSectionDataTakesSystemOrOwnDimensions)
{
    TSectionKindValues v;
    v.Kind = 12;
    v.Width = 150;
    v.OppositeWidth = 180;
    v.LaneSpacing = 60;
    v.OppositeLaneSpacing = 70;
    v.UseSystemDimensions = false;
    v.Length = 200;
    v.LaneLength1 = 201;
    v.LaneLength2 = 202;
    v.Name = std::string(40, 'a');
    const TTrackSection* s = sys.AddTrackSectionKind(v);
    EXPECT_EQ(s->Width, 150);
    EXPECT_EQ(s->OppositeLaneSpacing, 70);
    EXPECT_EQ(s->LaneLength2, 202);
    EXPECT_EQ(s->Name.size(), 35u);

    v.Kind = 1;
    const TTrackSection* straight = sys.AddTrackSectionKind(v);
    EXPECT_EQ(straight->Width, 198);
    EXPECT_EQ(straight->LaneSpacing, 99);
    EXPECT_EQ(straight->LaneLength1, 200);
    EXPECT_EQ(straight->LaneLength2, 200);

    v.Kind = 10;
    v.Diameter = 360;
    const TTrackSection* looping = sys.AddTrackSectionKind(v);
    EXPECT_EQ(looping->Diameter, 360);
    EXPECT_EQ(looping->ShapeClass, 5);
    EXPECT_EQ(looping->LaneLength1, 201);

    v.Kind = 3;
    v.LaneSpacing = 80;
    v.RadiusNumber = 2;
    v.PiecesPer180 = 6;
    // SetSectionData updates an existing kind but never changes its Kind, and a straight still
    // keeps the system spacing. An unknown id returns false.
    ASSERT_TRUE(sys.SetSectionData(straight->Id, v));
    EXPECT_EQ(straight->Kind, 1);  // the kind stays
    EXPECT_EQ(straight->LaneSpacing, 99);
    EXPECT_FALSE(sys.SetSectionData(99, v));
}

TEST_F(TrackSystemTest, CurveRadiusOutsideOneToFiveIsARangeError)
{
    // Radius numbers outside 1 to 5 throw for plain curves, banked curves and curbs alike, and
    // nothing is left behind in either catalogue.
    EXPECT_THROW(Add(3, 0, 6), ERangeError);
    EXPECT_THROW(Add(4, 6, 6), ERangeError);
    EXPECT_THROW(AddCurb(2, 0, 6, false), ERangeError);
    EXPECT_FALSE(sys.HasSections());
    EXPECT_FALSE(sys.HasCurbs());
}

TEST_F(TrackSystemTest, KindsGetOneStyleSystemIdAndLowestFreeId)
{
    // Kinds carry one style per registered style: one by default, two once "Print" is added. Each
    // new kind also copies the system Id.
    TEStyles().Add("Print");
    sys.Id = 7;
    for (int i = 0; i < 5; ++i)
        Add(1, 0, 1, 100 + i);
    EXPECT_EQ(sys.GetListCount(SectionList::Straight), 5);
    const TTrackSection* s3 = sys.FindSectionById(3);
    ASSERT_NE(s3, nullptr);
    EXPECT_EQ(s3->SystemId, 7);
    EXPECT_EQ(s3->GetStyleCount(), 2);

    ASSERT_TRUE(sys.DeleteSection(3));
    EXPECT_EQ(sys.FindSectionById(3), nullptr);  // the cache was cleared
    // Ids 0 to 4 were taken and 3 was deleted, so 3 is the lowest free id. Once it is reused, the
    // next free id is 5.
    EXPECT_EQ(sys.NextFreeSectionId(), 3);
    EXPECT_EQ(Add(3, 1, 6)->Id, 3);
    EXPECT_EQ(sys.NextFreeSectionId(), 5);
    EXPECT_FALSE(sys.DeleteSection(200));
}

// Two limits apply. The straight list refuses a 256th entry with one message, yet a kind 2 section
// still gets id 255. After that no id is free (-1), so any kind is refused with an Error message
// and nothing lands in its list.
TEST_F(TrackSystemTest, AllIdsTakenRefusesWithAMessage)
{
    for (int i = 0; i < 255; ++i)
        ASSERT_NE(Add(1, 0, 1, 100), nullptr);
    EXPECT_EQ(Add(1, 0, 1, 100), nullptr);  // the list is full
    EXPECT_EQ(ui.messages.size(), 1u);
    ASSERT_NE(Add(2, 0, 1, 100), nullptr);  // id 255
    EXPECT_EQ(sys.NextFreeSectionId(), -1);
    EXPECT_EQ(Add(9, 0, 1, 100), nullptr);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].kind, TMsgDlgType::Error);
    EXPECT_EQ(sys.GetListCount(SectionList::Chicane), 0);
}

// Curved lists are indexed by radius number minus one from the first list of their type. Kind 11
// goes to Concave and kind 12 to OtherStraight.
TEST_F(TrackSystemTest, ListsFollowKindAndRadius)
{
    Add(1, 0, 1, 345);
    Add(3, 2, 6);
    Add(4, 3, 6);
    Add(6, 5, 6);
    Add(11, 0, 60);
    Add(12, 0, 1);
    EXPECT_EQ(sys.GetListCount(SectionList::Curve1 + 1), 1);
    EXPECT_EQ(sys.GetListCount(SectionList::BankedCurve1 + 2), 1);
    EXPECT_EQ(sys.GetListCount(SectionList::CurvedChangeover1 + 4), 1);
    EXPECT_EQ(sys.GetListCount(SectionList::Concave), 1);
    EXPECT_EQ(sys.GetListCount(SectionList::OtherStraight), 1);
    std::vector<TTrackSection*> all;
    sys.GetAllSections(all);
    ASSERT_EQ(all.size(), 6u);
    // GetAllSections returns the sections in list order, straight first and kind 12 last.
    // IndexOfSectionId gives the position in that same order.
    EXPECT_EQ(all[0]->Kind, 1);
    EXPECT_EQ(all[5]->Kind, 12);
    EXPECT_EQ(sys.IndexOfSectionId(all[3]->Id), 3);
    EXPECT_EQ(sys.IndexOfSectionId(77), -1);
    EXPECT_EQ(sys.GetSectionAt(SectionList::Straight, 1), nullptr);
    EXPECT_EQ(sys.GetSectionAt(SectionList::Straight, 0), all[0]);
}

// Curb kinds seen here are 1 (straight border), 2 (curve border), 3 (banked border) and 4 (curb
// end). Radius 0 of kind 4 is the left end and radius 1 the right end.
TEST_F(TrackSystemTest, CurbKindsAndCurbEnds)
{
    const TCurbSection* straight = AddCurb(1, 1, 1, false, 345);
    AddCurb(2, 2, 6, true);
    AddCurb(3, 1, 6, false);
    EXPECT_EQ(sys.GetCurbEndLength(), 0);
    AddCurb(4, 0, 1, false);
    EXPECT_EQ(sys.GetCurbEndLength(), 0);  // only one curb end
    TCurbSection* right = AddCurb(4, 1, 1, false);
    // The curb end length reads 139 from the system header only once both curb ends exist.
    EXPECT_EQ(sys.GetCurbEndLength(), 139);
    EXPECT_EQ(sys.RightCurbEnd.get(), right);
    EXPECT_EQ(right->Id, 4);
    EXPECT_EQ(sys.GetCurbListCount(CurbList::CurveBorder1 + 1), 1);
    EXPECT_EQ(sys.GetCurbListCount(CurbList::BankedBorder1), 1);
    EXPECT_EQ(sys.FindCurbById(4), right);
    EXPECT_EQ(sys.IndexOfCurbId(4), 4);
    EXPECT_EQ(straight->GetStyleCount(), 1);

    TTrackPack* pack = sys.AddPack("P");
    pack->AddCurb(straight->Id);
    pack->AddCurb(4);
    EXPECT_TRUE(sys.CurbInPacks(0, true));
    // Deleting a curb also removes it from every pack that listed it, so the pack keeps only the
    // right curb end.
    ASSERT_TRUE(sys.DeleteCurb(0));
    EXPECT_EQ(sys.FindCurbById(0), nullptr);
    EXPECT_FALSE(sys.CurbInPacks(0, true));
    EXPECT_EQ(pack->CurbCount(), 1);
    EXPECT_FALSE(sys.DeleteCurb(4));  // curb ends are removed by the editor
}

TEST_F(TrackSystemTest, BestBorderForStraight)
{
    // The third argument of FindBestBorder is the span to cover: a length for straights, an angle
    // for curves. A border longer than the span is never chosen, so 100 finds nothing. Of the two
    // equal 345 borders, the earlier one wins.
    const TTrackSection* s = Add(1, 0, 1, 345);
    const TCurbSection* first = AddCurb(1, 1, 1, false, 345);
    AddCurb(1, 1, 1, false, 115);
    AddCurb(1, 1, 1, false, 345);
    EXPECT_EQ(sys.FindBestBorder(s->Id, false, 345), first);
    const TBorderChoice choice = sys.GetBorderForSection(s->Id, true);
    EXPECT_EQ(choice.Border, first);
    // The ratio is 1 when one border covers exactly one section.
    EXPECT_FLOAT_EQ(choice.Ratio, 1.0f);
    EXPECT_EQ(sys.FindBestBorder(s->Id, false, 100), nullptr);
}

TEST_F(TrackSystemTest, BestBorderForCurve)
{
    // For a 30 degree curve, the inner border of 6 pieces (30 degrees) beats 12 pieces (15
    // degrees), and the outer border is ignored because inner was requested.
    const TTrackSection* c = Add(3, 1, 6);
    const TCurbSection* inner6 = AddCurb(2, 1, 6, true);
    AddCurb(2, 1, 12, true);
    AddCurb(2, 1, 6, false);
    EXPECT_EQ(sys.FindBestBorder(c->Id, true, 30), inner6);
    EXPECT_TRUE(sys.HasInnerBorder(c->Id, 30));
    const TBorderChoice choice = sys.GetBorderForSection(c->Id, true);
    EXPECT_EQ(choice.Border, inner6);
    EXPECT_FLOAT_EQ(choice.Ratio, 1.0f);

    TTrackSystem other;
    TSectionKindValues v;
    v.Kind = 3;
    v.RadiusNumber = 1;
    v.PiecesPer180 = 6;
    const TTrackSection* c2 = other.AddTrackSectionKind(v);
    TCurbKindValues b;
    b.Kind = 2;
    b.RadiusNumber = 1;
    b.PiecesPer180 = 5;
    b.Inner = true;
    other.AddCurbSectionKind(b);
    // A second, independent system: its only border has 5 pieces, 180 / 5 = 36 degrees, which
    // exceeds the 30 degree section.
    EXPECT_EQ(other.FindBestBorder(c2->Id, true, 30), nullptr);  // 36 degrees is too long
    EXPECT_FALSE(other.HasOuterBorder(c2->Id, 30));
}

TEST_F(TrackSystemTest, NoBorderForShapeClassFive)
{
    // The kind 8 section gets no border even though the 345 border is shorter than its 525 length;
    // an unknown id gets none either.
    const TTrackSection* bridge = Add(8, 0, 1, 525);
    AddCurb(1, 1, 1, false, 345);
    EXPECT_EQ(sys.FindBestBorder(bridge->Id, false, 525), nullptr);
    EXPECT_EQ(sys.FindBestBorder(99, false, 525), nullptr);
}

TEST_F(TrackSystemTest, RunPieces)
{
    Add(1, 0, 1, 115);
    Add(1, 0, 1, 345);
    // FindLongestFittingStraight returns the longest straight not longer than the given length:
    // 400 gives 345, 200 gives 115 and 100 gives nothing.
    EXPECT_EQ(sys.FindLongestFittingStraight(100), nullptr);
    EXPECT_EQ(sys.FindLongestFittingStraight(400)->Length, 345);
    EXPECT_EQ(sys.FindLongestFittingStraight(200)->Length, 115);
    EXPECT_EQ(sys.FindNearestChangeover(300), nullptr);
    Add(5, 0, 1, 345);
    Add(5, 0, 1, 200);
    // For changeovers (kind 5) the one nearest the target wins: |345 - 300| = 45 beats |200 - 300|
    // = 100.
    EXPECT_EQ(sys.FindNearestChangeover(300)->Length, 345);
    // The dimension lookups need width, lane spacing and length to match exactly; spacing 98 finds
    // nothing.
    EXPECT_EQ(sys.FindStraightByDimensions(198, 99, 115)->Length, 115);
    EXPECT_EQ(sys.FindStraightByDimensions(198, 98, 115), nullptr);
    EXPECT_EQ(sys.FindChangeoverByDimensions(198, 99, 200)->Length, 200);
}

TEST_F(TrackSystemTest, CurveForRunPrefersDividingCurve)
{
    Add(3, 1, 6);
    const TTrackSection* eighth = Add(3, 4, 8);
    // 45 degrees is a whole number of 22.5 degree eighth pieces but not of 30 degree pieces, so
    // the eighth is picked despite its larger diameter.
    EXPECT_EQ(sys.FindCurveForRun(false, 795, 45.0), eighth);
    // Both divide 90: the nearer diameter wins.
    EXPECT_EQ(sys.FindCurveForRun(false, 800, 90.0)->PiecesPer180, 6);
    // No banked curves: the plain curve.
    EXPECT_EQ(sys.FindCurveForRun(true, 795, 45.0), eighth);
    const TTrackSection* banked = Add(4, 1, 6);
    EXPECT_EQ(sys.FindCurveForRun(true, 795, 60.0), banked);
    // A sum of seventh parts in floats still divides.
    const TTrackSection* seventh = Add(3, 5, 7);
    // 3 * (180 / 7) in float is not exactly 77.14, so the divisibility check must allow rounding
    // error. Diameter 0 leaves the angle as the only criterion.
    float sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += 180.0f / 7.0f;
    EXPECT_EQ(sys.FindCurveForRun(false, 0, sum), seventh);
}

TEST_F(TrackSystemTest, MaxRadiusNumberStopsAtAGap)
{
    // GetMaxRadiusNumber reports 1 for an empty system. With radius numbers 1, 2 and 4 it stops at
    // the gap and gives 2.
    EXPECT_EQ(sys.GetMaxRadiusNumber(), 1);
    Add(3, 1, 6);
    Add(3, 2, 6);
    Add(3, 4, 6);
    EXPECT_EQ(sys.GetMaxRadiusNumber(), 2);
    Add(4, 3, 6);
    Add(3, 5, 6);
    EXPECT_EQ(sys.GetMaxRadiusNumber(), 4);
}

TEST_F(TrackSystemTest, MirroredLooping)
{
    TSectionKindValues v;
    v.Kind = 10;
    v.RadiusNumber = 0;
    TTrackSection* left = sys.AddTrackSectionKind(v);
    // Kind 10 loopings with radius number 0 and 1 are mirror images. A lone looping has no mirror,
    // every radius-0 looping maps to the first radius-1 one, and that one maps back to the first
    // radius-0 looping.
    EXPECT_EQ(sys.FindMirroredLooping(left), nullptr);
    TTrackSection* left2 = sys.AddTrackSectionKind(v);
    v.RadiusNumber = 1;
    TTrackSection* right = sys.AddTrackSectionKind(v);
    EXPECT_EQ(sys.FindMirroredLooping(left), right);
    EXPECT_EQ(sys.FindMirroredLooping(right), left);
    EXPECT_EQ(sys.FindMirroredLooping(left2), right);
    EXPECT_EQ(sys.FindMirroredLooping(Add(1, 0, 1, 5)), nullptr);
}

TEST_F(TrackSystemTest, StarterSets)
{
    // At most 48 packs, numbered from 1, so indexes 0 and 49 give nullptr. Deleting pack 1 shifts
    // the later packs down, which puts "P1" at 1. With 47 packs left, deleting 48 throws.
    for (int i = 0; i < 48; ++i)
        ASSERT_NE(sys.AddPack("P" + std::to_string(i)), nullptr);
    EXPECT_EQ(sys.AddPack("one too many"), nullptr);
    EXPECT_EQ(sys.GetPackCount(), 48);
    EXPECT_EQ(sys.GetPack(49), nullptr);
    EXPECT_EQ(sys.GetPack(0), nullptr);
    sys.DeletePack(1);
    EXPECT_EQ(sys.GetPack(1)->Name, "P1");
    EXPECT_EQ(sys.FindPackByName("P47"), sys.GetPack(47));
    EXPECT_THROW(sys.DeletePack(48), ERangeError);

    sys.GetPack(1)->BasicPack = true;
    sys.GetPack(1)->AddSection(4);
    // The second argument of SectionInPacks decides whether basic packs are searched too.
    EXPECT_FALSE(sys.SectionInPacks(4, false));
    EXPECT_TRUE(sys.SectionInPacks(4, true));
    sys.GetPack(3)->AddSection(4);
    // FindPacksWithSameContents leaves out the pack it is given and returns only the other pack
    // with the same section.
    const auto same = sys.FindPacksWithSameContents(sys.GetPack(1));
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0], sys.GetPack(3));
    sys.RemoveSectionFromPacks(4);
    EXPECT_FALSE(sys.SectionInPacks(4, true));
}

TEST_F(TrackSystemTest, DeleteReleasesPrototypesAndPacksAndTakesConcavePieces)
{
    RecordingObserver observer;
    CatalogueObservers().Add(&observer);
    sys.Id = 2;
    Add(1, 0, 1, 345);                              // id 0
    const uint8_t curve = Add(3, 1, 2)->Id;         // id 1
    TSectionKindValues v;
    v.Kind = 11;
    // A concave kind's RadiusNumber holds the id of the kind it pairs with, here the curve.
    v.RadiusNumber = curve;
    v.PiecesPer180 = 60;
    const uint8_t concave = sys.AddTrackSectionKind(v)->Id;  // id 2
    v.RadiusNumber = 0;
    sys.AddTrackSectionKind(v);                     // id 3 belongs to the straight
    TTrackPack* pack = sys.AddPack("Set");
    pack->AddSection(curve);
    pack->AddSection(concave);
    pack->AddSection(0);

    // Deleting the curve takes its concave piece along. The curve is released without a usage
    // query, then the concave is queried, released, removed from layouts, and the results of both
    // reported tracks are cleared. The concave paired with the straight survives, and the pack
    // keeps only the straight.
    ASSERT_TRUE(sys.DeleteSection(curve));
    CatalogueObservers().Remove(&observer);

    EXPECT_EQ(observer.log, (std::vector<std::string>{
                                "released 2/1", "using 2/2", "released 2/2", "delete pieces 2/2", "clear 2"}));
    EXPECT_EQ(sys.FindSectionById(curve), nullptr);
    EXPECT_EQ(sys.FindSectionById(concave), nullptr);
    EXPECT_NE(sys.FindSectionById(3), nullptr);
    ASSERT_EQ(pack->SectionCount(), 1);
    EXPECT_EQ(pack->SectionId(1), 0);
}

TEST_F(TrackSystemTest, PartsListsOverAllKinds)
{
    TTrackSection* s = Add(1, 0, 1, 345, "Straight");
    s->OwnedCount = 4;
    TCurbSection* c = AddCurb(1, 1, 1, false, 345);
    c->OwnedCount = 2;
    // ResetRemainingCounts refills Remaining from OwnedCount, so taking 3 from the straight's 4
    // means 3 are used.
    sys.ResetRemainingCounts();
    s->Remaining -= 3;
    std::vector<std::string> lines;
    sys.AddPartsListLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    // A parts line pads the name to 69 characters and appends the used count. Kinds with nothing
    // used, such as the curb, get no line, but they still get a count text and a "name (owned)"
    // column.
    EXPECT_EQ(lines[0], "Straight" + std::string(61, ' ') + " 3");
    std::vector<std::string> counts;
    sys.AddUsedCountTexts(counts);
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "0"}));
    std::vector<std::string> columns;
    sys.AddListColumns(columns);
    EXPECT_EQ(columns, (std::vector<std::string>{"Straight (4)", "c (2)"}));
}

TEST_F(TrackSystemTest, StyleChangesReachEveryKindAndTheCurbEnds)
{
    Add(1, 0, 1, 345);
    AddCurb(2, 1, 6, true);
    TCurbSection* left = AddCurb(4, 0, 1, false);
    // Adding styles through the system reaches section kinds, curb kinds and the curb ends, for 3
    // styles each.
    sys.AddStyleToAllKinds();
    sys.AddStyleToAllKinds();
    std::vector<TTrackSection*> sections;
    sys.GetAllSections(sections);
    std::vector<TCurbSection*> curbs;
    sys.GetAllCurbs(curbs);
    EXPECT_EQ(sections[0]->GetStyleCount(), 3);
    EXPECT_EQ(left->GetStyleCount(), 3);
    sections[0]->GetStyle(1).MoreText = "first";
    left->GetStyle(1).MoreText = "first";
    // CopyStyleForAllKinds takes the target index first, then the source.
    sys.CopyStyleForAllKinds(3, 1);
    EXPECT_EQ(sections[0]->GetStyle(3).MoreText, "first");
    EXPECT_EQ(left->GetStyle(3).MoreText, "first");
    // Deleting style 1 shifts the later styles down: index 1 now holds the former empty style 2,
    // and index 2 holds the copied "first".
    sys.DeleteStyleForAllKinds(1);
    for (TCurbSection* c : curbs)
        EXPECT_EQ(c->GetStyleCount(), 2);
    EXPECT_EQ(sections[0]->GetStyle(1).MoreText, "");
    EXPECT_EQ(sections[0]->GetStyle(2).MoreText, "first");
}

} // namespace TrackSystemTest
