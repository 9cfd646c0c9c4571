// The editors of drivers, voltages, tyres, controllers and gears, driven as
// a user drives them: typing, buttons, the record picker, the list picker.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/ManageListDialog.h"
#include "masterdata/ui/MaterialDialogs.h"

namespace kv::test {
namespace MaterialFormsTest {

// Fixture for the driver editor tests. It adds a three-record table and a read-back of the stored
// names on top of FormTest. Positions are 1-based in the store and in dlg.Index(), but 0-based in
// RecCombo and the list box.
class DriversForm : public FormTest {
protected:
    // Drivers A, B, C (after the default driver is renamed away).
    void ThreeDrivers()
    {
        // A fresh fixture holds a single driver, so record 1 is renamed rather than a fourth name
        // added. The table then reads A, B, C in sorted order.
        ASSERT_TRUE(Drivers().Change(1, "A"));
        ASSERT_TRUE(Drivers().Add("B"));
        ASSERT_TRUE(Drivers().Add("C"));
    }
    std::vector<std::string> Names() const
    {
        // FillStrings gives the names in table order, so comparing against a literal vector also
        // checks the sorting.
        std::vector<std::string> n;
        Drivers().FillStrings(n);
        return n;
    }
};

TEST_F(DriversForm, ShowsTheFirstDriverWithItsButtons)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.NameEdit->text(), "A");
    // The combo is 0-based, so index 0 here is the record that dlg.Index() calls position 1.
    EXPECT_EQ(dlg.RecCombo->count(), 3);
    EXPECT_EQ(dlg.RecCombo->currentIndex(), 0);
    EXPECT_FALSE(dlg.Prev->isEnabled());
    EXPECT_TRUE(dlg.Next->isEnabled());
    EXPECT_TRUE(dlg.Remove->isEnabled());
    EXPECT_TRUE(dlg.ListBtn->isEnabled());
    // The fast-lap viewer joins with the results viewers.
    EXPECT_FALSE(dlg.FastLapsBtn->isEnabled());
}

TEST_F(DriversForm, OneRecordDisablesEveryMoveDeleteAndList)
{
    TManageDriversDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.Prev->isEnabled());
    EXPECT_FALSE(dlg.Next->isEnabled());
    EXPECT_FALSE(dlg.Remove->isEnabled());
    EXPECT_FALSE(dlg.ListBtn->isEnabled());
}

TEST_F(DriversForm, NextStoresTheEditAndCountsPositionsInTheSortedTable)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Z");
    dlg.Next->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "Z"}));
    EXPECT_EQ(dlg.Index(), 2);
    EXPECT_EQ(dlg.NameEdit->text(), "C");
}

TEST_F(DriversForm, PrevStoresTheEdit)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.Next->click();
    dlg.NameEdit->setText("Bert");
    dlg.Prev->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Bert", "C"}));
    EXPECT_EQ(dlg.NameEdit->text(), "A");
}

TEST_F(DriversForm, PickingARecordStoresTheEditAndShowsThePickedOne)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Z");
    // The user picks "C" (item 2); the store re-sorts to B, C, Z.
    emit dlg.RecCombo->activated(2);
    // C is now combo item 1 and Z sits at item 2. Expecting C shows that the pick follows the
    // chosen record, not the item number, once the store re-sorts.
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C", "Z"}));
    EXPECT_EQ(dlg.NameEdit->text(), "C");
    EXPECT_EQ(dlg.RecCombo->currentText(), "C");
}

TEST_F(DriversForm, AddShowsTheNewDriver)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Bb");
    dlg.Add->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "Bb", "C"}));
    EXPECT_EQ(dlg.Index(), 3);
    EXPECT_EQ(dlg.NameEdit->text(), "Bb");
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(DriversForm, AddDoesNotStoreTheShownDriverFirst)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("D");
    dlg.Add->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(DriversForm, AddingAnExistingNameIsRefusedAndShowsThatDriver)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("C");
    dlg.Add->click();
    EXPECT_TRUE(WasShown("Cars", "RecExists"));
    EXPECT_EQ(Drivers().Count(), 3);
    EXPECT_EQ(dlg.Index(), 3);
    EXPECT_EQ(dlg.NameEdit->text(), "C");
}

TEST_F(DriversForm, AddingAnEmptyNameIsRefusedAndStaysOnTheRecord)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.Next->click();
    dlg.NameEdit->clear();
    dlg.Add->click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, "Please enter a name.");
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    EXPECT_EQ(dlg.Index(), 2);
    EXPECT_EQ(dlg.NameEdit->text(), "B");
}

