/*
 * Drives widgets the way a user would: mouse events go to the control's top-level QWindow at the
 * control's point mapped into that window, and keys go to that window or to the focus widget, so
 * Qt's own routing picks the receiver. The click helpers first process pending events so that
 * layouts settle, then move the pointer over the target and click. ClickReaches pairs a click with
 * a PressRecorder, whose application-wide event filter logs which widget got each press, and with
 * a check of the effect that depends on the control's kind. ClickEveryControl counts a form's
 * controls once, then opens a fresh form for each control and clicks it under a ModalDismisser,
 * whose timer closes any modal widget that comes up.
 */
#include "support/RealInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace kv::test {

namespace {

// ModalDismisser's timer looks for an active modal widget at this interval, so a dialog opened by
// a click is closed within about this many milliseconds of the event loop running.
constexpr int kDismissPollMs = 10;
// How long a helper waits for what a click or key should bring about (a
// window active, a list shown, the focus taken): loaded machines are slow.
constexpr int kWaitMs = 10000;
// A click that should open a drop-down but may not: the click tests wait
// this long before calling it unreached.
constexpr int kPopupWaitMs = 3000;

// True once the widget or one of its parts holds the focus.
bool HoldsFocus(const QWidget* w)
{
    // Null when no widget has the focus; isAncestorOf counts a focused child, such as an inner
    // line edit, as the widget's own.
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Waits until the combo's list is shown and takes the keys.
bool WaitForComboList(QComboBox* combo, int timeoutMs)
{
    // The list counts as open only when its view is visible and its window is the active popup,
    // the one that gets the keys; being visible alone does not show that.
    QAbstractItemView* view = combo->view();
    return QTest::qWaitFor(
        [view] { return view->isVisible() && QApplication::activePopupWidget() == view->window(); }, timeoutMs);
}

// Events go to this native handle rather than to the widget, so that Qt's window-level hit test
// picks the receiver.
QWindow* WindowOf(QWidget* control)
{
    QWidget* top = control->window();
    return top->windowHandle();
}

// `extra` adds a form's own kinds to the fixed list; an empty function adds none.
bool IsControl(QWidget* w, const std::function<bool(QWidget*)>& extra)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QSlider*>(w) || (extra && extra(w));
}

// The text for fault lines is the class name, the text of a button, edit or combo when it has one,
// and the position relative to the parent, e.g. QPushButton "OK" at 10,20.
std::string Describe(QWidget* w)
{
    std::string d = w->metaObject()->className();
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    if (!text.isEmpty())
        d += " \"" + text.toStdString() + "\"";
    const QRect g = w->geometry();
    d += " at " + std::to_string(g.x()) + "," + std::to_string(g.y());
    return d;
}

// Where the style draws a slider's groove (above its ticks, say).
QRect GrooveOf(const QSlider& slider)
{
    // The option carries the slider's range, position, steps, ticks and direction, so that the
    // style lays out the groove as it does for the slider itself.
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    opt.subControls = QStyle::SC_All;
    opt.orientation = slider.orientation();
    opt.minimum = slider.minimum();
    opt.maximum = slider.maximum();
    opt.sliderPosition = slider.sliderPosition();
    opt.sliderValue = slider.value();
    opt.singleStep = slider.singleStep();
    opt.pageStep = slider.pageStep();
    opt.tickPosition = slider.tickPosition();
    opt.tickInterval = slider.tickInterval();
    // upsideDown holds when exactly one of these is true: inverted appearance, or a horizontal
    // right-to-left slider; when both are true they cancel out.
    opt.upsideDown = slider.invertedAppearance() != (slider.orientation() == Qt::Horizontal &&
                                                      slider.layoutDirection() == Qt::RightToLeft);
    return slider.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, &slider);
}

} // namespace

// Both activation calls are made; the result is false when the window was not active within
// kWaitMs.
bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, kWaitMs);
}

bool WaitShown(QWidget* widget)
{
    return QTest::qWaitFor([widget] { return widget->isVisible(); }, kWaitMs);
}

QPoint InWindow(const QWidget* control, std::optional<QPoint> local)
{
    // Without `local` the centre is used; mapTo goes through all parents, e.g. a 20x10 button at
    // 100,50 in its window gives 110,55.
    return control->mapTo(control->window(), local.value_or(control->rect().center()));
}

