// The timing options' ranges: a typed number is stored only within its
// option's range; outside, or not given, the stored value stays.
#include "timinghw/TimingOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace kv::test {
namespace TimingOptionsTest {

// One row of the range table: where the test types a value into the entry, how it reads back what
// the globals hold, and the inclusive bounds StoreTimingOptions is expected to accept.
struct TOptionRangeCase {
    const char* name;
    // A pointer to the entry's optional member, so one loop can type into any option with
    // e.*c.typed.
    std::optional<int64_t> TTimingOptionsEntry::*typed;
    // Reads the globals field back as int64_t, so every option is compared against the same typed
    // numbers.
    std::function<int64_t(const TKVGlobals&)> stored;
    int64_t min;
    int64_t max;
};

TEST(TimingOptions, TypedNumbersAreStoredWithinTheirRangeOnly)
{
    // The int32 limits are widened to int64_t so that c.min - 1 and c.max + 1 in the rejection
    // loop cannot overflow for the options whose range is the whole int32 span.
    constexpr int64_t i32min = std::numeric_limits<int32_t>::min();
    constexpr int64_t i32max = std::numeric_limits<int32_t>::max();
    using E = TTimingOptionsEntry;
    const TOptionRangeCase cases[] = {
        {"MinLapTime", &E::MinLapTime, [](const TKVGlobals& g) { return g.MinLapTime; }, 1, i32max},
        {"StartLightBefore", &E::StartLightBefore, [](const TKVGlobals& g) { return g.StartLightBefore; }, 1, 255},
        {"StartLightOn", &E::StartLightOn, [](const TKVGlobals& g) { return g.StartLightOn; }, 1, 255},
        {"StartLightOffMin", &E::StartLightOffMin, [](const TKVGlobals& g) { return g.StartLightOffMin; }, 1, 255},
        {"StartLightOffMax", &E::StartLightOffMax, [](const TKVGlobals& g) { return g.StartLightOffMax; }, 1, 255},
        {"JumpStartPenalty", &E::JumpStartPenalty, [](const TKVGlobals& g) { return g.JumpStartPenalty; }, 1, 255},
        {"MinLapsForAvg", &E::MinLapsForAvg, [](const TKVGlobals& g) { return g.MinLapsForAvg; }, i32min, i32max},
        {"SaveBestLapsNo", &E::SaveBestLapsNo, [](const TKVGlobals& g) { return g.SaveBestLapsNo; }, i32min, i32max},
        {"TotalFuel", &E::TotalFuel, [](const TKVGlobals& g) { return g.TotalFuel; }, 15, 250},
        {"FuelSpeed", &E::FuelSpeed, [](const TKVGlobals& g) { return g.FuelSpeed; }, 1, 15},
        {"FuelConsumption", &E::FuelConsumption, [](const TKVGlobals& g) { return g.FuelConsumption; }, 1, 10},
        {"FuelWait", &E::FuelWait, [](const TKVGlobals& g) { return g.FuelWait; }, 1, 10},
        {"EmptyPenaltyTime", &E::EmptyPenaltyTime, [](const TKVGlobals& g) { return g.EmptyPenaltyTime; }, 1,
         kMaxOutOfFuelSeconds},
        {"EmptyLPTTime", &E::EmptyLPTTime, [](const TKVGlobals& g) { return g.EmptyLPTTime; }, 1,
         kMaxOutOfFuelSeconds},
        {"TimerInterval", &E::TimerInterval, [](const TKVGlobals& g) { return g.TimerInterval; }, 1, i32max},
        {"Scale", &E::Scale, [](const TKVGlobals& g) { return g.Scale; }, 1, i32max},
    };
    // Each case gets fresh globals and a fresh entry, so every other option stays unset and cannot
    // make a store fail.
    for (const TOptionRangeCase& c : cases) {
        TKVGlobals g;
        const int64_t before = c.stored(g);
        TTimingOptionsEntry e;
        // An entry with nothing given still stores successfully and leaves the value as it was.
        EXPECT_TRUE(StoreTimingOptions(g, e));
        EXPECT_EQ(c.stored(g), before) << c.name << " not given";
        // Min is stored before max, so after this loop the globals hold c.max, which the rejection
        // loop relies on.
        for (int64_t typed : {c.min, c.max}) {
            e.*c.typed = typed;
            EXPECT_TRUE(StoreTimingOptions(g, e)) << c.name << " " << typed;
            EXPECT_EQ(c.stored(g), typed) << c.name << " " << typed;
        }
        // The values just outside the range, plus ±10^12, which lie outside every range, even the
        // full int32 one.
        for (int64_t typed : {c.min - 1, c.max + 1, int64_t{-1000000000000}, int64_t{1000000000000}}) {
            e.*c.typed = typed;
            EXPECT_FALSE(StoreTimingOptions(g, e)) << c.name << " " << typed;
            // A refused value leaves the last accepted one, c.max, in place: for FuelSpeed, typing
            // 16 or 0 keeps 15.
            EXPECT_EQ(c.stored(g), c.max) << c.name << " " << typed;
        }
    }
}

// These options have no range check; the booleans are set to the opposite of their defaults so a
// stored value cannot be mistaken for an untouched one.
TEST(TimingOptions, ChoicesAreStoredAsGiven)
{
    TKVGlobals g;
    TTimingOptionsEntry e;
    e.TimingInput = 1;
    e.LapTimeLimit = 12345;
    e.UseLapTime = !g.UseLapTime;
    e.SaveLapsMode = 2;
    e.SaveDatAfterSession = !g.SaveDatAfterSession;
    e.UseStandardTrack = !g.UseStandardTrack;
    e.UseScaleForAllTracks = !g.UseScaleForAllTracks;
    e.ShowWizard = !g.ShowWizard;
    EXPECT_TRUE(StoreTimingOptions(g, e));
    EXPECT_EQ(g.TimingInput, 1);
    EXPECT_EQ(g.LapTimeLimit, 12345);
    EXPECT_EQ(g.UseLapTime, *e.UseLapTime);
    EXPECT_EQ(g.SaveLapsMode, 2);
    EXPECT_EQ(g.SaveDatAfterSession, *e.SaveDatAfterSession);
    EXPECT_EQ(g.UseStandardTrack, *e.UseStandardTrack);
    EXPECT_EQ(g.UseScaleForAllTracks, *e.UseScaleForAllTracks);
    EXPECT_EQ(g.ShowWizard, *e.ShowWizard);
}

// Both edges are checked from both sides: 14 and 1501 just outside, 15 and 1500 on the edges, and
// a negative value.
TEST(TimingOptions, FastLapsKeptLieIn15To1500)
{
    for (auto [typed, ok] : {std::pair{14, false}, {15, true}, {1500, true}, {1501, false}, {-15, false}})
        EXPECT_EQ(IsMaxNumFastLaps(typed), ok) << typed;
}

} // namespace TimingOptionsTest
} // namespace kv::test
