// The club-race set-up as a user works it: participants and their
// equipment, lanes and repeats, the heat list, the duration refusal, Close,
// and its layout in German and English.
#include "timing/ui/TimingClubRaceSetupDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

#include "TimingUiFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatFloatSpinEdit.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/UserInterface.h"
#include "masterdata/FormFixture.h"
#include "model/Tracks.h"
#include "support/FormLayout.h"
#include "support/ScriptedResponder.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/TimingLaneConfigDialog.h"
#include "timinghw/CaptionWalk.h"

namespace kv::test {
namespace ClubRaceSetupDlgTest {

constexpr TMasterDataKind kCar = TMasterDataKind::Car;

class ClubSetupDlg : public TimingUiTest {
protected:
    ClubSetupDlg()
    {
        // Clearing first drops tracks left by earlier tests; adding the default track before
        // "Club" puts Club second, and the duration test expects TrackIndex 2 for it.
        Tracks().Clear();
        Tracks().AddDefaultTrack();
        TTrack* club = Tracks().AddTrack("Club", 4);
        club->Layout.Lanes = 4;
        // Pointing LastUsedTrack at "Club" is what makes TrackCombo open on that track, as the
        // first test checks.
        KVGlobals().LastUsedTrack = "Club";
        // The form gets setup by reference, and the lane set-up test inspects that same object
        // while the form shows it modally; the counting draw makes the heat plan the same on every
        // test run.
        form = std::make_unique<TTimingClubRaceSetupDlg>(Counting(), *setup);
        // Init fills the lists and combos from master data, so tests that add drivers or layouts
        // call it again before opening the form.
        form->Init();
    }
    ~ClubSetupDlg() override
    {
        // The form goes first: destroying it writes its settings back into the globals, as the
        // remembered-settings test shows, and this happens while the tracks still exist.
        form.reset();
        Tracks().Clear();
    }

    // ASSERT inside a void helper only returns from the helper, so a failure is recorded but the
    // calling test keeps running.
    void Open() { ASSERT_TRUE(ShowActive(form.get())); }
    // Switches pages as a user would, by clicking the centre of the page's tab, found through the
    // page's index in PageControl1.
    void ShowPage(QWidget* page)
    {
        QTabBar* bar = form->PageControl1->tabBar();
        ClickAt(bar, bar->tabRect(form->PageControl1->indexOf(page)).center());
    }
    // Moves every listed driver into the plan with the Add-all button; the fixture's master data
    // holds three drivers, as the first test shows.
    void AddAll()
    {
        ShowPage(form->DriversTab);
        ClickAt(form->AddAllBtn);
    }
    static void ClickRow(TmxFlatListBox* list, int row)
    {
        // The item rect is in viewport coordinates, so the click is sent to the viewport, not to
        // the list itself.
        ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    // The heat list's header texts.
    QStringList Columns() const
    {
        QStringList texts;
        for (int c = 0; c < form->HeatsList->columnCount(); ++c)
            texts << form->HeatsList->horizontalHeaderItem(c)->text();
        return texts;
    }
    // Direct access to the model behind the form, so tests can read or change the plan without
    // going through the widgets.
    TClubRaceSetup& Club() { return form->Setup(); }

    // Draws 0, 1, 2, ...: heat 1 is never left waiting for a free seat.
    static TClubRaceDraw Counting()
    {
        // The counter lives in a shared_ptr, so every copy of the returned function advances the
        // same count; with range 4 the draws run 0, 1, 2, 3, 0, ...
        return [next = std::make_shared<int32_t>(0)](int32_t range) { return (*next)++ % range; };
    }

    // Records the text of each message the form shows and answers it with the result set by
    // Answer; tests Clear it before the step they check.
    ScriptedResponder responder;
    std::unique_ptr<TTimingClubRaceSetupDlg> form;
};

TEST_F(ClubSetupDlg, AddingAndRemovingDriversBuildsThePlanAndShowsItsHeats)
{
    Open();
    EXPECT_EQ(form->TrackCombo->currentText(), QStringLiteral("Club"));
    EXPECT_FALSE(form->RunNextHeatBtn->isEnabled());
    AddAll();
    EXPECT_EQ(Club().Participants(), (std::vector<uint8_t>{1, 2, 3}));
    // With every driver moved into the plan, the pick list is left empty.
    EXPECT_EQ(form->AllDriversList->count(), 0);
    // Three drivers on the track's four lanes: four heats.
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("4 Heats"));
    EXPECT_TRUE(form->RunNextHeatBtn->isEnabled());

