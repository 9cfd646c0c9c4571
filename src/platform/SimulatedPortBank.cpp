#include "platform/SimulatedPortBank.h"

#include <algorithm>

#include "core/Clock.h"

namespace kv {

namespace {

bool IsSensorAddress(uint16_t port)
{
    return std::find(PortAddressTable.begin(), PortAddressTable.end(), port) != PortAddressTable.end();
}

bool IsOutputRegister(uint16_t port)
{
    return std::any_of(kParallelPortBases.begin(), kParallelPortBases.end(),
                       [port](uint16_t base) { return port == base || port == base + kControlOffset; });
}

} // namespace

TSimulatedPortBank::TSimulatedPortBank(const IClock& clock) : m_clock(clock), m_originMs(clock.MonotonicMs())
{
    for (uint16_t port : PortAddressTable)
        m_registers[port] = 0;
}

int64_t TSimulatedPortBank::NowMs() const
{
    return m_clock.MonotonicMs() - m_originMs;
}

bool TSimulatedPortBank::Init()
{
    m_claimed = m_grant;
    return m_claimed;
}

void TSimulatedPortBank::ApplyDue()
{
    const int64_t now = NowMs();
    auto due = m_script.begin();
    while (due != m_script.end() && due->atMs <= now) {
        m_registers[due->port] = due->value;
        ++due;
    }
    m_script.erase(m_script.begin(), due);
}

bool TSimulatedPortBank::In(uint16_t port, uint8_t& value)
{
    if (!IsSensorAddress(port))
        return false;
    ApplyDue();
    value = m_registers[port];
    return true;
}

bool TSimulatedPortBank::Out(uint16_t port, uint8_t value)
{
    if (!IsOutputRegister(port))
        return false;
    m_registers[port] = value;
    m_writes.push_back({NowMs(), port, value});
    return true;
}

void TSimulatedPortBank::SetRegister(uint16_t port, uint8_t value)
{
    m_registers[port] = value;
}

uint8_t TSimulatedPortBank::Register(uint16_t port) const
{
    const auto it = m_registers.find(port);
    return it == m_registers.end() ? kUnservedPortValue : it->second;
}

void TSimulatedPortBank::ScriptInput(int64_t atMs, uint16_t port, uint8_t value)
{
    const auto at = std::upper_bound(m_script.begin(), m_script.end(), atMs,
                                     [](int64_t t, const TChange& c) { return t < c.atMs; });
    m_script.insert(at, {atMs, port, value});
}

} // namespace kv
