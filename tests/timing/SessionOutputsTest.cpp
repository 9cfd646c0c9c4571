/*
 * Checks the session's output and sound services against their configuration.
 * TConfiguredSessionSignals writes through a TPortOutputQueue into a simulated port bank that runs
 * on the rig's clock, so a timed pulse ends only after that clock is advanced and due entries are
 * processed. The fixture switches on the start/finish, lane and race-end groups, and the tests
 * read the bits of one data register. The last test checks that only the current sound pattern
 * plays.
 */
#include "timing/SessionOutputs.h"

#include <gtest/gtest.h>

#include "core/KVGlobals.h"
#include "platform/SimulatedPortBank.h"
#include "support/ManualClock.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "SessionRig.h"

namespace kv::test {
namespace SessionOutputsTest {

constexpr uint16_t kData = 0x378;

class SessionOutputs : public ::testing::Test {
protected:
    // The bank and the queue share the rig's manual clock, so a pulse ends only when the test
    // advances it.
    SessionOutputs() : bank(rig.time.clock), queue(ports, rig.time.base)
    {
        ports.Init(&bank);
        configurations.SetOutputQueue(&queue);
        Signal(TOutputGroup::SF, 1, 0x01, 100);
        // Lane 1 drives bit 0x02 and lane 2 drives bit 0x04 (0x02 << 1). Lanes 3 to 8 are active
        // with an empty mask and change nothing.
        for (int lane = 1; lane <= 8; ++lane)   // the group is switched on for every lane
            Signal(TOutputGroup::Lane, lane, lane <= 2 ? static_cast<uint8_t>(0x02 << (lane - 1)) : 0, 0);
        Signal(TOutputGroup::RaceEnd, 1, 0x80, 0);
        bank.SetRegister(kData, 0x00);
    }
    // The first test turns SignalOutput off, and restoring the default here keeps that from
    // reaching later tests.
    ~SessionOutputs() override { KVGlobals().SignalOutput = TKVGlobals{}.SignalOutput; }

    void Signal(TOutputGroup group, int index, uint8_t bit, int32_t duration)
    {
        configurations.SetGroupActive(group, true);
        if (group != TOutputGroup::RaceEnd)   // output 1 of the session-wide groups is on 0x378
            configurations.SetPort(group, index, kData);
        // Only a positive duration is set, and here only the start/finish output gets one, 100 ms.
        if (duration > 0)
            configurations.SetDuration(group, index, duration);
        configurations.SetMasks(group, index, bit, 0, 0, 0);
    }
    uint8_t Pins() const { return bank.Register(kData); }

    SessionRig rig;
    TSimulatedPortBank bank;
    TPortAccess ports;
    TPortOutputQueue queue;
    TAllTimingOutputConfigurations configurations;
    // Declared after configurations, which it is built from.
    TConfiguredSessionSignals signals{configurations};
};

TEST_F(SessionOutputs, SignalsFireTheCurrentConfigurationThroughItsQueue)
{
    EXPECT_TRUE(signals.OutputsWritten());
    signals.FireLane(TSessionSignal::SF, 1);
    EXPECT_EQ(Pins(), 0x01);
    // The end of the pulse waits in the queue until 100 ms have passed.
    EXPECT_EQ(queue.Count(), 1);
    rig.time.clock.Advance(100);
    signals.ProcessDue();
    EXPECT_EQ(Pins(), 0x00);
    signals.Switch(TSessionSignal::Lane, 2, true);
    EXPECT_EQ(Pins(), 0x04);
    signals.Switch(TSessionSignal::Lane, 2, false);
    EXPECT_EQ(Pins(), 0x00);
    // A change still pending when a session starts is written, not dropped.
    signals.FireLane(TSessionSignal::SF, 1);
    signals.ClearPending();
    EXPECT_EQ(Pins(), 0x00);
    EXPECT_EQ(queue.Count(), 0);

    KVGlobals().SignalOutput = false;
    EXPECT_FALSE(signals.OutputsWritten());
    signals.Switch(TSessionSignal::Lane, 2, true);
    EXPECT_EQ(Pins(), 0x00);
}

TEST_F(SessionOutputs, ASessionSwitchesItsLanesOnAtTheStartAndOffAtTheEnd)
{
    // Built with the configured signals in place of the rig's recorder, so the session's switching
    // reaches the port bank.
    TSessionEngine engine(rig.time.base, rig.session, rig.results,
                          TSessionServices{rig.inputs, signals, rig.sounds, rig.timers, rig.lights, rig.pump, rig.view},
                          TSessionEngineSources{rig.settings, rig.setups, rig.tracks, rig.master, GMA()});
    rig.Setup(kModePractice, 1);
    uint8_t duringTheSession = 0xFF;
    rig.At(500, [&] { duringTheSession = Pins(); });
    rig.At(1000, [&engine] { engine.BreakClick(); });
    engine.RunTimingSession();
    EXPECT_EQ(duringTheSession, 0x02);   // lane 1 on, lane 2 (not active) off
    EXPECT_EQ(Pins(), 0x80);             // every lane off, RaceEnd fired
}

class RecordingAudio final : public IAudioOutput {
public:
    void PlayWave(const std::string& path) override { waves.push_back(path); }
    void PlayBeeps(const TBeepJob& job) override { beeps.push_back(job.Count); }
    std::vector<std::string> waves;
    std::vector<int> beeps;
};

TEST(SessionSounds, TheCurrentPatternsSoundsPlay)
{
    TTimingSoundPatterns patterns;
    patterns.Add("First");
    patterns.Add("Second");
    patterns.SetCurrentIndex(2);
    // Patterns are numbered from 1 and pattern 2 is current. Only its lane 3 sound counts; the
    // lane 4 sound in pattern 1 is ignored.
    patterns.Item(2).Sound(SoundEvent::LapRecord, 3).Mode = kSoundModeSpeaker;
    patterns.Item(2).Sound(SoundEvent::LapRecord, 3).Count = 2;
    patterns.Item(1).Sound(SoundEvent::LapRecord, 4).Mode = kSoundModeSpeaker;
    RecordingAudio audio;
    TSoundOutput output(&audio);
    TPatternSessionSounds sounds(patterns, output);
    EXPECT_TRUE(sounds.HasSound(SoundEvent::LapRecord, 3));
    EXPECT_FALSE(sounds.HasSound(SoundEvent::LapRecord, 4));
    sounds.Play(SoundEvent::LapRecord, 3);
    sounds.Play(SoundEvent::LapRecord, 4);
    // Only the lane 3 play reached the audio, as one beep job with count 2.
    EXPECT_EQ(audio.beeps, std::vector<int>{2});
}

} // namespace SessionOutputsTest
} // namespace kv::test
