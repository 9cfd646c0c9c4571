/*
 * Paints flat check boxes and radio buttons with one shared routine. Both classes hold a
 * TFlatToggleLook; their setters store a value and repaint, and paintEvent passes the look, Flat()
 * and the check state to PaintToggle. PaintToggle draws either a push-like frame or a 13-pixel
 * indicator on the left or right, then the caption in the rest of the widget, engraved when
 * disabled, with a focus rectangle around it. hitButton makes the whole widget clickable, not just
 * the indicator and caption.
 */
#include "controls/FlatCheckBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kv {

namespace {

constexpr int kIndicator = 13;
constexpr int kGap = 4;

// Example: a caption 40 pixels wide gives tw = 40+4+2 = 46 and a width of 13+46+2 = 61; an empty
// caption gives 15. The height is at least 17.
QSize ToggleSizeHint(const QAbstractButton* b)
{
    const QFontMetrics fm = b->fontMetrics();
    const int tw = b->text().isEmpty() ? 0 : fm.horizontalAdvance(b->text()) + kGap + 2;
    return QSize(kIndicator + tw + 2, std::max(17, fm.height() + 2));
}

// Push-like buttons put the caption inside a small inset. An indicator on the right leaves the
// caption the left part; otherwise the caption starts after the indicator and the gap. Both widths
// leave out the indicator and gap.
QRect CaptionRect(const QAbstractButton* b, const TFlatToggleLook& look)
{
    if (look.ButtonStyle)
        return b->rect().adjusted(3, 2, -3, -2);
    if (look.ButtonAlignment == 1)
        return QRect(0, 0, b->width() - kIndicator - kGap, b->height());
    return QRect(kIndicator + kGap, 0, b->width() - kIndicator - kGap, b->height());
}

// taLeftJustify and any value not listed map to left alignment.
int AlignFlags(TAlignment a)
{
    switch (a) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void PaintToggle(QAbstractButton* b, const TFlatToggleLook& look, bool flat, bool radio, Qt::CheckState state)
{
    QPainter p(b);
    const QPalette& pal = b->palette();
    const bool enabled = b->isEnabled();
    const QColor mark = enabled ? pal.color(QPalette::Text) : BtnShadow(pal);

    if (look.ButtonStyle) {
        // Push-like buttons look pushed in while held down, and while checked or partly checked.
        const bool in = b->isDown() || state != Qt::Unchecked;
        p.fillRect(b->rect(), BtnFace(pal));
        int style = in ? (flat ? ffPressed : ffSunken) : (flat ? ffFlat : ffRaised);
        DrawFlatFrame(p, pal, BtnFace(pal), BtnShadow(pal), style, b->rect());
    } else {
        const QRect box = FlatToggleIndicatorRect(b, look);
        // Button-face fill while disabled or held down, window colour otherwise.
        const QColor fill = (!enabled || b->isDown()) ? BtnFace(pal) : WindowColor(pal);
        if (radio) {
            p.setRenderHint(QPainter::Antialiasing);
            // The half-pixel inset puts the 1-pixel antialiased pen on pixel centres, so the
            // circle edge is not smeared over two pixels.
            const QRectF e = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setBrush(fill);
            if (flat) {
                p.setPen(QPen(BtnShadow(pal), 1));
                p.drawEllipse(e);
            } else {
                p.setPen(Qt::NoPen);
                p.drawEllipse(e);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(BtnShadow(pal), 1));
                // Qt arc angles are in sixteenths of a degree: the shadow covers the upper-left
                // half from 45 to 225 degrees, and the highlight covers the lower-right half.
                p.drawArc(e, 45 * 16, 180 * 16);
                p.setPen(QPen(BtnHighlight(pal), 1));
                p.drawArc(e, 225 * 16, 180 * 16);
            }
            if (state == Qt::Checked) {
                p.setPen(Qt::NoPen);
                p.setBrush(mark);
                // A 4-pixel inset of the 13-pixel box leaves a 5-pixel dot.
                p.drawEllipse(QRectF(box).adjusted(4, 4, -4, -4));
            }
        } else {
            p.fillRect(box, fill);
            if (flat)
                DrawOutline(p, box, BtnShadow(pal));
            else
                DrawFlatFrame(p, pal, fill, BtnShadow(pal), ffSunken, box);
            if (state == Qt::Checked) {
                // A seven-pixel tick, three pixels thick.
                const int x = box.left() + 3, y = box.top() + 5;
                for (int i = 0; i < 7; ++i) {
                    // The top offset goes 0,1,2,1,0,-1,-2 over the seven columns, so the tick
                    // drops two pixels and then rises to two pixels above its start.
                    const int dy = i < 3 ? i : 4 - i;
                    p.fillRect(QRect(x + i, y + dy, 1, 3), mark);
                }
            } else if (state == Qt::PartiallyChecked) {
                // The mixed state is a 7x7 shaded square, 3 pixels inside the 13-pixel box.
                p.fillRect(box.adjusted(3, 3, -3, -3), BtnShadow(pal));
            }
        }
    }

    const QRect cr = CaptionRect(b, look);
    if (!b->text().isEmpty()) {
        const int flags = AlignFlags(look.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        p.setFont(b->font());
        // Push-like buttons move the caption one pixel when pushed in, to match their frame.
        const QRect shift = (look.ButtonStyle && (b->isDown() || state != Qt::Unchecked)) ? cr.translated(1, 1) : cr;
        if (!enabled) {
            p.setPen(BtnHighlight(pal));
            p.drawText(shift.translated(1, 1), flags, b->text());
            p.setPen(BtnShadow(pal));
        } else {
            p.setPen(pal.color(look.ButtonStyle ? QPalette::ButtonText : QPalette::WindowText));
        }
        p.drawText(shift, flags, b->text());
        if (b->hasFocus()) {
            QStyleOptionFocusRect fr;
            fr.initFrom(b);
            // The focus rectangle follows the unshifted caption bounds, widened by one pixel each
            // side and clipped to the widget; push-like buttons use an inset of the whole widget
            // instead.
            const QRect bound = p.boundingRect(cr, flags, b->text());
            fr.rect = look.ButtonStyle ? b->rect().adjusted(3, 3, -3, -3) : bound.adjusted(-1, 0, 1, 0) & b->rect();
            b->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, b);
        }
    }
}

} // namespace

