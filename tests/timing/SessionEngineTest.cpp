#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "core/MyMath.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "timing/RacecontrolLaneInputs.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RCFunctions.h"
#include "model/LapTables.h"
#include "model/FastLaps.h"
#include "SessionRig.h"

namespace kv::test {
namespace SessionEngineTest {

std::vector<int32_t> LapsOf(const TTimingLaneData& lane)
{
    std::vector<int32_t> laps;
    for (int32_t j = 1; j <= lane.LapCount; ++j)
        laps.push_back(lane.Laps.Times(j));
    return laps;
}

void BreakAt(SessionRig& rig, int64_t ms)
{
    rig.At(ms, [&rig] { rig.engine.BreakClick(); });
}

// The lap sounds among everything a lane played.
std::vector<int> LapSounds(const RecordingSounds& sounds, int lane)
{
    std::vector<int> lapSounds;
    for (const int e : sounds.Of(lane))
        if (e == SoundEvent::SF || e == SoundEvent::PersBest || e == SoundEvent::FastLap ||
            e == SoundEvent::LapRecord || e == SoundEvent::LastLap)
            lapSounds.push_back(e);
    return lapSounds;
}

// --- Lap detection -----------------------------------------------------------

TEST(SessionEngine, FirstPassOnlyStartsTheClockAndTheMinimumLapTimeMustBeExceeded)
{
    SessionRig rig;
    rig.Setup(kModePractice, 2);
    rig.Pass(1, 500);
    rig.Pass(1, 1500);   // 1000 ms after the first pass: ignored
    rig.Pass(1, 1501);   // 1001 ms after it: the ignored pass did not move the lap start
    rig.Pass(1, 2501);   // 1000 ms after the last lap: ignored
    BreakAt(rig, 4000);
    ASSERT_TRUE(rig.Run());
    const TTimingLaneData& lane = rig.Lane(1);
    EXPECT_TRUE(lane.ClockStarted);
    EXPECT_EQ(lane.StartDelay, 500);
    EXPECT_EQ(LapsOf(lane), std::vector<int32_t>{1001});
    EXPECT_EQ(lane.TotalTime, 1501);
    EXPECT_EQ(lane.BestLap, 1001);
    EXPECT_EQ(rig.Lane(2).LapCount, 0);
}

TEST(SessionEngine, TheFirstPassLeavesTheLapCountAtZero)
{
    SessionRig rig;
    rig.Setup(kModePractice, 1);
    rig.Pass(1, 2750);
    BreakAt(rig, 3000);
    rig.Run();
    EXPECT_EQ(rig.Lane(1).LapCount, 0);
    EXPECT_EQ(rig.Lane(1).StartDelay, 2750);
    EXPECT_EQ(rig.Lane(1).TotalTime, 2750);
    EXPECT_FALSE(rig.Track().Events.Count() > 0);   // no lap, no stored event
}

TEST(SessionEngine, BoxTimesAcrossThe32BitWrapGiveTrueLapTimes)
{
    SessionRig rig(0xFFFFFFFFu - 20000u);   // the box clock wraps about 4 s into the session
    rig.Setup(kModePractice, 1);
    rig.Laps(1, 1000, {5000, 5005, 4995});
    BreakAt(rig, 20000);
    rig.Run();
    ASSERT_EQ(rig.Track().LapTables.ShownCount(), 1);
    const TLapTable& table = rig.Track().LapTables.Shown(1);
    EXPECT_EQ(table.LapCount(), 3);
    EXPECT_EQ(table.GetLap(1), 5000);
    EXPECT_EQ(table.GetLap(2), 5005);
    EXPECT_EQ(table.GetLap(3), 4995);
}

TEST(SessionEngine, StampsOlderThanTheLapStartAreIgnored)
{
    SessionRig rig;
    rig.Setup(kModePractice, 1);
    // Events stamped before the session start: neither starts the clock nor
    // makes a lap.
    const uint32_t beforeTheStart = rig.inputs.StampAt(0);
    rig.inputs.EventStamped(rig.lights.Total() + 500, BoxOfLane(1), InputOfLane(1), beforeTheStart);
    rig.Pass(1, 1000);
    rig.inputs.EventStamped(rig.lights.Total() + 4000, BoxOfLane(1), InputOfLane(1), beforeTheStart);
    rig.Pass(1, 6000);
    BreakAt(rig, 7000);
    rig.Run();
    EXPECT_EQ(rig.Lane(1).StartDelay, 1000);
    EXPECT_EQ(LapsOf(rig.Lane(1)), std::vector<int32_t>{5000});
}

TEST(SessionEngine, RandomInputLapsRunAcrossMidnight)
{
    // Two seconds before midnight; every pass is a hit, so each lap is the
    // first pass past the minimum lap time.
    SessionRig rig(1000000, 45000.0 + (86400000.0 - 2000.0) / 86400000.0);
    rig.settings.TimingInput = kTimingInputRandom;
    rig.settings.RandomLapTime = 1;
    rig.lights.waits = {0};
    rig.Setup(kModePractice, 1);
    BreakAt(rig, 5000);
    rig.Run();
    const TTimingLaneData& lane = rig.Lane(1);
    ASSERT_GE(lane.LapCount, 4);
    for (const int32_t lap : LapsOf(lane))
        EXPECT_EQ(lap, 1001);
    EXPECT_EQ(rig.inputs.opens, 0);   // the random input opens no box
}

// --- Sounds, bests and signals ---------------------------------------------

struct SoundCase {
    const char* name;
    std::set<int> configured;   // for lane 1; empty: every sound
    std::vector<int> expected;  // lap sound of laps 1..5
};

class LapSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(LapSound, OneSoundPerLapTheLaterChoiceWinning)
{
    SessionRig rig;
    const SoundCase& c = GetParam();
    if (!c.configured.empty()) {
        rig.sounds.allConfigured = false;
        for (const int e : c.configured)
            rig.sounds.configured.insert({e, 1});
    }
    rig.Setup(kModePractice, 1, [](TSessionSetupRecord& r) { r.SetPracticeLimit(5, 1); });
    // Laps: a record, an equal lap, a slower one, a record on the lap before
    // the last, a slow last lap.
    rig.Laps(1, 1000, {5000, 5000, 6000, 4000, 7000});
    rig.Run();
    EXPECT_EQ(LapSounds(rig.sounds, 1), c.expected);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::SF, 1), 5);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::PersBest, 1), 3);   // the equal lap again
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::FastLap, 1), 2);    // strictly faster only
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::LapRecord, 1), 2);
    EXPECT_EQ(rig.session.TrackRecord, 4000);
    EXPECT_EQ(rig.sounds.Count(SoundEvent::LaneEnd, 1), 1);       // the lap limit finished it
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LapSound,
    ::testing::Values(SoundCase{"AllSounds", {}, {7, 5, 3, 17, 3}},
                      SoundCase{"NoLastLapSound", {3, 5, 6, 7}, {7, 5, 3, 7, 3}},
                      SoundCase{"OnlyPersonalBest", {3, 5}, {5, 5, 3, 5, 3}},
                      SoundCase{"OnlyFastLap", {6}, {6, 3, 3, 6, 3}}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

TEST(SessionEngine, SplitsGiveSectorsAndAMissedSplitGivesTheNextSectorZero)
{
    SessionRig rig;
    TTimingInputSetup& s = rig.setups.GetCurrentSetup();
    for (int k = 1; k <= 3; ++k) {
        s.Split(k).Kind[0] = kInputKindRacecontrol;
        s.Split(k).BoxLaneChannel[0][0] = static_cast<uint8_t>(k);   // box 0, inputs 1..3
        s.Split(k).Distance[0] = 3000;
    }
    rig.Setup(kModePractice, 1);
    const int64_t t = rig.lights.Total();
    rig.Pass(1, 1000);
    rig.inputs.Event(t + 2000, 0, 1);   // split 1 after 1000 ms
    rig.inputs.Event(t + 2500, 0, 1);   // split 1 again in the same lap: ignored
    rig.inputs.Event(t + 3500, 0, 2);   // split 2 after 2500 ms
    rig.inputs.Event(t + 4000, 0, 3);   // split 3 after 3000 ms
    rig.Pass(1, 6000);
    rig.inputs.Event(t + 7200, 0, 1);   // lap 2: split 1 after 1200 ms, split 2 missed
    rig.inputs.Event(t + 9000, 0, 3);   // split 3 after 3000 ms
    rig.Pass(1, 11000);
    BreakAt(rig, 12000);
    rig.Run();
    const TTimingLaneData& lane = rig.Lane(1);
    ASSERT_EQ(lane.LapCount, 2);
    EXPECT_EQ(lane.Splits[0].Times(1), 1000);
    EXPECT_EQ(lane.Splits[1].Times(1), 2500);
    EXPECT_EQ(lane.Splits[2].Times(1), 3000);
    EXPECT_EQ(lane.Splits[0].Times(2), 1200);
    EXPECT_EQ(lane.Splits[1].Times(2), 0);
    EXPECT_EQ(lane.Splits[2].Times(2), 3000);
    EXPECT_EQ(lane.SectorSpeeds[2], 0.0f);   // the sector after the missed split
    // 3000 mm in 1200 ms at scale 32.
    EXPECT_FLOAT_EQ(lane.SectorSpeeds[0], SpeedKmh(3000, 1200) * 32.0f);
    EXPECT_EQ(lane.BestSplits[0], 1000);
    EXPECT_EQ(rig.sounds.Count(SoundEvent::SplitTime, 1), 5);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::SplitTime, 1), 5);
}

