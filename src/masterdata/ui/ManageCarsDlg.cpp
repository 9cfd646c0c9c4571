/*
 * Two table dialogs built on TTableDialog. The car dialog shows one car's fields, checks its
 * mileage and commits through Cars().Change. Its type button opens the car-type dialog on that
 * car's type. The car-type dialog edits type names and moves cars into or out of the shown type;
 * these moves write CarType in Cars() at once rather than through CommitFields. Index 0 in the
 * type dialog means no type is shown, and the lists and move buttons are then disabled.
 */
#include "masterdata/ui/ManageCarsDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataReports.h"
#include "masterdata/ui/FormEdits.h"

namespace kv {

namespace {

constexpr int kHelpCars = 23030;
constexpr int kHelpCarTypes = 23110;
constexpr int kCarListWidth = 190;
constexpr int kCarListHeight = 180;
constexpr int kMoveButtonWidth = 32;

} // namespace

// Cars.

TManageCarsDlg::TManageCarsDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpCars,
                            .usage = TMasterDataKind::Car,
                            .pluralGroup = "Main",
                            .pluralKey = "Cars",
                            .askBeforeDelete = true,
                            .fastLapsFilter = &TFastLapsPreselection::Car})
{
    Label1 = new QLabel(this);
    NameEdit = NameEditOf(this);
    Label2 = new QLabel(this);
    ChassisEdit = NameEditOf(this);
    Label3 = new QLabel(this);
    MotorEdit = NameEditOf(this);
    Label4 = new QLabel(this);
    MileageEdit = NumberEditOf(this);
    MileageLabel = new QLabel(this);
    Label5 = new QLabel(this);
    CarTypeLabel = new QLabel(this);
    CarTypeBtn = new TmxFlatButton(this);
    CarTypeBtn->setAutoDefault(false);
    CheckBox1 = new TmxFlatCheckBox(this);

    AddField(Label1, NameEdit);
    AddField(Label2, ChassisEdit);
    AddField(Label3, MotorEdit);
    // The unit label sits beside the mileage edit, and ShowMileage rewrites it with the unit of
    // the shown value.
    AddField(Label4, MileageEdit, MileageLabel);
    AddField(Label5, CarTypeLabel, CarTypeBtn);
    AddFieldWidget(CheckBox1);

    ConnectGuarded(CarTypeBtn, &QPushButton::clicked, this, &TManageCarsDlg::CarTypeBtnClick);
    TranslateCaptions();
}

void TManageCarsDlg::TranslateCaptions()
{
    // The base captions are set first, so the lines below can override any of them.
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "Cars"));
    Label6->setText(Msg("FastLapsDlg", "Car"));
    Label1->setText(Msg("ChampionshipsDlg", "Name"));
    Label2->setText(Msg("ManageCarsDlg", "Chassis"));
    Label3->setText(Msg("ManageCarsDlg", "Motor"));
    Label4->setText(Msg("ManageCarsDlg", "Mileage"));
    // This unit is only the start-up text; ShowFields replaces it with the unit of the shown
    // mileage.
    MileageLabel->setText(QText(GMA().RateUnitText()));
    Label5->setText(Msg("FastLapsDlg", "CarType"));
    CarTypeBtn->setText(Msg("EditTrackDlg", "Edit"));
    CheckBox1->setText(Msg("ChampionshipsDlg", "Default"));
}

std::optional<int32_t> TManageCarsDlg::ReadMileage() const
{
    // Compared against the text from the last ShowFields; an untouched edit yields the car's
    // stored Mileage.
    return MileageOf(MileageEdit, MileageLabel, m_mileageShown, Cars().Items(m_index).Mileage);
}

TMasterDataDialog::TCheck TManageCarsDlg::Check() const
{
    // A failing check names the edit to point at and the message keys; an empty TCheck means the
    // fields pass.
    if (!ReadMileage())
        return {MileageEdit, "ManageTrackSystemsDlg", "InputInvalid"};
    return {};
}

void TManageCarsDlg::ShowFields()
{
    const TCar& c = Cars().Items(m_index);
    CarTypeLabel->setText(QText(CarTypes().NameOrUnknown(c.CarType)));
    NameEdit->setText(QText(c.Name));
    ChassisEdit->setText(QText(c.Chassis));
    MotorEdit->setText(QText(c.Motor));
    CheckBox1->setChecked(c.Standard);
    // The shown text is kept so that ReadMileage can tell whether the user changed it.
    m_mileageShown = ShowMileage(MileageEdit, MileageLabel, c.Mileage);
}

bool TManageCarsDlg::CommitFields()
{
    // Dereferencing ReadMileage assumes Check has already accepted the mileage.
    const bool stored = Cars().Change(m_index, Name20(NameEdit), Name20(ChassisEdit), Name20(MotorEdit),
                                      CheckBox1->isChecked(), *ReadMileage());
    // Runs after every commit, because the default box may have been set or cleared.
    Cars().EnsureOneDefault();
    return stored;
}

