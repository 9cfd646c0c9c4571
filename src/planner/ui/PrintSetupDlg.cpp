/*
 * A modal print set-up offering three print modes: one page with a content choice, a raster of
 * columns and rows, or a number of parts. It also sets the border percent and display
 * configuration and owns the QPrinter that prints with these choices. Every non-spontaneous show
 * refills the controls from the globals and the printer. Radio toggles and slider moves go through
 * UpdateModeControls and the *Change handlers, which enable only the active mode's controls and
 * keep each number label in step with its bar. With row suggestion on, each column change
 * recomputes the rows, lowering the columns until a row count fits. The border is written to the
 * globals at once, the content choice is written on close, and OK first checks the print file.
 */
#include "planner/ui/PrintSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PrintTarget.h"
#include "planner/LayoutPrinting.h"
#include "planner/ui/PlannerForms.h"
#include "planner/ui/PlannerOptionsDlg.h"

namespace kv {

namespace {

constexpr const char* kGroup = "PrintSetupDialog";
// Border bar range in percent of the sheet; the bar stores whole percents only.
constexpr int kMinBorderPercent = 1;
constexpr int kMaxBorderPercent = 10;
// Divisor from bar percent to the stored fraction: a bar at 5 gives 0.05.
constexpr int kPercent = 100;

// Page step 1 makes a click on the track move one step; the bar starts at its low end.
QSlider* Bar(QWidget* parent, const char* name, int low, int high)
{
    auto* bar = Named(new QSlider(Qt::Horizontal, parent), name);
    bar->setRange(low, high);
    bar->setPageStep(1);
    bar->setValue(low);
    return bar;
}

QLabel* NumberLabel(QWidget* parent, const char* name)
{
    auto* label = Named(new QLabel(parent), name);
    // Reserves the width of three digits so that a changing number does not resize the fixed-size
    // dialog.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    return label;
}

// Blocks valueChanged so setting a bar from code runs no change handler; callers update the
// matching label themselves. In SuggestLowering this also keeps HorCountBarChange from
// re-entering.
void SetBar(QSlider* bar, int value)
{
    const QSignalBlocker block(bar);
    bar->setValue(value);
}

} // namespace

TPrintSetupDialog::TPrintSetupDialog(QWidget* parent) : QDialog(parent, PlannerDialogFlags())
{
    setObjectName(QStringLiteral("PrintSetupDialog"));
    // Pages are measured on the whole sheet: the border of the set-up is
    // the only margin, counted from the paper's edges.
    m_printer.setFullPage(true);
    PrintSettingsGroup = Named(new QGroupBox(this), "PrintSettingsGroup");
    OnePageRadio = Named(new QRadioButton(PrintSettingsGroup), "OnePageRadio");
    RasterRadio = Named(new QRadioButton(PrintSettingsGroup), "RasterRadio");
    PartRadio = Named(new QRadioButton(PrintSettingsGroup), "PartRadio");
    // Checked before the toggled handlers are connected; the constructor's last step brings the
    // controls in line.
    OnePageRadio->setChecked(true);
    auto* modes = new QHBoxLayout(PrintSettingsGroup);
    modes->addWidget(OnePageRadio);
    modes->addWidget(RasterRadio);
    modes->addWidget(PartRadio);
    modes->addStretch(1);

    OnePageGroup = Named(new TmxFlatRadioGroup(this), "OnePageGroup");

    RasterGroup = Named(new QGroupBox(this), "RasterGroup");
    HorCountStatLabel = Named(new QLabel(RasterGroup), "HorCountStatLabel");
    HorCountBar = Bar(RasterGroup, "HorCountBar", 1, kMaxRasterColumns);
    HorCountLabel = NumberLabel(RasterGroup, "HorCountLabel");
    VerCountStatLabel = Named(new QLabel(RasterGroup), "VerCountStatLabel");
    VerCountBar = Bar(RasterGroup, "VerCountBar", 1, kMaxRasterRows);
    VerCountLabel = NumberLabel(RasterGroup, "VerCountLabel");
    CalcRowsCheck = Named(new QCheckBox(RasterGroup), "CalcRowsCheck");
    auto* raster = new QGridLayout(RasterGroup);
    raster->addWidget(HorCountStatLabel, 0, 0);
    raster->addWidget(HorCountBar, 0, 1);
    raster->addWidget(HorCountLabel, 0, 2);
    raster->addWidget(VerCountStatLabel, 1, 0);
    raster->addWidget(VerCountBar, 1, 1);
    raster->addWidget(VerCountLabel, 1, 2);
    raster->addWidget(CalcRowsCheck, 2, 0, 1, 3);
    raster->setColumnStretch(1, 1);

    PartGroup = Named(new QGroupBox(this), "PartGroup");
    PartCountStatLabel = Named(new QLabel(PartGroup), "PartCountStatLabel");
    PartCountBar = Bar(PartGroup, "PartCountBar", kMinPrintParts, kMaxPrintParts);
    PartCountLabel = NumberLabel(PartGroup, "PartCountLabel");
    auto* part = new QGridLayout(PartGroup);
    part->addWidget(PartCountStatLabel, 0, 0);
    part->addWidget(PartCountBar, 0, 1);
    part->addWidget(PartCountLabel, 0, 2);
    part->setColumnStretch(1, 1);

    PrinterBtn = Named(new TmxFlatButton(this), "PrinterBtn");
    PrinterOrientLabel = Named(new QLabel(this), "PrinterOrientLabel");
    PrintFileLabel = Named(new QLabel(this), "PrintFileLabel");
    Label1 = Named(new QLabel(this), "Label1");
    BorderBar = Bar(this, "BorderBar", kMinBorderPercent, kMaxBorderPercent);
    BorderPercentLabel = NumberLabel(this, "BorderPercentLabel");
    Label1->setBuddy(BorderBar);
    Label2 = Named(new QLabel(this), "Label2");
    StyleSelectCombo = Named(new QComboBox(this), "StyleSelectCombo");
    Label2->setBuddy(StyleSelectCombo);
    StyleBtn = Named(new TmxFlatButton(this), "StyleBtn");
    auto* page = new QGridLayout;
    page->addWidget(PrinterBtn, 0, 0);
    page->addWidget(PrinterOrientLabel, 0, 1, 1, 2);
    page->addWidget(PrintFileLabel, 1, 0, 1, 3);
    page->addWidget(Label1, 2, 0);
    page->addWidget(BorderBar, 2, 1);
    page->addWidget(BorderPercentLabel, 2, 2);
    page->addWidget(Label2, 3, 0);
    page->addWidget(StyleSelectCombo, 3, 1);
    page->addWidget(StyleBtn, 3, 2);
    page->setColumnStretch(1, 1);

    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    OKBtn->SetModalResult(ModalResult::OK);
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    CancelBtn->SetModalResult(ModalResult::Cancel);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");

    auto* root = new QVBoxLayout(this);
    root->addWidget(PrintSettingsGroup);
    root->addWidget(OnePageGroup);
    root->addWidget(RasterGroup);
    root->addWidget(PartGroup);
    root->addLayout(page);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    root->setSizeConstraint(QLayout::SetFixedSize);

    // toggled fires for the button turning off as well as the one turning on; acting only on `on`
    // updates once per switch.
    for (QRadioButton* r : {OnePageRadio, RasterRadio, PartRadio})
        ConnectGuarded(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                UpdateModeControls();
        });
    ConnectGuarded(HorCountBar, &QSlider::valueChanged, this, [this] { HorCountBarChange(); });
    ConnectGuarded(VerCountBar, &QSlider::valueChanged, this, [this] { VerCountBarChange(); });
    ConnectGuarded(PartCountBar, &QSlider::valueChanged, this, [this] { PartCountBarChange(); });
    ConnectGuarded(CalcRowsCheck, &QCheckBox::toggled, this, [this] { CalcRowsCheckClick(); });
    ConnectGuarded(BorderBar, &QSlider::valueChanged, this, [this] { BorderBarChange(); });
    // activated fires only on user choice, not while the combo is filled. Row i selects
    // configuration i + 1, so the first row selects 1.
    ConnectGuarded(StyleSelectCombo, &QComboBox::activated, this, [](int i) {
        if (i >= 0)
            KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(i + 1);
    });
    ConnectGuarded(StyleBtn, &QPushButton::clicked, this, [this] {
        TManageGlobalStylesDlg dlg(this);
        RunModal(dlg);
        // Refilled after the style dialog so that configurations changed there show in the combo.
        FillStyleCombo();
    });
    ConnectGuarded(PrinterBtn, &QPushButton::clicked, this, [this] { PrinterBtnClick(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });

    SetTexts();
    // Applied after SetTexts, which sets the item index itself. The stored mode is clamped to
    // GraphicsAndPartList.
    OnePageGroup->SetItemIndex(std::min<int>(KVGlobals().PrintOnePageMode, GraphicsAndPartList));
    UpdateModeControls();
}

void TPrintSetupDialog::SetTexts()
{
    const QString print = Msg("Main", "Print");
    setWindowTitle(print);
    PrintSettingsGroup->setTitle(print);
    PrinterBtn->setText(MsgEllipsis("GenericReportDlg", "SetupPrinter"));
    Label2->setText(Msg("ManageGlobalStylesDlg", "DisplayConfig"));
    StyleBtn->setText(MsgEllipsis("Main", "Display"));
    Label1->setText(Msg("GenericReportDlg", "NonPrintableAreaPercent"));
    OnePageRadio->setText(Msg(kGroup, "OnePage"));
    RasterRadio->setText(Msg(kGroup, "Raster"));
    PartRadio->setText(Msg(kGroup, "LayoutSection"));
    const QString content = Msg(kGroup, "Content");
    OnePageGroup->setTitle(content);
    OnePageGroup->SetItems({Msg(kGroup, "GFXOnly"), Msg(kGroup, "TextOnly"), Msg(kGroup, "GFXAndText")});
    OnePageGroup->SetItemIndex(GraphicsAndPartList);
    RasterGroup->setTitle(content);
    HorCountStatLabel->setText(Msg(kGroup, "NumCols"));
    VerCountStatLabel->setText(Msg(kGroup, "NumRows"));
    CalcRowsCheck->setText(Msg(kGroup, "SuggestNumRows"));
    PartGroup->setTitle(content);
    PartCountStatLabel->setText(Msg("GenericReportDlg", "NumPages"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    ShowOrientation();
    ShowPrintFile();
}

int TPrintSetupDialog::Content() const
{
    return OnePageGroup->ItemIndex();
}

// The bar's percent as a fraction: 3 gives 0.03.
float TPrintSetupDialog::Border() const
{
    return static_cast<float>(BorderBar->value()) / kPercent;
}

int TPrintSetupDialog::Columns() const
{
    return HorCountBar->value();
}

int TPrintSetupDialog::Rows() const
{
    return VerCountBar->value();
}

int TPrintSetupDialog::Parts() const
{
    return PartCountBar->value();
}

void TPrintSetupDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows made by the program refill the controls, not ones the window system reports.
    if (!e->spontaneous())
        GuardedCall([this] { FillFromModel(); });
}

void TPrintSetupDialog::FillFromModel()
{
    FillStyleCombo();
    ShowOrientation();
    ShowPrintFile();
    UpdateModeControls();
    // A stored border outside the bar's range (the default 0.2 among them)
    // is shown and printed as the nearest the bar offers; the setting itself
    // changes only when the user moves the bar.
    const int percent = NearestBorderPercent(KVGlobals().PrintBorder);
    SetBar(BorderBar, percent);
    // Set by hand because SetBar blocked BorderBarChange.
    BorderPercentLabel->setText(QString::number(percent));
}

void TPrintSetupDialog::Store()
{
    // An empty selection (index -1) is stored as 0.
    KVGlobals().PrintOnePageMode = static_cast<uint8_t>(std::max(OnePageGroup->ItemIndex(), 0));
}

void TPrintSetupDialog::done(int result)
{
    // The printer's file stays from print to print: one the user did not
    // pick just now is replaced only when the user says so, and on No the
    // set-up stays for another choice.
    if (result == ModalResult::OK && !MayPrintTo(m_printer, m_chosenPrintFile))
        return;
    // The content choice is kept however the dialog closes.
    Store();
    // Cleared so the next opening treats the printer's file as not freshly picked.
    m_chosenPrintFile.clear();
    QDialog::done(result);
}

void TPrintSetupDialog::FillStyleCombo()
{
    FillConfigCombo(*StyleSelectCombo);
}

void TPrintSetupDialog::ShowOrientation()
{
    PrinterOrientLabel->setText(m_printer.pageLayout().orientation() == QPageLayout::Landscape
                                    ? Msg("GenericReportDlg", "Landscape")
                                    : Msg("GenericReportDlg", "Portrait"));
}

void TPrintSetupDialog::ShowPrintFile()
{
    // No wider than the print modes above it, so that a long path never widens the dialog.
    ShowPrintTarget(*PrintFileLabel, m_printer, PrintSettingsGroup->sizeHint().width());
}

bool TPrintSetupDialog::RasterMode() const
{
    return RasterRadio->isChecked();
}

// The raster controls are enabled first, then CalcRowsCheckClick may disable the row controls
// again while suggestion is on. The three calls refresh every label, and with suggestion on the
// column call recomputes the rows.
void TPrintSetupDialog::UpdateModeControls()
{
    const bool raster = RasterMode();
    const bool parts = PartRadio->isChecked();
    OnePageGroup->setEnabled(OnePageRadio->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{RasterGroup, HorCountBar, HorCountLabel, HorCountStatLabel,
                                                      VerCountStatLabel, VerCountLabel, VerCountBar, CalcRowsCheck})
        w->setEnabled(raster);
    CalcRowsCheckClick();
    for (QWidget* w : std::initializer_list<QWidget*>{PartGroup, PartCountStatLabel, PartCountLabel, PartCountBar})
        w->setEnabled(parts);
    HorCountBarChange();
    VerCountBarChange();
    PartCountBarChange();
}

// Returns false without a drawing, or when no row count is found for the current columns, page
// size and border. On success it sets the rows bar and its label.
bool TPrintSetupDialog::SuggestRowCount()
{
    if (!m_drawing)
        return false;
    const auto rows = kv::SuggestRowCount(*m_drawing, m_printer.width(), m_printer.height(), Border(),
                                          HorCountBar->value());
    if (!rows)
        return false;
    SetBar(VerCountBar, *rows);
    VerCountBarChange();
    return true;
}

void TPrintSetupDialog::SuggestLowering()
{
    // Stops at one column: a layout that needs more than eight rows even
    // then gets the most rows the raster has.
    while (!SuggestRowCount()) {
        if (HorCountBar->value() <= HorCountBar->minimum()) {
            if (m_drawing)
                SetBar(VerCountBar, VerCountBar->maximum());
            VerCountBarChange();
            break;
        }
        SetBar(HorCountBar, HorCountBar->value() - 1);
    }
    // Set here because the SetBar calls above blocked HorCountBarChange.
    HorCountLabel->setText(QString::number(HorCountBar->value()));
}

void TPrintSetupDialog::HorCountBarChange()
{
    HorCountLabel->setText(QString::number(HorCountBar->value()));
    // With suggestion on, every column change overrides any rows chosen before.
    if (CalcRowsCheck->isChecked())
        SuggestLowering();
}

void TPrintSetupDialog::VerCountBarChange()
{
    VerCountLabel->setText(QString::number(VerCountBar->value()));
}

void TPrintSetupDialog::PartCountBarChange()
{
    PartCountLabel->setText(QString::number(PartCountBar->value()));
}

void TPrintSetupDialog::CalcRowsCheckClick()
{
    const bool suggest = CalcRowsCheck->isChecked();
    // Rows are set by hand only in raster mode with suggestion off.
    const bool byHand = !suggest && RasterMode();
    for (QWidget* w : std::initializer_list<QWidget*>{VerCountStatLabel, VerCountLabel, VerCountBar})
        w->setEnabled(byHand);
    if (suggest)
        HorCountBarChange();
}

void TPrintSetupDialog::BorderBarChange()
{
    // Written at once, so a border moved before Cancel stays in the settings.
    KVGlobals().PrintBorder = static_cast<float>(BorderBar->value()) / kPercent;
    BorderPercentLabel->setText(QString::number(BorderBar->value()));
}

void TPrintSetupDialog::PrinterBtnClick()
{
    QPrintDialog PrintDialog1(&m_printer, this);
    if (RunModal(PrintDialog1) == QDialog::Accepted)
        m_chosenPrintFile = m_printer.outputFileName();
    ShowOrientation();
    ShowPrintFile();
    // The printer dialog can change the page, so the rows are suggested again for the new width
    // and height.
    UpdateModeControls();
}

} // namespace kv
