// What the championships dialog's buttons do to the championships.
#include "results/ChampionshipEditor.h"

#include <gtest/gtest.h>

#include "ResultsFixture.h"
#include "core/UserInterface.h"
#include "model/Tracks.h"
#include "support/ManualClock.h"

namespace kv::test {
namespace ChampionshipEditorTest {

// Builds dialog input from the fastest-lap text and one text per place; every place beyond those
// given is typed as "0".
TPointsInput Typed(std::string fastest, std::vector<std::string> places)
{
    TPointsInput in;
    in.FastestLap = std::move(fastest);
    for (size_t k = 0; k < in.Places.size(); ++k)
        in.Places[k] = k < places.size() ? places[k] : "0";
    return in;
}

TEST(PlacePoints, WholeNumbersFromZeroTo250)
{
    struct Case {
        const char* text;
        std::optional<uint8_t> value;
    };
    // Only whole numbers from 0 to 250 parse; surrounding spaces are accepted, while decimals,
    // words, empty text and values out of range give nullopt.
    const Case cases[] = {
        {"0", 0}, {"250", 250}, {" 12 ", 12}, {"251", std::nullopt}, {"-1", std::nullopt},
        {"", std::nullopt}, {"1.5", std::nullopt}, {"ten", std::nullopt}, {"300", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePlacePoints(c.text), c.value) << c.text;
}

class PointsUpdate : public ResultsTest {
protected:
    TChampionship cup{"Cup"};
};

TEST_F(PointsUpdate, ChecksInTheOrderOfTheTable)
{
    struct Case {
        const char* what;
        TPointsInput input;
        std::vector<std::string> keys;
        TPlacePoints stored;
        uint8_t fastest;
    };
    const TPlacePoints unchanged = kF1Points;
    // Each case starts fresh with kF1Points and fastest-lap points of 0. An invalid "x" counts as
    // 0 and reports InvalidPoints; 5 after that 0 then rises, adding PointOrder, so the table is
    // kept. An invalid 300 becomes 0 too, but 12, 0, 0 does not rise, so it is stored as {12}. The
    // fastest-lap text is taken apart from the places: 3 is stored even when the table is refused,
    // and 251 becomes 0 while 9, 7 are stored.
    const Case cases[] = {
        {"equal neighbours pass", Typed("2", {"10", "10", "8"}), {}, {10, 10, 8}, 2},
        {"rising points", Typed("2", {"8", "10"}), {"PointOrder"}, unchanged, 2},
        {"a place of 300 becomes 0", Typed("1", {"12", "300", "0"}), {"InvalidPoints"}, {12}, 1},
        {"an invalid place that makes the table rise", Typed("1", {"12", "x", "5"}), {"InvalidPoints", "PointOrder"},
         unchanged, 1},
        {"all zero", Typed("3", {}), {"NoPoints"}, unchanged, 3},
        {"invalid fastest lap, places stored", Typed("251", {"9", "7"}), {"InvalidPoints"}, {9, 7}, 0},
    };
    for (const Case& c : cases) {
        TChampionship fresh("Cup");
        EXPECT_EQ(UpdatePoints(fresh, c.input), c.keys) << c.what;
        EXPECT_EQ(fresh.Points, c.stored) << c.what;
        EXPECT_EQ(fresh.FastestLapPoints, c.fastest) << c.what;
    }
}

TEST_F(PointsUpdate, TheTableIsLockedOnceARaceIsCompleted)
{
    // Setting place 1 completes the race, so UpdatePoints reports nothing and changes neither the
    // table nor the fastest-lap points.
    ASSERT_TRUE(cup.AddRace("R", 1, "T", kRaceKindSimple));
    cup.Races(1).SetPlace(1, "Anna", 10);
    EXPECT_TRUE(UpdatePoints(cup, Typed("5", {"20", "10"})).empty());
    EXPECT_EQ(cup.Points, kF1Points);
    EXPECT_EQ(cup.FastestLapPoints, 0);
}

class Editor : public ResultsTest {
protected:
    // Any question not scripted otherwise is answered OK.
    Editor() : editor(Championships(), tracks, time.base)
    {
        ui.defaultAnswer = ModalResult::OK;
        // Track 1 is "Default" and track 2 is "Club track", so a race field of 2 picks the club
        // track.
        EXPECT_NE(tracks.AddTrack("Default", 2), nullptr);
        EXPECT_NE(tracks.AddTrack("Club track", 4), nullptr);
    }
    // A championship of `races` races of which the first `completed` are completed.
    void AddChampionship(const std::string& name, int races, int completed)
    {
        ASSERT_TRUE(Championships().Add(name));
        // Indices start at 1, so Count() right after Add is the new championship's index.
        TChampionship& c = Championships().Items(Championships().Count());
        for (int i = 1; i <= races; ++i) {
            ASSERT_TRUE(c.AddRace(name + std::to_string(i), i, "Club track", kRaceKindClub));
            if (i <= completed)
                c.Races(i).SetPlace(1, "Anna", 10);
        }
    }
    TTracks tracks;
    ManualTimeBase time;
    TChampionshipEditor editor;
};

TEST_F(Editor, OpensOnTheLastChampionshipAndItsLastRace)
{
    // With no championships, Open leaves both current indices at 0.
    editor.Open();
    EXPECT_EQ(editor.Current(), 0);
    EXPECT_EQ(editor.CurrentRace(), 0);
    AddChampionship("A", 2, 0);
    AddChampionship("B", 3, 0);
    editor.Open();
    // Open picks the last championship, B at 2, and its last race, 3; the other championship is
    // the only merge source.
    EXPECT_EQ(editor.Current(), 2);
    EXPECT_EQ(editor.CurrentRace(), 3);
    EXPECT_EQ(editor.MergeSources(), (std::vector<int>{1}));
}

TEST_F(Editor, NewAndRenameCompareTheNameAsStored)
{
    ASSERT_TRUE(editor.NewChampionship("Twenty characters ok"));
    // Cut to 20 characters it is the same name.
    EXPECT_FALSE(editor.NewChampionship("Twenty characters ok, and more"));
    EXPECT_FALSE(editor.NewChampionship(""));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Text("ChampionshipExists"), Text("NoName")}));
    ASSERT_TRUE(editor.NewChampionship("Second"));
    EXPECT_EQ(editor.Current(), 2);
    // Renaming compares the same way: the cut name clashes with championship 1, yet renaming to
    // its own name is accepted.
    EXPECT_FALSE(editor.RenameChampionship("Twenty characters ok!"));
    EXPECT_TRUE(editor.RenameChampionship("Second"));
    EXPECT_TRUE(editor.RenameChampionship("A new name beyond twenty"));
    EXPECT_EQ(Championships().Items(2).Name, "A new name beyond tw");
    EXPECT_EQ(Championships().Count(), 2);
}

