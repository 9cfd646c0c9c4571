#pragma once

#include <functional>
#include <memory>

#include "timing/SessionServices.h"

namespace kv {

class IClock;
class TPortAccess;
class TRacecontrolConnection;

// The lane inputs of the program's hardware: the Racecontrol connection's
// event tables and box clocks, and the ports through port access. The
// watched port pins are latched by a reader thread when the wiring gives a
// pause for it (a sensor pulse is shorter than a repaint of the window);
// without one, each take reads the port then and there.
class TRacecontrolLaneInputs final : public ILaneInputs {
public:
    TRacecontrolLaneInputs(TRacecontrolConnection& connection, const TPortAccess& ports, const IClock& clock,
                           std::function<void()> readerPause = {});
    ~TRacecontrolLaneInputs() override;
    TRacecontrolLaneInputs(const TRacecontrolLaneInputs&) = delete;
    TRacecontrolLaneInputs& operator=(const TRacecontrolLaneInputs&) = delete;

    void Open() override;
    void Close() override;
    void Poll() override;
    void Flush() override;
    void TimerTick() override;
    bool EventNew(int box, int input) const override;
    uint32_t EventValue(int box, int input) const override;
    void ClearEventNew(int box, int input) override;
    uint32_t BoxTime(int box) const override;
    // nullopt without access and for an address beyond 65535.
    std::optional<uint8_t> ReadPort(int32_t port) const override;
    void WatchPorts(const std::vector<TPortPin>& pins) override;
    std::optional<TPinActivity> TakePortInput(const TPortPin& pin, int64_t nowMs) override;

    // Called on the port reader's thread whenever it latched a pin's
    // activation; set before the ports are watched.
    void SetEdgeWake(std::function<void()> wake) { m_edgeWake = std::move(wake); }
    // Called once for each box line that goes away while open, with its COM port.
    void SetLineLostHandler(std::function<void(int com)> handler) { m_lineLost = std::move(handler); }

    // Whether a reader thread is latching the ports now.
    bool ReaderRunning() const { return m_reader != nullptr; }
    // Pin activations taken from the latch since this object was made.
    int64_t ActivationsTaken() const { return m_takenBefore + (m_latch ? m_latch->ActivationsTaken() : 0); }

private:
    void StopWatching();
    void ReportLostLines();

    TRacecontrolConnection& m_connection;
    const TPortAccess& m_ports;
    const IClock& m_clock;
    std::function<void()> m_readerPause;
    std::function<void()> m_edgeWake;
    std::function<void(int)> m_lineLost;
    std::unique_ptr<TPortInputLatch> m_latch;
    std::unique_ptr<TPortReaderThread> m_reader;
    int64_t m_takenBefore = 0;   // by latches already gone
};

} // namespace kv
