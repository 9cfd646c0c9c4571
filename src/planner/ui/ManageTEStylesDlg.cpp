/*
 * Edits the display configurations held in TTEStyles and the program-wide table colours in
 * KVGlobals. The current configuration is KVGlobals().CurrentDisplayConfig, a number counted from
 * 1. Current clamps that number to the list and writes it back, which is why handlers call it
 * before they read the number. Colour buttons write into the current configuration as soon as a
 * colour is returned, while the two widths are taken only by Store on OK. FillCombo rebuilds the
 * list and selects the current entry, ShowCurrent loads the controls from the current
 * configuration, and handlers that change the list call them in that order.
 */
#include "planner/ui/ManageTEStylesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "model/SectionStyle.h"
#include "planner/PlannerSettings.h"
#include "planner/ui/PlannerForms.h"

namespace kv {

namespace {

// Number of rows in the colour preview list; it also sets the list's fixed height.
constexpr int kPreviewRows = 4;

} // namespace

// Works on the program-wide configuration list.
TManageTEStylesDlg::TManageTEStylesDlg(QWidget* parent) : TManageTEStylesDlg(TEStyles(), parent) {}

TManageTEStylesDlg::TManageTEStylesDlg(TTEStyles& styles, QWidget* parent)
    : QDialog(parent, PlannerDialogFlags()), m_styles(styles)
{
    setObjectName(QStringLiteral("ManageTEStylesDlg"));
    ConfigGroup = Named(new QGroupBox(this), "ConfigGroup");
    SelectCombo = Named(new QComboBox(ConfigGroup), "SelectCombo");
    NewBtn = Named(new TmxFlatButton(ConfigGroup), "NewBtn");
    DelBtn = Named(new TmxFlatButton(ConfigGroup), "DelBtn");
    NameLabel = Named(new QLabel(ConfigGroup), "NameLabel");
    NameEdit = Named(new TmxFlatEdit(ConfigGroup), "NameEdit");
    NameEdit->setMaxLength(static_cast<int>(kConfigNameLength));
    ChangeNameBtn = Named(new TmxFlatButton(ConfigGroup), "ChangeNameBtn");
    auto* config = new QGridLayout(ConfigGroup);
    // Row 0 holds the list over two columns, then New and Delete; row 1 holds the name label, the
    // edit, and the rename button over the last two columns.
    config->addWidget(SelectCombo, 0, 0, 1, 2);
    config->addWidget(NewBtn, 0, 2);
    config->addWidget(DelBtn, 0, 3);
    config->addWidget(NameLabel, 1, 0);
    config->addWidget(NameEdit, 1, 1);
    config->addWidget(ChangeNameBtn, 1, 2, 1, 2);
    config->setColumnStretch(1, 1);

    ColorGroup = Named(new QGroupBox(this), "ColorGroup");
    auto label = [this](const char* name) { return Named(new QLabel(ColorGroup), name); };
    NormalLitLabel = label("NormalLitLabel");
    UnavailLitLabel = label("UnavailLitLabel");
    SelectedLabel = label("SelectedLabel");
    NormalLabel = label("NormalLabel");
    CurbLabel = label("CurbLabel");
    FenceLabel = label("FenceLabel");
    LineWidthLabel = label("LineWidthLabel");
    FenceWidthLabel = label("FenceWidthLabel");
    LanesLabel = label("LanesLabel");
    // Each button edits the field named by its member pointer, in whichever configuration is
    // current when it is clicked.
    TLHL = FieldButton("TLHL", &TTEStyle::SelectedColor);
    TLHLUnavail = FieldButton("TLHLUnavail", &TTEStyle::SelectedUnavailableColor);
    TLNormal = FieldButton("TLNormal", &TTEStyle::NormalColor);
    TLUnavail = FieldButton("TLUnavail", &TTEStyle::UnavailableColor);
    TLCurb = FieldButton("TLCurb", &TTEStyle::CurbColor);
    TLCurbUnavail = FieldButton("TLCurbUnavail", &TTEStyle::CurbUnavailableColor);
    TLFence = FieldButton("TLFence", &TTEStyle::FenceColor);
    // The edits take any small number so that a wrong one can be typed and
    // ignored on OK.
    auto width = [this](const char* name) {
        auto* s = Named(new QSpinBox(ColorGroup), name);
        s->setRange(0, 99);
        return s;
    };
    TLLineWidthEdit = width("TLLineWidthEdit");
    TLFenceWidthEdit = width("TLFenceWidthEdit");
    auto* colors = new QGridLayout(ColorGroup);
    colors->addWidget(NormalLitLabel, 0, 1, Qt::AlignCenter);
    colors->addWidget(UnavailLitLabel, 0, 2, Qt::AlignCenter);
    colors->addWidget(LineWidthLabel, 0, 3);
    // Kinds go in grid rows 1 to 4, below the heading row; the columns are label, normal colour,
    // unavailable colour and width, and nullptr leaves a cell empty.
    const std::array<std::array<QWidget*, 4>, 4> rows{{
        {SelectedLabel, TLHL, TLHLUnavail, nullptr},
        {NormalLabel, TLNormal, TLUnavail, TLLineWidthEdit},
        {CurbLabel, TLCurb, TLCurbUnavail, nullptr},
        {FenceLabel, TLFence, nullptr, TLFenceWidthEdit},
    }};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (QWidget* w = rows[static_cast<size_t>(r)][static_cast<size_t>(c)])
                colors->addWidget(w, r + 1, c, c == 0 || c == 3 ? Qt::Alignment() : Qt::AlignCenter);
    // The fence row's width label sits in column 4, beside the fence width edit in column 3.
    colors->addWidget(FenceWidthLabel, 4, 4);
    auto* lanes = new QHBoxLayout;
    lanes->addWidget(LanesLabel);
    // SlotCol holds 8 buttons, so kSlotColorCount may not exceed 8.
    for (int k = 0; k < kSlotColorCount; ++k) {
        SlotCol[static_cast<size_t>(k)] = SlotButton(k);
        lanes->addWidget(SlotCol[static_cast<size_t>(k)]);
    }
    lanes->addStretch(1);
    // The lane buttons span all five columns below the colour table.
    colors->addLayout(lanes, 5, 0, 1, 5);
    colors->setColumnStretch(4, 1);

    ColorizeTablesGroup = Named(new QGroupBox(this), "ColorizeTablesGroup");
    ColorizeTablesCheck = Named(new QCheckBox(ColorizeTablesGroup), "ColorizeTablesCheck");
    ColorizeTablesColor1 = Named(new TColorButton(ColorizeTablesGroup), "ColorizeTablesColor1");
    ColorizeTablesColor2 = Named(new TColorButton(ColorizeTablesGroup), "ColorizeTablesColor2");
    PreviewLitLabel = Named(new QLabel(ColorizeTablesGroup), "PreviewLitLabel");
    ListView1 = Named(new QTreeWidget(ColorizeTablesGroup), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::NoSelection);
    ListView1->setFocusPolicy(Qt::NoFocus);
    // Tall enough for the header and kPreviewRows rows: text height times 6 plus 12, so 16-pixel
    // text gives 108 pixels.
    ListView1->setFixedHeight(ListView1->fontMetrics().height() * (kPreviewRows + 2) + 12);
    auto* colorize = new QGridLayout(ColorizeTablesGroup);
    colorize->addWidget(ColorizeTablesCheck, 0, 0, 1, 3);
    colorize->addWidget(ColorizeTablesColor1, 1, 0);
    colorize->addWidget(ColorizeTablesColor2, 1, 1);
    colorize->addWidget(PreviewLitLabel, 0, 3);
    colorize->addWidget(ListView1, 1, 3, 2, 1);
    colorize->setColumnStretch(3, 1);

    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    auto* root = new QVBoxLayout(this);
    root->addWidget(ConfigGroup);
    root->addWidget(ColorGroup);
    root->addWidget(ColorizeTablesGroup);
    root->addLayout(ButtonRow({OKBtn, HelpBtn}, OKBtn));
    // The dialog takes its layout's size hint and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on a user's choice, not on setCurrentIndex, so FillCombo does not run
    // SelectComboChange.
    ConnectGuarded(SelectCombo, &QComboBox::activated, this, [this] { SelectComboChange(); });
    ConnectGuarded(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    ConnectGuarded(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    ConnectGuarded(ChangeNameBtn, &QPushButton::clicked, this, [this] { ChangeNameBtnClick(); });
    ConnectGuarded(ColorizeTablesCheck, &QCheckBox::clicked, this, [this] { ColorizeTablesCheckClick(); });
    // Both table colours write straight into the global setting and redraw the preview, taking
    // effect without OK.
    const std::pair<TColorButton*, TColor TKVGlobals::*> tableColors[] = {
        {ColorizeTablesColor1, &TKVGlobals::TableColor1}, {ColorizeTablesColor2, &TKVGlobals::TableColor2}};
    for (const auto& [button, field] : tableColors)
        ConnectGuarded(button, &QAbstractButton::clicked, this, [this, b = button, f = field] {
            if (const auto c = b->Choose()) {
                KVGlobals().*f = *c;
                BuildPreview();
            }
        });
    // OK stores the widths and closes; closing any other way keeps only the colours already
    // written.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
    FillFromModel();
}

TColorButton* TManageTEStylesDlg::FieldButton(const char* name, int32_t TTEStyle::*field)
{
    auto* b = Named(new TColorButton(ColorGroup), name);
    // Current() is called on each click, so the colour goes into the configuration current at that
    // time; the colour is written only when Choose returns one.
    ConnectGuarded(b, &QAbstractButton::clicked, this, [this, b, field] {
        if (const auto c = b->Choose())
            Current().*field = static_cast<int32_t>(*c);
    });
    return b;
}

TColorButton* TManageTEStylesDlg::SlotButton(int lane)
{
    // The object names run from SlotCol1 upwards, one above the lane index, so lane 0 is SlotCol1.
    auto* b = Named(new TColorButton(ColorGroup), QStringLiteral("SlotCol%1").arg(lane + 1));
    ConnectGuarded(b, &QAbstractButton::clicked, this, [this, b, lane] {
        if (const auto c = b->Choose())
            Current().SlotColors[static_cast<size_t>(lane)] = static_cast<int32_t>(*c);
    });
    return b;
}

void TManageTEStylesDlg::TranslateCaptions()
{
    setWindowTitle(Msg("ManageGlobalStylesDlg", "DisplayConfig"));
    ConfigGroup->setTitle(Msg("ManageGlobalStylesDlg", "DisplayConfig"));
    NewBtn->setText(Msg("ChampionshipsDlg", "New"));
    DelBtn->setText(Msg("ChampionshipsDlg", "Delete"));
    NameLabel->setText(Msg("ChampionshipsDlg", "Name"));
    ChangeNameBtn->setText(Msg("ManageTEStylesDlg", "ChangeName"));
    ColorGroup->setTitle(Msg("ManageTEStylesDlg", "ColAssignment"));
    NormalLitLabel->setText(Msg("ManageTEStylesDlg", "Normal"));
    UnavailLitLabel->setText(Msg("ManageTEStylesDlg", "Unavailable"));
    SelectedLabel->setText(Msg("ManageTEStylesDlg", "Selected"));
    NormalLabel->setText(Msg("ManageTEStylesDlg", "Normal"));
    CurbLabel->setText(Msg("Main", "TrackBorders"));
    FenceLabel->setText(Msg("Main", "Fences"));
    LineWidthLabel->setText(Msg("ManageTEStylesDlg", "LineWidth"));
    FenceWidthLabel->setText(Msg("ManageTEStylesDlg", "LineWidth"));
    LanesLabel->setText(Msg("EditTrackDlg", "Lanes"));
    ColorizeTablesGroup->setTitle(Msg("ManageTEStylesDlg", "ColorizeTables"));
    ColorizeTablesCheck->setText(Msg("ManageTEStylesDlg", "ColorizeTables"));
    PreviewLitLabel->setText(Msg("EditTrackDlg", "Preview"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TManageTEStylesDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Refilled on every show, so a dialog kept between showings picks up changes to the list and
    // the settings.
    GuardedCall([this] { FillFromModel(); });
}

TTEStyle& TManageTEStylesDlg::Current() const
{
    // A setting beyond the list (a shortened list) shows the last one.
    const int n = std::clamp<int>(KVGlobals().CurrentDisplayConfig, 1, m_styles.GetCount());
    // Written back so that callers who read CurrentDisplayConfig after Current() get the clamped
    // number; with 3 configurations, 5 becomes 3 and 0 becomes 1.
    KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(n);
    // m_styles numbers its configurations from 1.
    return m_styles.Get(n);
}

void TManageTEStylesDlg::FillFromModel()
{
    FillCombo();
    ShowCurrent();
}

void TManageTEStylesDlg::FillCombo()
{
    SelectCombo->clear();
    std::vector<std::string> names;
    m_styles.GetNames(names);
    for (const std::string& n : names)
        SelectCombo->addItem(QString::fromStdString(n));
    // The combo index is the configuration number less one, and Current() clamps the number first
    // so that the index exists; with an empty list nothing is selected.
    if (m_styles.GetCount() > 0) {
        Current();
        SelectCombo->setCurrentIndex(KVGlobals().CurrentDisplayConfig - 1);
    }
}

void TManageTEStylesDlg::ShowCurrent()
{
    const int count = m_styles.GetCount();
    // Delete needs two or more configurations, so the last one cannot be deleted here; New stops
    // at kMaxConfigs.
    DelBtn->setEnabled(count >= 2);
    NewBtn->setEnabled(count < kMaxConfigs);
    // With no configurations the remaining controls keep what they showed.
    if (count == 0)
        return;
    const TTEStyle& s = Current();
    NameEdit->setText(QString::fromStdString(s.Name));
    // Colours are held as int32_t in the configuration and converted to TColor for the buttons.
    const std::pair<TColorButton*, int32_t> faces[] = {
        {TLHL, s.SelectedColor},   {TLHLUnavail, s.SelectedUnavailableColor},
        {TLNormal, s.NormalColor}, {TLUnavail, s.UnavailableColor},
        {TLCurb, s.CurbColor},     {TLCurbUnavail, s.CurbUnavailableColor},
        {TLFence, s.FenceColor},
    };
    for (const auto& [button, color] : faces)
        button->SetColor(static_cast<TColor>(color));
    for (int k = 0; k < kSlotColorCount; ++k)
        SlotCol[static_cast<size_t>(k)]->SetColor(static_cast<TColor>(s.SlotColors[static_cast<size_t>(k)]));
    TLLineWidthEdit->setValue(s.LineWidth);
    TLFenceWidthEdit->setValue(s.FenceWidth);
    // The table colour controls show the global settings, which do not depend on the
    // configuration.
    ColorizeTablesCheck->setChecked(KVGlobals().ColorizeTables);
    ColorizeTablesColor1->setEnabled(KVGlobals().ColorizeTables);
    ColorizeTablesColor2->setEnabled(KVGlobals().ColorizeTables);
    ColorizeTablesColor1->SetColor(KVGlobals().TableColor1);
    ColorizeTablesColor2->SetColor(KVGlobals().TableColor2);
    BuildPreview();
}

void TManageTEStylesDlg::SelectComboChange()
{
    // The index is -1 when the list is empty.
    if (SelectCombo->currentIndex() < 0)
        return;
    // Index 0 is configuration 1.
    KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(SelectCombo->currentIndex() + 1);
    ShowCurrent();
}

void TManageTEStylesDlg::NewBtnClick()
{
    // The new configuration takes the name typed into the name edit.
    const std::string name = NameEdit->text().toStdString();
    if (RefuseMissingName(name))
        return;
    // The source is taken before Add because Add changes the count; with an empty list there is
    // nothing to copy and source stays 0.
    const int source = m_styles.GetCount() > 0 ? (Current(), KVGlobals().CurrentDisplayConfig) : 0;
    if (!m_styles.Add(name))
        return;
    // The new configuration is counted as the last one; for example, with 3 configurations and the
    // second current, it becomes number 4, gets a copy of number 2, and becomes current.
    const int added = m_styles.GetCount();
    if (source > 0)
        m_styles.CopyStyle(added, source);
    KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(added);
    FillCombo();
    ShowCurrent();
}

void TManageTEStylesDlg::ChangeNameBtnClick()
{
    // n is 0 when the list is empty.
    const int n = m_styles.GetCount() > 0 ? (Current(), KVGlobals().CurrentDisplayConfig) : 0;
    if (!m_styles.Rename(n, NameEdit->text().toStdString()))
        return;
    // Only the list is refilled; the name edit already shows the new name.
    FillCombo();
}

void TManageTEStylesDlg::DelBtnClick()
{
    if (m_styles.GetCount() < 2)
        return;
    // Only Yes deletes: closing the question keeps the configuration.
    if (ShowMessage(GMA().GetMessage("ManageTEStylesDlg", "ReallyDelConfig"), TMsgDlgType::Confirmation,
                    MsgButtons::YesNo) != ModalResult::Yes)
        return;
    // Clamped first so that the number deleted exists.
    Current();
    m_styles.Delete(KVGlobals().CurrentDisplayConfig);
    // The last remaining configuration becomes current; deleting number 2 of 4 leaves 3, and
    // number 3 is selected.
    KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(m_styles.GetCount());
    FillCombo();
    ShowCurrent();
}

void TManageTEStylesDlg::Store()
{
    if (m_styles.GetCount() == 0)
        return;
    // The spin boxes' text is read through ReadNumber rather than taken from their values.
    StoreStyleWidths(Current(), ReadNumber(TLLineWidthEdit->text()), ReadNumber(TLFenceWidthEdit->text()));
}

void TManageTEStylesDlg::ColorizeTablesCheckClick()
{
    // Takes effect in the global setting at once, with or without OK.
    KVGlobals().ColorizeTables = ColorizeTablesCheck->isChecked();
    ColorizeTablesColor1->setEnabled(KVGlobals().ColorizeTables);
    ColorizeTablesColor2->setEnabled(KVGlobals().ColorizeTables);
    BuildPreview();
}

void TManageTEStylesDlg::BuildPreview()
{
    // Rebuilt from scratch each time, so it follows every change of the check box and the two
    // colours.
    ListView1->clear();
    const QString text = Msg("StyleDialog", "Text");
    ListView1->setHeaderLabels({text, text});
    ListView1->header()->setDefaultAlignment(Qt::AlignCenter);
    for (int r = 0; r < kPreviewRows; ++r) {
        // Every cell shows the same sample text; only the backgrounds differ.
        auto* row = new QTreeWidgetItem(ListView1, QStringList{text, text});
        for (int c = 0; c < 2; ++c) {
            row->setTextAlignment(c, Qt::AlignCenter);
            // An even row in the second colour, an odd one in the first.
            if (KVGlobals().ColorizeTables)
                row->setBackground(c, QColor::fromRgb(QRgbFromColor(r % 2 == 0 ? KVGlobals().TableColor2
                                                                              : KVGlobals().TableColor1)));
        }
    }
    // The two columns share the list's width.
    ListView1->header()->setSectionResizeMode(QHeaderView::Stretch);
}

} // namespace kv
