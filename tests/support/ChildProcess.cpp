/*
 * Runs test work in a forked child and returns its exit status together with the text it sends
 * back through a pipe. The parent reads until end of file or a deadline, then reaps the child and
 * kills it if it was late. RunAsUser switches the child's user and group before the work.
 * EndWithParent makes each child die with the test process. The other helpers bound waits on
 * sockets and file descriptors.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <thread>

namespace kv::test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Returns -1 and a reason when no pipe or child can be made.
std::pair<int, std::string> RunInChild(const std::function<std::string()>& work, std::chrono::seconds within)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, "no pipe"};
    // The parent's pid is read before fork so the child can compare it with getppid.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {-1, "no child"};
    }
    if (pid == 0) {
        ::close(fds[0]);
        EndWithParent(parent);
        std::string said;
        try {
            // Exceptions become text so they reach the parent rather than unwinding through the
            // forked copy of the test.
            said = work();
        } catch (const std::exception& e) {
            said = std::string("child threw: ") + e.what();
        } catch (...) {
            said = "child threw";
        }
        // Exit code 4 marks a short write. _exit skips exit handlers and static destructors copied
        // from the parent.
        const bool sent = ::write(fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    std::string said;
    const Clock::time_point deadline = Clock::now() + within;
    bool late = false;
    for (;;) {
        // The time left is recomputed on each pass, so interrupted polls and partial reads do not
        // stretch the deadline.
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            late = true;
            break;
        }
        pollfd in{fds[0], POLLIN, 0};
        const int ready = ::poll(&in, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 means end of file: the child's write end closed when it exited.
        if (n <= 0)
            break;
        said.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    // Its answer all read, the child is on its way out.
    const int status = WaitForChild(pid, late ? milliseconds(0) : milliseconds(kLongestAnswer));
    // A late child is killed at once. Otherwise it gets kLongestAnswer to finish exiting.
    if (late)
        ADD_FAILURE() << "a child process still at work after " << within.count() << " s was killed; it had said: "
                      << said;
    return {status, said};
}

std::pair<int, std::string> RunAsUser(uid_t uid, gid_t group, mode_t mask, const std::function<std::string()>& work,
                                      std::chrono::seconds within)
{
    const pid_t parent = ::getpid();
    return RunInChild(
        [&] {
            // The group calls come before setuid, since after giving up the user the process may
            // not be allowed to change groups. Exit code 3 marks a failure here.
            if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0)
                ::_exit(3);
            // Changing credentials clears the parent-death signal on Linux, so it is set again
            // here.
            EndWithParent(parent);
            ::umask(mask);
            return work();
        },
        within);
}

// Polls with WNOHANG, doubling the pause from 1 ms up to 50 ms. It returns the exit code, or -1 if
// the child was signalled, on error, or after a kill at the deadline.
int WaitForChild(pid_t pid, milliseconds within)
{
    const Clock::time_point deadline = Clock::now() + within;
    milliseconds pause(1);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    // Reaping after the kill keeps the child from staying a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

void BoundReceives(int socket, milliseconds within)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(within).count();
    // For example, 1500 ms becomes {1, 500000}.
    const timeval bound{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
}

char ReadyByte(int fd, milliseconds within)
{
    pollfd in{fd, POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&in, 1, static_cast<int>(within.count()))) < 0 && errno == EINTR) {
    }
    char byte = 0;
    // A timeout, error or end of file all return 0, which cannot be told apart from a real zero
    // byte.
    if (ready != 1 || ::read(fd, &byte, 1) != 1)
        return 0;
    return byte;
}

// PR_SET_PDEATHSIG has the kernel send SIGKILL to this child when its parent thread ends. Exit
// code 5 marks a parent already gone.
void EndWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the line above.
    if (::getppid() != parent)
        ::_exit(5);
}

} // namespace kv::test
