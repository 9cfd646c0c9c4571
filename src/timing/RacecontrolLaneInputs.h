#pragma once

#include "timing/SessionServices.h"

namespace kv {

class TPortAccess;
class TRacecontrolConnection;

// The lane inputs of the program's hardware: the Racecontrol connection's
// event tables and box clocks, and the ports through port access.
class TRacecontrolLaneInputs final : public ILaneInputs {
public:
    TRacecontrolLaneInputs(TRacecontrolConnection& connection, const TPortAccess& ports);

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

private:
    TRacecontrolConnection& m_connection;
    const TPortAccess& m_ports;
};

} // namespace kv
