/*
 * Presents a Racecontrol connection and port access as lane inputs. Box and input numbers are
 * range-checked before they index the connection's event tables. WatchPorts builds a latch over
 * the given pins and samples it once, then forgets that sample, so only later changes count. With
 * a reader pause a reader thread samples the latch; without one, each TakePortInput call samples
 * it first. StopWatching stops the thread before it drops the latch, and keeps the latch's
 * activation count in m_takenBefore.
 */
#include "timing/RacecontrolLaneInputs.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

size_t BoxAt(int box)
{
    // Boxes are numbered from 0; anything outside 0..kRacecontrolBoxes-1 throws instead of
    // indexing past the connection's tables.
    if (box < 0 || box >= kRacecontrolBoxes)
        throw ERangeError("Racecontrol box");
    return static_cast<size_t>(box);
}

size_t InputAt(int input)
{
    // IsBoxInput decides the valid range, so indexing and the validity test cannot disagree.
    if (!IsBoxInput(input))
        throw ERangeError("Racecontrol box input");
    return static_cast<size_t>(input);
}

} // namespace

TRacecontrolLaneInputs::TRacecontrolLaneInputs(TRacecontrolConnection& connection, const TPortAccess& ports,
                                               const IClock& clock, std::function<void()> readerPause)
    : m_connection(connection), m_ports(ports), m_clock(clock), m_readerPause(std::move(readerPause))
{
}

TRacecontrolLaneInputs::~TRacecontrolLaneInputs()
{
    StopWatching();
}

void TRacecontrolLaneInputs::StopWatching()
{
    // The thread reads the latch, so it is stopped and destroyed before the latch goes away.
    if (m_reader)
        m_reader->Stop();
    m_reader.reset();
    // The count is kept before the latch is dropped, so ActivationsTaken keeps growing across
    // re-watches.
    if (m_latch)
        m_takenBefore += m_latch->ActivationsTaken();
    m_latch.reset();
}

void TRacecontrolLaneInputs::WatchPorts(const std::vector<TPortPin>& pins)
{
    // A new pin set replaces the old one completely, and the old latch's count is kept first.
    StopWatching();
    // With no pins or no port access nothing is latched, and TakePortInput falls back to the base
    // interface.
    if (pins.empty() || !m_ports.Granted())
        return;
    m_latch = std::make_unique<TPortInputLatch>(pins, [this](uint16_t port) { return m_ports.Read(port); });
    // The state the pins are in now is no activation of the session.
    m_latch->Sample(m_clock.MonotonicMs());
    // Forgetting the first sample keeps a pin that is already held active from counting as a fresh
    // activation.
    m_latch->Forget();
    // Without a pause function there is no reader thread, and TakePortInput samples on each call.
    if (m_readerPause)
        m_reader = std::make_unique<TPortReaderThread>(*m_latch, m_clock, m_readerPause, m_edgeWake);
}

std::optional<TPinActivity> TRacecontrolLaneInputs::TakePortInput(const TPortPin& pin, int64_t nowMs)
{
    // Nothing is watched, so the base class answers.
    if (!m_latch)
        return ILaneInputs::TakePortInput(pin, nowMs);
    // The reader thread is sampling already; sampling here as well would race with it.
    if (!m_reader)
        m_latch->Sample(nowMs);
    return m_latch->Take(pin);
}

void TRacecontrolLaneInputs::Open()
{
    m_connection.OpenRacecontrolPorts();
}

void TRacecontrolLaneInputs::Close()
{
    StopWatching();
    m_connection.CloseRacecontrolPorts();
}

void TRacecontrolLaneInputs::Poll()
{
    m_connection.PollRacecontrolPorts();
    ReportLostLines();
}

void TRacecontrolLaneInputs::ReportLostLines()
{
    // Lost lines are taken from the connection even when no handler is set, so a handler set later
    // sees only later losses.
    for (const int com : m_connection.TakeLostLines())
        if (m_lineLost)
            m_lineLost(com);
}

void TRacecontrolLaneInputs::Flush()
{
    m_connection.FlushRacecontrolInput();
    // Flush can notice lost lines too, so they are reported here as well as in Poll.
    ReportLostLines();
    // Pins pressed during a pause are no activation of the race going on.
    if (m_latch)
        m_latch->Forget();
}

void TRacecontrolLaneInputs::TimerTick()
{
    m_connection.RacecontrolTimerTick();
}

bool TRacecontrolLaneInputs::EventNew(int box, int input) const
{
    return m_connection.RacecontrolEventNew[BoxAt(box)][InputAt(input)] != 0;
}

uint32_t TRacecontrolLaneInputs::EventValue(int box, int input) const
{
    return static_cast<uint32_t>(m_connection.RacecontrolEventValue[BoxAt(box)][InputAt(input)]);
}

void TRacecontrolLaneInputs::ClearEventNew(int box, int input)
{
    m_connection.RacecontrolEventNew[BoxAt(box)][InputAt(input)] = 0;
}

uint32_t TRacecontrolLaneInputs::BoxTime(int box) const
{
    return m_connection.RacecontrolBoxTime(static_cast<int>(BoxAt(box)));
}

std::optional<uint8_t> TRacecontrolLaneInputs::ReadPort(int32_t port) const
{
    // Port addresses are 16-bit; negative or larger values give nullopt rather than a truncated
    // address.
    if (port < 0 || port > 0xFFFF)
        return std::nullopt;
    return m_ports.Read(static_cast<uint16_t>(port));
}

} // namespace kv
