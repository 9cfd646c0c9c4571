/*
 * The save, pick, info and legend dialogs of the lap-table viewer, each built in code with its own
 * layout and with its signals wired through ConnectGuarded. The first three read the track's
 * tables by reference, the save dialog through a TLapTableSaver over them, and copy them into
 * their widgets in FillFromModel. The save dialog hands FillFromModel to PrepareShownForm on show;
 * the pick and info dialogs fill once at construction. Captions come from the message table
 * through Msg, so TranslateCaptions can run again later, and the legend dialog is given its
 * captions and colours by its caller.
 */
#include "results/ui/LapTableDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatListBox.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "core/ui/WindowPlacement.h"
#include "results/ui/ChartImage.h"
#include "results/ui/FormButtons.h"

namespace kv {

namespace {

// Minimum widget sizes in pixels for the save labels, the pick list and the info values.
constexpr int kTableLabelMinWidth = 240;
constexpr int kListMinWidth = 300;
constexpr int kListMinHeight = 240;
constexpr int kValueMinWidth = 160;

} // namespace

// --- Save dialog -------------------------------------------------------------

TLapTableSaveDialog::TLapTableSaveDialog(TLapTables& tables, QWidget* parent) : QDialog(parent), m_saver(tables)
{
    setObjectName(QStringLiteral("LapTableSaveDialog"));
    auto* grid = new QGridLayout;
    // One check box and label per pair slot, kLapTableSavePairs in all; grid row k holds slot k,
    // and the names count from 1 to match the 1-based pair numbers the saver takes.
    for (int k = 0; k < kLapTableSavePairs; ++k) {
        auto* check = new TmxFlatCheckBox(this);
        check->setObjectName(QStringLiteral("Check%1").arg(k + 1));
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("TableLabel%1").arg(k + 1));
        label->setMinimumWidth(kTableLabelMinWidth);
        label->setBuddy(check);
        Checks[static_cast<size_t>(k)] = check;
        TableLabels[static_cast<size_t>(k)] = label;
        grid->addWidget(check, k, 0);
        grid->addWidget(label, k, 1);
        // A click only updates pair k + 1 in the saver and re-evaluates Save; ShowPairs is not
        // called, so the box keeps the state the user gave it.
        ConnectGuarded(check, &QCheckBox::clicked, this, [this, k](bool checked) {
            m_saver.SetChecked(k + 1, checked);
            SaveBtn->setEnabled(m_saver.CanSave());
        });
    }
    grid->setColumnStretch(1, 1);
    SaveBtn = NamedButton(this, "SaveBtn");
    CloseBtn = NamedButton(this, "CloseBtn");
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(ButtonRow({SaveBtn, CloseBtn}, nullptr));
    // The window keeps to the size of its contents and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);
    ConnectGuarded(SaveBtn, &QPushButton::clicked, this, &TLapTableSaveDialog::SaveBtnClick);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The tab order is read from the layout, so this must follow the adding of every widget.
    SetTabOrderFromLayout(this);
    TranslateCaptions();
    // At construction the pairs are shown as the saver holds them before Setup; FillFromModel on
    // show brings them up to date.
    ShowPairs();
}

void TLapTableSaveDialog::TranslateCaptions()
{
    setWindowTitle(Msg("LapTableSaveDlg", "SaveLapTable"));
    SaveBtn->setText(Msg("LapTableSaveDlg", "Save"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
}

void TLapTableSaveDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e, [this] { FillFromModel(); });
}

void TLapTableSaveDialog::FillFromModel()
{
    m_saver.Setup();
    ShowPairs();
}

void TLapTableSaveDialog::ShowPairs()
{
    // Indexing Pairs() by the box index needs the saver to hold at least kLapTableSavePairs pairs.
    for (size_t k = 0; k < Checks.size(); ++k) {
        const TLapTableSavePair& p = m_saver.Pairs()[k];
        // The box's signals are blocked while it is set from the saver, so no state-change
        // listener fires for this programmatic change.
        const QSignalBlocker block(Checks[k]);
        Checks[k]->setChecked(p.Checked);
        Checks[k]->setEnabled(p.Enabled);
        TableLabels[k]->setEnabled(p.Enabled);
        TableLabels[k]->setText(QText(p.Caption));
    }
    SaveBtn->setEnabled(m_saver.CanSave());
}

void TLapTableSaveDialog::SaveBtnClick()
{
    // Repeats the button's enabled rule, so a call from code while nothing can be saved does
    // nothing.
    if (!m_saver.CanSave())
        return;
    m_saver.Save();
    // After saving, boxes, labels and Save are shown again as the saver now holds them.
    ShowPairs();
}

// --- Pick dialog -------------------------------------------------------------