// --- Track calls -------------------------------------------------------------

TEST(SessionEngine, ATrackCallPauseIsTakenOffTheNextLapOfEveryLane)
{
    for (const uint8_t extra : {uint8_t{0}, uint8_t{3}}) {
        SessionRig rig;
        rig.settings.ExtraTime = extra;
        rig.Setup(kModePractice, 2);
        rig.Laps(1, 1000, {5000});
        rig.Laps(2, 1500, {5500});
        rig.At(7500, [&rig] { rig.engine.TrackCallKey(2); });
        // The pause: the delay (extra time), "Ready ?" 2000 ms, the lights 3000 ms.
        const int64_t pause = extra * 1000 + 2000 + 3000;
        rig.Pass(1, 6000 + 5000 + pause);
        rig.Pass(2, 7000 + 6000 + pause);
        BreakAt(rig, 20000 + pause);
        rig.Run();
        EXPECT_EQ(LapsOf(rig.Lane(1)), (std::vector<int32_t>{5000, 5000})) << int(extra);
        EXPECT_EQ(LapsOf(rig.Lane(2)), (std::vector<int32_t>{5500, 6000})) << int(extra);
        EXPECT_EQ(rig.outputs.Count(TSessionSignal::TrackCallBegin), 1);
        EXPECT_EQ(rig.outputs.Count(TSessionSignal::TrackCallEnd), 1);
        EXPECT_EQ(rig.lights.runs, 2);
        EXPECT_EQ(rig.inputs.flushes, 2);
        EXPECT_EQ(rig.timers.Count(), 0);
    }
}

TEST(SessionEngine, ATrackCallDuringTheLightsDoesNothing)
{
    SessionRig rig;
    rig.Setup(kModePractice, 1);
    rig.pump.At(1500, [&rig] { rig.engine.TrackCallKey(1); });   // during the lights
    BreakAt(rig, 1000);
    rig.Run();
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::TrackCallBegin), 0);
    EXPECT_EQ(rig.lights.runs, 1);
}

TEST(SessionEngine, ATrackCallInputStartsATrackCall)
{
    SessionRig rig;
    TTimingInputSetup& s = rig.setups.GetCurrentSetup();
    s.TrackCallKind[1] = kInputKindParallelPort;
    s.TrackCallPort[1] = 0x379;
    s.TrackCallMask[1] = 0x40;
    s.TrackCallActiveHigh[1] = false;
    rig.Setup(kModePractice, 2);
    rig.inputs.Port(0, 0x379, 0xFF);
    rig.inputs.Port(rig.lights.Total() + 2000, 0x379, 0xBF);   // pin low: active
    rig.inputs.Port(rig.lights.Total() + 2100, 0x379, 0xFF);
    BreakAt(rig, 12000);
    rig.Run();
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::TrackCallBegin), 1);
    EXPECT_EQ(rig.engine.TrackCallLane(), 2);
}

// --- Jump starts -------------------------------------------------------------