void ClickAt(QWidget* control, std::optional<QPoint> local, Qt::MouseButton button)
{
    // A layout still pending would move the control after we aimed at it.
    QApplication::processEvents();
    const QPoint at = InWindow(control, local);
    QWindow* window = WindowOf(control);
    // Over the control first, as a real pointer would be.
    QTest::mouseMove(window, at);
    // The click goes to the window, so whatever widget lies on top at that point takes it.
    QTest::mouseClick(window, button, Qt::NoModifier, at);
}

void Tick(QAbstractButton* box)
{
    ClickAt(box, QPoint(8, box->height() / 2));
}

void DoubleClickAt(QWidget* control, std::optional<QPoint> local)
{
    // As in ClickAt, pending events run first so that a layout cannot move the control after the
    // point is taken.
    QApplication::processEvents();
    const QPoint at = InWindow(control, local);
    QWindow* window = WindowOf(control);
    QTest::mouseMove(window, at);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

bool ChooseInCombo(QComboBox* combo, int index)
{
    // The list may open a while after the click (the style's animation); a
    // click that came while the list of a choice just made was still
    // closing opens nothing, so the box is clicked again while it stays shut.
    QElapsedTimer waited;
    waited.start();
    bool open = false;
    // Each round clicks only while the list is hidden, then waits up to a quarter of kWaitMs; the
    // deadline is checked between rounds, so about four rounds fit.
    while (!open && waited.elapsed() < kWaitMs) {
        if (!combo->view()->isVisible())
            ClickAt(combo);
        open = WaitForComboList(combo, kWaitMs / 4);
    }
    if (!open)
        return false;
    QAbstractItemView* view = combo->view();
    // The list takes no click right after it opened (a press and hold on
    // the box would choose at once), so the entry is reached by keys.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QWidget* popup = view->window();
    // True means only that the popup window hid, not that the combo's current index now equals
    // `index`.
    return QTest::qWaitFor([popup] { return !popup->isVisible(); }, kWaitMs);
}

void MoveMouseTo(QWidget* control, std::optional<QPoint> local)
{
    QTest::mouseMove(WindowOf(control), InWindow(control, local));
}

void PressAt(QWidget* control, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    QApplication::processEvents();
    const QPoint at = InWindow(control, local);
    QWindow* window = WindowOf(control);
    // A move with no button comes first and then the press, both with `keys` held, so the widget
    // sees the pointer arrive before the press.
    QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, keys, at);
    QTest::mouseEvent(QTest::MousePress, window, button, keys, at);
}

void MoveHeldTo(QWidget* control, QPoint local, Qt::KeyboardModifiers keys)
{
    // Unlike PressAt, pending events are not processed before the point is mapped.
    QTest::mouseEvent(QTest::MouseMove, WindowOf(control), Qt::NoButton, keys, InWindow(control, local));
}

void ReleaseAt(QWidget* control, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    QTest::mouseEvent(QTest::MouseRelease, WindowOf(control), button, keys, InWindow(control, local));
}

