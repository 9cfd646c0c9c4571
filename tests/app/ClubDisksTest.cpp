// The disks a club keeps its data file on, and what another member does to
// its names while a member's program saves there: a disk that keeps no
// owners or modes, a backup that can't be linked, a file renamed onto the
// data file's name while a save exchanges it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FilePlace.h"
#include "core/GMA.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "ClubMembers.h"
#include "support/ChildProcess.h"
#include "support/FailOnce.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace ClubDisksTest {

using namespace test::club;
namespace fs = std::filesystem;

// An NTFS image mounted through ntfs-3g, as a club's USB stick or a shared
// Windows partition is: every name shows mode 0777 and the mount's owner,
// and a change of mode is taken and forgotten. Why it could not be mounted
// where it could not (no ntfs-3g, no FUSE here).
class TNtfsDisk {
public:
    TNtfsDisk(const std::string& image, const std::string& at, uid_t owner, gid_t group)
        : m_at(at)
    {
        if (std::system("command -v mkntfs >/dev/null 2>&1 && command -v ntfs-3g >/dev/null 2>&1") != 0) {
            m_why = "ntfs-3g is not installed";
            return;
        }
        fs::create_directories(at);
        const std::string make = "truncate -s 16M '" + image + "' && mkntfs -F -Q -q '" + image + "' >/dev/null 2>&1";
        const std::string mount = "ntfs-3g -o uid=" + std::to_string(owner) + ",gid=" + std::to_string(group) +
                                  ",umask=000 '" + image + "' '" + at + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0) {
            m_why = "no NTFS image could be mounted here (FUSE)";
            return;
        }
        m_mounted = true;
    }
    ~TNtfsDisk()
    {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    TNtfsDisk(const TNtfsDisk&) = delete;
    TNtfsDisk& operator=(const TNtfsDisk&) = delete;

    const std::string& WhyNot() const { return m_why; }

private:
    std::string m_at;
    std::string m_why;
    bool m_mounted = false;
};

class ClubDisksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the members and the disks are made as root";
        BuildDefaultTrackSystems(TrackSystems());
        ASSERT_NE(Tracks().AddDefaultTrack(), nullptr);
        fs::permissions(dir.Path(), fs::perms(0755));
    }
    void TearDown() override { GMA().SetCurrentLanguage(1); }

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::TempDir dir;
};

// A member starting in an empty program folder on such a disk, mounted for
// the member or for another user: the first start writes the data file, each
// save goes in with the previous state as the backup, and nothing is left
// beside them, the empty folders an earlier build left there included.
TEST_F(ClubDisksTest, OnADiskThatKeepsNoModesTheProgramStartsSavesAndKeepsItsBackupLeavingNothingBehind)
{
    for (const uid_t owner : {kMember, kOtherMember}) {
        SCOPED_TRACE("mounted for " + std::to_string(owner));
        const std::string at = dir.File("stick" + std::to_string(owner));
        const TNtfsDisk disk(dir.File("ntfs" + std::to_string(owner) + ".img"), at, owner, kClub);
        if (!disk.WhyNot().empty())
            GTEST_SKIP() << disk.WhyNot();
        const std::string prog = at + "/prog";
        ASSERT_TRUE(fs::create_directory(prog));
        for (const char* left : {"Korvane.dat.tmp.aB3dE9", "Korvane.dat.bak.tmp.Zz0Yy1"})
            ASSERT_TRUE(fs::create_directory(prog + "/" + left));
        const std::string data = prog + "/Korvane.dat";
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(prog);
            if (!dat.TakeHold())
                return "not started: " + dat.HoldRefusalText();
            if (dat.StartupLoad() != TDatStartup::NoFile)
                return "no first start: " + dat.EndText();
            if (!dat.WriteFirstStart() || FileBytes(data) != SavedBytes())
                return "first start not saved: " + dat.EndText();
            for (int i = 1; i <= 3; ++i) {
                const Bytes before = FileBytes(data);
                Drivers().Add("Driver " + std::to_string(i));
                std::string error;
                if (!dat.Write(&error))
                    return "save " + std::to_string(i) + ": " + error;
                if (FileBytes(data) != SavedBytes() || FileBytes(data + ".bak") != before)
                    return "save " + std::to_string(i) + " not at the name, or no backup of the state before";
            }
            return "saved";
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, "saved");
        EXPECT_EQ(Names(prog), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.lock"}));
    }
}

