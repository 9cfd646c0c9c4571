/*
 * Drives RunSimpleRace and RunKORace through a RaceRig whose ScriptedRaceUi answers every race
 * dialog from queued values (set-ups, lane set-ups, heats, wizard answers, knock-out result
 * choices) and whose message UI answers questions from queued modal results. Each test fills those
 * queues, runs one race, then checks the recorded dialog calls, the knock-out result views shown,
 * the messages, the main window state and the events stored on the track. LapRace, KnockOut and
 * SetupOfLanes build the set-up values to queue. The Races fixture turns the standard track on and
 * the wizard off, so a run asks neither the default-track question nor the wizard unless a test
 * changes that.
 */
#include <gtest/gtest.h>

#include "RaceRig.h"
#include "model/TimingEvents.h"

namespace kv::test {
namespace RaceRunnersTest {

// A simple-race set-up with duration kind 1 and the given duration, which the runner copies into
// the session's LimitValue (LapRace(2) gives LimitValue 2 below); the other fields keep their
// defaults.
TSimpleRaceSetupValues LapRace(int32_t laps)
{
    TSimpleRaceSetupValues v;
    v.DurationKind = 1;
    v.Duration = laps;
    return v;
}

// Limited is true only for a positive race count, so KnockOut(0) runs unlimited and its result
// reads "2 of unlimited Races." after two races; EndPoints -1 is negative, as the set-up rules
// require of end points.
TKORaceSetupValues KnockOut(int32_t races)
{
    TKORaceSetupValues v;
    v.Limited = races > 0;
    v.RaceCount = races;
    v.EndLaps = 3;
    v.LapsBehind = 1;
    v.EndPoints = -1;
    return v;
}

// The lanes of a set-up: the given lanes valid with driver n and car n.
TLaneSetupValues SetupOfLanes(std::initializer_list<int> lanes)
{
    // Lane numbers are 1-based and index the array at n - 1, so each one must lie within the
    // set-up's lanes; lanes that are not listed keep their value-initialised state.
    TLaneSetupValues v{};
    for (int n : lanes) {
        v[static_cast<size_t>(n - 1)].Valid = true;
        // The first two material bytes become driver n and car n, which the tests later read back
        // as Material.Driver and Material.Car of competitor n.
        v[static_cast<size_t>(n - 1)].Material = {static_cast<uint8_t>(n), static_cast<uint8_t>(n), 0, 0, 0, 0, 0, 0};
    }
    return v;
}

// Test fixture shared by the non-parameterised race tests; it owns one rig per test, so the dialog
// queues and stored events start empty each time.
class Races : public testing::Test {
protected:
    Races()
    {
        rig.settings.UseStandardTrack = true;
        rig.settings.ShowWizard = false;
    }
    bool Simple() { return RunSimpleRace(rig.Context()); }
    bool KO() { return RunKORace(rig.Context()); }
    int32_t StoredEvents() { return rig.Track().Events.Count(); }
    // Events are indexed from 1, so Items(Count()) is the newest one; callers assert
    // StoredEvents() first, because with no stored event this would ask for item 0.
    const TTimingEvent& LastEvent() { return rig.Track().Events.Items(StoredEvents()); }
    // Collects the RacesDone text of each knock-out result view in the order it was shown, to
    // check the heat and race count after every heat.
    std::vector<std::string> RacesDone() const
    {
        std::vector<std::string> texts;
        for (const TKOResultView& v : ui.koShown)
            texts.push_back(v.RacesDone);
        return texts;
    }

    RaceRig rig;
    // Declared after rig, so the rig is fully built before this reference to its race UI is bound.
    ScriptedRaceUi& ui = rig.raceUi;
};

// --- Simple race -----------------------------------------------------------------

TEST_F(Races, SimpleRaceCancelledInItsSetUpReturnsFalseWithTheMainWindowEnabled)
{
    // The preselect value reaches the simple set-up dialog and is recorded in ui.preselected.
    rig.preselect = 4;
    // std::nullopt answers the set-up as cancelled, so the runner returns before any lane set-up
    // is shown.
    ui.simpleSetups = {std::nullopt};
    EXPECT_FALSE(Simple());
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"SimpleSetup"}));
    EXPECT_EQ(ui.preselected, (std::vector<int32_t>{4}));
    EXPECT_TRUE(ui.mainEnabled);
}

