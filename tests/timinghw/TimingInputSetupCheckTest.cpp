// The conflict check: its lines in the order of the comparisons, on the
// default set-up and on set-ups that share or nearly share a signal.
#include "timinghw/TimingInputSetupCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "TimingHwFixture.h"
#include "core/Errors.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace TimingInputSetupCheckTest {

using Lines = std::vector<std::string>;

// Each conflict line is the pair of inputs followed directly by this text, with no space between
// them, so a line reads "… Lane 5 Start / Finish:Both configurations are using the same signal !".
const std::string kSame = ":Both configurations are using the same signal !";

// Builds the report expected when conflicts exist: the conflict lines, then one empty line, then
// the two closing lines. The parameter is taken by value, so the brace list at the call site is
// extended and returned.
Lines Found(Lines conflicts)
{
    conflicts.insert(conflicts.end(), {"", "Check Completed", "Conflicts detected"});
    return conflicts;
}

// When nothing conflicts, the report has only the two closing lines and no empty separator line.
const Lines kNoConflicts{"Check Completed", "No conflicts detected"};

class ConflictCheckTest : public TimingHwTest {
protected:
    // The lane count limits how many lanes are compared. GMA() supplies the message texts, so the
    // lines follow whatever language UseLanguage chose.
    Lines Check(int lanes) const { return CheckInputSetup(list.GetCurrentSetup(), lanes, GMA()); }
    // Both the kind and the port input are set, so the split is compared as a parallel-port signal
    // on that port, level and mask.
    void PortSplit(int split, int lane, int32_t port, bool high, uint8_t mask)
    {
        list.SetSplitKind(split, lane, kInputKindParallelPort);
        list.SetSplitPortInput(split, lane, port, high, mask);
    }

    // Each test starts from one default set-up. In it, lane L's start/finish is channel (L-1)%4 on
    // box 0, so lanes 1 and 5 share channel 0.
    TTimingAllInputSetups list{"Default"};
};

TEST_F(ConflictCheckTest, DefaultSetupIsCleanUpToFourLanes)
{
    // Lanes 1 to 4 use channels 0 to 3, so no two of them share a channel.
    for (int lanes = 2; lanes <= 4; ++lanes)
        EXPECT_EQ(Check(lanes), kNoConflicts) << lanes;
}

TEST_F(ConflictCheckTest, DefaultSetupSharesLaneOnesInputWithLaneFive)
{
    // With 5 lanes, only lane 5 repeats a channel (lane 1's channel 0). With 8 lanes, each of
    // lanes 5 to 8 repeats lane L-4, which gives one line per pair, ordered by the lower lane.
    EXPECT_EQ(Check(5), Found({"Lane 1 Start / Finish | Lane 5 Start / Finish" + kSame}));
    EXPECT_EQ(Check(8), Found({"Lane 1 Start / Finish | Lane 5 Start / Finish" + kSame,
                               "Lane 2 Start / Finish | Lane 6 Start / Finish" + kSame,
                               "Lane 3 Start / Finish | Lane 7 Start / Finish" + kSame,
                               "Lane 4 Start / Finish | Lane 8 Start / Finish" + kSame}));
}

TEST_F(ConflictCheckTest, GermanLines)
{
    // The pair text, the conflict text and both closing lines all come out in German.
    UseLanguage(kGerman);
    EXPECT_EQ(Check(5), (Lines{"Spur 1 Start / Ziel | Spur 5 Start / Ziel:"
                               "Beide Konfigurationen verwenden dasselbe Signal !",
                               "", "Prüfung abgeschlossen", "Konflikte gefunden"}));
}

TEST_F(ConflictCheckTest, LinesFollowTheOrderOfTheComparisons)
{
    // Three inputs on the same port, level and mask give three pairs. Each pair is reported once,
    // and split-against-split comes before split-against-track-call.
    PortSplit(1, 1, 0x379, false, 0x40);
    PortSplit(1, 2, 0x379, false, 0x40);
    list.SetTrackCallKind(3, kInputKindParallelPort);
    list.SetTrackCallPortInput(3, 0x379, false, 0x40);
    EXPECT_EQ(Check(3), Found({"Lane 1 Split time 1 | Lane 2 Split time 1" + kSame,
                               "Lane 1 Split time 1 | Lane 3 Track Call" + kSame,
                               "Lane 2 Split time 1 | Lane 3 Track Call" + kSame}));
}

// The name becomes the test's name, and arrange changes the fixture's list before the check with
// two lanes.
struct NearMissCase {
    const char* name;
    std::function<void(TTimingAllInputSetups&)> arrange;
    Lines expected;
};

class NearMissTest : public ConflictCheckTest, public ::testing::WithParamInterface<NearMissCase> {};

TEST_P(NearMissTest, OnlyTheSameSignalConflicts)
{
    // The arrange step changes only the current set-up of the fixture's list.
    GetParam().arrange(list);
    EXPECT_EQ(Check(2), GetParam().expected);
}