TLapTableAddDialog::TLapTableAddDialog(const TLapTables& tables, QWidget* parent) : QDialog(parent), m_tables(tables)
{
    setObjectName(QStringLiteral("LapTableAddDialog"));
    ListBox1 = new TmxFlatListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Each click toggles an item without a modifier key, so several stored tables can be chosen.
    ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
    ListBox1->setMinimumSize(kListMinWidth, kListMinHeight);
    OKBtn = NamedButton(this, "OKBtn");
    CancelBtn = NamedButton(this, "CancelBtn");
    auto* root = new QVBoxLayout(this);
    // Stretch 1 gives the list all spare height.
    root->addWidget(ListBox1, 1);
    root->addLayout(ButtonRow({OKBtn, CancelBtn}, nullptr));
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    TranslateCaptions();
    // The list is filled only here; stored tables added later appear only after another
    // FillFromModel.
    FillFromModel();
}

void TLapTableAddDialog::SetCaption(std::string group, std::string key)
{
    m_captionGroup = std::move(group);
    m_captionKey = std::move(key);
    TranslateCaptions();
}

void TLapTableAddDialog::TranslateCaptions()
{
    setWindowTitle(Msg(m_captionGroup, m_captionKey));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
}

void TLapTableAddDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e);
}

void TLapTableAddDialog::FillFromModel()
{
    ListBox1->clear();
    // Stored tables count from 1, so list row r holds stored table r + 1.
    for (int32_t i = 1; i <= m_tables.StoredCount(); ++i)
        ListBox1->addItem(QText(m_tables.Stored(i).GetCaption()));
}

std::vector<int32_t> TLapTableAddDialog::Selected() const
{
    std::vector<int32_t> chosen;
    for (int row = 0; row < ListBox1->count(); ++row)
        if (ListBox1->item(row)->isSelected())
            chosen.push_back(row + 1);
    return chosen;
}

// --- Info dialog -------------------------------------------------------------