TEST_F(Races, SimpleRaceCancelledInTheLaneSetUpReturnsFalse)
{
    ui.simpleSetups = {LapRace(3)};
    ui.laneSetups = {std::nullopt};
    EXPECT_FALSE(Simple());
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"SimpleSetup", "LaneSetup11"}));
    EXPECT_TRUE(ui.mainEnabled);
}

TEST_F(Races, SimpleRaceRepeatSetsTheRaceUpAgainAndCloseEndsIt)
{
    ui.simpleSetups = {LapRace(3), LapRace(2)};
    // The first lane given to TwoLaneHeat finishes first, so the second race is won by lane 2, as
    // the standings and finish order below show.
    ui.heats = {TwoLaneHeat(1, 2, THeatEnd::Repeat), TwoLaneHeat(2, 1, THeatEnd::Close)};
    EXPECT_TRUE(Simple());
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"SimpleSetup", "LaneSetup11", "Heat", "SimpleSetup",
                                                  "LaneSetup11", "Heat"}));
    // The main window stays disabled between the two races.
    EXPECT_EQ(ui.mainWindow, (std::vector<bool>{false, false, true}));
    // Each race stored its own event; the session holds the second race.
    ASSERT_EQ(StoredEvents(), 2);
    EXPECT_EQ(rig.session.Mode, kModeSimpleRace);
    // LapRace(2) was the second set-up, so the session now describes the repeated race and not the
    // first one.
    EXPECT_EQ(rig.session.LimitValue, 2);
    EXPECT_EQ(rig.session.Standings[0], 2);
    const TTimingEvent& e = LastEvent();
    EXPECT_EQ(e.Kind, kModeSimpleRace);
    EXPECT_EQ(e.Competitors(2).Material.Driver, 2);
    EXPECT_EQ(e.Competitors(2).Result, 2.0);
    EXPECT_EQ(e.FinishOrder[0], 2);
}

TEST_F(Races, SimpleRaceHeatRefusedForTooFewLanesGoesBackToTheSetUp)
{
    ui.simpleSetups = {LapRace(3), LapRace(3)};
    ui.laneSetups = {TLaneSetupValues{}, SetupOfLanes({1, 2})};
    // The empty heat entry is consumed by the run whose lane set-up has no valid lane; that heat
    // is refused, the runner goes back to the set-up, and only the second run stores an event.
    ui.heats = {ScriptedRaceUi::Heat{}, TwoLaneHeat(1, 2)};
    EXPECT_TRUE(Simple());
    EXPECT_EQ(ui.Count("SimpleSetup"), 2);
    EXPECT_EQ(ui.Count("Heat"), 2);
    EXPECT_EQ(StoredEvents(), 1);
}

TEST_F(Races, SimpleRaceAsksTheWizardOnlyWithTheSettingOn)
{
    ui.simpleSetups = {LapRace(3)};
    ui.heats = {TwoLaneHeat(1, 2)};
    EXPECT_TRUE(Simple());
    EXPECT_EQ(ui.Count("Wizard"), 0);

    // On, without a wizard in the program: the set-ups show as before.
    rig.settings.ShowWizard = true;
    // Cleared so that the next expectation sees only the calls of the second run.
    ui.calls.clear();
    ui.simpleSetups = {LapRace(3)};
    ui.heats = {TwoLaneHeat(1, 2)};
    EXPECT_TRUE(Simple());
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"Wizard", "SimpleSetup", "LaneSetup11", "Heat"}));
}