// Centred vertically: a 17-pixel-high widget puts the box at y = 2; ButtonAlignment 1 puts it at
// the right edge.
QRect FlatToggleIndicatorRect(const QAbstractButton* b, const TFlatToggleLook& look)
{
    const int y = (b->height() - kIndicator) / 2;
    const int x = look.ButtonAlignment == 1 ? b->width() - kIndicator : 0;
    return QRect(x, y, kIndicator, kIndicator);
}

TmxFlatCheckBox::TmxFlatCheckBox(QWidget* parent)
    : TmxFlatCheckBox(QString(), parent)
{
}

TmxFlatCheckBox::TmxFlatCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
    , TFlatControl(this)
{
    setAttribute(Qt::WA_Hover);
}

void TmxFlatCheckBox::SetAlignment(TAlignment a) { m_look.Alignment = a; update(); }
// Values other than 1 are stored as 0, so the look only ever holds 0 or 1.
void TmxFlatCheckBox::SetButtonAlignment(int a) { m_look.ButtonAlignment = a == 1 ? 1 : 0; update(); }
void TmxFlatCheckBox::SetButtonStyle(bool v) { m_look.ButtonStyle = v; update(); }
QSize TmxFlatCheckBox::sizeHint() const { return ToggleSizeHint(this); }
QSize TmxFlatCheckBox::minimumSizeHint() const { return QSize(kIndicator, kIndicator); }
void TmxFlatCheckBox::paintEvent(QPaintEvent*) { PaintToggle(this, m_look, Flat(), false, checkState()); }
// Any point in the widget counts as a hit, so a click on blank space also toggles.
bool TmxFlatCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }
void TmxFlatCheckBox::enterEvent(QEnterEvent* e) { QCheckBox::enterEvent(e); OnMouseEnter(); }
void TmxFlatCheckBox::leaveEvent(QEvent* e) { QCheckBox::leaveEvent(e); OnMouseLeave(); }

TmxFlatRadioButton::TmxFlatRadioButton(QWidget* parent)
    : TmxFlatRadioButton(QString(), parent)
{
}

TmxFlatRadioButton::TmxFlatRadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent)
    , TFlatControl(this)
{
    setAttribute(Qt::WA_Hover);
}

void TmxFlatRadioButton::SetAlignment(TAlignment a) { m_look.Alignment = a; update(); }
void TmxFlatRadioButton::SetButtonAlignment(int a) { m_look.ButtonAlignment = a == 1 ? 1 : 0; update(); }
void TmxFlatRadioButton::SetButtonStyle(bool v) { m_look.ButtonStyle = v; update(); }
QSize TmxFlatRadioButton::sizeHint() const { return ToggleSizeHint(this); }
QSize TmxFlatRadioButton::minimumSizeHint() const { return QSize(kIndicator, kIndicator); }
void TmxFlatRadioButton::paintEvent(QPaintEvent*)
{
    // A radio button has no partly checked state, so only checked or unchecked is passed.
    PaintToggle(this, m_look, Flat(), true, isChecked() ? Qt::Checked : Qt::Unchecked);
}
bool TmxFlatRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }
void TmxFlatRadioButton::enterEvent(QEnterEvent* e) { QRadioButton::enterEvent(e); OnMouseEnter(); }
void TmxFlatRadioButton::leaveEvent(QEvent* e) { QRadioButton::leaveEvent(e); OnMouseLeave(); }

} // namespace kv