TEST_F(Editor, NoMoreThan32Championships)
{
    for (int i = 1; i <= kMaxChampionships; ++i)
        ASSERT_TRUE(editor.NewChampionship("C" + std::to_string(i)));
    ui.Clear();
    // ui.Clear empties the earlier messages, so only the refusal past the maximum is checked.
    EXPECT_FALSE(editor.NewChampionship("C33"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Text("TooManyChampionships")}));
}

TEST_F(Editor, DeletingAChampionshipActsOnlyOnYes)
{
    AddChampionship("A", 1, 0);
    AddChampionship("B", 1, 0);
    editor.Open();
    // Answers are queued in order: the first delete gets No, the second Cancel.
    for (int answer : {ModalResult::No, ModalResult::Cancel})
        ui.Answer(answer);
    EXPECT_FALSE(editor.DeleteChampionship());
    EXPECT_FALSE(editor.DeleteChampionship());
    EXPECT_EQ(Championships().Count(), 2);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(editor.DeleteChampionship());
    EXPECT_EQ(Championships().Names(), (std::vector<std::string>{"A"}));
    // After B is deleted, A at 1 and its last race become current.
    EXPECT_EQ(editor.Current(), 1);
    EXPECT_EQ(editor.CurrentRace(), 1);
}

TEST_F(Editor, PresetsStoreAtOnceWhileNoRaceIsCompleted)
{
    AddChampionship("A", 1, 0);
    editor.Open();
    // Set by hand to show that storing a preset resets the fastest-lap points to 0.
    Championships().Items(1).FastestLapPoints = 3;
    ASSERT_TRUE(editor.SetPresetPoints(kCARTPoints));
    EXPECT_EQ(Championships().Items(1).Points, kCARTPoints);
    EXPECT_EQ(Championships().Items(1).FastestLapPoints, 0);
    // Completing a race locks the points, and a later preset is refused, leaving the CART table in
    // place.
    Championships().Items(1).Races(1).SetPlace(1, "Anna", 20);
    EXPECT_FALSE(editor.PointsEditable());
    EXPECT_FALSE(editor.SetPresetPoints(kF1Points));
    EXPECT_EQ(Championships().Items(1).Points, kCARTPoints);
}