TEST(SessionEngine, JumpStartModes)
{
    for (const uint8_t mode : {kJumpStartNone, kJumpStartDisqualify, kJumpStartPenalty}) {
        SessionRig rig;
        rig.settings.JumpStartAction = mode;
        rig.settings.JumpStartPenalty = 5;
        rig.Setup(kModePractice, 2);
        rig.inputs.Event(1500, BoxOfLane(1), InputOfLane(1));   // during the lights
        rig.Pass(1, 3000);    // within the penalty
        rig.Pass(1, 6000);
        rig.Pass(1, 12000);
        rig.Laps(2, 1000, {5000});
        BreakAt(rig, 14000);
        rig.Run();
        const TTimingLaneData& lane = rig.Lane(1);
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(rig.sounds.Count(SoundEvent::JumpStart, 1), mode == kJumpStartNone ? 0 : 1);
        switch (mode) {
        case kJumpStartNone:
            // The pass during the lights was discarded; the lane runs normally.
            EXPECT_EQ(lane.StartDelay, 3000);
            EXPECT_EQ(LapsOf(lane), (std::vector<int32_t>{3000, 6000}));
            break;
        case kJumpStartDisqualify:
            EXPECT_EQ(lane.LapCount, 0);
            EXPECT_FALSE(lane.ClockStarted);
            EXPECT_EQ(rig.sounds.Count(SoundEvent::LaneEnd, 1), 1);
            EXPECT_FALSE(rig.view.power[0]);
            break;
        case kJumpStartPenalty:
            // The clock ran from the start; the pass within the penalty counted for nothing.
            EXPECT_EQ(lane.StartDelay, 0);
            EXPECT_EQ(LapsOf(lane), (std::vector<int32_t>{6000, 6000}));
            EXPECT_EQ(rig.sounds.Count(SoundEvent::EndJumpStartPenalty, 1), 1);
            EXPECT_EQ(rig.outputs.Count(TSessionSignal::JumpStart, 1, true), 1);
            EXPECT_EQ(rig.outputs.Count(TSessionSignal::JumpStart, 1, false), 1);
            break;
        }
        EXPECT_EQ(LapsOf(rig.Lane(2)), std::vector<int32_t>{5000});
    }
}

// --- Limits and end rules ----------------------------------------------------

struct EndModeCase {
    uint8_t raceEndMode;
    std::array<int, 3> laps;   // lanes 1..3 at the end
};

TEST(SessionEngine, RaceEndModes)
{
    // Lane 1 laps in 4000 ms, lane 2 in 5000, lane 3 in 6000; 5 laps.
    for (const EndModeCase c : {EndModeCase{kRaceEndWinnerFinishes, {5, 3, 3}},
                                EndModeCase{kRaceEndNextFinish, {5, 4, 4}},
                                EndModeCase{kRaceEndCompleteDistance, {5, 5, 5}}}) {
        SessionRig rig;
        rig.Setup(kModeSimpleRace, 3, [&](TSessionSetupRecord& r) {
            r.SetRaceLimit(5, 1);
            r.RaceEndMode = c.raceEndMode;
        });
        rig.Laps(1, 100, std::vector<int32_t>(7, 4000));
        rig.Laps(2, 200, std::vector<int32_t>(7, 5000));
        rig.Laps(3, 300, std::vector<int32_t>(7, 6000));
        BreakAt(rig, 100000);
        rig.Run();
        SCOPED_TRACE(int(c.raceEndMode));
        EXPECT_FALSE(rig.engine.BreakRequested());   // the end rule stopped it
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(rig.Lane(n).LapCount, c.laps[static_cast<size_t>(n - 1)]) << n;
            EXPECT_FALSE(rig.Lane(n).Running);
        }
        EXPECT_EQ(rig.session.Standings[0], 1);
        EXPECT_EQ(rig.outputs.Count(TSessionSignal::RaceEnd), 1);
    }
}

TEST(SessionEngine, PracticeLapLimitFinishesEachLaneAtTheTarget)
{
    SessionRig rig;
    rig.Setup(kModePractice, 2, [](TSessionSetupRecord& r) { r.SetPracticeLimit(2, 1); });
    rig.Laps(1, 100, {4000, 4000, 4000});
    rig.Laps(2, 100, {9000, 9000, 9000});
    rig.Run();
    EXPECT_EQ(rig.Lane(1).LapCount, 2);
    EXPECT_EQ(rig.Lane(2).LapCount, 2);
    EXPECT_GE(rig.NowAfterStart(), 18100);   // lane 2 went on after lane 1 was done
    EXPECT_EQ(rig.sounds.Count(SoundEvent::LaneEnd), 2);
}

TEST(SessionEngine, ExtraTimeFiresRaceEndOnceWhenItStarts)
{
    for (const uint8_t extra : {uint8_t{0}, uint8_t{20}}) {
        SessionRig rig;
        rig.settings.ExtraTime = extra;
        rig.settings.TimerInterval = 5;
        rig.Setup(kModeSimpleRace, 2, [](TSessionSetupRecord& r) {
            r.SetRaceLimit(1, 0);
            r.RaceEndMode = kRaceEndWinnerFinishes;
        });
        rig.Laps(1, 100, std::vector<int32_t>(30, 5000));
        int raceEndsAt60 = -1;
        rig.At(61000, [&rig, &raceEndsAt60] { raceEndsAt60 = rig.outputs.Count(TSessionSignal::RaceEnd); });
        rig.Run();
        SCOPED_TRACE(int(extra));
        EXPECT_EQ(rig.engine.ExtraTimeRunning(), extra > 0);
        EXPECT_EQ(rig.outputs.Count(TSessionSignal::RaceEnd), 1);
        if (extra > 0) {
            EXPECT_EQ(raceEndsAt60, 1);
            EXPECT_NEAR(static_cast<double>(rig.NowAfterStart()), 80000.0, 2.0);
            EXPECT_EQ(rig.Lane(1).LapCount, 15);   // laps at 100 + 5000 k up to 80 s
        } else {
            EXPECT_NEAR(static_cast<double>(rig.NowAfterStart()), 60000.0, 2.0);
            EXPECT_EQ(rig.Lane(1).LapCount, 11);
        }
        EXPECT_EQ(rig.timers.Count(), 0);
        EXPECT_GE(rig.view.limitChanges, 12);
    }
}

TEST(SessionEngine, ALaneAt14999LapsEndsTheSessionForEveryLane)
{
    SessionRig rig;
    rig.pump.stepMs = 1000000;
    rig.lights.waits = {0};   // big steps would run through the lights
    rig.Setup(kModePractice, 2);
    rig.Laps(1, 100, std::vector<int32_t>(15010, 1100));
    rig.Laps(2, 100, {60000});
    rig.Run();
    EXPECT_EQ(rig.Lane(1).LapCount, kLastCountableLap);
    EXPECT_EQ(rig.Lane(2).LapCount, 1);
    EXPECT_FALSE(rig.Lane(2).Running);
    EXPECT_TRUE(rig.engine.Stopped());
}

