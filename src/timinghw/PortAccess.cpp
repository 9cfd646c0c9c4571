/*
 * Keeps the one backend that granted port access and sends every read and write through it; the
 * free functions below act on the program-wide instance from PortAccess(). Reads and writes do
 * nothing until Init has been granted, and Done releases the backend again.
 */
#include "timinghw/PortAccess.h"

namespace kv {

void TPortAccess::Init(IPortIo* backend)
{
    // Any earlier backend is released first, so calling Init twice never leaves two backends
    // claimed.
    Done();
    if (!backend)
        return;
    m_granted = backend->Init();
    if (m_granted)
        m_backend = backend;
    else
        backend->Done();   // whatever it claimed without granting access is of no use
}

void TPortAccess::Done()
{
    if (!m_granted)
        return;
    m_backend->Done();
    m_backend = nullptr;
    m_granted = false;
}

std::optional<uint8_t> TPortAccess::Read(uint16_t port) const
{
    if (!m_granted)
        return std::nullopt;
    uint8_t value = kUnservedPortValue;
    // An address the backend does not serve reads as kUnservedPortValue, not as nullopt, so
    // callers see a byte that never changes.
    if (!m_backend->In(port, value))
        return kUnservedPortValue;
    return value;
}

void TPortAccess::Out(uint16_t port, uint8_t value) const
{
    if (m_granted)
        m_backend->Out(port, value);
}

void InitPortAccess(IPortIo* backend) { PortAccess().Init(backend); }
void DonePortAccess() { PortAccess().Done(); }
bool PortAccessGranted() { return PortAccess().Granted(); }
uint8_t PortIn(uint16_t port) { return PortAccess().In(port); }
void PortOut(uint16_t port, uint8_t value) { PortAccess().Out(port, value); }

} // namespace kv
