// The cars form and the car-types form it opens.
#include <QLabel>
#include <QListWidget>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "core/UserInterface.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/ManageCarsDlg.h"

namespace kv::test {
namespace CarsFormTest {

// Builds on FormTest, which has already added the default records. Car 1 is among them, so Garage
// renames it instead of adding it.
class CarsForm : public FormTest {
protected:
    // Cars Alpha, Beta, Gamma; types GT (Alpha, Gamma) and Le Mans (Beta).
    void Garage()
    {
        // The true argument makes Alpha the standard car. DefaultFlagMovesToTheTickedCar then
        // moves that flag to Beta.
        ASSERT_TRUE(Cars().Change(1, "Alpha", "", "", true, 0));
        ASSERT_TRUE(Cars().Add("Beta", "", "", false));
        ASSERT_TRUE(Cars().Add("Gamma", "", "", false));
        ASSERT_TRUE(CarTypes().Add("GT"));
        ASSERT_TRUE(CarTypes().Add("Le Mans"));
        // A car's type is a 1-based index into CarTypes, with 0 for none, which the forms show as
        // "n/a". The types are set on the records directly once both types exist.
        Cars().Items(1).CarType = 1;
        Cars().Items(2).CarType = 2;
        Cars().Items(3).CarType = 1;
    }
    // Collects the type of each car in table order, so a test compares the whole assignment at
    // once. Right after Garage this gives {1, 2, 1}.
    std::vector<int> Types() const
    {
        std::vector<int> t;
        for (int k = 1; k <= Cars().Count(); ++k)
            t.push_back(Cars().Items(k).CarType);
        return t;
    }
    static std::vector<QString> Lines(const QListWidget* list)
    {
        std::vector<QString> lines;
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text());
        return lines;
    }
};

TEST_F(CarsForm, EditsOfTheShownCarAreStoredOnNext)
{
    Garage();
    TManageCarsDlg dlg;
    dlg.show();
    // The form opens on the first car, Alpha, whose type 1 is GT.
    EXPECT_EQ(dlg.CarTypeLabel->text(), "GT");
    dlg.ChassisEdit->setText("Plafit");
    dlg.MotorEdit->setText("Falcon");
    // The comma is read as the decimal point, and 3.5 metres rounds to the even 4.
    dlg.MileageEdit->setText("3,5");  // metres, half to even
    // Next stores the shown car before it moves on, so the checks that follow read Alpha's stored
    // record while the form already shows Beta.
    dlg.Next->click();
    const TCar& alpha = Cars().Items(1);
    EXPECT_EQ(alpha.Chassis, "Plafit");
    EXPECT_EQ(alpha.Motor, "Falcon");
    EXPECT_EQ(alpha.Mileage, 4) << "the label showed metres";
    EXPECT_EQ(alpha.CarType, 1) << "the type changes only in the car-types form";
    EXPECT_EQ(dlg.NameEdit->text(), "Beta");
    EXPECT_EQ(dlg.CarTypeLabel->text(), "Le Mans");
}

// With no Garage, car 1 is the default car. At 10001 metres the form switches to kilometres and
// shows 10.0, padded to width 8 (four spaces, then four characters).
TEST_F(CarsForm, MileageInKilometresAndARefusedOne)
{
    Cars().Items(1).Mileage = 10001;
    TManageCarsDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.MileageEdit->text(), "    10.0");
    EXPECT_EQ(dlg.MileageLabel->text(), "km");
    // A negative value makes OK show the InputInvalid message and keeps the form open with the
    // record unchanged. Once the label reads km, 2.5 is stored as 2500 metres.
    dlg.MileageEdit->setText("-1");
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_EQ(Cars().Items(1).Mileage, 10001);
    dlg.MileageEdit->setText("2.5");
    dlg.OKBtn->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Cars().Items(1).Mileage, 2500);
}

// Add stores the name and chassis but ignores the mileage text, so the new car gets mileage 0 and
// type 0 and no message appears.
TEST_F(CarsForm, ANewCarHasNoTypeAndNoMileage)
{
    Garage();
    TManageCarsDlg dlg;
    dlg.show();
    dlg.NameEdit->setText("Delta");
    dlg.ChassisEdit->setText("C");
    dlg.MileageEdit->setText("not looked at by add");
    dlg.Add->click();
    EXPECT_TRUE(responder.messages.empty());
    ASSERT_EQ(Cars().Count(), 4);
    EXPECT_EQ(dlg.NameEdit->text(), "Delta");
    EXPECT_EQ(dlg.CarTypeLabel->text(), "n/a");
    // Reads the record at the form's own index rather than assuming a position for Delta.
    const TCar& delta = Cars().Items(dlg.Index());
    EXPECT_EQ(delta.Chassis, "C");
    EXPECT_EQ(delta.Mileage, 0);
    EXPECT_EQ(delta.CarType, 0);
}

