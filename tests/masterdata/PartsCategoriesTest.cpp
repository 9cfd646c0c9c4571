/*
 * Tests of the spare-parts list, the category list and the usage flags of one master-data set.
 * Each test builds a fresh TMasterData next to a scripted responder, which records messages shown
 * to the user, and a recording router, which logs what category renames and deletes pass on. Each
 * test then checks the list contents and also checks which of these side effects did or did not
 * happen. Parts are checked for adding order, repeats, cut notes and index handling. Categories
 * are checked for names cut before the duplicate test, and for rename and delete forwarding.
 * Loading and the usage flags are checked for what they leave alone.
 */
#include <gtest/gtest.h>

#include "masterdata/MasterData.h"
#include "masterdata/MasterDataTestSupport.h"

namespace PartsCategoriesTest {

using namespace kv;

class PartsCategoriesTest : public ::testing::Test {
protected:
    // Collects the stored category names in list order through FillStrings, so tests can compare
    // the whole list at once.
    std::vector<std::string> CategoryNames()
    {
        std::vector<std::string> v;
        md.Categories().FillStrings(v);
        return v;
    }

    // Members are built in declaration order, so lists, ui and router exist before md is built and
    // are destroyed after it.
    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::RecordingRouter router;
    TMasterData md;
};

TEST_F(PartsCategoriesTest, PartsAreUnsortedAndMayRepeatAndEmpty)
{
    TParts& p = md.Parts();
    // An empty part number is refused, and the user is shown the PleaseEnterName text from the
    // ManageTEStylesDlg message section.
    EXPECT_FALSE(p.Add("", "Motor", "", 1, 1, 9.5f, 0));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName")});
    // The 70-character note is stored cut to 64 characters.
    EXPECT_TRUE(p.Add("Z-1", "Motor", std::string(70, 'n'), 2, 3, 9.5f, 1));
    EXPECT_TRUE(p.Add("A-1", "Braid", "", 1, 10, 2.0f, 0));
    // The same part number is accepted a second time, so parts allow repeats.
    EXPECT_TRUE(p.Add("Z-1", "Motor", "", 1, 1, 1.0f, 2));
    // Items is 1-based and keeps adding order: Z-1 stays at 1 ahead of A-1, so nothing is sorted.
    EXPECT_EQ(p.Items(1).PartNo, "Z-1");
    EXPECT_EQ(p.Items(1).Note.size(), 64u);
    // Index 0 is outside the 1-based range, and Delete ignores it here: the count stays 3.
    p.Delete(0);
    EXPECT_EQ(p.Count(), 3);
    // Change at index 0 is likewise ignored, and the first part is still Z-1.
    p.Change(0, "x", "", "", 0, 0, 0, 0);
    EXPECT_EQ(p.Items(1).PartNo, "Z-1");
    // Each Delete(1) moves the next part up to index 1, so three calls empty the list.
    p.Delete(1);
    p.Delete(1);
    p.Delete(1);
    EXPECT_EQ(p.Count(), 0);
    // On an empty list Delete(1) throws ERangeError, unlike the earlier Delete(0), which did
    // nothing.
    EXPECT_THROW(p.Delete(1), ERangeError);
    // Parts are not passed on to tracks, so the router stays silent.
    EXPECT_TRUE(router.log.empty());
}

TEST_F(PartsCategoriesTest, CategoryNamesAreCutBeforeTheDuplicateTest)
{
    // 24 characters is the stored length of a category name, so base plus any suffix is stored as
    // base.
    const std::string base(24, 'K');
    ASSERT_NE(md.Categories().Add(base + "1"), nullptr);
    EXPECT_EQ(md.Categories().Add(base + "2"), nullptr); // same stored name
    // After cutting, base + "1" was stored as base, so adding base itself is a duplicate.
    EXPECT_EQ(md.Categories().Add(base), nullptr);
    ASSERT_NE(md.Categories().Add("Rally"), nullptr);
    EXPECT_EQ(md.Categories().Add("Rally"), nullptr);
    ASSERT_NE(md.Categories().Add(""), nullptr); // an empty name is a name
    // Categories keep adding order, and the cut name is what is stored.
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{base, "Rally", ""}));
    // Renaming onto another category's stored name is refused too.
    EXPECT_FALSE(md.Categories().Rename(1, base + "x"));
    // Adding, even a refused duplicate, neither routes anything nor shows a message.
    EXPECT_TRUE(router.log.empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PartsCategoriesTest, RenameAndDeleteReachTheTracksByName)
{
    md.Categories().Add("GT");
    md.Categories().Add("Rally");
    // Categories are 0-based; renaming GT onto the existing name Rally is refused.
    EXPECT_FALSE(md.Categories().Rename(0, "Rally"));
    // With two categories, index 2 is out of range; Rename returns false rather than throwing.
    EXPECT_FALSE(md.Categories().Rename(2, "New"));
    // Renaming to its own name is accepted, and it is still logged as "GT -> GT".
    EXPECT_TRUE(md.Categories().Rename(0, "GT"));
    // The new name is cut to 24 characters before it is stored and forwarded, as the log shows.
    EXPECT_TRUE(md.Categories().Rename(0, "Touring cars of the nineties"));
    EXPECT_EQ(md.Categories().IndexOfName("Touring cars of the nine"), 0);
    // Deleting forwards the old name with an empty new name to the tracks.
    md.Categories().Delete(1);
    // An index past the end is ignored: no throw and no log entry, so the log holds only three
    // lines.
    md.Categories().Delete(5);
    EXPECT_EQ(router.log, (std::vector<std::string>{"category GT -> GT", "category GT -> Touring cars of the nine",
                                                    "category Rally -> "}));
    EXPECT_EQ(md.Categories().IndexOfName("Rally"), -1);
    EXPECT_EQ(md.Categories().FindByName("x"), nullptr);
    // A negative index throws, unlike the too-large index above.
    EXPECT_THROW(md.Categories().Delete(-1), ERangeError);
    // After the delete only index 0 remains, so GetItem(1) throws.
    EXPECT_THROW(md.Categories().GetItem(1), ERangeError);
}

