// The master-data forms driven only through real input: clicks go to the
// form's window at a control's place, keys to the window's focus widget.
// Every control of every form takes its click; Tab walks each form in the
// order it is drawn; refused edits give the cursor back and Esc a way out.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include <functional>
#include <memory>
#include <vector>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataLists.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "masterdata/ui/ManageCarsDlg.h"
#include "masterdata/ui/ManageListDialog.h"
#include "masterdata/ui/ManagePartsDlg.h"
#include "masterdata/ui/MaterialDialogs.h"
#include "masterdata/ui/PlaceEditors.h"
#include "support/RealInput.h"

namespace kv::test {
namespace FormInputTest {

// The picture check clicks the centre of this place's rectangle in the grey car and then expects
// the picture view to report this same place as selected.
constexpr int kClickedPlace = 5;

// Three records in every table, the cars spread over two car types, and
// every form opened on its middle record so that both arrows work.
class FormInput : public FormTest {
protected:
    // Seed adds to the tables the fixture already made; Reseed does the reset first, for tests
    // that need fresh tables for every form.
    FormInput() { Seed(); }

    // Fresh tables holding the records below.
    void Reseed()
    {
        // Order matters: clear the tables, mark every kind used so no usage question interrupts
        // the clicks, put the defaults back, then seed on top of them.
        ResetMasterDataLists();
        for (int k = 0; k < kMasterDataKindCount; ++k)
            BasicDataUsage().SetUsed(static_cast<TMasterDataKind>(k), true);
        MasterData().AddDefaults();
        Seed();
    }

    void Seed()
    {
        // Together with the record already there, these two names give three drivers, so a form
        // opened on record 2 has a record on each side.
        for (const char* name : {"Berta", "Carl"})
            Drivers().Add(name);
        Voltages().Add(12.0f, false);
        Voltages().Add(13.5f, false);
        Tyres().Add("Ortmann", "Moosgummi", 12, false);
        Tyres().Add("Sloter", "Silikon", 14, false);
        Controllers().Add("Parma", 45, false);
        Controllers().Add("Ruddog", 60, false);
        Gears().Add("Kurz", 9, 27, false);
        Gears().Add("Lang", 11, 27, false);
        Magnets().Add("Stark", false);
        Magnets().Add("Schwach", false);
        Weights().Add("Vorne", false);
        Weights().Add("Hinten", false);
        Cars().Add("Capri", "Plafit", "Falcon", false);
        Cars().Add("Porsche", "Eigenbau", "Hawk", false);
        CarTypes().Add("GT");
        CarTypes().Add("Tourenwagen");
        CarTypes().Add("Formel");
        // Car types are numbered from 1 in the order added, so two cars get "Tourenwagen", one
        // gets "GT", and "Formel" has none; Items(1) relies on a car being present before Seed.
        Cars().Items(1).CarType = 2;
        Cars().Items(2).CarType = 2;
        Cars().Items(3).CarType = 1;
        // Part numbers come out as "471", "472" and "473"; three are added here because the parts
        // table starts with no default record.
        for (int k = 1; k <= 3; ++k)
            Parts().Add("47" + std::to_string(k), "Teil " + std::to_string(k), "", 1, 2, 1.5f, 0);
        Categories().Add("Club");
        Categories().Add("Heim");
    }

