/*
 * Implements the rig that drives a whole timing session on a manual clock. ScriptedLaneInputs
 * replays timed box events and port changes. ScriptedPump advances the clock to the next input,
 * scripted action or step and then fires due timers, while recorders keep what the session sent to
 * signals, sounds and the view. MemoryDatabase holds exported rows in memory, commits them at
 * close and can be told to fail. SessionRig wires these into the engine and the results, and fills
 * in eight drivers, eight cars and the lane inputs.
 */
#include "SessionRig.h"

#include <algorithm>

#include "core/MessageCatalogue.h"
#include "model/ModelLists.h"

namespace kv::test {

// --- ScriptedLaneInputs --------------------------------------------------------

ScriptedLaneInputs::ScriptedLaneInputs(const IClock& clock, int64_t originMs, uint32_t baseStamp)
    : m_clock(clock), m_origin(originMs), m_base(baseStamp)
{
}

int64_t ScriptedLaneInputs::NowMs() const
{
    // Script times are measured from the monotonic time at which the rig was built.
    return m_clock.MonotonicMs() - m_origin;
}

uint32_t ScriptedLaneInputs::StampAt(int64_t atMs) const
{
    // Adds 4.8 stamp ticks per millisecond to the base: 1000 ms gives base + 4800, and the sum
    // wraps as uint32_t.
    return m_base + static_cast<uint32_t>(atMs * 24 / 5);
}

void ScriptedLaneInputs::Event(int64_t atMs, int box, int input)
{
    EventStamped(atMs, box, input, StampAt(atMs));
}

void ScriptedLaneInputs::EventStamped(int64_t atMs, int box, int input, uint32_t stamp)
{
    const TEvent e{atMs, box, input, stamp};
    // Searching only from m_next keeps the unconsumed events sorted by time. upper_bound places an
    // event after any already scripted for the same time, so such events are read in the order
    // they were added.
    const auto at = std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(), e,
                                     [](const TEvent& a, const TEvent& b) { return a.atMs < b.atMs; });
    m_events.insert(at, e);
}

void ScriptedLaneInputs::Port(int64_t atMs, int32_t port, uint8_t value)
{
    m_ports.push_back({atMs, port, value});
    // A stable sort keeps changes at the same time in scripted order, so ReadPortAt returns the
    // one added last.
    std::stable_sort(m_ports.begin(), m_ports.end(),
                     [](const TPortChange& a, const TPortChange& b) { return a.atMs < b.atMs; });
}

std::optional<int64_t> ScriptedLaneInputs::NextMoment(int64_t afterMs) const
{
    std::optional<int64_t> next;
    // Events from m_next on are sorted, so the first one after afterMs is the earliest.
    for (size_t i = m_next; i < m_events.size(); ++i)
        if (m_events[i].atMs > afterMs) {
            next = m_events[i].atMs;
            break;
        }
    for (const TPortChange& p : m_ports)
        if (p.atMs > afterMs && (!next || p.atMs < *next)) {
            next = p.atMs;
            break;
        }
    return next;
}

void ScriptedLaneInputs::Poll()
{
    ++polls;
    const int64_t now = NowMs();
    // Every event due by now is consumed: its input is flagged new and its stamp is stored. A
    // later event on the same input overwrites an earlier one.
    while (m_next < m_events.size() && m_events[m_next].atMs <= now) {
        const TEvent& e = m_events[m_next++];
        m_new[Key(e.box, e.input)] = true;
        m_value[Key(e.box, e.input)] = e.stamp;
    }
}

void ScriptedLaneInputs::Flush()
{
    ++flushes;
    Poll();
    // Events due so far are consumed and their new flags dropped, and the latch forgets what it
    // caught, so only later input counts.
    m_new.fill(false);
    if (m_latch) {
        CatchUpLatch();
        m_latch->Forget();
    }
}

uint32_t ScriptedLaneInputs::BoxTime(int /*box*/) const
{
    return StampAt(NowMs());
}

std::optional<uint8_t> ScriptedLaneInputs::ReadPort(int32_t port) const
{
    return ReadPortAt(port, NowMs());
}

