/*
 * Tests the three built-in track systems that BuildDefaultTrackSystems adds to a TTrackSystems
 * collection. It checks their dimensions, section and curb counts, chosen section geometry,
 * starter packs, styles per configuration, and names. Each test builds a fresh collection, so
 * section and pack names come from whatever message texts the fixture's table holds at build time.
 * One test stores extreme curb-end lengths to show that their sum is clamped to the int32 range.
 * The last test swaps in the built-in catalogue to build in both languages and expects no error
 * text to be reported.
 */
#include "model/DefaultTrackSystems.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "ModelFixture.h"
#include "core/MessageCatalogue.h"
#include "model/TrackSystems.h"
#include "support/ScopedMessageTable.h"

namespace DefaultTrackSystemsTest {

using namespace kv;

// Fixture with helpers that count a system's parts by having the system collect them into a vector
// and taking its size.
class DefaultTrackSystemsTest : public test::ModelTest {
protected:
    static int SectionCount(const TTrackSystem& s)
    {
        std::vector<TTrackSection*> all;
        s.GetAllSections(all);
        return static_cast<int>(all.size());
    }
    static int CurbCount(const TTrackSystem& s)
    {
        std::vector<TCurbSection*> all;
        s.GetAllCurbs(all);
        return static_cast<int>(all.size());
    }
};

TEST_F(DefaultTrackSystemsTest, ThreeSystemsWithTheirKindsAndSets)
{
    TTrackSystems systems;
    BuildDefaultTrackSystems(systems);
    // ASSERT rather than EXPECT, so the loop below never asks for a fourth system that is not
    // there.
    ASSERT_EQ(systems.GetCount(), 3);
    struct Expect {
        const char* name;
        int32_t width, spacing, border, diameter, mainLength, scale;
        int sections, curbs, packs;
    };
    // Fields follow the struct order. Only the first system has curbs, a nonzero curb-end main
    // length and a pack count that covers curb packs.
    const Expect expected[] = {
        {"Carrera Exclusiv/Evolution", 198, 99, 100, 795, 139, 24, 18, 14, 35},
        {"Carrera Profi", 180, 71, 30, 536, 0, 40, 14, 0, 19},
        {"Carrera GO!!!", 114, 57, 30, 456, 0, 43, 12, 0, 13},
    };
    for (int i = 0; i < 3; ++i) {
        const TTrackSystem& s = *systems.GetSystem(i);
        const Expect& e = expected[i];
        SCOPED_TRACE(e.name);
        // A system's Id equals its position in the collection, so ids run 0, 1, 2.
        EXPECT_EQ(s.Id, i);
        EXPECT_EQ(s.Name, e.name);
        EXPECT_EQ(s.TrackWidth, e.width);
        EXPECT_EQ(s.LaneSpacing, e.spacing);
        EXPECT_EQ(s.BorderWidth, e.border);
        EXPECT_EQ(s.TightestDiameter, e.diameter);
        EXPECT_FLOAT_EQ(s.Banking, 30.0f);
        EXPECT_EQ(s.CurbEndMainLength, e.mainLength);
        EXPECT_EQ(s.CurbEndStartLength, 0);
        EXPECT_EQ(s.Scale, e.scale);
        EXPECT_EQ(SectionCount(s), e.sections);
        EXPECT_EQ(CurbCount(s), e.curbs);
        EXPECT_EQ(s.GetPackCount(), e.packs);
        // Ids run in creation order.
        for (int id = 0; id < e.sections; ++id)
            EXPECT_NE(s.FindSectionById(static_cast<uint8_t>(id)), nullptr);
    }
}

TEST_F(DefaultTrackSystemsTest, LaneLengthsAndDimensions)
{
    TTrackSystems systems;
    BuildDefaultTrackSystems(systems);
    const TTrackSystem& ex = *systems.GetSystem(0);
    // Section 9 of the first system is a curve (Kind 3) whose diameter equals the system's
    // tightest diameter, 795. Its two lane lengths differ, 182 against 130.
    const TTrackSection* curve = ex.FindSectionById(9);
    EXPECT_EQ(curve->Kind, 3);
    EXPECT_EQ(curve->Diameter, 795);
    EXPECT_EQ(curve->LaneLength1, 182);
    EXPECT_EQ(curve->LaneLength2, 130);
    EXPECT_EQ(ex.FindSectionById(11)->Diameter, 1191);
    EXPECT_EQ(ex.FindSectionById(13)->PiecesPer180, 12);
    EXPECT_EQ(ex.FindSectionById(4)->LaneLength2, 397);
    EXPECT_EQ(ex.FindSectionById(8)->RadiusNumber, 1);  // shunt right
    EXPECT_NE(ex.LeftCurbEnd, nullptr);
    EXPECT_NE(ex.RightCurbEnd, nullptr);
    EXPECT_EQ(ex.LeftCurbEnd->Id, 12);
    EXPECT_EQ(ex.RightCurbEnd->Id, 13);
    // Start length 0 plus main length 139 gives 139.
    EXPECT_EQ(ex.GetCurbEndLength(), 139);
    EXPECT_TRUE(ex.FindCurbById(1)->Inner);

    const TTrackSystem& profi = *systems.GetSystem(1);
    const TTrackSection* looping = profi.FindSectionById(8);
    EXPECT_EQ(looping->Kind, 10);
    EXPECT_EQ(looping->Diameter, 360);
    EXPECT_EQ(looping->LaneLength1, 1300);

    const TTrackSystem& go = *systems.GetSystem(2);
    const TTrackSection* lapCounter = go.FindSectionById(9);
    EXPECT_EQ(lapCounter->Kind, 12);
    EXPECT_EQ(lapCounter->Width, 114);
    EXPECT_EQ(lapCounter->OppositeLaneSpacing, 57);
    const TTrackSection* concave = go.FindSectionById(11);
    EXPECT_EQ(concave->Kind, 11);
    EXPECT_EQ(concave->RadiusNumber, 7);
    EXPECT_EQ(go.FindSectionById(7)->PiecesPer180, 2);
    EXPECT_EQ(concave->LaneLength2, 188);
}

// A system read from a file may carry any curb-end lengths: their sum never wraps.
TEST_F(DefaultTrackSystemsTest, TheCurbEndLengthStopsAtTheEndsOfItsRange)
{
    TTrackSystems systems;
    BuildDefaultTrackSystems(systems);
    TTrackSystem& ex = *systems.GetSystem(0);
    // Ordinary case: 20 + 119 = 139. Second case: 1132920832 + 1927554561 = 3060475393, which is
    // above 2147483647, so the result is the maximum. Third case: minimum plus -5 would fall below
    // the minimum, so the result stays at the minimum.
    const struct {
        int32_t start, main, length;
    } cases[] = {{20, 119, 139},
                 {1132920832, 1927554561, std::numeric_limits<int32_t>::max()},
                 {std::numeric_limits<int32_t>::min(), -5, std::numeric_limits<int32_t>::min()}};
    // The same system is reused for every case; each case overwrites both fields before asking for
    // the length.
    for (const auto& c : cases) {
        ex.CurbEndStartLength = c.start;
        ex.CurbEndMainLength = c.main;
        EXPECT_EQ(ex.GetCurbEndLength(), c.length) << c.start << " + " << c.main;
    }
}

TEST_F(DefaultTrackSystemsTest, StarterSets)
{
    TTrackSystems systems;
    BuildDefaultTrackSystems(systems);
    const TTrackSystem& ex = *systems.GetSystem(0);
    // Packs are numbered from 1, and so are the section and curb entries inside a pack.
    const TTrackPack* blacktop = ex.GetPack(1);
    EXPECT_EQ(blacktop->Name, "20330 Exclusiv Blacktop Racers");
    EXPECT_TRUE(blacktop->BasicPack);
    EXPECT_FLOAT_EQ(blacktop->Price, 0.0f);
    EXPECT_EQ(blacktop->SectionCount(), 8);
    EXPECT_EQ(blacktop->SectionQuantity(1), 12);
    EXPECT_EQ(blacktop->CurbCount(), 5);
    EXPECT_EQ(blacktop->CurbId(5), 13);
    const TTrackPack* retail = ex.GetPack(8);
    EXPECT_FALSE(retail->BasicPack);
    EXPECT_EQ(retail->SectionId(1), 0);
    EXPECT_EQ(retail->SectionQuantity(1), 4);
    // Curb packs carry both curb ends, except two.
    const TTrackPack* first = ex.GetPack(24);
    EXPECT_EQ(first->CurbCount(), 1);
    const TTrackPack* withEnds = ex.GetPack(25);
    ASSERT_EQ(withEnds->CurbCount(), 3);
    EXPECT_EQ(withEnds->CurbId(1), 2);
    EXPECT_EQ(withEnds->CurbQuantity(2), 1);
    EXPECT_EQ(ex.GetPack(32)->CurbCount(), 1);  // 20569
    EXPECT_EQ(ex.GetPack(35)->CurbId(1), 11);

    const TTrackSystem& profi = *systems.GetSystem(1);
    // Two packs with different names but equal contents, so SameContents ignores the name.
    EXPECT_TRUE(profi.GetPack(1)->SameContents(*profi.GetPack(2)));
    EXPECT_EQ(profi.GetPack(2)->Name, "70860 Nürburgring");
    EXPECT_EQ(profi.GetPack(5)->SectionCount(), 3);  // 71701

    const TTrackSystem& go = *systems.GetSystem(2);
    // Every boxed set of the third system is basic and holds section 9, which the earlier test
    // shows is the lap counter (Kind 12).
    for (int p = 1; p <= 8; ++p) {
        const TTrackPack* boxed = go.GetPack(p);
        EXPECT_TRUE(boxed->BasicPack);
        EXPECT_TRUE(boxed->ContainsSection(9)) << boxed->Name;
    }
    EXPECT_EQ(go.GetPack(13)->SectionCount(), 5);
}

TEST_F(DefaultTrackSystemsTest, NamesComeFromTheMessagesOfTheMoment)
{
    // The fixture's message table supplies the words that BuildDefaultTrackSystems puts into
    // section and pack names.
    msgs.Set("ManageSectionsDlg", "Curve", "Kurve");
    msgs.Set("ManageSectionsDlg", "Straight", "Gerade");
    TTrackSystems german;
    BuildDefaultTrackSystems(german);
    EXPECT_EQ(german.GetSystem(0)->FindSectionById(9)->Name, "Kurve 1/30°");
    EXPECT_EQ(german.GetSystem(0)->FindSectionById(1)->Name, "1/3 Gerade");
    EXPECT_EQ(german.GetSystem(2)->FindSectionById(0)->Name, "Gerade342");
    EXPECT_EQ(german.GetSystem(0)->GetPack(9)->Name, "20611 1/3 Gerade");

    // Changing the text after the build leaves built names as they are; only a new build picks up
    // the new word.
    msgs.Set("ManageSectionsDlg", "Curve", "Curve");
    EXPECT_EQ(german.GetSystem(0)->FindSectionById(9)->Name, "Kurve 1/30°");  // stored as text
    TTrackSystems english;
    BuildDefaultTrackSystems(english);
    EXPECT_EQ(english.GetSystem(0)->FindSectionById(9)->Name, "Curve 1/30°");
}

TEST_F(DefaultTrackSystemsTest, EveryKindHasOneStylePerConfiguration)
{
    // Adding a second style configuration before the build means every section and curb should get
    // one style for each of the two configurations.
    TEStyles().Add("Print");
    TTrackSystems systems;
    BuildDefaultTrackSystems(systems);
    std::vector<TTrackSection*> sections;
    std::vector<TCurbSection*> curbs;
    systems.CollectAllSectionsAndCurbs(sections, curbs);
    // 44 = 18 + 14 + 12 sections and 14 = 14 + 0 + 0 curbs, taken from the counts in the first
    // test.
    EXPECT_EQ(sections.size(), 44u);
    EXPECT_EQ(curbs.size(), 14u);
    for (const auto* s : sections)
        EXPECT_EQ(s->GetStyleCount(), 2);
    for (const auto* c : curbs)
        EXPECT_EQ(c->GetStyleCount(), 2);
}

TEST_F(DefaultTrackSystemsTest, NamesInBothBuiltInLanguages)
{
    auto builtIn = std::make_unique<TGMA>();
    BuildBuiltInCatalogue(*builtIn);
    // The optional holds the scoped table so that reset() puts the previous table back before the
    // assertions run, even though the build happened under the built-in one.
    std::optional<kv::test::ScopedMessageTable> previous(std::in_place, std::move(*builtIn));
    // Language 0 yields the German names and language 1 the English ones, as the expectations
    // below show.
    GMA().SetCurrentLanguage(0);
    TTrackSystems german;
    BuildDefaultTrackSystems(german);
    GMA().SetCurrentLanguage(1);
    TTrackSystems english;
    BuildDefaultTrackSystems(english);
    previous.reset();
    EXPECT_EQ(german.GetSystem(0)->FindSectionById(9)->Name, "Kurve 1/30°");
    EXPECT_EQ(english.GetSystem(0)->FindSectionById(9)->Name, "Curve 1/30°");
    EXPECT_TRUE(ui.plainErrors.empty());  // every text the build asks for exists
}

} // namespace DefaultTrackSystemsTest
