#include "support/ChildProcess.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace kv::test {

std::pair<int, std::string> RunInChild(const std::function<std::string()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, "no pipe"};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {-1, "no child"};
    }
    if (pid == 0) {
        ::close(fds[0]);
        std::string said;
        try {
            said = work();
        } catch (const std::exception& e) {
            said = std::string("child threw: ") + e.what();
        } catch (...) {
            said = "child threw";
        }
        const bool sent = ::write(fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = -1;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

std::pair<int, std::string> RunAsUser(uid_t uid, gid_t group, mode_t mask, const std::function<std::string()>& work)
{
    return RunInChild([&] {
        if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        ::umask(mask);
        return work();
    });
}

} // namespace kv::test
