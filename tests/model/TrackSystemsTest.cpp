/*
 * Checks TTrackSystems, the collection of track systems. It covers id allocation and lookup,
 * resolving a placed piece by system id and section id, and the "used" marks that limit which
 * systems the searches span. It also covers counting pieces across systems, passing style changes
 * from TTEStyles into every kind, saving and reloading the data-file section, and matching
 * equivalent sections or curbs between systems. The rest is the parallel-section search that finds
 * inner or outer curves of the neighbouring radius. Several tests rely on system ids following
 * creation order, starting at 0.
 */
#include "model/TrackSystems.h"

#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "ModelFixture.h"
#include "core/Errors.h"
#include "model/DefaultTrackSystems.h"

namespace TrackSystemsTest {

using namespace kv;
using kv::test::ByteBuilder;

class TrackSystemsTest : public test::ModelTest {
protected:
    // Adds a system with the same header as the single-system fixture, but with a chosen name,
    // width and diameter. It returns nullptr when the collection refuses it.
    TTrackSystem* System(const std::string& name, int32_t width = 198, int32_t diameter = 795)
    {
        return systems.AddSystem({name, width, 99, 100, diameter, 30.0f, 0, 139, 0, 24});
    }

    TTrackSystems systems;
};

// ---- catalogue -------------------------------------------------------------

TEST_F(TrackSystemsTest, IdsAreTheLowestFree)
{
    EXPECT_EQ(systems.FindById(0), nullptr);
    EXPECT_EQ(System("A")->Id, 0);
    EXPECT_EQ(System("B")->Id, 1);
    EXPECT_EQ(System("C")->Id, 2);
    // After DeleteAt(0), the cached lookup for id 0 must give nullptr rather than the deleted
    // system.
    EXPECT_EQ(systems.FindById(0)->Name, "A");  // now cached
    systems.DeleteAt(0);
    EXPECT_EQ(systems.FindById(0), nullptr);
    EXPECT_EQ(systems.NextFreeId(), 0);
    EXPECT_EQ(System("D")->Id, 0);
    // D reuses id 0 but is appended at index 2, after B and C, so an id is not a position.
    EXPECT_EQ(systems.IndexOfId(0), 2);
    systems.DeleteById(1);
    // Deleting an unknown id changes nothing; two systems remain, so index 2 is out of range.
    systems.DeleteById(77);
    EXPECT_EQ(systems.GetCount(), 2);
    EXPECT_EQ(systems.GetSystem(2), nullptr);
}

TEST_F(TrackSystemsTest, At255SystemsAddingIsRefused)
{
    // The collection holds at most 255 systems. AddSystem and AddExisting are each refused with
    // one message, and the count stays at 255.
    for (int i = 0; i < 255; ++i)
        ASSERT_NE(System("S"), nullptr);
    EXPECT_EQ(System("one more"), nullptr);
    EXPECT_EQ(systems.AddExisting(std::make_unique<TTrackSystem>()), nullptr);
    EXPECT_EQ(systems.GetCount(), 255);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(TrackSystemsTest, FindByNameCutsTo38)
{
    // A 40-character name is still found by the same string; an unrelated name is not.
    const std::string forty(40, 'x');
    System(forty);
    EXPECT_NE(systems.FindByName(forty), nullptr);
    EXPECT_EQ(systems.FindByName("X"), nullptr);
}

TEST_F(TrackSystemsTest, GetSectionResolvesPlacedPieces)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    AddKind(*a, 1, 0, 1, 345);
    const TTrackSection* k = AddKind(*b, 1, 0, 1, 115);
    const TCurbSection* c = AddCurb(*b, 1, 1, 1, false, 115);
    // GetSection takes a system id and a section id: a missing system or a missing section in an
    // existing system both give nullptr.
    EXPECT_EQ(systems.GetSection(1, 0), k);
    EXPECT_EQ(systems.GetCurbSection(1, 0), c);
    EXPECT_EQ(systems.GetSection(2, 0), nullptr);
    EXPECT_EQ(systems.GetSection(1, 1), nullptr);
}

TEST_F(TrackSystemsTest, FirstSectionIsInTheFirstSystemThatHasOne)
{
    // GetFirstSection writes the ids through its reference arguments and returns false while no
    // system has a section.
    uint8_t sys = 99, sec = 99;
    EXPECT_FALSE(systems.GetFirstSection(sys, sec));
    System("empty");
    TTrackSystem* b = System("B");
    EXPECT_FALSE(systems.GetFirstSection(sys, sec));
    AddKind(*b, 3, 1, 6);
    AddKind(*b, 1, 0, 1, 345);
    ASSERT_TRUE(systems.GetFirstSection(sys, sec));
    EXPECT_EQ(sys, 1);
    // The curve got id 0 and the straight id 1, but straights come first in list order.
    EXPECT_EQ(sec, 1);  // the straight comes first in list order
}

TEST_F(TrackSystemsTest, MaxUsedRadius)
{
    TTrackSystem* a = System("A");
    AddKind(*a, 3, 1, 6);
    AddKind(*a, 3, 2, 6);
    AddKind(*a, 3, 4, 6);
    // Only marked systems count, so with no mark the minimum of 1 is returned. After marking, the
    // gap at 3 limits the answer to 2.
    EXPECT_EQ(systems.GetMaxUsedRadius(), 1);  // nothing marked
    systems.MarkSystemUsed(0);
    EXPECT_EQ(systems.GetMaxUsedRadius(), 2);
    AddKind(*a, 3, 3, 6);
    AddKind(*a, 3, 5, 6);
    EXPECT_EQ(systems.GetMaxUsedRadius(), 4);
    // CollectUsedCurves gathers the curves of marked systems only, here all five. Clearing the
    // marks empties it.
    EXPECT_EQ(systems.CollectUsedCurves().size(), 5u);
    systems.ClearUsedMarks();
    EXPECT_TRUE(systems.CollectUsedCurves().empty());
    EXPECT_FALSE(systems.UsedSystemsHaveSections());
}

TEST_F(TrackSystemsTest, StraightByDimensionsOnlyInMarkedSystems)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    AddKind(*a, 1, 0, 1, 345);
    const TTrackSection* inB = AddKind(*b, 1, 0, 1, 345);
    uint8_t id = 77;
    // The search skips unmarked system A. The id argument is written only on success, so it stays
    // 77 until B is marked, and then it receives B's id.
    EXPECT_EQ(systems.FindStraightByDimensions(198, 99, 345, id), nullptr);
    EXPECT_EQ(id, 77);
    systems.MarkSystemUsed(1);
    EXPECT_EQ(systems.FindStraightByDimensions(198, 99, 345, id), inB);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(systems.UsedSystemsHaveSections());
    EXPECT_FALSE(systems.UsedSystemsHaveCurbs());
    AddKind(*b, 5, 0, 1, 345);
    EXPECT_NE(systems.FindChangeoverByDimensions(198, 99, 345, id), nullptr);
}

