#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "timinghw/PortAccess.h"

namespace kv {

class IClock;

// A port backend in memory, for tests and demonstrations: the registers of
// the three parallel ports and the game port, input changes scripted on a
// clock, and a log of every write. Script times are milliseconds after the
// bank was made. Safe to read from one thread while another writes (a
// session's port reader and its output signals).
class TSimulatedPortBank final : public IPortIo {
public:
    struct TWrite {
        int64_t atMs = 0;   // after the bank was made
        uint16_t port = 0;
        uint8_t value = 0;
        bool operator==(const TWrite&) const = default;
    };

    explicit TSimulatedPortBank(const IClock& clock);

    // Grants access unless told not to.
    bool Init() override;
    void Done() override { m_claimed = false; }
    // Serves the ten sensor addresses.
    bool In(uint16_t port, uint8_t& value) override;
    // Serves the data and control registers of the parallel ports.
    bool Out(uint16_t port, uint8_t value) override;

    void SetGrantAccess(bool grant) { m_grant = grant; }
    bool Claimed() const { return m_claimed; }
    // A register's value from now on.
    void SetRegister(uint16_t port, uint8_t value);
    uint8_t Register(uint16_t port) const;
    // The register takes `value` at `atMs`.
    void ScriptInput(int64_t atMs, uint16_t port, uint8_t value);
    // `count` pulses of `widthMs` every `periodMs` from `firstMs` on: the
    // bits of `mask` read 1 during a pulse, the register's own bits between.
    void ScriptPulses(uint16_t port, uint8_t mask, int64_t firstMs, int64_t periodMs, int64_t widthMs,
                      int64_t count);
    // The pulses scripted in all that begin before `beforeMs`.
    int64_t PulsesBefore(int64_t beforeMs) const;
    // Only while no other thread writes.
    const std::vector<TWrite>& Writes() const { return m_writes; }
    int64_t NowMs() const;

private:
    void ApplyDue();
    uint8_t WithPulses(uint16_t port, uint8_t value, int64_t nowMs) const;

    struct TPulses {
        uint16_t port;
        uint8_t mask;
        int64_t firstMs, periodMs, widthMs, count;
    };
    struct TChange {
        int64_t atMs;
        uint16_t port;
        uint8_t value;
    };

    const IClock& m_clock;
    int64_t m_originMs;
    bool m_grant = true;
    bool m_claimed = false;
    std::map<uint16_t, uint8_t> m_registers;
    mutable std::mutex m_mutex;
    std::vector<TChange> m_script;   // in the order of their times
    std::vector<TPulses> m_pulses;
    std::vector<TWrite> m_writes;
};

} // namespace kv