TEST_F(DriversForm, AFullTableRefusesTheAdd)
{
    // The loop starts at 2 because the fixture already holds one driver. The 1000 offset keeps
    // every generated name distinct.
    for (int k = 2; k <= kMaxDrivers; ++k)
        ASSERT_TRUE(Drivers().Add("Driver " + std::to_string(1000 + k)));
    ASSERT_EQ(Drivers().Count(), kMaxDrivers);
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("One too many");
    dlg.Add->click();
    EXPECT_TRUE(WasShown("Cars", "NoAddRecords"));
    EXPECT_EQ(Drivers().Count(), kMaxDrivers);
    // 0 is the result the test expects from FindByName for a name that is not in the table.
    EXPECT_EQ(Drivers().FindByName("One too many"), 0);
}

TEST_F(DriversForm, RenamingToATakenNameIsRefusedAndTheFormStays)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("B");
    dlg.Next->click();
    EXPECT_TRUE(WasShown("Cars", "RecExists"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(dlg.Index(), 1);
    EXPECT_EQ(dlg.NameEdit->text(), "B") << "the typed text stays for the user to mend";
}

TEST_F(DriversForm, TheLastDriverCannotBeDeleted)
{
    TManageDriversDlg dlg;
    dlg.show();
    responder.Answer(ModalResult::Yes);
    dlg.RemoveClicked();
    EXPECT_TRUE(WasShown("Cars", "OneRec"));
    EXPECT_EQ(Drivers().Count(), 1);
}

// One delete case. name becomes the test-name suffix, answer is the modal result the responder
// returns to the confirmation, and deleted is the expected outcome.
struct DeleteAnswer {
    const char* name;
    int answer;
    bool deleted;
};

class DriverDelete : public DriversForm, public ::testing::WithParamInterface<DeleteAnswer> {};

TEST_P(DriverDelete, DeletesOnlyOnYes)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.Next->click();
    responder.Answer(GetParam().answer);
    dlg.Remove->click();
    ASSERT_FALSE(responder.messages.empty());
    EXPECT_EQ(responder.messages[0].text, "Really delete record ?");
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Confirmation);
    EXPECT_EQ(responder.messages[0].buttons, MsgButtons::YesNo);
    if (GetParam().deleted) {
        EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(dlg.NameEdit->text(), "C");
    } else {
        EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(dlg.NameEdit->text(), "B");
    }
}

