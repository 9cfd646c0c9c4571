/*
 * Edits the championships and their races. A user can choose, create, rename, delete, merge and
 * clean up championships, and set the points per place and for the fastest lap. Each
 * championship's races can be added, changed, deleted, run, run in turn, annulled and viewed. The
 * dialog holds an editor over the program-wide championships and tracks; the editor makes every
 * change and keeps track of the current championship and race. Each button handler calls one
 * editor method and then redraws only the part that changed: ShowChangedList for the championship
 * list, ShowPoints for the points and ShowRacePart for the races. Setup opens the editor and fills
 * the controls, since showing the window alone fills nothing. Combo and selection signals are
 * blocked while the dialog fills those controls itself, so a fill never arrives as a user's
 * choice.
 */
#include "results/ui/ChampionshipsDialog.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/Clock.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/ListView.h"
#include "model/Tracks.h"
#include "results/ui/ChampionshipResultDialog.h"
#include "results/ui/FormButtons.h"
#include "results/ui/ResultTable.h"

namespace kv {

namespace {

// This is the help topic the help button opens.
constexpr int kHelpContext = 25060;
constexpr int kPointsEditWidth = 40;
constexpr int kPointsEditChars = 3;
// The place edits are laid out five to a row, each as a label and an edit, so the points grid is
// ten columns wide.
constexpr int kPointsColumns = 5;
constexpr int kNameEditWidth = 160;
constexpr int kRaceListMinHeight = 180;
constexpr int kRaceListMinWidth = 560;

// These two helpers convert between the program's day numbers and Qt dates by way of the clock
// helpers' date values.
QDate DateOfDayNumber(int32_t dayNumber)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(DayNumberToDateValue(dayNumber), y, m, d);
    return QDate(y, m, d);
}

int32_t DayNumberOfDate(const QDate& date)
{
    return DateValueToDayNumber(EncodeDate(date.year(), date.month(), date.day()));
}

TmxFlatEdit* PointsEdit(QWidget* parent)
{
    auto* e = new TmxFlatEdit(parent);
    // An edit holds at most three characters, right-aligned in a narrow field.
    e->setMaxLength(kPointsEditChars);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(kPointsEditWidth);
    return e;
}

} // namespace

