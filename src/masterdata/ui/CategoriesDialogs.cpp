/*
 * Two dialogs over master data. In the category dialog, a pick in the combo sets m_selected, which
 * fills the name edit. Add, Rename and Delete change Categories() and then refill the combo, and
 * the buttons are enabled by whether a category is selected and whether a name is entered. The
 * usage dialog pairs seven checkboxes with material kinds through UsageBoxes. It loads them from
 * BasicDataUsage, and only OK writes them back. Both dialogs re-read their captions each time they
 * are shown.
 */
#include "masterdata/ui/CategoriesDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/FormEdits.h"

namespace kv {

namespace {

constexpr int kHelpUsage = 21090;
// The combo shows up to this many lines before it scrolls.
constexpr int kPickerLines = 24;
constexpr int kButtonWidth = 100;

// Pairs a checkbox with the kind whose flag it shows, so the layout, ShowFlags and Store all walk
// one list.
struct TUsageBox {
    TmxFlatCheckBox* box;
    TMasterDataKind kind;
};

// The boxes top to bottom and the flag each shows.
std::array<TUsageBox, 7> UsageBoxes(const TBasicDataUsageDialog& d)
{
    // The boxes must already exist when this runs, because it copies their pointers. Drivers have
    // no box.
    return {{{d.UseCarsCheck, TMasterDataKind::Car},
             {d.UseMagnetsCheck, TMasterDataKind::Magnet},
             {d.UseVoltagesCheck, TMasterDataKind::Voltage},
             {d.UseWeightsCheck, TMasterDataKind::Weight},
             {d.UseControllersCheck, TMasterDataKind::Controller},
             {d.UseTyresCheck, TMasterDataKind::Tyre},
             {d.UseGearsCheck, TMasterDataKind::Gear}}};
}

} // namespace

// Categories.

TManageCategoriesDialog::TManageCategoriesDialog(QWidget* parent) : QDialog(parent)
{
    // Without WindowCloseButtonHint the title bar has no close button, which is why reject is
    // overridden below.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    CategoryLitLabel = new QLabel(this);
    RecCombo = new TmxFlatComboBox(this);
    RecCombo->setMaxVisibleItems(kPickerLines);
    RecCombo->setMinimumContentsLength(static_cast<int>(kCategoryNameSize));
    NameLitLabel = new QLabel(this);
    NameEdit = NameEditOf(this, kCategoryNameSize);
    AddBtn = new TmxFlatButton(this);
    RenameBtn = new TmxFlatButton(this);
    DeleteBtn = new TmxFlatButton(this);
    CloseBtn = new TmxFlatButton(this);
    // Close carries the OK result and is the only button left auto-default, so Enter closes the
    // dialog rather than pressing whichever button has focus.
    CloseBtn->SetModalResult(ModalResult::OK);
    CloseBtn->setDefault(true);
    HelpBtn = new TmxFlatButton(this);
    for (TmxFlatButton* b : {AddBtn, RenameBtn, DeleteBtn, CloseBtn, HelpBtn}) {
        b->setMinimumWidth(kButtonWidth);
        if (b != CloseBtn)
            b->setAutoDefault(false);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(CategoryLitLabel, 0, 0);
    fields->addWidget(RecCombo, 1, 0);
    fields->addWidget(NameLitLabel, 2, 0);
    fields->addWidget(NameEdit, 3, 0);
    // The empty stretching row keeps the fields packed at the top while the button column grows.
    fields->setRowStretch(4, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(RenameBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(CloseBtn);
    auto* root = new QHBoxLayout(this);
    root->addLayout(fields, 1);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on user picks, not on setCurrentIndex, so refilling the combo does not
    // change m_selected.
    ConnectGuarded(RecCombo, &QComboBox::activated, this, &TManageCategoriesDialog::RecComboChange);
    // Each keystroke re-decides whether Add and Rename are allowed.
    ConnectGuarded(NameEdit, &QLineEdit::textChanged, this, &TManageCategoriesDialog::UpdateButtons);
    ConnectGuarded(AddBtn, &QPushButton::clicked, this, &TManageCategoriesDialog::AddBtnClick);
    ConnectGuarded(RenameBtn, &QPushButton::clicked, this, &TManageCategoriesDialog::RenameBtnClick);
    ConnectGuarded(DeleteBtn, &QPushButton::clicked, this, &TManageCategoriesDialog::DeleteBtnClick);

    // Tab order is taken from the layout, so it must come after every widget is placed.
    TranslateCaptions();
    FillFromModel();
    SetTabOrderFromLayout(this);
}

void TManageCategoriesDialog::TranslateCaptions()
{
    setWindowTitle(Msg("ManageCategoriesDialog", "Categories"));
    CategoryLitLabel->setText(Msg("EditTrackDlg", "Category"));
    NameLitLabel->setText(Msg("ChampionshipsDlg", "Name"));
    AddBtn->setText(Msg("EditTrackDlg", "Add"));
    RenameBtn->setText(Msg("ChampionshipsDlg", "Rename"));
    DeleteBtn->setText(Msg("ChampionshipsDlg", "Delete"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TManageCategoriesDialog::showEvent(QShowEvent* e)
{
    // Captions are set again on every show so that a language chosen since construction appears.
    GuardedCall([this] { TranslateCaptions(); });
    QDialog::showEvent(e);
}

// Esc ends the dialog with the same OK result as Close, so the caller cannot tell the two apart.
void TManageCategoriesDialog::reject()
{
    // No close box: Esc closes like the Close button.
    done(ModalResult::OK);
}

void TManageCategoriesDialog::FillFromModel()
{
    m_selected = nullptr;
    FillRecCombo();
    ShowCurrent();
}

void TManageCategoriesDialog::FillRecCombo()
{
    // The blocker keeps clear and addItem from firing signals. The index of -1 then leaves no row
    // shown even while m_selected still points at a category.
    const QSignalBlocker block(RecCombo);
    RecCombo->clear();
    for (const std::string& name : TextsOf(Categories()))
        RecCombo->addItem(QText(name));
    RecCombo->setCurrentIndex(-1);
}

void TManageCategoriesDialog::ShowCurrent()
{
    const QSignalBlocker block(NameEdit);
    // With textChanged blocked, the buttons are updated explicitly instead.
    NameEdit->setText(m_selected ? QText(m_selected->GetName()) : QString());
    UpdateButtons();
}

void TManageCategoriesDialog::UpdateButtons()
{
    // Add and Rename need a non-empty name; Delete needs only a selection.
    const bool named = !NameEdit->text().isEmpty();
    DeleteBtn->setEnabled(m_selected != nullptr);
    RenameBtn->setEnabled(m_selected != nullptr && named);
    AddBtn->setEnabled(named);
}

void TManageCategoriesDialog::RecComboChange(int item)
{
    // Combo row k is category k, because FillRecCombo adds the names in list order. A row of -1,
    // or one beyond the list, clears the selection.
    m_selected = item >= 0 && item < Categories().Count() ? &Categories().GetItem(item) : nullptr;
    ShowCurrent();
}

void TManageCategoriesDialog::SelectCategory(int position)
{
    const QSignalBlocker block(RecCombo);
    // A position out of range becomes -1. Signals are blocked, so RecComboChange is called here
    // exactly once.
    RecCombo->setCurrentIndex(position >= 0 && position < RecCombo->count() ? position : -1);
    RecComboChange(RecCombo->currentIndex());
}

void TManageCategoriesDialog::AddBtnClick()
{
    const std::string name = StdText(NameEdit->text());
    if (name.empty() || RefuseControlCharacters(name))
        return;
    // A null result means the name already exists, and the user is told so.
    TCategory* added = Categories().Add(name);
    if (!added) {
        ShowMessage(GMA().GetMessage("Cars", "RecExists"), TMsgDlgType::Error, MsgButtons::OK);
        return;
    }
    // The new category becomes the selection, so Rename or Delete act on it at once.
    m_selected = added;
    FillRecCombo();
    UpdateButtons();
}

void TManageCategoriesDialog::RenameBtnClick()
{
    const std::string name = StdText(NameEdit->text());
    if (!m_selected || name.empty() || RefuseControlCharacters(name))
        return;
    // Rename takes a position, which is found from the selected category's name.
    const int position = Categories().IndexOfName(m_selected->GetName());
    // Another category of that name: say so rather than leave the user guessing.
    if (!Categories().Rename(position, name))
        ShowMessage(GMA().GetMessage("Cars", "RecExists"), TMsgDlgType::Error, MsgButtons::OK);
    // The combo is refilled even when the rename was refused.
    FillRecCombo();
    UpdateButtons();
}

void TManageCategoriesDialog::DeleteBtnClick()
{
    if (!m_selected)
        return;
    if (ShowMessage(GMA().GetMessage("ManageCarsDlg", "ReallyDeleteRec"), TMsgDlgType::Confirmation,
                    MsgButtons::YesNo) != ModalResult::Yes)
        return;
    // The position is found before deleting, and m_selected is cleared straight after because it
    // named the deleted category.
    Categories().Delete(Categories().IndexOfName(m_selected->GetName()));
    m_selected = nullptr;
    FillRecCombo();
    UpdateButtons();
}

// Usage.

TBasicDataUsageDialog::TBasicDataUsageDialog(QWidget* parent) : QDialog(parent)
{
    // Unlike the category dialog, this one has a close button; closing through it stores nothing.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UseCarsCheck = new TmxFlatCheckBox(this);
    UseMagnetsCheck = new TmxFlatCheckBox(this);
    UseVoltagesCheck = new TmxFlatCheckBox(this);
    UseWeightsCheck = new TmxFlatCheckBox(this);
    UseControllersCheck = new TmxFlatCheckBox(this);
    UseTyresCheck = new TmxFlatCheckBox(this);
    UseGearsCheck = new TmxFlatCheckBox(this);
    OKBtn = new TmxFlatButton(this);
    CancelBtn = new TmxFlatButton(this);
    // Cancel ends the dialog without calling Store.
    CancelBtn->SetModalResult(ModalResult::Cancel);
    HelpBtn = new TmxFlatButton(this);
    for (TmxFlatButton* b : {CancelBtn, HelpBtn})
        b->setAutoDefault(false);

    auto* checks = new QVBoxLayout;
    // The boxes are stacked in UsageBoxes order.
    for (const TUsageBox& u : UsageBoxes(*this))
        checks->addWidget(u.box);
    auto* buttons = ButtonRow({HelpBtn}, {OKBtn, CancelBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addLayout(checks);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TBasicDataUsageDialog::OKBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &TBasicDataUsageDialog::HelpBtnClick);
    TranslateCaptions();
    // The boxes show the flags as they are at construction; FillFromModel reads them again.
    ShowFlags();
    SetTabOrderFromLayout(this);
}

void TBasicDataUsageDialog::TranslateCaptions()
{
    setWindowTitle(Msg("BasicDataUsageDialog", "BasicDataUsage"));
    UseCarsCheck->setText(Msg("Main", "Cars"));
    UseMagnetsCheck->setText(Msg("Main", "Magnets"));
    UseVoltagesCheck->setText(Msg("Main", "Voltages"));
    UseWeightsCheck->setText(Msg("Main", "TrimWeights"));
    UseControllersCheck->setText(Msg("Main", "Controllers"));
    UseTyresCheck->setText(Msg("FastLapsDlg", "Tyres"));
    UseGearsCheck->setText(Msg("Main", "GearRatios"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TBasicDataUsageDialog::showEvent(QShowEvent* e)
{
    GuardedCall([this] { TranslateCaptions(); });
    QDialog::showEvent(e);
}

void TBasicDataUsageDialog::ShowFlags()
{
    for (const TUsageBox& u : UsageBoxes(*this))
        u.box->setChecked(BasicDataUsage().GetUsed(u.kind));
}

void TBasicDataUsageDialog::Store()
{
    // All seven flags are written, whether their box was changed or not.
    for (const TUsageBox& u : UsageBoxes(*this))
        BasicDataUsage().SetUsed(u.kind, u.box->isChecked());
}

void TBasicDataUsageDialog::OKBtnClick()
{
    // The flags are stored before done, so they are already set when exec returns OK.
    Store();
    done(ModalResult::OK);
}

void TBasicDataUsageDialog::HelpBtnClick() { Help().ShowHelp(kHelpUsage); }

} // namespace kv
