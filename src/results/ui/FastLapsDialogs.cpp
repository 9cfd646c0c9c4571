/*
 * Three dialogs for the fast-lap viewer: a column editor, a change dialog and a delete dialog. The
 * column editor builds a TFastLapColumnChooser from FastLapTableSeq() and the master-data usage
 * flags. Each of its buttons first calls the chooser, then Refresh, which rebuilds both lists from
 * the chooser's titles and puts the selections back through SelectRows; the lists only mirror the
 * chooser. The change and delete dialogs take their scope buttons from TScopeDialog through
 * AddChoice and then FinishChoices. The change dialog adds one combo per change kind: Fill sets
 * the combos before the dialog runs, and Chosen reads their rows after it closes. ShowUsedKinds
 * hides every kind whose filter list is not shown.
 */
#include "results/ui/FastLapsDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/ArrowGlyphs.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatListBox.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "masterdata/MasterData.h"
#include "results/ui/FormButtons.h"
#include "results/ui/ResultTable.h"

namespace kv {

namespace {

// Help contexts: the first goes to Help().ShowHelp from the column editor, the other two go to the
// TScopeDialog base of the change and delete dialogs.
constexpr int kConfigHelp = 25032;
constexpr int kChangeHelp = 25033;
constexpr int kDeleteHelp = 25031;
// Minimum size in pixels of each of the two column lists, and minimum width of each change combo.
constexpr int kColumnListWidth = 170;
constexpr int kColumnListHeight = 300;
constexpr int kChangeComboWidth = 220;

// One flag per master-data kind, indexed by the kind's value from 0 to kMasterDataKindCount - 1,
// as BasicDataUsage reports it; the chooser gets these flags together with the column sequence.
TFastLapColumnChooser::TUsage UsedKinds()
{
    TFastLapColumnChooser::TUsage used{};
    for (int k = 0; k < kMasterDataKindCount; ++k)
        used[static_cast<size_t>(k)] = BasicDataUsage().GetUsed(static_cast<TMasterDataKind>(k));
    return used;
}

// Signals are blocked while the list is cleared and refilled, so the current-row changes caused by
// clear() reach no handler; the blocker lifts when the function returns.
void FillList(TmxFlatListBox* list, const std::vector<std::string>& rows)
{
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& row : rows)
        list->addItem(QText(row));
}

// The filter list that lists the entries of a change combo's kind.
TFastLapList ListOfChangeKind(TFastLapChangeKind kind)
{
    // Each change kind maps to the filter list of the same name, whose entries fill the kind's
    // combo and whose visibility decides whether the combo is shown.
    switch (kind) {
    case TFastLapChangeKind::Car: return TFastLapList::Car;
    case TFastLapChangeKind::Driver: return TFastLapList::Driver;
    case TFastLapChangeKind::Magnet: return TFastLapList::Magnet;
    case TFastLapChangeKind::Weight: return TFastLapList::Weight;
    case TFastLapChangeKind::Voltage: return TFastLapList::Voltage;
    case TFastLapChangeKind::Tyre: return TFastLapList::Tyre;
    case TFastLapChangeKind::Controller: return TFastLapList::Controller;
    case TFastLapChangeKind::Gear: return TFastLapList::Gear;
    case TFastLapChangeKind::Lane: return TFastLapList::Lane;
    }
    // Reached only by a value outside the listed enumerators, which falls back to the lane list.
    return TFastLapList::Lane;
}

} // namespace

// --- Columns -----------------------------------------------------------------