TChampionshipsDialog::TChampionshipsDialog(const TTimeBase& time, IChampionshipRaceRunner* runner, QWidget* parent)
    : QDialog(parent), m_time(time), m_editor(Championships(), Tracks(), time, runner)
{
    setObjectName(QStringLiteral("ChampionshipsDialog"));
    BuildChampionshipPart();
    BuildPointsGroup();
    BuildRacePart();
    CloseBtn = NamedButton(this, "CloseBtn");
    HelpBtn = NamedButton(this, "HelpBtn");

    // The rows hold, in order: the championship combo, the name edit, the new, rename and delete
    // buttons, the merge source with its button, and clean-up. Row 5 takes any spare height, which
    // keeps the other rows at the top.
    auto* championship = new QGridLayout;
    championship->addWidget(ChampionshipLabel, 0, 0);
    championship->addWidget(ChampionshipCombo, 0, 1, 1, 3);
    championship->addWidget(ChampionshipNameLabel, 1, 0);
    championship->addWidget(ChampionshipNameEdit, 1, 1, 1, 3);
    championship->addWidget(NewChampionshipBtn, 2, 1);
    championship->addWidget(NewChampionshipNameBtn, 2, 2);
    championship->addWidget(RemoveChampionshipBtn, 2, 3);
    championship->addWidget(MergeChampionshipCombo, 3, 1, 1, 2);
    championship->addWidget(MergeBtn, 3, 3);
    championship->addWidget(CleanUpBtn, 4, 3);
    championship->setRowStretch(5, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(championship, 1);
    top->addWidget(PointsGroup);

    auto* fields = new QGridLayout;
    fields->addWidget(RaceNameLabel, 0, 0);
    fields->addWidget(RaceNameEdit, 0, 1);
    fields->addWidget(DateLabel, 1, 0);
    fields->addWidget(DateTimePicker1, 1, 1);
    fields->addWidget(TrackLabel, 2, 0);
    fields->addWidget(TrackCombo, 2, 1);
    auto* raceFields = new QHBoxLayout;
    raceFields->addLayout(fields);
    raceFields->addWidget(RaceTypeGroup);
    raceFields->addStretch(1);

    auto* raceButtons = new QGridLayout;
    raceButtons->addWidget(NewRaceBtn, 0, 0);
    raceButtons->addWidget(ChangeRaceBtn, 0, 1);
    raceButtons->addWidget(RemoveRaceBtn, 0, 2);
    raceButtons->addWidget(AnnullRaceBtn, 0, 3);
    raceButtons->addWidget(RaceBtn, 1, 0);
    raceButtons->addWidget(RaceNextBtn, 1, 1);
    raceButtons->addWidget(ViewRaceResultBtn, 1, 2);
    raceButtons->addWidget(ResultBtn, 1, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(raceButtons);
    bottom->addStretch(1);
    auto* closeButtons = new QVBoxLayout;
    closeButtons->addStretch(1);
    closeButtons->addWidget(HelpBtn);
    closeButtons->addWidget(CloseBtn);
    bottom->addLayout(closeButtons);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(RaceList, 1);
    root->addLayout(raceFields);
    root->addLayout(bottom);

    // Connections come after every widget exists, and captions come last, because
    // TranslateCaptions sets texts on all of the widgets.
    ConnectButtons();
    TranslateCaptions();
}

void TChampionshipsDialog::BuildChampionshipPart()
{
    ChampionshipLabel = new QLabel(this);
    ChampionshipCombo = new TmxFlatComboBox(this);
    ChampionshipCombo->setObjectName(QStringLiteral("ChampionshipCombo"));
    ChampionshipNameLabel = new QLabel(this);
    ChampionshipNameEdit = new TmxFlatEdit(this);
    ChampionshipNameEdit->setObjectName(QStringLiteral("ChampionshipNameEdit"));
    ChampionshipNameEdit->setMaxLength(static_cast<int>(kChampionshipNameCapacity));
    ChampionshipNameEdit->setMinimumWidth(kNameEditWidth);
    NewChampionshipBtn = NamedButton(this, "NewChampionshipBtn");
    NewChampionshipNameBtn = NamedButton(this, "NewChampionshipNameBtn");
    RemoveChampionshipBtn = NamedButton(this, "RemoveChampionshipBtn");
    MergeChampionshipCombo = new TmxFlatComboBox(this);
    MergeChampionshipCombo->setObjectName(QStringLiteral("MergeChampionshipCombo"));
    MergeBtn = NamedButton(this, "MergeBtn");
    CleanUpBtn = NamedButton(this, "CleanUpBtn");
}

void TChampionshipsDialog::BuildPointsGroup()
{
    PointsGroup = new TmxFlatGroupBox(this);
    PointsGroup->setObjectName(QStringLiteral("PointsGroup"));
    auto* grid = new QGridLayout(PointsGroup);
    FastestLapPointsLabel = new QLabel(PointsGroup);
    FastestLapPointsEdit = PointsEdit(PointsGroup);
    FastestLapPointsEdit->setObjectName(QStringLiteral("FastestLapPointsEdit"));
    // The fastest-lap label spans every grid column but the last, so its edit lines up with the
    // last column of place edits.
    grid->addWidget(FastestLapPointsLabel, 0, 0, 1, 2 * kPointsColumns - 1, Qt::AlignRight);
    grid->addWidget(FastestLapPointsEdit, 0, 2 * kPointsColumns - 1);
    for (int k = 0; k < kChampionshipPlaces; ++k) {
        QLabel* label = new QLabel(QString::number(k + 1) + QLatin1Char('.'), PointsGroup);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TmxFlatEdit* edit = PointsEdit(PointsGroup);
        edit->setObjectName(QStringLiteral("Points%1Edit").arg(k + 1));
        label->setBuddy(edit);
        PointsLabels[static_cast<size_t>(k)] = label;
        PointsEdits[static_cast<size_t>(k)] = edit;
        // Place k goes in row 1 + k/5, at columns 2*(k%5) and the one after it. For example, place
        // 7 (k = 6) sits in row 2, with its label in column 2 and its edit in column 3.
        const int row = 1 + k / kPointsColumns;
        const int column = 2 * (k % kPointsColumns);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
    }
    F1PointsBtn = NamedButton(PointsGroup, "F1PointsBtn");
    CARTPointsBtn = NamedButton(PointsGroup, "CARTPointsBtn");
    ChangePointsBtn = NamedButton(PointsGroup, "ChangePointsBtn");
    auto* buttons = ButtonRow({F1PointsBtn, CARTPointsBtn}, {ChangePointsBtn}, nullptr);
    // The buttons take row 1 + places/5 across all ten columns. With 10 places, for example, the
    // places fill rows 1 and 2 and the buttons take row 3.
    grid->addLayout(buttons, 1 + kChampionshipPlaces / kPointsColumns, 0, 1, 2 * kPointsColumns);
}

void TChampionshipsDialog::BuildRacePart()
{
    RaceList = NewResultTable(this);
    RaceList->setObjectName(QStringLiteral("RaceList"));
    RaceList->setMinimumSize(kRaceListMinWidth, kRaceListMinHeight);
    RaceNameLabel = new QLabel(this);
    RaceNameEdit = new TmxFlatEdit(this);
    RaceNameEdit->setObjectName(QStringLiteral("RaceNameEdit"));
    RaceNameEdit->setMaxLength(static_cast<int>(kRaceNameCapacity));
    RaceNameEdit->setMinimumWidth(kNameEditWidth);
    DateLabel = new QLabel(this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    // Dates show as day.month.year, with four-digit years.
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TrackLabel = new QLabel(this);
    TrackCombo = new TmxFlatComboBox(this);
    TrackCombo->setObjectName(QStringLiteral("TrackCombo"));
    // The track combo widens to fit its longest track name.
    TrackCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RaceTypeGroup = new TmxFlatRadioGroup(this);
    RaceTypeGroup->setObjectName(QStringLiteral("RaceTypeGroup"));
    NewRaceBtn = NamedButton(this, "NewRaceBtn");
    ChangeRaceBtn = NamedButton(this, "ChangeRaceBtn");
    RemoveRaceBtn = NamedButton(this, "RemoveRaceBtn");
    AnnullRaceBtn = NamedButton(this, "AnnullRaceBtn");
    RaceBtn = NamedButton(this, "RaceBtn");
    RaceNextBtn = NamedButton(this, "RaceNextBtn");
    ViewRaceResultBtn = NamedButton(this, "ViewRaceResultBtn");
    ResultBtn = NamedButton(this, "ResultBtn");
}

void TChampionshipsDialog::ConnectButtons()
{
    // Each plain button is paired with its handler, and every click goes through ConnectGuarded.
    const std::pair<TmxFlatButton*, void (TChampionshipsDialog::*)()> clicks[] = {
        {NewChampionshipBtn, &TChampionshipsDialog::NewChampionshipBtnClick},
        {NewChampionshipNameBtn, &TChampionshipsDialog::NewChampionshipNameBtnClick},
        {RemoveChampionshipBtn, &TChampionshipsDialog::RemoveChampionshipBtnClick},
        {F1PointsBtn, &TChampionshipsDialog::F1PointsBtnClick},
        {CARTPointsBtn, &TChampionshipsDialog::CARTPointsBtnClick},
        {ChangePointsBtn, &TChampionshipsDialog::ChangePointsBtnClick},
        {NewRaceBtn, &TChampionshipsDialog::NewRaceBtnClick},
        {ChangeRaceBtn, &TChampionshipsDialog::ChangeRaceBtnClick},
        {RemoveRaceBtn, &TChampionshipsDialog::RemoveRaceBtnClick},
        {AnnullRaceBtn, &TChampionshipsDialog::AnnullRaceBtnClick},
        {RaceBtn, &TChampionshipsDialog::RaceBtnClick},
        {RaceNextBtn, &TChampionshipsDialog::RaceNextBtnClick},
        {ViewRaceResultBtn, &TChampionshipsDialog::ViewRaceResultBtnClick},
        {ResultBtn, &TChampionshipsDialog::ResultBtnClick},
        {CleanUpBtn, &TChampionshipsDialog::CleanUpBtnClick},
        {MergeBtn, &TChampionshipsDialog::MergeBtnClick},
        {HelpBtn, &TChampionshipsDialog::HelpBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        ConnectGuarded(button, &QPushButton::clicked, this, handler);
    // Close accepts the dialog.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Combo rows are 0-based and championships 1-based. The merge list is refilled before
    // ShowCurrentChampionship, because that method enables merging according to the list's count.
    ConnectGuarded(ChampionshipCombo, &QComboBox::activated, this, [this](int row) {
        m_editor.ChooseChampionship(row + 1);
        FillMergeCombo();
        ShowCurrentChampionship();
    });
    // A click or the arrow keys make a race current.
    ConnectGuarded(RaceList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this](const QModelIndex& current, const QModelIndex&) { RaceListClick(current.row()); });
}

void TChampionshipsDialog::TranslateCaptions()
{
    const char* g = "ChampionshipsDlg";
    setWindowTitle(MsgEllipsis(g, "Caption"));
    ChampionshipLabel->setText(Msg("ChampionshipResultDlg", "Championship"));
    ChampionshipNameLabel->setText(Msg(g, "Name"));
    RaceNameLabel->setText(Msg(g, "Name"));
    DateLabel->setText(Msg(g, "Date"));
    TrackLabel->setText(Msg(g, "Track"));
    FastestLapPointsLabel->setText(Msg(g, "FastestLap"));
    NewChampionshipBtn->setText(Msg(g, "New"));
    NewRaceBtn->setText(Msg(g, "New"));
    RemoveChampionshipBtn->setText(Msg(g, "Delete"));
    RemoveRaceBtn->setText(Msg(g, "Delete"));
    CleanUpBtn->setText(Msg(g, "CleanUp"));
    NewChampionshipNameBtn->setText(Msg(g, "Rename"));
    F1PointsBtn->setText(Msg(g, "F1"));
    CARTPointsBtn->setText(Msg(g, "CART"));
    ChangePointsBtn->setText(Msg(g, "Update"));
    ChangeRaceBtn->setText(Msg(g, "Update"));
    CloseBtn->setText(Msg(g, "Close"));
    HelpBtn->setText(Msg(g, "Help"));
    MergeBtn->setText(Msg(g, "Merge"));
    RaceBtn->setText(MsgEllipsis(g, "RunRace"));
    RaceNextBtn->setText(MsgEllipsis(g, "RaceNext"));
    ViewRaceResultBtn->setText(MsgEllipsis(g, "ViewResult"));
    ResultBtn->setText(MsgEllipsis(g, "Standings"));
    AnnullRaceBtn->setText(Msg("TimingEventFunctions", "Annul"));
    RaceTypeGroup->setTitle(Msg(g, "Type"));
    // SetItems replaces the radio items, so the chosen race type is saved first and put back
    // afterwards; if none was chosen, the first is chosen.
    const int kind = RaceTypeGroup->ItemIndex();
    RaceTypeGroup->SetItems({Msg(g, "SimpleRace"), Msg(g, "EliminationRace"), Msg(g, "Clubrace")});
    RaceTypeGroup->SetItemIndex(kind < 0 ? 0 : kind);
    // The race list's column titles follow the language.
    if (isVisible())
        ShowRacePart();
}

void TChampionshipsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e);
}

void TChampionshipsDialog::Setup()
{
    m_editor.Open();
    FillFromModel();
}

void TChampionshipsDialog::FillFromModel()
{
    // A fresh fill starts the date at today's race date, and the track at the first track, or at
    // none when there are no tracks.
    DateTimePicker1->setDate(DateOfDayNumber(TodayRaceDate(m_time)));
    {
        const QSignalBlocker block(TrackCombo);
        TrackCombo->clear();
        std::vector<std::string> names;
        Tracks().GetNames(names);
        for (const std::string& n : names)
            TrackCombo->addItem(QText(n));
        TrackCombo->setCurrentIndex(names.empty() ? -1 : 0);
    }
    FillChampionshipCombo();
    ShowCurrentChampionship();
}

void TChampionshipsDialog::FillChampionshipCombo()
{
    {
        const QSignalBlocker block(ChampionshipCombo);
        ChampionshipCombo->clear();
        for (const std::string& name : Championships().Names())
            ChampionshipCombo->addItem(QText(name));
        // Current is 1-based, with 0 for none, so none gives index -1, which leaves the combo
        // without a selection.
        ChampionshipCombo->setCurrentIndex(m_editor.Current() - 1);
    }
    // Merge sources depend on the current championship, so they are refilled after every refill of
    // the list.
    FillMergeCombo();
}

void TChampionshipsDialog::ShowChangedList(bool changed)
{
    // When an editor call changed nothing, the controls stay as they are, including any name just
    // typed.
    if (!changed)
        return;
    FillChampionshipCombo();
    ShowCurrentChampionship();
}

void TChampionshipsDialog::FillMergeCombo()
{
    const QSignalBlocker block(MergeChampionshipCombo);
    MergeChampionshipCombo->clear();
    // The combo rows hold only names, so the championship indexes are kept here to turn a chosen
    // row back into its championship.
    m_mergeSources = m_editor.MergeSources();
    for (int index : m_mergeSources)
        MergeChampionshipCombo->addItem(QText(Championships().Items(index).Name));
}

void TChampionshipsDialog::ShowCurrentChampionship()
{
    const TChampionship* c = m_editor.CurrentChampionship();
    {
        const QSignalBlocker block(ChampionshipCombo);
        // The combo is reselected after each change, because creating or deleting a championship
        // moves the current one.
        ChampionshipCombo->setCurrentIndex(m_editor.Current() - 1);
    }
    ChampionshipNameEdit->setText(c ? QText(c->Name) : QString());
    NewChampionshipBtn->setEnabled(true);
    // New stays enabled at all times; delete, clean-up and rename need a current championship.
    for (QWidget* w : std::initializer_list<QWidget*>{RemoveChampionshipBtn, CleanUpBtn, NewChampionshipNameBtn})
        w->setEnabled(c != nullptr);
    // Merging needs a current championship and at least one merge source.
    const bool canMerge = c && MergeChampionshipCombo->count() > 0;
    MergeBtn->setEnabled(canMerge);
    MergeChampionshipCombo->setEnabled(canMerge);
    // Whether the points may be changed comes from the editor.
    PointsGroup->setEnabled(m_editor.PointsEditable());
    ResultBtn->setEnabled(c != nullptr);
    ShowPoints();
    ShowRacePart();
}

void TChampionshipsDialog::ShowPoints()
{
    const TChampionship* c = m_editor.CurrentChampionship();
    FastestLapPointsEdit->setText(QString::number(c ? c->FastestLapPoints : 0));
    // Without a current championship, every points field shows 0.
    for (size_t k = 0; k < PointsEdits.size(); ++k)
        PointsEdits[k]->setText(QString::number(c ? c->Points[k] : 0));
}

void TChampionshipsDialog::SetRaceControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RaceNameEdit, DateTimePicker1, RaceTypeGroup, TrackCombo,
                                                      NewRaceBtn})
        w->setEnabled(enabled);
}

