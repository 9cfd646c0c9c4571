#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kv::test {

// Runs `act` on the modal dialog of type T once it is open and active
// (polled: the click that opens it may let the events in before the dialog
// exists, and keys go to the active window).
template <typename T>
void WhenModalOpens(QTimer& poll, const std::function<void(T&)>& act)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll, act] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dlg && dlg->isVisible() && dlg->isActiveWindow()) {
            poll.stop();
            act(*dlg);
        }
    });
    poll.start(20);
}

} // namespace kv::test
