/*
 * Edits the spare-parts table one part at a time through the shared master-data form, with no
 * record picker and no close box, and with position 0 standing for no part. ShowFields fills the
 * edits from the part at m_index, or with zeros at position 0. ReadBackDialog parses the edits
 * into numbers, and CommitFields and AddFromFields pass them to the table's Change and Add. The
 * condition combo writes the shown part's condition into the table as soon as the user picks one,
 * apart from any store.
 */
#include "masterdata/ui/ManagePartsDlg.h"

#include <QLabel>
#include <QSignalBlocker>

#include <limits>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/Win1252.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataReports.h"
#include "masterdata/ui/FormEdits.h"

namespace kv {

namespace {

constexpr int kHelpParts = 23070;
constexpr size_t kListPartNoWidth = 21;
constexpr size_t kListLineWidth = 41;
constexpr size_t kPriceWidth = 5;

} // namespace

// Adds digits into a 64-bit sum and stops at the int32 maximum, so a long run of digits can't
// overflow; any text after the digits is ignored. For example, "  -12kg" gives -12 and "abc" gives
// 0. "99999999999" gives 2147483647, and "-99999999999" gives -2147483647, because the cap is
// applied before the sign.
int32_t LeadingWholeNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int32_t>::max()) {
            value = std::numeric_limits<int32_t>::max();
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

TManagePartsDlg::TManagePartsDlg(QWidget* parent)
    : TMasterDataDialog(parent, {.helpContext = kHelpParts,
                                 .hasPicker = false,
                                 .mayShowNothing = true,
                                 .closeBox = false})
{
    Label1 = new QLabel(this);
    PartNoEdit = NameEditOf(this, kPartNoSize);
    Label2 = new QLabel(this);
    NameEdit = NameEditOf(this, kPartDesignationSize);
    Label3 = new QLabel(this);
    NumEdit = NumberEditOf(this);
    Label4 = new QLabel(this);
    NumInPackEdit = NumberEditOf(this);
    Label5 = new QLabel(this);
    CostEdit = NumberEditOf(this);
    StatusCombo = new TmxFlatComboBox(this);
    Label7 = new QLabel(this);
    RemarksEdit = NameEditOf(this, kPartNoteSize);
    RemarksEdit->setMinimumWidth(260);

    // The first AddField makes the part number the key field, the one a refused store or add puts
    // the focus back into.
    AddField(Label1, PartNoEdit);
    AddField(Label2, NameEdit);
    AddField(Label3, NumEdit);
    AddField(Label4, NumInPackEdit);
    AddField(Label5, CostEdit);
    // Without a record picker, Label6 captions the condition.
    Label6->show();
    AddField(Label6, StatusCombo);
    AddField(Label7, RemarksEdit);

    ConnectGuarded(StatusCombo, &QComboBox::activated, this, &TManagePartsDlg::StatusComboChange);
    TranslateCaptions();
    // The constructor's TranslateCaptions has just filled the combo, so this starts it on the
    // first condition.
    StatusCombo->setCurrentIndex(0);
}

void TManagePartsDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "SpareParts"));
    Label1->setText(Msg("ManagePartsDlg", "PartNo"));
    Label2->setText(Msg("ManageControllersDlg", "Designation"));
    Label3->setText(Msg("ManagePartsDlg", "NumPacks"));
    Label4->setText(Msg("ManagePartsDlg", "PartsPerPack"));
    Label5->setText(Msg("ManagePartsDlg", "PackPrice"));
    Label6->setText(Msg("ManagePartsDlg", "Condition"));
    Label7->setText(Msg("ManagePartsDlg", "Note"));
    const QSignalBlocker block(StatusCombo);
    // Refilling with the translated texts would lose the selection, so the current item's position
    // is kept and restored afterwards.
    const int item = StatusCombo->currentIndex();
    StatusCombo->clear();
    for (const std::string& text : PartConditionTexts())
        StatusCombo->addItem(QText(text));
    StatusCombo->setCurrentIndex(item);
}

// Starts each activation at part 1 when the stock has parts and at 0 otherwise; SetupRecord then
// clamps this to the table.
void TManagePartsDlg::BeforeInit() { m_index = Parts().Count() > 0 ? 1 : 0; }

int TManagePartsDlg::RecordCount() const { return Parts().Count(); }

// Part numbers in table order: text k-1 belongs to part k.
std::vector<std::string> TManagePartsDlg::PickerTexts() const
{
    std::vector<std::string> texts;
    for (int k = 1; k <= Parts().Count(); ++k)
        texts.push_back(Parts().Items(k).PartNo);
    return texts;
}

// Each line is the part number plus a blank, passed through CutToCapacity at 21, then the
// designation appended and the whole passed through it again at 41.
std::vector<std::string> TManagePartsDlg::ListTexts() const
{
    std::vector<std::string> lines;
    for (int k = 1; k <= Parts().Count(); ++k) {
        const TPart& p = Parts().Items(k);
        lines.push_back(CutToCapacity(CutToCapacity(p.PartNo + " ", kListPartNoWidth) + p.Designation, kListLineWidth));
    }
    return lines;
}