void TChampionshipsDialog::ShowRacePart()
{
    const TChampionship* c = m_editor.CurrentChampionship();
    const char* g = "ChampionshipsDlg";
    // Only the first column, the race number, is marked true; the other columns keep the default
    // flag.
    const std::vector<TResultColumn> columns{{Msg(g, "Number"), true}, {Msg(g, "Name")},  {Msg(g, "Type")},
                                             {Msg(g, "Track")},        {Msg(g, "Date")}, {Msg(g, "Completed")}};
    TResultCells cells(columns.size());
    // Each race list item becomes one row, and its texts fill the cells in the column order above.
    if (c)
        for (const std::vector<std::string>& item : c->RaceListItems()) {
            for (const std::string& text : item)
                cells.Add(QText(text));
            cells.EndRow();
        }
    {
        // Refilling the table resets its selection. With the signals blocked, that reset does not
        // reach RaceListClick, so the current race stays as it is.
        const QSignalBlocker block(RaceList->selectionModel());
        FillResultTable(RaceList, columns, std::move(cells));
    }
    ShowRaceFields();
}

void TChampionshipsDialog::ShowRaceFields()
{
    const TChampionship* c = m_editor.CurrentChampionship();
    // Races are run by the race runners; without one the run buttons are
    // not offered.
    IChampionshipRaceRunner* runner = m_editor.Runner();
    // Without a runner, the run buttons are hidden, not just disabled.
    RaceBtn->setVisible(runner != nullptr);
    RaceNextBtn->setVisible(runner != nullptr);

    const TChampionshipRace* race = m_editor.CurrentRaceRecord();
    RaceList->setEnabled(c != nullptr);
    // Without a current championship, the race list and the race inputs are all disabled.
    SetRaceControlsEnabled(c != nullptr);
    // Without a current race, the edit fields keep whatever they last showed.
    if (race) {
        {
            const QSignalBlocker block(RaceList->selectionModel());
            RaceList->selectRow(m_editor.CurrentRace() - 1);
        }
        // With its signals blocked the view does not follow the selection
        // itself; a list just filled is laid out first, or the scroll stops
        // at the old length.
        RaceList->doItemsLayout();
        RaceList->scrollTo(RaceList->model()->index(m_editor.CurrentRace() - 1, 0));
        RaceNameEdit->setText(QText(race->Name));
        DateTimePicker1->setDate(DateOfDayNumber(race->Date));
        // Race kinds are 1-based and radio items 0-based; RaceInput adds the 1 back.
        RaceTypeGroup->SetItemIndex(race->Kind - 1);
        const QSignalBlocker block(TrackCombo);
        // Track indexes are 1-based and combo rows 0-based. The combo is blocked so this choice is
        // not taken as the user's.
        TrackCombo->setCurrentIndex(Tracks().FindByName(race->TrackName) - 1);
    }
    const bool completed = race && race->IsCompleted();
    for (QWidget* w : std::initializer_list<QWidget*>{RemoveRaceBtn, ChangeRaceBtn, RaceNextBtn})
        w->setEnabled(race != nullptr);
    // Annulling and viewing a result need a completed race.
    AnnullRaceBtn->setEnabled(completed);
    // Running needs a race that is not yet completed and a runner able to run its kind.
    RaceBtn->setEnabled(race && !completed && runner && runner->CanRun(race->Kind));
    ViewRaceResultBtn->setEnabled(completed);
}

