// The test tools that change the program's file calls (support/FailOnce.h)
// on plain files: failed and slow locks, slow links and renames, failed
// mode changes, unlinks and reads, and the lock rules of NFS and CIFS
// shares, so that a test leaning on them proves the program and not the
// tool.
#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "support/FailOnce.h"
#include "support/TempDir.h"

namespace kv {
namespace FileCallRulesTest {

using namespace std::chrono_literals;

const std::vector<uint8_t> kBytes{'l', 'a', 'p', ' ', 't', 'i', 'm', 'e', 's'};

// 0 when the call went through, else its errno.
int ErrorOf(long result)
{
    return result >= 0 ? 0 : errno;
}

class FileCallRulesTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteFixtureFile(file, kBytes); }
    void TearDown() override
    {
        for (const int fd : opened)
            ::close(fd);
    }

    // A fresh open file description of the file, closed with the test.
    int Open(int flags)
    {
        const int fd = ::open(file.c_str(), flags | O_CLOEXEC);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        opened.push_back(fd);
        return fd;
    }
    int Dup(int fd)
    {
        const int copy = ::dup(fd);
        opened.push_back(copy);
        return copy;
    }

    test::TempDir dir;
    std::string file = dir.File("laps.dat");
    std::vector<int> opened;
};

TEST_F(FileCallRulesTest, TheNthFlockFailsWithItsErrorAndEveryOtherGoesThrough)
{
    const int fd = Open(O_RDWR);
    const int ops[] = {LOCK_EX, LOCK_UN, LOCK_SH | LOCK_NB, LOCK_UN};
    for (const int err : {ENOLCK, EBADF, EIO, EINTR}) {
        for (const int nth : {0, 1, 2, 4, 5}) {
            SCOPED_TRACE("error " + std::to_string(err) + ", call " + std::to_string(nth));
            std::vector<int> got;
            std::vector<int> want;
            bool fired = false;
            {
                test::TFailLocks fail(nth, err);
                for (size_t i = 0; i < std::size(ops); ++i) {
                    got.push_back(ErrorOf(::flock(fd, ops[i])));
                    want.push_back(nth == 0 || static_cast<size_t>(nth) == i + 1 ? err : 0);
                }
                fired = fail.Fired();
            }
            EXPECT_EQ(got, want);
            EXPECT_EQ(fired, nth <= static_cast<int>(std::size(ops)));
            // Gone with it: the locks are the system's again.
            EXPECT_EQ(ErrorOf(::flock(fd, LOCK_EX)), 0);
            EXPECT_EQ(ErrorOf(::flock(Open(O_RDONLY), LOCK_SH | LOCK_NB)), EWOULDBLOCK);
            EXPECT_EQ(ErrorOf(::flock(fd, LOCK_UN)), 0);
        }
    }
}

// Slowed, each call is still made, with its effect.
TEST_F(FileCallRulesTest, SlowLocksLinksAndRenamesAreStillMade)
{
    const auto delay = 30ms;
    const int fd = Open(O_RDWR);
    const int other = Open(O_RDWR);
    struct TCase {
        const char* what;
        std::function<int()> call;
        // Whether the call was made, as its effect shows.
        std::function<bool()> made;
    };
    const std::string linked = dir.File("linked.dat");
    const std::string renamed = dir.File("renamed.dat");
    const std::string again = dir.File("again.dat");
    const TCase cases[] = {
        {"flock", [&] { return ::flock(fd, LOCK_EX); },
         [&] { return ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; }},
        {"linkat", [&] { return ::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, linked.c_str(), 0); },
         [&] { return ::access(linked.c_str(), F_OK) == 0; }},
        {"renameat", [&] { return ::renameat(AT_FDCWD, linked.c_str(), AT_FDCWD, renamed.c_str()); },
         [&] { return ::access(renamed.c_str(), F_OK) == 0 && ::access(linked.c_str(), F_OK) != 0; }},
        {"renameat2", [&] { return ::renameat2(AT_FDCWD, renamed.c_str(), AT_FDCWD, again.c_str(), RENAME_NOREPLACE); },
         [&] { return ::access(again.c_str(), F_OK) == 0 && ::access(renamed.c_str(), F_OK) != 0; }},
    };
    test::TSlowLocks slowLocks(delay);
    test::TSlowCalls slowLinks(test::TSlowCall::Link, delay);
    test::TSlowCalls slowRenames(test::TSlowCall::Rename, delay);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.call()), 0);
        EXPECT_TRUE(c.made());
    }
}