TEST(SessionEngine, AClubRaceBrokenOffAddsTheUncompletedLapsAtTheRecordTimesTheFactor)
{
    struct Case {
        int32_t record;
        uint8_t factor;
        int32_t limit;
        int laps;
        int32_t total1, total2;   // lane 1 with its laps, lane 2 without any
    };
    const Case cases[] = {
        {5000, 2, 20, 10, 100 + 60000 + 100000, 200000},
        // 15000 laps x 15 s x 10 is beyond 32 bits: capped below the out-of-fuel mark.
        {15000, 10, 15000, 0, kMaxPenalisedTotal, kMaxPenalisedTotal},
    };
    for (const Case& c : cases) {
        SessionRig rig;
        TFastLap record;
        record.LapTime = c.record;
        rig.Track().FastLaps.Append(record);
        rig.settings.UncompletedLapsPenaltyFactor = c.factor;
        rig.Setup(kModeClubRace, 2, [&c](TSessionSetupRecord& r) { r.SetRaceLimit(c.limit, 1); });
        if (c.laps > 0)
            rig.Laps(1, 100, std::vector<int32_t>(static_cast<size_t>(c.laps), 6000));
        BreakAt(rig, 61000);
        rig.Run();
        EXPECT_EQ(rig.Lane(1).LapCount, c.laps);
        EXPECT_EQ(rig.Lane(1).TotalTime, c.total1);
        EXPECT_EQ(rig.Lane(2).TotalTime, c.total2);
    }
}

// --- Knock-out heats ---------------------------------------------------------

TEST(SessionEngine, AKnockOutHeatOfTwoEndsWhenTheLeaderCompletesTheEndLaps)
{
    SessionRig rig;
    rig.Setup(kModeElimination, 2, [](TSessionSetupRecord& r) {
        r.KOEndLaps = 3;
        r.KOLapsBehind = 2;
    });
    rig.Laps(1, 100, std::vector<int32_t>(10, 4000));
    rig.Laps(2, 200, std::vector<int32_t>(10, 4500));
    rig.Run();
    EXPECT_TRUE(rig.session.KOEndedByLaps);
    EXPECT_EQ(rig.session.KOEndLapTarget, 3);
    EXPECT_EQ(rig.Lane(1).LapCount, 3);
    EXPECT_EQ(rig.Lane(2).LapCount, 2);
}

TEST(SessionEngine, AKnockOutFinalTargetIsSetWhenTheThirdLaneDropsOutBeyondAByte)
{
    SessionRig rig;
    rig.pump.stepMs = 1000000;
    rig.lights.waits = {0};
    rig.Setup(kModeElimination, 3, [](TSessionSetupRecord& r) {
        r.KOEndLaps = 5;
        r.KOLapsBehind = 1;
    });
    // Lanes 1 and 2 run together; lane 3 drops back after 300 laps.
    std::vector<int32_t> lane3(300, 2000);
    lane3.push_back(10000);
    rig.Laps(1, 100, std::vector<int32_t>(320, 2000));
    rig.Laps(2, 150, std::vector<int32_t>(320, 2000));
    rig.Laps(3, 200, lane3);
    rig.Run();
    // Lane 3 is 2 laps behind once lane 1 completes lap 302.
    EXPECT_EQ(rig.session.KOEndLapTarget, 307);
    EXPECT_TRUE(rig.session.KOEndedByLaps);
    EXPECT_EQ(rig.Lane(1).LapCount, 307);
    EXPECT_EQ(rig.Lane(3).LapCount, 300);
    // The last-lap sound came once, at the leader's lap before the target.
    EXPECT_EQ(rig.sounds.Count(SoundEvent::LastLap, 1), 1);
}

TEST(SessionEngine, TooFewLanesAreRefused)
{
    {
        SessionRig rig;
        rig.Setup(kModeElimination, 1);
        EXPECT_FALSE(rig.Run());
        ASSERT_EQ(rig.ui.messages.size(), 1u);
        EXPECT_NE(rig.ui.messages[0].text.find("not enough lanes"), std::string::npos);
        EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"HideLaneControls", "Close"}));
        EXPECT_EQ(rig.inputs.opens, 0);
    }
    {
        SessionRig rig;   // one lane is enough for a race
        rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(2, 1); });
        rig.Laps(1, 100, {4000, 4000});
        EXPECT_TRUE(rig.Run());
        EXPECT_EQ(rig.Lane(1).LapCount, 2);
    }
}

// --- Fuel --------------------------------------------------------------------

class FuelRig : public SessionRig {
public:
    explicit FuelRig(uint8_t sensors = 1)
    {
        settings.TotalFuel = 60;
        settings.FuelConsumption = 5;
        settings.LapTimeLimit = 5000;
        settings.FuelWait = 1;
        settings.FuelSpeed = 7;
        TTimingInputSetup& s = setups.GetCurrentSetup();
        s.FuelOptionFlag = true;
        s.RefuelCount = sensors;
        for (int r = 1; r <= sensors; ++r) {
            s.Refuel(r).Kind[0] = kInputKindParallelPort;
            s.Refuel(r).Port[0] = 0x379;
            s.Refuel(r).Mask[0] = static_cast<uint8_t>(0x08 << (r - 1));
            s.Refuel(r).ActiveHigh[0] = true;
        }
        inputs.Port(0, 0x379, 0x00);
    }
    void Sensors(int64_t atMs, uint8_t bits) { inputs.Port(lights.Total() + atMs, 0x379, bits); }
};

TEST(SessionFuel, EachLapUsesFuelByTheReferenceLap)
{
    FuelRig rig;
    rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(3, 1); });
    rig.Laps(1, 100, {5000, 2500, 10000});
    rig.Run();
    EXPECT_TRUE(rig.engine.FuelOn());
    EXPECT_FLOAT_EQ(rig.Lane(1).Fuel, 60.0f - 5.0f - 10.0f - 2.5f);
}

TEST(SessionFuel, RefuellingAddsElapsedSecondsTimesTheRateUpToTheTank)
{
    FuelRig rig;
    rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(10, 1); });
    rig.Laps(1, 100, {5000, 5000, 5000, 5000, 5000, 5000});   // 30 units used
    rig.Sensors(31000, 0x08);   // in the zone: 1 s of waiting, then 3 s of refuelling
    rig.Sensors(35000, 0x00);
    rig.Sensors(40000, 0x08);   // a stop shorter than the wait
    rig.Sensors(40500, 0x00);
    BreakAt(rig, 45000);
    rig.Run();
    const TTimingLaneData& lane = rig.Lane(1);
    EXPECT_NEAR(lane.Fuel, 30.0f + 21.0f, 0.05f);
    EXPECT_EQ(lane.PitStops, 1);
    EXPECT_EQ(rig.sounds.Count(SoundEvent::RefuelStart, 1), 1);
    EXPECT_EQ(rig.sounds.Count(SoundEvent::RefuelEnd, 1), 1);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::RefuelWait, 1, true), 2);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::RefuelWait, 1, false), 2);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::Refuel, 1, true), 1);
}

