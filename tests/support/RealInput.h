#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QTableView;
class QAbstractButton;
class QWidget;

namespace kv::test {

// Input as a user gives it: mouse events go to the top-level window at the
// control's mapped position, so Qt's own hit testing decides who gets them;
// keys go to the window and from there to its focus widget.

// Shows a top-level window and waits until it is active.
bool ShowActive(QWidget* window);

// Waits until a menu, list or window a click opens is shown; false when
// it did not show in good time.
bool WaitShown(QWidget* widget);

// A point of a control (its centre unless told) in its top-level window.
QPoint InWindow(const QWidget* control, std::optional<QPoint> local = std::nullopt);

void ClickAt(QWidget* control, std::optional<QPoint> local = std::nullopt,
             Qt::MouseButton button = Qt::LeftButton);
void DoubleClickAt(QWidget* control, std::optional<QPoint> local = std::nullopt);
// A click on a check box's box, at its left, where the caption can't take it.
void Tick(QAbstractButton* box);
void MoveMouseTo(QWidget* control, std::optional<QPoint> local = std::nullopt);
// A drag in steps: a press, moves and a release, each with `keys` held and
// sent to the control's top-level window. The moves carry the held button.
void PressAt(QWidget* control, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers keys = Qt::NoModifier);
void MoveHeldTo(QWidget* control, QPoint local, Qt::KeyboardModifiers keys = Qt::NoModifier);
void ReleaseAt(QWidget* control, QPoint local, Qt::MouseButton button, Qt::KeyboardModifiers keys = Qt::NoModifier);

// A key pressed and released in the control's top-level window.
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The focus widget now and after each of `presses` Tab keys.
std::vector<QWidget*> TabWalk(QWidget* window, size_t presses);
// Each character of the text as a key press.
void TypeText(QWidget* window, const QString& text);
// Each character of the text as a keyboard layout or input method delivers
// a character without a key code of its own (only its text), to the focused widget.
void TypeCharacters(const QString& text);
// Clicks into the edit, selects all its text and types over it. Fails the
// test, typing nothing, when the click does not give the edit the keys.
void TypeOver(QWidget* edit, const QString& text);
// Opens the drop-down with a click, waits for its list and picks entry
// `index` in it with the keys; false when the list did not open or close.
bool ChooseInCombo(QComboBox* combo, int index);
// A click on the centre of a table cell.
void ClickCell(QTableView* table, int row, int column);
// A key sent to the focused widget of the active window.
void PressFocusedKey(int key);

// Where mouse presses went while the recorder lives: the widget that each
// press was given to first (Qt's hit test), and every widget the last press
// was passed on to.
class PressRecorder {
public:
    PressRecorder();
    ~PressRecorder();
    PressRecorder(const PressRecorder&) = delete;
    PressRecorder& operator=(const PressRecorder&) = delete;

    std::vector<QPointer<QWidget>> receivers;
    std::vector<QPointer<QWidget>> lastPath;
    // True when the last press went to the control or into one of its parts.
    bool LastReached(const QWidget* control) const;

private:
    class Filter;
    Filter* m_filter;
};

// While it lives, every modal dialog that opens on top of the windows it was
// told to keep is rejected at once, so a click that opens a platform dialog
// (a file, colour or printer chooser) cannot stop a test. Records the class
// name of each dialog it closed.
class ModalDismisser {
public:
    explicit ModalDismisser(std::vector<QWidget*> keep = {});
    ~ModalDismisser();
    ModalDismisser(const ModalDismisser&) = delete;
    ModalDismisser& operator=(const ModalDismisser&) = delete;

    std::vector<std::string> dismissed;

private:
    class Watch;
    Watch* m_watch;
};

// What a control is for the click tests, and whether a click reached it:
// an edit takes the focus, a check or radio box toggles, a button reports
// its click, a list takes the clicked row, a slider moves, a drop-down opens.
struct ClickableControl {
    QWidget* widget = nullptr;
    std::string description;
};

// The visible controls of a window a user can click, in creation order;
// the parts of a control (a list's viewport, a spin edit's arrows) are not
// listed apart from it. `extra` says which widgets of the form's own kinds
// count as controls too.
std::vector<ClickableControl> ClickableControls(QWidget& window,
                                                const std::function<bool(QWidget*)>& extra = {});

// Clicks the control through its window and checks what the click did;
// empty when it reached the control, else what went wrong.
std::string ClickReaches(QWidget* control, std::optional<QPoint> at = std::nullopt,
                         const std::function<bool()>& reached = {});

// Clicks every control of a form, each in a fresh form from `open` (shown and
// active), and gives one line per control the click did not reach. A
// disabled control is first handed to `makeUsable` (real input that enables
// it, or true to pass it over as out of reach); `check` may give its own
// test for a control (empty to use the default of ClickReaches).
struct ClickEveryControlOptions {
    std::function<bool(QWidget*)> extra;
    std::function<bool(QWidget& form, QWidget* control)> makeUsable;
    std::function<std::string(QWidget* control)> check;
};
std::vector<std::string> ClickEveryControl(const std::function<QWidget*()>& open,
                                           const std::function<void()>& close,
                                           const ClickEveryControlOptions& options = {});

} // namespace kv::test