// Closing the message box arrives as Cancel and must count as a No.
INSTANTIATE_TEST_SUITE_P(Answers, DriverDelete,
                         ::testing::Values(DeleteAnswer{"Yes", ModalResult::Yes, true},
                                           DeleteAnswer{"No", ModalResult::No, false},
                                           DeleteAnswer{"CloseBox", ModalResult::Cancel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriversForm, DeletingTheLastPositionShowsTheNewLast)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.Next->click();
    dlg.Next->click();
    responder.Answer(ModalResult::Yes);
    dlg.Remove->click();
    EXPECT_EQ(dlg.Index(), 2);
    EXPECT_EQ(dlg.NameEdit->text(), "B");
    EXPECT_FALSE(dlg.Next->isEnabled());
}

// The ways out that store: the Close button, Esc and Enter.
struct WayOut {
    // The name serves both as the test-name suffix and as the text typed into the edit.
    const char* name;   // also the name typed
    std::function<void(TManageDriversDlg&)> leave;
};

// Lets gtest print the parameter by its name, since a std::function member has no printer of its
// own.
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class DriverWayOut : public DriversForm, public ::testing::WithParamInterface<WayOut> {};

TEST_P(DriverWayOut, StoresAndCloses)
{
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText(GetParam().name);
    GetParam().leave(dlg);
    EXPECT_EQ(dlg.result(), ModalResult::OK);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Drivers().Items(1).Name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DriverWayOut,
    ::testing::Values(WayOut{"Closed", [](TManageDriversDlg& d) { d.OKBtn->click(); }},
                      WayOut{"Escaped", [](TManageDriversDlg& d) { QTest::keyClick(d.NameEdit, Qt::Key_Escape); }},
                      WayOut{"Entered", [](TManageDriversDlg& d) { QTest::keyClick(d.NameEdit, Qt::Key_Return); }}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(DriversForm, TheCloseBoxLeavesWithoutStoring)
{
    const std::string before = Drivers().Items(1).Name;
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Not stored");
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Drivers().Items(1).Name, before);
}

TEST_F(DriversForm, ListPickerShowsThePickedDriver)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Anna");
    // modal.Then runs the callback when the list dialog is shown modally. It records the offered
    // names, checks single selection, and picks row 2 (0-based, C) with OK.
    std::vector<QString> offered;
    modal.Then([&](QDialog& d) {
        auto& list = dynamic_cast<TManageListDialog&>(d);
        for (int i = 0; i < list.ListBox1->count(); ++i)
            offered.push_back(list.ListBox1->item(i)->text());
        EXPECT_EQ(list.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
        list.ListBox1->setCurrentRow(2);
        return ModalResult::OK;
    });
    dlg.ListBtn->click();
    // "Anna" replaced A and still sorts first. It appearing in the list proves the edit was stored
    // before the list was built.
    EXPECT_EQ(offered, (std::vector<QString>{"Anna", "B", "C"})) << "the edit is stored before the list";
    EXPECT_EQ(dlg.NameEdit->text(), "C");
    // List row 2 is 0-based, so the picked C is at store position 3.
    EXPECT_EQ(dlg.Index(), 3);
}

TEST_F(DriversForm, ListPickerCancelledKeepsTheRecord)
{
    ThreeDrivers();
    TManageDriversDlg dlg;
    dlg.show();
    dlg.Next->click();
    // Cancel must ignore the row selected in the list, so the form keeps showing B.
    modal.Then([](QDialog& d) {
        dynamic_cast<TManageListDialog&>(d).ListBox1->setCurrentRow(2);
        return ModalResult::Cancel;
    });
    dlg.ListBtn->click();
    EXPECT_EQ(dlg.NameEdit->text(), "B");
}

TEST_F(DriversForm, ADoubleClickInTheListChoosesLikeOk)
{
    // The list dialog is tested on its own. SelectedIndex is -1 before any choice is made.
    TManageListDialog list;
    list.SetItems({"one", "two", "three"});
    list.show();
    EXPECT_EQ(list.SelectedIndex(), -1);
    QListWidgetItem* item = list.ListBox1->item(1);
    list.ListBox1->setCurrentItem(item);
    // A double-click alone must close the dialog with OK and report row 1, the same as selecting
    // and pressing OK.
    emit list.ListBox1->itemDoubleClicked(item);
    EXPECT_EQ(list.result(), ModalResult::OK);
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_FALSE(list.CheckBox1->isVisible());
}

TEST_F(DriversForm, ReportOpensTheReportDialogAndHelpItsTopic)
{
    TManageDriversDlg dlg;
    dlg.show();
    dlg.ReportBtn->click();
    // The modal fixture records each shown dialog by its class name. The help call is recorded
    // with its topic number.
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"kv::TGenericReportDialog"}));
    dlg.HelpBtn->click();
    EXPECT_EQ(responder.helpShown, (std::vector<int>{23040}));
}

TEST_F(DriversForm, ReturningFromAChildShowsTheStoredRecordAgain)
{
    TManageDriversDlg dlg;
    dlg.show();
    const QString stored = dlg.NameEdit->text();
    dlg.NameEdit->setText("typed only");
    // The report button does not store the edit. When the report dialog returns, the form reloads
    // the record from the store and drops the typed-only text.
    dlg.ReportBtn->click();
    EXPECT_EQ(dlg.NameEdit->text(), stored);
}

// Voltages.

TEST_F(FormTest, VoltageTypedWithADecimalCommaIsStored)
{
    TManageVoltageDlg dlg;
    dlg.show();
    // The default voltage record holds 14.8. The comma in "12,5" is taken as a decimal separator.
    EXPECT_EQ(dlg.VoltEdit->text(), "14.8");
    dlg.VoltEdit->setText("12,5");
    dlg.OKBtn->click();
    EXPECT_EQ(Voltages().Items(1).Value, 12.5f);
}

TEST_F(FormTest, VoltageThatIsNoNumberIsRefusedWithAMessage)
{
    TManageVoltageDlg dlg;
    dlg.show();
    dlg.VoltEdit->setText("12x5");
    dlg.OKBtn->click();
    // Invalid text keeps the dialog open and shows the shared InputInvalid message, leaving the
    // stored 14.8 in place. Add is refused for the same text, so the count stays 1.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_EQ(Voltages().Items(1).Value, 14.8f);
    dlg.Add->click();
    EXPECT_EQ(Voltages().Count(), 1);
}

