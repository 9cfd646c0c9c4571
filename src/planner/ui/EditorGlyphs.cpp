/*
 * Draws the editor's tool-bar glyphs in code on 20-pixel pixmaps rather than loading images.
 * Glyphs maps each button name to a drawing function. The functions are built from small helpers
 * that share the colour constants and Pen's stroke settings, with coordinates in pixels of the
 * square, origin top left and y downwards. EditorGlyph looks a name up and runs its function on a
 * transparent, antialiased pixmap, then wraps the pixmap in a QIcon.
 */
#include "planner/ui/EditorGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <map>

namespace kv {

namespace {

// The coordinates below are fixed numbers for a 20-pixel square. Only the help glyph's text box
// uses S, so changing kEditorGlyphSize does not scale the rest.
constexpr int S = kEditorGlyphSize;
const QColor kInk(40, 40, 40);
const QColor kTrack(110, 110, 110);
const QColor kGreen(0, 140, 0);
const QColor kRed(200, 0, 0);
const QColor kBlue(0, 70, 200);

using TDraw = std::function<void(QPainter&)>;

// Pen also clears the brush, so outlines drawn after a filled Triangle are not filled too.
void Pen(QPainter& p, const QColor& c, qreal w = 2.0)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// A piece of track seen from above: two rails running up the glyph.
void Track(QPainter& p, qreal left = 6, qreal right = 14)
{
    // Rails run from y 2 to 18, leaving a 2-pixel margin at both ends.
    Pen(p, kTrack, 1.5);
    p.drawLine(QPointF(left, 2), QPointF(left, 18));
    p.drawLine(QPointF(right, 2), QPointF(right, 18));
}

void Plus(QPainter& p, QPointF c, qreal r, const QColor& color)
{
    Pen(p, color, 2.5);
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
}

void Minus(QPainter& p, QPointF c, qreal r, const QColor& color)
{
    Pen(p, color, 2.5);
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
}

void Cross(QPainter& p, QPointF c, qreal r, const QColor& color)
{
    Pen(p, color, 2.5);
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color)
{
    // Leaves the painter with no pen and a fill brush. Every outline helper calls Pen first to
    // undo this.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF{a, b, c});
}

// A bent arrow: an arc of the circle around `centre` from `from` degrees
// over `span`, with its head at the end.
void BentArrow(QPainter& p, QPointF centre, qreal r, qreal from, qreal span, const QColor& color)
{
    Pen(p, color, 2.0);
    // The box bounds the circle. Qt arc angles are degrees from three o'clock, anticlockwise; a
    // negative span goes clockwise. arcMoveTo moves to the start without drawing.
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath path;
    path.arcMoveTo(box, from);
    path.arcTo(box, from, span);
    p.drawPath(path);
    const QPointF end = path.currentPosition();
    // The head points along the line from 85% of the path to its end. The length test avoids
    // dividing by zero on a vanishing arc.
    const QPointF before = path.pointAtPercent(0.85);
    QPointF dir = end - before;
    const qreal len = std::hypot(dir.x(), dir.y());
    if (len > 0)
        dir /= len;
    const QPointF normal(-dir.y(), dir.x());
    // Tip 3 pixels past the end, base 2 pixels back and 7 pixels wide.
    Triangle(p, end + dir * 3, end - dir * 2 + normal * 3.5, end - dir * 2 - normal * 3.5, color);
}

// A piece of track bending to one side, with the way it turns.
void Turn(QPainter& p, bool left)
{
    // x() mirrors about the centre column 10 for the right turn: x(13) is 13 turning left and
    // 10-(13-10) = 7 turning right.
    const qreal m = left ? 1 : -1;  // mirror for the right turn
    auto x = [m](qreal v) { return 10 + m * (v - 10); };
    QPainterPath path;
    // The path comes up from the bottom, then bends in a quadratic curve to the side at y 6, where
    // the head sits.
    path.moveTo(x(13), 19);
    path.lineTo(x(13), 13);
    path.quadTo(QPointF(x(13), 6), QPointF(x(6), 6));
    Pen(p, kInk, 2.5);
    p.drawPath(path);
    Triangle(p, {x(2), 6}, {x(7), 2}, {x(7), 10}, kInk);
}

void Magnifier(QPainter& p)
{
    Pen(p, kInk, 2.0);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.drawLine(QPointF(12, 12), QPointF(18, 18));
}

void Room(QPainter& p)
{
    Pen(p, kInk, 1.5);
    p.drawPolyline(QPolygonF{{2, 4}, {14, 4}, {14, 10}, {18, 10}, {18, 17}, {2, 17}, {2, 4}});
}

void Curb(QPainter& p, qreal x)
{
    // Four 4-pixel blocks from y 2, red and white in turn, then a red outline around the whole
    // 3x16 strip.
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(Qt::white) : kRed);
        p.drawRect(QRectF(x, 2 + i * 4, 3, 4));
    }
    Pen(p, kRed, 0.8);
    p.drawRect(QRectF(x, 2, 3, 16));
}