TFastLapsConfigDialog::TFastLapsConfigDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FastLapsConfigDialog"));
    // Title bar and close button only, with no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The chooser is made once per dialog, and every button below works on it.
    m_chooser = std::make_unique<TFastLapColumnChooser>(FastLapTableSeq(), UsedKinds());

    AvailableLabel = new QLabel(this);
    UsedLabel = new QLabel(this);
    AvailableColumnsList = new TmxFlatListBox(this);
    AvailableColumnsList->setObjectName(QStringLiteral("AvailableColumnsList"));
    UsedColumnsList = new TmxFlatListBox(this);
    UsedColumnsList->setObjectName(QStringLiteral("UsedColumnsList"));
    for (TmxFlatListBox* list : {AvailableColumnsList, UsedColumnsList})
        list->setMinimumSize(kColumnListWidth, kColumnListHeight);
    // Each label's mnemonic moves the focus to its list.
    AvailableLabel->setBuddy(AvailableColumnsList);
    UsedLabel->setBuddy(UsedColumnsList);
    AddOneBtn = NamedButton(this, "AddOneBtn");
    AddOneBtn->SetGlyph(ArrowGlyph(TArrowDirection::Right));
    AddAllBtn = NamedButton(this, "AddAllBtn");
    AddAllBtn->SetGlyph(ArrowGlyph(TArrowDirection::Right, true));
    RemoveOneBtn = NamedButton(this, "RemoveOneBtn");
    RemoveOneBtn->SetGlyph(ArrowGlyph(TArrowDirection::Left));
    RemoveAllBtn = NamedButton(this, "RemoveAllBtn");
    RemoveAllBtn->SetGlyph(ArrowGlyph(TArrowDirection::Left, true));
    UpBtn = NamedButton(this, "UpBtn");
    UpBtn->SetGlyph(ArrowGlyph(TArrowDirection::Up));
    DownBtn = NamedButton(this, "DownBtn");
    DownBtn->SetGlyph(ArrowGlyph(TArrowDirection::Down));
    CloseBtn = NamedButton(this, "CloseBtn");
    HelpBtn = NamedButton(this, "HelpBtn");

    // The stretches above and below centre the move buttons vertically between the two lists; the
    // order column is built the same way.
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (TmxFlatButton* b : {AddOneBtn, AddAllBtn, RemoveOneBtn, RemoveAllBtn})
        moves->addWidget(b);
    moves->addStretch(1);
    auto* order = new QVBoxLayout;
    order->addStretch(1);
    order->addWidget(UpBtn);
    order->addWidget(DownBtn);
    order->addStretch(1);

    // Labels go in row 0 and lists in row 1, in columns 0 and 2, with the move buttons between
    // them and the up/down buttons to the right of the used list.
    auto* lists = new QGridLayout;
    lists->addWidget(AvailableLabel, 0, 0);
    lists->addWidget(AvailableColumnsList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(UsedLabel, 0, 2);
    lists->addWidget(UsedColumnsList, 1, 2);
    lists->addLayout(order, 1, 3);

    auto* buttons = ButtonRow({HelpBtn, CloseBtn}, nullptr);

    auto* root = new QVBoxLayout(this);
    // Stretch 1 gives all extra height to the lists, not to the button row.
    root->addLayout(lists, 1);
    root->addLayout(buttons);

    // Button/handler pairs connected in one loop, so a new button needs only a new pair here.
    const std::pair<TmxFlatButton*, void (TFastLapsConfigDialog::*)()> clicks[] = {
        {AddOneBtn, &TFastLapsConfigDialog::AddOneBtnClick},       {AddAllBtn, &TFastLapsConfigDialog::AddAllBtnClick},
        {RemoveOneBtn, &TFastLapsConfigDialog::RemoveOneBtnClick}, {RemoveAllBtn, &TFastLapsConfigDialog::RemoveAllBtnClick},
        {UpBtn, &TFastLapsConfigDialog::UpBtnClick},               {DownBtn, &TFastLapsConfigDialog::DownBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        ConnectGuarded(button, &QPushButton::clicked, this, handler);
    // Close ends the modal loop with ModalResult::OK; per the class comment, the viewer takes OK
    // as its cue to rebuild.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kConfigHelp); });
    // A double click moves a column across.
    ConnectGuarded(AvailableColumnsList, &QListWidget::itemDoubleClicked, this, [this] { AddOneBtnClick(); });
    ConnectGuarded(UsedColumnsList, &QListWidget::itemDoubleClicked, this, [this] { RemoveOneBtnClick(); });

    // Here the dialog is not yet visible, so TranslateCaptions skips its own Refresh; the explicit
    // Refresh fills the lists for the first time.
    TranslateCaptions();
    Refresh();
}

TFastLapsConfigDialog::~TFastLapsConfigDialog() = default;

void TFastLapsConfigDialog::TranslateCaptions()
{
    setWindowTitle(Msg("GenericReportDlg", "Columns"));
    AvailableLabel->setText(Msg("FastLapsChangeDialog", "AvailableColumns"));
    UsedLabel->setText(Msg("FastLapsChangeDialog", "UsedColumns"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The titles of the columns follow the language.
    if (isVisible())
        Refresh();
}

void TFastLapsConfigDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Refresh is handed to PrepareShownForm as the step for showing, together with a tab order
    // taken from the layout.
    PrepareShownForm(*this, e, [this] { Refresh(); }, TabPath::FromLayout);
}

void TFastLapsConfigDialog::SelectRows(int available, int used)
{
    // Signals are blocked so that setting the row runs no handler. Each wanted row, which may be
    // -1 or past the end after a refill, goes through TFastLapColumnChooser::KeepRow with the
    // list's current count.
    const auto select = [](TmxFlatListBox* list, int row) {
        const QSignalBlocker block(list);
        list->setCurrentRow(TFastLapColumnChooser::KeepRow(row, list->count()));
    };
    select(AvailableColumnsList, available);
    select(UsedColumnsList, used);
}

void TFastLapsConfigDialog::Refresh()
{
    // The current rows are read before the refill, because clear() loses them; -1 means nothing
    // was selected.
    const int available = AvailableColumnsList->currentRow();
    const int used = UsedColumnsList->currentRow();
    FillList(AvailableColumnsList, m_chooser->AvailableTitles());
    FillList(UsedColumnsList, m_chooser->UsedTitles());
    SelectRows(available, used);
}

void TFastLapsConfigDialog::AddOneBtnClick()
{
    // AddOne gets the available row as it stands, -1 included. It returns the column's row in the
    // used list, or a negative value when nothing moved; in that case the lists are left
    // untouched.
    const int used = m_chooser->AddOne(AvailableColumnsList->currentRow());
    if (used < 0)
        return;
    // The list still shows the rows from before AddOne, so this is the position of the column just
    // moved; it is asked for again after the refill, and KeepRow fits it to the shorter list.
    const int available = AvailableColumnsList->currentRow();
    Refresh();
    // Runs after Refresh and overrides its choice in the used list, so the newly added column is
    // the one selected there.
    SelectRows(available, used);
}

void TFastLapsConfigDialog::AddAllBtnClick()
{
    // With nothing left to add, there is neither a change nor a refresh.
    if (m_chooser->Available().empty())
        return;
    m_chooser->AddAll();
    Refresh();
}

void TFastLapsConfigDialog::RemoveOneBtnClick()
{
    // The used row goes to the chooser even when it is -1, and the lists are refreshed either way.
    m_chooser->RemoveOne(UsedColumnsList->currentRow());
    Refresh();
}

void TFastLapsConfigDialog::RemoveAllBtnClick()
{
    m_chooser->RemoveAll();
    Refresh();
}

void TFastLapsConfigDialog::UpBtnClick()
{
    const int row = UsedColumnsList->currentRow();
    // With no used column selected there is nothing to move.
    if (row < 0)
        return;
    // MoveUp returns the row where the column now stands. Selecting that row after the refresh
    // lets repeated clicks keep moving the same column.
    const int selected = m_chooser->MoveUp(row);
    Refresh();
    // The available list keeps the selection that Refresh just restored.
    SelectRows(AvailableColumnsList->currentRow(), selected);
}

void TFastLapsConfigDialog::DownBtnClick()
{
    const int row = UsedColumnsList->currentRow();
    if (row < 0)
        return;
    const int selected = m_chooser->MoveDown(row);
    Refresh();
    SelectRows(AvailableColumnsList->currentRow(), selected);
}

// --- Change ------------------------------------------------------------------

TFastLapsChangeDialog::TFastLapsChangeDialog(QWidget* parent) : TScopeDialog(parent, kChangeHelp)
{
    setObjectName(QStringLiteral("FastLapsChangeDialog"));
    // Object names in the order of the TFastLapChangeKind values, because row k is cast to kind k
    // in ShowUsedKinds and Fill.
    static const char* const kNames[kFastLapChangeKinds] = {"CarCombo",     "DriverCombo", "MagnetCombo",
                                                           "WeightCombo",  "VoltageCombo", "TyreCombo",
                                                           "ControllerCombo", "GearCombo", "LaneCombo"};
    // Row k holds the label of kind k in column 0 and its combo in column 1; only the combo column
    // stretches.
    auto* grid = new QGridLayout;
    for (int k = 0; k < kFastLapChangeKinds; ++k) {
        auto* label = new QLabel(this);
        auto* combo = new TmxFlatComboBox(this);
        combo->setObjectName(QString::fromLatin1(kNames[k]));
        combo->setMinimumWidth(kChangeComboWidth);
        combo->setMaxVisibleItems(20);
        label->setBuddy(combo);
        m_labels[static_cast<size_t>(k)] = label;
        m_combos[static_cast<size_t>(k)] = combo;
        grid->addWidget(label, k, 0);
        grid->addWidget(combo, k, 1);
    }
    grid->setColumnStretch(1, 1);
    // The combos sit in the base dialog's top area, 12 pixels above the scope choices.
    TopArea()->addLayout(grid);
    TopArea()->addSpacing(12);

    // Every scope choice is added with AddChoice before the single FinishChoices call;
    // TranslateCaptions comes after both because it sets these buttons' texts.
    ChangeSelBtn = AddChoice("ChangeSelBtn", FastLapScope::Selected);
    ChangeListBtn = AddChoice("ChangeListBtn", FastLapScope::Listed);
    ChangeTrkBtn = AddChoice("ChangeTrkBtn", FastLapScope::Track);
    ChangeAllBtn = AddChoice("ChangeAllBtn", FastLapScope::AllTracks);
    FinishChoices();
    TranslateCaptions();
    // Hides the unused kinds at construction; showEvent repeats this, because the filter lists
    // shown can change between uses.
    ShowUsedKinds();
}

void TFastLapsChangeDialog::TranslateCaptions()
{
    setWindowTitle(Msg("FastLapsChangeDialog", "ChangeFastLaps"));
    Label1->setText(Msg("FastLapsChangeDialog", "Label1"));
    // Caption keys in the same kind order as the combos; several are borrowed from other forms'
    // message groups.
    const std::pair<const char*, const char*> captions[kFastLapChangeKinds] = {
        {"FastLapsDlg", "Car"},     {"ChampionshipResultDlg", "Driver"}, {"FastLapsDlg", "Magnet"},
        {"FastLapsDlg", "Weight"},  {"FastLapsDlg", "Voltage"},          {"FastLapsDlg", "Tyres"},
        {"FastLapsDlg", "Controller"}, {"FastLapsDlg", "GearRatio"},     {"EditTrackDlg", "Lane"}};
    for (size_t k = 0; k < m_labels.size(); ++k)
        m_labels[k]->setText(Msg(captions[k].first, captions[k].second));
    // The scope buttons reuse the delete dialog's texts.
    ChangeSelBtn->setText(Msg("DeleteFastLapsDlg", "SelRecs"));
    ChangeListBtn->setText(Msg("DeleteFastLapsDlg", "DelList"));
    ChangeTrkBtn->setText(Msg("DeleteFastLapsDlg", "DelTrk"));
    ChangeAllBtn->setText(Msg("DeleteFastLapsDlg", "DelAll"));
    TranslateCommonCaptions();
}

void TFastLapsChangeDialog::showEvent(QShowEvent* e)
{
    // Only shows started by the program, not by the window system, re-check which kinds are shown,
    // and they do so before the base class handles the show.
    if (!e->spontaneous())
        GuardedCall([this] { ShowUsedKinds(); });
    TScopeDialog::showEvent(e);
}

void TFastLapsChangeDialog::ShowUsedKinds()
{
    for (int k = 0; k < kFastLapChangeKinds; ++k) {
        // A kind is offered exactly when its filter list is shown in the fast-lap view.
        const bool shown = TFastLapsView::ListShown(ListOfChangeKind(static_cast<TFastLapChangeKind>(k)));
        m_labels[static_cast<size_t>(k)]->setVisible(shown);
        m_combos[static_cast<size_t>(k)]->setVisible(shown);
    }
}

void TFastLapsChangeDialog::Fill(const TFastLapChange& presets)
{
    for (int k = 0; k < kFastLapChangeKinds; ++k) {
        TmxFlatComboBox* combo = m_combos[static_cast<size_t>(k)];
        // The combo rows are the rows of the matching filter list, so a combo row number is also
        // that list's row number.
        std::vector<std::string> texts = TFastLapsView::ListRows(ListOfChangeKind(static_cast<TFastLapChangeKind>(k)));
        // Row 0 is blanked, so choosing it in the combo leaves that value of the records as it is.
        texts.front().clear();   // the empty row leaves the value
        // Signals stay blocked through the refill and the preset, so no change handler fires.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& text : texts)
            combo->addItem(QText(text));
        const int preset = presets[static_cast<size_t>(k)];
        // A preset that is negative or too large falls back to row 0, the row that leaves the
        // value; for example, preset 7 with 5 rows gives row 0.
        combo->setCurrentIndex(preset >= 0 && preset < combo->count() ? preset : 0);
    }
}

TFastLapChange TFastLapsChangeDialog::Chosen() const
{
    TFastLapChange chosen{};
    for (size_t k = 0; k < chosen.size(); ++k)
        chosen[k] = std::max(m_combos[k]->currentIndex(), 0);
    return chosen;
}

// --- Delete ------------------------------------------------------------------

TDeleteFastLapsDialog::TDeleteFastLapsDialog(QWidget* parent) : TScopeDialog(parent, kDeleteHelp)
{
    // Only the scope choices, added with AddChoice in the same order and followed by
    // FinishChoices, as in the change dialog.
    setObjectName(QStringLiteral("DeleteFastLapsDialog"));
    DelSelBtn = AddChoice("DelSelBtn", FastLapScope::Selected);
    DelListBtn = AddChoice("DelListBtn", FastLapScope::Listed);
    DelTrkBtn = AddChoice("DelTrkBtn", FastLapScope::Track);
    DelAllBtn = AddChoice("DelAllBtn", FastLapScope::AllTracks);
    FinishChoices();
    TranslateCaptions();
}

void TDeleteFastLapsDialog::TranslateCaptions()
{
    // All of this dialog's texts come from one message group.
    const char* g = "DeleteFastLapsDlg";
    setWindowTitle(Msg(g, "Caption"));
    Label1->setText(Msg(g, "Label1"));
    DelSelBtn->setText(Msg(g, "SelRecs"));
    DelListBtn->setText(Msg(g, "DelList"));
    DelTrkBtn->setText(Msg(g, "DelTrk"));
    DelAllBtn->setText(Msg(g, "DelAll"));
    TranslateCommonCaptions();
}

} // namespace kv
