/*
 * Drives the pending-output queue from a repeating timer: every kIntervalMs the queue getter is
 * called afresh and, when the queue holds any entries, its due changes are processed.
 */
#include "timinghw/ui/PortOutputQueueTimer.h"

#include <QTimer>

#include "core/ui/GuardedCall.h"
#include "timinghw/PortOutputQueue.h"

namespace kv {

TPortOutputQueueTimer::TPortOutputQueueTimer(std::function<TPortOutputQueue&()> queue, QObject* parent)
    : QObject(parent), m_queue(std::move(queue)), m_timer(new QTimer(this))
{
    m_timer->setInterval(kIntervalMs);
    ConnectGuarded(m_timer, &QTimer::timeout, this, &TPortOutputQueueTimer::Tick);
    m_timer->start();
}

void TPortOutputQueueTimer::Tick()
{
    TPortOutputQueue& queue = m_queue();
    // An empty queue is skipped without calling ProcessDue.
    if (queue.Count() > 0)
        queue.ProcessDue();
}

} // namespace kv
