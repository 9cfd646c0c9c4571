/*
 * Paints a group box and a bevel in either the flat or the 3-D look, taking Flat, ShowBorder,
 * Activate and BorderColor from TFlatControl. The group box draws its frame from half a text line
 * down, so the caption sits across the top edge. It then blanks a box behind the caption and draws
 * the text there. The enter and leave handlers set the mouse flag that paintEvent reads to choose
 * the etched frame. The bevel paints by shape, as a one-pixel line in the border colour when flat
 * or a two-tone shadow and highlight line when not.
 */
#include "controls/FlatGroupBox.h"

#include <QEvent>
#include <QPainter>

namespace kv {

TmxFlatGroupBox::TmxFlatGroupBox(QWidget* parent)
    : TmxFlatGroupBox(QString(), parent)
{
}

TmxFlatGroupBox::TmxFlatGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
    , TFlatControl(this)
{
    setAttribute(Qt::WA_Hover);
    resize(kDefaultWidth, kDefaultHeight);
}

QRect TmxFlatGroupBox::FrameRect() const
{
    const int h = fontMetrics().height();
    // With a font height of 16, top is 7, so the top frame line runs through the middle of the
    // caption row.
    const int top = h / 2 - 1;
    return QRect(0, top, width(), height() - top);
}

void TmxFlatGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = FrameRect();
    if (!Flat() || (Activate() && MouseInControl())) {
        // The highlight ring starts at (1,1) inside FrameRect and the shadow ring is drawn second,
        // one pixel up and to the left. The highlight shows below and to the right of the shadow,
        // which gives the etched look.
        r.adjust(1, 1, 0, 0);
        DrawOutline(p, r, BtnHighlight(pal));
        DrawOutline(p, r.translated(-1, -1), BtnShadow(pal));
    } else {
        DrawOutline(p, r, BorderColor());
    }

    if (!title().isEmpty()) {
        const QFontMetrics fm = fontMetrics();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
        const int tw = fm.size(flags, title()).width();
        // The caption is placed 8 pixels from the left edge, or from the right edge when the
        // layout runs right to left.
        const int x = layoutDirection() == Qt::RightToLeft ? width() - tw - 8 : 8;
        const QRect tr(x, 0, tw, fm.height());
        // Filling with the background erases the frame line under the caption.
        p.fillRect(tr, pal.color(backgroundRole()));
        p.setFont(font());
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(tr, flags, title());
    }
}

void TmxFlatGroupBox::enterEvent(QEnterEvent* e)
{
    QGroupBox::enterEvent(e);
    // This sets the mouse flag that paintEvent reads, and it repaints only when Flat and Activate
    // are both set.
    OnMouseEnter();
}

void TmxFlatGroupBox::leaveEvent(QEvent* e)
{
    // Qt sends no leave while the cursor only moves onto a child.
    QGroupBox::leaveEvent(e);
    OnMouseLeave();
}

void TmxFlatGroupBox::changeEvent(QEvent* e)
{
    QGroupBox::changeEvent(e);
    // A font change moves FrameRect and changes the caption width, and an enabled change alters
    // the caption colour.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        update();
}

TmxFlatBevel::TmxFlatBevel(QWidget* parent)
    : QFrame(parent)
    , TFlatControl(this)
{
    // With no QFrame frame, paintEvent alone draws the bevel.
    setFrameShape(QFrame::NoFrame);
    // Forms put fields inside the frame; they take their own clicks, and a
    // click on the bare frame goes on to the form as Qt passes it up.
    resize(50, 50);
}

void TmxFlatBevel::SetShape(TBevelShape s)
{
    if (s == m_shape)
        return;
    m_shape = s;
    update();
}

void TmxFlatBevel::SetStyle(TBevelStyle s)
{
    if (s == m_style)
        return;
    m_style = s;
    update();
}

QSize TmxFlatBevel::sizeHint() const
{
    switch (m_shape) {
    case bsTopLine:
    case bsBottomLine:
        // Line shapes are 2 pixels thick, matching the two rows of the non-flat line.
        return QSize(50, 2);
    case bsLeftLine:
    case bsRightLine:
        return QSize(2, 50);
    default:
        return QSize(50, 50);
    }
}

void TmxFlatBevel::paintEvent(QPaintEvent*)
{
    // A spacer draws nothing, whether flat or not.
    if (m_shape == bsSpacer)
        return;
    QPainter p(this);
    const int W = width(), H = height();
    if (Flat()) {
        // Flat without a border leaves the bevel blank.
        if (!ShowBorder())
            return;
        const QColor c = BorderColor();
        switch (m_shape) {
        case bsBox:
            DrawOutline(p, QRect(0, 0, W, H), c);
            break;
        case bsFrame:
            // This outline keeps the widget's right and bottom edges but moves the top and left in
            // by one pixel.
            DrawOutline(p, QRect(1, 1, W - 1, H - 1), c);
            break;
        case bsTopLine:
            p.fillRect(QRect(0, 0, W, 1), c);
            break;
        case bsBottomLine:
            p.fillRect(QRect(0, H - 1, W, 1), c);
            break;
        case bsLeftLine:
            p.fillRect(QRect(0, 0, 1, H), c);
            break;
        case bsRightLine:
            p.fillRect(QRect(W - 1, 0, 1, H), c);
            break;
        default:
            break;
        }
        return;
    }

    // The standard bevel: shadow and highlight, swapped when raised.
    const QPalette& pal = palette();
    QColor c1 = BtnShadow(pal), c2 = BtnHighlight(pal);
    // Swapping the colours puts the highlight first, which reads as raised instead of lowered.
    if (m_style == bsRaised)
        std::swap(c1, c2);
    switch (m_shape) {
    case bsBox:
        p.fillRect(QRect(0, 0, W - 1, 1), c1);
        p.fillRect(QRect(0, 0, 1, H - 1), c1);
        p.fillRect(QRect(0, H - 1, W, 1), c2);
        p.fillRect(QRect(W - 1, 0, 1, H), c2);
        break;
    case bsFrame:
        // The two rings are offset by one pixel, and the c2 ring overwrites c1 wherever the two
        // cross.
        DrawOutline(p, QRect(0, 0, W - 1, H - 1), c1);
        DrawOutline(p, QRect(1, 1, W - 1, H - 1), c2);
        break;
    case bsTopLine:
        p.fillRect(QRect(0, 0, W, 1), c1);
        p.fillRect(QRect(0, 1, W, 1), c2);
        break;
    case bsBottomLine:
        p.fillRect(QRect(0, H - 2, W, 1), c1);
        p.fillRect(QRect(0, H - 1, W, 1), c2);
        break;
    case bsLeftLine:
        p.fillRect(QRect(0, 0, 1, H), c1);
        p.fillRect(QRect(1, 0, 1, H), c2);
        break;
    case bsRightLine:
        p.fillRect(QRect(W - 2, 0, 1, H), c1);
        p.fillRect(QRect(W - 1, 0, 1, H), c2);
        break;
    default:
        break;
    }
}

} // namespace kv
