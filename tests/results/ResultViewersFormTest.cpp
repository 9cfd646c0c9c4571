// The fast-lap viewer, its column, change and delete dialogs and the
// stored-results viewer, driven by mouse and keyboard; every check is on
// the records and events they change or on what they list.
#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/Clock.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/MaterialDialogs.h"
#include "model/Tracks.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/FastLapsDialogs.h"
#include "results/ui/TimingResultViewerDlg.h"
#include "StoredEvents.h"
#include "support/RealInput.h"

namespace kv::test {
namespace ResultViewersFormTest {

// Day number stamped on every lap Lap builds and passed to AddStoredEvents, so stored events fall
// on the days after it.
constexpr int32_t kDay = 739000;

// Builds a mode-1 lap on kDay with every material kind set to index 1 except the driver; driver
// and lane are narrowed to uint8_t, so values above 255 wrap.
TFastLap Lap(int32_t time, int driver, int lane = 1)
{
    TFastLap r;
    r.Mode = 1;
    r.Date = kDay;
    r.LapTime = time;
    r.Material.Car = r.Material.Magnet = r.Material.Weight = r.Material.Voltage = r.Material.Tyre =
        r.Material.Controller = r.Material.Gear = 1;
    r.Material.Driver = static_cast<uint8_t>(driver);
    r.Lane = static_cast<uint8_t>(lane);
    return r;
}

// Shows a child dialog as the user would see it, lets `act` click in it and
// gives back the result it closed with.
template <class TDialog>
std::function<int(QDialog&)> Drive(std::function<void(TDialog&)> act)
{
    // Tests queue the returned callback with modal.Then before the click that opens the dialog; it
    // receives that dialog as a plain QDialog.
    return [act = std::move(act)](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast when a different dialog type arrives, so
        // the wrong dialog is never driven by mistake.
        auto& dialog = dynamic_cast<TDialog&>(d);
        EXPECT_TRUE(ShowActive(&dialog));
        // Its place on the screen settled before the clicks.
        QApplication::processEvents();
        act(dialog);
        QApplication::processEvents();
        // A dialog still visible after act was not closed by its clicks, so Cancel is reported
        // instead of whatever result it holds.
        return dialog.isVisible() ? ModalResult::Cancel : dialog.result();
    };
}

// Shared setup for both viewers: exactly two global tracks, the drivers Anna and Ben, and the
// fast-lap column sequence reset to its default at start and end, so one test's column changes
// cannot reach another.
class ViewerFormTest : public FormTest {
protected:
    ViewerFormTest()
    {
        // Cleared first so the two tracks below become tracks 1 and 2, whatever earlier tests left
        // behind.
        Tracks().Clear();
        EXPECT_NE(Tracks().AddTrack("Default track", 2), nullptr);
        EXPECT_NE(Tracks().AddTrack("Club track", 4), nullptr);
        for (const char* name : {"Anna", "Ben"})
            EXPECT_TRUE(Drivers().Add(name));
        FastLapTableSeq().SetDefault();
    }
    ~ViewerFormTest() override
    {
        Tracks().Clear();
        FastLapTableSeq().SetDefault();
    }
    // Master-data index of the driver; ClickRow also uses it as that driver's row in the viewer's
    // driver list.
    static int Driver(const char* name) { return Drivers().FindByName(name); }
    static TFastLaps& Table(int32_t track = 1) { return Tracks().Items(track).FastLaps; }
    // Anna's laps 5000, 5200, 5400 and Ben's 5100, 5300 on track 1.
    static void FillLaps()
    {
        // Anna drives lanes 1, 1 and 3 and Ben lane 2 twice; the filter tests below count on these
        // lanes.
        for (const TFastLap& r : {Lap(5000, Driver("Anna"), 1), Lap(5100, Driver("Ben"), 2),
                                  Lap(5200, Driver("Anna"), 1), Lap(5300, Driver("Ben"), 2),
                                  Lap(5400, Driver("Anna"), 3)})
            Table().Append(r);
        Table().Sort();
    }
    static std::vector<int32_t> Stored(int32_t track = 1)
    {
        std::vector<int32_t> times;
        for (int32_t i = 1; i <= Table(track).Count(); ++i)
            times.push_back(Table(track).Records(i).LapTime);
        return times;
    }
    static void ClickRow(QListWidget* list, int row)
    {
        // Scrolled into view first: an item out of sight has a rectangle outside the viewport, and
        // the click would land elsewhere.
        list->scrollToItem(list->item(row));
        ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    static void ClickListRow(QTableView* view, int row)
    {
        const QModelIndex i = view->model()->index(row, 0);
        view->scrollTo(i);
        ClickAt(view->viewport(), view->visualRect(i).center());
    }
    // The column of the list with the given title, -1 when absent.
    static int ColumnTitled(QTableView* view, const QString& title)
    {
        // Titles are compared exactly, so callers pass the translated text, as Times does with
        // QMsg.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->model()->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        return -1;
    }
    static QString CellText(QTableView* view, int row, int column)
    {
        return view->model()->index(row, column).data().toString();
    }
};

// --- Fast-lap viewer --------------------------------------------------------

class FastLapsForm : public ViewerFormTest {
protected:
    void Open(const TFastLapsPreselection& p = {})
    {
        dlg.Init(p);
        ASSERT_TRUE(ShowActive(&dlg));
        // Its place on the screen settled before the clicks.
        QApplication::processEvents();
    }
    int Rows() const { return dlg.ListView1->model()->rowCount(); }
    std::vector<QString> Times()
    {
        std::vector<QString> times;
        // The Time column is found by its title, so Times keeps working when the column dialog
        // reorders or drops columns; with no such column c is -1 and every cell reads empty.
        const int c = ColumnTitled(dlg.ListView1, QMsg("FastLapsDlg", "Time"));
        for (int r = 0; r < Rows(); ++r)
            times.push_back(CellText(dlg.ListView1, r, c));
        return times;
    }

