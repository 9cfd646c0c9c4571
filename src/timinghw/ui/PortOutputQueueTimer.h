#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace kv {

class TPortOutputQueue;

// Writes the due changes of the pending-output queue while no session
// loop does (a program-start signal's reset, a lights preview, an editor's
// test pulse). It runs all the time on the GUI thread; inside a session it
// merely does what the session's own pass does.
class TPortOutputQueueTimer final : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 20;

    // `queue` is asked for on every tick, so a queue made afresh is followed.
    TPortOutputQueueTimer(std::function<TPortOutputQueue&()> queue, QObject* parent);

private:
    void Tick();

    std::function<TPortOutputQueue&()> m_queue;
    QTimer* m_timer;
};

} // namespace kv
