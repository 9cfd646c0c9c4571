// The categories form and the form of the kinds of material shown.
#include <QClipboard>
#include <QGuiApplication>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/UserInterface.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "support/RealInput.h"

namespace kv::test {
namespace CategoriesUsageTest {

// router records what the form reports to the track data. The rename test only checks that
// something was reported.
class CategoriesForm : public FormTest {
protected:
    RecordingRouter router;
    void TwoCategories()
    {
        // Add returns a null pointer when it refuses a name.
        ASSERT_NE(Categories().Add("Club"), nullptr);
        ASSERT_NE(Categories().Add("Home"), nullptr);
    }
    // Names come back in table order, which lets the tests tell whether a category was appended or
    // sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> n;
        Categories().FillStrings(n);
        return n;
    }
};

// SelectCategory(-1) opens the form with nothing selected. Add stays off until a name is typed,
// and Delete comes on once a category exists.
TEST_F(CategoriesForm, AnEmptyListOffersOnlyAddOnceANameIsTyped)
{
    TManageCategoriesDialog dlg;
    dlg.SelectCategory(-1);
    dlg.show();
    EXPECT_EQ(dlg.RecCombo->count(), 0);
    EXPECT_TRUE(dlg.NameEdit->text().isEmpty());
    EXPECT_FALSE(dlg.AddBtn->isEnabled());
    EXPECT_FALSE(dlg.RenameBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    dlg.NameEdit->setText("Club");
    EXPECT_TRUE(dlg.AddBtn->isEnabled());
    dlg.AddBtn->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Club"}));
    EXPECT_TRUE(dlg.DeleteBtn->isEnabled());
}

// The duplicate is refused with the RecExists message of the Cars group, and the list is
// unchanged.
TEST_F(CategoriesForm, AddingAnExistingNameIsRefused)
{
    TwoCategories();
    TManageCategoriesDialog dlg;
    dlg.show();
    dlg.NameEdit->setText("Home");
    dlg.AddBtn->click();
    EXPECT_TRUE(WasShown("Cars", "RecExists"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Club", "Home"}));
}

// Real mouse and key input is used, so the dialog must be the active window before the paste.
TEST_F(CategoriesForm, APastedNameWithALineBreakIsRefused)
{
    TManageCategoriesDialog dlg;
    dlg.SelectCategory(-1);
    ASSERT_TRUE(ShowActive(&dlg));
    // A name copied from a table cell brings its line break along.
    QGuiApplication::clipboard()->setText("Club\n");
    ClickAt(dlg.NameEdit);
    PressKey(&dlg, Qt::Key_V, Qt::ControlModifier);
    // The edit accepts the line break, so the refusal comes from Add and its ControlCharacters
    // message.
    ASSERT_EQ(dlg.NameEdit->text(), "Club\n");
    ClickAt(dlg.AddBtn);
    EXPECT_TRUE(WasShown("MasterData", "ControlCharacters"));
    EXPECT_TRUE(Names().empty());
}

// Index 1 is Home. Renaming it keeps its place, shows no message, and is reported to the track
// data through the router.
TEST_F(CategoriesForm, RenameTheSelectedCategoryAndTheTracksFollow)
{
    TwoCategories();
    TManageCategoriesDialog dlg;
    dlg.SelectCategory(1);
    dlg.show();
    EXPECT_EQ(dlg.NameEdit->text(), "Home");
    dlg.NameEdit->setText("Garage");
    dlg.RenameBtn->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Club", "Garage"}));
    EXPECT_TRUE(responder.messages.empty());
    ASSERT_FALSE(router.log.empty());
}

// Renaming Home to the other category's name is refused with RecExists, and both names stay as
// they were.
TEST_F(CategoriesForm, RenamingToAnotherCategorysNameSaysSo)
{
    TwoCategories();
    TManageCategoriesDialog dlg;
    dlg.SelectCategory(1);
    dlg.show();
    dlg.NameEdit->setText("Club");
    dlg.RenameBtn->click();
    EXPECT_TRUE(WasShown("Cars", "RecExists"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Club", "Home"}));
}

// One row of the parameter table: the name suffix, the scripted answer, and the names expected
// afterwards.
struct CategoryDelete {
    const char* name;
    int answer;
    std::vector<std::string> after;
};

class CategoryDeletes : public CategoriesForm, public ::testing::WithParamInterface<CategoryDelete> {};

// Category indexes count from 0 here, so 0 is Club. Only Yes removes it.
TEST_P(CategoryDeletes, DeleteOnlyOnYes)
{
    TwoCategories();
    TManageCategoriesDialog dlg;
    dlg.SelectCategory(0);
    dlg.show();
    responder.Answer(GetParam().answer);
    dlg.DeleteBtn->click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, "Really delete record ?");
    EXPECT_EQ(Names(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Answers, CategoryDeletes,
                         ::testing::Values(CategoryDelete{"Yes", ModalResult::Yes, {"Home"}},
                                           CategoryDelete{"No", ModalResult::No, {"Club", "Home"}},
                                           CategoryDelete{"CloseBox", ModalResult::Cancel, {"Club", "Home"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the delete the name stays in the edit, so Add can bring it back, but as the last entry:
// Home, Club.
TEST_F(CategoriesForm, AfterADeleteAddRecreatesTheName)
{
    TwoCategories();
    TManageCategoriesDialog dlg;
    dlg.SelectCategory(0);
    dlg.show();
    responder.Answer(ModalResult::Yes);
    dlg.DeleteBtn->click();
    EXPECT_EQ(dlg.NameEdit->text(), "Club");
    EXPECT_TRUE(dlg.AddBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    dlg.AddBtn->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Home", "Club"}));
}

// Rejecting the form, as the close box or Esc does, still ends with OK.
TEST_F(CategoriesForm, CloseAndEscCloseWithOk)
{
    TManageCategoriesDialog dlg;
    dlg.show();
    dlg.reject();
    EXPECT_EQ(dlg.result(), ModalResult::OK);
}

class UsageForm : public FormTest {
protected:
    // Clears all seven boxes. There is no drivers box among them, so drivers stay used.
    static void UncheckAll(TBasicDataUsageDialog& dlg)
    {
        for (TmxFlatCheckBox* c : {dlg.UseCarsCheck, dlg.UseMagnetsCheck, dlg.UseVoltagesCheck, dlg.UseWeightsCheck,
                                   dlg.UseControllersCheck, dlg.UseTyresCheck, dlg.UseGearsCheck})
            c->setChecked(false);
    }
};

TEST_F(UsageForm, OkStoresEveryBoxAndCancelNone)
{
    // The dialog reads the current usage when it is built, so Gears starts unticked while Cars
    // starts ticked.
    BasicDataUsage().SetGearsUsed(false);
    {
        TBasicDataUsageDialog dlg;
        EXPECT_TRUE(dlg.UseCarsCheck->isChecked());
        EXPECT_FALSE(dlg.UseGearsCheck->isChecked());
        UncheckAll(dlg);
        dlg.show();
        // Cancel discards the cleared boxes. OK then stores all seven as unused, while drivers
        // keep the used state FormTest gave them.
        dlg.CancelBtn->click();
        EXPECT_EQ(dlg.result(), ModalResult::Cancel);
    }
    EXPECT_TRUE(BasicDataUsage().GetCarsUsed());
    {
        TBasicDataUsageDialog dlg;
        UncheckAll(dlg);
        dlg.show();
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), ModalResult::OK);
    }
    const TBasicDataUsage& u = BasicDataUsage();
    EXPECT_FALSE(u.GetCarsUsed() || u.GetMagnetsUsed() || u.GetVoltagesUsed() || u.GetWeightsUsed() ||
                 u.GetControllersUsed() || u.GetTyresUsed() || u.GetGearsUsed());
    EXPECT_TRUE(u.GetDriversUsed());
}

// Help reports its topic number to the responder even though the dialog is never shown.
TEST_F(UsageForm, HelpShowsItsTopic)
{
    TBasicDataUsageDialog dlg;
    dlg.HelpBtn->click();
    EXPECT_EQ(responder.helpShown, (std::vector<int>{21090}));
}

} // namespace CategoriesUsageTest
} // namespace kv::test