TEST_F(PartsCategoriesTest, LoadingCategoriesLeavesTheTracksAlone)
{
    md.Categories().Add("Old");
    TBBuffer b;
    b.OpenWriteMemory();
    // The section layout is an integer count followed by that many strings.
    b.WriteInteger(3);
    for (const char* n : {"A", "B", "A"})
        b.WriteString(n);
    b.CloseWrite();
    // TakeBytes hands the written bytes over to be read back from memory.
    b.OpenReadMemory(b.TakeBytes());
    md.Categories().LoadFromBuffer(b);
    // Loading replaces Old and keeps the repeated A, so loading skips the duplicate test that Add
    // applies.
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(router.log.empty());
}

TEST_F(PartsCategoriesTest, BasicDataUsage)
{
    TBasicDataUsage& u = md.BasicDataUsage();
    // Drivers and cars start as used and tyres as not used.
    EXPECT_TRUE(u.GetDriversUsed());
    EXPECT_TRUE(u.GetCarsUsed());
    EXPECT_FALSE(u.GetTyresUsed());
    u.SetDriversUsed(false);
    // GetDriversUsed still reports true after SetDriversUsed(false), while the DriversUsed field
    // itself holds false, as the last check shows.
    EXPECT_TRUE(u.GetDriversUsed());
    EXPECT_TRUE(u.GetUsed(TMasterDataKind::Driver));

    md.Cars().Add("Only", "", "", true);
    md.Tyres().Add("A", "x", 1, false);
    md.Tyres().Add("B", "x", 1, false);
    md.Tyres().Add("C", "x", 1, false);
    md.Gears().Add("G", 1, 1, false);
    // With one car, three tyres and one gear, the flags follow the list contents: tyres turn on,
    // while cars and gears turn off.
    u.UpdateFromLists(md.MaterialLists());
    EXPECT_TRUE(u.GetTyresUsed());
    EXPECT_FALSE(u.GetGearsUsed());
    EXPECT_FALSE(u.GetCarsUsed());
    EXPECT_FALSE(u.DriversUsed); // left as it was
}

} // namespace PartsCategoriesTest
