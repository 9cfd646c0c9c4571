/*
 * Builds the five plain master-data editors, each a TTableDialog over one table. Each constructor
 * lays out label and edit pairs with AddField, then fills their texts through TranslateCaptions.
 * ShowFields copies record m_index into the edits. CommitFields writes the edits back through the
 * table's Change and returns its result, AddFromFields appends a new record, and FindEnteredRecord
 * looks up what was typed. Check and CheckAdd vet the numeric edits. The commit, add and lookup
 * paths read those edits with unchecked dereferences, so they expect the matching check to have
 * passed.
 */
#include "masterdata/ui/MaterialDialogs.h"

#include <QLabel>

#include "controls/FlatCheckBox.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/ui/FormTexts.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataReports.h"
#include "masterdata/ui/FormEdits.h"

namespace kv {

namespace {

// Help context numbers handed to each dialog's base through helpContext.
constexpr int kHelpDrivers = 23040;
constexpr int kHelpVoltages = 23060;
constexpr int kHelpTyres = 23080;
constexpr int kHelpControllers = 23090;
constexpr int kHelpGears = 23100;

// Message group and key for every out-of-range or unparsable number in this file. Only ByteCheck's
// not-a-whole-number case uses a different pair.
const char* const kInvalidGroup = "ManageTrackSystemsDlg";
const char* const kInvalidKey = "InputInvalid";

// Parses the edit's untrimmed text as a float. TextToSingle reports failure through a nonzero
// code, which becomes nothing, so "12.5" gives 12.5 and a stray letter gives nothing.
std::optional<float> DecimalOf(const TmxFlatEdit* e)
{
    float value = 0;
    int32_t code = 0;
    TextToSingle(StdText(e->text()), value, code);
    if (code != 0)
        return std::nullopt;
    return value;
}

// Ohms and teeth: a whole number 0..255.
TMasterDataDialog::TCheck ByteCheck(TmxFlatEdit* edit)
{
    // There are three outcomes. Text that is no whole number gets the controllers' NotInteger
    // message. A whole number outside 0..255, such as 256 or -1, gets the shared invalid message.
    // Anything else returns an empty TCheck, the success value every check here returns.
    const std::optional<int64_t> n = WholeNumberOf(edit);
    if (!n)
        return {edit, "ManageControllersDlg", "NotInteger"};
    if (*n < 0 || *n > 255)
        return {edit, kInvalidGroup, kInvalidKey};
    return {};
}

// After ByteCheck passed.
uint8_t ByteOf(const TmxFlatEdit* edit) { return static_cast<uint8_t>(*WholeNumberOf(edit)); }

} // namespace

std::optional<int64_t> WholeNumberOf(const TmxFlatEdit* edit)
{
    return ParseInt(StdText(edit->text().trimmed()));
}

// Drivers.

TManageDriversDlg::TManageDriversDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpDrivers,
                            .askBeforeDelete = true,
                            .fastLapsFilter = &TFastLapsPreselection::Driver})
{
    Label1 = new QLabel(this);
    NameEdit = NameEditOf(this);
    AddField(Label1, NameEdit);
    // Called last, once every label and edit exists. Inside a constructor this call resolves to
    // this class's own override.
    TranslateCaptions();
}

void TManageDriversDlg::TranslateCaptions()
{
    // The base's captions are set first and this form's after them, so Label6 ends with the driver
    // caption.
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "Drivers"));
    Label6->setText(Msg("ChampionshipResultDlg", "Driver"));
    Label1->setText(Msg("ChampionshipsDlg", "Name"));
}

void TManageDriversDlg::ShowFields() { NameEdit->setText(QText(Drivers().Items(m_index).Name)); }
// Commit, add and lookup all pass the name through Name20, so each sees the same value for the
// same text.
bool TManageDriversDlg::CommitFields() { return Drivers().Change(m_index, Name20(NameEdit)); }
void TManageDriversDlg::AddFromFields() { Drivers().Add(Name20(NameEdit)); }
// Matches by name alone.
int TManageDriversDlg::FindEnteredRecord() const { return Drivers().FindByName(Name20(NameEdit)); }
void TManageDriversDlg::BuildReport(TGenericReport& report) const { BuildDriversReport(report, TrackRecords()); }

// Voltages.