void TChampionshipsDialog::RaceListClick(int row)
{
    // A negative row (no current row) and the race already current are both ignored, so the editor
    // is only asked to choose a new race.
    if (row < 0 || row + 1 == m_editor.CurrentRace())
        return;
    m_editor.ChooseRace(row + 1);
    ShowRaceFields();
}

TRaceInput TChampionshipsDialog::RaceInput() const
{
    TRaceInput in;
    in.Name = StdText(RaceNameEdit->text());
    in.Date = DayNumberOfDate(DateTimePicker1->date());
    // With no radio item chosen, the first kind is used; otherwise item 2, for example, gives kind
    // 3.
    in.Kind = static_cast<uint8_t>(std::max(RaceTypeGroup->ItemIndex(), 0) + 1);
    // With no track chosen, TrackIndex is 0.
    in.TrackIndex = TrackCombo->currentIndex() + 1;
    return in;
}

void TChampionshipsDialog::NewChampionshipBtnClick()
{
    ShowChangedList(m_editor.NewChampionship(StdText(ChampionshipNameEdit->text())));
}

void TChampionshipsDialog::NewChampionshipNameBtnClick()
{
    ShowChangedList(m_editor.RenameChampionship(StdText(ChampionshipNameEdit->text())));
}

void TChampionshipsDialog::RemoveChampionshipBtnClick()
{
    ShowChangedList(m_editor.DeleteChampionship());
}

