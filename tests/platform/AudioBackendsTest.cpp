// The audio backends that need no device: the tone mixer's samples (tones
// and pauses timed by sample count, overlapping jobs mixed) and the
// recording backend.
#include "platform/ToneMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/RecordingAudioOutput.h"
#include "support/ManualClock.h"

namespace kv::test {
namespace AudioBackendsTest {

constexpr int kRate = 8000;   // 8 samples per ms

std::vector<int16_t> Render(TToneMixer& mixer, size_t frames)
{
    std::vector<int16_t> samples(frames);
    mixer.Render(samples.data(), frames);
    return samples;
}

// Whether every sample of [from, to) is silent.
bool Silent(const std::vector<int16_t>& s, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (s[i] != 0)
            return false;
    return true;
}

bool Sounding(const std::vector<int16_t>& s, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (s[i] == 0)
            return false;
    return true;
}

TEST(ToneMixer, ThreeTonesWithTwoPausesTimedBySamples)
{
    TToneMixer mixer(kRate);
    Render(mixer, 80);   // a job starts where the stream is when it comes
    mixer.Add({1000, 100, 3, 200});
    const auto s = Render(mixer, 6000);
    EXPECT_TRUE(Sounding(s, 0, 800));
    EXPECT_TRUE(Silent(s, 800, 2400));
    EXPECT_TRUE(Sounding(s, 2400, 3200));
    EXPECT_TRUE(Silent(s, 3200, 4800));
    EXPECT_TRUE(Sounding(s, 4800, 5600));
    EXPECT_TRUE(Silent(s, 5600, 6000));
    EXPECT_TRUE(mixer.Idle());
    // 1000 Hz: the level changes every half period of 4 samples.
    int changes = 0;
    for (size_t i = 1; i < 800; ++i)
        changes += (s[i] > 0) != (s[i - 1] > 0) ? 1 : 0;
    EXPECT_EQ(changes, 199);
}

TEST(ToneMixer, OverlappingJobsAreMixedAndNothingPlaysForCountZero)
{
    TToneMixer mixer(kRate);
    mixer.Add({500, 50, 1, 10});
    mixer.Add({500, 100, 1, 10});
    mixer.Add({500, 100, 0, 10});
    const auto s = Render(mixer, 1000);
    EXPECT_EQ(s[0], 2 * TToneMixer::kAmplitude);
    EXPECT_EQ(s[400], TToneMixer::kAmplitude);
    EXPECT_TRUE(Silent(s, 800, 1000));
    for (int i = 0; i < 10; ++i)
        mixer.Add({15000, 1000, 5, 10});
    const auto loud = Render(mixer, 1);
    EXPECT_EQ(loud[0], INT16_MAX);
}

TEST(RecordingAudioOutput, RecordsRequestsWithTheirTimes)
{
    ManualClock clock;
    TRecordingAudioOutput audio(clock);
    clock.Advance(30);
    audio.PlayWave("/tmp/a.wav");
    clock.Advance(20);
    audio.PlayBeeps({440, 10, 2, 20});
    using R = TRecordingAudioOutput::TRequest;
    EXPECT_EQ(audio.Requests(), (std::vector<R>{{30, "/tmp/a.wav", {}}, {50, "", {440, 10, 2, 20}}}));
    using S = TRecordingAudioOutput::TSound;
    EXPECT_EQ(audio.Beeps(), (std::vector<S>{{50, 10, 440}, {60, 20, 0}, {80, 10, 440}}));
}

} // namespace AudioBackendsTest
} // namespace kv::test
