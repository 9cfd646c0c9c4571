#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

// Numbers as the catalogue editor's fields show and read them.

// A length typed in the small length unit (millimetres or inches; a decimal
// comma is accepted), converted to millimetres and rounded to the nearest
// whole one, a half to the even neighbour. None for a text that is no number.
std::optional<int32_t> TypedLengthMm(const std::string& text);
// A value in the small length unit as whole millimetres (half to even);
// none beyond any length the catalogue holds.
std::optional<int32_t> LengthMmOf(double value);
// A number as typed; a decimal comma is accepted.
std::optional<float> TypedNumber(const std::string& text);
// A number typed with a decimal point only.
std::optional<double> TypedPointNumber(const std::string& text);
// A plain whole number (blanks around it allowed).
std::optional<int32_t> TypedWholeNumber(const std::string& text);
// A number as typed (decimal comma accepted), rounded half to even.
std::optional<int32_t> TypedRoundedNumber(const std::string& text);

// Millimetres in the small length unit, one decimal, leading blanks to 4 characters.
std::string LengthText(int32_t mm);
// A number with the decimals given, leading blanks to `width` characters.
std::string PaddedDecimalText(double value, size_t width, int decimals = 1);

} // namespace kv
