/*
 * Test checks that a shown Qt form and its window look whole, plus screenshots for a look by eye.
 * LayoutFaults walks the form's visible controls for captions wider than their control and for
 * siblings that overlap. WindowFaults compares the window's expected frame with its screen's
 * available area and its width with its title bar. CheckFormLayout shows the form active, runs
 * both checks, saves a picture when KV_SCREENSHOT_DIR is set, and closes the form.
 */
#include "support/FormLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/ui/WindowPlacement.h"
#include "support/RealInput.h"

namespace kv::test {

namespace {
// Room added to a push button's caption width: with a caption 50 pixels wide, a push button
// narrower than 58 is reported cut off.
constexpr int kButtonPadding = 8;
} // namespace

std::vector<std::string> LayoutFaults(QWidget& form)
{
    std::vector<std::string> faults;
    // findChildren searches recursively, so this also holds grandchildren; the filter below drops
    // those under a window of their own.
    QList<QWidget*> widgets = form.findChildren<QWidget*>();
    // A window the form owns (a dialog it opened) is a form of its own.
    widgets.removeIf([&form](QWidget* w) {
        // Walks from the widget up to the form, the widget itself included, so a dialog and
        // everything inside it are both dropped.
        for (QWidget* p = w; p && p != &form; p = p->parentWidget())
            if (p->isWindow())
                return true;
        return false;
    });
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(&form))
            continue;
        QString caption;
        int needed = 0;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            caption = l->text();
            needed = l->sizeHint().width();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A button needs its caption and a little room on either side
            // (check boxes also their box, which their size hint holds).
            caption = b->text();
            needed = qobject_cast<QPushButton*>(w) ? b->fontMetrics().horizontalAdvance(caption) + kButtonPadding
                                                   : b->sizeHint().width();
        }
        // Controls that are neither labels nor buttons keep an empty caption, as do captionless
        // ones, so they are never reported cut off.
        if (!caption.isEmpty() && w->width() < needed)
            faults.push_back("cut off: " + caption.toStdString() + " (" + std::to_string(w->width()) + " < " +
                             std::to_string(needed) + ")");
    }
    // Each pair once; only siblings are compared, because geometry() is in the parent's
    // coordinates and rectangles of different parents cannot be compared.
    for (int i = 0; i < widgets.size(); ++i)
        for (int j = i + 1; j < widgets.size(); ++j) {
            QWidget* a = widgets[i];
            QWidget* b = widgets[j];
            if (a->parentWidget() != b->parentWidget() || !a->isVisibleTo(&form) || !b->isVisibleTo(&form))
                continue;
            // The parts of a combined control (a combo's own edit, the arrows of
            // a spin pair, which share a line) are not siblings of the form's controls.
            if (qobject_cast<QComboBox*>(a->parentWidget()) || a->parentWidget()->inherits("kv::TmxSpinButton"))
                continue;
            // Rectangles that only touch do not intersect: 0,0 10x10 and 10,0 10x10 share no pixel
            // and pass.
            if (a->geometry().intersects(b->geometry()))
                faults.push_back("overlap: " + a->objectName().toStdString() + "[" + a->metaObject()->className() +
                                 "] and " + b->objectName().toStdString() + "[" + b->metaObject()->className() + "]");
        }
    return faults;
}

std::vector<std::string> WindowFaults(QWidget& window)
{
    std::vector<std::string> faults;
    const QRect area = AvailableArea(window);
    const QRect frame = ExpectedFrame(window);
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    if (!area.contains(frame))
        faults.push_back("off the screen: " + window.objectName().toStdString() + " at " + text(frame) +
                         " outside " + text(area));
    // A window as wide as the free area is not blamed for a title that could not fit anyway: with
    // a 600-pixel title bar and a 500-wide area, a 500-wide window passes.
    if (window.width() < TitleBarWidth(window) && window.width() < area.width())
        faults.push_back("title cut off: " + window.windowTitle().toStdString() + " (" +
                         std::to_string(window.width()) + " < " + std::to_string(TitleBarWidth(window)) + ")");
    return faults;
}

void ClickThroughWindow(QWidget& control)
{
    QWidget* top = control.window();
    // The point is mapped into the top-level window's coordinates because the event goes to the
    // window handle, not to the control.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control.mapTo(top, control.rect().center()));
}

void SaveScreenIfAsked(const std::string& name)
{
    const QByteArray dir = qgetenv("KV_SCREENSHOT_DIR");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (dir.isEmpty() || !screen)
        return;
    // The window manager frames and draws the windows a moment later.
    QTest::qWait(500);
    // grabWindow(0) takes the whole screen, frames and other windows included.
    screen->grabWindow(0).save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromStdString(name) + QStringLiteral(".png")));
}

void SaveScreenshotIfAsked(QWidget& form, const std::string& name)
{
    const QByteArray dir = qgetenv("KV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // grab() renders only the widget, without the window manager's frame.
    form.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromStdString(name) + QStringLiteral(".png")));
}

void CheckFormLayout(QWidget& form, const std::string& name, int language)
{
    // A failing ASSERT returns from this function, so nothing else is checked and the form stays
    // open.
    ASSERT_TRUE(ShowActive(&form)) << name;
    EXPECT_FALSE(form.windowTitle().isEmpty()) << name;
    // Comparing with an empty vector makes a failure print every fault line.
    EXPECT_EQ(LayoutFaults(form), std::vector<std::string>{}) << name;
    EXPECT_EQ(WindowFaults(form), std::vector<std::string>{}) << name;
    // Language 0 gives "-de", any other value "-en".
    SaveScreenshotIfAsked(form, name + (language == 0 ? "-de" : "-en"));
    form.close();
}

} // namespace kv::test