// Where the backup can't be a hard link of the data file, it is a copy. In
// a club's folder another member renames a link of theirs onto the shared
// name the copy once went through, right before each rename the save makes:
// every save goes in, and what stands at the backup's name is the member's
// previous data file, never for a moment the other member's link.
TEST_F(ClubDisksTest, TheBackupsCopyNeverGoesThroughANameAnotherMemberCanRenameOnto)
{
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    OwnFile(club + "/theirs", {'t'}, kOtherMember, 0644);
    const TOtherMemberOnCall other([&](const std::string&) {
        const std::string link = club + "/.link";
        return ::symlink((club + "/theirs").c_str(), link.c_str()) == 0 &&
               ::rename(link.c_str(), (club + "/Korvane.dat.bak.tmp").c_str()) == 0;
    });
    constexpr int kSaves = 3;
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        TDatFile dat(club);
        if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
            return "not started: " + dat.EndText();
        const test::TFailCalls noLinks(test::TSlowCall::Link, 0, EPERM);
        const test::TBeforeCall meddling(test::TSlowCall::Rename, [&](const std::string&) { other.Call("now"); });
        // Looked at after every rename: at no moment their link stands at the backup's name.
        int theirsSeen = 0;
        const test::TAfterCall looking(test::TSlowCall::Rename, [&](const std::string&) {
            struct stat bak {};
            if (::lstat((club + "/Korvane.dat.bak").c_str(), &bak) == 0 && S_ISLNK(bak.st_mode))
                ++theirsSeen;
        });
        for (int i = 1; i <= kSaves; ++i) {
            const Bytes before = FileBytes(club + "/Korvane.dat");
            Drivers().Add("Driver " + std::to_string(i));
            std::string error;
            if (!dat.Write(&error))
                return "save " + std::to_string(i) + ": " + error;
            struct stat bak {};
            if (::lstat((club + "/Korvane.dat.bak").c_str(), &bak) != 0 || !S_ISREG(bak.st_mode) ||
                bak.st_uid != kMember || FileBytes(club + "/Korvane.dat.bak") != before)
                return "save " + std::to_string(i) + ": the backup is not the member's previous data file";
        }
        return theirsSeen == 0 ? "saved" : "their link stood at the backup's name " + std::to_string(theirsSeen) + " times";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "saved");
}

// While a member's save exchanges its new file with the data file, the
// other member renames a file of theirs (W) onto the data file's name just
// before that exchange, and another (M) just before the exchange that sends
// W back: the save is refused naming them, and neither of their files is
// lost: one stands at the name, the other beside it where the words say.
TEST_F(ClubDisksTest, AFileAnExchangeBringsIntoTheMembersFolderIsNeverRemoved)
{
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    OwnFile(club + "/W", {'W'}, kOtherMember, 0644);
    OwnFile(club + "/M", {'M'}, kOtherMember, 0644);
    const TOtherMemberOnCall other;
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        TDatFile dat(club);
        if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
            return "not started: " + dat.EndText();
        Drivers().Add("Driver");
        // The exchanges rename out of the save's own folder, from "Korvane.dat.tmp".
        int exchanges = 0;
        const test::TBeforeCall meddling(test::TSlowCall::Rename, [&](const std::string& from) {
            if (from != "Korvane.dat.tmp")
                return;
            ++exchanges;
            if (exchanges == 1)
                other.Rename(club + "/W", club + "/Korvane.dat");
            else if (exchanges == 2)
                other.Rename(club + "/M", club + "/Korvane.dat");
        });
        std::string error;
        if (dat.Write(&error))
            return "saved";
        return error;
    });
    EXPECT_EQ(status, 0);
    const std::string found = club + "/Korvane.dat.found";
    EXPECT_EQ(said, ErrorText(EInOutError("Files", "ReplacedSetAsideByUser",
                                          {club + "/Korvane.dat", std::to_string(kOtherMember), found}, "")));
    std::vector<Bytes> theirs = {FileBytes(club + "/Korvane.dat"), FileBytes(found)};
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(theirs, (std::vector<Bytes>{{'M'}, {'W'}}));
}

// An error of the disk as the folder of the backup's link is made is said
// as what it is, naming the backup; another member's folder renamed over
// the save's own folder right after it was made is passed by.
TEST_F(ClubDisksTest, AFolderOfTheSavesOwnThatFailsOrIsTakenIsSaidAsItIs)
{
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    const std::string theirs = OwnFolder(dir.File("theirs"), kOtherMember, kClub, 0755);
    const TOtherMemberOnCall other;
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        TDatFile dat(club);
        if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
            return "not started: " + dat.EndText();
        std::string error, out;
        {
            // The save's own folder first, then the backup's.
            const test::TFailCalls failing(test::TSlowCall::MakeFolder, 2, EIO);
            Drivers().Add("Driver 1");
            out += dat.Write(&error) ? std::string("saved") : error;
        }
        {
            int made = 0;
            const test::TAfterCall taking(test::TSlowCall::MakeFolder, [&](const std::string& name) {
                if (++made == 1)
                    other.Rename(theirs, club + "/" + name);
            });
            Drivers().Add("Driver 2");
            out += "\n" + (dat.Write(&error) ? std::string("saved") : error);
        }
        return out;
    });
    EXPECT_EQ(status, 0);
    const auto [first, second] = FirstLineAndRest(said);
    EXPECT_EQ(first, ErrorText(EInOutError("Files", "WriteIOError", {club + "/Korvane.dat.bak"}, "")));
    EXPECT_EQ(second, "saved");
}

} // namespace ClubDisksTest
} // namespace kv