void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    // `window` may be any widget; the key goes to its top-level window's handle, and Qt passes it
    // on to that window's focus widget.
    QTest::keyClick(window->window()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

std::vector<QWidget*> TabWalk(QWidget* window, size_t presses)
{
    // The first entry is the focus before any Tab, so the result holds presses + 1 entries; an
    // entry is null where no widget had the focus.
    std::vector<QWidget*> walked{QApplication::focusWidget()};
    for (size_t k = 0; k < presses; ++k) {
        PressKey(window, Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    return walked;
}

void TypeText(QWidget* window, const QString& text)
{
    // Each QChar becomes one key code through toLatin1.
    for (const QChar ch : text)
        QTest::keyClick(window->window()->windowHandle(), ch.toLatin1());
}

void TypeCharacters(const QString& text)
{
    for (const QChar ch : text) {
        // The focus is looked up again before each character; typing stops at the first character
        // that finds no focus widget.
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        // Key_unknown with only the text set: the widget gets the character as text and has no key
        // code to go by.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
    }
}

void TypeOver(QWidget* edit, const QString& text)
{
    ClickAt(edit);
    // The keys go where the click put the focus: the edit, a part of it (a
    // spin box's line), or the widget it hands its focus to (an editable
    // combo box takes the focus for its line and passes the keys on).
    const auto takesKeys = [edit] { return edit->hasFocus() || HoldsFocus(edit); };
    if (!QTest::qWaitFor(takesKeys, kWaitMs)) {
        QWidget* focus = QApplication::focusWidget();
        ADD_FAILURE() << "The click did not give the keys to " << Describe(edit) << "; the focus is on "
                      << (focus ? Describe(focus) : std::string("nothing"))
                      << ", so \"" << text.toStdString() << "\" was not typed";
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    // Ctrl+A goes to the widget that took the focus, which may be the edit's inner line, so the
    // typed text replaces its contents instead of being inserted.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
}

void ClickCell(QTableView* table, int row, int column)
{
    // visualRect is in viewport coordinates, so the viewport is the widget clicked.
    ClickAt(table->viewport(), table->visualRect(table->model()->index(row, column)).center());
}

void PressFocusedKey(int key)
{
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, kWaitMs);
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QTest::keyClick(focus, static_cast<Qt::Key>(key));
    QApplication::processEvents();
}

// Installed on the application, so it sees the events of every object; it logs presses and
// double-clicks and lets every event through by returning false.
class PressRecorder::Filter : public QObject {
public:
    explicit Filter(PressRecorder* owner) : m_owner(owner) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // A press passed on to a parent arrives as a copy with the same
        // time stamp; a new time stamp is a new press.
        const auto stamp = static_cast<QMouseEvent*>(e)->timestamp();
        // Example: a press on a label in a frame reaches the label with a new stamp, adding a
        // receivers entry and resetting lastPath to [label]; passed on to the frame with the same
        // stamp, only lastPath grows, to [label, frame]. The empty check makes the first press
        // count even when its stamp equals the initial 0.
        if (m_owner->receivers.empty() || stamp != m_stamp) {
            m_owner->receivers.emplace_back(w);
            m_owner->lastPath.clear();
            m_stamp = stamp;
        }
        m_owner->lastPath.emplace_back(w);
        return false;
    }

private:
    PressRecorder* m_owner;
    quint64 m_stamp = 0;
};

// The filter is installed on qApp, so a QApplication must exist for the recorder's whole life.
PressRecorder::PressRecorder() : m_filter(new Filter(this)) { qApp->installEventFilter(m_filter); }

PressRecorder::~PressRecorder()
{
    qApp->removeEventFilter(m_filter);
    delete m_filter;
}

bool PressRecorder::LastReached(const QWidget* control) const
{
    // Entries are QPointers and become null when their widget is destroyed; a destroyed receiver
    // counts as not reached.
    if (receivers.empty() || !receivers.back())
        return false;
    const QWidget* r = receivers.back();
    // A press on a part, such as a combo's inner line edit, counts for the control.
    return r == control || control->isAncestorOf(r);
}

// A QObject so that its timer runs Poll from the event loop; polls happen only while events are
// processed, such as during a helper's waits or inside a modal dialog's own loop.
class ModalDismisser::Watch : public QObject {
public:
    Watch(ModalDismisser* owner, std::vector<QWidget*> keep) : m_owner(owner), m_keep(std::move(keep))
    {
        m_timer.setInterval(kDismissPollMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }

private:
    void Poll()
    {
        // No modal, or one in m_keep, is left alone; any other is recorded by class name, then
        // rejected when it is a QDialog and closed otherwise; one that stays open is recorded
        // again on the next poll.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || std::find(m_keep.begin(), m_keep.end(), modal) != m_keep.end())
            return;
        m_owner->dismissed.emplace_back(modal->metaObject()->className());
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    ModalDismisser* m_owner;
    std::vector<QWidget*> m_keep;
    QTimer m_timer;
};

// Polling starts at construction; deleting the Watch in the destructor stops its timer.
ModalDismisser::ModalDismisser(std::vector<QWidget*> keep) : m_watch(new Watch(this, std::move(keep))) {}

ModalDismisser::~ModalDismisser() { delete m_watch; }

std::vector<ClickableControl> ClickableControls(QWidget& window, const std::function<bool(QWidget*)>& extra)
{
    std::vector<ClickableControl> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Skips widgets that belong to another top-level window (a popup or child dialog of the
        // form), hidden ones, and ones that are not controls.
        if (w->window() != &window || !w->isVisibleTo(&window) || !IsControl(w, extra))
            continue;
        bool part = false;
        // A control with a control above it is a part of that one and is not listed, e.g. an
        // editable combo's line edit under the combo.
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            part = part || IsControl(p, extra);
        if (!part)
            controls.push_back({w, Describe(w)});
    }
    return controls;
}

std::string ClickReaches(QWidget* control, std::optional<QPoint> at, const std::function<bool()>& reached)
{
    const std::string what = Describe(control);
    if (!control->isEnabled())
        return what + ": disabled";
    // The click may destroy the control, e.g. a button that closes its form; the QPointer becomes
    // null then.
    QPointer<QWidget> guard(control);
    // The recorder lives until the function returns, so every press the click makes is logged.
    PressRecorder presses;
    bool effect = false;
    if (reached) {
        // With `reached` given, the caller's test alone decides the effect.
        ClickAt(control, at);
        effect = reached();
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        const bool before = b->isChecked();
        QSignalSpy clicked(b, &QAbstractButton::clicked);
        ClickAt(control, at);
        if (!guard)
            return what + ": gone after the click";
        if (b->isCheckable())
            effect = b->isChecked() != before || (qobject_cast<QRadioButton*>(b) && b->isChecked());
        else
            effect = clicked.count() == 1;
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        ClickAt(control, at);
        effect = WaitForComboList(combo, kPopupWaitMs);
        // Whatever popup is open after the check is closed with Escape, so that the next control
        // starts without one.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
            (void)QTest::qWaitFor([popup] { return !popup->isVisible(); }, kWaitMs);
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        QAbstractItemModel* model = view->model();
        const int rows = model ? model->rowCount(view->rootIndex()) : 0;
        if (rows == 0) {
            // With no rows, a click near the viewport's corner counts when the view takes the
            // focus.
            ClickAt(view->viewport(), QPoint(4, 4));
            effect = view->hasFocus();
        } else {
            // The last row, so that the click moves the current row.
            const QModelIndex last = model->index(rows - 1, 0, view->rootIndex());
            view->scrollTo(last);
            ClickAt(view->viewport(), view->visualRect(last).center());
            effect = view->currentIndex() == last;
        }
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        const int before = slider->value();
        // Away from the handle: a click on the groove pages toward it.
        const bool clickLow = before - slider->minimum() > slider->maximum() - before;
        const QRect groove = GrooveOf(*slider);
        const QPoint end = slider->orientation() == Qt::Horizontal
                               ? QPoint(clickLow ? groove.left() + 1 : groove.right() - 1, groove.center().y())
                               : QPoint(groove.center().x(), clickLow ? groove.bottom() - 1 : groove.top() + 1);
        // A caller's `at` replaces the groove end.
        ClickAt(control, at.value_or(end));
        effect = slider->value() != before;
    } else {
        ClickAt(control, at);
        effect = control->hasFocus();
    }
    // Checked before the effect: a press that reached another widget is reported with that widget
    // even when the effect test passed.
    if (!presses.LastReached(control)) {
        QWidget* r = presses.receivers.empty() ? nullptr : presses.receivers.back().data();
        return what + ": the press went to " + (r ? Describe(r) : std::string("nothing"));
    }
    // An edit must also hold the focus; the test is skipped when the click destroyed it.
    if (qobject_cast<QLineEdit*>(control) && guard && !control->hasFocus())
        return what + ": reached but took no focus";
    if (!effect)
        return what + ": reached but did nothing";
    return {};
}

std::vector<std::string> ClickEveryControl(const std::function<QWidget*()>& open,
                                           const std::function<void()>& close,
                                           const ClickEveryControlOptions& options)
{
    std::vector<std::string> faults;
    // The first open only counts the controls; with a count of zero that is the only line and the
    // loop does not run.
    size_t count = ClickableControls(*open(), options.extra).size();
    close();
    if (count == 0)
        faults.push_back("no control to click");
    // Control k is found by its index in each fresh form's list, so every open must give the same
    // count; a different count ends the run.
    for (size_t k = 0; k < count; ++k) {
        QWidget* form = open();
        const std::vector<ClickableControl> controls = ClickableControls(*form, options.extra);
        if (controls.size() != count) {
            faults.push_back("the form changed its controls");
            close();
            break;
        }
        QWidget* control = controls[k].widget;
        // A disabled control is passed to makeUsable; with none, or a false answer, it is
        // reported, and one still disabled after a true answer is passed over without a line.
        if (!control->isEnabled() && !(options.makeUsable && options.makeUsable(*form, control))) {
            faults.push_back(controls[k].description + ": never usable");
            close();
            continue;
        }
        if (control->isEnabled()) {
            // Nothing is kept, so while the check runs any active modal widget is dismissed,
            // whichever window it is.
            ModalDismisser dismiss;
            const std::string fault = options.check ? options.check(control) : ClickReaches(control);
            if (!fault.empty())
                faults.push_back(fault);
        }
        close();
    }
    return faults;
}

} // namespace kv::test