TEST_F(FormTest, VoltageAddAndDefaultFlag)
{
    TManageVoltageDlg dlg;
    dlg.show();
    dlg.VoltEdit->setText("12.0");
    dlg.CheckBox1->setChecked(true);
    dlg.Add->click();
    ASSERT_EQ(Voltages().Count(), 2);
    // Voltages sort by value, so 12 V takes position 1. The combo shows two decimals with a " V"
    // suffix.
    EXPECT_EQ(dlg.Index(), 1) << "12 V sorts before 14.8 V";
    EXPECT_EQ(dlg.RecCombo->currentText(), "12.00 V");
    EXPECT_TRUE(Voltages().Items(1).Default);
    // The 14.8 V record, now at position 2, is expected not to be the default.
    EXPECT_FALSE(Voltages().Items(2).Default);
}

// The usage question of the kinds that can be hidden.
class UsageQuestion : public FormTest {};

TEST_F(UsageQuestion, YesShowsTheKindFromNowOn)
{
    BasicDataUsage().SetVoltagesUsed(false);
    TManageVoltageDlg dlg;
    responder.Answer(ModalResult::Yes);
    dlg.show();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text,
              "Voltages are currently not displayed in the program. Should they be displayed in the future ?");
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Confirmation);
    EXPECT_EQ(responder.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(responder.messages[0].showDontShow);
    EXPECT_TRUE(BasicDataUsage().GetVoltagesUsed());
    // The report dialog returns and the form is activated again, but no second question comes
    // because the kind is now used.
    dlg.ReportBtn->click();
    EXPECT_EQ(responder.messages.size(), 1u) << "not asked again once shown";
}

TEST_F(UsageQuestion, NoAsksAgainAtTheNextActivation)
{
    BasicDataUsage().SetTyresUsed(false);
    TManageTyresDlg dlg;
    responder.Answer(ModalResult::No);
    dlg.show();
    EXPECT_FALSE(BasicDataUsage().GetTyresUsed());
    responder.Answer(ModalResult::No);
    dlg.ReportBtn->click();
    EXPECT_EQ(responder.messages.size(), 2u);
    EXPECT_FALSE(BasicDataUsage().GetTyresUsed());
}

TEST_F(UsageQuestion, DriversAreNeverAsked)
{
    // Even when drivers are marked unused, their editor asks nothing.
    BasicDataUsage().SetDriversUsed(false);
    TManageDriversDlg dlg;
    dlg.show();
    EXPECT_TRUE(responder.messages.empty());
}

// Tyres: width and mileage.

class TyresForm : public FormTest {};

TEST_F(TyresForm, MileageShowsMetresUpTo10000AndKilometresAbove)
{
    TManageTyresDlg dlg;
    // The mileage is set in the store before show(). 10000 m is still shown in metres as plain
    // digits.
    Tyres().Items(1).Mileage = 10000;
    dlg.show();
    EXPECT_EQ(dlg.MileageEdit->text(), "10000");
    EXPECT_EQ(dlg.MileageLabel->text(), "m");
    Tyres().Items(1).Mileage = 10001;
    // SetupRecord reloads the shown record after the store was changed directly. 10001 m becomes
    // 10.001 km and is shown as "10.0" padded to eight characters.
    dlg.SetupRecord();
    EXPECT_EQ(dlg.MileageEdit->text(), "    10.0");
    EXPECT_EQ(dlg.MileageLabel->text(), "km");
}

TEST_F(TyresForm, UntouchedMileageKeepsTheExactMetres)
{
    // 12345 m is shown as "    12.3" km. Re-reading that text would store 12300, so the unchanged
    // mileage edit must leave the exact metres alone.
    Tyres().Items(1).Mileage = 12345;
    TManageTyresDlg dlg;
    dlg.show();
    dlg.BrandEdit->setText("Ortmann");
    dlg.OKBtn->click();
    EXPECT_EQ(Tyres().Items(1).Manufacturer, "Ortmann");
    EXPECT_EQ(Tyres().Items(1).Mileage, 12345);
}

// One mileage entry. units is the unit system set before the dialog opens, stored decides whether
// the edit shows the long or the short unit (above 10000 the long one), typed is the entered text,
// and expected is the stored metres.
struct MileageEntry {
    const char* name;
    uint8_t units;
    int32_t stored;
    const char* typed;
    int32_t expected;
};

class MileageEntries : public TyresForm, public ::testing::WithParamInterface<MileageEntry> {};