TEST_F(Editor, PointsRefusalsAreShownAsErrors)
{
    AddChampionship("A", 0, 0);
    editor.Open();
    // 300 is refused as an error with OK only, but the rest is stored, so the table becomes 12
    // followed by zeros.
    editor.UpdatePoints(Typed("0", {"12", "300"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Text("InvalidPoints"));
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
    EXPECT_EQ(Championships().Items(1).Points, (TPlacePoints{12}));
}

TEST_F(Editor, NewRaceTakesTheFieldsAndStopsAt200)
{
    AddChampionship("A", kMaxChampionshipRaces - 1, 0);
    editor.Open();
    // Race fields are name, date, kind and track index; index 2 is the club track.
    ASSERT_TRUE(editor.NewRace({"Final", 738000, kRaceKindElimination, 2}));
    EXPECT_EQ(editor.CurrentRace(), kMaxChampionshipRaces);
    const TChampionshipRace& r = *editor.CurrentRaceRecord();
    EXPECT_EQ(r.Name, "Final");
    EXPECT_EQ(r.Date, 738000);
    EXPECT_EQ(r.Kind, kRaceKindElimination);
    EXPECT_EQ(r.TrackName, "Club track");
    EXPECT_FALSE(editor.NewRace({"One more", 1, kRaceKindSimple, 2}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"No more races may be added to the championship."}));
}

TEST_F(Editor, ANewRaceWithoutATrackTakesTheDefaultName)
{
    AddChampionship("A", 0, 0);
    editor.Open();
    // Track index 0 means no track was chosen, so the race takes the Default text as its track
    // name.
    ASSERT_TRUE(editor.NewRace({"R", 1, kRaceKindClub, 0}));
    EXPECT_EQ(editor.CurrentRaceRecord()->TrackName, Text("Default"));
}

TEST_F(Editor, ACompletedRaceKeepsItsData)
{
    AddChampionship("A", 2, 1);
    editor.Open();
    editor.ChooseRace(1);
    // Race 1 is completed, so it keeps its data: a RaceRunParameters confirmation is shown and the
    // update returns false even though it is answered OK.
    EXPECT_FALSE(editor.UpdateRace({"Changed", 5, kRaceKindSimple, 1}));
    EXPECT_EQ(Championships().Items(1).Races(1).Name, "A1");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Text("RaceRunParameters"));
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Confirmation);
    // A race not completed takes the fields; without a track chosen it keeps its own.
    editor.ChooseRace(2);
    EXPECT_TRUE(editor.UpdateRace({"Changed", 5, kRaceKindSimple, 0}));
    const TChampionshipRace& r = Championships().Items(1).Races(2);
    EXPECT_EQ(r.Name, "Changed");
    EXPECT_EQ(r.Date, 5);
    EXPECT_EQ(r.Kind, kRaceKindSimple);
    EXPECT_EQ(r.TrackName, "Club track");
}

TEST_F(Editor, DeletingARaceAsksByWhetherItWasRun)
{
    AddChampionship("A", 2, 1);
    editor.Open();
    // Open made race 2, which was never run, current, so the plain DeleteRace confirmation is
    // asked and No keeps the race.
    ui.Answer(ModalResult::No);
    EXPECT_FALSE(editor.DeleteRace());
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(editor.DeleteRace());
    // Race 1 was run, so deleting it asks through the RaceRun warning instead.
    editor.ChooseRace(1);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(editor.DeleteRace());
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, Text("DeleteRace"));
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Confirmation);
    EXPECT_EQ(ui.messages[2].text, Text("RaceRun"));
    EXPECT_EQ(ui.messages[2].kind, TMsgDlgType::Warning);
    EXPECT_EQ(Championships().Items(1).RaceCount(), 0);
    EXPECT_EQ(editor.CurrentRace(), 0);
}

