/*
 * Tests of the text conversions for magnet and weight place values, and of the range checks a
 * set-up applies when one place is set. Magnet text is read in whole hundreds of Gauss up to
 * kMaxMagnetPlaceValue, and weight text in tenths of a gram up to kMaxWeightPlaceValue. A refused
 * text gives an empty optional. The round-trip test ties the shown texts to the two parsers.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/Errors.h"
#include "masterdata/MasterLists.h"
#include "masterdata/PlaceValues.h"

namespace kv::test {
namespace PlaceValuesTest {

struct TPlaceValueCase {
    const char* typed;
    // Left empty when the typed text is refused.
    std::optional<uint8_t> value;
};

TEST(PlaceValues, TypedGaussAreCutToWholeHundredsUpTo5000)
{
    // "99" gives 0, so hundreds are cut, not rounded. Spaces around the number are accepted, while
    // decimals, a sign and empty text are refused.
    const TPlaceValueCase cases[] = {
        {"0", 0},          {"99", 0},        {"1234", 12},           {" 300 ", 3},
        {"5000", 50},      {"5099", 50},     {"5100", std::nullopt}, {"-100", std::nullopt},
        {"-1", std::nullopt}, {"12.5", std::nullopt}, {"lots", std::nullopt}, {"", std::nullopt},
    };
    for (const TPlaceValueCase& c : cases)
        EXPECT_EQ(MagnetPlaceValueOf(c.typed), c.value) << '"' << c.typed << '"';
}

TEST(PlaceValues, TypedGramsAreRoundedToTenthsUpTo25)
{
    // Grams are read in single precision: 0.35 lies a hair below and gives 3.
    const TPlaceValueCase cases[] = {
        {"0", 0},   {"2.5", 25},  {"25", 250},  {"25,0", 250},  {"2,25", 22},  {"0.25", 2},
        {"0.35", 3}, {"25.1", std::nullopt}, {"-1", std::nullopt}, {"heavy", std::nullopt},
    };
    for (const TPlaceValueCase& c : cases)
        EXPECT_EQ(WeightPlaceValueOf(c.typed), c.value) << '"' << c.typed << '"';
}

TEST(PlaceValues, EveryShownValueReadsBackAsItself)
{
    // Every value on each scale must read back as itself from its own shown text.
    for (int v = 0; v <= kMaxMagnetPlaceValue; ++v)
        EXPECT_EQ(MagnetPlaceValueOf(MagnetPlaceText(static_cast<uint8_t>(v))), v);
    for (int v = 0; v <= kMaxWeightPlaceValue; ++v)
        EXPECT_EQ(WeightPlaceValueOf(WeightPlaceText(static_cast<uint8_t>(v))), v);
    EXPECT_EQ(MagnetPlaceText(12), "1200");
    EXPECT_EQ(WeightPlaceText(22), "2.2");
}

TEST(PlaceValues, ASetUpTakesPlacesOnItsScaleOnly)
{
    TMagnets magnets("Unknown");
    TWeights weights("Unknown");
    ASSERT_TRUE(magnets.Add("Front", false));
    ASSERT_TRUE(weights.Add("Nose", false));
    // Places are 1-based, from 1 to 18, and a value at the maximum is accepted.
    magnets.SetPlaceValue(1, 1, kMaxMagnetPlaceValue);
    magnets.SetPlaceValue(1, 18, 7);
    weights.SetPlaceValue(1, 18, kMaxWeightPlaceValue);
    // TotalStrength adds every place in hundreds: (50 + 7) * 100 = 5700.
    EXPECT_EQ(magnets.Items(1).TotalStrength(), 5700);
    EXPECT_EQ(weights.Items(1).Values[17], kMaxWeightPlaceValue);

    const struct {
        int place;
        int value;
    } refused[] = {{0, 1}, {19, 1}, {1, kMaxMagnetPlaceValue + 1}};
    for (const auto& r : refused)
        EXPECT_THROW(magnets.SetPlaceValue(1, r.place, static_cast<uint8_t>(r.value)), ERangeError) << r.place;
    EXPECT_THROW(weights.SetPlaceValue(1, 1, kMaxWeightPlaceValue + 1), ERangeError);
    // Only set-up 1 exists, so set-up 2 is out of range.
    EXPECT_THROW(magnets.SetPlaceValue(2, 1, 1), ERangeError);
    // The refused calls changed nothing, and the total is still 5700.
    EXPECT_EQ(magnets.Items(1).TotalStrength(), 5700);
    EXPECT_EQ(weights.Items(1).Values[0], 0);
}

} // namespace PlaceValuesTest
} // namespace kv::test
