/*
 * Checks the pure set-up rules with no dialogs: CorrectedDuration returns the duration text, with
 * "10" in place of anything that is not a whole number from 1 to 15000; PracticeDuration parses
 * the same range into an optional number; and CorrectKORaceSetup corrects knock-out texts in place
 * and returns true only when it reported a falling point order. The parameterised cases each edit
 * the default texts, run the correction, and compare the return value and the corrected fields;
 * KORaceSetupValuesOf then turns the corrected texts into the values the runners use.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "timing/RaceSetupRules.h"

namespace kv {
namespace RaceSetupRulesTest {

TEST(RaceSetupRules, ASimpleRaceDurationOutside1To15000BecomesTen)
{
    for (const char* bad : {"0", "abc", "15001", "", "-3"})
        EXPECT_EQ(CorrectedDuration(bad), "10") << bad;
    for (const char* good : {"1", "15000", "25"})
        EXPECT_EQ(CorrectedDuration(good), good);
}

TEST(PracticeDuration, OnlyWholeNumbersFromOneTo15000)
{
    EXPECT_EQ(PracticeDuration("1"), 1);
    EXPECT_EQ(PracticeDuration("15000"), 15000);
    // Decimals, negatives and numbers too big for an int all give no value instead of a rounded or
    // clipped one.
    for (const char* bad : {"0", "15001", "abc", "", "-3", "12.5", "99999999999"})
        EXPECT_EQ(PracticeDuration(bad), std::nullopt) << bad;
}

using Points = std::array<std::string, 8>;

struct KOCase {
    const char* name;
    // Edits the default texts before the correction runs; pointOrder is the value
    // CorrectKORaceSetup is expected to return.
    std::function<void(TKORaceSetupTexts&)> type;
    bool pointOrder;
    std::function<void(const TKORaceSetupTexts&)> check;
};

class KnockOutSetup : public testing::TestWithParam<KOCase> {};

TEST_P(KnockOutSetup, CorrectsOnOK)
{
    TKORaceSetupTexts t;
    GetParam().type(t);
    EXPECT_EQ(CorrectKORaceSetup(t), GetParam().pointOrder);
    GetParam().check(t);
}

// The default points, which the cases expect to see unchanged or restored after a falling order is
// reset.
const Points kDefault{"0", "1", "2", "3", "4", "5", "6", "7"};

INSTANTIATE_TEST_SUITE_P(
    Cases, KnockOutSetup,
    testing::Values(
        KOCase{"DefaultPointsPass", [](TKORaceSetupTexts&) {}, false,
               [](const TKORaceSetupTexts& t) { EXPECT_EQ(t.Points, kDefault); }},
        KOCase{"FallingPointsAreReportedAndReset",
               [](TKORaceSetupTexts& t) { t.Points = {"0", "2", "1", "3", "4", "5", "6", "7"}; }, true,
               [](const TKORaceSetupTexts& t) { EXPECT_EQ(t.Points, kDefault); }},
        // 12 is out of range and reset to 5, yet as typed it rises above the places after it.
        KOCase{"TwelveAtPlaceSixIsResetAndStillBreaksTheOrder", [](TKORaceSetupTexts& t) { t.Points[5] = "12"; }, true,
               [](const TKORaceSetupTexts& t) { EXPECT_EQ(t.Points[5], "5"); }},
        KOCase{"PositiveEndPointsBecomeMinusOne", [](TKORaceSetupTexts& t) { t.EndPoints = "1"; }, false,
               [](const TKORaceSetupTexts& t) { EXPECT_EQ(t.EndPoints, "-1"); }},
        KOCase{"RangesOfLapsBehindAndEndLaps",
               [](TKORaceSetupTexts& t) {
                   t.LapsBehind = "0";
                   t.EndLaps = "1";
               },
               false,
               [](const TKORaceSetupTexts& t) {
                   EXPECT_EQ(t.LapsBehind, "1");
                   EXPECT_EQ(t.EndLaps, "5");
               }},
        KOCase{"UnlimitedLeavesTheRacesUnchecked",
               [](TKORaceSetupTexts& t) {
                   // With Limited off, the race count is not checked at all, so even "x" is kept.
                   t.Limited = false;
                   t.Races = "x";
               },
               false, [](const TKORaceSetupTexts& t) { EXPECT_EQ(t.Races, "x"); }},
        KOCase{"LimitedRacesOutOfRangeBecomeTen",
               [](TKORaceSetupTexts& t) {
                   t.Limited = true;
                   t.Races = "0";
               },
               false, [](const TKORaceSetupTexts& t) { EXPECT_EQ(t.Races, "10"); }}),
    [](const testing::TestParamInfo<KOCase>& info) { return std::string(info.param.name); });

TEST(RaceSetupRules, CorrectedTextsGiveTheRunnersValues)
{
    TKORaceSetupTexts t;
    t.Limited = true;
    t.Races = "3";
    t.EndPoints = "-2";
    // Equal neighbouring points do not count as falling, so no order is reported, and the negative
    // end points -2 are kept as typed.
    t.Points = {"-1", "0", "0", "4", "5", "6", "7", "10"};
    ASSERT_FALSE(CorrectKORaceSetup(t));
    const TKORaceSetupValues v = KORaceSetupValuesOf(t);
    EXPECT_TRUE(v.Limited);
    EXPECT_EQ(v.RaceCount, 3);
    EXPECT_EQ(v.EndPoints, -2);
    EXPECT_EQ(v.Points[0], -1);
    EXPECT_EQ(v.Points[7], 10);
}

} // namespace RaceSetupRulesTest
} // namespace kv