    // Row 1 is the second driver, number 2.
    ClickRow(form->DriversList, 1);
    EXPECT_EQ(form->SelectedDriver(), 2);
    ClickAt(form->RemoveOneBtn);
    EXPECT_EQ(Club().Participants(), (std::vector<uint8_t>{1, 3}));
    EXPECT_EQ(form->AllDriversList->item(0)->text(), QStringLiteral("B Driver"));
    // After removal no driver is selected (0), so the equipment combos are disabled.
    EXPECT_EQ(form->SelectedDriver(), 0);
    EXPECT_FALSE(form->EquipmentCombo[0]->isEnabled());
}

TEST_F(ClubSetupDlg, AFourLaneTrackDisablesLanesFiveToEightAndTheHeatListShowsTheLanesInUse)
{
    Open();
    AddAll();
    ShowPage(form->CommonTab);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(form->LanesCheck[static_cast<size_t>(n - 1)]->isEnabled(), n <= 4) << n;
    // LanesCheck is indexed from 0, so index 2 is lane 3, while LaneChecked takes lane numbers
    // from 1.
    ClickAt(form->LanesCheck[2]);
    EXPECT_FALSE(Club().LaneChecked(3));
    ShowPage(form->HeatsTab);
    // The unchecked lane 3 loses its column; three lanes in use with three drivers give three
    // heats.
    EXPECT_EQ(Columns(), (QStringList{QStringLiteral("Number"), QStringLiteral("Lane 1"), QStringLiteral("Lane 2"),
                                      QStringLiteral("Lane 4"), QStringLiteral("Completed")}));
    EXPECT_EQ(form->HeatsList->rowCount(), 3);
}

TEST_F(ClubSetupDlg, RunAndRunNextAreRefusedWithAMessageUntilTheDurationIsAWholeNumberFrom1To15000)
{
    Open();
    AddAll();
    ShowPage(form->CommonTab);
    // Each rejected text must keep the form open and show exactly one message; clearing the
    // responder first keeps texts from earlier rounds out of the check.
    for (const char* text : {"0", "15001", "abc", "2.5", "-3", ""}) {
        responder.Clear();
        TypeOver(form->DurEdit, QString::fromLatin1(text));
        ShowPage(form->HeatsTab);
        ClickAt(form->RunNextHeatBtn);
        EXPECT_TRUE(form->isVisible()) << text;
        EXPECT_EQ(responder.Texts(), std::vector<std::string>{GMA().GetMessage("Session", "ClubRaceDuration")})
            << text;
        // Back to the common page so TypeOver can reach DurEdit in the next round.
        ShowPage(form->CommonTab);
    }
    // 15000 is the top of the accepted range: no message, the form closes with OK and Tag 1, and
    // Choice carries the duration and the track.
    TypeOver(form->DurEdit, QStringLiteral("15000"));
    ShowPage(form->HeatsTab);
    responder.Clear();
    ClickAt(form->RunNextHeatBtn);
    EXPECT_TRUE(responder.Texts().empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), ModalResult::OK);
    EXPECT_EQ(form->Tag(), 1);
    EXPECT_EQ(form->Choice().Duration, 15000);
    EXPECT_EQ(form->Choice().TrackName, "Club");
    EXPECT_EQ(form->Choice().TrackIndex, 2);
}

TEST_F(ClubSetupDlg, ASelectedRunMovesToTheTopAndRunStartsIt)
{
    Open();
    AddAll();
    ShowPage(form->HeatsTab);
    // RunOrder(3) is the run at position 3, i.e. the third row (index 2) clicked next; it is read
    // before the move changes the order.
    const int third = Club().Plan.RunOrder(3);
    ClickCell(form->HeatsList, 2, 0);
    EXPECT_TRUE(form->RunHeatBtn->isEnabled());
    ClickAt(form->MoveTopBtn);
    EXPECT_EQ(Club().Plan.RunOrder(1), third);
    // The moved run stays selected, now in the first row, and starts from there.
    ASSERT_EQ(form->HeatsList->selectedItems().size(), form->HeatsList->columnCount());
    EXPECT_EQ(form->HeatsList->selectedItems().front()->row(), 0);
    ClickAt(form->RunHeatBtn);
    EXPECT_EQ(form->result(), ModalResult::OK);
    EXPECT_EQ(form->Tag(), 1);
}

TEST_F(ClubSetupDlg, ADoneRunCannotBeStartedAgainAndChoosingADriverSelectsTheirRuns)
{
    Open();
    ShowPage(form->CommonTab);
    // Unchecking lanes 3 and 4 before adding drivers leaves two lanes in use.
    ClickAt(form->LanesCheck[2]);
    ClickAt(form->LanesCheck[3]);
    AddAll();
    // Three drivers on two lanes: three heats of two.
    Club().Plan.SetDone(2, true);
    ShowPage(form->HeatsTab);
    ASSERT_EQ(form->HeatsList->rowCount(), 3);
    // Run 2, marked done directly in the plan, sits in row index 1 and shows "Yes" in the last
    // column, Completed.
    EXPECT_EQ(form->HeatsList->item(1, form->HeatsList->columnCount() - 1)->text(), QStringLiteral("Yes"));
    ClickCell(form->HeatsList, 1, 0);
    EXPECT_FALSE(form->RunHeatBtn->isEnabled());
    // Choosing the first driver selects every heat they drive, two of the three here, and moves
    // the focus to the heat list.
    ASSERT_TRUE(ChooseInCombo(form->SelectDriverCombo, 0));
    EXPECT_EQ(form->HeatsList->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(form->HeatsList->hasFocus());
}

TEST_F(ClubSetupDlg, MoreThan80ParticipantsDisableTheRunsAndTheStatusSaysWhy)
{
    // Drivers 4 to 81 join the three already in master data: 81 in all, one over the limit.
    for (int d = 4; d <= 81; ++d)
        ASSERT_TRUE(MasterData().Drivers().Add("Driver " + std::to_string(d)));
    // Init again so the new drivers appear in the pick list.
    form->Init();
    Open();
    AddAll();
    EXPECT_EQ(Club().Participants().size(), 81u);
    EXPECT_FALSE(form->RunNextHeatBtn->isEnabled());
    EXPECT_FALSE(form->RunHeatBtn->isEnabled());
    EXPECT_EQ(form->StatusLabel->text().toStdString(), GMA().GetMessage("Session", "ClubRaceTooManyParticipants"));
}

TEST_F(ClubSetupDlg, RepeatsRaisedKeepTheDoneRunsAndLoweredBuildAnew)
{
    Open();
    AddAll();
    // The run count for one repeat, before any change.
    const int32_t runs = Club().Plan.RunCount;
    Club().Plan.SetDone(1, true);
    ShowPage(form->CommonTab);
    // Raising repeats to 2 appends runs, doubling the count and keeping run 1's done mark;
    // lowering back builds the plan afresh, so no run is done.
    ClickAt(form->RepeatsUpDown->UpButton());
    EXPECT_EQ(form->RepeatsLabel->text(), QStringLiteral("2"));
    EXPECT_EQ(Club().Plan.RunCount, 2 * runs);
    EXPECT_TRUE(Club().Plan.Done(1));
    ClickAt(form->RepeatsUpDown->DownButton());
    EXPECT_EQ(Club().Plan.RunCount, runs);
    EXPECT_EQ(Club().Plan.CountRunsDone(), 0);
}

TEST_F(ClubSetupDlg, EquipmentChosenForADriverReachesThePlanAndTheSwapChecksDecideWhatIsEditable)
{
    Open();
    AddAll();
    ClickRow(form->DriversList, 0);
    // Combo 0 is the car; item index 2 gives driver 1 car number 3.
    ASSERT_TRUE(ChooseInCombo(form->EquipmentCombo[0], 2));
    EXPECT_EQ(Club().Equipment(1).Car, 3);
    bool seen = false;
    // The draw puts driver 1 on some lane of run 1; the loop finds that lane and checks its car,
    // and seen proves driver 1 was in run 1 at all.
    for (int lane = 1; lane <= 4; ++lane)
        if (Club().Plan.GetParticipantOfRun(1, lane) == 1) {
            EXPECT_EQ(Club().Plan.GetCarOfRun(1, lane), 3);
            seen = true;
        }
    EXPECT_TRUE(seen);

    ShowPage(form->CommonTab);
    // Once cars stay with lanes, the lane set-up button enables and the per-driver car combo
    // disables, while voltage and controller stay per driver.
    ClickAt(form->NonStaticCarCheck);
    EXPECT_TRUE(form->NonStaticLaneSetupBtn->isEnabled());
    ShowPage(form->DriversTab);
    EXPECT_FALSE(form->EquipmentCombo[0]->isEnabled());   // car
    EXPECT_TRUE(form->EquipmentCombo[3]->isEnabled());    // voltage
    EXPECT_TRUE(form->EquipmentCombo[5]->isEnabled());    // controller
}

TEST_F(ClubSetupDlg, TheConfigurationDialogOpensForTheSelectedDriverAndAcceptStoresItsChoice)
{
    ModalScript script;
    // The callback answers the lane config dialog the form opens modally; its result becomes the
    // dialog's result.
    script.Then([this](QDialog& d) {
        auto& config = dynamic_cast<TTimingLaneConfigDialog&>(d);
        EXPECT_EQ(config.Tag(), kLaneConfigClubRaceTag);
        EXPECT_TRUE(ShowActive(&config));
        // Item index 1 is car 2, "B Car"; the use check is ticked if needed so the car choice is
        // applied.
        EXPECT_TRUE(ChooseInCombo(config.Combo(kCar), 1));
        if (!config.UseCheck(kCar)->isChecked())
            ClickAt(config.UseCheck(kCar));
        ClickAt(config.OKBtn);
        return config.result();
    });
    Open();
    AddAll();
    ClickRow(form->DriversList, 2);
    ClickAt(form->EditConfigBtn);
    // Row 2 of the drivers list is driver 3.
    EXPECT_EQ(Club().Equipment(3).Car, 2);
    EXPECT_EQ(form->EquipmentCombo[0]->currentText(), QStringLiteral("B Car"));
}

TEST_F(ClubSetupDlg, TheLaneSetUpForCarsStayingWithTheLanesShowsLaneFoursBlockWhenLaneThreeIsNotUsed)
{
    ModalScript script;
    // With lane 3 unused its block stays hidden while lane 4's shows, only car combos are visible,
    // and CloseBtn is disabled while the set-up is modal and enabled again afterwards.
    script.Then([this](QDialog& d) {
        EXPECT_TRUE(ShowActive(&d));
        EXPECT_TRUE(setup->Block(4).Title->isVisible());
        EXPECT_TRUE(setup->Block(4).Combos[static_cast<size_t>(kCar)]->isVisible());
        EXPECT_FALSE(setup->Block(4).Combos[static_cast<size_t>(TMasterDataKind::Driver)]->isVisible());
        EXPECT_FALSE(setup->Block(3).Title->isVisible());
        EXPECT_FALSE(setup->Block(3).Frame->isVisible());
        EXPECT_FALSE(setup->CloseBtn->isEnabled());
        // Item index 2 is car 3, which the loop below expects on lane 4.
        EXPECT_TRUE(ChooseInCombo(setup->Block(4).Combos[static_cast<size_t>(kCar)], 2));
        ClickAt(setup->OKBtn);
        return ModalResult::OK;
    });
    Open();
    AddAll();
    ShowPage(form->CommonTab);
    ClickAt(form->LanesCheck[2]);
    ClickAt(form->NonStaticCarCheck);
    ClickAt(form->NonStaticLaneSetupBtn);
    EXPECT_TRUE(setup->CloseBtn->isEnabled());
    // Whoever drives on lane 4 drives its car.
    for (int run = 1; run <= Club().Plan.RunCount; ++run)
        if (Club().Plan.GetParticipantOfRun(run, 4) != 0) {
            EXPECT_EQ(Club().Plan.GetCarOfRun(run, 4), 3) << run;
        }
}

TEST_F(ClubSetupDlg, CloseAsksAndNoKeepsTheFormOpen)
{
    Open();
    // Changing LastUsedTrack first shows that Close writes the form's track "Club" back, even when
    // the answer is No.
    KVGlobals().LastUsedTrack = "Elsewhere";
    responder.Answer(ModalResult::No);
    ClickAt(form->OKBtn);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(responder.Texts(), std::vector<std::string>{GMA().GetMessage("TimingEventFunctions", "EndClubRace")});
    EXPECT_EQ(KVGlobals().LastUsedTrack, "Club");
    responder.Answer(ModalResult::Yes);
    ClickAt(form->OKBtn);
    EXPECT_FALSE(form->isVisible());
    // Yes closes the form, but not with OK.
    EXPECT_NE(form->result(), ModalResult::OK);
}

TEST_F(ClubSetupDlg, TheDurationItsUnitAndTheStartOptionsAreRememberedWhenTheFormGoes)
{
    // The stored 7 must be replaced by the typed 25 when the form goes.
    KVGlobals().RaceDuration = 7;
    Open();
    TypeOver(form->DurEdit, QStringLiteral("25"));
    ClickAt(form->DurGroup1->Button(0));
    // Always-start checked enables the LPT check; switching DurGroup1 to button 1 then disables
    // always-start and enables the penalty factor, and always-start ends up stored as false.
    ClickAt(form->AlwaysStartAtStartFinishCheck);
    EXPECT_TRUE(form->LPTSignalBeforeTimingAtStartCheck->isEnabled());
    ClickAt(form->LPTSignalBeforeTimingAtStartCheck);
    ClickAt(form->DurGroup1->Button(1));
    EXPECT_FALSE(form->AlwaysStartAtStartFinishCheck->isEnabled());
    EXPECT_TRUE(form->UncomLapsPenaltyFactorLabelUpDown->isEnabled());
    form.reset();
    EXPECT_EQ(KVGlobals().RaceDuration, 25);
    EXPECT_EQ(KVGlobals().RaceDurationKind, 1);
    EXPECT_FALSE(KVGlobals().ClubRaceAlwaysStartAtStartFinish);
    EXPECT_TRUE(KVGlobals().ClubRaceLPTSignalBeforeTiming);

    form = std::make_unique<TTimingClubRaceSetupDlg>(Counting(), *setup);
    Open();
    // A duration that does not parse leaves the stored 25 untouched.
    TypeOver(form->DurEdit, QStringLiteral("ten"));
    form.reset();
    EXPECT_EQ(KVGlobals().RaceDuration, 25);
}

// A stored name that matches no layout shows the first layout, and leaving
// the form stores that one instead of an empty name.
TEST_F(ClubSetupDlg, AnUnknownLayoutNameShowsTheFirstLayoutAndLeavingStoresIt)
{
    TTimingWindowLayouts& layouts = TimingWindowLayouts();
    // Delete takes a 1-based index, so deleting the first layout repeatedly empties the list.
    while (layouts.Count() > 0)
        layouts.Delete(1);
    for (const char* name : {"Wide", "Narrow"})
        ASSERT_NE(layouts.AddLayout(TLayoutValues{name}), nullptr);
    // "Renamed" matches neither layout; Init rereads the stored name.
    KVGlobals().ClubRaceLayoutName = "Renamed";
    form->Init();
    Open();
    EXPECT_EQ(form->LayoutCombo->currentText(), QStringLiteral("Wide"));
    responder.Answer(ModalResult::Yes);
    ClickAt(form->OKBtn);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(KVGlobals().ClubRaceLayoutName, "Wide");
}

// --- Layout in both languages ---------------------------------------------------------------

class ClubSetupLayout : public ClubSetupDlg, public ::testing::WithParamInterface<int> {};

TEST_P(ClubSetupLayout, EveryPageOpensWithItsTextsWholeAndNothingOverlapping)
{
    // The language is set before a new form is built, so its texts come out in that language; the
    // fixture's form is replaced.
    UseLanguage(GetParam());
    form = std::make_unique<TTimingClubRaceSetupDlg>(Counting(), *setup);
    form->Init();
    Open();
    AddAll();
    // Widgets whose object names start with Add, Remove or Move are left out of the empty-caption
    // check.
    const auto glyphOnly = [](QWidget* w) {
        return w->objectName().startsWith(QLatin1String("Add")) || w->objectName().startsWith(QLatin1String("Remove")) ||
               w->objectName().startsWith(QLatin1String("Move"));
    };
    // PageFaults shows each page through the ShowPage callback and collects what the checker finds
    // there: layout faults plus empty captions prefixed "empty: ".
    const std::vector<std::string> faults = PageFaults(
        *form, *form->PageControl1, [this](int page) { ShowPage(form->PageControl1->widget(page)); },
        [&](QWidget& f) {
            std::vector<std::string> all = LayoutFaults(f);
            for (const std::string& e : EmptyCaptions(f, glyphOnly))
                all.push_back("empty: " + e);
            return all;
        },
        QStringLiteral("ClubRaceSetup"), GetParam());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // Switches back so later tests see English texts.
    UseLanguage(kEnglish);
}

INSTANTIATE_TEST_SUITE_P(Languages, ClubSetupLayout, ::testing::Values(kGerman, kEnglish),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kGerman ? std::string("German") : std::string("English");
                         });

} // namespace ClubRaceSetupDlgTest
} // namespace kv::test
