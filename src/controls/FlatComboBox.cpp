/*
 * Draws a combo box entirely by itself: a text area, a frame chosen from Flat, hover and drop
 * state, and a drop-down button on the right whose width is the style's scroll bar extent.
 * showPopup and hidePopup keep m_dropped in step with the open list so that paintEvent can show
 * it. In an editable box the line edit is moved onto the same text area on every resize and show,
 * and only frame and button are painted around it.
 */
#include "controls/FlatComboBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace kv {

TmxFlatComboBox::TmxFlatComboBox(QWidget* parent)
    : QComboBox(parent)
    , TFlatControl(this)
    , m_buttonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this))
{
    setAttribute(Qt::WA_Hover);
}

QRect TmxFlatComboBox::ButtonRect() const
{
    // The button sits 2 pixels inside the right, top and bottom edges, clear of the 2-pixel frame.
    return QRect(width() - m_buttonWidth - 2, 2, m_buttonWidth, height() - 4);
}

void TmxFlatComboBox::showPopup()
{
    // The flag is set before the list opens and cleared only after it closes, so any repaint in
    // between shows the dropped look.
    m_dropped = true;
    update();
    QComboBox::showPopup();
}

void TmxFlatComboBox::hidePopup()
{
    QComboBox::hidePopup();
    m_dropped = false;
    update();
}

void TmxFlatComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor ctrl = pal.color(QPalette::Base);
    p.fillRect(rect(), ctrl);

    // Text of the current item, highlighted while the box has the focus.
    if (!isEditable()) {
        // 3 pixels of inset each side plus the button and its 2-pixel edge: width - button - 7.
        QRect tr(3, 3, width() - m_buttonWidth - 7, height() - 6);
        QColor textColor = pal.color(QPalette::Text);
        if (hasFocus() && !m_dropped && isEnabled()) {
            p.fillRect(tr, pal.color(QPalette::Highlight));
            textColor = pal.color(QPalette::HighlightedText);
        }
        p.setPen(textColor);
        p.setFont(font());
        // Elided to two pixels less than the area because the text is drawn with a 1-pixel pad on
        // each side.
        const QString t = fontMetrics().elidedText(currentText(), Qt::ElideRight, tr.width() - 2);
        p.drawText(tr.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
    }

    // Frame: under the mouse the sunken edge is the hot look.
    if (!Flat()) {
        DrawFlatFrame(p, pal, ctrl, BorderColor(), ffSunken, rect());
    } else if (MouseInControl() && !m_dropped && Activate()) {
        DrawFlatFrame(p, pal, ctrl, BorderColor(), ffSunken, rect());
    } else {
        DrawOutline(p, rect(), ShowBorder() ? BorderColor() : ctrl);
        DrawOutline(p, rect().adjusted(1, 1, -1, -1), ctrl);
    }

    // The drop-down button.
    QRect b = ButtonRect();
    // Too small a widget leaves no room for the button, so it is not drawn.
    if (b.width() <= 0 || b.height() <= 0)
        return;
    p.fillRect(b, BtnFace(pal));
    QRect fr = b;
    int style = ffRaisedInner;
    if (!Flat()) {
        DrawOutline(p, fr, WindowFrame(pal));
        fr.adjust(1, 1, -1, -1);
        // A dropped non-flat button keeps only its outline, which makes it look pressed.
        style = m_dropped ? ffNone : ffRaisedInner;
    } else if (m_dropped) {
        style = ffWindowFrame;
    } else if (MouseInControl()) {
        style = ffRaised;
    }
    DrawFlatFrame(p, pal, BtnFace(pal), BorderColor(), style, fr);

    // Arrow: five, three and one pixels.
    const int x = b.left() + b.width() / 2 - 6;
    const int y = b.top() + b.height() / 2 - 1;
    auto arrow = [&](int dx, int dy, const QColor& c) {
        for (int row = 0; row < 3; ++row)
            p.fillRect(QRect(x + 4 + row + dx, y + row + dy, 5 - 2 * row, 1), c);
    };
    if (isEnabled()) {
        arrow(0, 0, pal.color(QPalette::ButtonText));
    } else {
        // Disabled arrow: highlight one pixel down-right under a shadow-coloured arrow, the same
        // engraved look as disabled text.
        arrow(1, 1, BtnHighlight(pal));
        arrow(0, 0, BtnShadow(pal));
    }
}

void TmxFlatComboBox::enterEvent(QEnterEvent* e)
{
    QComboBox::enterEvent(e);
    OnMouseEnter();
}

void TmxFlatComboBox::leaveEvent(QEvent* e)
{
    QComboBox::leaveEvent(e);
    OnMouseLeave();
}

void TmxFlatComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    update();
}

void TmxFlatComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    update();
}

void TmxFlatComboBox::PlaceLineEdit()
{
    // Uses the same rectangle as the painted text area, with widths clamped at 0 for tiny widgets.
    if (QLineEdit* le = lineEdit())
        le->setGeometry(3, 3, std::max(width() - m_buttonWidth - 7, 0), std::max(height() - 6, 0));
}

void TmxFlatComboBox::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    PlaceLineEdit();
}

void TmxFlatComboBox::showEvent(QShowEvent* e)
{
    QComboBox::showEvent(e);
    PlaceLineEdit();
}

void TmxFlatComboBox::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
}

} // namespace kv
