#pragma once

#include <QIcon>
#include <QString>

namespace kv {

// Size of the editor's tool-bar glyphs, pixels.
constexpr int kEditorGlyphSize = 20;

// The glyph of an editor tool-bar button, by the button's name; an empty
// icon for a name without one.
QIcon EditorGlyph(const QString& buttonName);

} // namespace kv
