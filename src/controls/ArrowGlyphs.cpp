/*
 * Draws a 12-pixel black arrow on a magenta field, pointing left by default and mirrored or turned
 * for the other directions, with an optional bar at its tip.
 */
#include "controls/ArrowGlyphs.h"

#include <QPainter>
#include <QPolygon>
#include <QTransform>

namespace kv {

namespace {
constexpr int kGlyphSize = 12;
}

QImage ArrowGlyph(TArrowDirection direction, bool withBar)
{
    QImage img(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // m is 6, so the tip sits at (3,6) and the base spans rows 1 to 11 at x 8.
    const int m = kGlyphSize / 2;
    // Drawn pointing left, then turned.
    QPolygon tri;
    tri << QPoint(3, m) << QPoint(8, m - 5) << QPoint(8, m + 5);
    QTransform turn;
    switch (direction) {
    case TArrowDirection::Left: break;
    case TArrowDirection::Right: turn = QTransform(-1, 0, 0, 1, kGlyphSize - 1, 0); break;
    case TArrowDirection::Up: turn = QTransform(0, 1, 1, 0, 0, 0); break;
    // Maps (x,y) to (y,11-x): the tip (3,6) lands at (6,8), below the base.
    case TArrowDirection::Down: turn = QTransform(0, -1, 1, 0, 0, kGlyphSize - 1); break;
    }
    p.setTransform(turn);
    p.drawPolygon(tri);
    // Drawn under the same transform, so the bar stays at the tip in every direction.
    if (withBar)
        p.drawRect(1, m - 5, 2, 11);
    return img;
}

} // namespace kv