TEST(SessionFuel, RefuellingNeverFillsBeyondTheTank)
{
    FuelRig rig;
    rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(10, 1); });
    rig.Laps(1, 100, {5000});
    rig.Sensors(6000, 0x08);
    rig.Sensors(16000, 0x00);
    BreakAt(rig, 17000);
    rig.Run();
    EXPECT_FLOAT_EQ(rig.Lane(1).Fuel, 60.0f);
}

TEST(SessionFuel, WithTwoSensorsTheCarStaysInTheZoneBetweenThem)
{
    FuelRig rig(2);
    rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(10, 1); });
    rig.Laps(1, 100, {5000, 5000});   // 10 used
    rig.Sensors(11000, 0x08);          // sensor 1: entering
    rig.Sensors(11100, 0x00);          // between the sensors
    rig.Sensors(13000, 0x10);          // sensor 2 alone: left after 1 s of refuelling
    rig.Sensors(13100, 0x00);
    BreakAt(rig, 15000);
    rig.Run();
    EXPECT_NEAR(rig.Lane(1).Fuel, 50.0f + 7.0f, 0.05f);
    EXPECT_EQ(rig.Lane(1).PitStops, 1);
}

struct OutOfFuelCase {
    uint8_t action;
    int laps;            // counted laps of lane 1
    int32_t totalTime;   // lane 1 at the end
};

TEST(SessionFuel, OutOfFuelActions)
{
    // 15 units, 10 a lap: empty after lap 2.
    for (const OutOfFuelCase c : {OutOfFuelCase{kOutOfFuelDisqualify, 2, kOutOfFuelTotal},
                                  OutOfFuelCase{kOutOfFuelTimePenalty, 4, 100 + 4 * 5000 + 3 * 10000},
                                  OutOfFuelCase{kOutOfFuelPowerOff, 4, 100 + 4 * 5000}}) {
        FuelRig rig;
        rig.settings.TotalFuel = 15;
        rig.settings.FuelConsumption = 10;
        rig.settings.EmptyAction = c.action;
        rig.settings.EmptyPenaltyTime = 10;
        rig.settings.EmptyLPTTime = 10;
        rig.Setup(kModeSimpleRace, 2, [](TSessionSetupRecord& r) {
            r.SetRaceLimit(4, 1);
            r.RaceEndMode = kRaceEndCompleteDistance;
        });
        rig.Laps(1, 100, {5000, 5000, 5000, 5000});
        rig.Laps(2, 100, {1, 30000});   // a pass inside the minimum lap time, then one lap
        BreakAt(rig, 40000);
        rig.Run();
        SCOPED_TRACE(int(c.action));
        const TTimingLaneData& lane = rig.Lane(1);
        EXPECT_EQ(lane.LapCount, c.laps);
        EXPECT_EQ(lane.TotalTime, c.totalTime);
        EXPECT_GE(rig.sounds.Count(SoundEvent::OutOfFuel, 1), 1);
        EXPECT_EQ(rig.sounds.Count(SoundEvent::LowFuelWarning, 1), 0);   // 5 left is above 2.5
        if (c.action == kOutOfFuelDisqualify) {
            // It ran dry with more laps and still ranks behind lane 2.
            EXPECT_EQ(rig.session.Standings[0], 2);
            EXPECT_EQ(rig.session.Standings[1], 1);
        }
        if (c.action == kOutOfFuelPowerOff) {
            // Switched off at laps 2, 3 and 4 (each empty lap starts the
            // power-off again); released 10 s after lap 4 with the penalty-end sound.
            EXPECT_EQ(rig.outputs.Count(TSessionSignal::OutOfFuel, 1, true), 3);
            EXPECT_EQ(rig.sounds.Count(SoundEvent::EndOutOfFuelPenalty, 1), 1);
            EXPECT_FALSE(lane.OutOfFuel);
        }
    }
}

// Tank 15, 5 units a lap at the 6 s standard lap, 10 s a lap once empty:
// a faster lane empties sooner and pays more, and its place follows the
// total time its gap is shown from.
TEST(SessionFuel, ATimePenaltyCountsForThePlace)
{
    FuelRig rig;
    rig.settings.TotalFuel = 15;
    rig.settings.FuelConsumption = 5;
    rig.settings.LapTimeLimit = 6000;
    rig.settings.EmptyAction = kOutOfFuelTimePenalty;
    rig.settings.EmptyPenaltyTime = 10;
    rig.Setup(kModeSimpleRace, 3, [](TSessionSetupRecord& r) { r.SetRaceLimit(20, 1); });
    rig.Laps(1, 100, {6000, 6000, 6000, 6000, 6000});   // empty from lap 3: three penalties
    rig.Laps(2, 100, {6100, 6100, 6100, 6100, 6100});   // empty from lap 4: two
    rig.Laps(3, 100, {6200, 6200, 6200, 6200, 6200});   // empty from lap 4: two
    BreakAt(rig, 40000);
    rig.Run();
    EXPECT_EQ(rig.Lane(1).TotalTime, 100 + 5 * 6000 + 3 * 10000);
    EXPECT_EQ(rig.Lane(2).TotalTime, 100 + 5 * 6100 + 2 * 10000);
    EXPECT_EQ(rig.Lane(3).TotalTime, 100 + 5 * 6200 + 2 * 10000);
    EXPECT_EQ(std::vector<uint8_t>(rig.session.Standings.begin(), rig.session.Standings.begin() + 3),
              (std::vector<uint8_t>{2, 3, 1}));
}

// The places 1.. as the standings hold them.
std::vector<uint8_t> Placed(const TTimingSessionData& session)
{
    std::vector<uint8_t> places;
    for (const uint8_t lane : session.Standings)
        if (lane != 0)
            places.push_back(lane);
    return places;
}

