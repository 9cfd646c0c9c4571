/*
 * Builds and runs the two planner option dialogs: the track-editor display dialog and the general
 * options dialog. Each constructor creates its named widgets and layouts, connects the handlers
 * through ConnectGuarded, sets the captions and loads the controls from KVGlobals. showEvent loads
 * them again each time the dialog appears. OK calls Store, which gathers the controls into a
 * settings entry and passes it to the matching store function, then accepts the dialog. In the
 * display dialog, choosing a configuration, moving the border slider or confirming a grid colour
 * writes to KVGlobals at once, without waiting for OK.
 */
#include "planner/ui/PlannerOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "model/SectionStyle.h"
#include "planner/PlannerSettings.h"
#include "planner/ui/ManageTEStylesDlg.h"
#include "planner/ui/PlannerForms.h"

namespace kv {

namespace {

// The border slider runs from 1 to 20 percent; BorderBarChange stores value/100, so the stored
// border ranges from 0.01 to 0.20.
constexpr int kBorderMin = 1;
constexpr int kBorderMax = 20;
// The divisor that FillFromModel uses to turn CurveStep into a detail level.
constexpr int kDetailStep = 6;
constexpr int kEditChars = 8;

// Number edits grow with their dialog up to twice their width.
void CapWidths(std::initializer_list<TmxFlatEdit*> edits)
{
    // This must run after NumberEdit has set each edit's minimum width, because the cap is derived
    // from that width.
    for (TmxFlatEdit* e : edits)
        e->setMaximumWidth(e->minimumWidth() * 2);
}

// "text (unit):"
QString WithUnit(const QString& text, const std::string& unit)
{
    // For example, "Gap" with unit "cm" gives "Gap (cm):".
    return text + QStringLiteral(" (") + QString::fromStdString(unit) + QStringLiteral("):");
}

QString SmallLengthText(int32_t mm)
{
    // The stored value is in millimetres; GMA converts it to the small display unit before it is
    // rounded to one decimal.
    return LengthText(GMA().SmallLengthToDisplay(static_cast<float>(mm)));
}

void AddOkHelp(QVBoxLayout* root, TmxFlatButton* ok, TmxFlatButton* help)
{
    root->addLayout(ButtonRow({ok, help}, ok));
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace

// ---- display ------------------------------------------------------------------------------

TManageGlobalStylesDlg::TManageGlobalStylesDlg(QWidget* parent) : QDialog(parent, PlannerDialogFlags())
{
    setObjectName(QStringLiteral("ManageGlobalStylesDlg"));
    StyleGroup = Named(new QGroupBox(this), "StyleGroup");
    SelectStyleCombo = Named(new QComboBox(StyleGroup), "SelectStyleCombo");
    ManageTEStylesBtn = Named(new TmxFlatButton(StyleGroup), "ManageTEStylesBtn");
    BorderLitLabel = Named(new QLabel(StyleGroup), "BorderLitLabel");
    BorderBar = Named(new QSlider(Qt::Horizontal, StyleGroup), "BorderBar");
    BorderBar->setRange(kBorderMin, kBorderMax);
    BorderPercentLabel = Named(new QLabel(StyleGroup), "BorderPercentLabel");
    // The label is wide enough for three digits, so the row keeps its layout as the value changes
    // between 1 and 20.
    BorderPercentLabel->setMinimumWidth(BorderPercentLabel->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    auto* style = new QGridLayout(StyleGroup);
    style->addWidget(SelectStyleCombo, 0, 0, 1, 2);
    style->addWidget(ManageTEStylesBtn, 0, 2);
    style->addWidget(BorderLitLabel, 1, 0);
    style->addWidget(BorderBar, 1, 1);
    style->addWidget(BorderPercentLabel, 1, 2);
    // Column 1 holds the slider, so any extra width goes to it.
    style->setColumnStretch(1, 1);

    VisGroup = Named(new QGroupBox(this), "VisGroup");
    auto* vis = new QVBoxLayout(VisGroup);
    // Creates a named check box inside group g and adds it to that group's vertical layout.
    auto check = [](QGroupBox* g, QVBoxLayout* l, const char* name) {
        auto* c = Named(new QCheckBox(g), name);
        l->addWidget(c);
        return c;
    };
    DrawingSectionsCheck = check(VisGroup, vis, "DrawingSectionsCheck");
    DrawingCurbsCheck = check(VisGroup, vis, "DrawingCurbsCheck");
    DrawingFencesCheck = check(VisGroup, vis, "DrawingFencesCheck");
    DrawingLanesCheck = check(VisGroup, vis, "DrawingLanesCheck");
    AnnotationGroup = Named(new QGroupBox(this), "AnnotationGroup");
    auto* anno = new QVBoxLayout(AnnotationGroup);
    SectionAnnotationCheck = check(AnnotationGroup, anno, "SectionAnnotationCheck");
    FreeAnnotationCheck = check(AnnotationGroup, anno, "FreeAnnotationCheck");
    // The stretch keeps the two annotation checks at the top, next to the taller column of four
    // visibility checks.
    anno->addStretch(1);

    RasterGroup = Named(new QGroupBox(this), "RasterGroup");
    UseRasterCheck = Named(new QCheckBox(RasterGroup), "UseRasterCheck");
    // The two radios share this group box as parent, which makes them exclusive of each other.
    RasterPriorityRadio = Named(new QGroupBox(RasterGroup), "RasterPriorityRadio");
    RasterAboveRadio = Named(new QRadioButton(RasterPriorityRadio), "RasterAboveRadio");
    RasterBelowRadio = Named(new QRadioButton(RasterPriorityRadio), "RasterBelowRadio");
    auto* priority = new QVBoxLayout(RasterPriorityRadio);
    priority->addWidget(RasterAboveRadio);
    priority->addWidget(RasterBelowRadio);
    RasterColorLabel = Named(new QLabel(RasterGroup), "RasterColorLabel");
    RasterColorBtn = Named(new TColorButton(RasterGroup), "RasterColorBtn");
    RasterSizeLabel = Named(new QLabel(RasterGroup), "RasterSizeLabel");
    RasterEditX = NumberEdit(RasterGroup, "RasterEditX", kEditChars);
    RasterEditY = NumberEdit(RasterGroup, "RasterEditY", kEditChars);
    RasterOffsetLabel = Named(new QLabel(RasterGroup), "RasterOffsetLabel");
    RasterOffsetEditX = NumberEdit(RasterGroup, "RasterOffsetEditX", kEditChars);
    RasterOffsetEditY = NumberEdit(RasterGroup, "RasterOffsetEditY", kEditChars);
    CapWidths({RasterEditX, RasterEditY, RasterOffsetEditX, RasterOffsetEditY});
    auto* raster = new QGridLayout(RasterGroup);
    raster->addWidget(UseRasterCheck, 0, 0, 1, 3);
    // The priority box spans rows 1 to 3 in column 0; each X/Y pair sits in columns 2 and 3.
    raster->addWidget(RasterPriorityRadio, 1, 0, 3, 1);
    raster->addWidget(RasterColorLabel, 1, 1);
    raster->addWidget(RasterColorBtn, 1, 2);
    raster->addWidget(RasterSizeLabel, 2, 1);
    raster->addWidget(RasterEditX, 2, 2);
    raster->addWidget(RasterEditY, 2, 3);
    raster->addWidget(RasterOffsetLabel, 3, 1);
    raster->addWidget(RasterOffsetEditX, 3, 2);
    raster->addWidget(RasterOffsetEditY, 3, 3);

    DetailGroup = Named(new QGroupBox(this), "DetailGroup");
    DetailHighRadio = Named(new QRadioButton(DetailGroup), "DetailHighRadio");
    DetailLowRadio = Named(new QRadioButton(DetailGroup), "DetailLowRadio");
    auto* detail = new QHBoxLayout(DetailGroup);
    detail->addWidget(DetailHighRadio);
    detail->addWidget(DetailLowRadio);
    detail->addStretch(1);

    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    auto* root = new QVBoxLayout(this);
    root->addWidget(StyleGroup);
    auto* switches = new QHBoxLayout;
    switches->addWidget(VisGroup, 1);
    switches->addWidget(AnnotationGroup, 1);
    root->addLayout(switches);
    root->addWidget(RasterGroup);
    root->addWidget(DetailGroup);
    AddOkHelp(root, OKBtn, HelpBtn);

    // activated fires only on a user choice. The combo index is converted to the one-based config
    // number that FillConfigCombo undoes, so index 0 becomes config 1.
    ConnectGuarded(SelectStyleCombo, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(i + 1);
    });
    // The nested dialog can change the list of configuration names, so the combo is refilled
    // afterwards; FillConfigCombo then reselects the current config.
    ConnectGuarded(ManageTEStylesBtn, &QPushButton::clicked, this, [this] {
        TManageTEStylesDlg dlg(this);
        RunModal(dlg);
        FillStyleCombo();
    });
    // FillFromModel blocks this signal, so only the user's slider moves write DrawingBorder.
    ConnectGuarded(BorderBar, &QSlider::valueChanged, this, [this] { BorderBarChange(); });
    ConnectGuarded(UseRasterCheck, &QCheckBox::toggled, this, [this] { UseRasterCheckClick(); });
    // A confirmed colour goes to KVGlobals at once; Store does not write the grid colour.
    ConnectGuarded(RasterColorBtn, &QAbstractButton::clicked, this, [this] {
        if (const auto c = RasterColorBtn->Choose())
            KVGlobals().RasterColor = *c;
    });
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        // The settings are stored before accept() closes the dialog.
        Store();
        accept();
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
    FillFromModel();
}

void TManageGlobalStylesDlg::TranslateCaptions()
{
    // One message serves as both the window title and the style group's title.
    const QString title = Msg("ManageGlobalStylesDlg", "TrackDisplay");
    setWindowTitle(title);
    StyleGroup->setTitle(title);
    ManageTEStylesBtn->setText(MsgEllipsis("ManageGlobalStylesDlg", "DisplayConfig"));
    BorderLitLabel->setText(Msg("ManageGlobalStylesDlg", "BorderWidthPerc"));
    VisGroup->setTitle(Msg("ManageGlobalStylesDlg", "EditorVis"));
    DrawingSectionsCheck->setText(Msg("Main", "TrackSections"));
    DrawingCurbsCheck->setText(Msg("Main", "TrackBorders"));
    DrawingFencesCheck->setText(Msg("Main", "Fences"));
    DrawingLanesCheck->setText(Msg("EditTrackDlg", "Lanes"));
    AnnotationGroup->setTitle(Msg("ManageGlobalStylesDlg", "Annotations"));
    SectionAnnotationCheck->setText(Msg("Main", "TrackSections"));
    FreeAnnotationCheck->setText(Msg("Main", "FreeAnnos"));
    RasterGroup->setTitle(Msg("ManageGlobalStylesDlg", "Grid"));
    UseRasterCheck->setText(Msg("ManageGlobalStylesDlg", "Grid"));
    RasterPriorityRadio->setTitle(Msg("ManageGlobalStylesDlg", "GridPriority"));
    RasterAboveRadio->setText(Msg("ManageGlobalStylesDlg", "above"));
    RasterBelowRadio->setText(Msg("ManageGlobalStylesDlg", "below"));
    RasterColorLabel->setText(Msg("ManageGlobalStylesDlg", "Color"));
    // The grid size and the grid offset share the small length unit.
    const std::string unit = GMA().SmallLengthUnitText();
    RasterSizeLabel->setText(WithUnit(Msg("ManageGlobalStylesDlg", "GridSize"), unit));
    RasterOffsetLabel->setText(WithUnit(Msg("ManageGlobalStylesDlg", "GridOffset"), unit));
    DetailGroup->setTitle(Msg("ManageGlobalStylesDlg", "details"));
    DetailHighRadio->setText(Msg("ManageGlobalStylesDlg", "high"));
    DetailLowRadio->setText(Msg("ManageGlobalStylesDlg", "low"));
    // The OK and Help captions come from other dialogs' message sections.
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TManageGlobalStylesDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loading again on each show picks up settings changed since construction, including changes
    // made while the dialog was closed.
    GuardedCall([this] { FillFromModel(); });
}

void TManageGlobalStylesDlg::FillStyleCombo()
{
    FillConfigCombo(*SelectStyleCombo);
}

void TManageGlobalStylesDlg::FillFromModel()
{
    const TKVGlobals& g = KVGlobals();
    FillStyleCombo();
    DrawingSectionsCheck->setChecked(g.DrawingSections);
    DrawingCurbsCheck->setChecked(g.DrawingCurbs);
    DrawingFencesCheck->setChecked(g.DrawingFences);
    DrawingLanesCheck->setChecked(g.DrawingLanes);
    SectionAnnotationCheck->setChecked(g.SectionAnnotation);
    FreeAnnotationCheck->setChecked(g.FreeAnnotation);
    {
        // Without the blocker, setValue would run BorderBarChange and write back a rounded,
        // clamped value. For example, 0.057 would become 6 and be stored as 0.06, and 0.25 would
        // be clamped to 20 and stored as 0.20.
        const QSignalBlocker quiet(BorderBar);
        BorderBar->setValue(static_cast<int>(std::lround(g.DrawingBorder * 100.0f)));
    }
    // The label is set by hand here, because the blocked slider did not update it.
    BorderPercentLabel->setText(QString::number(BorderBar->value()));
    {
        // The enabling follows below; the toggle's handler is for the user.
        const QSignalBlocker quiet(UseRasterCheck);
        UseRasterCheck->setChecked(g.UseRaster);
    }
    (g.RasterPriority != 0 ? RasterBelowRadio : RasterAboveRadio)->setChecked(true);
    RasterEditX->setText(SmallLengthText(g.RasterWidthX));
    RasterEditY->setText(SmallLengthText(g.RasterWidthY));
    RasterOffsetEditX->setText(SmallLengthText(g.RasterOffsetX));
    RasterOffsetEditY->setText(SmallLengthText(g.RasterOffsetY));
    RasterColorBtn->SetColor(g.RasterColor);
    (g.CurveStep / kDetailStep - 1 == 1 ? DetailLowRadio : DetailHighRadio)->setChecked(true);
    // The toggled signal was blocked above, so the enabling of the grid controls is applied here
    // directly.
    UseRasterCheckClick();
}

void TManageGlobalStylesDlg::UseRasterCheckClick()
{
    const bool on = UseRasterCheck->isChecked();
    // Every grid control follows the check box except the check box itself.
    for (QWidget* w : std::initializer_list<QWidget*>{RasterPriorityRadio, RasterColorLabel, RasterColorBtn,
                                                      RasterSizeLabel, RasterEditX, RasterEditY, RasterOffsetLabel,
                                                      RasterOffsetEditX, RasterOffsetEditY})
        w->setEnabled(on);
}

void TManageGlobalStylesDlg::BorderBarChange()
{
    // A slider value of 7 is stored as 0.07.
    KVGlobals().DrawingBorder = static_cast<float>(BorderBar->value()) / 100.0f;
    BorderPercentLabel->setText(QString::number(BorderBar->value()));
}

void TManageGlobalStylesDlg::Store()
{
    TDisplaySettingsEntry entry;
    entry.DrawingSections = DrawingSectionsCheck->isChecked();
    entry.DrawingCurbs = DrawingCurbsCheck->isChecked();
    entry.DrawingFences = DrawingFencesCheck->isChecked();
    entry.DrawingLanes = DrawingLanesCheck->isChecked();
    entry.SectionAnnotation = SectionAnnotationCheck->isChecked();
    entry.FreeAnnotation = FreeAnnotationCheck->isChecked();
    entry.UseRaster = UseRasterCheck->isChecked();
    // "Below" is stored as 1 and "above" as 0, matching FillFromModel.
    entry.RasterPriority = RasterBelowRadio->isChecked() ? 1 : 0;
    // Each number goes into the entry as ReadNumber's optional result, which is empty when the
    // text is blank or does not read.
    entry.RasterWidthX = ReadNumber(RasterEditX->text());
    entry.RasterWidthY = ReadNumber(RasterEditY->text());
    entry.RasterOffsetX = ReadNumber(RasterOffsetEditX->text());
    entry.RasterOffsetY = ReadNumber(RasterOffsetEditY->text());
    entry.LowDetail = DetailLowRadio->isChecked();
    // A true result from StoreDisplaySettings shows the "OneVis" error message. Store still
    // returns normally, so the OK handler accepts the dialog afterwards.
    if (StoreDisplaySettings(KVGlobals(), entry))
        ShowMessage(GMA().GetMessage("Main", "OneVis"), TMsgDlgType::Error, MsgButtons::OK);
}

// ---- planner options -------------------------------------------------------------------------

TManageGlobalsDlg::TManageGlobalsDlg(QWidget* parent) : QDialog(parent, PlannerDialogFlags())
{
    setObjectName(QStringLiteral("ManageGlobalsDlg"));
    ShowOnlyOwnedSectionsCheck = Named(new QCheckBox(this), "ShowOnlyOwnedSectionsCheck");
    CurbStartLengthLabel = Named(new QLabel(this), "CurbStartLengthLabel");
    CurbStartLengthEdit = NumberEdit(this, "CurbStartLengthEdit", kEditChars);
    CurbEndLengthLabel = Named(new QLabel(this), "CurbEndLengthLabel");
    CurbEndLengthEdit = NumberEdit(this, "CurbEndLengthEdit", kEditChars);
    MaxAllowedTrackDistLabel = Named(new QLabel(this), "MaxAllowedTrackDistLabel");
    MaxAllowedTrackDistEdit = NumberEdit(this, "MaxAllowedTrackDistEdit", kEditChars);
    CapWidths({CurbStartLengthEdit, CurbEndLengthEdit, MaxAllowedTrackDistEdit});
    SelectCurvedSectionsLabel = Named(new QLabel(this), "SelectCurvedSectionsLabel");
    SelectCurvedSectionsCombo = Named(new QComboBox(this), "SelectCurvedSectionsCombo");
    ManageStylesBtn = Named(new TmxFlatButton(this), "ManageStylesBtn");
    // With auto-default off, pressing Enter while this button has focus does not open the display
    // dialog instead of triggering OK.
    ManageStylesBtn->setAutoDefault(false);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    auto* grid = new QGridLayout;
    grid->addWidget(ShowOnlyOwnedSectionsCheck, 0, 0, 1, 2);
    grid->addWidget(CurbStartLengthLabel, 1, 0);
    grid->addWidget(CurbStartLengthEdit, 1, 1);
    grid->addWidget(CurbEndLengthLabel, 2, 0);
    grid->addWidget(CurbEndLengthEdit, 2, 1);
    grid->addWidget(MaxAllowedTrackDistLabel, 3, 0);
    grid->addWidget(MaxAllowedTrackDistEdit, 3, 1);
    grid->addWidget(SelectCurvedSectionsLabel, 4, 0);
    grid->addWidget(SelectCurvedSectionsCombo, 4, 1);
    // AlignLeft keeps the button at its own width instead of filling the grid cell.
    grid->addWidget(ManageStylesBtn, 5, 0, Qt::AlignLeft);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    AddOkHelp(root, OKBtn, HelpBtn);

    // The display dialog runs modally on top of this one and stores its own settings with its own
    // OK, independently of this dialog's OK.
    ConnectGuarded(ManageStylesBtn, &QPushButton::clicked, this, [this] {
        TManageGlobalStylesDlg dlg(this);
        RunModal(dlg);
    });
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
    FillFromModel();
}

void TManageGlobalsDlg::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "GeneralOptions"));
    ShowOnlyOwnedSectionsCheck->setText(Msg("ManageGlobalsDlg", "ShowOnlyUsedSections"));
    // The curb lengths use the larger length unit, while the start-finish gap below uses the small
    // unit.
    const std::string large = GMA().LengthMmUnitText();
    CurbStartLengthLabel->setText(WithUnit(Msg("ManageGlobalsDlg", "BorderBefCorners"), large));
    CurbEndLengthLabel->setText(WithUnit(Msg("ManageGlobalsDlg", "BorderAftCorners"), large));
    MaxAllowedTrackDistLabel->setText(
        WithUnit(Msg("ManageGlobalsDlg", "MaxGap"), GMA().SmallLengthUnitText()));
    SelectCurvedSectionsLabel->setText(Msg("ManageGlobalsDlg", "SelectCurvedSections"));
    // Clearing the combo loses its selection, so the index is saved first. On the first call the
    // combo is empty and the index is -1, which std::max turns into 0.
    const int choice = SelectCurvedSectionsCombo->currentIndex();
    SelectCurvedSectionsCombo->clear();
    SelectCurvedSectionsCombo->addItem(Msg("ManageGlobalsDlg", "ByArc"));
    SelectCurvedSectionsCombo->addItem(Msg("ManageGlobalsDlg", "ByCurbAvailability"));
    SelectCurvedSectionsCombo->setCurrentIndex(std::max(choice, 0));
    ManageStylesBtn->setText(MsgEllipsis("Main", "Display"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TManageGlobalsDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    GuardedCall([this] { FillFromModel(); });
}

void TManageGlobalsDlg::FillFromModel()
{
    const TKVGlobals& g = KVGlobals();
    ShowOnlyOwnedSectionsCheck->setChecked(g.ShowOnlyOwnedSections);
    // The curb lengths are kept in millimetres and converted to the display unit before they are
    // shown.
    CurbStartLengthEdit->setText(LengthText(GMA().LengthMmToDisplay(g.CurbStartLength)));
    CurbEndLengthEdit->setText(LengthText(GMA().LengthMmToDisplay(g.CurbEndLength)));
    MaxAllowedTrackDistEdit->setText(SmallLengthText(g.MaxAllowedTrackDist));
    // Only a value of 1 selects the second choice; any other stored value shows the first.
    SelectCurvedSectionsCombo->setCurrentIndex(g.SelectCurvedSections == 1 ? 1 : 0);
}

void TManageGlobalsDlg::Store()
{
    TPlannerOptionsEntry entry;
    entry.ShowOnlyOwnedSections = ShowOnlyOwnedSectionsCheck->isChecked();
    // The curb lengths are passed on in display units, as typed, and an edit that does not read
    // gives an empty value.
    entry.CurbStartLength = ReadNumber(CurbStartLengthEdit->text());
    entry.CurbEndLength = ReadNumber(CurbEndLengthEdit->text());
    entry.MaxAllowedTrackDist = ReadNumber(MaxAllowedTrackDistEdit->text());
    // The combo index, 0 or 1, becomes the SelectCurvedSections value, the same mapping that
    // FillFromModel reads back.
    entry.SelectCurvedSections = SelectCurvedSectionsCombo->currentIndex();
    StorePlannerOptions(KVGlobals(), entry);
}

} // namespace kv