    std::unique_ptr<QDialog> Open(const FormCase& form)
    {
        // Each dynamic_cast is null for forms of another kind, so every step applies only where it
        // fits: table forms go to record 2, list dialogs get three lines, and the categories
        // dialog picks its first category.
        std::unique_ptr<QDialog> f = form.make();
        if (auto* md = dynamic_cast<TMasterDataDialog*>(f.get()))
            md->SetIndex(2);
        if (auto* list = dynamic_cast<TManageListDialog*>(f.get()))
            list->SetItems({"Eins", "Zwei", "Drei"});
        if (auto* categories = dynamic_cast<TManageCategoriesDialog*>(f.get()))
            categories->SelectCategory(0);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a failed show is recorded and the form is still handed back.
        EXPECT_TRUE(ShowActive(f.get()));
        return f;
    }
};

// The cases of a table as pointers, for parameterised tests.
template <class Range>
auto PointersTo(const Range& items)
{
    // The element type is taken from the range with const and reference removed; the pointers stay
    // valid only while the range lives, which holds for the static tables used here.
    std::vector<const std::remove_cvref_t<decltype(*std::begin(items))>*> out;
    for (const auto& item : items)
        out.push_back(&item);
    return out;
}

// Given to ClickEveryControl as its extra filter, picking out the car picture views among a form's
// widgets.
bool IsPicture(QWidget* w) { return qobject_cast<TCarPictureView*>(w) != nullptr; }

// Makes a control the user can't use yet usable, the way a user would;
// false when the form gives no way to.
bool MakeUsable(QDialog& form, QWidget* control)
{
    // On the car types form a move button acts only on a chosen line: add-one takes from the other
    // cars list and remove-one from the cars list. Clicking the first line's centre in the
    // viewport chooses it, and an empty list leaves the button as it was.
    if (auto* types = dynamic_cast<TManageCarTypesDlg*>(&form)) {
        // A move button acts on a chosen line of its list.
        QListWidget* list = control == types->AddOneBtn      ? types->OtherCarsList
                            : control == types->RemoveOneBtn ? types->CarsList
                                                             : nullptr;
        if (list && list->count() > 0)
            ClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    }
    // The parts form opens on its first part, so Prev stays off until one click on Next moves
    // forward.
    if (auto* parts = dynamic_cast<TManagePartsDlg*>(&form); parts && control == parts->Prev)
        ClickAt(parts->Next);
    // Add and rename need a name in the edit; typing "Neu" gives them one.
    if (auto* categories = dynamic_cast<TManageCategoriesDialog*>(&form);
        categories && (control == categories->AddBtn || control == categories->RenameBtn)) {
        ClickAt(categories->NameEdit);
        TypeText(&form, QStringLiteral("Neu"));
    }
    // The answer is the control's enabled state after the steps above; for every other form and
    // control it is simply its state as it stands.
    return control->isEnabled();
}

// The fast-lap viewer comes with the results viewers; its button stays off.
bool NotBuiltYet(QDialog& form, QWidget* control)
{
    // True only for a table form's fast-lap button, which makeUsable then counts as handled
    // without enabling it.
    auto* md = dynamic_cast<TMasterDataDialog*>(&form);
    return md && control == md->FastLapsBtn;
}

class FormClicks : public FormInput, public ::testing::WithParamInterface<const FormCase*> {};

TEST_P(FormClicks, EveryControlTakesItsClick)
{
    // Each control in a fresh form on fresh tables, so that no click
    // depends on another.
    std::unique_ptr<QDialog> form;
    ClickEveryControlOptions options;
    options.extra = IsPicture;
    options.makeUsable = [](QWidget& f, QWidget* control) {
        // The setup lambda below always returns a QDialog, so this static_cast holds for every
        // form handed back.
        auto& dialog = static_cast<QDialog&>(f);
        return NotBuiltYet(dialog, control) || MakeUsable(dialog, control);
    };
    // A picture view passes only when the click selects kClickedPlace; every other control uses
    // the plain reach check.
    options.check = [](QWidget* control) {
        if (auto* picture = qobject_cast<TCarPictureView*>(control))
            return ClickReaches(control, GreyCarPictures().PlaceRect(kClickedPlace).center(),
                                [picture] { return picture->Selected() == kClickedPlace; });
        return ClickReaches(control);
    };
    // The first lambda builds a fresh form for each control and the second drops it; form lives
    // outside both so the teardown can reset what the setup made.
    const std::vector<std::string> faults = ClickEveryControl(
        [&] {
            Reseed();
            form = Open(*GetParam());
            return form.get();
        },
        [&] { form.reset(); }, options);
    // Printing the whole list shows every failing control in one run.
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormClicks, ::testing::ValuesIn(PointersTo(MasterDataForms())),
                         [](const auto& info) { return std::string(info.param->name); });

// Tab order: the fields first, then the rest as drawn, and round again.

using Chain = std::vector<QWidget*>;

// The chain is built from the opened form's own widget pointers, because they exist only once the
// form is made.
struct TabCase {
    const char* name;
    std::function<Chain(QDialog&)> chain;
};

// The buttons at the right of every table form, top to bottom, then the
// record picker and its arrows above the fields.
Chain Buttons(TMasterDataDialog& d)
{
    // After the last field, Tab meets these in this order; forms whose buttons differ spell out
    // their own chain instead.
    return {d.Add, d.Remove, d.ListBtn, d.ReportBtn, d.HelpBtn, d.OKBtn, d.RecCombo, d.Prev, d.Next};
}

Chain Then(Chain fields, const Chain& rest)
{
    // fields is taken by value, so the caller's chain is not changed.
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

template <class T>
std::function<Chain(QDialog&)> TableForm(std::function<Chain(T&)> fields)
{
    // fields is captured by value so the returned function outlives its argument; the reference
    // dynamic_cast throws std::bad_cast on a form of another type instead of reading the wrong
    // object.
    return [fields](QDialog& f) {
        T& d = dynamic_cast<T&>(f);
        return Then(fields(d), Buttons(d));
    };
}

Chain PlaceEditorChain(TPlaceEditorDlg& d)
{
    // A radio group is one stop, entered at its first button.
    return {d.NameEdit, d.CheckBox1, d.DisplayTypeGroup->Button(0), d.ValueEdit, d.ValTrack};
}

// Each name must match a FormCase name because FormNamed looks the form up by it.
const TabCase kTabCases[] = {
    {"Drivers", TableForm<TManageDriversDlg>([](auto& d) { return Chain{d.NameEdit}; })},
    {"Voltages", TableForm<TManageVoltageDlg>([](auto& d) { return Chain{d.VoltEdit, d.CheckBox1}; })},
    {"Tyres", TableForm<TManageTyresDlg>([](auto& d) {
         return Chain{d.BrandEdit, d.MaterialEdit, d.WidthEdit, d.MileageEdit, d.CheckBox1};
     })},
    {"Controllers",
     TableForm<TManageControllersDlg>([](auto& d) { return Chain{d.NameEdit, d.OhmEdit, d.CheckBox1}; })},
    {"Gears",
     TableForm<TManageGearsDlg>([](auto& d) { return Chain{d.NameEdit, d.PrimEdit, d.SecEdit, d.CheckBox1}; })},
    {"Cars", TableForm<TManageCarsDlg>([](auto& d) {
         return Chain{d.NameEdit, d.ChassisEdit, d.MotorEdit, d.MileageEdit, d.CarTypeBtn, d.CheckBox1};
     })},
    {"CarTypes",
     [](QDialog& f) {
         auto& d = dynamic_cast<TManageCarTypesDlg&>(f);
         // No picker; the move buttons that act on a chosen line are off.
         return Chain{d.NameEdit, d.CarsList, d.AddAllBtn, d.RemoveAllBtn, d.OtherCarsList, d.Add, d.Remove,
                      d.ListBtn, d.ReportBtn, d.HelpBtn, d.OKBtn, d.Prev, d.Next};
     }},
    {"Parts",
     [](QDialog& f) {
         auto& d = dynamic_cast<TManagePartsDlg&>(f);
         // Opens on the first part: no way back.
         return Chain{d.PartNoEdit, d.NameEdit,  d.NumEdit, d.NumInPackEdit, d.CostEdit,
                      d.StatusCombo, d.RemarksEdit, d.Add,  d.Remove,        d.ListBtn,
                      d.ReportBtn,  d.HelpBtn,    d.OKBtn, d.Next};
     }},
    {"Magnets", TableForm<TManageMagnetsDlg>([](auto& d) { return PlaceEditorChain(d); })},
    {"Weights", TableForm<TManageWeightsDlg>([](auto& d) { return PlaceEditorChain(d); })},
    {"Categories",
     [](QDialog& f) {
         auto& d = dynamic_cast<TManageCategoriesDialog&>(f);
         return Chain{d.RecCombo, d.NameEdit, d.AddBtn, d.RenameBtn, d.DeleteBtn, d.HelpBtn, d.CloseBtn};
     }},
    {"Usage",
     [](QDialog& f) {
         auto& d = dynamic_cast<TBasicDataUsageDialog&>(f);
         return Chain{d.UseCarsCheck,        d.UseMagnetsCheck, d.UseVoltagesCheck, d.UseWeightsCheck,
                      d.UseControllersCheck, d.UseTyresCheck,   d.UseGearsCheck,    d.HelpBtn,
                      d.OKBtn,               d.CancelBtn};
     }},
    {"List",
     [](QDialog& f) {
         auto& d = dynamic_cast<TManageListDialog&>(f);
         return Chain{d.ListBox1, d.OKBtn, d.CancelBtn};
     }},
};

// A tab case without a matching form shows up as an exception carrying the case's name.
const FormCase& FormNamed(const char* name)
{
    for (const FormCase& f : MasterDataForms())
        if (std::string(f.name) == name)
            return f;
    throw std::logic_error(name);
}

class FormTabs : public FormInput, public ::testing::WithParamInterface<const TabCase*> {};

TEST_P(FormTabs, TabWalksTheFormAsItIsDrawnFieldsFirst)
{
    // Opened through the same Open as the click tests, so table forms stand on record 2 with both
    // arrows enabled.
    const std::unique_ptr<QDialog> form = Open(FormNamed(GetParam()->name));
    // The drop-down lists take the Tab key only while closed.
    const Chain expected = GetParam()->chain(*form);
    // ASSERT here, because front() on an empty chain would be undefined.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(QApplication::focusWidget(), expected.front()) << "the form opens in its first field";
    // TabWalk must return one more widget than the chain holds: the starting focus, each stop
    // after it, and finally the first field again after the last Tab.
    Chain round = expected;
    round.push_back(expected.front());
    EXPECT_EQ(TabWalk(form.get(), expected.size()), round);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormTabs, ::testing::ValuesIn(PointersTo(kTabCases)),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_F(FormInput, EveryFormHasItsTabWalk)
{
    // Catches a form added to MasterDataForms without a tab case, but only by comparing counts.
    EXPECT_EQ(std::size(kTabCases), MasterDataForms().size());
}

// Replaces the text of an edit as a user does: click, select all, type.
void TypeInto(QLineEdit* edit, const QString& text)
{
    // Ctrl+A selects everything and Backspace clears it, so the typed text replaces the shown
    // value; an empty text leaves the edit empty.
    ClickAt(edit);
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    PressKey(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

std::vector<std::string> DriverNames()
{
    std::vector<std::string> n;
    // FillStrings appends to the vector and leaves out entry 0, with the names in sorted order
    // (see the FillStrings test in MasterListsTest).
    Drivers().FillStrings(n);
    return n;
}

TEST_F(FormInput, ARefusedNamePutsTheCursorBackIntoIt)
{
    TManageDriversDlg dlg;
    dlg.SetIndex(1);
    ASSERT_TRUE(ShowActive(&dlg));
    // "Carl" is already another driver's name, so leaving the record with Next must be refused
    // with RecExists.
    TypeInto(dlg.NameEdit, QStringLiteral("Carl"));
    ClickAt(dlg.Next);
    EXPECT_TRUE(WasShown("Cars", "RecExists"));
    // The form stays on the record, with the cursor and the typed text back in the name so the
    // user can correct them.
    EXPECT_EQ(dlg.Index(), 1);
    EXPECT_TRUE(dlg.NameEdit->hasFocus());
    EXPECT_EQ(dlg.NameEdit->text(), "Carl");
}

TEST_F(FormInput, ANumberThatIsNoNumberPutsTheCursorBackIntoIt)
{
    TManageGearsDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    // "viele" is not a number of teeth, so Close is refused with the NotInteger message and the
    // form stays open.
    TypeInto(dlg.SecEdit, QStringLiteral("viele"));
    ClickAt(dlg.OKBtn);
    EXPECT_TRUE(WasShown("ManageControllersDlg", "NotInteger"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.SecEdit->hasFocus());
}

TEST_F(FormInput, ARefusedAddPutsTheCursorBackIntoTheName)
{
    TManageDriversDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    TypeInto(dlg.NameEdit, QString());
    ClickAt(dlg.Add);
    // The fixture shows English texts, so the single message can be compared by its text.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Please enter a name."});
    EXPECT_TRUE(dlg.NameEdit->hasFocus());
}

// Esc leaves the form also when the table refuses the edit: the refusal is
// told and the edit dropped.
struct EscCase {
    const char* name;
    // make builds the form, edit picks the line edit to type into, refused is the text the table
    // turns down, and names reads the table so nothing stored can be compared.
    std::function<std::unique_ptr<TMasterDataDialog>()> make;
    std::function<QLineEdit*(TMasterDataDialog&)> edit;
    const char* refused;
    std::function<std::vector<std::string>()> names;
};

template <class T>
std::function<QLineEdit*(TMasterDataDialog&)> NameEditOfForm()
{
    // The reference dynamic_cast throws if the case's form is not a T.
    return [](TMasterDataDialog& d) -> QLineEdit* { return dynamic_cast<T&>(d).NameEdit; };
}

// On record 1, "Carl" clashes with another driver, "Tourenwagen" with car type 2, and "viele" is
// no tooth count.
const EscCase kEscCases[] = {
    {"DriverNameTaken", [] { return std::make_unique<TManageDriversDlg>(); }, NameEditOfForm<TManageDriversDlg>(),
     "Carl", DriverNames},
    {"CarTypeNameTaken", [] { return std::make_unique<TManageCarTypesDlg>(); },
     NameEditOfForm<TManageCarTypesDlg>(), "Tourenwagen",
     [] { return TextsOf(CarTypes()); }},
    {"GearTeethNoNumber", [] { return std::make_unique<TManageGearsDlg>(); },
     [](TMasterDataDialog& d) -> QLineEdit* { return dynamic_cast<TManageGearsDlg&>(d).PrimEdit; }, "viele",
     [] {
         // Gears are compared by designation and primary teeth, the field the case types into.
         std::vector<std::string> teeth;
         for (int k = 1; k <= Gears().Count(); ++k)
             teeth.push_back(Gears().Items(k).Designation + ":" + std::to_string(Gears().Items(k).Primary));
         return teeth;
     }},
};

class EscapeWayOut : public FormInput, public ::testing::WithParamInterface<const EscCase*> {};

TEST_P(EscapeWayOut, EscDropsARefusedEditAndLeaves)
{
    // Read before the form exists, so the comparison covers everything the form does.
    const std::vector<std::string> before = GetParam()->names();
    const std::unique_ptr<TMasterDataDialog> dlg = GetParam()->make();
    dlg->SetIndex(1);
    ASSERT_TRUE(ShowActive(dlg.get()));
    QLineEdit* edit = GetParam()->edit(*dlg);
    TypeInto(edit, QString::fromUtf8(GetParam()->refused));

    ClickAt(dlg->OKBtn);
    EXPECT_TRUE(dlg->isVisible()) << "Close keeps the form on the refused edit";
    // The Close click told the refusal once; Esc must tell it a second time, then close without
    // storing.
    EXPECT_EQ(responder.messages.size(), 1u);

    PressKey(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(responder.messages.size(), 2u) << "the refusal is told again";
    EXPECT_EQ(GetParam()->names(), before);
}

INSTANTIATE_TEST_SUITE_P(Forms, EscapeWayOut, ::testing::ValuesIn(PointersTo(kEscCases)),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_F(FormInput, EscStoresAnEditTheTableTakes)
{
    TManageDriversDlg dlg;
    dlg.SetIndex(1);
    ASSERT_TRUE(ShowActive(&dlg));
    TypeInto(dlg.NameEdit, QStringLiteral("Anna"));
    PressKey(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(responder.messages.empty());
    // Names come out sorted, so Anna, which sorts ahead of Berta and Carl, is first when the
    // rename was stored.
    EXPECT_EQ(DriverNames()[0], "Anna");
}

// Voltages are shown with one decimal: 12.25 reads "12.2". Looking at it
// and leaving it must neither store 12.2 nor trip over a stored 12.2.
struct VoltageWayOut {
    const char* name;
    std::function<void(TManageVoltageDlg&)> leave;
};

// Two ways move to another record and three close the form; each must leave the shown record
// untouched.
const VoltageWayOut kVoltageWaysOut[] = {
    {"Prev", [](TManageVoltageDlg& d) { ClickAt(d.Prev); }},
    {"Next", [](TManageVoltageDlg& d) { ClickAt(d.Next); }},
    {"Close", [](TManageVoltageDlg& d) { ClickAt(d.OKBtn); }},
    {"Esc", [](TManageVoltageDlg& d) { PressKey(&d, Qt::Key_Escape); }},
    {"Enter", [](TManageVoltageDlg& d) { PressKey(&d, Qt::Key_Return); }},
};

struct VoltageCase {
    const VoltageWayOut* way;
    bool with12_2;
};

class VoltageLeftAlone : public FormTest, public ::testing::WithParamInterface<VoltageCase> {};

std::vector<float> VoltageValues()
{
    std::vector<float> v;
    for (int k = 1; k <= Voltages().Count(); ++k)
        v.push_back(Voltages().Items(k).Value);
    return v;
}

TEST_P(VoltageLeftAlone, LeavesTheRecordAsItWas)
{
    // 12.2 (or 12.0), 12.25 and 13.0; the form shows 12.25.
    ASSERT_TRUE(Voltages().Change(1, GetParam().with12_2 ? 12.2f : 12.0f, true));
    // Record 1 from the fixture becomes 12.2 or 12.0 and these adds give 12.25 and 13.0. Writing
    // back the shown "12.2" would either change 12.25 or clash with a stored 12.2, which the
    // checks below would catch.
    ASSERT_TRUE(Voltages().Add(12.25f, false));
    ASSERT_TRUE(Voltages().Add(13.0f, false));
    const std::vector<float> before = VoltageValues();
    TManageVoltageDlg dlg;
    dlg.SetIndex(2);
    ASSERT_TRUE(ShowActive(&dlg));
    // One decimal shows 12.25 as "12.2"; the whole test rests on this rounding.
    ASSERT_EQ(dlg.VoltEdit->text(), "12.2");

    GetParam().way->leave(dlg);

    // A write-back that clashed with 12.2 would show a RecExists message here.
    EXPECT_TRUE(responder.messages.empty()) << ::testing::PrintToString(Shown());
    EXPECT_EQ(VoltageValues(), before);
    // Close, Esc and Enter must shut the form, while Prev and Next must move off record 2.
    if (std::string(GetParam().way->name) == "Close" || std::string(GetParam().way->name) == "Esc" ||
        std::string(GetParam().way->name) == "Enter")
        EXPECT_FALSE(dlg.isVisible());
    else
        EXPECT_NE(dlg.Index(), 2);
}

// Every way out runs with and without a stored 12.2, giving 5 × 2 = 10 cases.
std::vector<VoltageCase> AllVoltageCases()
{
    std::vector<VoltageCase> cases;
    for (const VoltageWayOut& w : kVoltageWaysOut)
        for (bool with : {true, false})
            cases.push_back({&w, with});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, VoltageLeftAlone, ::testing::ValuesIn(AllVoltageCases()), [](const auto& info) {
    return std::string(info.param.way->name) + (info.param.with12_2 ? "With12_2" : "Without12_2");
});

TEST_F(FormInput, ATypedVoltageIsStoredAsTyped)
{
    TManageVoltageDlg dlg;
    dlg.SetIndex(2);
    ASSERT_TRUE(ShowActive(&dlg));
    // Typed with a comma; finding 12.75 afterwards shows the comma was read as the decimal point
    // and the value stored as typed.
    TypeInto(dlg.VoltEdit, QStringLiteral("12,75"));
    ClickAt(dlg.OKBtn);
    EXPECT_TRUE(responder.messages.empty());
    // FindByValue gives 0 when no record matches, so any other index means the value was stored.
    EXPECT_NE(Voltages().FindByValue(12.75f), 0);
}

} // namespace FormInputTest
} // namespace kv::test