TEST_F(Editor, AnnulClearsTheResultAndUnlocksThePoints)
{
    AddChampionship("A", 1, 1);
    editor.Open();
    EXPECT_FALSE(editor.PointsEditable());
    ui.Answer(ModalResult::Yes);
    // Annulling clears race 1's result, which unlocks the points table.
    ASSERT_TRUE(editor.AnnulRace());
    EXPECT_FALSE(Championships().Items(1).Races(1).IsCompleted());
    EXPECT_TRUE(editor.PointsEditable());
    EXPECT_FALSE(editor.AnnulRace()) << "only a completed race";
}

TEST_F(Editor, RunNextWithEveryRaceCompletedSaysSo)
{
    AddChampionship("A", 2, 2);
    editor.Open();
    EXPECT_EQ(editor.RunNextRace(), TRaceRunResult::AllCompleted);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"All entered races have been completed."}));
}

TEST_F(Editor, RunNextMakesTheFirstRaceNotCompletedCurrent)
{
    AddChampionship("A", 4, 0);
    Championships().Items(1).Races(1).SetPlace(1, "Anna", 10);
    Championships().Items(1).Races(3).SetPlace(1, "Ben", 10);
    editor.Open();
    // Races 1 and 3 are completed, so race 2 becomes current before the run is tried; the outcome
    // is NoRunner.
    EXPECT_EQ(editor.RunNextRace(), TRaceRunResult::NoRunner);
    EXPECT_EQ(editor.CurrentRace(), 2);
}

TEST_F(Editor, CleanUpActsOnlyOnYes)
{
    AddChampionship("A", 3, 1);
    editor.Open();
    ui.Answer(ModalResult::Cancel);
    EXPECT_FALSE(editor.CleanUp());
    EXPECT_EQ(Championships().Items(1).RaceCount(), 3);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(editor.CleanUp());
    // Clean-up keeps only the completed race, which becomes current.
    EXPECT_EQ(Championships().Items(1).RaceCount(), 1);
    EXPECT_EQ(editor.CurrentRace(), 1);
}

TEST_F(Editor, MergeNeedingACleanUpLeavesTheCompletedRaces)
{
    // 120 and 100 races together exceed the limit of 200, but the 20 and 30 completed ones fit, so
    // the merge asks about a clean-up first.
    AddChampionship("Source", 120, 20);
    AddChampionship("Target", 100, 30);
    editor.Open();
    ui.Answer(ModalResult::Yes);
    ASSERT_TRUE(editor.Merge(1));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Text("ReallyMergeChampionshipsCleanUp")}));
    ASSERT_EQ(Championships().Count(), 1);
    EXPECT_EQ(editor.Current(), 1) << "the target moved up and stays current";
    EXPECT_EQ(Championships().Items(1).Name, "Target");
    // 20 plus 30 completed races remain, 50 in all, and the last of them becomes current.
    EXPECT_EQ(Championships().Items(1).RaceCount(), 50);
    EXPECT_EQ(editor.CurrentRace(), 50);
}

TEST_F(Editor, MergeAsksAndActsOnlyOnYes)
{
    AddChampionship("First", 2, 1);
    AddChampionship("Second", 1, 0);
    AddChampionship("Third", 1, 1);
    editor.Open();
    editor.ChooseChampionship(2);
    ui.Answer(ModalResult::No);
    EXPECT_FALSE(editor.Merge(3));
    EXPECT_EQ(Championships().Count(), 3);
    ui.Answer(ModalResult::Yes);
    ASSERT_TRUE(editor.Merge(3));
    // Both merge attempts asked the same question; only Yes merged Third's single race into
    // Second, giving it two races.
    EXPECT_EQ(Shown(), (std::vector<std::string>(2, Text("ReallyMergeChampionships"))));
    EXPECT_EQ(editor.Current(), 2);
    EXPECT_EQ(Championships().Items(2).RaceCount(), 2);
    // Merging the current championship into itself is refused without a question, as the message
    // count shows.
    EXPECT_FALSE(editor.Merge(2)) << "never into itself";
    EXPECT_EQ(Championships().Count(), 2);
}

TEST_F(Editor, MergeOfTooManyCompletedRacesIsRefusedWithOK)
{
    AddChampionship("First", 150, 150);
    AddChampionship("Second", 60, 60);
    editor.Open();
    // 150 plus 60 completed races exceed the limit, so the merge is refused with an OK-only
    // message and no question.
    EXPECT_FALSE(editor.Merge(1));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Text("MergeChampionshipsImpossible"));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
    EXPECT_EQ(Championships().Count(), 2);
}

} // namespace ChampionshipEditorTest
} // namespace kv::test