// Differs from the base rules because position 0 exists. Prev needs position 2 or higher, and
// Remove needs any shown part, so the last part can also be deleted. Next is off only on the last
// part, or at 0 when the stock is empty, and List needs two parts.
void TManagePartsDlg::UpdateButtons()
{
    const int count = RecordCount();
    Prev->setEnabled(m_index >= 2);
    Remove->setEnabled(m_index >= 1);
    Next->setEnabled(m_index != count);
    ListBtn->setEnabled(count >= 2);
}

void TManagePartsDlg::ShowFields()
{
    const QSignalBlocker block(StatusCombo);
    // Position 0: blank texts, zero counts and price, and condition 0.
    if (m_index == 0) {
        PartNoEdit->clear();
        NameEdit->clear();
        RemarksEdit->clear();
        StatusCombo->setCurrentIndex(0);
        NumEdit->setText(QStringLiteral("0"));
        NumInPackEdit->setText(QStringLiteral("0"));
        ShowNumberText(CostEdit, "0.00");
        return;
    }
    const TPart& p = Parts().Items(m_index);
    PartNoEdit->setText(QText(p.PartNo));
    NameEdit->setText(QText(p.Designation));
    RemarksEdit->setText(QText(p.Note));
    // The condition is stored as the combo's item index.
    StatusCombo->setCurrentIndex(p.Condition);
    NumEdit->setText(QText(IntToText(p.NumPacks)));
    NumInPackEdit->setText(QText(IntToText(p.PartsPerPack)));
    ShowNumberText(CostEdit, PackPriceText(p.PackPrice, kPriceWidth));
}

TManagePartsDlg::TReadBack TManagePartsDlg::ReadBackDialog()
{
    // With no current item the combo is set to item 0, so the condition never becomes the uint8_t
    // cast of -1.
    if (StatusCombo->currentIndex() < 0) {
        const QSignalBlocker block(StatusCombo);
        StatusCombo->setCurrentIndex(0);
    }
    TReadBack r;
    r.numPacks = LeadingWholeNumber(StdText(NumEdit->text()));
    r.partsPerPack = LeadingWholeNumber(StdText(NumInPackEdit->text()));
    float price = 0;
    int32_t code = 0;
    // TextToSingle reports failure through code; a nonzero code leaves packPrice empty, so each
    // caller chooses its own fallback.
    TextToSingle(StdText(CostEdit->text().trimmed()), price, code);
    if (code == 0)
        r.packPrice = price;
    r.condition = static_cast<uint8_t>(StatusCombo->currentIndex());
    return r;
}

bool TManagePartsDlg::CommitFields()
{
    // With nothing shown there is no record to change, so the store succeeds and moving or closing
    // goes on.
    if (m_index == 0)
        return true;
    const TReadBack r = ReadBackDialog();
    // A price left as shown (rounded to cents) or that is no number keeps the stored one.
    const float stored = Parts().Items(m_index).PackPrice;
    const float price = LeftAsShown(CostEdit) ? stored : r.packPrice.value_or(stored);
    // The counts come from LeadingWholeNumber, so an unreadable count is stored as 0 rather than
    // refused.
    Parts().Change(m_index, StdText(PartNoEdit->text()), StdText(NameEdit->text()), StdText(RemarksEdit->text()),
                   r.numPacks, r.partsPerPack, price, r.condition);
    return true;
}

void TManagePartsDlg::AddFromFields()
{
    // A new part takes every field as typed; an unreadable price becomes 0 instead of refusing the
    // add.
    const TReadBack r = ReadBackDialog();
    Parts().Add(StdText(PartNoEdit->text()), StdText(NameEdit->text()), StdText(RemarksEdit->text()), r.numPacks,
                r.partsPerPack, r.packPrice.value_or(0.0f), r.condition);
}

// The new part is appended last; after a refusal the last part shows.
int TManagePartsDlg::FindEnteredRecord() const { return Parts().Count(); }

// Always reports success; the base then clamps m_index to the new count, which is 0 once the last
// part is gone.
bool TManagePartsDlg::DeleteRecord(int index)
{
    Parts().Delete(index);
    return true;
}

// Ignores position 0 and an empty combo (-1). Otherwise it writes the condition into the shown
// part at once, so the change stays even if a later store of the other fields is refused or
// dropped.
void TManagePartsDlg::StatusComboChange(int item)
{
    if (m_index >= 1 && item >= 0)
        Parts().Items(m_index).Condition = static_cast<uint8_t>(item);
}

void TManagePartsDlg::BuildReport(TGenericReport& report) const { BuildPartsReport(report); }

} // namespace kv