void Fence(QPainter& p, qreal x)
{
    Pen(p, kBlue, 2.0);
    p.drawLine(QPointF(x, 2), QPointF(x, 18));
    // Crossbars at y 3, 8 and 13.
    for (int y = 3; y <= 17; y += 5)
        p.drawLine(QPointF(x - 1.5, y), QPointF(x + 1.5, y));
}

void Lanes(QPainter& p, bool left)
{
    Pen(p, kTrack, 1.5);
    // Rails go on the side away from `left`, green lane lines on that side. The lines start at y
    // 6, under a head pointing to that side.
    for (int i = 0; i < 2; ++i) {
        const qreal x = left ? 13 + i * 4 : 3 + i * 4;
        p.drawLine(QPointF(x, 2), QPointF(x, 18));
    }
    Pen(p, kGreen, 1.5);
    for (int i = 0; i < 2; ++i) {
        const qreal x = left ? 3 + i * 4 : 13 + i * 4;
        p.drawLine(QPointF(x, 6), QPointF(x, 18));
    }
    const qreal tip = left ? 1 : 19;
    const qreal back = left ? 6 : 14;
    Triangle(p, {tip, 3}, {back, 0}, {back, 6}, kGreen);
}

void Stack(QPainter& p, bool up)
{
    // A grey square at the back and one at the front, blue for "up" and light otherwise, with a
    // green head at x 17 pointing up or down.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(2, 7, 10, 10));
    p.setBrush(up ? kBlue : QColor(240, 240, 240));
    p.drawRect(QRectF(6, 3, 10, 10));
    const qreal x = 17;
    if (up)
        Triangle(p, {x, 12}, {x - 3, 17}, {x + 3, 17}, kGreen);
    else
        Triangle(p, {x, 19}, {x - 3, 14}, {x + 3, 14}, kGreen);
}

void Play(QPainter& p, bool forward, bool toEnd)
{
    // The triangle points right for forward. `toEnd` adds a bar just past the tip, at 16.5 or 3.5.
    const qreal tip = forward ? 15 : 5;
    const qreal back = forward ? 6 : 14;
    Triangle(p, {tip, 10}, {back, 4}, {back, 16}, kInk);
    if (toEnd) {
        Pen(p, kInk, 2.0);
        const qreal bar = forward ? 16.5 : 3.5;
        p.drawLine(QPointF(bar, 4), QPointF(bar, 16));
    }
}

