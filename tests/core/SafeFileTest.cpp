#include "core/SafeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/ScopedMessageTable.h"
#include "support/TempDir.h"

namespace kv::test {
namespace SafeFileTest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// What the user reads when `act` is refused; empty when it went through.
std::string Refusal(const std::function<void()>& act)
{
    try {
        act();
    } catch (const EKorvaneError& e) {
        return ErrorText(e);
    }
    return {};
}

TGMA BuiltIn()
{
    TGMA table;
    BuildBuiltInCatalogue(table);
    return table;
}

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(dir.Path(), fs::perms(0755)); }

    // As a user without a right root has: in a child as nobody where the
    // test runs as root.
    std::string AsPlainUser(const std::function<std::string()>& work)
    {
        if (::geteuid() != 0)
            return work();
        const auto [status, said] = RunAsUser(65534, 65534, 022, work);
        return status == 0 ? said : "child failed: " + said;
    }

    ScopedMessageTable table{BuiltIn()};
    TempDir dir;
};

// A read or a write refused says why in the user's language, naming the
// file the user chose; through a link, the folder that refused is the one
// the link leads to, and it is named.
TEST_F(SafeFileTest, RefusalsSayWhatRefusedInTheUsersWords)
{
    const std::string missing = dir.File("missing.dat");
    const std::string fifo = dir.File("fifo.dat");
    MakeFifo(fifo);
    const std::string locked = dir.File("locked.dat");
    WriteFixtureFile(locked, {1});
    // Root's own file, or one its owner took the right to read from.
    fs::permissions(locked, fs::perms(::geteuid() == 0 ? 0600 : 0));
    const std::string failing = dir.File("failing.dat");
    ASSERT_EQ(::symlink("/proc/self/mem", failing.c_str()), 0);
    const std::string nowhere = dir.File("nowhere.pdf");
    ASSERT_EQ(::symlink("gone/report.pdf", nowhere.c_str()), 0);
    const std::string closed = dir.File("closed");
    ASSERT_TRUE(fs::create_directory(closed));
    fs::permissions(closed, fs::perms(0555));
    const std::string intoClosed = dir.File("into-closed.pdf");
    ASSERT_EQ(::symlink("closed/report.pdf", intoClosed.c_str()), 0);
    if (::geteuid() == 0) {
        // The links are the user's own: the plain user's, who follows them.
        ASSERT_EQ(::lchown(nowhere.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::lchown(intoClosed.c_str(), 65534, 65534), 0);
    }
    struct Case {
        const char* what;
        bool plainUser;   // a right root has would let it through
        std::function<void()> act;
        const char* key;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a missing file read", false, [&] { ReadFileBytes(missing); }, "NotFound", {missing}},
        {"a FIFO read", false, [&] { ReadFileBytes(TFilePlace::Resolve(fifo)); }, "NotAFile", {fifo}},
        {"a file read without permission", true, [&] { ReadFileBytes(locked); }, "NoReadPermission", {locked}},
        {"a read that fails", false, [&] { ReadFileBytes(TFilePlace::Resolve(failing)); }, "ReadIOError", {failing}},
        {"a write through a link into a missing folder", true, [&] { WriteFileBytes(nowhere, {1}); }, "NoFolderVia",
         {nowhere, dir.File("gone")}},
        {"a write through a link into a folder without permission", true, [&] { WriteFileBytes(intoClosed, {1}); },
         "NoPermissionVia", {intoClosed, closed}},
    };
    for (const Case& c : cases) {
        for (const int language : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (language == 0 ? ", German" : ", English"));
            GMA().SetCurrentLanguage(language);
            const auto refusal = [&] { return Refusal(c.act); };
            EXPECT_EQ(c.plainUser ? AsPlainUser(refusal) : refusal(),
                      FillArguments(GMA().GetMessage("Files", c.key), c.args));
        }
    }
    EXPECT_TRUE(fs::is_empty(closed));
}

// The user's links are followed hop by hop, each read where it stands, to
// the file at the end; another user's link is the end itself.
TEST_F(SafeFileTest, APlaceIsWhereTheUsersLinksLead)
{
    const std::string share = dir.File("share");
    ASSERT_TRUE(fs::create_directory(share));
    WriteFixtureFile(share + "/club.dat", {1});
    ASSERT_EQ(::symlink("club.dat", (share + "/hop.dat").c_str()), 0);
    ASSERT_EQ(::symlink("share/hop.dat", dir.File("Korvane.dat").c_str()), 0);
    ASSERT_EQ(::symlink("share/club.dat", dir.File("theirs.dat").c_str()), 0);
    ASSERT_EQ(::symlink("loop.dat", dir.File("loop.dat").c_str()), 0);

    const TFilePlace mine = TFilePlace::Resolve(dir.File("Korvane.dat"));
    ASSERT_TRUE(mine.Reached());
    EXPECT_TRUE(mine.ThroughLink());
    EXPECT_EQ(mine.Name(), "club.dat");
    EXPECT_EQ(mine.FolderPath(), share);
    EXPECT_EQ(mine.Chosen(), dir.File("Korvane.dat"));
    EXPECT_TRUE(IsFileAt(mine));

    const TFilePlace loop = TFilePlace::Resolve(dir.File("loop.dat"));
    EXPECT_FALSE(loop.Reached());
    EXPECT_EQ(loop.Error(), ELOOP);

    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(dir.File("theirs.dat").c_str(), 65534, 65534), 0);
        const TFilePlace theirs = TFilePlace::Resolve(dir.File("theirs.dat"));
        ASSERT_TRUE(theirs.Reached());
        EXPECT_FALSE(theirs.ThroughLink());
        EXPECT_EQ(theirs.Name(), "theirs.dat");
        EXPECT_TRUE(ExistsAt(theirs));
        EXPECT_FALSE(IsFileAt(theirs));
        EXPECT_EQ(Refusal([&] { ReadFileBytes(theirs); }),
                  FillArguments(GMA().GetMessage("Files", "NotAFile"), {dir.File("theirs.dat")}));
    }
}

// On the way to a file's folder a link is followed where it is the user's,
// root's or that of the owner of the folder it stands in; another member's
// link there stops the way, and the refusal names it.
TEST_F(SafeFileTest, OnTheWayAnotherMembersLinkIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of other users are made as root";
    const std::string real = dir.File("real");
    const std::string theirs = dir.File("theirs");
    ASSERT_TRUE(fs::create_directory(real));
    ASSERT_TRUE(fs::create_directory(theirs));
    fs::permissions(theirs, fs::perms(0777));
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    struct Case {
        const char* what;
        std::string link;
        uid_t owner;
        bool followed;
    };
    const Case cases[] = {
        {"root's link", dir.File("by-root"), 0, true},
        {"the folder owner's link", theirs + "/by-owner", 65534, true},
        {"another member's link", dir.File("by-member"), 65534, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::symlink(real.c_str(), c.link.c_str()), 0);
        ASSERT_EQ(::lchown(c.link.c_str(), c.owner, c.owner), 0);
        const std::string file = c.link + "/report.pdf";
        const std::string said = Refusal([&] { WriteFileBytes(file, {7}); });
        if (c.followed) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(ReadFileBytes(real + "/report.pdf"), (Bytes{7}));
            fs::remove(real + "/report.pdf");
        } else {
            EXPECT_EQ(said, FillArguments(GMA().GetMessage("Files", "LinkNotFollowed"), {file, c.link, UserName(c.owner)}));
            EXPECT_TRUE(fs::is_empty(real));
        }
    }
}

} // namespace SafeFileTest
} // namespace kv::test