TEST_F(FileCallRulesTest, OnNfsAFlockNeedsTheOpenModeOfItsKind)
{
    struct TCase {
        const char* what;
        int flags;
        int op;
        int err;
    };
    const TCase cases[] = {
        {"exclusive, read only", O_RDONLY, LOCK_EX, EBADF},
        {"exclusive, read only, not waiting", O_RDONLY, LOCK_EX | LOCK_NB, EBADF},
        {"exclusive, path only", O_PATH, LOCK_EX, EBADF},
        {"exclusive, read and write", O_RDWR, LOCK_EX, 0},
        {"exclusive, write only", O_WRONLY, LOCK_EX, 0},
        {"shared, read only", O_RDONLY, LOCK_SH, 0},
        {"shared, read and write", O_RDWR, LOCK_SH, 0},
        {"shared, write only", O_WRONLY, LOCK_SH, EBADF},
    };
    int refusals = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = Open(c.flags);
        {
            test::TNfsLockRule nfs;
            EXPECT_EQ(ErrorOf(::flock(fd, c.op)), c.err);
            // Letting go is never refused.
            EXPECT_EQ(ErrorOf(::flock(fd, LOCK_UN)), c.flags == O_PATH ? EBADF : 0);
            EXPECT_EQ(nfs.Refused(), c.err != 0 ? 1 : 0);
            refusals += nfs.Refused();
        }
        // A local file system takes every one but a lock through a path.
        if (c.flags != O_PATH) {
            EXPECT_EQ(ErrorOf(::flock(fd, c.op)), 0);
            EXPECT_EQ(ErrorOf(::flock(fd, LOCK_UN)), 0);
        }
    }
    EXPECT_EQ(refusals, 4);
}

// Each call that reads or writes a file's bytes, on `fd`; stdio's on a
// stream of its own over the same open file description.
struct TByteCall {
    const char* what;
    std::function<long(int fd)> call;
};

long ThroughStream(int fd, const char* mode, const std::function<size_t(FILE*)>& call)
{
    FILE* f = ::fdopen(::dup(fd), mode);
    if (!f)
        return -1;
    const size_t n = call(f);
    const int err = errno;
    const bool failed = n == 0 && std::ferror(f);
    std::fclose(f);
    errno = err;
    return failed ? -1 : static_cast<long>(n);
}

std::vector<TByteCall> ByteCalls()
{
    static char buffer[4];
    static const char text[] = "lap";
    return {
        {"read", [](int fd) { return ::read(fd, buffer, sizeof buffer); }},
        {"pread", [](int fd) { return ::pread(fd, buffer, sizeof buffer, 2); }},
        {"pread64", [](int fd) { return ::pread64(fd, buffer, sizeof buffer, 2); }},
        {"readv",
         [](int fd) {
             iovec part{buffer, sizeof buffer};
             return ::readv(fd, &part, 1);
         }},
        {"write", [](int fd) { return ::write(fd, text, 3); }},
        {"pwrite", [](int fd) { return ::pwrite(fd, text, 3, 0); }},
        {"pwrite64", [](int fd) { return ::pwrite64(fd, text, 3, 0); }},
        {"writev",
         [](int fd) {
             iovec part{const_cast<char*>(text), 3};
             return ::writev(fd, &part, 1);
         }},
        {"fread", [](int fd) { return ThroughStream(fd, "r+", [](FILE* f) { return std::fread(buffer, 1, 2, f); }); }},
        {"fgets",
         [](int fd) {
             return ThroughStream(fd, "r+", [](FILE* f) { return std::fgets(buffer, sizeof buffer, f) ? 1ul : 0ul; });
         }},
        {"fwrite", [](int fd) { return ThroughStream(fd, "r+", [](FILE* f) { return std::fwrite(text, 1, 3, f); }); }},
    };
}

