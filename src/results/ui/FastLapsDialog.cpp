/*
 * Shows the fastest laps of one track in a table and filters them. The filters are list boxes for
 * event type, date, lane and the material lists, the race type, the lap-count relation, and limits
 * on count and time. TFastLapsView holds the data, and TFastLapsModel presents it in ListView1.
 * UpdateBtnClick reads every control into a TFastLapFilterInput, lets the view filter with a
 * progress callback, then writes the texts back and refreshes the table. Init (track and
 * preselection) must run before the dialog is shown. On show, FormActivate drops unavailable
 * columns, clears the list and lays out the visible material lists. Deleting, changing or choosing
 * columns reruns the update with the current filters.
 */
#include "results/ui/FastLapsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/ui/FastLapsDialogs.h"
#include "results/ui/FastLapsModel.h"
#include "results/ui/FormButtons.h"
#include "results/ui/ResultTable.h"

namespace kv {

namespace {

// The help topic opened by HelpBtnClick.
constexpr int kHelpContext = 25030;
constexpr int kFilterListWidth = 110;
constexpr int kFilterListHeight = 110;
constexpr int kLimitEditChars = 9;
constexpr int kLimitEditWidth = 80;
constexpr int kLapsEditWidth = 60;
// Added to the font height to give the fixed row height of ListView1.
constexpr int kRowPadding = 6;
// The progress bar is drawn again after this many rows.
constexpr int kProgressStep = 100;
// The window opens this big where the screen allows, so the list shows
// a good many rows.
constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 860;
// Fewer shown material lists than this stand in one row, more in two.
constexpr int kMaterialListsPerRow = 4;

// The material lists in the order they are placed.
constexpr TFastLapList kMaterialLists[] = {TFastLapList::CarType, TFastLapList::Car,     TFastLapList::Driver,
                                           TFastLapList::Magnet,  TFastLapList::Weight,  TFastLapList::Voltage,
                                           TFastLapList::Tyre,    TFastLapList::Controller, TFastLapList::Gear};

// Object names of the list boxes, indexed by TFastLapList. Every enumerator has a case; the final
// return is reached only for values outside the enumeration.
const char* ListName(TFastLapList list)
{
    switch (list) {
    case TFastLapList::EventType: return "EventTypeList";
    case TFastLapList::Date: return "DateList";
    case TFastLapList::CarType: return "CarTypeList";
    case TFastLapList::Car: return "CarList";
    case TFastLapList::Driver: return "DriverList";
    case TFastLapList::Magnet: return "MagnetList";
    case TFastLapList::Weight: return "WeightList";
    case TFastLapList::Voltage: return "VoltageList";
    case TFastLapList::Tyre: return "TyreList";
    case TFastLapList::Controller: return "ControllerList";
    case TFastLapList::Gear: return "GearList";
    case TFastLapList::Lane: return "LaneList";
    }
    return "";
}

// The caption of each list's label.
std::pair<const char*, const char*> ListCaption(TFastLapList list)
{
    switch (list) {
    case TFastLapList::EventType: return {"FastLapsDlg", "Mode"};
    case TFastLapList::Date: return {"ChampionshipsDlg", "Date"};
    case TFastLapList::CarType: return {"FastLapsDlg", "CarType"};
    case TFastLapList::Car: return {"FastLapsDlg", "Car"};
    case TFastLapList::Driver: return {"ChampionshipResultDlg", "Driver"};
    case TFastLapList::Magnet: return {"FastLapsDlg", "Magnet"};
    case TFastLapList::Weight: return {"FastLapsDlg", "Weight"};
    case TFastLapList::Voltage: return {"FastLapsDlg", "Voltage"};
    case TFastLapList::Tyre: return {"FastLapsDlg", "Tyres"};
    case TFastLapList::Controller: return {"FastLapsDlg", "Controller"};
    case TFastLapList::Gear: return {"FastLapsDlg", "GearRatio"};
    case TFastLapList::Lane: return {"EditTrackDlg", "Lane"};
    }
    return {"", ""};
}

// A named edit of fixed width, owned by `parent`.
TmxFlatEdit* Edit(QWidget* parent, const char* name, int width)
{
    auto* e = new TmxFlatEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

// The selection model gives rows in selection order; sorting makes them ascending, so front() is
// the lowest selected row.
std::vector<int> SelectedRowsOf(const QAbstractItemView* view)
{
    std::vector<int> rows;
    for (const QModelIndex& i : view->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// m_view is built from the tracks and lane lengths, and the model wraps it, so the model is made
// only after the view exists. The widgets are built before the layouts that place them, and the
// captions before Init. Init({}) gives a default preselection; OpenFastLapsViewer calls Init again
// with a real one.
TFastLapsDialog::TFastLapsDialog(QWidget* parent, TLaneLengthsOf laneLengths)
    : QDialog(parent), m_view(Tracks(), std::move(laneLengths))
{
    setObjectName(QStringLiteral("FastLapsDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    m_model = std::make_unique<TFastLapsModel>(m_view);

    TrackLabel = new QLabel(this);
    TrackCombo = new TmxFlatComboBox(this);
    TrackCombo->setObjectName(QStringLiteral("TrackCombo"));
    TrackCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TrackLabel->setBuddy(TrackCombo);
    RecLitLabel = new QLabel(this);
    BestlapLabel = new QLabel(this);
    BestlapLabel->setObjectName(QStringLiteral("BestlapLabel"));
    BuildFilters();
    BuildList();

    auto* top = new QHBoxLayout;
    top->addWidget(TrackLabel);
    top->addWidget(TrackCombo, 1);
    top->addSpacing(24);
    top->addWidget(RecLitLabel);
    top->addWidget(BestlapLabel);
    top->addStretch(1);

    const auto column = [this](TFastLapList list) {
        auto* box = new QVBoxLayout;
        box->addWidget(ListLabel(list));
        box->addWidget(List(list), 1);
        return box;
    };
    auto* laps = new QHBoxLayout;
    laps->addWidget(NumLapsLabel);
    laps->addWidget(NumLapsEdit);
    laps->addStretch(1);
    auto* options = new QVBoxLayout;
    options->addWidget(RaceFlagGroup);
    options->addWidget(NumEqRadio);
    options->addLayout(laps);
    options->addWidget(LimitGroup);
    options->addStretch(1);

    m_materials = new QGridLayout;
    auto* filters = new QHBoxLayout;
    filters->addLayout(column(TFastLapList::EventType));
    filters->addLayout(column(TFastLapList::Date));
    filters->addLayout(column(TFastLapList::Lane));
    filters->addLayout(m_materials, 1);
    filters->addLayout(options);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(NumberLabel);
    bottom->addWidget(ProgressBar1, 1);
    for (TmxFlatButton* b : {UpdateBtn, DelBtn, ChangeBtn, ColsBtn, ReportBtn, HelpBtn, CloseBtn})
        bottom->addWidget(b);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(filters, 1);
    root->addWidget(ListView1, 2);
    root->addLayout(bottom);

    ConnectControls();
    TranslateCaptions();
    Init({});
    if (const QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        const QSize least = sizeHint();
        // The window takes 90% of the free screen, capped at 1280×860 and never below sizeHint.
        // For a free area of 1366×728: min(1280, 1229) = 1229 and min(860, 655) = 655, then each
        // is raised to the size hint if that is larger.
        resize(std::max(least.width(), std::min(kInitialWidth, free.width() * 9 / 10)),
               std::max(least.height(), std::min(kInitialHeight, free.height() * 9 / 10)));
    }
}

// m_model is a member and is destroyed before QDialog deletes the child ListView1. Detaching it
// first keeps the table from reaching a deleted model.
TFastLapsDialog::~TFastLapsDialog()
{
    // The view outlives nothing that shows it.
    ListView1->setModel(nullptr);
}

// One list box and one label are made per TFastLapList, stored in m_lists and m_listLabels at the
// enum's index. Extended selection lets several values filter at once; an empty selection is read
// as an empty vector.
void TFastLapsDialog::BuildFilters()
{
    for (int k = 0; k < kFastLapListCount; ++k) {
        const auto list = static_cast<TFastLapList>(k);
        auto* box = new TmxFlatListBox(this);
        box->setObjectName(QString::fromLatin1(ListName(list)));
        box->setSelectionMode(QAbstractItemView::ExtendedSelection);
        box->setMinimumSize(kFilterListWidth, kFilterListHeight);
        auto* label = new QLabel(this);
        label->setBuddy(box);
        m_lists[static_cast<size_t>(k)] = box;
        m_listLabels[static_cast<size_t>(k)] = label;
    }
    EventTypeList = List(TFastLapList::EventType);
    DateList = List(TFastLapList::Date);
    LaneList = List(TFastLapList::Lane);

    RaceFlagGroup = new TmxFlatRadioGroup(this);
    RaceFlagGroup->setObjectName(QStringLiteral("RaceFlagGroup"));
    RaceFlagGroup->SetColumns(3);
    NumEqRadio = new TmxFlatRadioGroup(this);
    NumEqRadio->setObjectName(QStringLiteral("NumEqRadio"));
    NumEqRadio->SetColumns(2);
    NumLapsLabel = new QLabel(this);
    NumLapsEdit = Edit(this, "NumLapsEdit", kLapsEditWidth);
    NumLapsLabel->setBuddy(NumLapsEdit);

    LimitGroup = new TmxFlatGroupBox(this);
    LimitGroup->setObjectName(QStringLiteral("LimitGroup"));
    RestrictCountCheck = new TmxFlatCheckBox(LimitGroup);
    RestrictCountCheck->setObjectName(QStringLiteral("RestrictCountCheck"));
    RestrictCountEdit = Edit(LimitGroup, "RestrictCountEdit", kLimitEditWidth);
    RestrictTimeCheck = new TmxFlatCheckBox(LimitGroup);
    RestrictTimeCheck->setObjectName(QStringLiteral("RestrictTimeCheck"));
    RestrictTimeEdit = Edit(LimitGroup, "RestrictTimeEdit", kLimitEditWidth);
    RestrictTimeEdit->setMaxLength(kLimitEditChars + 4);
    RestrictTimeSmallerRadio = new TmxFlatRadioButton(LimitGroup);
    RestrictTimeSmallerRadio->setObjectName(QStringLiteral("RestrictTimeSmallerRadio"));
    RestrictTimeSmallerRadio->setText(QStringLiteral("<"));
    RestrictTimeLargerRadio = new TmxFlatRadioButton(LimitGroup);
    RestrictTimeLargerRadio->setObjectName(QStringLiteral("RestrictTimeLargerRadio"));
    RestrictTimeLargerRadio->setText(QStringLiteral(">"));
    auto* limits = new QGridLayout(LimitGroup);
    limits->addWidget(RestrictCountCheck, 0, 0);
    limits->addWidget(RestrictCountEdit, 0, 1);
    limits->addWidget(RestrictTimeCheck, 1, 0);
    limits->addWidget(RestrictTimeEdit, 1, 1);
    auto* relation = new QHBoxLayout;
    relation->addWidget(RestrictTimeSmallerRadio);
    relation->addWidget(RestrictTimeLargerRadio);
    relation->addStretch(1);
    limits->addLayout(relation, 2, 1);

    NumLapsEdit->setText(QString::fromLatin1(kDefaultLapsText));
    RestrictCountEdit->setText(QString::fromLatin1(kDefaultCountText));
    // "<" is the default; ReadInput reports it as TimeIsUpper.
    RestrictTimeSmallerRadio->setChecked(true);
}

// The table is read-only and selects whole rows; DelBtnClick and ChangeBtnClick act on these rows.
// It also builds the status label, the progress bar and the bottom buttons.
void TFastLapsDialog::BuildList()
{
    ListView1 = new QTableView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(m_model.get());
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setWordWrap(false);
    ListView1->verticalHeader()->hide();
    // Rows as high as a line of text: a long list shows many, and is laid
    // out without asking each row.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + kRowPadding);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberLabel = new QLabel(QStringLiteral("---"), this);
    NumberLabel->setObjectName(QStringLiteral("NumberLabel"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // The bar keeps its space while hidden, so the buttons beside it do not jump when
    // UpdateBtnClick shows and hides it.
    QSizePolicy keep = ProgressBar1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ProgressBar1->setSizePolicy(keep);
    ProgressBar1->hide();
    UpdateBtn = NamedButton(this, "UpdateBtn");
    DelBtn = NamedButton(this, "DelBtn");
    ChangeBtn = NamedButton(this, "ChangeBtn");
    ColsBtn = NamedButton(this, "ColsBtn");
    ReportBtn = NamedButton(this, "ReportBtn");
    CloseBtn = NamedButton(this, "CloseBtn");
    HelpBtn = NamedButton(this, "HelpBtn");
}

// Every handler runs through ConnectGuarded. TrackCombo uses `activated`, which fires only on a
// user's choice, so filling the combo in Init does not trigger TrackComboChange.
void TFastLapsDialog::ConnectControls()
{
    const std::pair<TmxFlatButton*, void (TFastLapsDialog::*)()> clicks[] = {
        {UpdateBtn, &TFastLapsDialog::UpdateBtnClick}, {DelBtn, &TFastLapsDialog::DelBtnClick},
        {ChangeBtn, &TFastLapsDialog::ChangeBtnClick}, {ColsBtn, &TFastLapsDialog::ColsBtnClick},
        {ReportBtn, &TFastLapsDialog::ReportBtnClick}, {HelpBtn, &TFastLapsDialog::HelpBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        ConnectGuarded(button, &QPushButton::clicked, this, handler);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { accept(); });
    ConnectGuarded(TrackCombo, &QComboBox::activated, this, &TFastLapsDialog::TrackComboChange);
    ConnectGuarded(RaceFlagGroup, &TmxFlatRadioGroup::userChanged, this, [this] { UpdateRaceFlagAllGroup(); });
    for (TmxFlatCheckBox* check : {RestrictCountCheck, RestrictTimeCheck})
        ConnectGuarded(check, &QCheckBox::clicked, this, [this] { UpdateRestrictGroup(); });
}

// This can run again when the language changes. The radio groups are refilled, but their current
// index is kept; on the first call the index is -1, so the defaults kFastLapAnyType and kLapsAny
// are used.
void TFastLapsDialog::TranslateCaptions()
{
    setWindowTitle(Msg("EditTrackDlg", "FastestLaps"));
    for (int k = 0; k < kFastLapListCount; ++k) {
        const auto [group, key] = ListCaption(static_cast<TFastLapList>(k));
        m_listLabels[static_cast<size_t>(k)]->setText(Msg(group, key));
    }
    TrackLabel->setText(Msg("ChampionshipsDlg", "Track"));
    RecLitLabel->setText(MsgColon("FastLapsDlg", "LapRecord"));
    NumLapsLabel->setText(Msg("FastLapsDlg", "Laps"));
    LimitGroup->setTitle(Msg("FastLapsDlg", "Limit"));
    RestrictCountCheck->setText(Msg("FastLapsDlg", "Count"));
    RestrictTimeCheck->setText(Msg("FastLapsDlg", "Time"));
    UpdateBtn->setText(Msg("FastLapsDlg", "UpdateBtn"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
    DelBtn->setText(MsgEllipsis("ChampionshipsDlg", "Delete"));
    ColsBtn->setText(MsgEllipsis("GenericReportDlg", "Columns"));
    ChangeBtn->setText(MsgEllipsis("FastLapsDlg", "Change"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));

    RaceFlagGroup->setTitle(Msg("ChampionshipsDlg", "Type"));
    const int flag = RaceFlagGroup->ItemIndex();
    RaceFlagGroup->SetItems({Msg("FastLapsDlg", "Lap"), Msg("FastLapsDlg", "Avg"), Msg("FastLapsDlg", "Any")});
    RaceFlagGroup->SetItemIndex(flag < 0 ? kFastLapAnyType : flag);
    const int relation = NumEqRadio->ItemIndex();
    NumEqRadio->SetItems({Msg("FastLapsDlg", "All"), Msg("FastLapsDlg", "Less"), Msg("FastLapsDlg", "Equal"),
                          Msg("FastLapsDlg", "More")});
    NumEqRadio->SetItemIndex(relation < 0 ? kLapsAny : relation);
    // Room for every item in the language shown.
    for (TmxFlatRadioGroup* group : {RaceFlagGroup, NumEqRadio}) {
        group->setMinimumSize(0, 0);
        group->setMinimumSize(group->sizeHint());
    }

    // The fixed rows and the "any" rows in the language, keeping the choice.
    for (int k = 0; k < kFastLapListCount; ++k) {
        TmxFlatListBox* box = m_lists[static_cast<size_t>(k)];
        const std::vector<std::string> rows =
            TFastLapsView::ListRows(static_cast<TFastLapList>(k), m_view.Dates());
        for (int row = 0; row < box->count() && row < static_cast<int>(rows.size()); ++row)
            box->item(row)->setText(QText(rows[static_cast<size_t>(row)]));
    }
    m_model->Reset();
}

void TFastLapsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormActivate is handed to PrepareShownForm as the step to run with the show, with the tab
    // order taken from the layout.
    PrepareShownForm(*this, e, [this] { FormActivate(); }, TabPath::FromLayout);
}

// The box is rebuilt from the view's rows with its signals blocked, so clearing and reselecting
// fire no handlers. Indexes outside the new count are skipped. The first selected row becomes
// current without changing the selection (NoUpdate); with none selected there is no current row.
void TFastLapsDialog::FillList(TFastLapList list, const std::vector<int>& selected)
{
    TmxFlatListBox* box = List(list);
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& row : TFastLapsView::ListRows(list, m_view.Dates()))
        box->addItem(QText(row));
    box->clearSelection();
    for (int row : selected)
        if (row >= 0 && row < box->count())
            box->item(row)->setSelected(true);
    box->setCurrentRow(selected.empty() ? -1 : selected.front(), QItemSelectionModel::NoUpdate);
}

// The view gets the track first; the combo, the list, the best lap and the preselected rows are
// then all read from it. Material and lane lists take the preselection, event types start with
// nothing selected, and dates are rebuilt from the view.
void TFastLapsDialog::Init(const TFastLapsPreselection& preselection)
{
    ProgressBar1->hide();
    m_view.SetTrack(preselection.Track);
    FillTrackCombo(TrackCombo, m_view.Track());
    ShowList();
    UpdateBestlap();
    const std::array<std::vector<int>, kFastLapListCount> rows = m_view.PreselectedRows(preselection);
    for (TFastLapList list : kMaterialLists)
        FillList(list, rows[static_cast<size_t>(list)]);
    FillList(TFastLapList::Lane, rows[static_cast<size_t>(TFastLapList::Lane)]);
    FillList(TFastLapList::EventType, {});
    FillDateList();
    UpdateChangeBtn();
}

// Each master-data kind's usage decides which columns stay in the fast-lap column sequence. The
// view then takes the columns and clears its rows, so the table stays empty until the next update.
void TFastLapsDialog::FormActivate()
{
    TFastLapColumnChooser::TUsage used{};
    for (int k = 0; k < kMasterDataKindCount; ++k)
        used[static_cast<size_t>(k)] = BasicDataUsage().GetUsed(static_cast<TMasterDataKind>(k));
    FastLapTableSeq().RemoveUnavailable(used);
    FillRestrictTimeEdit();
    m_view.TakeColumns();
    m_view.ClearList();
    ShowList();
    FillDateList();
    UpdateRaceFlagAllGroup();
    UpdateRestrictGroup();
    UpdateChangeBtn();
    PlaceMaterialLists();
}

// Every material list is first taken out of the grid, so placing again never duplicates a widget.
// The shown lists are then placed in pairs of grid rows: the label above, the list below, and the
// list row stretches.
void TFastLapsDialog::PlaceMaterialLists()
{
    std::vector<TFastLapList> shown;
    for (TFastLapList list : kMaterialLists) {
        const bool visible = TFastLapsView::ListShown(list);
        ListLabel(list)->setVisible(visible);
        List(list)->setVisible(visible);
        m_materials->removeWidget(ListLabel(list));
        m_materials->removeWidget(List(list));
        if (visible)
            shown.push_back(list);
    }
    const int n = static_cast<int>(shown.size());
    // With n = 3, perRow = 3 (one row). With n = 4, perRow = (4+1)/2 = 2 (two rows of two). With n
    // = 9, perRow = 5 (five, then four). With n = 0, perRow = 1 and nothing is placed.
    const int perRow = n < kMaterialListsPerRow ? std::max(n, 1) : (n + 1) / 2;
    // Stretch is set for all nine columns, so columns from an earlier, wider layout lose theirs.
    for (int c = 0; c < static_cast<int>(std::size(kMaterialLists)); ++c)
        m_materials->setColumnStretch(c, c < perRow ? 1 : 0);
    for (int i = 0; i < n; ++i) {
        const int row = 2 * (i / perRow);
        const int col = i % perRow;
        m_materials->addWidget(ListLabel(shown[static_cast<size_t>(i)]), row, col);
        m_materials->addWidget(List(shown[static_cast<size_t>(i)]), row + 1, col);
        m_materials->setRowStretch(row + 1, 1);
    }
}

// The view recomputes its dates before the list is filled; any date selection is dropped.
void TFastLapsDialog::FillDateList()
{
    m_view.FillDates();
    FillList(TFastLapList::Date, {});
}

void TFastLapsDialog::FillRestrictTimeEdit()
{
    RestrictTimeEdit->setText(QText(m_view.RestrictTimeText()));
}

void TFastLapsDialog::UpdateBestlap()
{
    BestlapLabel->setText(QText(m_view.BestLapText()));
}

// The lap-count relation and the lap count only apply when averages are chosen.
void TFastLapsDialog::UpdateRaceFlagAllGroup()
{
    const bool averages = RaceFlagGroup->ItemIndex() == kFastLapAverage;
    NumEqRadio->setEnabled(averages);
    NumLapsLabel->setEnabled(averages);
    NumLapsEdit->setEnabled(averages);
}

void TFastLapsDialog::UpdateRestrictGroup()
{
    RestrictCountEdit->setEnabled(RestrictCountCheck->isChecked());
    const bool time = RestrictTimeCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{RestrictTimeEdit, RestrictTimeSmallerRadio,
                                                      RestrictTimeLargerRadio})
        w->setEnabled(time);
}

void TFastLapsDialog::UpdateChangeBtn()
{
    ChangeBtn->setEnabled(m_view.RowCount() > 0);
}

void TFastLapsDialog::ShowList()
{
    m_model->Reset();
    NumberLabel->setText(QText(m_view.NumberText()));
}

// Collects every filter into one input, with the list selections as sorted row indexes and the
// edits as raw text; parsing is left to the view.
TFastLapFilterInput TFastLapsDialog::ReadInput() const
{
    TFastLapFilterInput in;
    for (int k = 0; k < kFastLapListCount; ++k)
        in.Selected[static_cast<size_t>(k)] = SelectedRowsOf(m_lists[static_cast<size_t>(k)]);
    in.RaceFlag = RaceFlagGroup->ItemIndex();
    in.LapsRelation = NumEqRadio->ItemIndex();
    in.LapsText = StdText(NumLapsEdit->text());
    in.CountOn = RestrictCountCheck->isChecked();
    in.CountText = StdText(RestrictCountEdit->text());
    in.TimeOn = RestrictTimeCheck->isChecked();
    in.TimeText = StdText(RestrictTimeEdit->text());
    in.TimeIsUpper = RestrictTimeSmallerRadio->isChecked();
    return in;
}

// Puts the input's texts back into their edits after m_view.Update has used the input.
void TFastLapsDialog::WriteBack(const TFastLapFilterInput& input)
{
    NumLapsEdit->setText(QText(input.LapsText));
    RestrictCountEdit->setText(QText(input.CountText));
    RestrictTimeEdit->setText(QText(input.TimeText));
}

std::vector<int> TFastLapsDialog::SelectedRows() const
{
    return SelectedRowsOf(ListView1);
}

// Updates are switched off so the table is not redrawn while it fills. The columns are then fitted
// once, at the end.
void TFastLapsDialog::UpdateBtnClick()
{
    TFastLapFilterInput input = ReadInput();
    // Not drawn while it is filled; the columns are fitted once.
    ListView1->setUpdatesEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The range is set at the first row, because the total is only known from the callback. The
    // bar is repainted at once every 100 rows and at the last one; for a total of 250 it is drawn
    // at 100, 200 and 250.
    m_view.Update(input, [this](int done, int total) {
        if (done == 1)
            ProgressBar1->setRange(0, total);
        if (done % kProgressStep == 0 || done == total) {
            ProgressBar1->setValue(done);
            ProgressBar1->repaint();
        }
    });
    WriteBack(input);
    ShowList();
    UpdateBestlap();
    ListView1->resizeColumnsToContents();
    ListView1->setUpdatesEnabled(true);
    ProgressBar1->hide();
    UpdateChangeBtn();
}

void TFastLapsDialog::TrackComboChange(int row)
{
    // The combo row is shifted by one to give the view's track: row 0 selects track 1. The table,
    // dates, time limit and best lap are then shown for that track.
    m_view.SetTrack(row + 1);
    ShowList();
    FillDateList();
    FillRestrictTimeEdit();
    UpdateBestlap();
    UpdateChangeBtn();
}

void TFastLapsDialog::DelBtnClick()
{
    TDeleteFastLapsDialog dialog(this);
    const int scope = RunModal(dialog);
    // The scope comes from the modal result. When the view deletes nothing, nothing is refreshed;
    // otherwise the time limit and best lap are reread and the update reruns with the current
    // filters.
    if (!m_view.Delete(scope, SelectedRows()))
        return;
    FillRestrictTimeEdit();
    UpdateBestlap();
    UpdateBtnClick();
}

void TFastLapsDialog::ChangeBtnClick()
{
    TFastLapsChangeDialog dialog(this);
    // The same presets go to the dialog and to Change, so the view can compare them with what was
    // chosen.
    const TFastLapChange presets = m_view.ChangePresets();
    dialog.Fill(presets);
    const int scope = RunModal(dialog);
    if (m_view.Change(scope, SelectedRows(), presets, dialog.Chosen()))
        UpdateBtnClick();
}

void TFastLapsDialog::ColsBtnClick()
{
    TFastLapsConfigDialog dialog(this);
    if (RunModal(dialog) == ModalResult::OK)
        UpdateBtnClick();
}

void TFastLapsDialog::ReportBtnClick()
{
    // The view fills the report, which lives on the stack; the report dialog holds only its
    // address, so it is run modally before the report goes out of scope.
    TGenericReport report(ReportOutput::Printer, "");
    m_view.BuildReport(report);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

void TFastLapsDialog::HelpBtnClick()
{
    Help().ShowHelp(kHelpContext);
}

void OpenFastLapsViewer(QWidget& owner, const TFastLapsPreselection& preselection)
{
    // The constructor already ran Init({}); this Init replaces that with the given track and
    // preselection before the dialog is shown.
    TFastLapsDialog dialog(&owner);
    dialog.Init(preselection);
    RunModal(dialog);
}

} // namespace kv
