// The radio group: index clamping, exactly one check, user-only signal,
// column-major placement.
#include "controls/FlatRadioGroup.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"

namespace kv {
namespace FlatRadioGroupTest {

// Counts checked buttons so each test can assert the group's one-check-at-most rule, not just
// ItemIndex.
int CheckedCount(const TmxFlatRadioGroup& g)
{
    int n = 0;
    for (int i = 0; i < g.ButtonCount(); ++i)
        n += g.Button(i)->isChecked() ? 1 : 0;
    return n;
}

struct IndexCase {
    int from, set, expected;
};

class RadioIndexTest : public ::testing::TestWithParam<IndexCase> {};

// The spy starts after the first SetItemIndex, so only the index set under test is watched. Index
// changes from code must never emit userChanged.
TEST_P(RadioIndexTest, ClampsAndChecksExactlyOne)
{
    const IndexCase c = GetParam();
    TmxFlatRadioGroup g;
    g.SetItems({"a", "b", "c", "d"});
    g.SetItemIndex(c.from);
    QSignalSpy user(&g, &TmxFlatRadioGroup::userChanged);
    g.SetItemIndex(c.set);
    EXPECT_EQ(g.ItemIndex(), c.expected);
    EXPECT_EQ(CheckedCount(g), c.expected >= 0 ? 1 : 0);
    if (c.expected >= 0) {
        EXPECT_TRUE(g.Button(c.expected)->isChecked());
    }
    EXPECT_EQ(user.count(), 0);
}

// With four items, 10 clamps to the last index 3, and any negative value, such as -5, becomes -1
// with no button checked. Setting the current index again keeps it.
INSTANTIATE_TEST_SUITE_P(Cases, RadioIndexTest,
                         ::testing::Values(IndexCase{-1, 2, 2}, IndexCase{-1, 10, 3}, IndexCase{1, -5, -1},
                                           IndexCase{1, -1, -1}, IndexCase{3, 0, 0}, IndexCase{2, 2, 2}));

TEST(TmxFlatRadioGroup, StartsWithNothingChosen)
{
    TmxFlatRadioGroup g;
    EXPECT_EQ(g.ItemIndex(), -1);
    EXPECT_EQ(g.Columns(), 1);
    g.SetItems({"Deutsch", "English"});
    EXPECT_EQ(g.ButtonCount(), 2);
    EXPECT_EQ(CheckedCount(g), 0);
    EXPECT_EQ(g.Button(1)->text(), QString("English"));
}

TEST(TmxFlatRadioGroup, ColumnsAreClamped)
{
    TmxFlatRadioGroup g;
    // Columns are held in 1 to 16: 0 becomes 1 and 20 becomes 16.
    g.SetColumns(0);
    EXPECT_EQ(g.Columns(), 1);
    g.SetColumns(20);
    EXPECT_EQ(g.Columns(), 16);
}

TEST(TmxFlatRadioGroup, DeletingTheChosenLastItemChoosesTheNewLast)
{
    TmxFlatRadioGroup g;
    g.SetItems({"a", "b", "c"});
    g.SetItemIndex(2);
    // Deleting the chosen last item moves the choice to the new last, index 1, keeping exactly one
    // check; ClearItems resets to -1.
    g.DeleteItem(2);
    EXPECT_EQ(g.ItemIndex(), 1);
    EXPECT_TRUE(g.Button(1)->isChecked());
    EXPECT_EQ(CheckedCount(g), 1);
    g.ClearItems();
    EXPECT_EQ(g.ItemIndex(), -1);
    EXPECT_EQ(g.ButtonCount(), 0);
}

TEST(TmxFlatRadioGroup, UserClickChoosesAndSignals)
{
    QWidget window;
    auto* g = new TmxFlatRadioGroup("Language", &window);
    g->SetItems({"Deutsch", "English", "Français"});
    g->setGeometry(0, 0, 200, 100);
    g->SetItemIndex(0);
    ASSERT_TRUE(test::ShowActive(&window));
    QSignalSpy user(g, &TmxFlatRadioGroup::userChanged);

    // Five pixels in from the left, half way down, hits the radio indicator of the third button.
    QTest::mouseClick(g->Button(2), Qt::LeftButton, {}, QPoint(5, g->Button(2)->height() / 2));
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_EQ(CheckedCount(*g), 1);
    ASSERT_EQ(user.count(), 1);
    EXPECT_EQ(user.at(0).at(0).toInt(), 2);

    // The chosen button again changes nothing.
    QTest::mouseClick(g->Button(2), Qt::LeftButton, {}, QPoint(5, g->Button(2)->height() / 2));
    EXPECT_EQ(user.count(), 1);
    EXPECT_TRUE(g->Button(2)->isChecked());
}

TEST(TmxFlatRadioGroup, FillsColumnByColumn)
{
    TmxFlatRadioGroup g;
    g.resize(310, 100);
    g.SetColumns(3);
    g.SetItems({"1", "2", "3", "4", "5", "6", "7"});
    const int th = g.fontMetrics().height();
    // Seven items in three columns need ceil(7 / 3) = 3 rows; the columns share the width less 10
    // pixels, (310 - 10) / 3 = 100 each.
    const int perColumn = 3;
    const int bw = (310 - 10) / 3;
    // Under the caption the rows share what is left. With a font height of 16, say, i = 79, each
    // row is 26 pixels, and the leftover 79 % 3 = 1 halves to 0, so the rows start at 17.
    const int i = 100 - th - 5;
    const int bh = i / perColumn;
    const int top = th + 1 + (i % perColumn) / 2;
    // Items fill down a column before moving right: 1 to 3 in the first, 4 to 6 in the second, 7
    // alone in the third. Each is 8 pixels in from the left.
    const int columnOf[] = {0, 0, 0, 1, 1, 1, 2};
    const int rowOf[] = {0, 1, 2, 0, 1, 2, 0};
    for (int k = 0; k < 7; ++k) {
        const QRect r = g.Button(k)->geometry();
        EXPECT_EQ(r, QRect(columnOf[k] * bw + 8, rowOf[k] * bh + top, bw, bh)) << "button " << k;
    }
}

TEST(TmxFlatRadioGroup, RightToLeftMirrorsTheColumns)
{
    TmxFlatRadioGroup g;
    g.resize(210, 80);
    g.SetColumns(2);
    g.setLayoutDirection(Qt::RightToLeft);
    g.SetItems({"a", "b"});
    // Each column is 100 wide, and right to left counts from the right edge: item a starts at 210
    // - 8 - 100 = 102 and item b at 210 - 108 - 100 = 2.
    const int bw = (210 - 10) / 2;
    EXPECT_EQ(g.Button(0)->geometry().left(), 210 - 8 - bw);
    EXPECT_EQ(g.Button(1)->geometry().left(), 210 - (bw + 8) - bw);
}

TEST(TmxFlatRadioGroup, RefusedModificationKeepsTheChoice)
{
    struct Locked : TmxFlatRadioGroup {
        // CanModify returning false must make the group refuse a user click and keep the old
        // choice and its check.
        bool CanModify() const override { return false; }
    };
    QWidget window;
    auto* g = new Locked;
    g->setParent(&window);
    g->SetItems({"a", "b"});
    g->setGeometry(0, 0, 150, 80);
    g->SetItemIndex(0);
    ASSERT_TRUE(test::ShowActive(&window));
    // The click lands on button 1, yet index 0 stays chosen and checked and button 1 stays
    // unchecked.
    QTest::mouseClick(g->Button(1), Qt::LeftButton, {}, QPoint(5, g->Button(1)->height() / 2));
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_TRUE(g->Button(0)->isChecked());
    EXPECT_FALSE(g->Button(1)->isChecked());
}

} // namespace FlatRadioGroupTest
} // namespace kv