    TFastLapsDialog dlg;
};

TEST_F(FastLapsForm, TheListStaysEmptyUntilUpdate)
{
    FillLaps();
    Open();
    // Before Update the list is empty, yet the best-lap label already shows the track's best: 5000
    // ms written as minutes, seconds and milliseconds, 0:05:000.
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(dlg.NumberLabel->text(), "---");
    EXPECT_EQ(dlg.BestlapLabel->text(), "0:05:000");
    EXPECT_FALSE(dlg.ChangeBtn->isEnabled());
    EXPECT_TRUE(dlg.EventTypeList->selectedItems().isEmpty());
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(dlg.NumberLabel->text(), "5 " + QMsg("FastLapsDlg", "Records"));
    EXPECT_TRUE(dlg.ChangeBtn->isEnabled());
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:000", "0:05:100", "0:05:200", "0:05:300", "0:05:400"}));
}

// Dates speak the program's language: German day names in German.
TEST_F(FastLapsForm, DatesShowTheDayNamesOfTheProgramsLanguage)
{
    TFastLap lap = Lap(5000, Driver("Anna"));
    lap.Date = DateValueToDayNumber(EncodeDate(2024, 5, 1));
    Table().Append(lap);
    for (const auto& [language, expected] : {std::pair{kGerman, "Mi, 1.5.2024"}, std::pair{kEnglish, "Wed, 1.5.2024"}}) {
        // A fresh viewer is made after each UseLanguage so its day names come from the language
        // then in use.
        UseLanguage(language);
        TFastLapsDialog viewer;
        viewer.Init({});
        ASSERT_TRUE(ShowActive(&viewer));
        ClickAt(viewer.UpdateBtn);
        ASSERT_EQ(viewer.ListView1->model()->rowCount(), 1);
        QString date;
        // The date column is found by the date's ending rather than by title, so the check does
        // not depend on the column's title or place.
        for (int c = 0; c < viewer.ListView1->model()->columnCount(); ++c)
            if (CellText(viewer.ListView1, 0, c).endsWith(QStringLiteral(" 1.5.2024")))
                date = CellText(viewer.ListView1, 0, c);
        EXPECT_EQ(date.toStdString(), expected) << language;
    }
}

TEST_F(FastLapsForm, AClickedDriverAndLaneFilterTheList)
{
    FillLaps();
    Open();
    // Driver rows follow the driver index and lane rows the lane number; Anna on lane 1 leaves
    // 5000 and 5200, as her 5400 ran on lane 3.
    ClickRow(dlg.List(TFastLapList::Driver), Driver("Anna"));
    ClickRow(dlg.LaneList, 1);
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:000", "0:05:200"}));
    // Shift+Down adds lane 2 to the lanes chosen.
    ClickRow(dlg.List(TFastLapList::Driver), 0);
    ClickRow(dlg.LaneList, 2);
    // From lane 2, Shift+Up extends the choice to lane 1, so lanes 1 and 2 are chosen and only the
    // lane-3 lap of 5400 stays out.
    PressKey(&dlg, Qt::Key_Up, Qt::ShiftModifier);
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:000", "0:05:100", "0:05:200", "0:05:300"}));
}

TEST_F(FastLapsForm, APreselectedDriverIsChosenWhenTheViewerOpens)
{
    FillLaps();
    TFastLapsPreselection p;
    p.Driver = Driver("Ben");
    Open(p);
    // The preselected driver alone is selected and the lanes stay at All; Update then lists Ben's
    // two laps.
    const QList<QListWidgetItem*> chosen = dlg.List(TFastLapList::Driver)->selectedItems();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front()->text(), "Ben");
    EXPECT_EQ(dlg.LaneList->selectedItems().front()->text(), QMsg("FastLapsDlg", "All"));
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:100", "0:05:300"}));
}

TEST_F(FastLapsForm, BadLimitTextsAreReplacedAndTheLimitIsOff)
{
    FillLaps();
    Open();
    EXPECT_FALSE(dlg.RestrictCountEdit->isEnabled());
    ClickAt(dlg.RestrictCountCheck);
    EXPECT_TRUE(dlg.RestrictCountEdit->isEnabled());
    TypeOver(dlg.RestrictCountEdit, "x");
    // The unreadable count text is replaced by 50 on Update and no count limit applies, so all
    // five laps stay.
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(dlg.RestrictCountEdit->text(), "50");
    EXPECT_EQ(Rows(), 5);
    TypeOver(dlg.RestrictCountEdit, "2");
    ClickAt(dlg.RestrictTimeCheck);
    TypeOver(dlg.RestrictTimeEdit, "5 sec");
    ClickAt(dlg.UpdateBtn);
    // The bad time text is replaced by the best lap plus 7 %: 5000 ms gives 5350, written
    // 0:05:350, as 4000 gives 4280 on track 2 below. With the count of 2 only 5000 and 5100
    // remain.
    EXPECT_EQ(dlg.RestrictTimeEdit->text(), "0:05:350");
    EXPECT_EQ(Rows(), 2);
    // A lower limit looks only within the counted laps: none of the two
    // reaches it, so both stay listed.
    TypeOver(dlg.RestrictTimeEdit, "0:05:150");
    ClickAt(dlg.RestrictTimeLargerRadio);
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:000", "0:05:100"}));
    // Unticking the count leaves only the lower limit over all laps: above 5150 are 5200, 5300 and
    // 5400.
    ClickAt(dlg.RestrictCountCheck);
    ClickAt(dlg.UpdateBtn);
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:200", "0:05:300", "0:05:400"}));
}

TEST_F(FastLapsForm, TheLapsRelationIsOfferedForAveragesOnly)
{
    Open();
    EXPECT_FALSE(dlg.NumEqRadio->isEnabled());
    EXPECT_FALSE(dlg.NumLapsEdit->isEnabled());
    ClickAt(dlg.RaceFlagGroup->Button(kFastLapAverage));
    EXPECT_TRUE(dlg.NumEqRadio->isEnabled());
    TypeOver(dlg.NumLapsEdit, "2");
    ClickAt(dlg.UpdateBtn);
    // A lap count of 2 is not kept: Update writes 10 back.
    EXPECT_EQ(dlg.NumLapsEdit->text(), "10");
    ClickAt(dlg.RaceFlagGroup->Button(kFastLapSingle));
    EXPECT_FALSE(dlg.NumLapsEdit->isEnabled());
}

TEST_F(FastLapsForm, SelectedRowsAreDeletedAfterTheQuestion)
{
    FillLaps();
    Open();
    ClickRow(dlg.List(TFastLapList::Driver), Driver("Ben"));
    ClickAt(dlg.UpdateBtn);
    // With Ben's filter the list holds 5100 and 5300, so row 1 selects the 5300 lap.
    ClickListRow(dlg.ListView1, 1);
    // Both the delete dialog's click and the Yes to the question are queued before DelBtn, as they
    // are asked for inside that click.
    modal.Then(Drive<TDeleteFastLapsDialog>([](TDeleteFastLapsDialog& d) { ClickAt(d.DelSelBtn); }));
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.DelBtn);
    EXPECT_TRUE(WasShown("FastLapsDlg", "DeleteSelectedRecs"));
    // Only the selected 5300 lap leaves the stored table; the list, still filtered to Ben, keeps
    // 5100.
    EXPECT_EQ(Stored(), (std::vector<int32_t>{5000, 5100, 5200, 5400}));
    EXPECT_EQ(Times(), (std::vector<QString>{"0:05:100"}));
}

TEST_F(FastLapsForm, CancelInTheDeleteDialogDeletesNothing)
{
    FillLaps();
    Open();
    ClickAt(dlg.UpdateBtn);
    modal.Then(Drive<TDeleteFastLapsDialog>([](TDeleteFastLapsDialog& d) { ClickAt(d.CancelBtn); }));
    ClickAt(dlg.DelBtn);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(Table().Count(), 5);
}

TEST_F(FastLapsForm, AChangeForTheTrackWritesOnlyTheChangedKind)
{
    FillLaps();
    ASSERT_TRUE(Cars().Add("Blue", "", "", false));
    const int blue = Cars().FindByName("Blue");
    Open();
    ClickRow(dlg.List(TFastLapList::Driver), Driver("Ben"));
    ClickAt(dlg.UpdateBtn);
    modal.Then(Drive<TFastLapsChangeDialog>([blue](TFastLapsChangeDialog& d) {
        // Ben's laps agree on the driver and lane: they come preset.
        EXPECT_EQ(d.Combo(TFastLapChangeKind::Driver)->currentText(), "Ben");
        EXPECT_EQ(d.Combo(TFastLapChangeKind::Lane)->currentText(), "2");
        TmxFlatComboBox* car = d.Combo(TFastLapChangeKind::Car);
        // The click opens the combo's popup; Escape closes it with the focus left on the combo, so
        // the arrow keys then step its current item.
        ClickAt(car);
        PressFocusedKey(Qt::Key_Escape);
        // At most 20 steps, so a car the combo never reaches ends the loop instead of hanging the
        // test.
        for (int step = 0; step < 20 && car->currentIndex() != blue; ++step)
            PressFocusedKey(car->currentIndex() < blue ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(car->currentText(), "Blue");
        ClickAt(d.ChangeTrkBtn);
    }));
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.ChangeBtn);
    EXPECT_TRUE(WasShown("FastLapsChangeDialog", "ChangeTrk"));
    // The car reaches every lap of the track, Anna's too, but the preset driver and lane are not
    // written: each record is Ben's on lane 2 or Anna's on another lane.
    for (int32_t i = 1; i <= Table().Count(); ++i) {
        EXPECT_EQ(Table().Records(i).Material.Car, blue) << i;
        EXPECT_NE(Table().Records(i).Lane == 2, Table().Records(i).Material.Driver == Driver("Anna")) << i;
    }
    EXPECT_EQ(Table().Records(1).Material.Driver, Driver("Anna"));
}

TEST_F(FastLapsForm, TheChangeDialogOffersTheKindsInUse)
{
    // Magnets are turned off before the dialog opens, so their combo is hidden while lanes and
    // drivers show.
    BasicDataUsage().SetMagnetsUsed(false);
    FillLaps();
    Open();
    ClickAt(dlg.UpdateBtn);
    modal.Then(Drive<TFastLapsChangeDialog>([](TFastLapsChangeDialog& d) {
        EXPECT_FALSE(d.Combo(TFastLapChangeKind::Magnet)->isVisible());
        EXPECT_TRUE(d.Combo(TFastLapChangeKind::Lane)->isVisible());
        EXPECT_TRUE(d.Combo(TFastLapChangeKind::Driver)->isVisible());
        // The drivers differ among the listed rows: no preset.
        EXPECT_EQ(d.Combo(TFastLapChangeKind::Driver)->currentIndex(), 0);
        ClickAt(d.CancelBtn);
    }));
    ClickAt(dlg.ChangeBtn);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(FastLapsForm, TheColumnDialogChangesTheListsColumns)
{
    FillLaps();
    Open();
    ClickAt(dlg.UpdateBtn);
    modal.Then(Drive<TFastLapsConfigDialog>([](TFastLapsConfigDialog& d) {
        // After RemoveAll the available list holds every column; the test takes its rows to follow
        // column numbers from 1, so Time sits at row Time - 1 and Rank at row 0.
        ClickAt(d.RemoveAllBtn);
        EXPECT_EQ(d.UsedColumnsList->count(), 0);
        ClickRow(d.AvailableColumnsList, FastLapColumn::Time - 1);
        ClickAt(d.AddOneBtn);
        ClickRow(d.AvailableColumnsList, 0);   // Rank
        ClickAt(d.AddOneBtn);
        // Up moves the just-added Rank above Time, giving the order Rank, Time; row 4 of column 1
        // is then the slowest lap, 5400.
        ClickAt(d.UpBtn);
        ClickAt(d.CloseBtn);
    }));
    ClickAt(dlg.ColsBtn);
    ASSERT_EQ(dlg.ListView1->model()->columnCount(), 2);
    EXPECT_EQ(dlg.ListView1->model()->headerData(0, Qt::Horizontal).toString(), QMsg("FastLapsDlg", "Rank"));
    EXPECT_EQ(CellText(dlg.ListView1, 4, 1), "0:05:400");
    EXPECT_EQ(FastLapTableSeq().GetColumn(1), FastLapColumn::Rank);
    EXPECT_EQ(FastLapTableSeq().GetColumn(3), 0);
}

TEST_F(FastLapsForm, AnotherTrackEmptiesTheList)
{
    FillLaps();
    Table(2).Append(Lap(4000, Driver("Ben")));
    Open();
    ClickAt(dlg.UpdateBtn);
    // Clicking opens the popup, Escape closes it, and Down moves from track 1 to track 2 with the
    // focus still on the combo.
    ClickAt(dlg.TrackCombo);
    PressFocusedKey(Qt::Key_Escape);
    PressFocusedKey(Qt::Key_Down);
    EXPECT_EQ(dlg.View().Track(), 2);
    // Changing track empties the list until Update, while the best-lap label and default time
    // limit follow track 2's 4000 lap: 4000 plus 7 % is 4280.
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(dlg.ChangeBtn->isEnabled());
    EXPECT_EQ(dlg.BestlapLabel->text(), "0:04:000");
    EXPECT_EQ(dlg.RestrictTimeEdit->text(), "0:04:280");
}

TEST_F(FastLapsForm, TheReportAndHelpButtonsAnswer)
{
    FillLaps();
    Open();
    ClickAt(dlg.UpdateBtn);
    ClickAt(dlg.ReportBtn);
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"kv::TGenericReportDialog"}));
    ClickAt(dlg.HelpBtn);
    EXPECT_EQ(responder.helpShown, (std::vector<int>{25030}));
}

