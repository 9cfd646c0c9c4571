// The starting-light sequence on a manual clock: when each light comes on
// and when all go off, the random lights-off wait, and the random lap
// generator's rule.
#include "timinghw/StartingLights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KVGlobals.h"
#include "support/ManualClock.h"
#include "timinghw/RandomLapGenerator.h"

namespace kv::test {
namespace StartingLightsTest {

struct TStep {
    int64_t atMs;
    std::string what;
    bool operator==(const TStep&) const = default;
};

// Runs the sequence with waits that move the clock, recording each step's time.
std::vector<TStep> RunOnClock(const TStartingLightsTiming& timing, uint32_t seed = 1)
{
    ManualClock clock(45000.5, 0);
    std::vector<TStep> steps;
    TStartingLightsSteps s;
    s.wait = [&clock](int32_t ms) { clock.Advance(ms); };
    s.lightOn = [&](int light) { steps.push_back({clock.MonotonicMs(), "on " + std::to_string(light)}); };
    s.allOff = [&](int lights) { steps.push_back({clock.MonotonicMs(), "off " + std::to_string(lights)}); };
    TStartingLights(seed).Run(timing, s);
    return steps;
}

TEST(StartingLights, SequenceTimingFromTheSettings)
{
    TKVGlobals settings;
    settings.NumStartLights = 3;
    settings.StartLightBefore = 2;
    settings.StartLightOn = 1;
    settings.StartLightOffMin = 4;
    settings.StartLightOffMax = 4;
    const auto timing = TStartingLightsTiming::FromSettings(settings);
    EXPECT_EQ(RunOnClock(timing), (std::vector<TStep>{{2000, "on 1"}, {3000, "on 2"}, {4000, "on 3"},
                                                      {8000, "off 3"}}));
    settings.NumStartLights = 9;
    EXPECT_EQ(TStartingLightsTiming::FromSettings(settings).NumLights, 5);
    settings.NumStartLights = 0;
    EXPECT_EQ(RunOnClock(TStartingLightsTiming::FromSettings(settings)).size(), 3u);
}

TEST(StartingLights, RandomOffWaitStaysWithinItsBounds)
{
    TStartingLightsTiming timing{5, 0, 500, 1000, 3000};
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        const auto steps = RunOnClock(timing, seed);
        ASSERT_EQ(steps.size(), 6u);
        EXPECT_EQ(steps[4], (TStep{2000, "on 5"}));
        const int64_t wait = steps[5].atMs - steps[4].atMs;
        EXPECT_GE(wait, 1000);
        EXPECT_LE(wait, 3000);
    }
}

TEST(StartingLights, LightsOffWaitRule)
{
    struct Case {
        int32_t min;
        int32_t max;
        double r;
        int32_t wait;
    };
    const Case cases[] = {
        {1000, 3000, 0.0, 1000}, {1000, 3000, 0.5, 2000}, {1000, 3000, 0.99999, 3000},
        {2000, 2000, 0.7, 2000},
        // A maximum below the minimum waits the minimum.
        {3000, 1000, 0.9, 3000},
        {0, 1, 0.5, 0},   // ties to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightsOffWaitMs(c.min, c.max, c.r), c.wait) << c.min << " " << c.max << " " << c.r;
}

TEST(RandomLapGenerator, HitRangeOneOrBelowPassesEveryRunningLane)
{
    TRandomLapGenerator gen(7);
    std::array<bool, kLaneCount> running{true, false, true, false, false, false, false, true};
    for (int32_t range : {1, 0, -5}) {
        EXPECT_EQ(gen.Poll(running, range), running) << range;
        EXPECT_TRUE(gen.Hit(range));
    }
    EXPECT_EQ(TRandomLapGenerator::EffectiveHitRange(-3), 1);
    EXPECT_EQ(TRandomLapGenerator::EffectiveHitRange(10000), 10000);
}

TEST(RandomLapGenerator, HitsFollowTheRange)
{
    TRandomLapGenerator gen(11);
    int hits = 0;
    for (int i = 0; i < 20000; ++i)
        hits += gen.Hit(10) ? 1 : 0;
    // About one poll in ten; far outside this only with a broken draw.
    EXPECT_GT(hits, 1600);
    EXPECT_LT(hits, 2400);
    std::array<bool, kLaneCount> none{};
    EXPECT_EQ(gen.Poll(none, 1), none);
}

} // namespace StartingLightsTest
} // namespace kv::test