void TManageCarsDlg::AddFromFields()
{
    // A new car gets no mileage or type from this dialog.
    Cars().Add(Name20(NameEdit), Name20(ChassisEdit), Name20(MotorEdit), CheckBox1->isChecked());
}

int TManageCarsDlg::FindEnteredRecord() const { return Cars().FindByName(Name20(NameEdit)); }
void TManageCarsDlg::BuildReport(TGenericReport& report) const { BuildCarsReport(report, TrackRecords()); }

void TManageCarsDlg::CarTypeBtnClick()
{
    TManageCarTypesDlg types(this);
    // The type dialog opens on this car's type. A type of 0 is allowed there because
    // mayShowNothing is set.
    types.SetIndex(Cars().Items(m_index).CarType);
    types.SetFastLapsOpener(FastLapsOpener());
    RunModal(types);
    // The types dialog may have renamed types or reassigned cars, so this dialog is reactivated
    // afterwards.
    Reactivate();
}

// Car types.

TManageCarTypesDlg::TManageCarTypesDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpCarTypes,
                            .usage = TMasterDataKind::Car,
                            .pluralGroup = "Main",
                            .pluralKey = "Cars",
                            .hasPicker = false,
                            .fastLapsFilter = &TFastLapsPreselection::CarType,
                            .mayShowNothing = true,
                            .closeBox = false})
{
    NameLabel = new QLabel(this);
    NameEdit = NameEditOf(this);
    AddField(NameLabel, NameEdit);

    CarsLabel = new QLabel(this);
    CarsList = new TmxFlatListBox(this);
    OtherCarsLabel = new QLabel(this);
    OtherCarsList = new TmxFlatListBox(this);
    for (TmxFlatListBox* list : {CarsList, OtherCarsList})
        list->setMinimumSize(kCarListWidth, kCarListHeight);
    // "<" moves cars into the shown type (the left list), and ">" moves them out.
    AddOneBtn = new TmxFlatButton(QStringLiteral("<"), this);
    AddAllBtn = new TmxFlatButton(QStringLiteral("<<"), this);
    RemoveOneBtn = new TmxFlatButton(QStringLiteral(">"), this);
    RemoveAllBtn = new TmxFlatButton(QStringLiteral(">>"), this);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (TmxFlatButton* b : {AddOneBtn, AddAllBtn, RemoveOneBtn, RemoveAllBtn}) {
        b->setFixedWidth(kMoveButtonWidth);
        b->setAutoDefault(false);
        moves->addWidget(b);
    }
    moves->addStretch(1);

    auto* lists = new QGridLayout;
    lists->addWidget(CarsLabel, 0, 0);
    lists->addWidget(OtherCarsLabel, 0, 2);
    lists->addWidget(CarsList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(OtherCarsList, 1, 2);
    // The two lists sit below the type's name field.
    ExtraArea()->addLayout(lists);

    ConnectGuarded(AddOneBtn, &QPushButton::clicked, this, &TManageCarTypesDlg::AddOneBtnClick);
    ConnectGuarded(AddAllBtn, &QPushButton::clicked, this, &TManageCarTypesDlg::AddAllBtnClick);
    ConnectGuarded(RemoveOneBtn, &QPushButton::clicked, this, &TManageCarTypesDlg::RemoveOneBtnClick);
    ConnectGuarded(RemoveAllBtn, &QPushButton::clicked, this, &TManageCarTypesDlg::RemoveAllBtnClick);
    // A click in either list clears the other list's selection, so at most one move-one button
    // applies at a time.
    ConnectGuarded(CarsList, &QListWidget::itemClicked, this, &TManageCarTypesDlg::CarsListClick);
    ConnectGuarded(OtherCarsList, &QListWidget::itemClicked, this, &TManageCarTypesDlg::OtherCarsListClick);
    TranslateCaptions();
}

void TManageCarTypesDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "CarTypes"));
    NameLabel->setText(Msg("ChampionshipsDlg", "Name"));
    Add->setText(Msg("Main", "AddShort"));
    FastLapsBtn->setText(Msg("ManageCarsDlg", "BestLaptimes"));
    CarsLabel->setText(MsgColon("ManageCarTypesDlg", "AssignedCars"));
    OtherCarsLabel->setText(MsgColon("ManageCarTypesDlg", "OtherTypeCars"));
}

void TManageCarTypesDlg::ShowFields()
{
    FillCarsLists();
    // With nothing shown the name field stays empty.
    NameEdit->setText(m_index == 0 ? QString() : QText(CarTypes().Items(m_index).Name));
}

