/*
 * Performs masked read-modify-writes on the data and control registers of a parallel port, and
 * queues the reverse changes that fall due later. Each queue entry is due at a (day, ms of day)
 * time from the time base. ProcessDue writes the entries whose time has come, Flush writes them
 * all, and Take removes one without writing it. TestOutputSetup and TOutputPulseTest build on the
 * queue: they write a test pulse and schedule the return of the previous register values.
 */
#include "timinghw/PortOutputQueue.h"

#include <algorithm>

#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/TimeBase.h"
#include "timinghw/PortAccess.h"

namespace kv {

namespace {

// This is the highest base whose control register (base + 2) still fits in 16 bits, that is
// 0xFFFD.
constexpr int32_t kHighestBase = 0xFFFF - kControlOffset;

// Set is applied first, then clear, so clear wins; for example, old 0x0F with set 0x30 and clear
// 0x03 gives 0x3F & 0xFC = 0x3C.
uint8_t Masked(uint8_t old, uint8_t set, uint8_t clear)
{
    return static_cast<uint8_t>((old | set) & ~clear);
}

bool MayWrite(const TPortAccess& ports)
{
    // Needs both the SignalOutput setting and granted access; WritePortMasked, and so the queue's
    // own writes, do not check this.
    return KVGlobals().SignalOutput && ports.Granted();
}

void DueAfter(const TTimeBase& time, int32_t ms, int32_t& day, int32_t& msOfDay)
{
    time.CurrentDayAndMs(day, msOfDay);
    // The result is now plus the clamped duration, added to the (day, ms) pair by AddMsWrapped.
    AddMsWrapped(day, msOfDay, ClampOutputDuration(ms));
}

} // namespace

void WritePortMasked(const TPortAccess& ports, int32_t port, uint8_t dataSet, uint8_t controlSet,
                     uint8_t dataClear, uint8_t controlClear)
{
    // Both register addresses must fit in 16 bits; a base out of range writes nothing.
    if (port < 0 || port > kHighestBase)
        return;
    const auto data = static_cast<uint16_t>(port);
    const auto control = static_cast<uint16_t>(port + kControlOffset);
    // Each register is read, then rewritten; without access, In gives kUnservedPortValue and Out
    // does nothing.
    ports.Out(data, Masked(ports.In(data), dataSet, dataClear));
    ports.Out(control, Masked(ports.In(control), controlSet, controlClear));
}

void TPortOutputQueue::Add(int32_t port, int32_t dueDay, int32_t dueMs, uint8_t dataSet, uint8_t controlSet,
                           uint8_t dataClear, uint8_t controlClear)
{
    m_entries.push_back({port, dueDay, dueMs, dataSet, controlSet, dataClear, controlClear});
}

void TPortOutputQueue::AddAfter(int32_t ms, int32_t port, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
                                uint8_t controlClear)
{
    int32_t day = 0;
    int32_t msOfDay = 0;
    DueAfter(*m_time, ms, day, msOfDay);
    Add(port, day, msOfDay, dataSet, controlSet, dataClear, controlClear);
}

void TPortOutputQueue::Write(const TPortOutputEntry& e) const
{
    WritePortMasked(*m_ports, e.Port, e.DataSet, e.ControlSet, e.DataClear, e.ControlClear);
}

void TPortOutputQueue::ProcessDue()
{
    // Walks from the end, so erasing index i leaves the lower indices still to visit in place;
    // this is also why entries added later are written first.
    for (size_t i = m_entries.size(); i-- > 0;) {
        const TPortOutputEntry e = m_entries[i];
        if (!m_time->TimeReached(e.DueDay, e.DueMs))
            continue;
        // The entry is removed before it is written, so it leaves the queue even when the write
        // has no effect.
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        Write(e);
    }
}

void TPortOutputQueue::Flush()
{
    // Taken out first, so a write that fails leaves nothing half-flushed behind.
    const std::vector<TPortOutputEntry> entries = std::move(m_entries);
    // Clearing after the move puts m_entries in a known empty state, since a moved-from vector has
    // no guaranteed contents.
    m_entries.clear();
    // Same newest-first order as ProcessDue, so the entry added earliest decides a shared bit.
    for (size_t i = entries.size(); i-- > 0;)
        Write(entries[i]);
}

bool TPortOutputQueue::Take(const TPortOutputEntry& e)
{
    // The match covers every field, the due time included, so only the exact entry that
    // TestOutputSetup returned is taken.
    const auto it = std::find(m_entries.begin(), m_entries.end(), e);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

bool OutputsMayWrite(const TPortOutputQueue& queue)
{
    return MayWrite(queue.Ports());
}

void WriteOutputNow(const TPortOutputQueue& queue, int32_t port, uint8_t dataSet, uint8_t controlSet,
                    uint8_t dataClear, uint8_t controlClear)
{
    if (MayWrite(queue.Ports()))
        WritePortMasked(queue.Ports(), port, dataSet, controlSet, dataClear, controlClear);
}

std::optional<TPortOutputEntry> TestOutputSetup(TPortOutputQueue& queue, int32_t port, int32_t duration,
                                                uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
                                                uint8_t controlClear)
{
    const TPortAccess& ports = queue.Ports();
    if (!MayWrite(ports) || port < 0 || port > kHighestBase)
        return std::nullopt;
    // The old register bytes are read before the pulse is written, so the return entry can restore
    // them.
    const uint8_t data = ports.In(static_cast<uint16_t>(port));
    const uint8_t control = ports.In(static_cast<uint16_t>(port + kControlOffset));
    WritePortMasked(ports, port, dataSet, controlSet, dataClear, controlClear);
    // Setting the old bits and clearing all others gives the old byte back.
    const auto notData = static_cast<uint8_t>(~data);
    const auto notControl = static_cast<uint8_t>(~control);
    // A duration of 0 or less restores at once instead of queuing, so there is nothing to return
    // for tracking.
    if (ClampOutputDuration(duration) == 0) {
        // For example, old data 0x05 gives set 0x05 and clear 0xFA, so (x | 0x05) & 0x05 = 0x05,
        // whatever the pulse left in x.
        WritePortMasked(ports, port, data, control, notData, notControl);
        return std::nullopt;
    }
    int32_t day = 0;
    int32_t ms = 0;
    DueAfter(queue.Time(), duration, day, ms);
    queue.Add(port, day, ms, data, control, notData, notControl);
    // Add appends, so the back entry is the one just queued.
    return queue.Entries().back();
}

void TOutputPulseTest::Start(int32_t port, int32_t duration, uint8_t dataSet, uint8_t controlSet,
                             uint8_t dataClear, uint8_t controlClear)
{
    // A previous test still pending is restored first, so two tests never overlap on the pins.
    Finish();
    m_running = TestOutputSetup(*m_queue, port, duration, dataSet, controlSet, dataClear, controlClear);
}

void TOutputPulseTest::Finish()
{
    // The restore is written only when Take still found it queued; once the queue has written it,
    // nothing is written a second time.
    if (m_running && m_queue->Take(*m_running))
        WritePortMasked(m_queue->Ports(), m_running->Port, m_running->DataSet, m_running->ControlSet,
                        m_running->DataClear, m_running->ControlClear);
    m_running.reset();
}

} // namespace kv
