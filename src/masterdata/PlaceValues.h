#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A place of a magnet set-up holds hundreds of Gauss, one of a trim-weight
// set-up tenths of a gram.
constexpr int kMaxMagnetPlaceValue = 50;    // 5000 Gauss
constexpr int kMaxWeightPlaceValue = 250;   // 25 g
constexpr int kGaussPerMagnetUnit = 100;
constexpr int kWeightTenthsPerGram = 10;

// Typed Gauss as a place value, cut down to whole hundreds; nothing for a
// text that is no whole number or lies outside 0..5000 (up to 5099 reads 50).
std::optional<uint8_t> MagnetPlaceValueOf(std::string_view gauss);
// Typed grams as a place value, in tenths rounded half to even; nothing for
// a text that is no number or lies outside 0..25.
std::optional<uint8_t> WeightPlaceValueOf(std::string_view grams);

// A place value as the editors show it: "3000" Gauss, "2.5" grams.
std::string MagnetPlaceText(uint8_t value);
std::string WeightPlaceText(uint8_t value);

} // namespace kv