TEST_P(MileageEntries, TypedMileageIsStoredInMetres)
{
    const MileageEntry& e = GetParam();
    // The unit system is set before the dialog is built and reset to metric before the checks.
    // This way a failed expectation cannot leave imperial units behind for later tests.
    GMA().SetUnitSystem(e.units);
    Tyres().Items(1).Mileage = e.stored;
    TManageTyresDlg dlg;
    dlg.show();
    dlg.MileageEdit->setText(e.typed);
    dlg.OKBtn->click();
    GMA().SetUnitSystem(kUnitMetric);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(Tyres().Items(1).Mileage, e.expected);
}

// Worked values: 2.5 km gives 2500 m. 2.5 miles at 1609.344 m is 4023.36, stored as 4023. 1000
// yards at 0.9144 m is 914.4, stored as 914. A stored 0 shows the short unit, so "812" is read as
// metres.
INSTANTIATE_TEST_SUITE_P(
    Units, MileageEntries,
    ::testing::Values(MileageEntry{"Kilometres", kUnitMetric, 20000, "2.5", 2500},
                      MileageEntry{"KilometresWithComma", kUnitMetric, 20000, "2,5", 2500},
                      MileageEntry{"Miles", kUnitImperial, 20000, "2.5", 4023},
                      MileageEntry{"Metres", kUnitMetric, 0, "812", 812},
                      MileageEntry{"Yards", kUnitImperial, 0, "1000", 914}),
    [](const auto& info) { return std::string(info.param.name); });

class BadMileage : public TyresForm, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadMileage, IsRefusedAndTheStoredMileageKept)
{
    Tyres().Items(1).Mileage = 7777;
    TManageTyresDlg dlg;
    dlg.show();
    dlg.MileageEdit->setText(GetParam());
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_EQ(Tyres().Items(1).Mileage, 7777);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadMileage, ::testing::Values("abc", "-5", "12x"));

TEST_F(TyresForm, WidthOutsideAByteIsRefusedWithAMessage)
{
    TManageTyresDlg dlg;
    dlg.show();
    dlg.WidthEdit->setText("300");
    dlg.Add->click();
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_EQ(Tyres().Count(), 1);
}

TEST_F(TyresForm, AddTakesManufacturerMaterialWidthAndShowsTheNewTyre)
{
    TManageTyresDlg dlg;
    dlg.show();
    dlg.BrandEdit->setText("Zeta");
    dlg.MaterialEdit->setText("Foam");
    dlg.WidthEdit->setText("12,4");
    dlg.Add->click();
    ASSERT_EQ(Tyres().Count(), 2);
    const TTyre& t = Tyres().Items(dlg.Index());
    EXPECT_EQ(t.Manufacturer, "Zeta");
    EXPECT_EQ(t.Material, "Foam");
    EXPECT_EQ(t.Width, 12);
    EXPECT_EQ(dlg.WidthEdit->text(), "12.00");
}

// Controllers and gears: whole numbers.

TEST_F(FormTest, ControllerResistanceMustBeAWholeNumberInAByte)
{
    TManageControllersDlg dlg;
    dlg.show();
    dlg.OhmEdit->setText("7,5");
    dlg.OKBtn->click();
    EXPECT_TRUE(WasShown("ManageControllersDlg", "NotInteger"));
    EXPECT_EQ(responder.messages.back().buttons, MsgButtons::OK);
    // Clearing the responder makes the next WasShown see only the second message.
    responder.Clear();
    dlg.OhmEdit->setText("256");
    dlg.OKBtn->click();
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_EQ(Controllers().Items(1).Resistance, kDefaultResistance);
    // Surrounding spaces are accepted. The valid value closes the dialog and stores 45.
    dlg.OhmEdit->setText(" 45 ");
    dlg.OKBtn->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Controllers().Items(1).Resistance, 45);
}

TEST_F(FormTest, GearChecksPrimaryThenSecondaryTeeth)
{
    TManageGearsDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Short");
    dlg.PrimEdit->setText("9");
    dlg.SecEdit->setText("many");
    dlg.Add->click();
    EXPECT_TRUE(WasShown("ManageControllersDlg", "NotInteger"));
    EXPECT_EQ(Gears().Count(), 1);
    dlg.SecEdit->setText("42");
    dlg.Add->click();
    ASSERT_EQ(Gears().Count(), 2);
    const TGear& g = Gears().Items(dlg.Index());
    EXPECT_EQ(g.Designation, "Short");
    EXPECT_EQ(g.Primary, 9);
    EXPECT_EQ(g.Secondary, 42);
}

} // namespace MaterialFormsTest
} // namespace kv::test