void TChampionshipsDialog::F1PointsBtnClick()
{
    // The preset goes straight to the editor, and the edits are then reloaded from the
    // championship.
    m_editor.SetPresetPoints(kF1Points);
    ShowPoints();
}

void TChampionshipsDialog::CARTPointsBtnClick()
{
    m_editor.SetPresetPoints(kCARTPoints);
    ShowPoints();
}

void TChampionshipsDialog::ChangePointsBtnClick()
{
    // The points are handed over as typed text, and ShowPoints then shows what the championship
    // holds after the update.
    TPointsInput in;
    in.FastestLap = StdText(FastestLapPointsEdit->text());
    for (size_t k = 0; k < PointsEdits.size(); ++k)
        in.Places[k] = StdText(PointsEdits[k]->text());
    m_editor.UpdatePoints(in);
    ShowPoints();
}

void TChampionshipsDialog::NewRaceBtnClick()
{
    // The race list is redrawn only when the editor accepted the change.
    if (m_editor.NewRace(RaceInput()))
        ShowRacePart();
}

void TChampionshipsDialog::ChangeRaceBtnClick()
{
    if (m_editor.UpdateRace(RaceInput()))
        ShowRacePart();
}

void TChampionshipsDialog::RemoveRaceBtnClick()
{
    if (m_editor.DeleteRace())
        ShowRacePart();
}