TEST_F(FastLapsForm, EveryControlTakesItsClick)
{
    FillLaps();
    std::unique_ptr<TFastLapsDialog> form;
    // A fresh viewer is built for every control, with Update already clicked so the list has rows,
    // and destroyed again by the second callback.
    const std::vector<std::string> faults = ClickEveryControl(
        [&form]() -> QWidget* {
            form = std::make_unique<TFastLapsDialog>();
            form->Init({});
            EXPECT_TRUE(ShowActive(form.get()));
            QApplication::processEvents();
            ClickAt(form->UpdateBtn);
            return form.get();
        },
        [&form] { form.reset(); },
        {.extra = {}, .makeUsable = [](QWidget& w, QWidget* control) {
            auto& f = static_cast<TFastLapsDialog&>(w);
            if (control == f.RestrictCountEdit)
                ClickAt(f.RestrictCountCheck);
            else if (control == f.RestrictTimeEdit || control == f.RestrictTimeSmallerRadio ||
                     control == f.RestrictTimeLargerRadio)
                ClickAt(f.RestrictTimeCheck);
            else if (f.NumEqRadio->isAncestorOf(control) || control == f.NumLapsEdit)
                ClickAt(f.RaceFlagGroup->Button(kFastLapAverage));
            else
                return false;
            return control->isEnabled();
        }, .check = {}});
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(FastLapsForm, AMasterDataFormOpensTheViewerOnItsRecord)
{
    FillLaps();
    {
        TManageDriversDlg drivers;
        // The opener is injected; a drivers form built without one leaves its fast-laps button
        // disabled, as checked at the end.
        drivers.SetFastLapsOpener(&OpenFastLapsViewer);
        drivers.SetIndex(Driver("Ben"));
        ASSERT_TRUE(ShowActive(&drivers));
        // An unsaved name in the edit must neither reach the viewer nor be stored by opening it.
        TypeOver(drivers.NameEdit, "Typed but not stored");
        ASSERT_TRUE(drivers.FastLapsBtn->isEnabled());
        modal.Then(Drive<TFastLapsDialog>([](TFastLapsDialog& viewer) {
            // The viewer opens on track 1 with Ben preselected, so Update lists his two laps.
            EXPECT_EQ(viewer.View().Track(), 1);
            ClickAt(viewer.UpdateBtn);
            EXPECT_EQ(viewer.ListView1->model()->rowCount(), 2);
            ClickAt(viewer.CloseBtn);
        }));
        ClickAt(drivers.FastLapsBtn);
        EXPECT_EQ(modal.shown, (std::vector<std::string>{"kv::TFastLapsDialog"}));
        EXPECT_EQ(drivers.NameEdit->text(), "Ben");
        EXPECT_EQ(Drivers().FindByName("Typed but not stored"), 0);
    }
    TManageDriversDlg without;
    EXPECT_FALSE(without.FastLapsBtn->isEnabled());
}

// --- Stored-results viewer --------------------------------------------------

class ResultViewerForm : public ViewerFormTest {
protected:
    static void AddEvents(int32_t track, int count)
    {
        // Events are credited to Anna and dated from the day after kDay onward.
        AddStoredEvents(Tracks(), track, count, static_cast<uint8_t>(Driver("Anna")), kDay);
    }
    void Open(int32_t track)
    {
        dlg.SetTrack(track);
        ASSERT_TRUE(ShowActive(&dlg));
        QApplication::processEvents();
    }
    // The memo shows the event of that number.
    bool Shows(int32_t track, int32_t event) const
    {
        std::vector<std::string> lines;
        TMasterDataEventSource source;
        // The expected text is the event's own report at the track's scale, joined by newlines;
        // the memo must match it exactly.
        Tracks().Items(track).Events.Items(event).BuildReport(lines, Tracks().GetScale(track), source);
        QStringList text;
        for (const std::string& l : lines)
            text << QString::fromStdString(l);
        return dlg.Memo1->toPlainText() == text.join(QLatin1Char('\n'));
    }

    TTimingResultViewerDlg dlg;
};

TEST_F(ResultViewerForm, ATrackWithoutEventsOffersNothingToDo)
{
    Open(1);
    EXPECT_EQ(dlg.NumLabel->text(), "Entry 0 of 0");
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.FirstBtn, dlg.PrevBtn, dlg.NextBtn, dlg.LastBtn,
                                                      dlg.DateCombo, dlg.DelBtn})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(dlg.Memo1->toPlainText().isEmpty());
}

