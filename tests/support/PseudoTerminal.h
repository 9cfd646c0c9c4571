#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
    ~PseudoTerminal()
    {
        HangUp();
        EndChild();
    }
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

    // The far end moves to a child process, as to a program that serves the
    // line (socat, a box script): the child sends `bytes` and exits when
    // EndChild() is called; this process holds no end of its own any more.
    bool HandToChild(const std::vector<uint8_t>& bytes)
    {
        int release[2];
        if (m_master < 0 || ::pipe(release) != 0)
            return false;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(release[0]);
            ::close(release[1]);
            return false;
        }
        if (pid == 0) {
            // Only async-signal-safe calls: the test process has threads.
            ::close(release[1]);
            if (::write(m_master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                ::_exit(1);
            char c = 0;
            while (::read(release[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(release[0]);
        m_release = release[1];
        m_child = pid;
        HangUp();
        return true;
    }

    // The child exits (its end of the line closes with it); true when it
    // had sent its bytes.
    bool EndChild()
    {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_child <= 0)
            return false;
        int status = 0;
        while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
        }
        m_child = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int m_master = -1;
    std::string m_device;
    int m_release = -1;   // closing it lets the child exit
    pid_t m_child = -1;
};

} // namespace kv::test
