#pragma once

#include <QFont>

#include "core/Canvas.h"

namespace kv {

// The font of a layout's font fields: "Default" (or an empty name) is the
// application's default family; size in points and style as given.
QFont LayoutQFont(const TFontSpec& spec);

} // namespace kv
