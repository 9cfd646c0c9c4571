/*
 * Tests how the wish list picks packs for the piece kinds a layout needs beyond its stock, and how
 * the part list text is laid out. The fixture marks the system as used, resets the piece counts
 * and sets the message texts that the headings read. Missing then makes a kind short by setting
 * its Remaining below zero, and Pack adds a priced pack with its pieces. Line builds the padded
 * lines that BuildWishList and PartListText are compared against.
 */
#include <gtest/gtest.h>

#include "PlannerFixture.h"
#include "core/Win1252.h"
#include "planner/WishList.h"

namespace kv::test {
namespace WishListTest {

// The system's kinds with stock to spare, except those a test makes
// missing; packs of piece kinds with their prices.
class WishListTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // Without this the system counts as unused, and as the last-but-one test shows, nothing
        // would be listed.
        sys->MarkUsed();
        systems.ResetPieceCounts();
        msgs.Set("ListView", "PartListForTrack", "Part List for Track");
        msgs.Set("ListView", "DistStartEnd", "Distance between start and end");
        msgs.Set("ListView", "PartList", "Part List");
        msgs.Set("ListView", "WishList", "Wish List");
        msgs.Set("ListView", "Sum", "Sum");
    }
    // `missing` pieces of the kind are needed beyond the stock.
    static void Missing(TPieceKind* kind, int missing) { kind->Remaining = static_cast<float>(-missing); }
    // Each piece is added with its own AddSection call, so n copies of the kind's Id go in. Basic
    // packs are only chosen when BuildWishList is asked for them.
    TTrackPack* Pack(const std::string& name, float price, std::initializer_list<std::pair<const TTrackSection*, int>> contents,
                     bool basic = false)
    {
        TTrackPack* p = sys->AddPack(name);
        p->Price = price;
        p->BasicPack = basic;
        for (const auto& [kind, n] : contents)
            for (int i = 0; i < n; ++i)
                p->AddSection(kind->Id);
        return p;
    }
    // A line as the list writes it: text, blanks up to 69, then the tail.
    static std::string Line(std::string text, const std::string& tail)
    {
        // The do-while adds at least one blank even to a text of 69 or more, and it counts
        // Windows-1252 characters, so "Sum:" (4) gets 65 blanks.
        do
            text += ' ';
        while (Win1252Length(text) < 69);
        return text + tail;
    }
};

TEST_F(WishListTest, NothingMissingGivesNoLinesAndASumOfZero)
{
    Pack("Starter", 49.9f, {{straight, 4}});
    const TWishList w = BuildWishList(systems, false);
    EXPECT_TRUE(w.Lines.empty());
    EXPECT_EQ(w.Sum, 0.0f);
    const std::vector<std::string> text = PartListText(systems, "Oval", 12.4f, false);
    EXPECT_EQ(text.back(), Line("Sum:", " 0.00"));
}

TEST_F(WishListTest, AKindNoPackSuppliesIsListedByItselfAndCostsNothing)
{
    Pack("Starter", 49.9f, {{straight, 4}});
    Missing(bridge, 2);
    const TWishList w = BuildWishList(systems, false);
    EXPECT_EQ(w.Lines, std::vector<std::string>{Line("Bridge", "2")});
    EXPECT_TRUE(w.Packs.empty());
    EXPECT_EQ(w.Sum, 0.0f);
}

TEST_F(WishListTest, APackListingTheKindWithQuantityZeroSuppliesNothing)
{
    TTrackPack* empty = Pack("Empty", 5.0f, {{bridge, 1}});
    empty->Sections.Quantities[0] = 0;  // as a damaged or foreign file may hold it
    Missing(bridge, 1);
    const TWishList w = BuildWishList(systems, false);
    EXPECT_EQ(w.Lines, std::vector<std::string>{Line("Bridge", "1")});
    EXPECT_EQ(w.Sum, 0.0f);
}