TEST_F(ResultViewerForm, TheButtonsStepThroughTheEvents)
{
    AddEvents(2, 3);
    Open(2);
    EXPECT_EQ(dlg.TrackCombo->currentText(), "Club track");
    // The viewer opens on the newest event, so Next is disabled at 3 of 3 and Prev at 1 of 3.
    EXPECT_EQ(dlg.NumLabel->text(), "Entry 3 of 3");
    EXPECT_TRUE(Shows(2, 3));
    EXPECT_FALSE(dlg.NextBtn->isEnabled());
    ClickAt(dlg.PrevBtn);
    EXPECT_TRUE(Shows(2, 2));
    ClickAt(dlg.FirstBtn);
    EXPECT_TRUE(Shows(2, 1));
    EXPECT_FALSE(dlg.PrevBtn->isEnabled());
    ClickAt(dlg.NextBtn);
    EXPECT_EQ(dlg.NumLabel->text(), "Entry 2 of 3");
    ClickAt(dlg.LastBtn);
    EXPECT_TRUE(Shows(2, 3));
}

TEST_F(ResultViewerForm, TheSecondDateShowsEventTwoAndATrackItsNewest)
{
    AddEvents(1, 1);
    AddEvents(2, 3);
    Open(2);
    ClickAt(dlg.DateCombo);
    PressFocusedKey(Qt::Key_Escape);
    // From the newest date at index 2, Up chooses index 1, which shows event 2: date row i holds
    // event i + 1.
    PressFocusedKey(Qt::Key_Up);
    EXPECT_EQ(dlg.DateCombo->currentIndex(), 1);
    EXPECT_TRUE(Shows(2, 2));
    ClickAt(dlg.TrackCombo);
    PressFocusedKey(Qt::Key_Escape);
    // Up on the track combo moves from track 2 to track 1, which opens on its newest and only
    // event.
    PressFocusedKey(Qt::Key_Up);
    EXPECT_EQ(dlg.NumLabel->text(), "Entry 1 of 1");
    EXPECT_TRUE(Shows(1, 1));
}