// Lanes 1..lanes with laps, most laps first, then the smaller total time
// (penalties included): the order the gaps shown from the totals give.
std::vector<uint8_t> RankedByLapsAndTotal(const TTimingSessionData& session, int lanes)
{
    std::vector<uint8_t> order;
    for (int n = 1; n <= lanes; ++n)
        if (session.Lanes(n).LapCount > 0)
            order.push_back(static_cast<uint8_t>(n));
    std::stable_sort(order.begin(), order.end(), [&](uint8_t a, uint8_t b) {
        const TTimingLaneData& la = session.Lanes(a);
        const TTimingLaneData& lb = session.Lanes(b);
        if (la.LapCount != lb.LapCount)
            return la.LapCount > lb.LapCount;
        return la.TotalTime < lb.TotalTime;
    });
    return order;
}

// Tank 15, 5 units a lap at the 6 s standard lap, 10 s for every lap on an
// empty tank, four lanes over 10 laps: after every crossing the standings
// last reported are in the order of the totals with that lap's penalty in.
TEST(SessionFuel, TheReportedStandingsIncludeEachPenaltyAtOnce)
{
    FuelRig rig;
    rig.settings.TotalFuel = 15;
    rig.settings.FuelConsumption = 5;
    rig.settings.LapTimeLimit = 6000;
    rig.settings.EmptyAction = kOutOfFuelTimePenalty;
    rig.settings.EmptyPenaltyTime = 10;
    rig.Setup(kModeSimpleRace, 4, [](TSessionSetupRecord& r) {
        r.SetRaceLimit(10, 1);
        r.RaceEndMode = kRaceEndCompleteDistance;
    });
    const std::array<int32_t, 4> lapTime{5900, 6000, 6050, 6100};
    std::vector<uint8_t> reported;
    rig.view.standingsShown = [&] { reported = Placed(rig.session); };
    int checks = 0;
    for (int n = 1; n <= 4; ++n) {
        const int32_t t = lapTime[static_cast<size_t>(n - 1)];
        rig.Laps(n, 100 * n, std::vector<int32_t>(10, t));
        for (int lap = 1; lap <= 10; ++lap)
            rig.At(100 * n + lap * t + 1, [&, n, lap] {
                ++checks;
                EXPECT_EQ(reported, RankedByLapsAndTotal(rig.session, 4)) << "lane " << n << ", lap " << lap;
            });
    }
    rig.Run();
    EXPECT_EQ(checks, 40);
    EXPECT_EQ(rig.Lane(1).TotalTime, 100 + 10 * 5900 + 8 * 10000);   // empty from lap 3
    EXPECT_EQ(rig.Lane(2).TotalTime, 200 + 10 * 6000 + 8 * 10000);
    EXPECT_EQ(rig.Lane(3).TotalTime, 300 + 10 * 6050 + 7 * 10000);   // from lap 4
    EXPECT_EQ(rig.Lane(4).TotalTime, 400 + 10 * 6100 + 7 * 10000);
    EXPECT_EQ(Placed(rig.session), (std::vector<uint8_t>{3, 4, 1, 2}));
}

// Three lanes taken out at their fourth lap, lane 2 first, then lane 3,
// then lane 1: each holds the out-of-fuel mark, and they rank by when they
// reached their laps, live and at the end.
TEST(SessionFuel, LanesOutOfFuelWithEqualLapsRankByWhenTheyReachedThem)
{
    FuelRig rig;
    rig.settings.TotalFuel = 15;
    rig.settings.FuelConsumption = 4;
    rig.settings.LapTimeLimit = 6000;
    rig.settings.EmptyAction = kOutOfFuelDisqualify;
    rig.Setup(kModeSimpleRace, 3, [](TSessionSetupRecord& r) {
        r.SetRaceLimit(10, 1);
        r.RaceEndMode = kRaceEndCompleteDistance;
    });
    rig.Laps(2, 100, std::vector<int32_t>(4, 5900));   // fourth lap at 23700
    rig.Laps(3, 200, std::vector<int32_t>(4, 5950));   // at 24000
    rig.Laps(1, 300, std::vector<int32_t>(4, 6000));   // at 24300
    std::vector<uint8_t> reported;
    rig.view.standingsShown = [&] { reported = Placed(rig.session); };
    rig.Run();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(rig.Lane(n).LapCount, 4) << n;
        EXPECT_TRUE(rig.Lane(n).RanDry()) << n;
    }
    EXPECT_EQ(reported, (std::vector<uint8_t>{2, 3, 1}));
    EXPECT_EQ(Placed(rig.session), (std::vector<uint8_t>{2, 3, 1}));
}

TEST(SessionFuel, LowFuelWarningOnceBelowTheLowerLevel)
{
    // 60 units, the lower level 10: with 10 a lap, 10 left after lap 5 is
    // not below it and lap 6 runs dry; with 9 a lap, 6 left after lap 6 is.
    for (const auto& [consumption, warnings] : {std::pair{uint8_t{10}, 0}, std::pair{uint8_t{9}, 1}}) {
        FuelRig rig;
        rig.settings.TotalFuel = 60;
        rig.settings.FuelConsumption = consumption;
        rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(6, 1); });
        rig.Laps(1, 100, std::vector<int32_t>(6, 5000));
        rig.Run();
        EXPECT_EQ(rig.sounds.Count(SoundEvent::LowFuelWarning, 1), warnings) << int(consumption);
        EXPECT_EQ(rig.outputs.Count(TSessionSignal::LowFuelWarning, 1, true), warnings) << int(consumption);
    }
}

TEST(SessionFuel, APassDuringAJumpStartPenaltyUsesNoFuel)
{
    FuelRig rig;
    rig.settings.JumpStartAction = kJumpStartPenalty;
    rig.settings.JumpStartPenalty = 5;
    rig.settings.TotalFuel = 15;
    rig.settings.FuelConsumption = 10;
    rig.settings.LapTimeLimit = 2000;
    rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) {
        r.SetRaceLimit(1, 1);
        r.RaceEndMode = kRaceEndNextFinish;
    });
    rig.inputs.Event(1500, BoxOfLane(1), InputOfLane(1));   // jumps during the lights
    rig.Pass(1, 2000);   // serving the penalty: no lap, no fuel, no finish
    rig.Pass(1, 4000);
    BreakAt(rig, 8000);
    rig.Run();
    EXPECT_TRUE(rig.engine.BreakRequested());
    EXPECT_EQ(rig.Lane(1).LapCount, 0);
    EXPECT_FLOAT_EQ(rig.Lane(1).Fuel, 15.0f);
    EXPECT_EQ(rig.sounds.Count(SoundEvent::OutOfFuel, 1), 0);
}