TEST_F(TrackSystemsTest, CountedPiecesAndColumns)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    TTrackSection* s = AddKind(*a, 1, 0, 1, 345, "Straight");
    s->OwnedCount = 2;
    TCurbSection* c = AddCurb(*b, 1, 1, 1, false, 345, "Border");
    c->OwnedCount = 1;
    c->UseSystemNameInDescription = true;
    systems.ResetPieceCounts();
    // The used count is OwnedCount minus Remaining: 2 - 1 = 1 for the straight and 1 - (-1) = 2
    // for the border. The border's description is prefixed with its system name because of
    // UseSystemNameInDescription.
    s->Remaining = 1;
    c->Remaining = -1;
    std::vector<std::string> lines{"old"};
    // The counted lines replace the vector's previous contents, so "old" is gone.
    systems.ListCountedPieces(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Straight" + std::string(61, ' ') + " 1",
                                               "B Border" + std::string(61, ' ') + " 2"}));
    std::vector<std::string> columns;
    systems.AddPieceColumns(columns);
    EXPECT_EQ(columns, (std::vector<std::string>{"Straight (2)", "B Border (1)"}));
    systems.ListPieceCountDifferences(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2"}));
}

TEST_F(TrackSystemsTest, ConfigurationChangesRippleIntoEverySystem)
{
    // The styles object is bound to this collection. Kinds created after "One" start with that
    // style, and later adds, copies and deletes reach kinds in every system, curb ends included.
    TTEStyles styles(&systems);
    styles.Add("One");
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    TTrackSection* s = AddKind(*a, 1, 0, 1, 345);
    TCurbSection* c = AddCurb(*b, 4, 0, 1, false);
    styles.Add("Two");
    styles.Add("Three");
    EXPECT_EQ(s->GetStyleCount(), 3);
    EXPECT_EQ(c->GetStyleCount(), 3);
    s->GetStyle(1).MoreText = "one";
    styles.CopyStyle(3, 1);
    EXPECT_EQ(s->GetStyle(3).MoreText, "one");
    styles.Delete(1);
    EXPECT_EQ(s->GetStyleCount(), 2);
    EXPECT_EQ(c->GetStyleCount(), 2);
    EXPECT_EQ(s->GetStyle(2).MoreText, "one");
}