std::optional<uint8_t> ScriptedLaneInputs::ReadPortAt(int32_t port, int64_t atMs) const
{
    if (!portAccess)
        return std::nullopt;
    // Before any scripted change a port reads 0xFF. Without port access it reads nothing.
    uint8_t value = 0xFF;
    for (const TPortChange& p : m_ports)
        if (p.port == port && p.atMs <= atMs)
            value = p.value;
    return value;
}

void ScriptedLaneInputs::WatchPorts(const std::vector<TPortPin>& pins)
{
    watched = pins;
    if (!latchPorts)
        return;
    // The latch reads ports at m_sampleAt rather than at now, so each sample sees the values of
    // the moment it stands for.
    m_latch = std::make_unique<TPortInputLatch>(pins, [this](uint16_t port) { return ReadPortAt(port, m_sampleAt); });
    m_sampleAt = m_sampledTo = NowMs();
    m_latch->Sample(m_clock.MonotonicMs());
}

std::optional<TPinActivity> ScriptedLaneInputs::TakePortInput(const TPortPin& pin, int64_t nowMs)
{
    if (!m_latch)
        return ILaneInputs::TakePortInput(pin, nowMs);
    CatchUpLatch();
    return m_latch->Take(pin);
}

void ScriptedLaneInputs::CatchUpLatch()
{
    const int64_t now = NowMs();
    for (const TPortChange& p : m_ports)   // in the order of their times
        if (p.atMs > m_sampledTo && p.atMs <= now) {
            m_sampleAt = p.atMs;
            m_latch->Sample(m_origin + p.atMs);
        }
    m_sampleAt = m_sampledTo = now;
    m_latch->Sample(m_origin + now);
}

// --- Recorders -----------------------------------------------------------------

int RecordingSignals::Count(TSessionSignal s, int lane) const
{
    return static_cast<int>(std::count_if(fired.begin(), fired.end(), [&](const TSignalFiring& f) {
        // A negative lane counts the signal on every lane.
        return f.Signal == s && (lane < 0 || f.Lane == lane);
    }));
}

int RecordingSignals::Count(TSessionSignal s, int lane, bool on) const
{
    return static_cast<int>(std::count_if(fired.begin(), fired.end(), [&](const TSignalFiring& f) {
        return f.Signal == s && f.Lane == lane && f.On == on;
    }));
}

std::vector<int> RecordingSounds::Of(int lane) const
{
    std::vector<int> events;
    for (const auto& [event, l] : played)
        if (l == lane)
            events.push_back(event);
    return events;
}

int RecordingSounds::Count(int event, int lane) const
{
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const std::pair<int, int>& p) {
        return p.first == event && (lane < 0 || p.second == lane);
    }));
}

void ScriptedPump::ProcessMessages()
{
    ++passes;
    const int64_t now = NowMs();
    // The next moment is the soonest of one step ahead, the next scripted input and the next
    // action after now.
    int64_t next = now + stepMs;
    if (const std::optional<int64_t> moment = m_inputs.NextMoment(now))
        next = std::min(next, *moment);
    const auto action = m_actions.upper_bound(now);
    if (action != m_actions.end())
        next = std::min(next, action->first);
    // Advancing at least 1 ms keeps every pass moving the clock, even when stepMs is 0.
    m_clock.Advance(std::max<int64_t>(next - now, 1));
    const int64_t reached = NowMs();
    while (!m_actions.empty() && m_actions.begin()->first <= reached) {
        // The action is copied out and erased before it runs, so it can schedule new actions
        // without disturbing the loop. All actions due by the time reached run in time order.
        const std::function<void()> run = m_actions.begin()->second;
        m_actions.erase(m_actions.begin());
        run();
    }
    m_timers.FireDue();
}

void RecordingView::WaitForReady(const std::function<void()>& poll)
{
    calls.push_back("Ready?");
    // readyDelayMs counts pump passes, each followed by one poll.
    for (int32_t ms = 0; ms < readyDelayMs; ++ms) {
        m_pump.ProcessMessages();
        poll();
    }
}

// --- MemoryDatabase --------------------------------------------------------------