void TManageCarTypesDlg::UpdateButtons()
{
    const int count = RecordCount();
    Prev->setEnabled(m_index >= 2);
    // With index 0 and at least one type, Next is enabled, so the user can step to type 1. Prev
    // needs index 2 or more.
    Next->setEnabled(m_index != count);
    Remove->setEnabled(count >= 1);
    ListBtn->setEnabled(count >= 2);
    const bool shown = m_index != 0;
    // The list is spelled out as initializer_list because the pointers are of different widget
    // types.
    for (QWidget* w : std::initializer_list<QWidget*>{CarsList, CarsLabel, OtherCarsList, OtherCarsLabel})
        w->setEnabled(shown);
}

void TManageCarTypesDlg::FillCarsLists()
{
    // The blockers keep clear and addItem from firing itemClicked handlers while the lists are
    // rebuilt.
    const QSignalBlocker b1(CarsList);
    const QSignalBlocker b2(OtherCarsList);
    CarsList->clear();
    OtherCarsList->clear();
    m_carsOfType.clear();
    m_otherCars.clear();
    const TCars& cars = Cars();
    for (int k = 1; k <= cars.Count(); ++k) {
        const TCar& car = cars.Items(k);
        const QString line = QText(car.LongDisplayText(CarTypes()));
        // With index 0 no car matches, so every car, including those with type 0, goes to the
        // right-hand list.
        if (m_index != 0 && car.CarType == m_index) {
            CarsList->addItem(line);
            // Row r of each list maps to the car position at index r here, which the move-one
            // handlers use.
            m_carsOfType.push_back(k);
        } else {
            OtherCarsList->addItem(line);
            m_otherCars.push_back(k);
        }
    }
    CheckSwapControls();
}

void TManageCarTypesDlg::CheckSwapControls()
{
    const bool shown = m_index != 0;
    // Move-all needs a type shown and a car on the source side; move-one also needs a selected
    // row.
    AddAllBtn->setEnabled(shown && OtherCarsList->count() > 0);
    AddOneBtn->setEnabled(shown && !OtherCarsList->selectedItems().isEmpty());
    RemoveAllBtn->setEnabled(shown && CarsList->count() > 0);
    RemoveOneBtn->setEnabled(shown && !CarsList->selectedItems().isEmpty());
}

void TManageCarTypesDlg::CarsListClick()
{
    OtherCarsList->clearSelection();
    CheckSwapControls();
}

void TManageCarTypesDlg::OtherCarsListClick()
{
    CarsList->clearSelection();
    CheckSwapControls();
}

void TManageCarTypesDlg::AddOneBtnClick()
{
    const QList<QListWidgetItem*> sel = OtherCarsList->selectedItems();
    if (m_index == 0 || sel.isEmpty())
        return;
    // at() throws if the selected row has no matching entry.
    const int car = m_otherCars.at(static_cast<size_t>(OtherCarsList->row(sel.first())));
    Cars().Items(car).CarType = static_cast<uint8_t>(m_index);
    SetupRecord();
}

void TManageCarTypesDlg::RemoveOneBtnClick()
{
    const QList<QListWidgetItem*> sel = CarsList->selectedItems();
    if (m_index == 0 || sel.isEmpty())
        return;
    const int car = m_carsOfType.at(static_cast<size_t>(CarsList->row(sel.first())));
    // A type of 0 leaves the car without a type.
    Cars().Items(car).CarType = 0;
    SetupRecord();
}

void TManageCarTypesDlg::AddAllBtnClick()
{
    if (m_index == 0)
        return;
    // Every car takes this type, including cars of other types. For example, cars with types 1, 2
    // and 0 all become 2 when type 2 is shown.
    for (int k = 1; k <= Cars().Count(); ++k)
        Cars().Items(k).CarType = static_cast<uint8_t>(m_index);
    FillCarsLists();
}

void TManageCarTypesDlg::RemoveAllBtnClick()
{
    if (m_index == 0)
        return;
    // Only the cars of the shown type leave it; cars of other types keep theirs.
    for (int k = 1; k <= Cars().Count(); ++k)
        if (Cars().Items(k).CarType == m_index)
            Cars().Items(k).CarType = 0;
    FillCarsLists();
}

bool TManageCarTypesDlg::CommitFields()
{
    // With no type shown there is nothing to store, and that counts as success.
    if (m_index == 0)
        return true;
    return CarTypes().Change(m_index, Name20(NameEdit));
}

void TManageCarTypesDlg::AddFromFields() { CarTypes().Add(Name20(NameEdit)); }
int TManageCarTypesDlg::FindEnteredRecord() const { return CarTypes().FindByName(Name20(NameEdit)); }

bool TManageCarTypesDlg::DeleteRecord(int index)
{
    CarTypes().Delete(index);
    // A type delete is never refused here.
    return true;
}

void TManageCarTypesDlg::BuildReport(TGenericReport& report) const { BuildCarTypesReport(report); }

} // namespace kv
