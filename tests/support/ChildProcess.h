#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace kv::test {

// The longest a test waits for one answer of a child process (a start, a
// save, a rename, word that it is ready): each takes well under a second on
// two cores under the sanitizers, so a child silent this long hangs.
constexpr std::chrono::seconds kLongestAnswer{60};

// The longest RunInChild waits for its child unless told otherwise. The
// work given one takes seconds on two cores under the sanitizers, half a
// minute for the slowest (1500 writes racing another member's process), so
// a child at work this long hangs; the time-out of the test's CTest entry
// is longer, so the test ends here, saying so.
constexpr std::chrono::seconds kLongestChild{120};

// Runs `work` in a child process, so that what it changes of the process
// (its user, umask, limits, mounts) stays the child's; the child's exit
// status (-1 when it did not exit) and what `work` returned, or what it threw.
// A child still at work after `within` is killed, and the test fails saying
// so.
std::pair<int, std::string> RunInChild(const std::function<std::string()>& work,
                                       std::chrono::seconds within = kLongestChild);

// RunInChild as another user (uid, with `group` as its only group), under
// the umask `mask`; the test must run as root. Status 3: the child could not
// become that user.
std::pair<int, std::string> RunAsUser(uid_t uid, gid_t group, mode_t mask, const std::function<std::string()>& work,
                                      std::chrono::seconds within = kLongestChild);

// Waits at most `within` for the child `pid` to end, and kills it if it has
// not; its exit status, -1 where it did not exit of itself.
int WaitForChild(pid_t pid, std::chrono::milliseconds within);

// Receives on `socket` give up after `within`, as from a child that stopped
// answering.
void BoundReceives(int socket, std::chrono::milliseconds within = kLongestAnswer);

// The byte a child process writes to `fd` once it is ready; 0 where it
// ended, or wrote nothing within `within`.
char ReadyByte(int fd, std::chrono::milliseconds within = kLongestAnswer);

// In a child process of `parent`, after any change of its user (which
// clears this): the child is killed when `parent` ends, so a test process
// that crashes or is killed leaves no child running behind it, looping, or
// holding the test's output open, which keeps CTest waiting.
void EndWithParent(pid_t parent);

} // namespace kv::test
