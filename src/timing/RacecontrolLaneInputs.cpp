#include "timing/RacecontrolLaneInputs.h"

#include "core/Errors.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

size_t BoxAt(int box)
{
    if (box < 0 || box >= kRacecontrolBoxes)
        throw ERangeError("Racecontrol box");
    return static_cast<size_t>(box);
}

size_t InputAt(int input)
{
    if (!IsBoxInput(input))
        throw ERangeError("Racecontrol box input");
    return static_cast<size_t>(input);
}

} // namespace

TRacecontrolLaneInputs::TRacecontrolLaneInputs(TRacecontrolConnection& connection, const TPortAccess& ports)
    : m_connection(connection), m_ports(ports)
{
}

void TRacecontrolLaneInputs::Open()
{
    m_connection.OpenRacecontrolPorts();
}

void TRacecontrolLaneInputs::Close()
{
    m_connection.CloseRacecontrolPorts();
}

void TRacecontrolLaneInputs::Poll()
{
    m_connection.PollRacecontrolPorts();
}

void TRacecontrolLaneInputs::Flush()
{
    m_connection.FlushRacecontrolInput();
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
    if (port < 0 || port > 0xFFFF)
        return std::nullopt;
    return m_ports.Read(static_cast<uint16_t>(port));
}

} // namespace kv
