#include "controls/FlatEdit.h"

#include <QPainter>

#include "controls/Win1252Input.h"

namespace kv {

TmxFlatEdit::TmxFlatEdit(QWidget* parent)
    : QLineEdit(parent)
    , TFlatControl(this)
{
    // Our own two-pixel frame replaces the style's.
    setFrame(false);
    setTextMargins(3, 2, 3, 2);
    setAttribute(Qt::WA_Hover);
    // What is typed into a form ends in the data file or an exchanged file;
    // an edit of a file name or path lets that limit go (LetInputBeAnyText).
    LimitInputToWin1252(this);
}

void TmxFlatEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    QPainter p(this);
    const QColor ctrl = palette().color(QPalette::Base);
    // Erase whatever the style left at the edge, then the frame of the hot rule.
    DrawOutline(p, rect(), ctrl);
    DrawOutline(p, rect().adjusted(1, 1, -1, -1), ctrl);
    DrawFlatFrame(p, palette(), ctrl, BorderColor(), FrameStyle(), rect());
}

void TmxFlatEdit::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    OnMouseEnter();
}

void TmxFlatEdit::leaveEvent(QEvent* e)
{
    QLineEdit::leaveEvent(e);
    OnMouseLeave();
}

void TmxFlatEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    update();
}

void TmxFlatEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    update();
}

} // namespace kv