TManageVoltageDlg::TManageVoltageDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpVoltages,
                            .usage = TMasterDataKind::Voltage,
                            .pluralGroup = "Main",
                            .pluralKey = "Voltages",
                            .fastLapsFilter = &TFastLapsPreselection::Voltage})
{
    VoltLabel = new QLabel(this);
    VoltEdit = NumberEditOf(this);
    CheckBox1 = new TmxFlatCheckBox(this);
    AddField(VoltLabel, VoltEdit);
    AddFieldWidget(CheckBox1);
    TranslateCaptions();
}

void TManageVoltageDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "Voltages"));
    Label6->setText(Msg("ManageVoltagesDlg", "Voltage"));
    VoltLabel->setText(Msg("FastLapsDlg", "Voltage") + QStringLiteral(" [V]"));
    CheckBox1->setText(Msg("ChampionshipsDlg", "Default"));
}

// Passes when LeftAsShown holds for the edit or its text parses as a float. No range is enforced,
// so 0 or a negative voltage goes through.
TMasterDataDialog::TCheck TManageVoltageDlg::Check() const
{
    if (!LeftAsShown(VoltEdit) && !DecimalOf(VoltEdit))
        return {VoltEdit, kInvalidGroup, kInvalidKey};
    return {};
}

// Unparsable text reads as 0.0, which AddFromFields and FindEnteredRecord then use as the voltage.
float TManageVoltageDlg::EnteredVolts() const { return DecimalOf(VoltEdit).value_or(0.0f); }

void TManageVoltageDlg::ShowFields()
{
    const TVoltage& v = Voltages().Items(m_index);
    ShowNumberText(VoltEdit, FloatToFixedText(v.Value, 1));
    CheckBox1->setChecked(v.Default);
}

bool TManageVoltageDlg::CommitFields()
{
    // One decimal is shown; 12.25 left alone stays 12.25.
    const float value = LeftAsShown(VoltEdit) ? Voltages().Items(m_index).Value : EnteredVolts();
    return Voltages().Change(m_index, value, CheckBox1->isChecked());
}

void TManageVoltageDlg::AddFromFields() { Voltages().Add(EnteredVolts(), CheckBox1->isChecked()); }
// Looks up by value, so an unparsable edit searches for 0.0.
int TManageVoltageDlg::FindEnteredRecord() const { return Voltages().FindByValue(EnteredVolts()); }
void TManageVoltageDlg::BuildReport(TGenericReport& report) const { BuildVoltagesReport(report, TrackRecords()); }

// Tyres.

TManageTyresDlg::TManageTyresDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpTyres,
                            .usage = TMasterDataKind::Tyre,
                            .pluralGroup = "FastLapsDlg",
                            .pluralKey = "Tyres",
                            .fastLapsFilter = &TFastLapsPreselection::Tyre})
{
    BrandLabel = new QLabel(this);
    BrandEdit = NameEditOf(this);
    MaterialLabel = new QLabel(this);
    MaterialEdit = NameEditOf(this);
    WidthLabel = new QLabel(this);
    WidthEdit = NumberEditOf(this);
    MileageLitLabel = new QLabel(this);
    MileageEdit = NumberEditOf(this);
    MileageLabel = new QLabel(this);
    CheckBox1 = new TmxFlatCheckBox(this);
    AddField(BrandLabel, BrandEdit);
    AddField(MaterialLabel, MaterialEdit);
    AddField(WidthLabel, WidthEdit);
    // The mileage row takes a third widget, MileageLabel, which carries the rate unit and is also
    // handed to ShowMileage and MileageOf.
    AddField(MileageLitLabel, MileageEdit, MileageLabel);
    AddFieldWidget(CheckBox1);
    TranslateCaptions();
}

void TManageTyresDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("FastLapsDlg", "Tyres"));
    Label6->setText(Msg("FastLapsDlg", "Tyres"));
    BrandLabel->setText(Msg("ManageTyresDlg", "Manufacturer"));
    MaterialLabel->setText(Msg("ManageTyresDlg", "Material"));
    // The width caption names the current small length unit, the same unit ShowFields and
    // EnteredWidth convert through.
    WidthLabel->setText(Msg("ManageSectionsDlg", "Width") + QStringLiteral(" [") + QText(GMA().SmallLengthUnitText()) +
                        QStringLiteral("]"));
    MileageLitLabel->setText(Msg("ManageCarsDlg", "Mileage"));
    MileageLabel->setText(QText(GMA().RateUnitText()));
    CheckBox1->setText(Msg("ChampionshipsDlg", "Default"));
}

