#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/SimulatedRacecontrolBox.h"

namespace kv::test {

// The controlling side of a pseudo-terminal, with the path of its device:
// a serial line whose far end a test holds (a box speaks there, or the
// line is hung up).
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            if (const char* name = ::ptsname(m_master))
                m_device = name;
    }
    ~PseudoTerminal() { HangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Device() const { return m_device; }

    // The box's bytes to the program, the program's bytes to the box.
    void Exchange(TSimulatedRacecontrolBox& box)
    {
        if (m_master < 0)
            return;
        const std::vector<uint8_t> out = box.TakeBytes();
        if (!out.empty()) {
            ASSERT_EQ(::write(m_master, out.data(), out.size()), static_cast<ssize_t>(out.size()));
        }
        uint8_t in[64];
        ssize_t n = 0;
        while ((n = ::read(m_master, in, sizeof in)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                box.Receive(in[i]);
    }

    // The far end goes away, as a box's cable pulled out.
    void HangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    std::string m_device;
};

} // namespace kv::test