namespace {

// The message-table group and key of one row caption.
struct TNameKey {
    const char* group;
    const char* key;
};

// Order must match ValueLabels and the values array in ShowData.
constexpr TNameKey kValueNames[TLapTableInfoDialog::kValueRows] = {
    {"ChampionshipsDlg", "Date"},   {"LapTableInfoDlg", "TimeOfDay"}, {"FastLapsDlg", "Mode"},
    {"LapTableInfoDlg", "Saved"},   {"LapTableInfoDlg", "NumLaps"},   {"LapTableInfoDlg", "BestLap"},
    {"LapTableInfoDlg", "WorstLap"}, {"LapTableInfoDlg", "AvgLap"},   {"EditTrackDlg", "Lane"},
};

// Order must match MaterialNameLabels and the indices of info.Material.
constexpr TNameKey kMaterialNames[TLapTableInfoDialog::kMaterialRows] = {
    {"ChampionshipResultDlg", "Driver"}, {"FastLapsDlg", "Car"},     {"FastLapsDlg", "Magnet"},
    {"FastLapsDlg", "Weight"},           {"FastLapsDlg", "Voltage"}, {"FastLapsDlg", "Tyres"},
    {"FastLapsDlg", "Controller"},       {"FastLapsDlg", "GearRatio"},
};

// Values can be selected with the mouse, so they can be copied out.
QLabel* ValueLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setMinimumWidth(kValueMinWidth);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// m_tag is the 1-based position among the shown tables, kept after the combo changes it.
TLapTableInfoDialog::TLapTableInfoDialog(const TLapTables& tables, int position, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_tag(position)
{
    setObjectName(QStringLiteral("LapTableInfoDialog"));
    TableLabel = new QLabel(this);
    TableCombo = new TmxFlatComboBox(this);
    TableCombo->setObjectName(QStringLiteral("TableCombo"));
    TableCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TableLabel->setBuddy(TableCombo);
    auto* grid = new QGridLayout;
    grid->addWidget(TableLabel, 0, 0);
    grid->addWidget(TableCombo, 0, 1);
    // Row 0 holds the table choice; with 9 value rows these fill rows 1 to 9 and the material rows
    // follow at 10 to 17.
    int row = 1;
    for (size_t k = 0; k < NameLabels.size(); ++k, ++row) {
        NameLabels[k] = new QLabel(this);
        ValueLabels[k] = ValueLabel(this);
        grid->addWidget(NameLabels[k], row, 0);
        grid->addWidget(ValueLabels[k], row, 1);
    }
    for (size_t k = 0; k < MaterialNameLabels.size(); ++k, ++row) {
        MaterialNameLabels[k] = new QLabel(this);
        MaterialValueLabels[k] = ValueLabel(this);
        grid->addWidget(MaterialNameLabels[k], row, 0);
        grid->addWidget(MaterialValueLabels[k], row, 1);
    }
    grid->setColumnStretch(1, 1);
    CloseBtn = NamedButton(this, "CloseBtn");
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(ButtonRow({CloseBtn}, nullptr));
    // Hidden material rows take no room: the window keeps to its contents.
    root->setSizeConstraint(QLayout::SetFixedSize);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The combo index is 0-based and the tag 1-based: choosing index 2 shows shown table 3.
    ConnectGuarded(TableCombo, &QComboBox::activated, this, [this](int index) {
        m_tag = index + 1;
        ShowData();
    });
    // TranslateCaptions calls ShowData before the combo is filled; ShowData reads only m_tables
    // and m_tag, so the values are already right.
    TranslateCaptions();
    FillFromModel();
}

void TLapTableInfoDialog::TranslateCaptions()
{
    setWindowTitle(Msg("LapTableInfoDlg", "LapTableInfo"));
    TableLabel->setText(Msg("LapTableDlg", "Table"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    // MsgColon gives each caption its trailing colon; row k reads kValueNames[k].
    for (size_t k = 0; k < NameLabels.size(); ++k)
        NameLabels[k]->setText(MsgColon(kValueNames[k].group, kValueNames[k].key));
    for (size_t k = 0; k < MaterialNameLabels.size(); ++k)
        MaterialNameLabels[k]->setText(MsgColon(kMaterialNames[k].group, kMaterialNames[k].key));
    // The mode and saved texts are in the language too.
    ShowData();
}

void TLapTableInfoDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e);
}

void TLapTableInfoDialog::FillFromModel()
{
    {
        // No combo signals go out while it is cleared and refilled.
        const QSignalBlocker block(TableCombo);
        TableCombo->clear();
        std::vector<std::string> captions;
        m_tables.GetShownCaptions(captions);
        for (const std::string& c : captions)
            TableCombo->addItem(QText(c));
        // Tag 1 selects the first shown caption.
        TableCombo->setCurrentIndex(m_tag - 1);
    }
    // LapTableInfoMaterialShown decides per row which material rows appear; row k pairs with
    // kMaterialNames[k].
    const std::array<bool, kMaterialRows> shown = LapTableInfoMaterialShown();
    for (size_t k = 0; k < shown.size(); ++k) {
        MaterialNameLabels[k]->setVisible(shown[k]);
        MaterialValueLabels[k]->setVisible(shown[k]);
    }
    ShowData();
}

void TLapTableInfoDialog::ShowData()
{
    // A tag outside 1 to ShownCount, such as 0 when no table is shown, blanks every value instead
    // of reading a table.
    if (m_tag < 1 || m_tag > m_tables.ShownCount()) {
        for (QLabel* l : ValueLabels)
            l->clear();
        for (QLabel* l : MaterialValueLabels)
            l->clear();
        return;
    }
    const TLapTableInfo info = LapTableInfo(m_tables.Shown(m_tag));
    // Pointers into info, which lives to the end of the call; their order follows kValueNames.
    const std::array<const std::string*, kValueRows> values{&info.Date,    &info.Time,     &info.Mode,
                                                            &info.Saved,   &info.Laps,     &info.BestLap,
                                                            &info.WorstLap, &info.AverageLap, &info.Lane};
    for (size_t k = 0; k < values.size(); ++k)
        ValueLabels[k]->setText(QText(*values[k]));
    // info.Material is read by row index, so it must hold kMaterialRows entries.
    for (size_t k = 0; k < MaterialValueLabels.size(); ++k)
        MaterialValueLabels[k]->setText(QText(info.Material[k]));
}

// --- Legend ------------------------------------------------------------------

TLapTableLegendDialog::TLapTableLegendDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LapTableLegendDialog"));
    Img = new TChartImage(this);
    Img->setObjectName(QStringLiteral("Img"));
    CloseBtn = NamedButton(this, "CloseBtn");
    auto* root = new QVBoxLayout(this);
    root->addWidget(Img, 0, Qt::AlignHCenter);
    root->addLayout(ButtonRow({CloseBtn}, nullptr));
    root->setSizeConstraint(QLayout::SetFixedSize);
    // Close hides instead of ending the dialog, so the window and its image stay for the next
    // show.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, &QWidget::hide);
    TranslateCaptions();
}

void TLapTableLegendDialog::TranslateCaptions()
{
    setWindowTitle(Msg("LapTableDlg", "Legend"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    // Runs after the title is set, so the width follows the translated title.
    WidenForTitle(*this);
}

void TLapTableLegendDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e);
}

void TLapTableLegendDialog::DrawLegend(const std::vector<std::string>& captions, const std::vector<TColor>& colours)
{
    const TLegendStyle style = ScreenLegendStyle();
    TPoint extent;
    // The extent is measured on a 1 by 1 image before Img has a size, so Img can be fixed to
    // exactly the legend's size.
    RenderOnImage(1, 1, [&](ICanvas& c) { extent = LapTableLegendExtent(c, captions, style); });
    Img->setFixedSize(extent.x, extent.y);
    // Drawn with the same style as measured, so the legend fills the sized image.
    Img->Draw([&](ICanvas& c) { DrawLapTableLegend(c, captions, colours, style); });
}

} // namespace kv