TEST_F(TrackSystemsTest, DataFileSectionRoundTripsAndRefusesDamage)
{
    TTrackSystem* a = System("A");
    AddKind(*a, 1, 0, 1, 345);
    System("B");
    a->MarkUsed();
    // The first byte written is the number of systems, 2.
    const auto bytes = test::Written([&](TBBuffer& b) { systems.SaveToDataFile(b, true); });
    EXPECT_EQ(bytes[0], 2);

    TTrackSystems back;
    TBBuffer in;
    in.OpenReadMemory(bytes);
    back.LoadFromDataFile(in, true, 1);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetSystem(1)->Name, "B");
    // The loaded copy of A carries no used mark, though A was marked before saving.
    EXPECT_EQ(back.GetSystem(0)->UsedByLayout, 0);
    EXPECT_NE(back.GetSection(0, 0), nullptr);

    // Cut short, or two systems with one id: nothing changes.
    std::vector<uint8_t> twice = bytes;
    // Counts back from the end over the fixed-size trailing fields of system B's record to reach
    // its id byte. The ASSERT checks that the offset lands on id 1.
    const size_t secondId = bytes.size() - (24 + 11 + 2 + 1) - (4 + 1 + 4 + 4) - 1;
    ASSERT_EQ(twice[secondId], 1);
    twice[secondId] = 0;
    for (const auto& damaged : {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), twice}) {
        TBBuffer bad;
        bad.OpenReadMemory(damaged);
        // Both a buffer cut short by one byte and a duplicate id fail with EReadError, and the
        // systems already loaded stay as they were.
        EXPECT_THROW(back.LoadFromDataFile(bad, true, 1), EReadError);
        EXPECT_EQ(back.GetCount(), 2);
        EXPECT_NE(back.FindById(1), nullptr);
    }
}

TEST_F(TrackSystemsTest, CompatibleSystems)
{
    TTrackSystem* a = System("A");
    System("B", 180);
    TTrackSystem* c = System("C");
    TTrackSystem imported;
    // The imported system copies A's header. B differs only in width (180), so only A and C are
    // compatible, in collection order.
    imported.SetData(a->GetHeader());
    const auto list = systems.FindCompatibleSystems(imported);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], c);
}

// ---- matching ------------------------------------------------------------

TEST_F(TrackSystemsTest, MatchingSectionPrefersTheSameName)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    const TTrackSection* s = AddKind(*a, 3, 1, 6, 1, "Curve 1/30");
    AddKind(*b, 3, 1, 3);
    const TTrackSection* first = AddKind(*b, 3, 1, 6, 1, "Other");
    const TTrackSection* named = AddKind(*b, 3, 1, 6, 1, "Curve 1/30");
    AddKind(*b, 3, 1, 6, 1, "Last");
    // Candidates must share kind, radius and pieces, so the 3-piece curve is skipped. Among the
    // rest, a same-named one wins, otherwise the first one. A null target gives nullptr.
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, s->Id, b), named);
    b->DeleteSection(named->Id);
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, s->Id, b), first);
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, s->Id, nullptr), nullptr);
}