// Five straights in packs of two need three packs, 3 × 12.50 = 37.50. The line shows the count and
// the unit price, not the total.
TEST_F(WishListTest, TheSamePackChosenThreeTimesShowsItsCountAndUnitPrice)
{
    Pack("Straights", 12.5f, {{straight, 2}});
    Missing(straight, 5);
    const TWishList w = BuildWishList(systems, false);
    ASSERT_EQ(w.Packs.size(), 1u);
    EXPECT_EQ(w.Packs[0].Count, 3);
    EXPECT_FLOAT_EQ(w.Sum, 37.5f);
    EXPECT_EQ(w.Lines, std::vector<std::string>{Line("3x G Straights", " 12.50")});
}

TEST_F(WishListTest, ThePackWhoseContentsFitBestIsChosenAndSetsOfTheSameContentsShareALine)
{
    Pack("Long", 20.0f, {{straight, 4}});      // 2 x 2 - 4 = 0
    Pack("Mixed", 30.0f, {{straight, 2}, {r1, 2}});  // 2 + 2 = 4
    Pack("Mixed B", 31.0f, {{straight, 2}, {r1, 2}});
    Missing(straight, 2);
    Missing(r1, 2);
    const TWishList w = BuildWishList(systems, false);
    ASSERT_EQ(w.Packs.size(), 1u);
    // Pack numbers count from 1 in the order the packs were added, so 2 is Mixed. Mixed B holds
    // the same pieces and only adds its name to the line; its price counts in neither the line nor
    // the sum.
    EXPECT_EQ(w.Packs[0].Pack, 2);
    EXPECT_EQ(w.Lines, std::vector<std::string>{Line("1x G Mixed / Mixed B", " 30.00")});
    EXPECT_FLOAT_EQ(w.Sum, 30.0f);
}

TEST_F(WishListTest, BasicPacksAreChosenOnlyWhenAsked)
{
    Pack("Basic", 99.0f, {{bridge, 1}}, true);
    Missing(bridge, 1);
    // Passing false leaves the basic pack out, so the bridge is listed by itself.
    EXPECT_EQ(BuildWishList(systems, false).Lines, std::vector<std::string>{Line("Bridge", "1")});
    const TWishList withBasic = BuildWishList(systems, true);
    EXPECT_EQ(withBasic.Lines, std::vector<std::string>{Line("1x G Basic", " 99.00")});
    EXPECT_FLOAT_EQ(withBasic.Sum, 99.0f);
}

TEST_F(WishListTest, OnlySystemsInUseAreLookedAt)
{
    Missing(bridge, 3);
    // With UsedByLayout at 0 the missing bridge is not looked at.
    sys->UsedByLayout = 0;
    EXPECT_TRUE(NeedTable(systems).empty());
    EXPECT_TRUE(BuildWishList(systems, false).Lines.empty());
}

TEST_F(WishListTest, TheTextHasTitleDistancePartListWishListAndSum)
{
    Pack("Straights", 12.5f, {{straight, 2}});
    straight->Remaining = 100.0f - 3.0f;  // 3 used, none missing
    Missing(bridge, 1);
    // 1234.4 is printed as 1234 mm, and the underline matches the title's 24 characters. Part-list
    // counts carry a leading blank while wish-list counts don't. The bridge's part count of 101 is
    // its 100 of stock plus the one missing.
    const std::vector<std::string> text = PartListText(systems, "Oval", 1234.4f, false);
    const std::vector<std::string> expected{
        "Part List for Track Oval",
        "========================",
        "",
        "Distance between start and end:1234 mm",
        "",
        "Part List:",
        Line("S200", " 3"),
        Line("Bridge", " 101"),
        "",
        "",
        "Wish List:",
        Line("Bridge", "1"),
        "",
        Line("Sum:", " 0.00"),
    };
    EXPECT_EQ(text, expected);
}

} // namespace WishListTest
} // namespace kv::test
