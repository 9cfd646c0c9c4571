/*
 * Shared helpers for the control tests. TestPalette turns a TestColors set into a palette with the
 * same colour in every colour group. SendMouse, SendEnter and SendLeave deliver synthetic events
 * straight to one widget through QApplication::sendEvent, with no shown or focused window needed.
 * CaseName turns a readable case label into a parameter name GoogleTest accepts.
 */
#include "controls/ControlsTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cctype>

namespace kv::test {

QPalette TestPalette(const TestColors& c)
{
    QPalette pal;
    // All three groups get the same colours, so a probe on a disabled control or one in an
    // inactive window still compares against the plain TestColors values.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Button, c.Button);
        pal.setColor(group, QPalette::Dark, c.Dark);
        pal.setColor(group, QPalette::Light, c.Light);
        pal.setColor(group, QPalette::Midlight, c.Midlight);
        pal.setColor(group, QPalette::Shadow, c.Shadow);
        pal.setColor(group, QPalette::Base, c.Base);
        pal.setColor(group, QPalette::Window, c.Window);
        pal.setColor(group, QPalette::Text, c.Text);
        // WindowText reuses Text and HighlightedText reuses Base, so ten colours cover twelve
        // roles.
        pal.setColor(group, QPalette::WindowText, c.Text);
        pal.setColor(group, QPalette::ButtonText, c.ButtonText);
        pal.setColor(group, QPalette::Highlight, c.Highlight);
        pal.setColor(group, QPalette::HighlightedText, c.Base);
    }
    return pal;
}

void SendMouse(QWidget* w, int type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(static_cast<QEvent::Type>(type), QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void SendEnter(QWidget* w)
{
    const QPointF p(1, 1);
    QEnterEvent e(p, p, QPointF(w->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(w, &e);
}

void SendLeave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

std::string CaseName(std::string name)
{
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

} // namespace kv::test