TEST_F(ResultViewerForm, DeletingTheShownEventShowsTheNewNewest)
{
    AddEvents(2, 3);
    Open(2);
    modal.Then(Drive<TDeleteEventsDialog>([](TDeleteEventsDialog& d) { ClickAt(d.DelSelBtn); }));
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.DelBtn);
    EXPECT_TRUE(WasShown("TimingResultViewerDlg", "DelCurRec"));
    EXPECT_EQ(Tracks().Items(2).Events.Count(), 2);
    EXPECT_EQ(dlg.NumLabel->text(), "Entry 2 of 2");
    EXPECT_TRUE(Shows(2, 2));
}

TEST_F(ResultViewerForm, DeletingEverythingLeavesEventZero)
{
    AddEvents(1, 2);
    AddEvents(2, 3);
    Open(2);
    modal.Then(Drive<TDeleteEventsDialog>([](TDeleteEventsDialog& d) { ClickAt(d.DelAllBtn); }));
    responder.Answer(ModalResult::Yes);
    // DelAllBtn empties every track, not only the shown one, and nothing is then left to delete.
    ClickAt(dlg.DelBtn);
    EXPECT_EQ(Tracks().Items(1).Events.Count(), 0);
    EXPECT_EQ(Tracks().Items(2).Events.Count(), 0);
    EXPECT_EQ(dlg.NumLabel->text(), "Entry 0 of 0");
    EXPECT_FALSE(dlg.DelBtn->isEnabled());
}

