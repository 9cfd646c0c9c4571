/*
 * Each timer is an entry in the owner's map under an id taken from a counter. The handle returned
 * by Create holds only that id and erases the entry when it is destroyed, so a handle must not
 * outlive its owner. FireDue runs due handlers in the caller's thread, and MsToNextDue tells a
 * pump how long it may wait.
 */
#include "timing/PolledTimers.h"

#include <algorithm>
#include <vector>

#include "core/TimeBase.h"

namespace kv {

class TPolledSessionTimers::TTimer final : public ISessionTimer {
public:
    TTimer(TPolledSessionTimers& owner, int id) : m_owner(owner), m_id(id) {}
    ~TTimer() override { m_owner.m_entries.erase(m_id); }

    void SetEnabled(bool enabled) override
    {
        TEntry& e = Entry();
        // Enabling a stopped timer starts a full interval from now; enabling a running one keeps
        // its due time.
        if (enabled && !e.Enabled)
            e.Due = m_owner.NowMs() + e.Interval;
        e.Enabled = enabled;
    }
    bool Enabled() const override { return m_owner.m_entries.at(m_id).Enabled; }
    void SetInterval(int32_t ms) override
    {
        TEntry& e = Entry();
        // An interval below 1 ms becomes 1, and the period restarts from now.
        e.Interval = std::max(ms, 1);
        e.Due = m_owner.NowMs() + e.Interval;
    }
    int32_t Interval() const override { return m_owner.m_entries.at(m_id).Interval; }

private:
    TEntry& Entry() { return m_owner.m_entries.at(m_id); }

    TPolledSessionTimers& m_owner;
    int m_id;
};

TPolledSessionTimers::TPolledSessionTimers(const TTimeBase& time) : m_time(time) {}

TPolledSessionTimers::~TPolledSessionTimers() = default;

int64_t TPolledSessionTimers::NowMs() const
{
    return m_time.Clock().MonotonicMs();
}

std::unique_ptr<ISessionTimer> TPolledSessionTimers::Create(int32_t intervalMs, std::function<void()> handler)
{
    const int id = m_nextId++;
    TEntry& e = m_entries[id];
    e.Interval = std::max(intervalMs, 1);
    e.Due = NowMs() + e.Interval;
    e.Handler = std::move(handler);
    return std::make_unique<TTimer>(*this, id);
}

void TPolledSessionTimers::FireDue()
{
    const int64_t now = NowMs();
    // Ids are gathered before any handler runs because a handler may create or erase entries; a
    // timer created by a handler waits for the next pass.
    std::vector<int> due;
    for (const auto& [id, e] : m_entries)
        if (e.Enabled && e.Due <= now)
            due.push_back(id);
    for (const int id : due) {
        // An earlier handler may have removed, stopped or moved this one.
        const auto it = m_entries.find(id);
        if (it == m_entries.end() || !it->second.Enabled || it->second.Due > now)
            continue;
        TEntry& e = it->second;
        // Adding the interval keeps the cadence, and a timer late by more than a period fires once
        // without catching up: interval 100, due 1000, now 1350 gives 1100, which is still past,
        // so 1450.
        e.Due += e.Interval;
        if (e.Due <= now)
            e.Due = now + e.Interval;
        const std::function<void()> handler = e.Handler;   // the handler may remove its timer
        handler();
    }
}

std::optional<int64_t> TPolledSessionTimers::MsToNextDue() const
{
    std::optional<int64_t> next;
    for (const auto& [id, e] : m_entries)
        if (e.Enabled && (!next || e.Due < *next))
            next = e.Due;
    if (!next)
        return std::nullopt;
    return std::max<int64_t>(0, *next - NowMs());
}

} // namespace kv