TEST_F(TrackSystemsTest, MatchingByKind)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    const TTrackSection* straight = AddKind(*a, 1, 0, 1, 345);
    const TTrackSection* terminal = AddKind(*a, 2, 0, 1, 345);
    TSectionKindValues v;
    v.Kind = 10;
    v.RadiusNumber = 1;
    v.Length = 186;
    const TTrackSection* looping = a->AddTrackSectionKind(v);
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, straight->Id, b), nullptr);
    // A straight finds a special part of its dimensions when no straight matches.
    TSectionKindValues special;
    special.Kind = 12;
    special.Length = 345;
    const TTrackSection* lapCounter = b->AddTrackSectionKind(special);
    // With no straight in B, the straight matches a kind 12 part of the same length.
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, straight->Id, b), lapCounter);
    AddKind(*b, 2, 0, 1, 344);
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, terminal->Id, b), nullptr);
    const TTrackSection* t2 = AddKind(*b, 2, 0, 1, 345);
    // A terminal (kind 2) matches only the exact length: 344 fails and 345 succeeds.
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, terminal->Id, b), t2);
    v.RadiusNumber = 0;
    b->AddTrackSectionKind(v);
    // A looping matches only the same radius number; radius 0 against radius 1 gives nothing.
    EXPECT_EQ(TTrackSystems::FindMatchingSection(*a, looping->Id, b), nullptr);  // other hand
}

TEST_F(TrackSystemsTest, MatchingCurbs)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B");
    const TCurbSection* inner = AddCurb(*a, 2, 1, 6, true);
    const TCurbSection* end = AddCurb(*a, 4, 0, 1, false);
    AddCurb(*b, 2, 1, 6, false);
    const TCurbSection* match = AddCurb(*b, 2, 1, 6, true);
    AddCurb(*b, 4, 0, 1, false);
    // The inner flag must agree, so the outer curve border is skipped. A curb end gives nullptr
    // even though B has an identical one.
    EXPECT_EQ(TTrackSystems::FindMatchingCurb(*a, inner->Id, b), match);
    EXPECT_EQ(TTrackSystems::FindMatchingCurb(*a, end->Id, b), nullptr);
}

// ---- parallel sections ---------------------------------------------------

TEST_F(TrackSystemsTest, StraightLikeKindsAreTheirOwnParallel)
{
    TTrackSystem* a = System("A");
    for (uint8_t kind : {1, 8, 10}) {
        const TTrackSection* k = AddKind(*a, kind, 0, 1, 345);
        // Kinds 1, 8 and 10 are their own parallel, with ratio 1 and their own system id.
        const TParallelSection p = systems.FindOuterParallelSection(0, k->Id, SelectCurved::ByArc);
        EXPECT_EQ(p.Section, k);
        EXPECT_FLOAT_EQ(p.Ratio, 1.0f);
        EXPECT_EQ(p.SystemId, 0);
    }
    TSectionKindValues v;
    v.Kind = 12;
    v.UseSystemDimensions = false;
    v.Width = 198;
    v.OppositeWidth = 180;
    const TTrackSection* transition = a->AddTrackSectionKind(v);
    // A kind 12 part with differing widths has no parallel, and an unknown id gives an empty
    // result.
    EXPECT_EQ(systems.FindInnerParallelSection(0, transition->Id, 0).Section, nullptr);
    EXPECT_EQ(systems.FindInnerParallelSection(0, 200, 0).Section, nullptr);
}