std::optional<uint8_t> TManageTyresDlg::EnteredWidth() const
{
    // When LeftAsShown holds and m_index is at least 1, the stored width comes back untouched
    // instead of going through the two-decimal display text and back. Otherwise the text is
    // parsed.
    if (LeftAsShown(WidthEdit) && m_index >= 1)
        return Tyres().Items(m_index).Width;
    const std::optional<float> shown = DecimalOf(WidthEdit);
    if (!shown)
        return std::nullopt;
    const double mm = GMA().SmallLengthFromDisplay(*shown);
    // Written as a negated conjunction so that a NaN, which fails both comparisons, is refused
    // too. The bounds admit what rounds into 0..255: 255.4 gives 255, while 255.5 and -0.5 are
    // refused.
    if (!(mm > -0.5 && mm < 255.5))
        return std::nullopt;
    return static_cast<uint8_t>(RoundHalfEven(mm));
}

std::optional<int32_t> TManageTyresDlg::EnteredMileage() const
{
    // Hands MileageOf the text the last ShowFields put in the edit (m_mileageShown) together with
    // the record's stored mileage, so it depends on ShowFields having run for m_index.
    return MileageOf(MileageEdit, MileageLabel, m_mileageShown, Tyres().Items(m_index).Mileage);
}

// Adding checks only the width, the one numeric field that AddFromFields and FindEnteredRecord
// read.
TMasterDataDialog::TCheck TManageTyresDlg::CheckAdd() const
{
    if (!EnteredWidth())
        return {WidthEdit, kInvalidGroup, kInvalidKey};
    return {};
}

// The width is checked first, so a bad width is reported before a bad mileage.
TMasterDataDialog::TCheck TManageTyresDlg::Check() const
{
    if (TCheck c = CheckAdd(); !c.Passed())
        return c;
    if (!EnteredMileage())
        return {MileageEdit, kInvalidGroup, kInvalidKey};
    return {};
}

void TManageTyresDlg::ShowFields()
{
    const TTyre& t = Tyres().Items(m_index);
    BrandEdit->setText(QText(t.Manufacturer));
    MaterialEdit->setText(QText(t.Material));
    ShowNumberText(WidthEdit, FloatToFixedText(GMA().SmallLengthToDisplay(t.Width), 2));
    CheckBox1->setChecked(t.Default);
    // Remembers what ShowMileage put in the edit, so that EnteredMileage can hand it back to
    // MileageOf.
    m_mileageShown = ShowMileage(MileageEdit, MileageLabel, t.Mileage);
}

bool TManageTyresDlg::CommitFields()
{
    // Both dereferences rely on Check having passed. Brand and material are taken as typed.
    return Tyres().Change(m_index, Name20(BrandEdit), Name20(MaterialEdit), *EnteredWidth(), CheckBox1->isChecked(),
                          *EnteredMileage());
}

void TManageTyresDlg::AddFromFields()
{
    // No mileage is passed on add, in line with CheckAdd leaving the mileage unchecked.
    Tyres().Add(Name20(BrandEdit), Name20(MaterialEdit), *EnteredWidth(), CheckBox1->isChecked());
}

int TManageTyresDlg::FindEnteredRecord() const
{
    // Matches on brand, material and width together, and needs a parsable width.
    return Tyres().FindByName(Name20(BrandEdit), Name20(MaterialEdit), *EnteredWidth());
}

void TManageTyresDlg::BuildReport(TGenericReport& report) const { BuildTyresReport(report, TrackRecords()); }

// Controllers.

TManageControllersDlg::TManageControllersDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpControllers,
                            .usage = TMasterDataKind::Controller,
                            .pluralGroup = "Main",
                            .pluralKey = "Controllers",
                            .fastLapsFilter = &TFastLapsPreselection::Controller})
{
    NameLabel = new QLabel(this);
    NameEdit = NameEditOf(this);
    OhmLabel = new QLabel(this);
    OhmEdit = NumberEditOf(this);
    CheckBox1 = new TmxFlatCheckBox(this);
    AddField(NameLabel, NameEdit);
    AddField(OhmLabel, OhmEdit);
    AddFieldWidget(CheckBox1);
    TranslateCaptions();
}

void TManageControllersDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "Controllers"));
    Label6->setText(Msg("FastLapsDlg", "Controller"));
    NameLabel->setText(Msg("ManageControllersDlg", "Designation"));
    OhmLabel->setText(Msg("ManageControllersDlg", "ResistanceOhm"));
    CheckBox1->setText(Msg("ChampionshipsDlg", "Default"));
}

TMasterDataDialog::TCheck TManageControllersDlg::Check() const
{
    // Only the resistance is checked. The designation is taken as typed.
    return ByteCheck(OhmEdit);
}

void TManageControllersDlg::ShowFields()
{
    const TController& c = Controllers().Items(m_index);
    NameEdit->setText(QText(c.Designation));
    OhmEdit->setText(QText(IntToText(c.Resistance)));
    CheckBox1->setChecked(c.Default);
}

bool TManageControllersDlg::CommitFields()
{
    return Controllers().Change(m_index, Name20(NameEdit), ByteOf(OhmEdit), CheckBox1->isChecked());
}

void TManageControllersDlg::AddFromFields()
{
    Controllers().Add(Name20(NameEdit), ByteOf(OhmEdit), CheckBox1->isChecked());
}

int TManageControllersDlg::FindEnteredRecord() const
{
    // Matches on designation and resistance. The resistance is read with ByteOf, so the edit must
    // hold 0..255.
    return Controllers().FindByName(Name20(NameEdit), ByteOf(OhmEdit));
}

void TManageControllersDlg::BuildReport(TGenericReport& report) const { BuildControllersReport(report, TrackRecords()); }

// Gears.

TManageGearsDlg::TManageGearsDlg(QWidget* parent)
    : TTableDialog(parent, {.helpContext = kHelpGears,
                            .usage = TMasterDataKind::Gear,
                            .pluralGroup = "Main",
                            .pluralKey = "GearRatios",
                            .fastLapsFilter = &TFastLapsPreselection::Gear})
{
    NameLabel = new QLabel(this);
    NameEdit = NameEditOf(this);
    PrimLabel = new QLabel(this);
    PrimEdit = NumberEditOf(this);
    SecLabel = new QLabel(this);
    SecEdit = NumberEditOf(this);
    CheckBox1 = new TmxFlatCheckBox(this);
    AddField(NameLabel, NameEdit);
    AddField(PrimLabel, PrimEdit);
    AddField(SecLabel, SecEdit);
    AddFieldWidget(CheckBox1);
    TranslateCaptions();
}

void TManageGearsDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    setWindowTitle(Msg("Main", "GearRatios"));
    Label6->setText(Msg("ManageGearsDlg", "GearRatioLong"));
    NameLabel->setText(Msg("ManageControllersDlg", "Designation"));
    PrimLabel->setText(Msg("ManageGearsDlg", "PrimGear"));
    SecLabel->setText(Msg("ManageGearsDlg", "SecGear"));
    CheckBox1->setText(Msg("ChampionshipsDlg", "Default"));
}

TMasterDataDialog::TCheck TManageGearsDlg::Check() const
{
    // Primary before secondary, so the first bad ratio is the one reported.
    if (TCheck c = ByteCheck(PrimEdit); !c.Passed())
        return c;
    return ByteCheck(SecEdit);
}

void TManageGearsDlg::ShowFields()
{
    const TGear& g = Gears().Items(m_index);
    NameEdit->setText(QText(g.Designation));
    PrimEdit->setText(QText(IntToText(g.Primary)));
    SecEdit->setText(QText(IntToText(g.Secondary)));
    CheckBox1->setChecked(g.Default);
}

bool TManageGearsDlg::CommitFields()
{
    // Both ratios are read with ByteOf, relying on Check having passed for each.
    return Gears().Change(m_index, Name20(NameEdit), ByteOf(PrimEdit), ByteOf(SecEdit), CheckBox1->isChecked());
}

void TManageGearsDlg::AddFromFields()
{
    Gears().Add(Name20(NameEdit), ByteOf(PrimEdit), ByteOf(SecEdit), CheckBox1->isChecked());
}

// Matches by designation alone and ignores both ratios.
int TManageGearsDlg::FindEnteredRecord() const { return Gears().FindByName(Name20(NameEdit)); }
void TManageGearsDlg::BuildReport(TGenericReport& report) const { BuildGearsReport(report, TrackRecords()); }

} // namespace kv