TEST_F(Races, SimpleRaceFromTheWizardShowsNeitherSetUpAndRunsItsLanes)
{
    rig.settings.ShowWizard = true;
    // A Done answer carries both the race set-up and the lanes, so no set-up dialog follows it;
    // the second, Cancelled answer ends the race after the Repeat.
    ui.wizards = {{TWizardAnswer::Done, LapRace(2), SetupOfLanes({1, 2})}, {TWizardAnswer::Cancelled, {}, {}}};
    ui.heats = {TwoLaneHeat(2, 1, THeatEnd::Repeat)};
    // Repeat asks the wizard again; cancelled there, the race ends.
    EXPECT_FALSE(Simple());
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"Wizard", "Heat", "Wizard"}));
    EXPECT_EQ(rig.session.LimitValue, 2);
    EXPECT_EQ(rig.session.Lanes(2).Material.Driver, 2);
    EXPECT_EQ(StoredEvents(), 1);
    EXPECT_TRUE(ui.mainEnabled);
}

// One case of the default-track question: the standard-track setting, the track index put into the
// set-up, the queued answers, and how many set-ups and questions are expected.
struct DefaultTrackCase {
    const char* name;
    bool useDefaultTrack;
    int32_t track;
    std::vector<int> answers;          // to the default-track question
    int setups;                        // set-up dialogs shown
    int questions;
};

class DefaultTrackQuestion : public testing::TestWithParam<DefaultTrackCase> {};

TEST_P(DefaultTrackQuestion, AskedOnlyForTheDefaultTrackWithTheSettingOff)
{
    const DefaultTrackCase& c = GetParam();
    RaceRig rig;
    // Adds a planned track at index 2 with a two-lane layout; the cases show that choosing index 2
    // asks nothing, while index 1 asks the question.
    rig.tracks.AddTrack("Planned", 2);
    rig.tracks.Items(2).Layout.Lanes = 2;
    rig.settings.UseStandardTrack = c.useDefaultTrack;
    for (int a : c.answers)
        rig.ui.Answer(a);
    TSimpleRaceSetupValues v = LapRace(2);
    v.TrackIndex = c.track;
    // Three equal set-ups are queued, which covers the Yes case, where the set-up is shown a
    // second time after the first question.
    rig.raceUi.simpleSetups = {v, v, v};
    rig.raceUi.heats = {TwoLaneHeat(1, 2)};
    EXPECT_TRUE(RunSimpleRace(rig.Context()));
    EXPECT_EQ(rig.raceUi.Count("SimpleSetup"), c.setups);
    ASSERT_EQ(static_cast<int>(rig.ui.messages.size()), c.questions);
    for (const MessageRequest& m : rig.ui.messages) {
        EXPECT_EQ(m.text, "Default track layout chosen. Use another layout ?");
        EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    }
}

// Yes shows the set-up again and a second question answered No runs the race, giving 2 set-ups and
// 2 questions; the standard-track setting or the planned track asks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTrackQuestion,
    testing::Values(DefaultTrackCase{"YesShowsTheSetUpAgain", false, 1, {ModalResult::Yes, ModalResult::No}, 2, 2},
                    DefaultTrackCase{"NoRunsOnTheDefaultTrack", false, 1, {ModalResult::No}, 1, 1},
                    DefaultTrackCase{"SettingOnAsksNothing", true, 1, {}, 1, 0},
                    DefaultTrackCase{"PlannedTrackAsksNothing", false, 2, {}, 1, 0}),
    [](const testing::TestParamInfo<DefaultTrackCase>& info) { return std::string(info.param.name); });

// --- Knock-out race ------------------------------------------------------------------