TEST_F(TrackSystemsTest, ParallelCurveByArc)
{
    struct Case {
        std::vector<uint8_t> candidates;
        uint8_t expectedPieces;
        float ratio;
    };
    const Case cases[] = {
        {{6, 3}, 6, 1.0f},
        {{3, 6}, 6, 1.0f},
        {{12, 3}, 3, 0.5f},
        {{3, 12}, 3, 0.5f},
        {{4}, 0, 0},  // 4 beside 6 is no whole ratio
    };
    for (const Case& c : cases) {
        // A fresh collection per case keeps ids starting at 0 and stops candidates from earlier
        // cases leaking in.
        TTrackSystems local;
        TTrackSystem* s = local.AddSystem({"A", 198, 99, 100, 795, 30.0f, 0, 1, 0, 24});
        const TTrackSection* p = AddKind(*s, 3, 1, 6);
        for (uint8_t pieces : c.candidates)
            AddKind(*s, 3, 2, pieces);
        const TParallelSection found = local.FindOuterParallelSection(0, p->Id, SelectCurved::ByArc);
        if (c.expectedPieces == 0) {
            EXPECT_EQ(found.Section, nullptr);
            continue;
        }
        ASSERT_NE(found.Section, nullptr);
        EXPECT_EQ(found.Section->PiecesPer180, c.expectedPieces);
        EXPECT_FLOAT_EQ(found.Ratio, c.ratio);
    }
}

TEST_F(TrackSystemsTest, ParallelCurveEqualRatioKeepsTheEarlier)
{
    TTrackSystem* s = System("A");
    const TTrackSection* p = AddKind(*s, 3, 2, 6);
    const TTrackSection* first = AddKind(*s, 3, 1, 6, 1, "first");
    AddKind(*s, 3, 1, 6, 1, "second");
    // Two equally good candidates: the earlier added one is returned.
    EXPECT_EQ(systems.FindInnerParallelSection(0, p->Id, SelectCurved::ByArc).Section, first);
    // Other setting values take nothing.
    EXPECT_EQ(systems.FindInnerParallelSection(0, p->Id, 7).Section, nullptr);
}

TEST_F(TrackSystemsTest, ParallelCurveByCurbAvailability)
{
    TTrackSystem* s = System("A");
    const TTrackSection* p = AddKind(*s, 3, 1, 6);
    const TTrackSection* a = AddKind(*s, 3, 2, 6, 1, "A");
    AddKind(*s, 3, 2, 6, 1, "B");
    // Without curbs, the first candidate A is taken. Once an outer border of radius 2 and 6 pieces
    // exists, C is returned.
    EXPECT_EQ(systems.FindOuterParallelSection(0, p->Id, SelectCurved::ByCurbAvailability).Section, a);
    const TTrackSection* c = AddKind(*s, 3, 2, 6, 1, "C");
    AddCurb(*s, 2, 2, 6, false);  // outer borders of radius class 2 fit B and C
    EXPECT_EQ(systems.FindOuterParallelSection(0, p->Id, SelectCurved::ByCurbAvailability).Section, c);
}

TEST_F(TrackSystemsTest, ParallelCurveFromAnotherUsedSystem)
{
    TTrackSystem* own = System("Own");
    const TTrackSection* p = AddKind(*own, 3, 1, 6);  // D 795, no inner neighbour class
    EXPECT_EQ(systems.FindInnerParallelSection(0, p->Id, 0).Section, nullptr);
    TTrackSystem* other = System("Other", 198, 399);
    // The other system's diameter of 399 equals 795 - 2 * 198, so its radius-1 curve is the inner
    // neighbour. It is found only once that system is marked, with ratio 3 / 6 = 0.5 and that
    // system's id.
    const TTrackSection* small = AddKind(*other, 3, 1, 3);  // D 399 = 795 - 2 * 198
    EXPECT_EQ(systems.FindInnerParallelSection(0, p->Id, 0).Section, nullptr);  // not marked
    systems.MarkSystemUsed(1);
    const TParallelSection found = systems.FindInnerParallelSection(0, p->Id, 0);
    EXPECT_EQ(found.Section, small);
    EXPECT_EQ(found.SystemId, 1);
    EXPECT_FLOAT_EQ(found.Ratio, 0.5f);
    // The chain continues in the other system, where radius class 1 has no inner neighbour.
    EXPECT_TRUE(systems.CanAddParallelTracks(0, p->Id, 4, true, 0));
    EXPECT_FALSE(systems.CanAddParallelTracks(0, p->Id, 6, true, 0));
}

