/*
 * Test helpers for scenarios in a shared club folder: reading a file's bytes and a folder's names,
 * making folders, files and links owned by given users, and getting the bytes a save of the
 * current data would write. The other club member is a forked child that drops to kOtherMember in
 * group kClub, which needs a root test, and ends with its parent. TOtherMemberSwapping keeps
 * exchanging name pairs and counts its successes in memory shared with the parent.
 * TOtherMemberOnCall carries out one order per message sent over a socket pair and sends back an
 * answer, so a hook can make the other member act at an exact moment.
 */
#include "ClubMembers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <new>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/BBuffer.h"
#include "shell/DatFile.h"
#include "shell/DatFormat.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace kv::test::club {

Bytes FileBytes(const std::string& path)
{
    // A file that can't be opened gives no bytes.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Listing(const std::string& folder)
{
    // Names with the extension ".lock" are left out; for example, "Korvane.dat.lock" is skipped.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() != ".lock")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    // With an error_code, a missing folder gives an empty list instead of throwing. Unlike
    // Listing, lock files are kept.
    std::error_code gone;
    for (const auto& e : std::filesystem::directory_iterator(folder, gone))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> Snapshot(const std::vector<std::string>& folders)
{
    std::map<std::string, std::string> seen;
    for (const std::string& folder : folders)
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().string();
            // The link test comes first because is_regular_file follows links. A link is recorded
            // by its target and is never read through.
            if (e.is_symlink())
                seen[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
            else if (e.is_regular_file()) {
                const Bytes bytes = FileBytes(name);
                seen[name] = std::string(bytes.begin(), bytes.end());
            } else
                seen[name] = "?";
        }
    return seen;
}

std::string OwnFolder(const std::string& path, uid_t owner, gid_t group, mode_t mode)
{
    // Fails the test if the folder already exists; ownership is set first, then the mode.
    EXPECT_TRUE(std::filesystem::create_directories(path));
    EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
}

void OwnFile(const std::string& path, const Bytes& bytes, uid_t owner, mode_t mode)
{
    WriteFixtureFile(path, bytes);
    EXPECT_EQ(::chown(path.c_str(), owner, kClub), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
}

void OwnLink(const std::string& to, const std::string& at, uid_t owner)
{
    // lchown changes the link itself, not what it points to.
    EXPECT_EQ(::symlink(to.c_str(), at.c_str()), 0);
    EXPECT_EQ(::lchown(at.c_str(), owner, kClub), 0);
}

Bytes SavedBytes()
{
    // Writes the in-memory data to a memory buffer, giving the bytes a save of the current state
    // should leave in the file.
    TBBuffer written;
    written.OpenWriteMemory();
    WriteDatStream(written);
    written.CloseWrite();
    return written.TakeBytes();
}

std::pair<std::string, std::string> FirstLineAndRest(const std::string& said)
{
    // "a\nb\nc" gives {"a", "b\nc"}; text without a newline gives {said, ""}.
    const size_t cut = said.find('\n');
    if (cut == std::string::npos)
        return {said, ""};
    return {said.substr(0, cut), said.substr(cut + 1)};
}

std::string ClubFolderWithTheMembersDataFile(const std::string& path)
{
    // Owned by root, group kClub, mode 02775, so club members can write there. The data file is
    // then given to kMember with mode 0664.
    const std::string club = OwnFolder(path, 0, kClub, 02775);
    EXPECT_TRUE(TDatFile(club).Write());
    EXPECT_EQ(::chown((club + "/Korvane.dat").c_str(), kMember, kClub), 0);
    EXPECT_EQ(::chmod((club + "/Korvane.dat").c_str(), 0664), 0);
    return club;
}

pid_t OtherMemberLooping(const std::function<void(unsigned)>& round)
{
    const pid_t parent = ::getpid();
    const pid_t other = ::fork();
    if (other == 0) {
        const gid_t group = kClub;
        // The child drops to the other member and exits with 3 when it can't.
        if (::setgroups(1, &group) != 0 || ::setgid(kClub) != 0 || ::setuid(kOtherMember) != 0)
            ::_exit(3);
        EndWithParent(parent);
        // It loops until StopLooping kills it; each round gets its number.
        for (unsigned i = 0;; ++i)
            round(i);
    }
    return other;
}

void StopLooping(pid_t other)
{
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TOtherMemberSwapping::TOtherMemberSwapping(std::vector<std::pair<std::string, std::string>> pairs)
{
    // A shared anonymous mapping lets the parent read the child's count. When the mapping fails,
    // no child is started.
    m_count = static_cast<std::atomic<long>*>(
        ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (m_count == MAP_FAILED) {
        m_count = nullptr;
        return;
    }
    new (m_count) std::atomic<long>(0);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid != 0)
        return;
    const gid_t group = kClub;
    if (::setgroups(1, &group) != 0 || ::setgid(kClub) != 0 || ::setuid(kOtherMember) != 0)
        ::_exit(3);
    EndWithParent(parent);
    // Each pair is exchanged forever; only successful exchanges are counted.
    for (;;)
        for (const auto& [a, b] : pairs)
            if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                ++*m_count;
}

// A second call returns the stored count.
long TOtherMemberSwapping::Stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_count) {
        m_swaps = m_count->load();
        ::munmap(m_count, sizeof(std::atomic<long>));
        m_count = nullptr;
    }
    return m_swaps;
}

namespace ClubMembers {

// "rename" or "exchange", a name, another name: as a script of the other member's would.
bool RenameOrExchange(const std::string& order)
{
    // "rename\n/a\n/b" renames /a to /b. Fewer than two newlines or an unknown verb give false.
    // The second name is everything after the second newline.
    const size_t first = order.find('\n');
    const size_t second = first == std::string::npos ? first : order.find('\n', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string verb = order.substr(0, first);
    const std::string a = order.substr(first + 1, second - first - 1);
    const std::string b = order.substr(second + 1);
    if (verb == "exchange")
        return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
    return verb == "rename" && ::rename(a.c_str(), b.c_str()) == 0;
}

} // namespace ClubMembers

TOtherMemberOnCall::TOtherMemberOnCall() : TOtherMemberOnCall(ClubMembers::RenameOrExchange) {}

// The other member's bool result is sent back as "y" or "n".
TOtherMemberOnCall::TOtherMemberOnCall(std::function<bool(const std::string& order)> act)
    : TOtherMemberOnCall(std::function<std::string(const std::string&)>(
          [act = std::move(act)](const std::string& order) { return std::string(act(order) ? "y" : "n"); }))
{
}

TOtherMemberOnCall::TOtherMemberOnCall(std::function<std::string(const std::string& order)> answer)
{
    // Messages that keep their bounds, sent and received through calls the
    // test tools never count or fail (a hook may call while a look is failed).
    int line[2];
    // SOCK_SEQPACKET keeps each order and answer as one message.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, line) != 0)
        return;
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid != 0) {
        ::close(line[1]);
        m_line = line[0];
        BoundReceives(m_line);
        return;
    }
    ::close(line[0]);
    const gid_t group = kClub;
    if (::setgroups(1, &group) != 0 || ::setgid(kClub) != 0 || ::setuid(kOtherMember) != 0)
        ::_exit(3);
    EndWithParent(parent);
    char order[8192];
    // The child answers each order until the parent closes its end or a send fails. Answers are
    // cut to 8192 bytes, and _exit skips the exit handlers.
    for (ssize_t n; (n = ::recv(line[1], order, sizeof order, 0)) > 0;) {
        const std::string said = answer(std::string(order, static_cast<size_t>(n))).substr(0, sizeof order);
        if (::send(line[1], said.data(), said.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(said.size()))
            break;
    }
    ::_exit(0);
}

TOtherMemberOnCall::~TOtherMemberOnCall()
{
    // Closing first ends the child's recv; the child is then killed and reaped.
    if (m_line >= 0)
        ::close(m_line);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string TOtherMemberOnCall::Ask(const std::string& order) const
{
    char answer[8192];
    // Blocks until the child answers. An empty answer also stands for no line, a failed send or a
    // failed receive.
    if (m_line < 0 || ::send(m_line, order.data(), order.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(order.size()))
        return "";
    const ssize_t n = ::recv(m_line, answer, sizeof answer, 0);
    return n > 0 ? std::string(answer, static_cast<size_t>(n)) : std::string();
}

} // namespace kv::test::club
