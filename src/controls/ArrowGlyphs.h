#pragma once

#include <QImage>

namespace kv {

enum class TArrowDirection { Left, Right, Up, Down };

// A small black triangle for a flat button's glyph, optionally with a bar
// at its tip (first / last); the bottom-left pixel's colour (magenta) is
// the glyph's transparent colour.
QImage ArrowGlyph(TArrowDirection direction, bool withBar = false);

} // namespace kv