TEST_F(FileCallRulesTest, OnCifsAnExclusiveFlockRefusesEveryOtherOpenItsReadsAndWrites)
{
    const int holder = Open(O_RDWR);
    const int other = Open(O_RDWR);
    const int sameAsHolder = Dup(holder);
    int refusals = 0;
    for (const TByteCall& c : ByteCalls()) {
        SCOPED_TRACE(c.what);
        // Never waited for: a lock the rule failed to let go of fails the test instead.
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        {
            test::TSmbLockRule smb;
            EXPECT_EQ(ErrorOf(c.call(other)), EACCES);
            EXPECT_EQ(ErrorOf(c.call(holder)), 0);
            EXPECT_EQ(ErrorOf(c.call(sameAsHolder)), 0);
            refusals += smb.Refused();
        }
        // Only while the rule lives: locks stay advisory on a local disk.
        EXPECT_EQ(ErrorOf(c.call(other)), 0);
        {
            test::TSmbLockRule smb;
            // Only exclusive locks are played: a shared one binds nothing
            // here. On a real share it binds the others' writes, but the
            // program takes one only to probe a leftover, never written then.
            ASSERT_EQ(::flock(holder, LOCK_SH), 0);
            EXPECT_EQ(ErrorOf(c.call(other)), 0);
            ASSERT_EQ(::flock(holder, LOCK_UN), 0);
            EXPECT_EQ(ErrorOf(c.call(other)), 0);
            // The other open taking the lock itself reads and writes again.
            ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
            EXPECT_EQ(ErrorOf(c.call(other)), 0);
            EXPECT_EQ(ErrorOf(c.call(holder)), EACCES);
            ASSERT_EQ(::flock(other, LOCK_UN), 0);
            refusals += smb.Refused();
        }
    }
    EXPECT_EQ(refusals, 2 * static_cast<int>(ByteCalls().size()));
}

TEST_F(FileCallRulesTest, OnCifsAnotherFilesLockBindsNothing)
{
    const std::string neighbour = dir.File("neighbour.dat");
    test::WriteFixtureFile(neighbour, kBytes);
    const int locked = ::open(neighbour.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    opened.push_back(locked);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    const int fd = Open(O_RDWR);
    test::TSmbLockRule smb;
    for (const TByteCall& c : ByteCalls()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf(c.call(fd)), 0);
    }
    EXPECT_EQ(smb.Refused(), 0);
}

// A mode change or an unlink failed on purpose changes nothing: the file
// keeps its mode, the name stays; every other call goes through, and all
// do once the tool is gone. A read at an offset fails as any read does.
TEST_F(FileCallRulesTest, FailedModeChangesUnlinksAndReadsChangeNothing)
{
    const int fd = Open(O_RDWR);
    const std::string path = std::filesystem::canonical(file).string();
    const auto mode = [&] {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? st.st_mode & 07777 : 07777;
    };
    ASSERT_EQ(ErrorOf(::fchmod(fd, 0600)), 0);
    {
        test::TFailModeChanges fail(2, EIO);
        EXPECT_EQ(ErrorOf(::fchmod(fd, 0640)), 0);
        EXPECT_EQ(ErrorOf(::fchmod(fd, 0604)), EIO);
        EXPECT_EQ(mode(), 0640u);
        EXPECT_EQ(ErrorOf(::fchmod(fd, 0644)), 0);
        EXPECT_EQ(mode(), 0644u);
        EXPECT_TRUE(fail.Fired());
        EXPECT_EQ(fail.What(), path);
    }
    EXPECT_EQ(ErrorOf(::fchmod(fd, 0600)), 0);
    EXPECT_EQ(mode(), 0600u);

    const std::string lock = dir.File("laps.dat.lock");
    const std::string other = dir.File("laps.bak");
    test::WriteFixtureFile(lock, kBytes);
    test::WriteFixtureFile(other, kBytes);
    {
        test::TFailUnlinksOf stuck(".lock", EBUSY);
        EXPECT_EQ(ErrorOf(::unlinkat(AT_FDCWD, lock.c_str(), 0)), EBUSY);
        EXPECT_TRUE(std::filesystem::exists(lock));
        EXPECT_EQ(ErrorOf(::unlinkat(AT_FDCWD, other.c_str(), 0)), 0);
        EXPECT_FALSE(std::filesystem::exists(other));
        EXPECT_TRUE(stuck.Fired());
    }
    EXPECT_EQ(ErrorOf(::unlinkat(AT_FDCWD, lock.c_str(), 0)), 0);

    char byte = 0;
    {
        test::TFailReadsOf fail("laps.dat", EIO);
        EXPECT_EQ(ErrorOf(::pread(fd, &byte, 1, 0)), EIO);
    }
    {
        test::TFailLook fail(1, EIO);
        EXPECT_EQ(ErrorOf(::pread(fd, &byte, 1, 0)), EIO);
        EXPECT_EQ(fail.What(), "Read " + path);
    }
    EXPECT_EQ(::pread(fd, &byte, 1, 0), 1);
    EXPECT_EQ(byte, 'l');
}

} // namespace FileCallRulesTest
} // namespace kv
