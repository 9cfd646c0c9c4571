#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>

namespace kv::test {

// Runs `work` in a child process as another user (uid, with `group` as its
// only group, under the umask `mask`; the test must run as root); the
// child's exit status and what `work` returned, as the child wrote it to its
// pipe.
std::pair<int, std::string> RunAsUser(uid_t uid, gid_t group, mode_t mask, const std::function<std::string()>& work);

} // namespace kv::test