// A function-local static, built on the first call and shared by every later one.
const std::map<QString, TDraw>& Glyphs()
{
    static const std::map<QString, TDraw> glyphs{
        {"TLAddBtn", [](QPainter& p) { Track(p); Plus(p, {10, 13}, 4, kGreen); }},
        {"TLInsertBtn",
         [](QPainter& p) {
             Track(p, 3, 9);
             Plus(p, {15, 10}, 3.5, kGreen);
             Triangle(p, {10, 10}, {13, 7}, {13, 13}, kGreen);
         }},
        {"TLUpdateBtn", [](QPainter& p) { Track(p); BentArrow(p, {10, 10}, 6, 120, 270, kBlue); }},
        {"TLRemoveBtn", [](QPainter& p) { Track(p); Cross(p, {10, 10}, 4, kRed); }},
        {"TLLeftBtn", [](QPainter& p) { Turn(p, true); }},
        {"TLRightBtn", [](QPainter& p) { Turn(p, false); }},
        {"TLDecPriorityBtn", [](QPainter& p) { Stack(p, false); }},
        {"TLIncPriorityBtn", [](QPainter& p) { Stack(p, true); }},
        {"TLUndoBtn", [](QPainter& p) { BentArrow(p, {10, 11}, 6, 0, 200, kBlue); }},
        {"TLRedoBtn", [](QPainter& p) { BentArrow(p, {10, 11}, 6, 180, -200, kBlue); }},
        {"PartListBtn",
         [](QPainter& p) {
             Pen(p, kInk, 1.5);
             for (int y = 4; y <= 16; y += 4) {
                 p.drawLine(QPointF(3, y), QPointF(5, y));
                 p.drawLine(QPointF(8, y), QPointF(17, y));
             }
         }},
        {"EvenBtn",
         [](QPainter& p) {
             Pen(p, kInk, 2.0);
             p.drawLine(QPointF(3, 8), QPointF(17, 8));
             p.drawLine(QPointF(3, 13), QPointF(17, 13));
         }},
        {"PrintBtn",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(Qt::white));
             p.drawRect(QRectF(6, 2, 8, 6));
             p.setBrush(QColor(170, 170, 170));
             p.drawRect(QRectF(2, 8, 16, 7));
             p.setBrush(QColor(Qt::white));
             p.drawRect(QRectF(6, 13, 8, 5));
         }},
        {"TLHelpBtn",
         [](QPainter& p) {
             // The only glyph drawn as text. The text is centred over the whole square, with a
             // plain pen in place of Pen.
             QFont f = p.font();
             f.setPixelSize(16);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kBlue);
             p.drawText(QRectF(0, 0, S, S), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {"TLOKBtn",
         [](QPainter& p) {
             Pen(p, kGreen, 3.0);
             p.drawPolyline(QPolygonF{{3, 10}, {8, 15}, {17, 4}});
         }},
        {"TLCancelBtn", [](QPainter& p) { Cross(p, {10, 10}, 6, kRed); }},
        {"TLFLCheck", [](QPainter& p) { Track(p, 8, 16); Fence(p, 3); }},
        {"TLFRCheck", [](QPainter& p) { Track(p, 4, 12); Fence(p, 17); }},
        {"TLCLCheck", [](QPainter& p) { Track(p, 8, 16); Curb(p, 3); }},
        {"TLCRCheck", [](QPainter& p) { Track(p, 4, 12); Curb(p, 14); }},
        {"SetEndCurbsBtn", [](QPainter& p) { Track(p, 9, 17); Curb(p, 3); Triangle(p, {3, 2}, {6, 2}, {3, -3}, kRed); }},
        {"SetCurbsBtn",
         [](QPainter& p) {
             // The quarter arc of radius 11 about (18, 18), from 90 degrees over 90, runs from
             // (18, 7) to (7, 18), where its head points.
             BentArrow(p, {18, 18}, 11, 90, 90, kTrack);
             Curb(p, 3);
             Plus(p, {14, 5}, 3, kGreen);
         }},
        {"TLLanesLeftCheck", [](QPainter& p) { Lanes(p, true); }},
        {"TLLanesRightCheck", [](QPainter& p) { Lanes(p, false); }},
        {"TLStartBtn", [](QPainter& p) { Play(p, false, true); }},
        {"TLPrevBtn", [](QPainter& p) { Play(p, false, false); }},
        {"TLNextBtn", [](QPainter& p) { Play(p, true, false); }},
        {"TLEndBtn", [](QPainter& p) { Play(p, true, true); }},
        {"FloorplanBtn", [](QPainter& p) { Room(p); }},
        {"RemoveFloorplanBtn", [](QPainter& p) { Room(p); Cross(p, {9, 11}, 3.5, kRed); }},
        {"LoadFloorplanBtn", [](QPainter& p) { Room(p); Triangle(p, {9, 15}, {5, 9}, {13, 9}, kGreen); }},
        {"SelectBtn",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(Qt::white));
             p.drawPolygon(QPolygonF{{5, 2}, {5, 16}, {9, 12}, {12, 18}, {14, 17}, {11, 11}, {16, 11}});
         }},
        {"MoveRotateBtn",
         [](QPainter& p) {
             Pen(p, kInk, 1.5);
             p.drawLine(QPointF(10, 3), QPointF(10, 17));
             p.drawLine(QPointF(3, 10), QPointF(17, 10));
             Triangle(p, {10, 1}, {7, 5}, {13, 5}, kInk);
             Triangle(p, {10, 19}, {7, 15}, {13, 15}, kInk);
             Triangle(p, {1, 10}, {5, 7}, {5, 13}, kInk);
             Triangle(p, {19, 10}, {15, 7}, {15, 13}, kInk);
         }},
        {"MoveFloorplanBtn",
         [](QPainter& p) {
             Room(p);
             Pen(p, kGreen, 1.5);
             p.drawLine(QPointF(6, 11), QPointF(13, 11));
             Triangle(p, {16, 11}, {12, 8}, {12, 14}, kGreen);
         }},
        {"ZoomInBtn", [](QPainter& p) { Magnifier(p); Plus(p, {8, 8}, 3, kInk); }},
        {"ZoomOutBtn", [](QPainter& p) { Magnifier(p); Minus(p, {8, 8}, 3, kInk); }},
        {"ZoomAllBtn",
         [](QPainter& p) {
             Magnifier(p);
             p.setPen(QPen(kInk, 1));
             p.drawRect(QRectF(5.5, 5.5, 5, 5));
         }},
    };
    return glyphs;
}

} // namespace

QIcon EditorGlyph(const QString& buttonName)
{
    const auto& glyphs = Glyphs();
    const auto it = glyphs.find(buttonName);
    // An unknown name gives an empty QIcon rather than a blank picture.
    if (it == glyphs.end())
        return {};
    QPixmap pixmap(S, S);
    // Transparent fill so that only the strokes show on the button.
    pixmap.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished with the pixmap before the pixmap
        // goes into the icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        it->second(p);
    }
    return QIcon(pixmap);
}

} // namespace kv