TEST_F(ResultViewerForm, NoKeepsTheEvents)
{
    AddEvents(2, 3);
    Open(2);
    modal.Then(Drive<TDeleteEventsDialog>([](TDeleteEventsDialog& d) { ClickAt(d.DelTrkBtn); }));
    responder.Answer(ModalResult::No);
    ClickAt(dlg.DelBtn);
    // The track delete asks its question with the DelAllRecs text; No leaves all three events and
    // the shown one.
    EXPECT_TRUE(WasShown("TimingResultViewerDlg", "DelAllRecs"));
    EXPECT_EQ(Tracks().Items(2).Events.Count(), 3);
    EXPECT_TRUE(Shows(2, 3));
}

TEST_F(ResultViewerForm, TheReportAndHelpButtonsAnswer)
{
    AddEvents(2, 1);
    Open(2);
    ClickAt(dlg.ReportBtn);
    EXPECT_EQ(modal.shown, (std::vector<std::string>{"kv::TGenericReportDialog"}));
    ClickAt(dlg.HelpBtn);
    EXPECT_EQ(responder.helpShown, (std::vector<int>{25040}));
}

TEST_F(ResultViewerForm, EveryControlTakesItsClick)
{
    AddEvents(2, 3);
    std::unique_ptr<TTimingResultViewerDlg> form;
    const std::vector<std::string> faults = ClickEveryControl(
        [&form]() -> QWidget* {
            form = std::make_unique<TTimingResultViewerDlg>();
            form->SetTrack(2);
            EXPECT_TRUE(ShowActive(form.get()));
            QApplication::processEvents();
            // Prev moves to event 2 of 3, so both backward and forward buttons are enabled while
            // the controls are clicked.
            ClickAt(form->PrevBtn);
            return form.get();
        },
        [&form] { form.reset(); });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace ResultViewersFormTest
} // namespace kv::test
