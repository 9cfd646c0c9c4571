// The championships dialog and the standings window, driven by mouse and
// keyboard; every check is on the championships they change.
#include <algorithm>

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QBrush>
#include <QTableView>

#include "controls/ControlsTestSupport.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/Clock.h"
#include "core/KVGlobals.h"
#include "core/ui/ListView.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/ChampionshipRaces.h"
#include "results/Championships.h"
#include "results/ui/ChampionshipResultDialog.h"
#include "results/ui/ChampionshipsDialog.h"
#include "results/ui/ResultTable.h"
#include "support/ManualClock.h"
#include "support/RealInput.h"

namespace kv::test {
namespace ChampionshipsFormTest {

int Rows(const QTableView* list)
{
    // Rows and columns here are counted from 0 and read through the view's model, not from the
    // widget's own data.
    return list->model()->rowCount();
}

int Columns(const QTableView* list)
{
    return list->model()->columnCount();
}

QString Cell(const QTableView* list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

QString Header(const QTableView* list, int column)
{
    return list->model()->headerData(column, Qt::Horizontal).toString();
}

// Hands back a club race's event stored on the chosen track.
class ClubRunner final : public IChampionshipRaceRunner {
public:
    // The runner accepts only club races, so the run buttons show only when a runner is given.
    bool CanRun(uint8_t kind) const override { return kind == kRaceKindClub; }
    TRaceRunOutcome Run(uint8_t kind, int32_t preselected) override
    {
        // The event is added to the track whose index was preselected. Ben is added as a
        // competitor before Anna, and the run test expects Ben in first place and Anna second.
        TTimingEvent& e = Tracks().Items(preselected).Events.AddEvent();
        e.Kind = kEventClubRace;
        for (const char* name : {"Ben", "Anna"})
            e.AddCompetitor()->Material.Driver = static_cast<uint8_t>(Drivers().FindByName(name));
        // The outcome reports success for the same preselected track and hands back the event.
        return {true, preselected, std::nullopt, e};
    }
};

class ChampionshipsForm : public FormTest {
protected:
    ChampionshipsForm()
    {
        // The track and championship stores are shared, so each test starts them empty. "Default
        // track" is added first, and the dialog offers it as the default.
        Tracks().Clear();
        Championships().Clear();
        EXPECT_NE(Tracks().AddTrack("Default track", 2), nullptr);
        EXPECT_NE(Tracks().AddTrack("Club track", 4), nullptr);
        EXPECT_TRUE(Drivers().Add("Anna"));
        EXPECT_TRUE(Drivers().Add("Ben"));
    }
    ~ChampionshipsForm() override
    {
        // The shared stores are emptied again so the next test finds nothing left over.
        Championships().Clear();
        Tracks().Clear();
    }
    // A championship of `races` club races on the club track, the first
    // `completed` of them won by Anna ahead of Ben.
    static void AddChampionship(const std::string& name, int races, int completed)
    {
        ASSERT_TRUE(Championships().Add(name));
        TChampionship& c = Championships().Items(Championships().Count());
        for (int i = 1; i <= races; ++i) {
            // Each race gets the next successive date value. A completed race has fixed places:
            // Anna with 10 points, then Ben with 8.
            ASSERT_TRUE(c.AddRace(name + " " + std::to_string(i), 738000 + i, "Club track", kRaceKindClub));
            if (i <= completed) {
                c.Races(i).SetPlace(1, "Anna", 10);
                c.Races(i).SetPlace(2, "Ben", 8);
            }
        }
    }
    void Open()
    {
        // Setup must run before the dialog is shown. A failed ASSERT here ends only this helper,
        // not the calling test.
        dlg.Setup();
        ASSERT_TRUE(ShowActive(&dlg));
    }
    // Chooses an entry of a drop-down list as with the keyboard: a click
    // opens it, Escape closes it again, arrow keys step.
    static void StepCombo(QWidget* combo, int key, int times = 1)
    {
        // Opening and closing the popup leaves the keyboard focus on the combo, so the arrow keys
        // change its current item directly.
        ClickAt(combo);
        PressFocusedKey(Qt::Key_Escape);
        for (int i = 0; i < times; ++i)
            PressFocusedKey(key);
    }
    // time is declared before dlg, so it is built first. That matters because dlg takes time.base
    // when it is constructed.
    ManualTimeBase time;
    // With no runner, the run buttons stay hidden, as the run test checks.
    TChampionshipsDialog dlg{time.base, nullptr};
};

TEST_F(ChampionshipsForm, ANameTypedAndNewMakeAChampionshipWithTheDefaultPoints)
{
    Open();
    // The points group stays disabled until a championship exists.
    EXPECT_FALSE(dlg.PointsGroup->isEnabled());
    TypeOver(dlg.ChampionshipNameEdit, "Winter Cup");
    ClickAt(dlg.NewChampionshipBtn);
    ASSERT_EQ(Championships().Count(), 1);
    EXPECT_EQ(Championships().Items(1).Name, "Winter Cup");
    EXPECT_EQ(dlg.ChampionshipCombo->currentText(), "Winter Cup");
    EXPECT_TRUE(dlg.PointsGroup->isEnabled());
    // A new championship starts with the default table, from 10 for the winner down to 1 for
    // eighth place.
    EXPECT_EQ(dlg.PointsEdits[0]->text(), "10");
    EXPECT_EQ(dlg.PointsEdits[7]->text(), "1");
    // A second click with the same name only shows the "already exists" message and adds nothing.
    ClickAt(dlg.NewChampionshipBtn);
    EXPECT_TRUE(WasShown("ChampionshipsDlg", "ChampionshipExists"));
    EXPECT_EQ(Championships().Count(), 1);
}

TEST_F(ChampionshipsForm, TypedPointsAreCheckedAndStored)
{
    AddChampionship("Cup", 1, 0);
    Open();
    TypeOver(dlg.FastestLapPointsEdit, "2");
    TypeOver(dlg.PointsEdits[0], "12");
    // 300 is out of range. The message appears, but the other typed values are still stored, and
    // the last place becomes 0.
    TypeOver(dlg.PointsEdits[7], "300");
    ClickAt(dlg.ChangePointsBtn);
    EXPECT_TRUE(WasShown("ChampionshipsDlg", "InvalidPoints"));
    const TChampionship& c = Championships().Items(1);
    EXPECT_EQ(c.FastestLapPoints, 2);
    EXPECT_EQ(c.Points, (TPlacePoints{12, 8, 6, 5, 4, 3, 2, 0}));
    EXPECT_EQ(dlg.PointsEdits[7]->text(), "0") << "the edits show what was stored";
    // Rising points are refused and the edits show the table again.
    TypeOver(dlg.PointsEdits[1], "20");
    ClickAt(dlg.ChangePointsBtn);
    EXPECT_TRUE(WasShown("ChampionshipsDlg", "PointOrder"));
    EXPECT_EQ(c.Points[1], 8);
    EXPECT_EQ(dlg.PointsEdits[1]->text(), "8");
    ClickAt(dlg.CARTPointsBtn);
    EXPECT_EQ(c.Points, kCARTPoints);
    // The CART table also sets the fastest-lap points back to 0.
    EXPECT_EQ(c.FastestLapPoints, 0);
    EXPECT_EQ(dlg.PointsEdits[0]->text(), "20");
}

TEST_F(ChampionshipsForm, ThePointsTableIsLockedByACompletedRace)
{
    AddChampionship("Cup", 2, 1);
    Open();
    // Once a race has results, the points table is locked.
    EXPECT_FALSE(dlg.PointsGroup->isEnabled());
    EXPECT_FALSE(dlg.F1PointsBtn->isEnabled());
    // The CART button does nothing while the table is locked, so the default table, which equals
    // kF1Points, stays.
    ClickAt(dlg.CARTPointsBtn);
    EXPECT_EQ(Championships().Items(1).Points, kF1Points);
}

TEST_F(ChampionshipsForm, ChoosingAChampionshipShowsItsRaces)
{
    AddChampionship("Spring", 3, 0);
    AddChampionship("Autumn", 1, 0);
    Open();
    // The dialog opens on the championship added last, Autumn, which has one race. The merge list
    // offers only the other championships.
    EXPECT_EQ(Rows(dlg.RaceList), 1);
    EXPECT_EQ(dlg.MergeChampionshipCombo->count(), 1);
    // Key Up steps back to Spring. Editor().Current() counts championships from 1.
    StepCombo(dlg.ChampionshipCombo, Qt::Key_Up);
    EXPECT_EQ(dlg.Editor().Current(), 1);
    EXPECT_EQ(dlg.ChampionshipNameEdit->text(), "Spring");
    EXPECT_EQ(Rows(dlg.RaceList), 3);
    EXPECT_EQ(dlg.RaceNameEdit->text(), "Spring 3") << "the last race is current";
    EXPECT_EQ(dlg.MergeChampionshipCombo->itemText(0), "Autumn");
    EXPECT_EQ(Header(dlg.RaceList, 5), "Completed");
    EXPECT_EQ(Cell(dlg.RaceList, 0, 5), "No");
}

TEST_F(ChampionshipsForm, ClickingARaceMakesItCurrentAndItsResultCanBeViewed)
{
    AddChampionship("Cup", 3, 1);
    Open();
    // The current race on opening is the last one, race 3, which has no results, so there is
    // nothing to view.
    EXPECT_FALSE(dlg.ViewRaceResultBtn->isEnabled());
    ClickCell(dlg.RaceList, 0, 1);
    EXPECT_EQ(dlg.Editor().CurrentRace(), 1);
    EXPECT_EQ(dlg.RaceNameEdit->text(), "Cup 1");
    // Item index 2 of the race-type group is the club race.
    EXPECT_EQ(dlg.RaceTypeGroup->ItemIndex(), 2);
    EXPECT_EQ(dlg.TrackCombo->currentText(), "Club track");
    EXPECT_TRUE(dlg.ViewRaceResultBtn->isEnabled());
    EXPECT_TRUE(dlg.AnnullRaceBtn->isEnabled());
    std::vector<std::string> shownLines;
    // The handler inspects the modal dialog instead of letting it run, and returns 1 as its
    // result.
    modal.Then([&](QDialog& d) {
        auto& view = dynamic_cast<TListViewDlg&>(d);
        EXPECT_EQ(view.windowTitle(), "Race Result");
        shownLines = view.Lines();
        return 1;
    });
    ClickAt(dlg.ViewRaceResultBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TListViewDlg"}));
    ASSERT_GE(shownLines.size(), 9u);
    EXPECT_EQ(shownLines[0], "Race Result Cup 1");
    EXPECT_EQ(shownLines[7], "1. Anna 10 Points");
    EXPECT_EQ(shownLines[8], "2. Ben 8 Points");
    // The arrow keys in the list step through the races.
    ASSERT_TRUE(ShowActive(&dlg));
    ClickCell(dlg.RaceList, 0, 1);
    PressFocusedKey(Qt::Key_Down);
    EXPECT_EQ(dlg.Editor().CurrentRace(), 2);
    EXPECT_EQ(dlg.RaceNameEdit->text(), "Cup 2");
    // Race 2 has no results, so the view button turns off.
    EXPECT_FALSE(dlg.ViewRaceResultBtn->isEnabled());
}

TEST_F(ChampionshipsForm, AnnulAsksAndOpensThePointsTableAgain)
{
    AddChampionship("Cup", 1, 1);
    Open();
    // Answering No leaves the results in place.
    responder.Answer(ModalResult::No);
    ClickAt(dlg.AnnullRaceBtn);
    EXPECT_TRUE(Championships().Items(1).Races(1).IsCompleted());
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.AnnullRaceBtn);
    EXPECT_FALSE(Championships().Items(1).Races(1).IsCompleted());
    // With no completed race left, the points table opens again and there is nothing left to
    // annul.
    EXPECT_TRUE(dlg.PointsGroup->isEnabled());
    EXPECT_FALSE(dlg.AnnullRaceBtn->isEnabled());
    EXPECT_EQ(Cell(dlg.RaceList, 0, 5), "No");
}

// The race the fields show is the one the list shows selected: the last one
// on opening and after a new race, wherever the list stood before.
TEST_F(ChampionshipsForm, TheRaceListShowsTheCurrentRace)
{
    // Sixty races are enough to make the list scroll.
    AddChampionship("Season", 60, 0);
    Open();
    QTableView* list = dlg.RaceList;
    const auto shown = [list](int row) {
        // A row counts as shown only if its whole first cell lies inside the visible viewport.
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    };
    EXPECT_EQ(dlg.RaceNameEdit->text(), "Season 60");
    EXPECT_TRUE(shown(59));
    EXPECT_TRUE(list->selectionModel()->isRowSelected(59, {}));

    // A click in the middle of the list moves the list away from the last row before Ctrl+Home is
    // pressed.
    ClickCell(list, list->rowAt(list->viewport()->height() / 2), 1);
    PressKey(&dlg, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(dlg.RaceNameEdit->text(), "Season 1");
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(59));

    TypeOver(dlg.RaceNameEdit, "Finale");
    ClickAt(dlg.NewRaceBtn);
    ASSERT_EQ(Championships().Items(1).RaceCount(), 61);
    EXPECT_EQ(dlg.RaceNameEdit->text(), "Finale");
    // The new race is appended as race 61. It is selected and scrolled into view even though the
    // list stood at the top.
    EXPECT_TRUE(shown(60));
    EXPECT_TRUE(list->selectionModel()->isRowSelected(60, {}));
}

TEST_F(ChampionshipsForm, ANewRaceTakesTheTypedFields)
{
    // Noon on 1 May 2024 (the + 0.5 is half a day). The date picker starts on that day.
    time.clock.SetWall(EncodeDate(2024, 5, 1) + 0.5);
    AddChampionship("Cup", 0, 0);
    Open();
    EXPECT_EQ(dlg.DateTimePicker1->date(), QDate(2024, 5, 1));
    EXPECT_EQ(dlg.TrackCombo->currentText(), "Default track");
    TypeOver(dlg.RaceNameEdit, "Finale");
    TmxFlatGroupButton* club = dlg.RaceTypeGroup->Button(2);
    ClickAt(club);
    // Down moves the track combo from "Default track" to "Club track".
    StepCombo(dlg.TrackCombo, Qt::Key_Down);
    ClickAt(dlg.NewRaceBtn);
    const TChampionship& c = Championships().Items(1);
    ASSERT_EQ(c.RaceCount(), 1);
    EXPECT_EQ(c.Races(1).Name, "Finale");
    EXPECT_EQ(c.Races(1).Kind, kRaceKindClub);
    EXPECT_EQ(c.Races(1).TrackName, "Club track");
    // The date is stored as a day number.
    EXPECT_EQ(c.Races(1).Date, DateValueToDayNumber(EncodeDate(2024, 5, 1)));
    EXPECT_EQ(Rows(dlg.RaceList), 1);
    // The date column shows the day name and the date without leading zeros.
    EXPECT_EQ(Cell(dlg.RaceList, 0, 4), "Wed, 1.5.2024");
}

TEST_F(ChampionshipsForm, RaceDatesShowTheDayNamesOfTheProgramsLanguage)
{
    ASSERT_TRUE(Championships().Add("Cup"));
    ASSERT_TRUE(Championships().Items(1).AddRace("Opening", DateValueToDayNumber(EncodeDate(2026, 12, 13)),
                                                 "Club track", kRaceKindClub));
    for (const auto& [language, expected] : {std::pair{kGerman, "So, 13.12.2026"}, std::pair{kEnglish, "Sun, 13.12.2026"}}) {
        UseLanguage(language);
        // A fresh dialog is built after each language change, and its day names follow that
        // language.
        TChampionshipsDialog d{time.base, nullptr};
        d.Setup();
        ASSERT_TRUE(ShowActive(&d));
        ASSERT_EQ(Rows(d.RaceList), 1);
        EXPECT_EQ(Cell(d.RaceList, 0, 4).toStdString(), expected) << language;
    }
}

TEST_F(ChampionshipsForm, RunButtonsAppearOnlyWithARunnerAndTakeTheResult)
{
    AddChampionship("Cup", 2, 0);
    Open();
    EXPECT_FALSE(dlg.RaceBtn->isVisible());
    EXPECT_FALSE(dlg.RaceNextBtn->isVisible());
    // The dialog without a runner is closed before the one with a runner is shown.
    dlg.close();

    ClubRunner runner;
    TChampionshipsDialog withRunner(time.base, &runner);
    withRunner.Setup();
    ASSERT_TRUE(ShowActive(&withRunner));
    ASSERT_TRUE(withRunner.RaceNextBtn->isVisible());
    // The runner's event becomes race 1's result. Place 2 gets 8 points from the championship's
    // default table.
    ClickAt(withRunner.RaceNextBtn);
    const TChampionshipRace& first = Championships().Items(1).Races(1);
    EXPECT_EQ(first.DriverAt(1), "Ben");
    EXPECT_EQ(first.DriverAt(2), "Anna");
    EXPECT_EQ(first.PointsAt(2), 8);
    EXPECT_EQ(withRunner.Editor().CurrentRace(), 1);
    EXPECT_TRUE(withRunner.ViewRaceResultBtn->isEnabled());
    // The current race now has results, so it cannot be run again and the points table is locked.
    EXPECT_FALSE(withRunner.RaceBtn->isEnabled()) << "a completed race is not run again";
    EXPECT_FALSE(withRunner.PointsGroup->isEnabled());
}

TEST_F(ChampionshipsForm, MergeTakesTheChosenChampionship)
{
    AddChampionship("First", 1, 1);
    AddChampionship("Second", 1, 0);
    AddChampionship("Third", 2, 0);
    Open();
    // The dialog opens on Third, so the merge list holds First and Second. Down moves from First
    // to Second.
    StepCombo(dlg.MergeChampionshipCombo, Qt::Key_Down);
    EXPECT_EQ(dlg.MergeChampionshipCombo->currentText(), "Second");
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.MergeBtn);
    // After the confirmed merge, Second is gone and its single race is added to Third's two.
    EXPECT_EQ(Championships().Names(), (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(Championships().Items(2).RaceCount(), 3);
    EXPECT_EQ(dlg.ChampionshipCombo->currentText(), "Third");
    EXPECT_EQ(Rows(dlg.RaceList), 3);
}

TEST_F(ChampionshipsForm, DeleteAndCleanUpAskFirst)
{
    AddChampionship("First", 3, 1);
    AddChampionship("Second", 1, 0);
    Open();
    responder.Answer(ModalResult::Yes);
    // Remove deletes the current championship, Second, which was added last. First becomes
    // current, and with no other championship there is nothing to merge.
    ClickAt(dlg.RemoveChampionshipBtn);
    EXPECT_EQ(Championships().Names(), (std::vector<std::string>{"First"}));
    EXPECT_EQ(dlg.ChampionshipCombo->currentText(), "First");
    EXPECT_FALSE(dlg.MergeBtn->isEnabled());
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.CleanUpBtn);
    // CleanUp keeps only First's completed race out of its three.
    EXPECT_EQ(Championships().Items(1).RaceCount(), 1);
    EXPECT_EQ(Rows(dlg.RaceList), 1);
}

TEST_F(ChampionshipsForm, StandingsShowRankedDriversAndRememberShowNames)
{
    AddChampionship("Cup", 2, 2);
    // These overwrite race 2's places: Ben wins with 10, which makes his total 8 + 10 = 18, ahead
    // of Anna's 10.
    Championships().Items(1).Races(2).SetPlace(1, "Ben", 10);
    Championships().Items(1).Races(2).SetPlace(2, "Cleo", 8);
    Championships().Items(1).Races(2).SetPlace(3, "Maximiliane Wolkenstein-Trostburg", 6);
    // With show-names off, the race columns are titled by number, as checked inside the handler
    // before the check box is clicked.
    KVGlobals().ChampionshipShowNames = false;
    Open();
    std::vector<QString> headers;
    std::vector<QString> firstRow;
    // Each column as wide as its header and widest item need, neither less
    // (cut texts) nor more: what sizing the columns to their contents gives.
    std::vector<int> widths;
    std::vector<int> contentWidths;
    modal.Then([&](QDialog& d) {
        auto& standings = dynamic_cast<TChampionshipResultDialog&>(d);
        EXPECT_TRUE(ShowActive(&standings));
        QTableView* list = standings.ListView1;
        EXPECT_EQ(Header(list, 2), "1");
        // Clicking the check box switches the titles to the race names.
        ClickAt(standings.CheckBox1);
        for (int c = 0; c < Columns(list); ++c)
            headers.push_back(Header(list, c));
        for (int c = 0; c < Columns(list); ++c)
            firstRow.push_back(Cell(list, 0, c));
        const QAbstractItemView* view = list;
        for (int c = 0; c < Columns(list); ++c) {
            widths.push_back(list->columnWidth(c));
            contentWidths.push_back(std::max(view->sizeHintForColumn(c), list->horizontalHeader()->sectionSizeHint(c)));
        }
        return 1;
    });
    ClickAt(dlg.ResultBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TChampionshipResultDialog"}));
    EXPECT_EQ(headers, (std::vector<QString>{"Position", "Driver", "Cup 1", "Cup 2", "Total"}));
    EXPECT_EQ(firstRow, (std::vector<QString>{"1", "Ben", "8", "10", "18"}));
    EXPECT_EQ(widths, contentWidths);
    ASSERT_EQ(widths.size(), 5u);
    // Column 1 holds the drivers, and the long name makes it wider than the first race column.
    EXPECT_GT(widths[1], widths[2]) << "the long name widens its column";
    EXPECT_TRUE(KVGlobals().ChampionshipShowNames) << "written back when the window goes";
}

TEST_F(ChampionshipsForm, StandingsHoldEveryDriversRowAlignedAndStriped)
{
    AddChampionship("Cup", 2, 2);
    // Cleo scores only in race 2, so her race 1 cell shows 0 and she ranks third with 6.
    Championships().Items(1).Races(2).SetPlace(3, "Cleo", 6);
    KVGlobals().ColorizeTables = true;
    Open();
    std::vector<std::vector<QString>> rows;
    std::vector<QVariant> alignments;
    std::vector<QColor> stripes;
    modal.Then([&](QDialog& d) {
        auto& standings = dynamic_cast<TChampionshipResultDialog&>(d);
        EXPECT_TRUE(ShowActive(&standings));
        const QTableView* list = standings.ListView1;
        for (int r = 0; r < Rows(list); ++r) {
            rows.emplace_back();
            for (int c = 0; c < Columns(list); ++c)
                rows.back().push_back(Cell(list, r, c));
            // The background of each row's first cell is its stripe color.
            stripes.push_back(list->model()->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color());
        }
        for (int c = 0; c < Columns(list); ++c)
            alignments.push_back(list->model()->index(0, c).data(Qt::TextAlignmentRole));
        return 1;
    });
    ClickAt(dlg.ResultBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TChampionshipResultDialog"}));
    EXPECT_EQ(rows, (std::vector<std::vector<QString>>{
                        {"1", "Anna", "10", "10", "20"}, {"2", "Ben", "8", "8", "16"}, {"3", "Cleo", "0", "6", "6"}}));
    const QVariant right(int(Qt::AlignRight | Qt::AlignVCenter));
    // The name column gives no alignment data. The position, race and total columns are
    // right-aligned and vertically centred.
    EXPECT_EQ(alignments, (std::vector<QVariant>{right, QVariant(), right, right, right}))
        << "the driver's name left, the numbers right";
    // With ColorizeTables on, row r gets ResultRowColor(r), and neighbouring rows differ.
    EXPECT_EQ(stripes, (std::vector<QColor>{ResultRowColor(0), ResultRowColor(1), ResultRowColor(2)}));
    EXPECT_NE(stripes[0], stripes[1]);
}

TEST_F(ChampionshipsForm, HelpShowsTheChampionshipsContext)
{
    Open();
    ClickAt(dlg.HelpBtn);
    // The help button opens the dialog's own help context, which the responder records.
    EXPECT_EQ(responder.helpShown, (std::vector<int>{25060}));
}

} // namespace ChampionshipsFormTest
} // namespace kv::test