TEST_F(TrackSystemsTest, CanAddParallelTracksCountsSteps)
{
    TTrackSystem* s = System("A");
    const TTrackSection* r1 = AddKind(*s, 3, 1, 6);
    AddKind(*s, 3, 2, 6);
    AddKind(*s, 3, 3, 6);
    // With outer neighbours at radius 2 and 3, counts 4 and 6 pass while 2 and 8 fail. Radius 1
    // has no inner neighbour, so inner tracks fail.
    EXPECT_FALSE(systems.CanAddOuterTracks(0, r1->Id, 2, 0));
    EXPECT_TRUE(systems.CanAddOuterTracks(0, r1->Id, 4, 0));
    EXPECT_TRUE(systems.CanAddOuterTracks(0, r1->Id, 6, 0));
    EXPECT_FALSE(systems.CanAddOuterTracks(0, r1->Id, 8, 0));
    EXPECT_FALSE(systems.CanAddInnerTracks(0, r1->Id, 4, 0));
    EXPECT_TRUE(systems.HasOuterParallelSection(0, r1->Id, 0));
}

TEST_F(TrackSystemsTest, SideAndDirectionChooseInward)
{
    TTrackSystem* s = System("A");
    const TTrackSection* r2 = AddKind(*s, 3, 2, 6);
    const TTrackSection* r1 = AddKind(*s, 3, 1, 6);
    const TTrackSection* r3 = AddKind(*s, 3, 3, 6);
    const TTrackSection* straight = AddKind(*s, 1, 0, 1, 345);
    struct Case {
        uint8_t side, direction;
        const TTrackSection* expected;
    };
    // When side and direction are equal, the inner neighbour r1 is chosen; when they differ, the
    // outer neighbour r3. Side 0 with direction 2 also gives r1. A straight returns itself.
    const Case cases[] = {{1, 1, r1}, {0, 0, r1}, {1, 0, r3}, {0, 1, r3}, {0, 2, r1}};
    for (const Case& c : cases)
        EXPECT_EQ(systems.FindParallelSectionForSide(c.side, c.direction, 0, r2->Id, 0).Section, c.expected)
            << int(c.side) << " " << int(c.direction);
    EXPECT_EQ(systems.FindParallelSectionForSide(1, 0, 0, straight->Id, 0).Section, straight);
}

TEST_F(TrackSystemsTest, BordersOfParallelSections)
{
    TTrackSystem* s = System("A");
    const TTrackSection* r1 = AddKind(*s, 3, 1, 6);
    AddKind(*s, 3, 2, 6);
    const TTrackSection* straight = AddKind(*s, 1, 0, 1, 345);
    AddCurb(*s, 2, 2, 6, false);
    const TCurbSection* border = AddCurb(*s, 1, 1, 1, false, 115);
    // Only the radius 2 curve has an outer border, so the check passes for count 4 but not count
    // 2.
    EXPECT_FALSE(systems.ParallelSectionHasOuterBorder(0, r1->Id, 2, 0));
    EXPECT_TRUE(systems.ParallelSectionHasOuterBorder(0, r1->Id, 4, 0));
    EXPECT_FALSE(systems.ParallelSectionHasInnerBorder(0, r1->Id, 4, 0));
    EXPECT_TRUE(systems.ParallelSectionHasInnerBorder(0, straight->Id, 8, 0));
    const TBorderChoice choice = systems.GetInnerBorderForSection(0, straight->Id);
    EXPECT_EQ(choice.Border, border);
    // The 115 border covers the 345 straight three times: 345 / 115 = 3. Radius 1 has no outer
    // border, and an unknown system id gives none.
    EXPECT_FLOAT_EQ(choice.Ratio, 3.0f);
    EXPECT_EQ(systems.GetOuterBorderForSection(0, r1->Id).Border, nullptr);
    EXPECT_EQ(systems.GetOuterBorderForSection(5, r1->Id).Border, nullptr);
}

} // namespace TrackSystemsTest
