#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>

namespace kv::test {

// Runs `work` in a child process, so that what it changes of the process
// (its user, umask, limits, mounts) stays the child's; the child's exit
// status (-1 when it did not exit) and what `work` returned, or what it threw.
std::pair<int, std::string> RunInChild(const std::function<std::string()>& work);

// RunInChild as another user (uid, with `group` as its only group), under
// the umask `mask`; the test must run as root. Status 3: the child could not
// become that user.
std::pair<int, std::string> RunAsUser(uid_t uid, gid_t group, mode_t mask, const std::function<std::string()>& work);

} // namespace kv::test