// One row of the parameter table: the test name suffix, the scripted answer to the question, and
// the expected car count afterwards.
struct CarDelete {
    const char* name;
    int answer;
    int countAfter;
};

class CarDeletes : public CarsForm, public ::testing::WithParamInterface<CarDelete> {};

// Remove asks exactly once. Only Yes removes Alpha, which leaves 2 of the 3 cars, while No and the
// close box keep all 3.
TEST_P(CarDeletes, AskFirstAndDeleteOnlyOnYes)
{
    Garage();
    TManageCarsDlg dlg;
    dlg.show();
    responder.Answer(GetParam().answer);
    dlg.Remove->click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, "Really delete record ?");
    EXPECT_EQ(Cars().Count(), GetParam().countAfter);
}

// The lambda names each instance after its row, so the instances appear as Yes, No and CloseBox.
INSTANTIATE_TEST_SUITE_P(Answers, CarDeletes,
                         ::testing::Values(CarDelete{"Yes", ModalResult::Yes, 2}, CarDelete{"No", ModalResult::No, 3},
                                           CarDelete{"CloseBox", ModalResult::Cancel, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ticking the box on Beta and pressing OK sets Standard on Beta and clears it on Alpha.
TEST_F(CarsForm, DefaultFlagMovesToTheTickedCar)
{
    Garage();
    TManageCarsDlg dlg;
    dlg.show();
    dlg.Next->click();
    dlg.CheckBox1->setChecked(true);
    dlg.OKBtn->click();
    EXPECT_FALSE(Cars().Items(1).Standard);
    EXPECT_TRUE(Cars().Items(2).Standard);
}

TEST_F(CarsForm, CarTypeButtonOpensTheTypesOnTheCarsTypeAndShowsTheAssignment)
{
    Garage();
    // In name order Delta comes between Beta and Gamma, so two Nexts from Alpha reach it, and it
    // is car 3, the one checked after the types form closes.
    ASSERT_TRUE(Cars().Add("Delta", "", "", false)); // no type
    TManageCarsDlg dlg;
    dlg.show();
    dlg.Next->click();
    dlg.Next->click();
    ASSERT_EQ(dlg.NameEdit->text().toStdString(), "Delta");
    EXPECT_EQ(dlg.CarTypeLabel->text(), "n/a");
    dlg.NameEdit->setText("typed, not stored");
    // The step runs when the next modal dialog opens. Init is called on the dialog before checking
    // that it starts on the car's type 0, where the name is empty and the lists, add buttons and
    // Prev are off.
    modal.Then([&](QDialog& d) {
        auto& types = dynamic_cast<TManageCarTypesDlg&>(d);
        types.Init();
        EXPECT_EQ(types.Index(), 0);
        EXPECT_TRUE(types.NameEdit->text().isEmpty());
        EXPECT_FALSE(types.CarsList->isEnabled());
        EXPECT_FALSE(types.AddOneBtn->isEnabled());
        EXPECT_FALSE(types.AddAllBtn->isEnabled());
        EXPECT_FALSE(types.Prev->isEnabled());
        types.Next->click();                      // from no type to the first
        EXPECT_EQ(types.NameEdit->text(), "GT");
        types.OtherCarsList->setCurrentRow(1);    // Beta (Le Mans), Delta (n/a)
        // The click handler is called by hand after the row is chosen, just as CarsListClick is
        // called in CarTypesListTheCarsOfTheTypeAndTheOthers.
        types.OtherCarsListClick();
        types.AddOneBtn->click();
        types.OKBtn->click();
        // The dialog's own result after OK becomes the value that ModalScript returns for this
        // modal.
        return d.result();
    });
    dlg.CarTypeBtn->click();
    // Exactly one modal dialog was opened, and it was the types form.
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"kv::TManageCarTypesDlg"}));
    EXPECT_EQ(Cars().Items(3).CarType, 1);
    EXPECT_EQ(dlg.CarTypeLabel->text().toStdString(), "GT");
    EXPECT_EQ(dlg.NameEdit->text().toStdString(), "Delta") << "the stored car is shown again";
}

