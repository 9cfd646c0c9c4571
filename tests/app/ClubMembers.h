#pragma once

// Two members of a club who share a folder, played by child processes of
// a test that runs as root, and what their tests look at in the folders.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace kv::test::club {

using Bytes = std::vector<uint8_t>;

// Two members of a club, and the group whose folder they share.
constexpr uid_t kMember = 4001;
constexpr uid_t kOtherMember = 4002;
constexpr gid_t kClub = 4000;

// How long a member's program racing another member's processes may take
// (RunAsUser's bound): the slowest race, a thousand writes and saves, takes
// 100 to 210 s on two cores under the sanitizers, with the machine's load.
constexpr std::chrono::seconds kLongestRace{420};

Bytes FileBytes(const std::string& path);
// The names in a folder, but for the hold's lock file, which stays beside a
// data file once a save or a start took it.
std::vector<std::string> Listing(const std::string& folder);
// Every name in a folder, the lock file too; none where the folder is gone.
std::vector<std::string> Names(const std::string& folder);
// Each name of the folders, with its bytes, or where its link leads: what
// a start that ends must leave as it was.
std::map<std::string, std::string> Snapshot(const std::vector<std::string>& folders);

// The bytes a save of the program's lists writes now.
Bytes SavedBytes();
// What a member's program said, as its tests return it: the first line
// (what was done to it) and the rest (how it went).
std::pair<std::string, std::string> FirstLineAndRest(const std::string& said);

// A folder of `owner`'s with `mode`.
std::string OwnFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode);
// A file of `owner`'s, of the club's group, with `mode`.
void OwnFile(const std::string& path, const Bytes& bytes, uid_t owner, mode_t mode);
// A link of `owner`'s at `at` to `to`.
void OwnLink(const std::string& to, const std::string& at, uid_t owner);
// The club's folder, root's with the group's leave to write (2775),
// holding the member's data file (664).
std::string ClubFolderWithTheMembersDataFile(const std::string& path);

// The other member in a process of their own, doing `round` over and over
// (counting the rounds) until StopLooping.
pid_t OtherMemberLooping(const std::function<void(unsigned)>& round);
void StopLooping(pid_t other);

// The other member in a process of their own, exchanging each pair of
// names over and over (renameat2 RENAME_EXCHANGE, as a script in a loop
// would) until Stop, which says how many exchanges went through.
class TOtherMemberSwapping {
public:
    explicit TOtherMemberSwapping(std::vector<std::pair<std::string, std::string>> pairs);
    ~TOtherMemberSwapping() { Stop(); }
    TOtherMemberSwapping(const TOtherMemberSwapping&) = delete;
    TOtherMemberSwapping& operator=(const TOtherMemberSwapping&) = delete;

    long Stop();

private:
    std::atomic<long>* m_count = nullptr;
    pid_t m_pid = -1;
    long m_swaps = 0;
};

// The other member in a process of their own, who does one thing each time
// they are called and answers once it is done: called from the test, or from
// a member's process forked after this one, at one moment of a save (from a
// hook of support/FailOnce.h).
class TOtherMemberOnCall {
public:
    TOtherMemberOnCall();
    // `act` carries out each order as the other member, and says whether it went through.
    explicit TOtherMemberOnCall(std::function<bool(const std::string& order)> act);
    // `answer` carries out each order as the other member, and says how it went.
    explicit TOtherMemberOnCall(std::function<std::string(const std::string& order)> answer);
    ~TOtherMemberOnCall();
    TOtherMemberOnCall(const TOtherMemberOnCall&) = delete;
    TOtherMemberOnCall& operator=(const TOtherMemberOnCall&) = delete;

    // Has the other member carry out `order`, and waits until they have.
    bool Call(const std::string& order) const { return Ask(order) == "y"; }
    // The same, with their answer ("" where none came, within a minute).
    std::string Ask(const std::string& order) const;
    // The other member renames `from` to `to` (the first constructor only).
    bool Rename(const std::string& from, const std::string& to) const { return Call("rename\n" + from + "\n" + to); }
    // The other member exchanges the names `a` and `b` (the first constructor only).
    bool Exchange(const std::string& a, const std::string& b) const { return Call("exchange\n" + a + "\n" + b); }

private:
    int m_line = -1;
    pid_t m_pid = -1;
};

} // namespace kv::test::club