TEST_F(Races, KnockOutRaceOfTwoLanesIsDecidedAfterTwoHeatsAndStoresTheWins)
{
    ui.koSetups = {KnockOut(1)};
    ui.heats = {TwoLaneHeat(1, 2), TwoLaneHeat(1, 2)};
    EXPECT_TRUE(KO());
    // One KOResult view is shown after each heat and a third one for the decided race.
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"KOSetup", "LaneSetup12", "Heat", "KOResult", "Heat", "KOResult",
                                                  "KOResult"}));
    // Heat 1 by the end laps: lane 1 0 - 1, lane 2 1 - 1; not decided yet.
    EXPECT_EQ(ui.koShown[0].Values[0], "-1");
    EXPECT_EQ(ui.koShown[0].Values[1], "0");
    EXPECT_EQ(ui.koShown[0].CancelCaption, "Restart");
    EXPECT_EQ(ui.koShown[1].Values[0], "-2");
    EXPECT_EQ(RacesDone(), (std::vector<std::string>{"1 Heats", "2 Heats", "1 of 1 Races."}));
    EXPECT_EQ(ui.koShown[2].Values[0], "1");
    EXPECT_EQ(ui.koShown[2].Values[1], "0");
    EXPECT_EQ(ui.koShown[2].CancelCaption, "Cancel");
    EXPECT_EQ(ui.koShown[2].Drivers[0], "Driver 1");
    // Lane 3 is not in the race, so its result row is hidden and its driver reads "unused".
    EXPECT_FALSE(ui.koShown[2].Shown[2]);
    EXPECT_EQ(ui.koShown[2].Drivers[2], "unused");
    EXPECT_EQ(rig.ui.Texts(), (std::vector<std::string>{"The winner is Driver 1"}));

    ASSERT_EQ(StoredEvents(), 1);
    const TTimingEvent& e = LastEvent();
    EXPECT_EQ(e.Kind, kModeElimination);
    // The event always holds 8 competitors; lanes that did not race stay inactive with driver 0,
    // as competitor 3 shows.
    ASSERT_EQ(e.CompetitorCount(), 8);
    EXPECT_EQ(e.Competitors(1).Result, 1.0);
    EXPECT_EQ(e.Competitors(1).Material.Driver, 1);
    EXPECT_EQ(e.Competitors(1).Material.Car, 1);
    EXPECT_TRUE(e.Competitors(1).Active);
    EXPECT_EQ(e.Competitors(2).Result, 0.0);
    EXPECT_EQ(e.Competitors(2).Material.Driver, 2);
    EXPECT_FALSE(e.Competitors(3).Active);
    EXPECT_EQ(e.Competitors(3).Material.Driver, 0);
    EXPECT_TRUE(ui.mainEnabled);
}

TEST_F(Races, KnockOutRestartWithYesTakesTheHeatBackAndRunsItAgain)
{
    ui.koSetups = {KnockOut(1)};
    // Lane 2 wins the first heat; the Cancel choice with Yes to the repeat question throws that
    // heat away, and lane 1 then wins two heats.
    ui.heats = {TwoLaneHeat(2, 1), TwoLaneHeat(1, 2), TwoLaneHeat(1, 2)};
    ui.koChoices = {TKOResultChoice::Cancel};
    rig.ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(KO());
    EXPECT_EQ(ui.Count("Heat"), 3);
    EXPECT_EQ(rig.ui.Texts().front(), "Really repeat last run ?");
    // The restarted heat counts as heat 1 again, and lane 2's win is gone.
    EXPECT_EQ(RacesDone(), (std::vector<std::string>{"1 Heats", "1 Heats", "2 Heats", "1 of 1 Races."}));
    EXPECT_EQ(ui.koShown[1].Values[0], "-1");
    EXPECT_EQ(LastEvent().Competitors(1).Result, 1.0);
    EXPECT_EQ(LastEvent().Competitors(2).Result, 0.0);
}

TEST_F(Races, KnockOutRestartAnsweredNoKeepsTheHeat)
{
    ui.koSetups = {KnockOut(1)};
    ui.heats = {TwoLaneHeat(1, 2), TwoLaneHeat(1, 2)};
    ui.koChoices = {TKOResultChoice::Cancel};
    // No to the repeat question keeps the first heat, so a second heat won by lane 1 decides the
    // race.
    rig.ui.Answer(ModalResult::No);
    EXPECT_TRUE(KO());
    EXPECT_EQ(ui.Count("Heat"), 2);
}

