/*
 * Waits in a nested event loop until the session window is closed for good or destroyed. Switches
 * the main window's own controls off and on again.
 */
#include "timing/ui/SessionWindowUse.h"

#include <QEventLoop>

#include "timing/ui/TimingSessionDialog.h"

namespace kv {

void WaitForSessionWindowClose(TTimingSessionDialog& window)
{
    // Once the close mode is set, the close signal has already fired, so the loop would never be
    // quit.
    if (window.CloseMode() != kCloseModeNone)
        return;
    QEventLoop loop;
    QObject::connect(&window, &TTimingSessionDialog::sessionWindowClosed, &loop, &QEventLoop::quit);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void TMainWindowControls::SetEnabled(bool enabled)
{
    if (enabled) {
        for (const QPointer<QWidget>& w : m_disabled)
            if (w)
                w->setEnabled(true);
        m_disabled.clear();
        return;
    }
    // Only direct children that are enabled and are not windows get switched off and remembered. A
    // control that was already off stays off when they are switched back on.
    for (QWidget* w : m_owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isEnabled()) {
            w->setEnabled(false);
            m_disabled.emplace_back(w);
        }
}

} // namespace kv