// Port 0x379 and mask 0x40 are fixed here, so two inputs made with this helper differ only in
// their level.
void PortInput(TTimingAllInputSetups& l, int split, int lane, bool high)
{
    l.SetSplitKind(split, lane, kInputKindParallelPort);
    l.SetSplitPortInput(split, lane, 0x379, high, 0x40);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearMissTest,
    ::testing::Values(
        NearMissCase{"OppositeLevels",
                     [](TTimingAllInputSetups& l) {
                         // Same port and same mask, but one active-high and one active-low: that
                         // is not the same signal.
                         PortInput(l, 1, 1, true);
                         PortInput(l, 1, 2, false);
                     },
                     kNoConflicts},
        NearMissCase{"SameInputOnOtherBox",
                     [](TTimingAllInputSetups& l) {
                         // Lane 2 moves to box 1 and takes channel 0 there. Lane 1 keeps channel 0
                         // on box 0, so the same channel number on another box is no conflict.
                         l.SetLaneBox(2, 1);
                         l.SetBoxLaneChannel(1, 2, 0);
                     },
                     kNoConflicts},
        NearMissCase{"SplitOnOtherBoxesInput",
                     [](TTimingAllInputSetups& l) {
                         // Lane 1's start/finish moves to channel 2 on box 0. Lane 2's split 1
                         // uses channel 2 on box 1, lane 2's own box, so again only the channel
                         // number matches.
                         l.SetBoxLaneChannel(0, 1, 2);
                         l.SetLaneBox(2, 1);
                         l.SetSplitKind(1, 2, kInputKindRacecontrol);
                         l.SetSplitChannel(1, 1, 2, 2);
                     },
                     kNoConflicts},
        NearMissCase{"TrackCallsSwitchedOff",
                     [](TTimingAllInputSetups& l) {
                         // Both track calls get an identical port input but are then switched off,
                         // which produces no conflict line.
                         for (int lane : {1, 2}) {
                             l.SetTrackCallPortInput(lane, 0x201, false, 0x10);
                             l.SetTrackCallKind(lane, kInputKindNone);
                         }
                     },
                     kNoConflicts},
        NearMissCase{"SplitOnItsOwnStartFinish",
                     [](TTimingAllInputSetups& l) { l.SetSplitKind(1, 2, kInputKindRacecontrol); },
                     Found({"Lane 2 Start / Finish | Lane 2 Split time 1" + kSame})},
        NearMissCase{"SplitsOfOneLaneOnOneBit",
                     [](TTimingAllInputSetups& l) {
                         // Splits 1 and 3 of the same lane on one bit are reported even though
                         // split 2 of that lane is never set.
                         PortInput(l, 1, 2, true);
                         PortInput(l, 3, 2, true);
                     },
                     Found({"Lane 2 Split time 1 | Lane 2 Split time 3" + kSame})},
        NearMissCase{"RefuelsOfOneLaneOnOneBitWithTwoRefuels",
                     [](TTimingAllInputSetups& l) {
                         // With two refuels counted, refuel 2 is compared and clashes with refuel
                         // 1 of the same lane.
                         l.SetRefuelCount(2);
                         for (int r : {1, 2}) {
                             l.SetRefuelKind(r, 1, kInputKindGamePort);
                             l.SetRefuelPortInput(r, 1, 0x201, false, 0x20);
                         }
                     },
                     Found({"Lane 1 Refuel 1 | Lane 1 Refuel 2" + kSame})},
        NearMissCase{"RefuelsOfOneLaneOnOneBitWithOneRefuel",
                     [](TTimingAllInputSetups& l) {
                         // The default set-up counts one refuel, so refuel 2's identical input
                         // produces no line.
                         for (int r : {1, 2}) {
                             l.SetRefuelKind(r, 1, kInputKindGamePort);
                             l.SetRefuelPortInput(r, 1, 0x201, false, 0x20);
                         }
                     },
                     kNoConflicts},
        NearMissCase{"RefuelOnATrackCall",
                     [](TTimingAllInputSetups& l) {
                         // A refuel and a track call of different lanes on one game-port bit
                         // clash, and the refuel is named first.
                         l.SetRefuelKind(1, 2, kInputKindGamePort);
                         l.SetRefuelPortInput(1, 2, 0x201, false, 0x20);
                         l.SetTrackCallKind(1, kInputKindGamePort);
                         l.SetTrackCallPortInput(1, 0x201, false, 0x20);
                     },
                     Found({"Lane 2 Refuel 1 | Lane 1 Track Call" + kSame})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConflictCheckTest, LaneCountOutsideTwoToEightIsARangeError)
{
    // Only lane counts from 2 to 8 are accepted; 1 and 9 throw.
    EXPECT_THROW(Check(1), ERangeError);
    EXPECT_THROW(Check(9), ERangeError);
}

} // namespace TimingInputSetupCheckTest
} // namespace kv::test
