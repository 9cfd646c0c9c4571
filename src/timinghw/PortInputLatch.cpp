/*
 * Latches rising edges of port-pin sensors, so the session loop sees each activation even when it
 * polls late. A reader thread calls Sample again and again. Sample reads each distinct port once,
 * finds inactive-to-active changes per pin, and hands them, with the levels, to mutex-guarded
 * state. The loop then calls Take to pop queued activation times or to get the activity still
 * going on. TPortReaderThread starts sampling when it is built and holds the latch by reference,
 * so it must be stopped or destroyed before the latch goes away.
 */
#include "timinghw/PortInputLatch.h"

#include <algorithm>

#include "core/Clock.h"
#include "timinghw/PortAccess.h"

namespace kv {

namespace {

bool Watchable(const TPortPin& pin)
{
    // A pin counts only with a nonzero mask and a port that fits a 16-bit address; other pins are
    // never read and never reported active.
    return pin.Mask != 0 && pin.Port >= 0 && pin.Port <= 0xFFFF;
}

} // namespace

TPortInputLatch::TPortInputLatch(std::vector<TPortPin> pins, TReadPort read)
    : m_pins(std::move(pins)), m_read(std::move(read)), m_seen(m_pins.size()), m_state(m_pins.size())
{
    for (const TPortPin& pin : m_pins) {
        if (!Watchable(pin))
            continue;
        const auto port = static_cast<uint16_t>(pin.Port);
        // Pins that share an address add it once, so each port is read once per sample; for
        // example, pins on 0x379 with masks 0x40 and 0x80 share one read.
        if (std::find(m_ports.begin(), m_ports.end(), port) == m_ports.end())
            m_ports.push_back(port);
    }
    // One slot per distinct port, filled by Sample in the same order as m_ports.
    m_values.resize(m_ports.size());
}

bool TPortInputLatch::Sample(int64_t nowMs, bool mayDefer)
{
    // Read and compared outside the lock: neither a slow read nor a loop
    // holding the lock delays the next sample.
    for (size_t i = 0; i < m_ports.size(); ++i)
        m_values[i] = m_read(m_ports[i]);
    for (size_t p = 0; p < m_pins.size(); ++p) {
        const TPortPin& pin = m_pins[p];
        if (!Watchable(pin))
            continue;
        const auto at = std::find(m_ports.begin(), m_ports.end(), static_cast<uint16_t>(pin.Port));
        // The find always succeeds, because the constructor added the port of every watchable pin.
        const std::optional<uint8_t>& in = m_values[static_cast<size_t>(at - m_ports.begin())];
        // A read without access or from an unserved address (nullopt) counts as inactive, for
        // active-low pins too.
        const bool active = in && IsPortInputActive(*in, pin.Mask, pin.ActiveHigh);
        TPinState& seen = m_seen[p];
        // Only the inactive-to-active edge records an activation, so a pin held active gives one
        // entry, not one per sample.
        if (active && !seen.active) {
            seen.sinceMs = nowMs;
            m_unpublished.push_back({p, nowMs});
        }
        seen.active = active;
    }

    // On a failed try_lock, m_unpublished is kept, so the edges seen now go out on the next sample
    // that gets the lock; m_seen is already updated.
    std::unique_lock lock(m_mutex, std::defer_lock);
    if (mayDefer) {
        if (!lock.try_lock())
            return false;
    } else {
        lock.lock();
    }
    const bool handedOver = !m_unpublished.empty();
    for (const TActivation& a : m_unpublished) {
        std::deque<int64_t>& pending = m_state[a.pin].pending;
        // At the cap the oldest time is dropped, so a loop that never takes keeps at most
        // kMaxPendingActivations per pin.
        if (pending.size() >= kMaxPendingActivations)
            pending.pop_front();
        pending.push_back(a.atMs);
    }
    m_unpublished.clear();
    // Levels are copied each time the lock is held, so the ongoing activity seen by Take lags only
    // by the samples that were deferred.
    for (size_t p = 0; p < m_pins.size(); ++p) {
        m_state[p].active = m_seen[p].active;
        m_state[p].sinceMs = m_seen[p].sinceMs;
    }
    return handedOver;
}

std::optional<TPinActivity> TPortInputLatch::Take(const TPortPin& pin)
{
    const auto it = std::find(m_pins.begin(), m_pins.end(), pin);
    if (it == m_pins.end() || !Watchable(pin))
        return std::nullopt;
    const std::lock_guard lock(m_mutex);
    TPinState& s = m_state[static_cast<size_t>(it - m_pins.begin())];
    // Queued edges go out oldest first, and only they count toward ActivationsTaken.
    if (!s.pending.empty()) {
        const int64_t since = s.pending.front();
        s.pending.pop_front();
        ++m_taken;
        return TPinActivity{since};
    }
    // With no queued edge, an active pin reports the start of its current activity on every call
    // and is not consumed.
    if (s.active)
        return TPinActivity{s.sinceMs};
    return std::nullopt;
}

void TPortInputLatch::Forget()
{
    const std::lock_guard lock(m_mutex);
    // Levels stay as they are, so a pin still active after Forget is still reported by Take.
    for (TPinState& s : m_state)
        s.pending.clear();
}

int64_t TPortInputLatch::ActivationsTaken() const
{
    const std::lock_guard lock(m_mutex);
    return m_taken;
}

TPortReaderThread::TPortReaderThread(TPortInputLatch& latch, const IClock& clock, std::function<void()> pause,
                                     std::function<void()> activated)
    : m_latch(latch), m_clock(clock), m_pause(std::move(pause)), m_activated(std::move(activated)),
      m_thread([this] { Run(); })
{
}

TPortReaderThread::~TPortReaderThread()
{
    Stop();
}

void TPortReaderThread::Stop()
{
    // Relaxed ordering is enough: join synchronizes with the end of the thread, and Run only needs
    // to see the flag eventually.
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void TPortReaderThread::Run()
{
    while (!m_stop.load(std::memory_order_relaxed)) {
        // Sample runs with mayDefer, so the reader never blocks on the loop's lock; activated
        // fires only when new edges were handed over.
        if (m_latch.Sample(m_clock.MonotonicMs(), true) && m_activated)
            m_activated();
        if (m_pause)
            m_pause();
        else
            std::this_thread::yield();
    }
}

} // namespace kv