TEST(SessionFuel, InvisibleGaugesSwitchFuelOff)
{
    FuelRig rig;
    rig.view.fuelGaugesVisible = false;
    rig.Setup(kModeSimpleRace, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(1, 1); });
    rig.Laps(1, 100, {5000});
    rig.Run();
    EXPECT_FALSE(rig.engine.FuelOn());
    ASSERT_GE(rig.ui.messages.size(), 2u);
    EXPECT_NE(rig.ui.messages[0].text.find("Fuel gauges are invisible"), std::string::npos);
}

// --- The session end -----------------------------------------------------------

TEST(SessionEngine, TheSessionEndStoresResultsInOrder)
{
    SessionRig rig;
    rig.settings.ShowLapTableAfterSession = true;
    rig.settings.LaneLengths[0] = 12500;
    rig.settings.SaveAllLaps = true;
    rig.settings.MinLapsForAvg = 3;
    rig.Setup(kModePractice, 2);
    rig.Laps(1, 100, {5200, 5100, 5300});
    rig.Laps(2, 200, {6000});
    // The editor takes a second off lane 1's third lap.
    rig.view.editLaps = [&rig] {
        rig.Lane(1).Laps.Times(3) = 4300;
        rig.Lane(1).BestLap = 4300;
    };
    BreakAt(rig, 17000);
    rig.Run();

    const std::vector<std::string> tail(rig.view.calls.end() - 3, rig.view.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Stopping", "LapTimeEditor", "Ended"}));
    EXPECT_EQ(rig.sounds.played.back(), std::make_pair(SoundEvent::RaceEnd, 1));
    EXPECT_EQ(rig.outputs.flushed, 1);
    EXPECT_EQ(rig.inputs.closes, 1);

    TTrack& track = rig.Track();
    ASSERT_EQ(track.LapTables.ShownCount(), 1);   // lane 2 has one lap only
    EXPECT_EQ(track.LapTables.Shown(1).GetLap(3), 4300);
    EXPECT_EQ(track.LapTables.Shown(1).StartTime, 100);
    // Fast laps: 3 + 1 single laps and lane 1's average of the edited laps.
    ASSERT_EQ(track.FastLaps.Count(), 5);
    EXPECT_EQ(track.FastLaps.Records(1).LapTime, 4300);
    EXPECT_EQ(track.FastLaps.GetBestAverageTime(), (5200 + 5100 + 4300) / 3);
    EXPECT_EQ(track.FastLaps.Records(1).Mode, kModePractice + 1);
    // Orders, mileage, standings and the event.
    EXPECT_EQ(rig.Lane(1).AverageLap, 4866);
    EXPECT_EQ(rig.master.Cars().Items(1).Mileage, 50);   // 4 x 12.5 m
    EXPECT_EQ(rig.session.Standings[0], 1);
    ASSERT_EQ(track.Events.Count(), 1);
    const TTimingEvent& event = track.Events.Items(1);
    EXPECT_EQ(event.Kind, kModePractice);
    EXPECT_EQ(event.CompetitorCount(), 8);
    EXPECT_EQ(event.FinishOrder[0], 1);
    EXPECT_EQ(event.FinishOrder[1], 2);
    EXPECT_EQ(event.Competitors(1).Result, 3.0);
    EXPECT_EQ(event.Competitors(1).BestLap, 4300);
    EXPECT_FALSE(event.Competitors(3).Active);
    EXPECT_EQ(event.Competitors(3).Result, 0.0);
    EXPECT_EQ(event.Date, DateValueToDayNumber(rig.session.SessionDate));
}

TEST(SessionEngine, BreakStopsASessionInProgressAndThenOnlyClosesTheWindow)
{
    SessionRig rig;
    rig.Setup(kModePractice, 1);
    bool firstClick = false;
    rig.At(1000, [&] { firstClick = rig.engine.BreakClick(); });
    rig.Run();
    EXPECT_TRUE(firstClick);
    EXPECT_TRUE(rig.engine.BreakRequested());
    EXPECT_FALSE(rig.engine.InProgress());
    EXPECT_FALSE(rig.engine.BreakClick());
    EXPECT_EQ(rig.Track().Events.Count(), 0);
}

// --- Practice lane changes and bests -------------------------------------------

TEST(SessionEngine, AChangedPracticeLaneIsStoredAndStartsAfresh)
{
    SessionRig rig;
    rig.Setup(kModePractice, 2);
    rig.Laps(1, 100, {5300, 5200, 5100, 5000});
    rig.Laps(3 - 1, 200, {6300, 6200, 6100});
    rig.At(19000, [&rig] {
        TLaneMaterials m{};
        for (int n = 1; n <= 8; ++n)
            m[static_cast<size_t>(n - 1)] = rig.Lane(n).Material;
        m[1].Car = 5;   // lane 2 gets car 5
        rig.view.laneChanges = m;
    });
    rig.Laps(2, 20000, {7000});
    BreakAt(rig, 30000);
    rig.Run();

    // Lane 2's practice with car 2 was stored first, then with car 5.
    TTrack& track = rig.Track();
    int car2 = 0, car5 = 0;
    for (int32_t i = 1; i <= track.FastLaps.Count(); ++i) {
        const TFastLap& f = track.FastLaps.Records(i);
        if (f.Lane == 2 && f.Type == kFastLapSingle) {
            car2 += f.Material.Car == 2;
            car5 += f.Material.Car == 5;
        }
    }
    EXPECT_EQ(car2, 3);
    EXPECT_EQ(car5, 1);
    EXPECT_EQ(rig.Lane(2).Material.Car, 5);
    EXPECT_EQ(LapsOf(rig.Lane(2)), std::vector<int32_t>{7000});
    EXPECT_EQ(rig.Lane(2).StartDelay, 20000);
    // Lane 1 ran on, its laps in driven order until the end sorted them.
    EXPECT_EQ(rig.Lane(1).LapCount, 4);
    EXPECT_EQ(track.LapTables.ShownCount(), 2);   // lane 2 with car 5 has one lap only
    EXPECT_EQ(track.LapTables.Shown(1).Lane, 2);
    EXPECT_EQ(track.LapTables.Shown(2).GetLap(1), 5300);
}

TEST(SessionEngine, ShiftFKeysResetAPracticeLanesBestsOnly)
{
    for (const uint8_t mode : {kModePractice, kModeSimpleRace}) {
        SessionRig rig;
        rig.Setup(mode, 1, [](TSessionSetupRecord& r) { r.SetRaceLimit(10, 1); });
        rig.Laps(1, 100, {5000, 5000});
        rig.At(11000, [&rig] { rig.engine.ResetLaneBests(1); });
        BreakAt(rig, 12000);
        rig.Run();
        EXPECT_EQ(rig.Lane(1).BestLap == 0, mode == kModePractice);
        EXPECT_EQ(rig.Lane(1).LapCount, 2);
    }
}

// --- The real connection -------------------------------------------------------

TEST(SessionEngine, LapsFromASimulatedBoxThroughTheRacecontrolConnection)
{
    SessionRig rig;
    rig.setups.GetCurrentSetup().ComPort[0] = 1;
    TSimulatedRacecontrolBox box(0, rig.time.clock, 0xFFFF0000u);   // its clock wraps during the session
    TSimulatedSerialPorts ports;
    ports.Attach(1, &box);
    TRacecontrolConnection connection(rig.setups, &ports, rig.time.clock);
    TPortAccess noPortAccess;
    TRacecontrolLaneInputs inputs(connection, noPortAccess, rig.time.clock);
    TSessionEngine engine(rig.time.base, rig.session, rig.results,
                          TSessionServices{inputs, rig.outputs, rig.sounds, rig.timers, rig.lights, rig.pump, rig.view},
                          TSessionEngineSources{rig.settings, rig.setups, rig.tracks, rig.master, GMA()});
    const int64_t start = rig.lights.Total();
    box.Script(50, kRcMessageTime);   // the box tells its time before the start
    for (const int64_t t : {1000, 6000, 11500, 15700}) {
        box.Script(start + t, kRcMessageEvent, 0);
        box.Script(start + t + 100, kRcMessageClear, 0);
    }
    rig.Setup(kModePractice, 1);
    rig.At(17000, [&engine] { engine.BreakClick(); });
    ASSERT_TRUE(engine.RunTimingSession());
    EXPECT_EQ(ports.OpenCount(), 1);
    // The box's time at the start is its last report plus the host's time
    // since then; the report took a few passes to arrive byte by byte.
    EXPECT_NEAR(rig.Lane(1).StartDelay, 1000, 10);
    ASSERT_EQ(rig.Track().LapTables.ShownCount(), 1);
    const TLapTable& table = rig.Track().LapTables.Shown(1);
    ASSERT_EQ(table.LapCount(), 3);
    EXPECT_EQ(table.GetLap(1), 5000);
    EXPECT_EQ(table.GetLap(2), 5500);
    EXPECT_EQ(table.GetLap(3), 4200);
}

// "Laps behind" 1: a car one lap down stays in, two laps down it drops out.
TEST(SessionEngine, AKnockOutCarDropsOutTwoLapsDownWithOneLapBehind)
{
    SessionRig rig;
    rig.Setup(kModeElimination, 3, [](TSessionSetupRecord& r) {
        r.KOEndLaps = 2;
        r.KOLapsBehind = 1;
    });
    rig.Laps(1, 100, std::vector<int32_t>(10, 2000));
    rig.Laps(2, 150, std::vector<int32_t>(10, 2000));
    rig.Laps(3, 200, std::vector<int32_t>(3, 2000));   // stops after lap 3
    bool inOneLapDown = false;
    bool inTwoLapsDown = true;
    rig.At(9000, [&] {   // lane 1 has 4 laps
        inOneLapDown = rig.Lane(3).Running;
    });
    rig.At(11000, [&] {   // lane 1 has 5 laps
        inTwoLapsDown = rig.Lane(3).Running;
    });
    rig.Run();
    EXPECT_TRUE(inOneLapDown);
    EXPECT_FALSE(inTwoLapsDown);
    EXPECT_EQ(rig.Lane(3).LapCount, 3);
    EXPECT_EQ(rig.session.KOEndLapTarget, 7);
    EXPECT_TRUE(rig.session.KOEndedByLaps);
}

// --- Port pins between two passes -----------------------------------------------

// Split 1 of lane 1 on a parallel-port pin; a repaint of 10 ms keeps the loop
// away while the car crosses the sensor (4 ms).
TEST(SessionEngine, APortPulseWhileTheWindowRepaintsIsTakenWithTheTimeItBegan)
{
    for (const bool latched : {true, false}) {
        SCOPED_TRACE(latched ? "latched" : "read by the pass");
        SessionRig rig;
        rig.inputs.latchPorts = latched;
        TTimingInputSetup& s = rig.setups.GetCurrentSetup();
        s.Split(1).Kind[0] = kInputKindParallelPort;
        s.Split(1).Port[0] = 0x379;
        s.Split(1).Mask[0] = 0x08;
        s.Split(1).ActiveHigh[0] = true;
        s.Split(1).Distance[0] = 3000;
        rig.Setup(kModePractice, 1);
        const int64_t t = rig.lights.Total();
        rig.inputs.Port(0, 0x379, 0x00);
        rig.Pass(1, 1000);
        rig.At(1999, [&rig] { rig.time.clock.Advance(10); });   // the repaint
        rig.inputs.Port(t + 2002, 0x379, 0x08);
        rig.inputs.Port(t + 2006, 0x379, 0x00);
        rig.Pass(1, 6000);
        BreakAt(rig, 7000);
        rig.Run();
        const TTimingLaneData& lane = rig.Lane(1);
        ASSERT_EQ(lane.LapCount, 1);
        EXPECT_EQ(rig.inputs.watched, (std::vector<TPortPin>{{0x379, 0x08, true}}));
        EXPECT_EQ(lane.Splits[0].Times(1), latched ? 1002 : 0);
        EXPECT_EQ(rig.sounds.Count(SoundEvent::SplitTime, 1), latched ? 1 : 0);
    }
}

TEST(SessionEngine, ATrackCallButtonPressedDuringThePauseCallsNoSecondOne)
{
    SessionRig rig;
    rig.inputs.latchPorts = true;
    TTimingInputSetup& s = rig.setups.GetCurrentSetup();
    s.TrackCallKind[0] = kInputKindParallelPort;
    s.TrackCallPort[0] = 0x379;
    s.TrackCallMask[0] = 0x40;
    s.TrackCallActiveHigh[0] = true;
    rig.Setup(kModePractice, 1);
    const int64_t t = rig.lights.Total();
    rig.inputs.Port(0, 0x379, 0x00);
    rig.inputs.Port(t + 2000, 0x379, 0x40);
    rig.inputs.Port(t + 2100, 0x379, 0x00);
    rig.inputs.Port(t + 2500, 0x379, 0x40);   // while "Ready ?" waits
    rig.inputs.Port(t + 2600, 0x379, 0x00);
    BreakAt(rig, 12000);
    rig.Run();
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::TrackCallBegin), 1);
    EXPECT_EQ(rig.outputs.Count(TSessionSignal::TrackCallEnd), 1);
}

} // namespace SessionEngineTest
} // namespace kv::test
