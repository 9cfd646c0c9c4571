/*
 * Converts between the text typed in the set-up editors and the byte stored per place for magnets
 * and trim weights.
 */
#include "masterdata/PlaceValues.h"

#include "core/MyMath.h"
#include "core/Numbers.h"

namespace kv {

std::optional<uint8_t> MagnetPlaceValueOf(std::string_view gauss)
{
    const std::optional<int64_t> typed = ParseInt(WithoutBlanks(gauss));
    // Negatives are refused before dividing, since -50 / 100 truncates to 0 and would otherwise
    // pass.
    if (!typed || *typed < 0)
        return std::nullopt;
    // Truncating division: "4999" reads 49, while "5100" reads 51 and is refused.
    const int64_t value = *typed / kGaussPerMagnetUnit;
    if (value > kMaxMagnetPlaceValue)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

std::optional<uint8_t> WeightPlaceValueOf(std::string_view grams)
{
    float typed = 0;
    int32_t code = 0;
    TextToSingle(std::string(WithoutBlanks(grams)), typed, code);
    if (code != 0 || !(typed >= 0.0f && typed <= static_cast<float>(kMaxWeightPlaceValue) / kWeightTenthsPerGram))
        return std::nullopt;
    // Example: "0.25" gives 2.5 tenths, which rounds half to even to 2.
    return static_cast<uint8_t>(RoundHalfEven(static_cast<double>(typed) * kWeightTenthsPerGram));
}

std::string MagnetPlaceText(uint8_t value) { return IntToText(value * kGaussPerMagnetUnit); }

std::string WeightPlaceText(uint8_t value)
{
    return FloatToFixedText(static_cast<double>(value) / kWeightTenthsPerGram, 1);
}

} // namespace kv
