/*
 * Provides a numeric edit with a two-arrow spin button. TSpinArrowButton paints an arrow glyph
 * through TButtonGlyph inside its own flat frame; TmxSpinButton stacks two of them, moves the
 * focus to its focus control before each step, and turns presses and keys into upClick and
 * downClick. TmxFlatFloatSpinEdit formats values with the locale's decimal separator and a fixed
 * number of decimals, filters each typed character through KeyAccepted, and steps on arrow clicks
 * and keys. When the focus leaves, Validate checks the text; a refused text restores the value
 * held on entry, and s_reclaiming with a zero-delay timer takes the focus back.
 */
#include "controls/FlatFloatSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

#include "core/Numbers.h"

namespace kv {

namespace {

// The edit that is taking the focus back after a refused text. While it is
// set, other spin edits losing the focus skip their own check, so two invalid
// edits cannot throw the focus back and forth.
TmxFlatFloatSpinEdit* s_reclaiming = nullptr;

} // namespace

namespace {

// Size of the triangle drawn into BuiltInArrow's image.
constexpr int kArrowWidth = 5;
constexpr int kArrowHeight = 3;

// The built-in arrow: a small solid triangle on the glyph's transparent colour
// (its bottom-left pixel), with a blank border.
QImage BuiltInArrow(bool up)
{
    // A 7x5 image filled with the transparent colour, so TButtonGlyph removes everything but the
    // triangle. Up arrow: row 0 has half-width 0, one pixel at column 3; row 2 has half-width 2,
    // columns 1 to 5.
    QImage img(kArrowWidth + 2, kArrowHeight + 2, QImage::Format_RGB32);
    img.fill(QColor(0x80, 0x80, 0x00));
    for (int row = 0; row < kArrowHeight; ++row) {
        const int half = up ? row : kArrowHeight - 1 - row;
        for (int x = -half; x <= half; ++x)
            img.setPixelColor(1 + kArrowWidth / 2 + x, 1 + row, Qt::black);
    }
    return img;
}

} // namespace

TSpinArrowButton::TSpinArrowButton(bool up, QWidget* parent)
    : QAbstractButton(parent)
    , TFlatControl(this)
    , m_up(up)
{
    // No focus for the arrows themselves, so a click does not take it from the edit; auto-repeat
    // makes `pressed` fire again while held.
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(true);
    setAttribute(Qt::WA_Hover);
    m_glyph.SetGlyph(BuiltInArrow(m_up));
    // The 7x5 image is not a whole multiple of its height, so SetGlyph keeps the count; setting it
    // to 1 makes it fixed at one cell.
    m_glyph.SetNumGlyphs(1);
}

void TSpinArrowButton::SetGlyph(const QImage& img)
{
    // A null image brings back the built-in arrow rather than leaving no glyph.
    if (img.isNull()) {
        m_glyph.SetGlyph(BuiltInArrow(m_up));
        m_glyph.SetNumGlyphs(1);
    } else {
        m_glyph.SetGlyph(img);
    }
    update();
}

void TSpinArrowButton::SetNumGlyphs(int n)
{
    m_glyph.SetNumGlyphs(n);
    update();
}

void TSpinArrowButton::SetFocusMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

void TSpinArrowButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), BtnFace(pal));
    int style = ffNone;
    // Pressed looks sunken, or pressed when flat; a non-flat arrow is raised; a flat arrow is
    // raised only under the mouse while enabled.
    if (isDown())
        style = Flat() ? ffPressed : ffSunken;
    else if (!Flat())
        style = ffRaised;
    else if (MouseInControl() && isEnabled())
        style = ffRaisedInner;
    DrawFlatFrame(p, pal, BtnFace(pal), BtnShadow(pal), style, rect());

    const int off = isDown() ? 1 : 0;
    // Arrows only have up, down and disabled looks; there is no held-down state.
    const TButtonState state = !isEnabled() ? bsDisabled : isDown() ? bsDown : bsUp;
    const QImage glyph = m_glyph.StateImage(state, pal);
    if (!glyph.isNull())
        p.drawImage(QPoint((width() - glyph.width()) / 2 + off, (height() - glyph.height()) / 2 + off), glyph);
    // The dotted rectangle shows which arrow the keyboard acts on.
    if (m_marked) {
        QPen pen(pal.color(QPalette::ButtonText), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TSpinArrowButton::enterEvent(QEnterEvent* e)
{
    QAbstractButton::enterEvent(e);
    OnMouseEnter();
}

void TSpinArrowButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    OnMouseLeave();
}

TmxSpinButton::TmxSpinButton(QWidget* parent)
    : QWidget(parent)
    , m_up(new TSpinArrowButton(true, this))
    , m_down(new TSpinArrowButton(false, this))
{
    // A tab stop, but a click gives the focus to FocusControl.
    setFocusPolicy(Qt::TabFocus);
    resize(kDefaultWidth, kDefaultHeight);
    // `pressed` comes once on the press and again at every repeat.
    connect(m_up, &QAbstractButton::pressed, this, [this] { Pressed(true); });
    connect(m_down, &QAbstractButton::pressed, this, [this] { Pressed(false); });
}

void TmxSpinButton::SetFlat(bool flat)
{
    m_up->SetFlat(flat);
    m_down->SetFlat(flat);
}

void TmxSpinButton::resizeEvent(QResizeEvent*)
{
    // The arrows are at least kDefaultWidth wide even when the widget is narrower. They overlap by
    // one pixel: a 21-pixel height gives up 0..9 and down from row 9 with height 12.
    const int w = std::max(width(), kDefaultWidth);
    const int upH = height() / 2;
    m_up->setGeometry(0, 0, w, upH);
    m_down->setGeometry(0, upH - 1, w, height() - upH + 1);
}

void TmxSpinButton::Pressed(bool up)
{
    // The pressed arrow becomes the one the keyboard acts on, and the focus moves before the click
    // signal is sent.
    SetFocusedButton(up);
    auto canTake = [](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible();
    };
    // The focus goes to the focus control if one is set and it takes tab focus, is enabled and is
    // visible; otherwise it goes to the spin button itself under the same rules.
    if (m_focusControl && canTake(m_focusControl)) {
        if (!m_focusControl->hasFocus())
            m_focusControl->setFocus(Qt::OtherFocusReason);
    } else if (canTake(this) && !hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    Click(up);
}

void TmxSpinButton::Click(bool up)
{
    if (up)
        emit upClick();
    else
        emit downClick();
}

void TmxSpinButton::SetFocusedButton(bool up)
{
    m_focusedUp = up;
    UpdateMarks();
}

void TmxSpinButton::UpdateMarks()
{
    // Marks are shown only while the spin button itself has the focus, so they vanish when the
    // focus moves to the edit.
    const bool focused = hasFocus();
    m_up->SetFocusMarked(focused && m_focusedUp);
    m_down->SetFocusMarked(focused && !m_focusedUp);
}

void TmxSpinButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up and Down choose the arrow first and click only when it is enabled; the key is
        // accepted either way, so it never reaches the parent.
        const bool up = e->key() == Qt::Key_Up;
        SetFocusedButton(up);
        if (FocusedButton()->isEnabled())
            Click(up);
        e->accept();
        return;
    }
    case Qt::Key_Space:
        // Space repeats the currently chosen arrow.
        if (FocusedButton()->isEnabled())
            Click(m_focusedUp);
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void TmxSpinButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    UpdateMarks();
}

void TmxSpinButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    UpdateMarks();
}

TmxFlatFloatSpinEdit::TmxFlatFloatSpinEdit(QWidget* parent)
    : TmxFlatEdit(parent)
    , m_button(new TmxSpinButton(this))
{
    // Only the first character of the default locale's separator is used, with '.' when the locale
    // gives none.
    const QString point = QLocale().decimalPoint();
    m_sep = point.isEmpty() ? QChar('.') : point.at(0);
    m_button->SetFocusControl(this);
    m_button->setCursor(Qt::ArrowCursor);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text starts as the minimum, which is also the recorded entry value.
    setText(Format(m_min));
    m_entryValue = m_min;
    resize(kDefaultWidth, sizeHint().height());
    connect(m_button, &TmxSpinButton::upClick, this, [this] { Step(true); });
    connect(m_button, &TmxSpinButton::downClick, this, [this] { Step(false); });
    // Typing reaches userChanged through textEdited; steps, Escape and the separator and minus
    // shortcuts change the text with setText, which does not send textEdited, so they emit
    // userChanged themselves.
    connect(this, &QLineEdit::textEdited, this, &TmxFlatFloatSpinEdit::userChanged);
}

TmxFlatFloatSpinEdit::~TmxFlatFloatSpinEdit()
{
    // Clearing the shared pointer keeps other edits from skipping their checks for an edit that no
    // longer exists.
    if (s_reclaiming == this)
        s_reclaiming = nullptr;
}

QSize TmxFlatFloatSpinEdit::sizeHint() const
{
    const QSize base = TmxFlatEdit::sizeHint();
    // The height leaves room for the spin button plus its 2-pixel inset above and below.
    return QSize(kDefaultWidth, std::max(base.height(), TmxSpinButton::kDefaultHeight + 4));
}

QString TmxFlatFloatSpinEdit::Format(double v) const
{
    // With 2 decimals, 3.14159 becomes "3.14", and with ',' as separator "3,14".
    QString s = QString::number(v, 'f', m_decimals);
    if (m_sep != QChar('.'))
        s.replace(QChar('.'), m_sep);
    return s;
}