namespace SessionRigLocal {

class MemoryTable final : public ISessionExportTable {
public:
    explicit MemoryTable(MemoryDatabase& db) : m_db(db) {}
    void Append(const TExportRow& row) override
    {
        // failAtRow counts from 1 over committed and pending rows, and the failing row throws
        // before it is kept. With failAtRow 3 and nothing committed, the third append throws and
        // the first two rows survive the close.
        if (m_db.failAtRow != 0 && static_cast<int>(m_db.rows.size() + m_pending.size()) + 1 == m_db.failAtRow)
            throw ESessionExportError("disk I/O error");
        m_pending.push_back(row);
    }
    void Close() override
    {
        ++m_db.closes;
        m_db.rows.insert(m_db.rows.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
    }

private:
    MemoryDatabase& m_db;
    std::vector<TExportRow> m_pending;
};

} // namespace SessionRigLocal

std::unique_ptr<ISessionExportTable> MemoryDatabase::Open(const std::string& file, const std::string& table)
{
    // A failing open throws with the table's name before anything is recorded.
    if (failOpen)
        throw ESessionExportError("no such table: " + table);
    opened.push_back({file, table});
    return std::make_unique<SessionRigLocal::MemoryTable>(*this);
}

// --- EnglishMessages, SessionRig ---------------------------------------------------

EnglishMessages::EnglishMessages()
{
    BuildBuiltInCatalogue(GMA());
    // Language 1 is the one whose messages the tests expect in English.
    GMA().SetCurrentLanguage(1);
    ResetModelLists();
}

EnglishMessages::~EnglishMessages() = default;

// results is given the address of exporter, so assigning a new exporter after construction changes
// what the next FinishSession exports.
SessionRig::SessionRig(uint32_t baseStamp, double wallNow)
    : time(wallNow),
      m_origin(time.clock.MonotonicMs()),
      inputs(time.clock, m_origin, baseStamp),
      timers(time.base),
      pump(time.clock, m_origin, timers, inputs),
      view(pump),
      results(session, TSessionResultSources{time.base, master, settings, GMA(), &exporter, nullptr}),
      engine(time.base, session, results,
             TSessionServices{inputs, outputs, sounds, timers, lights, pump, view},
             TSessionEngineSources{settings, setups, tracks, master, GMA()})
{
    tracks.AddDefaultTrack();
    for (int n = 1; n <= 8; ++n) {
        master.Drivers().Add("Driver " + std::to_string(n));
        master.Cars().Add("Car " + std::to_string(n), "", "", false);
    }
    TTimingInputSetup& s = setups.GetCurrentSetup();
    for (int n = 1; n <= 8; ++n) {
        // Each lane is mapped to its box and to its input on that box, so scripted events reach
        // the right lane.
        s.LaneBox[static_cast<size_t>(n - 1)] = static_cast<uint8_t>(BoxOfLane(n));
        s.BoxLaneChannel[static_cast<size_t>(BoxOfLane(n))][static_cast<size_t>(n - 1)] =
            static_cast<uint8_t>(InputOfLane(n));
    }
    settings.ShowLapTableAfterSession = false;
}

SessionRig::~SessionRig() = default;

void SessionRig::Setup(uint8_t mode, int laneCount, const std::function<void(TSessionSetupRecord&)>& adjust)
{
    Track().Lanes = static_cast<uint8_t>(laneCount);
    TSessionSetupRecord record;
    for (int n = 1; n <= laneCount; ++n) {
        TSessionLaneSetup& lane = record.Lanes[static_cast<size_t>(n - 1)];
        lane.Valid = true;
        // Driver n and car n for lane n, matching the names added in the constructor.
        lane.Material = {static_cast<uint8_t>(n), static_cast<uint8_t>(n), 1, 1, 1, 1, 1, 1};
    }
    if (adjust)
        adjust(record);
    session.SetModeAndDate(mode, time.base.TodayDayNumber());
    SetupSessionFromForm(session, record, TSessionSetupSources{tracks, settings, {}});
}

void SessionRig::Laps(int lane, int64_t firstPassMs, const std::vector<int32_t>& lapTimes)
{
    int64_t at = firstPassMs;
    // The first pass opens the first lap and each lap time adds to it: 100 with {5200, 5100, 5300}
    // gives passes at 100, 5300, 10400 and 15700.
    Pass(lane, at);
    for (const int32_t t : lapTimes) {
        at += t;
        Pass(lane, at);
    }
}

} // namespace kv::test
