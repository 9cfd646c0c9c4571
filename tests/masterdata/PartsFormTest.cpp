// The spare-parts form: an unsorted stock that may be empty.
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "core/UserInterface.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/ManageListDialog.h"
#include "masterdata/ui/ManagePartsDlg.h"

namespace kv::test {
namespace PartsFormTest {

// Fixture for the parts dialog. FormTest supplies Parts(), the responder, the modal script and
// WasShown.
class PartsForm : public FormTest {
protected:
    // Adds the two parts in an order opposite to their part-number order, so a sorted view would
    // put them the other way round.
    void TwoParts()
    {
        ASSERT_TRUE(Parts().Add("100-1", "Braid", "", 2, 10, 3.5f, 0));
        ASSERT_TRUE(Parts().Add("050-7", "Guide", "spare", 1, 1, 1.25f, 1));
    }
};

TEST_F(PartsForm, AnEmptyStockShowsAnEmptyPartAndAddCreatesTheFirst)
{
    TManagePartsDlg dlg;
    dlg.show();
    // Index 0 means no part is shown; the edits then show blanks and zeros.
    EXPECT_EQ(dlg.Index(), 0);
    EXPECT_TRUE(dlg.PartNoEdit->text().isEmpty());
    EXPECT_EQ(dlg.NumEdit->text(), "0");
    EXPECT_EQ(dlg.NumInPackEdit->text(), "0");
    // The empty view shows cost as "0.00". A stored price shows with a leading space instead, as
    // the final check of this test shows.
    EXPECT_EQ(dlg.CostEdit->text(), "0.00");
    EXPECT_EQ(dlg.StatusCombo->currentIndex(), 0);
    // With nothing stored, moving, removing and listing are all disabled.
    for (TmxFlatButton* b : {dlg.Prev, dlg.Next, dlg.Remove, dlg.ListBtn})
        EXPECT_FALSE(b->isEnabled());
    // The record combo and fast-laps button belong to the shared form layout and stay hidden for
    // parts.
    EXPECT_FALSE(dlg.RecCombo->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.FastLapsBtn->isVisibleTo(&dlg));

    dlg.PartNoEdit->setText("A-1");
    dlg.NameEdit->setText("Pinion");
    dlg.NumEdit->setText("3");
    // A comma is accepted as the decimal mark, so this is stored as 2.4.
    dlg.CostEdit->setText("2,40");
    dlg.Add->click();
    ASSERT_EQ(Parts().Count(), 1);
    // After Add, the new part becomes the shown one, at index 1.
    EXPECT_EQ(dlg.Index(), 1);
    EXPECT_EQ(Parts().Items(1).PartNo, "A-1");
    EXPECT_EQ(Parts().Items(1).NumPacks, 3);
    EXPECT_FLOAT_EQ(Parts().Items(1).PackPrice, 2.4f);
    EXPECT_EQ(dlg.CostEdit->text(), " 2.40");
}

TEST_F(PartsForm, AddWithoutAPartNumberIsRefused)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    dlg.PartNoEdit->clear();
    dlg.Add->click();
    // The refusal uses the same message as an empty part number passed straight to Parts().Add.
    EXPECT_TRUE(WasShown("ManageTEStylesDlg", "PleaseEnterName"));
    EXPECT_EQ(Parts().Count(), 2);
    EXPECT_EQ(dlg.Index(), 2) << "the last part shows after a refusal";
}

// One case: the text typed into the pack-count edit, and the NumPacks value expected to be stored
// for it.
struct CountText {
    const char* typed;
    int32_t stored;
};

class PartCounts : public PartsForm, public ::testing::WithParamInterface<CountText> {};

TEST_P(PartCounts, AreReadFromTheirLeadingDigits)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    dlg.NumEdit->setText(GetParam().typed);
    // Moving with Next first stores the shown part, which is part 1.
    dlg.Next->click();
    EXPECT_EQ(Parts().Items(1).NumPacks, GetParam().stored);
}

// Only leading digits count: "12abc" gives 12, text with no digits and empty text give 0, and a
// leading space is skipped.
INSTANTIATE_TEST_SUITE_P(Texts, PartCounts,
                         ::testing::Values(CountText{"12abc", 12}, CountText{"abc", 0}, CountText{" 7", 7},
                                           CountText{"", 0}));

