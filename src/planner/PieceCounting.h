#pragma once

#include <string>

#include "model/PieceCounting.h"

// The text listing a drawing can give of the pieces it visits.

namespace kv {

// The text-listing line of a piece: system and kind name padded to 35
// characters, the left and right border marks, the turn of a curve.
std::string SectionListingLine(const TDrawnPiece& piece, const TPieceParts& parts);
// The header before each piece of chain t: "Slots 2t-1 & 2t:".
std::string SectionListingHeader(int chain);

} // namespace kv