TEST_F(Races, KnockOutQuitDuringARaceStoresNothing)
{
    // An unlimited knock-out quit after its first heat: Yes to the end question stores no event
    // and the runner returns false.
    ui.koSetups = {KnockOut(0)};
    ui.heats = {TwoLaneHeat(1, 2)};
    ui.koChoices = {TKOResultChoice::Quit};
    rig.ui.Answer(ModalResult::Yes);
    EXPECT_FALSE(KO());
    EXPECT_EQ(rig.ui.Texts(), (std::vector<std::string>{"Really end elimination race ?"}));
    EXPECT_EQ(StoredEvents(), 0);
    EXPECT_TRUE(ui.mainEnabled);
}

struct BetweenRacesCase {
    const char* name;
    TKOResultChoice choice;
};

class KnockOutBetweenRaces : public testing::TestWithParam<BetweenRacesCase> {};

// Cancel, and Quit just as well, ask whether to end; Yes stores the wins so far.
TEST_P(KnockOutBetweenRaces, EndingAsksAndStoresTheWinsSoFar)
{
    // Uses its own rig instead of the fixture, so it turns the standard track on itself.
    RaceRig rig;
    rig.settings.UseStandardTrack = true;
    ScriptedRaceUi& ui = rig.raceUi;
    ui.koSetups = {KnockOut(0)};
    // Lane 2 wins race 1 with two heats, and lane 1 wins race 2 the same way, so each lane ends
    // with one race won.
    ui.heats = {TwoLaneHeat(2, 1), TwoLaneHeat(2, 1), TwoLaneHeat(1, 2), TwoLaneHeat(1, 2)};
    // After race 1: end? No. After race 2: end? Yes.
    ui.koChoices = {TKOResultChoice::Continue, TKOResultChoice::Continue, GetParam().choice,
                    TKOResultChoice::Continue, TKOResultChoice::Continue, GetParam().choice};
    // The modal answers are taken in order: OK to each winner message, No to ending after race 1,
    // Yes after race 2.
    rig.ui.Answer(ModalResult::OK);   // the winner of race 1
    rig.ui.Answer(ModalResult::No);
    rig.ui.Answer(ModalResult::OK);   // the winner of race 2
    rig.ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(RunKORace(rig.Context()));
    EXPECT_EQ(rig.ui.Texts(),
              (std::vector<std::string>{"The winner is Driver 2", "Really end elimination race ?",
                                        "The winner is Driver 1", "Really end elimination race ?"}));
    EXPECT_EQ(ui.koShown.back().RacesDone, "2 of unlimited Races.");
    const TTimingEvent& e = rig.Track().Events.Items(rig.Track().Events.Count());
    // Both lanes won one race, so each stores a result of 1.0.
    EXPECT_EQ(e.Competitors(1).Result, 1.0);
    EXPECT_EQ(e.Competitors(2).Result, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnockOutBetweenRaces,
                         testing::Values(BetweenRacesCase{"Cancel", TKOResultChoice::Cancel},
                                         BetweenRacesCase{"Quit", TKOResultChoice::Quit}),
                         [](const testing::TestParamInfo<BetweenRacesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Races, KnockOutWithFewerThanTwoActiveLanesRunsNothing)
{
    ui.koSetups = {KnockOut(1)};
    // Only lane 2 is valid, so the runner shows an information message and starts no heat.
    ui.laneSetups = {SetupOfLanes({2})};
    EXPECT_FALSE(KO());
    EXPECT_EQ(ui.Count("Heat"), 0);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].kind, TMsgDlgType::Information);
    EXPECT_EQ(StoredEvents(), 0);
    EXPECT_TRUE(ui.mainEnabled);
}

TEST_F(Races, KnockOutCancelledInTheLaneSetUpReturnsFalse)
{
    ui.koSetups = {KnockOut(1)};
    ui.laneSetups = {std::nullopt};
    EXPECT_FALSE(KO());
    EXPECT_TRUE(ui.mainEnabled);
}

} // namespace RaceRunnersTest
} // namespace kv::test
