/*
 * Paints the frames of the flat controls in palette colours and keeps the flat, border and hot
 * state they share. DrawOutline and DrawEdgeRing build every frame from one-pixel fillRect strips.
 * DrawFlatFrame picks one or two rings by style, and any second ring goes on the rectangle inset
 * by one pixel. The TFlatControl setters return early when the value is unchanged and otherwise
 * schedule a repaint of the owning widget. FrameStyle turns the flat, hot and border state into
 * the style number that DrawFlatFrame takes.
 */
#include "controls/FlatFrame.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace kv {

QColor BtnFace(const QPalette& pal) { return pal.color(QPalette::Button); }
QColor BtnShadow(const QPalette& pal) { return pal.color(QPalette::Dark); }
QColor BtnHighlight(const QPalette& pal) { return pal.color(QPalette::Light); }
QColor Light3D(const QPalette& pal) { return pal.color(QPalette::Midlight); }
QColor WindowFrame(const QPalette& pal) { return pal.color(QPalette::Shadow); }
QColor WindowColor(const QPalette& pal) { return pal.color(QPalette::Base); }

void DrawOutline(QPainter& p, const QRect& r, const QColor& c)
{
    // An empty rectangle paints nothing. For r = (0,0,4,3), the rows go at y 0 and y 2, since
    // QRect's bottom is top+height-1, and the columns go at x 0 and x 3. The corners are filled
    // twice in the same colour.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

namespace {

// One ring of a 3-D edge: top and left in `tl`, bottom and right in `br`;
// the bottom-left and top-right corner pixels belong to `br`.
void DrawEdgeRing(QPainter& p, const QRect& r, const QColor& tl, const QColor& br)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The top and left strips are one pixel short and the bottom and right strips run full length.
    // For a width of 5, the top strip covers x 0..3 and x 4 belongs to the right column in `br`.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
}

void RaisedOuter(QPainter& p, const QPalette& pal, const QRect& r) { DrawEdgeRing(p, r, Light3D(pal), WindowFrame(pal)); }
void RaisedInner(QPainter& p, const QPalette& pal, const QRect& r) { DrawEdgeRing(p, r, BtnHighlight(pal), BtnShadow(pal)); }
void SunkenOuter(QPainter& p, const QPalette& pal, const QRect& r) { DrawEdgeRing(p, r, BtnShadow(pal), BtnHighlight(pal)); }
void SunkenInner(QPainter& p, const QPalette& pal, const QRect& r) { DrawEdgeRing(p, r, WindowFrame(pal), Light3D(pal)); }

QRect Inset(const QRect& r, int n) { return r.adjusted(n, n, -n, -n); }

} // namespace

void DrawFlatFrame(QPainter& p, const QPalette& pal, const QColor& ctrlColor, const QColor& borderColor,
                   int style, const QRect& rect)
{
    switch (style) {
    case ffFlat:
        DrawOutline(p, rect, borderColor);
        break;
    case ffHot:
        SunkenOuter(p, pal, rect);
        DrawOutline(p, Inset(rect, 1), BtnFace(pal));
        break;
    case ffHidden:
        DrawOutline(p, rect, ctrlColor);
        DrawOutline(p, Inset(rect, 1), ctrlColor);
        break;
    case ffWindowFrame:
        DrawOutline(p, rect, WindowFrame(pal));
        break;
    case ffRaisedInner:
        RaisedInner(p, pal, rect);
        DrawOutline(p, Inset(rect, 1), BtnFace(pal));
        break;
    case ffSunken:
        SunkenOuter(p, pal, rect);
        SunkenInner(p, pal, Inset(rect, 1));
        break;
    case ffRaised:
        RaisedOuter(p, pal, rect);
        RaisedInner(p, pal, Inset(rect, 1));
        break;
    case ffPressed:
        DrawOutline(p, rect, WindowFrame(pal));
        DrawOutline(p, Inset(rect, 1), BtnShadow(pal));
        break;
    case ffDefault: {
        DrawOutline(p, rect, WindowFrame(pal));
        // r1 shrinks only on the right and bottom, so the highlight covers the window-frame
        // outline on the top and left. The window frame then shows only along the outer bottom and
        // right.
        const QRect r1 = rect.adjusted(0, 0, -1, -1);
        DrawOutline(p, r1, BtnHighlight(pal));
        const QRect r2 = Inset(r1, 1);
        DrawOutline(p, r2, BtnFace(pal));
        const QRect r3 = Inset(r2, 1);
        if (r3.width() > 0 && r3.height() > 0) {
            // Shadow along the bottom and up the right side.
            p.fillRect(QRect(r3.left() - 1, r3.bottom(), r3.width() + 1, 1), BtnShadow(pal));
            p.fillRect(QRect(r3.right(), r2.top(), 1, r3.bottom() - r2.top() + 1), BtnShadow(pal));
        }
        break;
    }
    default:
        break;
    }
}

TFlatControl::TFlatControl(QWidget* self)
    : m_self(self)
{
}

void TFlatControl::SetFlat(bool v)
{
    // When the value is unchanged, this return skips both the FlatChanged hook and the repaint.
    if (m_flat == v)
        return;
    m_flat = v;
    // The subclass hook runs before the repaint so that it can adjust the widget first.
    FlatChanged();
    Repaint();
}

void TFlatControl::SetShowBorder(bool v)
{
    if (m_showBorder == v)
        return;
    m_showBorder = v;
    Repaint();
}

QColor TFlatControl::BorderColor() const
{
    return m_borderColor.isValid() ? m_borderColor : BtnShadow(m_self->palette());
}

void TFlatControl::SetBorderColor(const QColor& c)
{
    if (m_borderColor == c)
        return;
    m_borderColor = c;
    // FrameStyle uses the border colour only in the flat styles, so a non-flat control needs no
    // repaint.
    if (m_flat)
        Repaint();
}

void TFlatControl::SetActivate(bool v)
{
    if (m_activate == v)
        return;
    m_activate = v;
    Repaint();
}

bool TFlatControl::IsHot() const
{
    // All three conditions must hold: the control is flat, Activate is set, and the widget has the
    // focus or the mouse is over it.
    return m_flat && m_activate && (m_self->hasFocus() || m_mouseIn);
}

int TFlatControl::FrameStyle() const
{
    if (!m_flat)
        return ffSunken;
    if (IsHot())
        return ffHot;
    return m_showBorder ? ffFlat : ffHidden;
}

void TFlatControl::OnMouseEnter()
{
    m_mouseIn = true;
    // Hover can change the frame only while IsHot can become true, so the repaint is skipped
    // otherwise.
    if (m_flat && m_activate)
        Repaint();
}

void TFlatControl::OnMouseLeave()
{
    m_mouseIn = false;
    if (m_flat && m_activate)
        Repaint();
}

void TFlatControl::Repaint()
{
    // update() only schedules a paint event.
    m_self->update();
}

} // namespace kv