// AfterRun redraws the whole championship, not only its races, so that the points group's state is
// brought up to date as well.
void TChampionshipsDialog::AfterRun()
{
    // The points table is open again once no race is completed.
    ShowCurrentChampionship();
}

void TChampionshipsDialog::AnnullRaceBtnClick()
{
    if (m_editor.AnnulRace())
        AfterRun();
}

// The run's outcome is not checked; the championship is redrawn whatever happened.
void TChampionshipsDialog::RaceBtnClick()
{
    m_editor.RunRace();
    AfterRun();
}

void TChampionshipsDialog::RaceNextBtnClick()
{
    m_editor.RunNextRace();
    AfterRun();
}

void TChampionshipsDialog::ViewRaceResultBtnClick()
{
    // The current race's result lines come from the editor and are shown in a modal list window.
    TListViewDlg dialog(this);
    dialog.setWindowTitle(Msg("ChampionshipsDlg", "RaceResult"));
    dialog.SetLines(m_editor.CurrentRaceResult());
    RunModal(dialog);
}

void TChampionshipsDialog::ResultBtnClick()
{
    // The standings need a current championship.
    if (m_editor.Current() == 0)
        return;
    TChampionshipResultDialog dialog(m_editor.Current(), this);
    RunModal(dialog);
}

void TChampionshipsDialog::CleanUpBtnClick()
{
    ShowChangedList(m_editor.CleanUp());
}

void TChampionshipsDialog::MergeBtnClick()
{
    const int row = MergeChampionshipCombo->currentIndex();
    // A row outside the kept sources, such as -1 when the combo is empty, does nothing.
    if (row < 0 || row >= static_cast<int>(m_mergeSources.size()))
        return;
    ShowChangedList(m_editor.Merge(m_mergeSources[static_cast<size_t>(row)]));
}

void TChampionshipsDialog::HelpBtnClick()
{
    Help().ShowHelp(kHelpContext);
}

} // namespace kv
