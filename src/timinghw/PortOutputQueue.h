#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kv {

class TPortAccess;
class TTimeBase;

// Writing output signals to the parallel ports, and the changes that are
// due later (the opposite change of a signal with a duration).
//
// Every output is a read-modify-write of the data register (port) and the
// control register (port + 2): new = (old | set) & ~clear, so a bit in both
// masks ends 0 and a bit in neither keeps its value.

// Longer pulses are of no use on a track and would tie up a test for hours.
constexpr int32_t kMaxOutputDurationMs = 65535;

constexpr int32_t ClampOutputDuration(int32_t ms)
{
    return ms < 0 ? 0 : (ms > kMaxOutputDurationMs ? kMaxOutputDurationMs : ms);
}

// Writes without checking any condition; an address outside 0..0xFFFD is
// not written.
void WritePortMasked(const TPortAccess& ports, int32_t port, uint8_t dataSet, uint8_t controlSet,
                     uint8_t dataClear, uint8_t controlClear);

// One pending change: the port and its masks, due at (day, ms of the day).
struct TPortOutputEntry {
    int32_t Port = 0;
    int32_t DueDay = 0;
    int32_t DueMs = 0;
    uint8_t DataSet = 0;
    uint8_t ControlSet = 0;
    uint8_t DataClear = 0;
    uint8_t ControlClear = 0;
    bool operator==(const TPortOutputEntry&) const = default;
};

// The pending changes, in the order they were added. Due times are times
// of day from the time base, so they carry across midnight.
//
// Who drives it: a timer of the program processes due entries whenever no
// session runs (so the reset of a program-start signal or of a lights
// preview reaches the pins); a session run processes them on every pass of
// its loop, calls Flush when it starts (pending resets are written, never
// dropped) and when it ends; the program flushes before its program-end
// signals.
class TPortOutputQueue {
public:
    TPortOutputQueue(const TPortAccess& ports, const TTimeBase& time) : m_ports(&ports), m_time(&time) {}

    const TPortAccess& Ports() const { return *m_ports; }
    const TTimeBase& Time() const { return *m_time; }

    // Appends; the queue grows as needed, so no change is ever dropped.
    void Add(int32_t port, int32_t dueDay, int32_t dueMs, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
             uint8_t controlClear);
    // Appends a change due `ms` from now (kept within 0..kMaxOutputDurationMs).
    void AddAfter(int32_t ms, int32_t port, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
                  uint8_t controlClear);
    // Writes and removes every entry whose time has come, newest first: of
    // two due entries touching the same bit, the one added first is written
    // last and decides it.
    void ProcessDue();
    // Writes every entry now, due or not, newest first, and empties the queue.
    void Flush();
    // Empties the queue without writing.
    void Clear() { m_entries.clear(); }
    // Takes the first entry equal to `e` out of the queue unwritten; false
    // when none is pending (it was written already).
    bool Take(const TPortOutputEntry& e);

    int Count() const { return static_cast<int>(m_entries.size()); }
    const std::vector<TPortOutputEntry>& Entries() const { return m_entries; }

private:
    void Write(const TPortOutputEntry& e) const;

    const TPortAccess* m_ports;
    const TTimeBase* m_time;
    std::vector<TPortOutputEntry> m_entries;
};

// Whether outputs reach the pins now: output signals are on (settings)
// and port access is granted.
bool OutputsMayWrite(const TPortOutputQueue& queue);

// The editors' live output: writes the masks at once when output signals
// are on and port access is granted.
void WriteOutputNow(const TPortOutputQueue& queue, int32_t port, uint8_t dataSet, uint8_t controlSet,
                    uint8_t dataClear, uint8_t controlClear);

// The editors' test pulse, under the same two conditions: writes the masks
// and queues the return of both registers to the values they had before,
// `duration` ms later (kept within 0..65535). The program's queue timer
// writes it back, so the test never holds up the program. Gives the queued
// return, nothing when none was queued (no output, or duration 0: then
// the registers are back already).
std::optional<TPortOutputEntry> TestOutputSetup(TPortOutputQueue& queue, int32_t port, int32_t duration,
                                                uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
                                                uint8_t controlClear);

// An editor's pulse tests, one running at a time: a new test, and the end
// of the editor (Finish or the destructor), first give the registers of a
// test still running their old values back, so no test's pins stay on.
class TOutputPulseTest {
public:
    explicit TOutputPulseTest(TPortOutputQueue& queue) : m_queue(&queue) {}
    ~TOutputPulseTest() { Finish(); }
    TOutputPulseTest(const TOutputPulseTest&) = delete;
    TOutputPulseTest& operator=(const TOutputPulseTest&) = delete;

    void Start(int32_t port, int32_t duration, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
               uint8_t controlClear);
    // Writes back the registers of the running test now, if it still runs.
    void Finish();

private:
    TPortOutputQueue* m_queue;
    std::optional<TPortOutputEntry> m_running;
};

} // namespace kv