// The types form lists the cars of the shown type and, separately, all other cars, each with its
// type in brackets. The all-buttons are on, while the one-buttons wait for a selected row.
TEST_F(CarsForm, CarTypesListTheCarsOfTheTypeAndTheOthers)
{
    Garage();
    TManageCarTypesDlg types;
    types.SetIndex(1);
    types.show();
    EXPECT_EQ(types.NameEdit->text(), "GT");
    EXPECT_EQ(Lines(types.CarsList), (std::vector<QString>{"Alpha (GT)", "Gamma (GT)"}));
    EXPECT_EQ(Lines(types.OtherCarsList), (std::vector<QString>{"Beta (Le Mans)"}));
    EXPECT_TRUE(types.AddAllBtn->isEnabled());
    EXPECT_TRUE(types.RemoveAllBtn->isEnabled());
    EXPECT_FALSE(types.AddOneBtn->isEnabled());
    EXPECT_FALSE(types.RemoveOneBtn->isEnabled());
    types.CarsList->setCurrentRow(1);
    types.CarsListClick();
    EXPECT_TRUE(types.RemoveOneBtn->isEnabled());
    // Row 1 is Gamma, so its type drops to 0 and Alpha and Beta keep theirs.
    types.RemoveOneBtn->click();
    EXPECT_EQ(Types(), (std::vector<int>{1, 2, 0}));
}

// Remove all clears GT only from Alpha and Gamma, so Beta keeps Le Mans. Add all then gives GT to
// every car, Beta included.
TEST_F(CarsForm, RemoveAllTakesOnlyTheShownTypeOffItsCars)
{
    Garage();
    TManageCarTypesDlg types;
    types.SetIndex(1);
    types.show();
    types.RemoveAllBtn->click();
    EXPECT_EQ(Types(), (std::vector<int>{0, 2, 0}));
    EXPECT_TRUE(Lines(types.CarsList).empty());
    types.AddAllBtn->click();
    EXPECT_EQ(Types(), (std::vector<int>{1, 1, 1}));
}

// Renaming Le Mans and pressing Prev stores the name and re-sorts the types, so Endurance becomes
// 1 and GT becomes 2. The cars follow, going from {1, 2, 1} to {2, 1, 2}.
TEST_F(CarsForm, CarTypeRenameAddAndDelete)
{
    Garage();
    TManageCarTypesDlg types;
    types.SetIndex(2);
    types.show();
    types.NameEdit->setText("Endurance");
    types.Prev->click();
    EXPECT_EQ(CarTypes().Items(1).Name, "Endurance");
    EXPECT_EQ(types.NameEdit->text(), "Endurance") << "re-sorted: Endurance, GT";
    EXPECT_EQ(Types(), (std::vector<int>{2, 1, 2}));

    types.NameEdit->setText("Classic");
    // Classic sorts first and takes index 1, which moves the cars to {3, 2, 3}. Removing it moves
    // them back to {2, 1, 2}.
    types.Add->click();
    EXPECT_EQ(CarTypes().Count(), 3);
    EXPECT_EQ(types.Index(), 1);
    EXPECT_EQ(types.NameEdit->text(), "Classic");

    types.Remove->click(); // no question for car types
    EXPECT_EQ(CarTypes().Count(), 2);
    EXPECT_EQ(Types(), (std::vector<int>{2, 1, 2}));
}

// The defaults bring no car types, so "Only" becomes type 1. Removing it leaves the form on index
// 0 with nothing to remove.
TEST_F(CarsForm, EveryCarTypeMayGoAndTheFormThenShowsNone)
{
    ASSERT_TRUE(CarTypes().Add("Only"));
    Cars().Items(1).CarType = 1;
    TManageCarTypesDlg types;
    types.SetIndex(1);
    types.show();
    types.Remove->click();
    EXPECT_EQ(CarTypes().Count(), 0);
    EXPECT_EQ(types.Index(), 0);
    EXPECT_EQ(Cars().Items(1).CarType, 0);
    EXPECT_TRUE(types.NameEdit->text().isEmpty());
    EXPECT_FALSE(types.Remove->isEnabled());
}

// The form has no close button, yet reject still stores the edited name, so type 1 is found under
// its new name.
TEST_F(CarsForm, CarTypesWithoutACloseBoxStoreOnEveryWayOut)
{
    Garage();
    TManageCarTypesDlg types;
    types.SetIndex(1);
    types.show();
    EXPECT_FALSE(types.windowFlags() & Qt::WindowCloseButtonHint);
    types.NameEdit->setText("Grand Touring");
    types.reject();
    EXPECT_FALSE(types.isVisible());
    EXPECT_EQ(CarTypes().FindByName("Grand Touring"), 1);
}

} // namespace CarsFormTest
} // namespace kv::test