TEST_F(PartsForm, APriceThatIsNoNumberKeepsTheStoredPrice)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    dlg.CostEdit->setText("cheap");
    dlg.Next->click();
    // A price that does not parse leaves the stored 3.5 in place instead of storing 0.
    EXPECT_FLOAT_EQ(Parts().Items(1).PackPrice, 3.5f);
}

TEST_F(PartsForm, ConditionFollowsTheComboAndIsStoredOnClose)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    ASSERT_EQ(dlg.StatusCombo->count(), 3);
    EXPECT_EQ(dlg.StatusCombo->itemText(2), "Defective");
    dlg.StatusCombo->setCurrentIndex(2);
    // In Qt, setCurrentIndex does not emit activated, so the signal is emitted by hand as a user
    // pick would.
    emit dlg.StatusCombo->activated(2);
    // The condition is stored as soon as the combo is activated, before OK is pressed.
    EXPECT_EQ(Parts().Items(1).Condition, 2);
    dlg.PartNoEdit->setText("100-2");
    // OK stores the edited part number together with the condition already chosen.
    dlg.OKBtn->click();
    EXPECT_EQ(Parts().Items(1).PartNo, "100-2");
    EXPECT_EQ(Parts().Items(1).Condition, 2);
}

TEST_F(PartsForm, NeighboursStayInTheOrderOfAdding)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    // The part added first opens first, though 050-7 sorts before 100-1.
    EXPECT_EQ(dlg.PartNoEdit->text(), "100-1");
    dlg.Next->click();
    EXPECT_EQ(dlg.PartNoEdit->text(), "050-7");
    EXPECT_EQ(dlg.RemarksEdit->text(), "spare");
    EXPECT_FALSE(dlg.Next->isEnabled());
    dlg.Prev->click();
    EXPECT_EQ(dlg.PartNoEdit->text(), "100-1");
}

TEST_F(PartsForm, ListShowsPartNumberAndDesignationAndAPickShowsThePart)
{
    TwoParts();
    // The repeated number makes the list show two identical lines, so the pick has to go by row.
    ASSERT_TRUE(Parts().Add("100-1", "Braid", "", 0, 0, 0, 0)); // the same number twice
    TManagePartsDlg dlg;
    dlg.show();
    std::vector<QString> lines;
    // Scripts the next modal dialog: it reads every line of the list, picks Qt row 1 (0-based) and
    // confirms with OK.
    modal.Then([&](QDialog& d) {
        auto& list = dynamic_cast<TManageListDialog&>(d);
        for (int i = 0; i < list.ListBox1->count(); ++i)
            lines.push_back(list.ListBox1->item(i)->text());
        list.ListBox1->setCurrentRow(1);
        return ModalResult::OK;
    });
    dlg.ListBtn->click();
    EXPECT_EQ(lines, (std::vector<QString>{"100-1 Braid", "050-7 Guide", "100-1 Braid"}));
    // Qt row 1 maps to the 1-based part index 2.
    EXPECT_EQ(dlg.Index(), 2);
    EXPECT_EQ(dlg.PartNoEdit->text(), "050-7");
}

TEST_F(PartsForm, DeletingTheOnlyPartLeavesTheEmptyView)
{
    ASSERT_TRUE(Parts().Add("X", "", "", 1, 1, 1, 0));
    TManagePartsDlg dlg;
    dlg.show();
    // Parts are removed without any confirmation question.
    dlg.Remove->click();
    EXPECT_TRUE(responder.messages.empty()) << "parts go without a question";
    EXPECT_EQ(Parts().Count(), 0);
    EXPECT_EQ(dlg.Index(), 0);
    EXPECT_EQ(dlg.CostEdit->text(), "0.00");
    EXPECT_FALSE(dlg.Remove->isEnabled());
}

TEST_F(PartsForm, EveryActivationStartsAtTheFirstPart)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    dlg.Next->click();
    dlg.hide();
    dlg.show();
    // Showing the dialog again goes back to part 1, though Next had moved it to part 2.
    EXPECT_EQ(dlg.Index(), 1);
}

TEST_F(PartsForm, EscStoresAndClosesForThereIsNoCloseBox)
{
    TwoParts();
    TManagePartsDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Braids");
    // reject is what Esc triggers. Here it stores the edited designation before the dialog hides.
    dlg.reject();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Parts().Items(1).Designation, "Braids");
}

} // namespace PartsFormTest
} // namespace kv::test
