#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "timing/SessionServices.h"

namespace kv {

class TTimeBase;

// Session timers that run when asked: FireDue runs the handler of every
// enabled timer whose time has come on the time base's monotonic clock.
// A message pump that calls FireDue on every pass gives timers that act
// only between two passes, as a window's timers do.
class TPolledSessionTimers final : public ISessionTimers {
public:
    explicit TPolledSessionTimers(const TTimeBase& time);
    ~TPolledSessionTimers() override;
    TPolledSessionTimers(const TPolledSessionTimers&) = delete;
    TPolledSessionTimers& operator=(const TPolledSessionTimers&) = delete;

    std::unique_ptr<ISessionTimer> Create(int32_t intervalMs, std::function<void()> handler) override;

    void FireDue();
    // Milliseconds until the next enabled timer is due (0 when one is due
    // now); nullopt without an enabled timer.
    std::optional<int64_t> MsToNextDue() const;
    // Timers that exist now.
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    class TTimer;
    struct TEntry {
        int64_t Due = 0;
        int32_t Interval = 0;
        bool Enabled = true;
        std::function<void()> Handler;
    };

    int64_t NowMs() const;

    const TTimeBase& m_time;
    std::map<int, TEntry> m_entries;
    int m_nextId = 1;
};

} // namespace kv