bool TmxFlatFloatSpinEdit::Parse(const QString& s, double& v) const
{
    QString t = s;
    // With ',' as the separator a '.' is refused, so "3.5" fails and "3,5" is read as 3.5;
    // infinite and NaN results are refused as well.
    if (m_sep != QChar('.')) {
        if (t.contains(QChar('.')))
            return false;
        t.replace(m_sep, QChar('.'));
    }
    const std::optional<double> r = ParseDouble(t.toStdString());
    if (!r || !std::isfinite(*r))
        return false;
    v = *r;
    return true;
}

double TmxFlatFloatSpinEdit::Value() const
{
    double v = 0;
    // Text that cannot be read, an empty one included, counts as the minimum.
    return Parse(text(), v) ? v : m_min;
}

void TmxFlatFloatSpinEdit::SetValue(double v)
{
    // An overflowing step (possible with equal bounds) leaves the text alone.
    if (!std::isfinite(v))
        return;
    // setText does not send textEdited, so a value set in code does not emit userChanged.
    setText(Format(CheckValue(v)));
}

double TmxFlatFloatSpinEdit::CheckValue(double v) const
{
    // Equal bounds mean no limit at all: with both at 0 any value passes unchanged.
    if (m_min != m_max) {
        if (v < m_min)
            return m_min;
        if (v > m_max)
            return m_max;
    }
    return v;
}

void TmxFlatFloatSpinEdit::SetMinValue(double v)
{
    if (v == m_min)
        return;
    m_min = v;
    // Each bound drags the other along: with range 0..10, SetMinValue(20) gives 20..20, which
    // CheckValue treats as unbounded. The text is not re-clamped here.
    if (m_min > m_max)
        m_max = m_min;
}

void TmxFlatFloatSpinEdit::SetMaxValue(double v)
{
    if (v == m_max)
        return;
    m_max = v;
    if (m_max < m_min)
        m_min = m_max;
}

void TmxFlatFloatSpinEdit::SetDecimals(int d)
{
    // The value is read with the old decimal count before the count changes, then shown with the
    // new one, limited to 0..kMaxDecimals.
    const double v = Value();
    m_decimals = std::clamp(d, 0, kMaxDecimals);
    SetValue(v);
}

void TmxFlatFloatSpinEdit::SetEditorEnabled(bool v)
{
    m_editorEnabled = v;
    // Dropping text is refused too when typing is off.
    setAcceptDrops(v);
}

void TmxFlatFloatSpinEdit::UpClick()
{
    // A read-only edit beeps instead of stepping; an unreadable text steps from the minimum
    // because Value falls back to it.
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    SetValue(Value() + m_increment);
}

void TmxFlatFloatSpinEdit::DownClick()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    SetValue(Value() - m_increment);
}

void TmxFlatFloatSpinEdit::Step(bool up)
{
    const QString before = text();
    if (up)
        UpClick();
    else
        DownClick();
    // userChanged fires only when the text changes, so a step held at a bound sends nothing.
    if (text() != before)
        emit userChanged();
}

// Builds `n`, the text as it would be with the selection, or the caret position, replaced by the
// key, and refuses anything against these rules: only digits, '-', 'e'/'E' and the separator; '-',
// exponent letter and separator at most once; '-' only when the minimum is negative, and only at
// the front; the separator only with decimals. Example: 2 decimals, text "1,25", caret at the end,
// key '5' gives "1,255", which is refused.
bool TmxFlatFloatSpinEdit::KeyAccepted(QChar key, QString& n) const
{
    const bool isDigit = key >= QChar('0') && key <= QChar('9');
    const bool isMinus = key == QChar('-');
    const bool isExp = key == QChar('E') || key == QChar('e');
    const bool isSep = key == m_sep;
    if (!isDigit && !isMinus && !isExp && !isSep)
        return false;

    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLen = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    QString t = text();
    t.remove(selStart, selLen);
    // Duplicates are checked in the text with the selection removed, so a selected separator can
    // be typed over with a new one.
    if ((isMinus || isExp || isSep) && t.contains(key))
        return false;
    if (isMinus && !(m_min < 0))
        return false;
    if (isSep && m_decimals == 0)
        return false;

    n = t;
    n.insert(selStart, key);
    const qsizetype sepAt = n.indexOf(m_sep);
    // Every character after the separator counts toward the decimals limit, an exponent included.
    if (sepAt >= 0 && n.size() - sepAt - 1 > m_decimals)
        return false;
    const qsizetype minusAt = n.indexOf(QChar('-'));
    if (minusAt > 0)
        return false;
    return true;
}

void TmxFlatFloatSpinEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrow keys step only when typing is enabled; they are accepted either way, so the
        // caret does not move.
        if (m_editorEnabled)
            Step(e->key() == Qt::Key_Up);
        e->accept();
        return;
    case Qt::Key_Escape: {
        const QString before = text();
        // Escape restores the value held when the focus arrived, then passes the key on so a
        // dialog can still cancel.
        SetValue(m_entryValue);
        selectAll();
        if (text() != before)
            emit userChanged();
        // Left to the dialog (Cancel).
        e->ignore();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No line break; the dialog's default button still sees the key.
        e->ignore();
        return;
    default:
        break;
    }

    // With typing off, every other key is swallowed, including the caret and deletion keys.
    if (!m_editorEnabled) {
        e->accept();
        return;
    }

    const QString typed = e->text();
    // Non-printing keys such as Backspace and Delete go to the line edit unfiltered.
    if (typed.isEmpty() || !typed.at(0).isPrint()) {
        TmxFlatEdit::keyPressEvent(e);
        return;
    }
    QString n;
    // Multi-character input, a read-only edit and refused characters are swallowed without effect.
    if (typed.size() != 1 || isReadOnly() || !KeyAccepted(typed.at(0), n)) {
        e->accept();
        return;
    }
    // A lone separator becomes "0,0" with the last 0 selected, so the next digit replaces it; a
    // lone minus becomes "-0" with the 0 selected.
    if (n == QString(m_sep)) {
        setText(QStringLiteral("0") + m_sep + QStringLiteral("0"));
        setSelection(2, 1);
        emit userChanged();
    } else if (n == QStringLiteral("-")) {
        setText(QStringLiteral("-0"));
        setSelection(1, 1);
        emit userChanged();
    } else {
        TmxFlatEdit::keyPressEvent(e);
    }
}

void TmxFlatFloatSpinEdit::focusInEvent(QFocusEvent* e)
{
    TmxFlatEdit::focusInEvent(e);
    // Arriving focus ends any reclaim by this edit, so the pending timer does nothing.
    if (s_reclaiming == this)
        s_reclaiming = nullptr;
    // Focus by mouse keeps the caret where the click put it; any other arrival selects everything.
    if (e->reason() != Qt::MouseFocusReason)
        selectAll();
    // Recorded for Escape and for the restore after a refused text.
    m_entryValue = Value();
}

void TmxFlatFloatSpinEdit::focusOutEvent(QFocusEvent* e)
{
    TmxFlatEdit::focusOutEvent(e);
    // Switching windows or opening a menu is not leaving the control.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    // A hidden edit is not checked, and nor is any edit while another one is taking the focus
    // back, so two bad edits cannot bounce the focus.
    if (!isVisible() || (s_reclaiming && s_reclaiming != this))
        return;
    Validate();
}

void TmxFlatFloatSpinEdit::Validate()
{
    const QString s = text();
    double v = m_min;
    // An empty text is taken as the minimum. An accepted value is shown again in full format: with
    // 2 decimals, "3,1" becomes "3,10". The range test here is always strict, equal bounds
    // included.
    if ((s.isEmpty() || Parse(s, v)) && v >= m_min && v <= m_max) {
        setText(Format(v));
        return;
    }
    emit error();
    SetValue(m_entryValue);
    selectAll();
    s_reclaiming = this;
    // The zero delay lets the current focus change finish before the focus is taken back; the
    // timer does nothing once the reclaim is cleared, and it is bound to this edit so it is
    // dropped if the edit is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (s_reclaiming != this)
            return;
        setFocus(Qt::OtherFocusReason);
        s_reclaiming = nullptr;
    });
}

void TmxFlatFloatSpinEdit::resizeEvent(QResizeEvent* e)
{
    TmxFlatEdit::resizeEvent(e);
    const int bw = TmxSpinButton::kDefaultWidth;
    // The spin button sits 2 pixels inside the right edge, and the right text margin keeps typed
    // text clear of it.
    m_button->setGeometry(width() - bw - 2, 2, bw, std::max(height() - 4, 0));
    setTextMargins(3, 2, bw + 4, 2);
}

void TmxFlatFloatSpinEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    if (!m_editorEnabled) {
        // With typing off, actions that would change the text are disabled by their standard
        // object names; copy and select all remain.
        for (QAction* a : menu->actions()) {
            const QString name = a->objectName();
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")
                || name == QLatin1String("edit-delete") || name == QLatin1String("edit-undo")
                || name == QLatin1String("edit-redo"))
                a->setEnabled(false);
        }
    }
    // The menu deletes itself when closed, since popup() returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TmxFlatFloatSpinEdit::FlatChanged()
{
    // Passes the edit's flat setting on to both arrows of its spin button.
    m_button->SetFlat(Flat());
}

} // namespace kv
