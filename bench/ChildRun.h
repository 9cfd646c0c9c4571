#pragma once

#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kv::bench {

// Runs this benchmark again as a child process (`name mode arg`) and gives
// what it printed, or nothing when it failed: a fresh process measures what
// a real start costs, its memory and its first touch of pages included.
inline std::optional<std::string> RunSelf(const char* name, const char* mode, const std::string& arg)
{
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl("/proc/self/exe", name, mode, arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string printed;
    char block[256];
    ssize_t n;
    while ((n = ::read(out[0], block, sizeof block)) > 0)
        printed.append(block, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return printed;
}

} // namespace kv::bench
