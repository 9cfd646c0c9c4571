#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kv {

class IClock;

// One sensor on a port pin: active when the masked bits of the port's byte
// read the mask (active high) or 0 (active low).
struct TPortPin {
    int32_t Port = 0;
    uint8_t Mask = 0;
    bool ActiveHigh = true;
    bool operator==(const TPortPin&) const = default;
};

// A pin that was active since it was last taken, and the monotonic time
// (of the time base's clock) at which that activity began.
struct TPinActivity {
    int64_t SinceMs = 0;
    bool operator==(const TPinActivity&) const = default;
};

// Activations a pin keeps while nobody takes them (a window that does not
// poll for minutes); the oldest go first.
constexpr size_t kMaxPendingActivations = 1024;

// Watches a set of port pins and keeps every activation, stamped with the
// time it was seen, until the session loop takes it. A pulse that began and
// ended between two passes of the loop is therefore still seen, once, with
// the time it began. Sample() runs on the reader; Take() and Forget() on the
// loop's thread.
class TPortInputLatch {
public:
    // The byte at a port; nullopt without access or for an address not served.
    using TReadPort = std::function<std::optional<uint8_t>(uint16_t port)>;

    // Pins with mask 0 or a port beyond 65535 are never active.
    TPortInputLatch(std::vector<TPortPin> pins, TReadPort read);

    const std::vector<TPortPin>& Pins() const { return m_pins; }

    // Reads every watched port once and latches what changed, at `nowMs`.
    // With `mayDefer`, what it saw is handed over later when the loop holds
    // the latch just then: the reader never waits for the loop. True when
    // it handed over a new activation.
    bool Sample(int64_t nowMs, bool mayDefer = false);

    // The pin's oldest activation not yet taken; without one, the activity
    // still going on (taken again on every call while it lasts); nullopt for
    // an inactive pin and for one not watched.
    std::optional<TPinActivity> Take(const TPortPin& pin);
    // Drops every activation not yet taken (what happened in a pause).
    void Forget();

    // Activations taken so far by Take.
    int64_t ActivationsTaken() const;

private:
    struct TPinState {
        bool active = false;
        int64_t sinceMs = 0;
        std::deque<int64_t> pending;
    };
    struct TActivation {
        size_t pin;
        int64_t atMs;
    };

    std::vector<TPortPin> m_pins;
    std::vector<uint16_t> m_ports;   // distinct addresses to read
    TReadPort m_read;
    // The sampler's own view, handed over under the lock.
    std::vector<TPinState> m_seen;   // levels only
    std::vector<TActivation> m_unpublished;
    std::vector<std::optional<uint8_t>> m_values;
    // What the loop takes from.
    mutable std::mutex m_mutex;
    std::vector<TPinState> m_state;
    int64_t m_taken = 0;
};

// Runs Sample on its own thread until stopped: the only work of a session
// that runs off the GUI thread. `pause` runs between two samples (the
// wiring decides how long the reader rests; a test can leave it empty);
// `activated`, on the reader's thread, after a sample that handed over an
// activation (the loop waiting for input wakes up).
class TPortReaderThread {
public:
    TPortReaderThread(TPortInputLatch& latch, const IClock& clock, std::function<void()> pause,
                      std::function<void()> activated = {});
    ~TPortReaderThread();
    TPortReaderThread(const TPortReaderThread&) = delete;
    TPortReaderThread& operator=(const TPortReaderThread&) = delete;

    // Returns once the thread has ended; harmless when called again.
    void Stop();

private:
    void Run();

    TPortInputLatch& m_latch;
    const IClock& m_clock;
    std::function<void()> m_pause;
    std::function<void()> m_activated;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace kv
