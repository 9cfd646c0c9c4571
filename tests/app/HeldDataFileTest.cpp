// The data file the member's program read at start is the one it holds:
// saves are judged on it, keep it as the backup and say what stands at the
// name in its light, whatever another member puts there meanwhile; and
// each refusal and kept copy is said as what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "shell/DatFile.h"
#include "shell/DatFormat.h"
#include "ClubMembers.h"
#include "support/ChildProcess.h"
#include "support/FailOnce.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace HeldDataFileTest {

using namespace test::club;

namespace fs = std::filesystem;

const Bytes kTheirs{'t', 'h', 'e', 'i', 'r', 's'};

// A message of the table, filled.
std::string Words(const char* group, const char* key, const std::vector<std::string>& args)
{
    return FillArguments(GMA().GetMessage(group, key), args);
}

// The start as the program makes it: the hold first, the start ending on
// its refusal, then the read. None when the hold was refused.
std::optional<TDatStartup> Start(TDatFile& dat)
{
    if (!dat.TakeHold()) {
        dat.SayStartEnds(dat.HoldRefusalText());
        return std::nullopt;
    }
    return dat.StartupLoad();
}

std::string StartupName(TDatStartup read)
{
    switch (read) {
    case TDatStartup::Loaded: return "Loaded";
    case TDatStartup::Restored: return "Restored";
    case TDatStartup::NoFile: return "NoFile";
    case TDatStartup::Unreadable: return "Unreadable";
    case TDatStartup::Blocked: return "Blocked";
    }
    return "?";
}

// What stands at `path`: its kind, mode, owner and group.
std::string Attributes(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "nothing";
    char text[96];
    std::snprintf(text, sizeof text, "%s %03o %u:%u", S_ISREG(st.st_mode) ? "file" : S_ISLNK(st.st_mode) ? "link" : "other",
                  static_cast<unsigned>(st.st_mode & 07777), static_cast<unsigned>(st.st_uid),
                  static_cast<unsigned>(st.st_gid));
    return text;
}

// The member's new data file: 664, of the club's group, as the file held.
std::string MembersDataFile()
{
    return "file 664 " + std::to_string(kMember) + ":" + std::to_string(kClub);
}

class HeldDataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the members are made as root";
        fs::permissions(dir.Path(), fs::perms(0755));
    }

    // The other member's own folder, and a file of theirs in it, of their own group.
    std::string TheirFile(const std::string& name, mode_t mode)
    {
        if (!fs::exists(dir.File("theirs")))
            OwnFolder(dir.File("theirs"), kOtherMember, kOtherMember, 0755);
        const std::string file = dir.File("theirs/" + name);
        OwnFile(file, kTheirs, kOtherMember, mode);
        EXPECT_EQ(::chown(file.c_str(), kOtherMember, kOtherMember), 0);
        return file;
    }

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::TempDir dir;
};

// Another member's file renamed over the data file while the member's
// program runs, at one moment or another of a save: after the start, as the
// save writes or syncs its new file, or right before the rename that would
// put it in place (the check holds at the rename itself). The save is
// refused, saying that the data file was replaced by the other member's
// file, which stays at the name as they put it there; the member's program
// goes on, and its next save is refused as replaced. Under NFS's lock rule
// no rename can check by itself, and the look right before it is all there
// is: the moment right before the rename is left out there.
TEST_F(HeldDataFileTest, AFileRenamedOverTheDataFileIsNeverSavedOver)
{
    enum class TMoment { AfterTheStart, Writing, Syncing, BeforeTheRename };
    struct TCase {
        const char* what;
        TMoment moment;
        bool nfs;
    };
    const TCase cases[] = {
        {"after the start", TMoment::AfterTheStart, false},
        {"as the save writes", TMoment::Writing, false},
        {"as the save syncs", TMoment::Syncing, false},
        {"right before the rename", TMoment::BeforeTheRename, false},
        {"after the start, under NFS's rule", TMoment::AfterTheStart, true},
        {"as the save writes, under NFS's rule", TMoment::Writing, true},
        {"as the save syncs, under NFS's rule", TMoment::Syncing, true},
    };
    TOtherMemberOnCall other;
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string datPath = club + "/Korvane.dat";
        const std::string theirs = TheirFile(std::to_string(n), 0666);
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            std::optional<test::TNfsLockRule> nfs;
            if (c.nfs)
                nfs.emplace();
            TDatFile dat(club);
            if (Start(dat) != TDatStartup::Loaded)
                return "not started: " + dat.EndText();
            bool acted = false;
            const auto act = [&] {
                if (!acted)
                    acted = other.Rename(theirs, datPath);
            };
            std::optional<test::TBeforeFileCall> file;
            std::optional<test::TBeforeCall> rename;
            switch (c.moment) {
            case TMoment::AfterTheStart:
                act();
                break;
            case TMoment::Writing:
                file.emplace(test::TFileCall::Write, [&](const std::string&) { act(); });
                break;
            case TMoment::Syncing:
                file.emplace(test::TFileCall::Sync, [&](const std::string&) { act(); });
                break;
            case TMoment::BeforeTheRename:
                rename.emplace(test::TSlowCall::Rename, [&](const std::string& from) {
                    if (from == "Korvane.dat.tmp")
                        act();
                });
                break;
            }
            Drivers().Add("Anna");
            std::string error;
            const bool saved = dat.Write(&error);
            file.reset();
            rename.reset();
            Drivers().Add("Bert");
            std::string again;
            const bool savedAgain = dat.Write(&again);
            return std::string(acted ? "" : "their file not renamed\n") + (saved ? "done" : error) + "\n" +
                   (savedAgain ? "done" : again);
        });
        EXPECT_EQ(status, 0);
        const std::string replaced = Words("Files", "ReplacedSinceReadByUser", {datPath, UserName(kOtherMember)});
        EXPECT_EQ(said, replaced + "\n" + replaced);
        EXPECT_EQ(Attributes(datPath),
                  "file 666 " + std::to_string(kOtherMember) + ":" + std::to_string(kOtherMember));
        EXPECT_EQ(FileBytes(datPath), kTheirs);
    }
}

// Links of the other member's, to a file of the member's alone, renamed
// onto the fixed temporary names of the club's data file at one step of the
// member's save after another: right before and right after each rename
// and link it makes. The member reaches the data file through a link of
// their own. Every save is done: the member's new file stands at the name
// with its mode and the saved bytes, the previous file is the backup, and
// no link of the other member's ever reaches the data file's name.
TEST_F(HeldDataFileTest, LinksRenamedOntoTheTemporaryNamesAtAnyStepOfASaveNeverReachTheDataFilesName)
{
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string prog = OwnFolder(dir.File("prog"), kMember, kClub, 0755);
    const std::string data = club + "/club.dat";
    const std::string secret = prog + "/secret";
    OwnFile(secret, {'s'}, kMember, 0600);
    OwnLink("../club/club.dat", prog + "/Korvane.dat", kMember);
    const Bytes before = SavedBytes();
    const TOtherMemberOnCall other([&](const std::string& name) {
        const std::string link = club + "/.link";
        ::unlink(link.c_str());
        return ::symlink(secret.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), (club + "/" + name).c_str()) == 0;
    });
    int steps = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        OwnFile(data, before, kMember, 0664);
        for (const char* name : {"club.dat.bak", "club.dat.tmp", "club.dat.bak.tmp"})
            ::unlink((club + "/" + name).c_str());
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(prog);
            if (Start(dat) != TDatStartup::Loaded)
                return "not started: " + dat.EndText();
            Drivers().Add("Anna");
            int calls = 0;
            std::string acted;
            const auto step = [&](const char* what) {
                return [&, what](const std::string& name) {
                    if (++calls == nth && other.Call("club.dat.tmp") && other.Call("club.dat.bak.tmp"))
                        acted = std::string(what) + " " + name;
                };
            };
            std::string error;
            bool saved = false;
            {
                const test::TBeforeCall beforeRename(test::TSlowCall::Rename, step("before the rename of"));
                const test::TAfterCall afterRename(test::TSlowCall::Rename, step("after the rename to"));
                const test::TBeforeCall beforeLink(test::TSlowCall::Link, step("before the link of"));
                const test::TAfterCall afterLink(test::TSlowCall::Link, step("after the link to"));
                saved = dat.Write(&error);
            }
            if (acted.empty())
                return "";
            return acted + "\n" + (saved ? "done" : error) + "\n" +
                   (FileBytes(data) == SavedBytes() ? "the saved bytes" : "other bytes");
        });
        ASSERT_EQ(status, 0);
        if (said.empty())
            break;
        // One that never got to the save would say so again on every pass.
        ASSERT_FALSE(said.starts_with("not started: ")) << said;
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
        ++steps;
        const auto [what, outcome] = FirstLineAndRest(said);
        SCOPED_TRACE(what);
        EXPECT_EQ(outcome, "done\nthe saved bytes");
        EXPECT_EQ(Attributes(data), MembersDataFile());
        EXPECT_EQ(FileBytes(data + ".bak"), before);
    }
    EXPECT_GE(steps, 4);
}

// Another member's file renamed over the club's data file while the
// member's program runs, with the lock file taken away or not: a file of
// other bytes is never saved over, and the refusal says how to keep the
// work, which then holds: the member renames that file aside and saves
// again, and the save goes in with the file read as the backup. A copy of
// the very bytes the program read, as a sync tool puts there, loses nothing
// and is saved over at once, the bytes read kept as the backup. Where the
// member started through a link of their own, the refusal names the file
// that stands in the way where it is, the one to move, not the link.
TEST_F(HeldDataFileTest, ARefusedSaveGoesInOnceTheFileAtTheNameIsMovedAsideAndACopyOfTheBytesReadIsSavedOver)
{
    struct TCase {
        const char* what;
        bool copy;       // their file holds the very bytes read
        bool lockGone;   // they took the lock file away too
        bool viaLink;    // the member started in a folder of their own, through their link to the club's file
    };
    const TCase cases[] = {
        {"their own file", false, false, false},
        {"their own file, the lock file taken away", false, true, false},
        {"their copy of the bytes read", true, false, false},
        {"their copy of the bytes read, the lock file taken away", true, true, false},
        {"their own file, the member through a link", false, false, true},
        {"their own file, the lock file taken away, the member through a link", false, true, true},
    };
    TOtherMemberOnCall other;
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string datPath = club + "/Korvane.dat";
        const Bytes read = FileBytes(datPath);
        const std::string theirs = TheirFile(std::to_string(n), 0664);
        if (c.copy)
            OwnFile(theirs, read, kOtherMember, 0664);
        const Bytes theirBytes = FileBytes(theirs);
        const std::string refusal =
            c.lockGone ? Words("DatFile", "ChangedWhileUnlockedByUser",
                               {datPath, datPath + ".lock", UserName(kOtherMember)})
                       : Words("Files", "ReplacedSinceReadByUser", {datPath, UserName(kOtherMember)});
        std::string start = club;
        if (c.viaLink) {
            start = OwnFolder(dir.File("own " + std::to_string(n)), kMember, kClub, 0755);
            OwnLink(datPath, start + "/Korvane.dat", kMember);
        }
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(start);
            if (Start(dat) != TDatStartup::Loaded)
                return "not started: " + dat.EndText();
            if (c.lockGone && !other.Rename(datPath + ".lock", theirs + ".lock"))
                return "the lock file not taken away";
            if (!other.Rename(theirs, datPath))
                return "their file not renamed";
            Drivers().Add("Anna");
            std::string error;
            if (dat.Write(&error))
                return "done";
            // As the words say: their file renamed aside, and saved again.
            if (error != refusal)
                return error;
            if (::rename(datPath.c_str(), (club + "/aside").c_str()) != 0)
                return "not moved aside";
            return dat.Write(&error) ? "refused, moved aside, done" : error;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, c.copy ? "done" : "refused, moved aside, done");
        EXPECT_EQ(Attributes(datPath), MembersDataFile());
        EXPECT_EQ(FileBytes(datPath + ".bak"), read);
        if (!c.copy) {
            EXPECT_EQ(FileBytes(club + "/aside"), theirBytes);
        }
    }
}

// Another member's data file renamed onto the name at one call or another
// of the member's start, each in turn (a look, an open, a read): the start
// holds the very file it read. Where it read the member's file, its save is
// refused and theirs stays at the name untouched; where it read theirs, its
// save keeps theirs as the backup. Never does a start that read the member's
// file save over theirs, which it never read.
TEST_F(HeldDataFileTest, ADataFileRenamedOntoTheNameDuringTheStartIsNeverSavedOverUnread)
{
    Bytes theirBytes;
    {
        test::ProgramListsReset theirLists;
        ASSERT_TRUE(Drivers().Add("Theirs"));
        theirBytes = SavedBytes();
    }
    ASSERT_TRUE(Drivers().Add("Zora"));
    TOtherMemberOnCall other;
    int readMine = 0, readTheirs = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(nth)));
        const std::string datPath = club + "/Korvane.dat";
        const std::string theirs = TheirFile("data " + std::to_string(nth), 0664);
        OwnFile(theirs, theirBytes, kOtherMember, 0664);
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            test::ProgramListsReset empty;
            TDatFile dat(club);
            std::optional<TDatStartup> read;
            std::string what;
            {
                test::TActAtLook renamed(nth, [&] { other.Rename(theirs, datPath); });
                read = Start(dat);
                if (!renamed.Fired())
                    return "";
                what = renamed.What();
            }
            if (read != TDatStartup::Loaded)
                return what + "\nended: " + dat.EndText();
            const bool mine = Drivers().FindByName("Zora") >= 1;
            const bool theirsRead = Drivers().FindByName("Theirs") >= 1;
            Drivers().Add("Anna");
            std::string error;
            const bool saved = dat.Write(&error);
            return what + "\n" + (mine ? "read mine" : theirsRead ? "read theirs" : "read neither") + "\n" +
                   (saved ? std::string("done, backup ") +
                                (FileBytes(datPath + ".bak") == theirBytes ? "theirs" : "another")
                          : error);
        });
        ASSERT_EQ(status, 0);
        if (said.empty())
            break;
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
        const auto [what, outcome] = FirstLineAndRest(said);
        SCOPED_TRACE(what);
        if (outcome.starts_with("ended: ")) {
            EXPECT_GT(outcome.size(), std::string("ended: ").size());
            continue;
        }
        if (outcome.starts_with("read mine\n")) {
            ++readMine;
            EXPECT_EQ(outcome, "read mine\n" + Words("Files", "ReplacedSinceReadByUser",
                                                     {datPath, UserName(kOtherMember)}));
            EXPECT_EQ(FileBytes(datPath), theirBytes);
            continue;
        }
        ++readTheirs;
        EXPECT_EQ(outcome, "read theirs\ndone, backup theirs");
    }
    EXPECT_GT(readMine, 0);
    EXPECT_GT(readTheirs, 0);
}

// One look, open or read failing at the start, each in turn (a share that
// drops for a moment): the start loads the data file holding the very file
// it read, or ends saying why. Never loaded without holding it: with no
// file held, a save would be refused as if another program had made the data
// file meanwhile; saved from the file held, it is 664 with the loaded file
// as its backup.
TEST_F(HeldDataFileTest, OneFailedLookAtStartNeverLoadsTheDataFileWithoutHoldingIt)
{
    ASSERT_TRUE(Drivers().Add("Zora"));
    // A passing error of a share, and a refusal that a folder the member may write gives no lock file for good.
    for (const int err : {EIO, EACCES}) {
        SCOPED_TRACE(std::strerror(err));
        int loaded = 0, ended = 0, onTheDataFile = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            const std::string club =
                ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(err) + "-" + std::to_string(nth)));
            const std::string datPath = club + "/Korvane.dat";
            const Bytes loadedBytes = FileBytes(datPath);
            const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
                test::ProgramListsReset empty;
                TDatFile dat(club);
                std::optional<TDatStartup> read;
                std::string what;
                {
                    test::TFailLook fail(nth, err);
                    read = Start(dat);
                    if (!fail.Fired())
                        return "";
                    what = fail.What();
                }
                std::string out = what + "\n";
                if (read != TDatStartup::Loaded)
                    return out + "ended: " + dat.EndText();
                out += Drivers().FindByName("Zora") >= 1 ? "loaded\n" : "loaded, without its lists\n";
                if (TDatFile(club).TakeHold())
                    return out + "a second start let in";
                Drivers().Add("Anna");
                std::string error;
                if (!dat.Write(&error))
                    return out + "refused: " + error;
                return out + "saved: " + Attributes(datPath) + ", backup: " +
                       (FileBytes(datPath + ".bak") == loadedBytes ? "the loaded file" : Attributes(datPath + ".bak"));
            });
            ASSERT_EQ(status, 0);
            if (said.empty())
                break;
            ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
            const std::string what = said.substr(0, said.find('\n'));
            const std::string outcome = said.substr(what.size() + 1);
            SCOPED_TRACE(what);
            if (fs::path(what.substr(what.find(' ') + 1)).filename() == "Korvane.dat")
                ++onTheDataFile;
            if (outcome.starts_with("ended: ")) {
                ++ended;
                EXPECT_GT(outcome.size(), std::string("ended: ").size());
                continue;
            }
            ++loaded;
            EXPECT_EQ(outcome, "loaded\nsaved: " + MembersDataFile() + ", backup: the loaded file");
        }
        EXPECT_GT(loaded, 0);
        EXPECT_GT(ended, 0);
        EXPECT_GT(onTheDataFile, 2);
    }
}

// One look, open or read failing at each call of a save in turn (a share
// that drops for a moment): the save is done, with the new state at the name
// and the file held as the backup, or refused with the data file as it was;
// nothing is left beside them. Never is a save said done whose backup is an
// older state than the file it replaced.
TEST_F(HeldDataFileTest, OneFailedLookInASaveKeepsTheFileHeldAsTheBackupOrRefusesIt)
{
    ASSERT_TRUE(Drivers().Add("Zora"));
    int done = 0, refused = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(nth)));
        const std::string datPath = club + "/Korvane.dat";
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(club);
            if (Start(dat) != TDatStartup::Loaded)
                return "not started: " + dat.EndText();
            Drivers().Add("First");
            if (!dat.Write())
                return "first save refused";
            const Bytes held = FileBytes(datPath);
            const Bytes backup = FileBytes(datPath + ".bak");
            Drivers().Add("Second");
            std::string error, what;
            bool saved = false;
            {
                test::TFailLook fail(nth, EIO);
                saved = dat.Write(&error);
                if (!fail.Fired())
                    return "";
                what = fail.What();
            }
            const Bytes nowBackup = FileBytes(datPath + ".bak");
            std::string names;
            for (const std::string& name : Listing(club))
                names += " " + name;
            return what + "\n" + (saved ? "done" : "refused") + "\ndata: " +
                   (FileBytes(datPath) == held ? "as it was" : "new") + "\nbackup: " +
                   (nowBackup == held ? "the file held" : nowBackup == backup ? "as it was" : "another") +
                   "\nnames:" + names;
        });
        ASSERT_EQ(status, 0);
        if (said.empty())
            break;
        ASSERT_FALSE(said.starts_with("not started: ") || said == "first save refused") << said;
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
        const auto [what, outcome] = FirstLineAndRest(said);
        SCOPED_TRACE(what);
        const std::string names = "\nnames: Korvane.dat Korvane.dat.bak";
        if (outcome.starts_with("done")) {
            ++done;
            EXPECT_EQ(outcome, "done\ndata: new\nbackup: the file held" + names);
            continue;
        }
        ++refused;
        EXPECT_TRUE(outcome == "refused\ndata: as it was\nbackup: as it was" + names ||
                    outcome == "refused\ndata: as it was\nbackup: the file held" + names)
            << outcome;
    }
    EXPECT_GT(done, 0);
    EXPECT_GT(refused, 0);
}

// What stands at the data file's name after a save, from the member's side.
std::string WhatStands(const std::string& datPath, const struct stat& held)
{
    struct stat st {};
    if (::lstat(datPath.c_str(), &st) != 0)
        return "nothing";
    if (st.st_ino == held.st_ino)
        return "the held file";
    return st.st_uid == kMember ? "the new file" : "their file";
}

// A save that gives up after its rename says what stands at the name, as
// looked at. One look failing right after the rename (at the name or at the
// new file) is made again, and the save is done. Where the other member's
// file took the name, it is said replaced by their file, which stays; where
// it took the name and gave it back, the new file is said to stand there;
// with one look failing anywhere after the rename too. No
// rename goes through after the save's own (a share that turned read-only),
// so nothing is put back: the words are all the user gets.
TEST_F(HeldDataFileTest, ASaveThatGivesUpAfterItsRenameSaysWhatStandsAtTheName)
{
    TOtherMemberOnCall other;
    const std::vector<std::pair<std::string, const char*>> standing = {
        {"the new file", "NewStands"}, {"nothing", "NameEmpty"}, {"their file", "ReplacedSinceReadByUser"}};
    enum class TMeddling { None, TheirsOver, ExchangedAndBack };
    struct TCase {
        const char* what;
        TMeddling meddling;
        int fromNth;   // the first look failed; 0: none
    };
    const TCase cases[] = {
        {"one look failing right after the rename", TMeddling::None, 1},
        {"their file renamed onto the name right after the rename", TMeddling::TheirsOver, 0},
        {"their file exchanged with the new one right after the rename, and back as the held file is put back",
         TMeddling::ExchangedAndBack, 0},
    };
    int n = 0;
    std::map<std::string, int> said;
    for (const TCase& c : cases) {
        for (int nth = c.fromNth;; ++nth) {
            SCOPED_TRACE(std::string(c.what) + ", look " + std::to_string(nth));
            const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
            const std::string datPath = club + "/Korvane.dat";
            const std::string theirs = TheirFile(std::to_string(n), 0644);
            const auto [status, result] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
                TDatFile dat(club);
                if (Start(dat) != TDatStartup::Loaded)
                    return "not started: " + dat.EndText();
                struct stat held {};
                ::lstat(datPath.c_str(), &held);
                Drivers().Add("Anna");
                std::optional<test::TFailLook> fail;
                std::optional<test::TFailRenames> stuck;
                bool back = false;
                bool saved = false;
                std::string error;
                {
                    test::TAfterCall renamed(test::TSlowCall::Rename, [&](const std::string& to) {
                        if (to != "Korvane.dat" || stuck)
                            return;
                        stuck.emplace(0, EROFS);
                        if (c.meddling == TMeddling::TheirsOver)
                            other.Rename(theirs, datPath);
                        if (c.meddling == TMeddling::ExchangedAndBack)
                            other.Exchange(theirs, datPath);
                        if (nth > 0)
                            fail.emplace(nth, EIO);
                    });
                    // The held file is linked into a folder of the member's alone to be put back.
                    test::TAfterCall linked(test::TSlowCall::Link, [&](const std::string&) {
                        if (c.meddling == TMeddling::ExchangedAndBack && stuck && !back)
                            back = other.Exchange(theirs, datPath);
                    });
                    saved = dat.Write(&error);
                }
                const bool fired = fail && fail->Fired();
                const std::string what = fail ? fail->What() : "";
                fail.reset();
                stuck.reset();
                if (nth > 0 && !fired)
                    return "";
                return what + "\n" + WhatStands(datPath, held) + "\n" + (saved ? "done" : error);
            });
            ASSERT_EQ(status, 0);
            if (result.empty())
                break;
            ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << result;
            const size_t cut = result.find('\n'), cut2 = result.find('\n', cut + 1);
            ASSERT_NE(cut2, std::string::npos) << result;
            const std::string what = result.substr(0, cut), stands = result.substr(cut + 1, cut2 - cut - 1),
                              outcome = result.substr(cut2 + 1);
            SCOPED_TRACE(what + ": " + stands);
            if (c.meddling == TMeddling::None) {
                EXPECT_EQ(outcome, "done");
            }
            if (outcome == "done") {
                EXPECT_EQ(stands, "the new file");
                ++said["done"];
                continue;
            }
            const auto told =
                std::find_if(standing.begin(), standing.end(), [&](const auto& s) { return s.first == stands; });
            ASSERT_NE(told, standing.end()) << outcome;
            const std::string second = stands == "their file" ? UserName(kOtherMember) : "Korvane.dat.bak";
            EXPECT_EQ(outcome, Words("Files", told->second, {datPath, second}));
            ++said[told->second];
        }
    }
    EXPECT_GT(said["done"], 1);
    EXPECT_GT(said["ReplacedSinceReadByUser"], 0);
    EXPECT_GT(said["NewStands"], 0);
}

// "The previous file is unchanged" is said of a refused save only where
// the file the program holds still stands at the name: not where the other
// member renamed a file of theirs over it (which is never saved over), nor
// where they took it away.
TEST_F(HeldDataFileTest, ARefusedSaveSaysThePreviousFileIsUnchangedOnlyWhereItIs)
{
    TOtherMemberOnCall other;
    const auto diskFull = [](const std::string& datPath) { return Words("Files", "DiskFull", {datPath}); };
    struct TCase {
        const char* what;
        std::function<bool(const std::string& datPath, const std::string& theirs)> meddle;
        const char* key;
        std::function<std::string(const std::string& datPath)> reason;
    };
    const TCase cases[] = {
        {"the held file at the name", [](const std::string&, const std::string&) { return true; }, "SaveFailed",
         diskFull},
        {"their file renamed over it",
         [&](const std::string& datPath, const std::string& theirs) { return other.Rename(theirs, datPath); },
         "FirstSaveFailed",
         [](const std::string& datPath) {
             return Words("Files", "ReplacedSinceReadByUser", {datPath, UserName(kOtherMember)});
         }},
        {"the held file renamed away",
         [&](const std::string& datPath, const std::string& theirs) { return other.Rename(datPath, theirs + ".away"); },
         "FirstSaveFailed", diskFull},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string datPath = club + "/Korvane.dat";
        const std::string theirs = TheirFile(std::to_string(n), 0644);
        ui.Clear();
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(club);
            if (Start(dat) != TDatStartup::Loaded)
                return "not started: " + dat.EndText();
            if (!c.meddle(datPath, theirs))
                return "the other member could not";
            Drivers().Add("Anna");
            ui.Clear();
            {
                test::TFailOnce full(test::TFileCall::Write, 0, ENOSPC);
                if (dat.WriteAndReport())
                    return std::string("saved");
            }
            std::string shown;
            for (const std::string& text : ui.Texts())
                shown += text;
            return shown;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, Words("DatFile", c.key, {c.reason(datPath)}));
    }
}

// The words a start ends with, or tells of what it kept, say what happened:
// the way through another member's link, another member's link at the name
// (the hold, taken first, refuses both), a backup that can't be read, a
// newer state the user declined.
TEST_F(HeldDataFileTest, AStartSaysWhatStoodInTheWayAndWhatItKept)
{
    const std::string user = UserName(kOtherMember);
    const std::string store = OwnFolder(dir.File("store"), 0, kClub, 02775);
    OwnFile(store + "/club.dat", {}, 0, 0664);
    struct TCase {
        const char* what;
        // Lays the folder the member's program starts in; returns it.
        std::function<std::string(const std::string& name)> lay;
        std::function<std::string(const std::string& folder)> said;   // what the member is told
        const char* unreadable = nullptr;                            // reads of this file fail
    };
    // A data file of the member's and its backup, laid by the member's own program.
    const auto membersFolder = [&](const std::string& name, bool newer) {
        const std::string folder = OwnFolder(dir.File(name), kMember, kClub, 0755);
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(folder);
            if (!dat.Write() || !dat.Write())
                return "not saved";
            Drivers().Add("Zora");
            // A save that died once its new file was whole.
            if (newer)
                dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
            return dat.Write() ? "" : "not saved";
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, "");
        return folder;
    };
    const auto ends = [](const std::string& head, const std::string& text) {
        return head + "\nends: " + text + "\nmessage: " + text;
    };
    const std::vector<TCase> cases = {
        {"the way through another member's link",
         [&](const std::string& name) {
             const std::string club = OwnFolder(dir.File(name + " club"), 0, kClub, 02775);
             OwnLink("../store", club + "/current", kOtherMember);
             const std::string prog = OwnFolder(dir.File(name), kMember, kClub, 0755);
             OwnLink("../" + name + " club/current/club.dat", prog + "/Korvane.dat", kMember);
             return prog;
         },
         [&](const std::string& prog) {
             return ends("hold refused",
                         Words("DatFile", "ForeignLinkOnTheWay",
                               {Words("Files", "LinkNotFollowed", {prog + "/Korvane.dat", prog + " club/current", user})}));
         }},
        {"another member's link at the name",
         [&](const std::string& name) {
             const std::string club = OwnFolder(dir.File(name), 0, kClub, 02775);
             OwnLink(store + "/club.dat", club + "/Korvane.dat", kOtherMember);
             return club;
         },
         [&](const std::string& club) {
             return ends("hold refused", Words("DatFile", "ForeignLinkAtName",
                                               {Words("Files", "ForeignLink", {club + "/Korvane.dat", user})}));
         }},
        {"a backup that can't be read, no data file",
         [&](const std::string& name) {
             const std::string folder = membersFolder(name, false);
             fs::remove(folder + "/Korvane.dat");
             return folder;
         },
         [&](const std::string& folder) {
             return ends("start: Blocked",
                         Words("DatFile", "BackupUnreadable",
                               {Words("Files", "ReadIOError", {folder + "/Korvane.dat.bak"})}));
         },
         "Korvane.dat.bak"},
        {"a complete newer state the user declined",
         [&](const std::string& name) {
             const std::string folder = membersFolder(name, true);
             fs::last_write_time(folder + "/Korvane.dat", fs::file_time_type::clock::now() - std::chrono::seconds(10));
             ui.Answer(ModalResult::No);
             return folder;
         },
         [&](const std::string& folder) {
             return "start: Loaded\nmessage: " +
                    Words("DatFile", "NewerState", {"Korvane.dat.tmp", "Korvane.dat", "Korvane.dat.bak"}) +
                    "\nmessage: " + Words("DatFile", "FilesKept", {folder}) + "\n" +
                    Words("DatFile", "KeptDeclined", {"Korvane.dat.tmp.kept"});
         }},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.lay("start " + std::to_string(++n));
        ui.Clear();
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            test::ProgramListsReset empty;
            std::optional<test::TFailReadsOf> unreadable;
            if (c.unreadable)
                unreadable.emplace(c.unreadable, EIO);
            TDatFile dat(folder);
            const std::optional<TDatStartup> read = Start(dat);
            std::string out = read ? "start: " + StartupName(*read) : "hold refused";
            if (!dat.EndText().empty())
                out += "\nends: " + dat.EndText();
            for (const std::string& text : ui.Texts())
                out += "\nmessage: " + text;
            return out;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, c.said(folder));
    }
}

// A save of the member's, killed once its new file was whole, left it in a
// private folder of theirs (0700), newer than the data file and holding
// the same bytes as the data file held, or as the backup. Where the start
// can't read one of the three files to compare them (one open, look or
// read failing in turn, or every read of one of them), it either clears
// the leftover without a word or ends saying what it could not read, with
// every file as it was: a file that can't be read is no file that differs,
// and the leftover is never offered as a newer state.
TEST_F(HeldDataFileTest, ALeftoverWhoseComparisonCanNotReadAFileIsNeverOffered)
{
    const char* const sameAs[] = {"Korvane.dat", "Korvane.dat.bak"};
    const std::string kPrivate = "Korvane.dat.tmp.Ab3xY9";
    // A data file and its backup as the member's program saves them.
    const std::string laid = OwnFolder(dir.File("laid"), kMember, kClub, 0755);
    const auto [laidStatus, laidSaid] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        TDatFile dat(laid);
        if (!dat.Write())
            return "not saved";
        Drivers().Add("Zora");
        return dat.Write() ? "" : "not saved";
    });
    ASSERT_EQ(laidStatus, 0);
    ASSERT_EQ(laidSaid, "");
    int n = 0;
    // The member's data file, its backup and the leftover.
    const auto lay = [&](const std::string& same) {
        const std::string folder = OwnFolder(dir.File("member " + std::to_string(++n)), kMember, kClub, 0755);
        for (const char* name : {"Korvane.dat", "Korvane.dat.bak"})
            OwnFile(folder + "/" + name, FileBytes(laid + "/" + name), kMember, 0644);
        const std::string priv = OwnFolder(folder + "/" + kPrivate, kMember, kClub, 0700);
        OwnFile(priv + "/Korvane.dat.tmp", FileBytes(laid + "/" + same), kMember, 0644);
        fs::last_write_time(folder + "/Korvane.dat", fs::file_time_type::clock::now() - std::chrono::seconds(10));
        return folder;
    };
    // The member's start with `fault` in place: what failed ("" when
    // nothing did), then how the start went ("Loaded", or its words), the
    // questions asked and the other messages shown.
    const auto start = [&](const std::string& folder, const std::function<std::string(TDatFile&)>& fault) {
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            test::ProgramListsReset empty;
            ui.Clear();
            ui.defaultAnswer = ModalResult::Yes;
            TDatFile dat(folder);
            const std::string what = fault(dat);
            if (what.empty())
                return "";
            int asked = 0, shown = 0;
            for (const auto& m : ui.messages) {
                asked += m.buttons == MsgButtons::YesNo ? 1 : 0;
                shown += m.text != dat.EndText() ? 1 : 0;
            }
            return what + "\n" + (dat.EndText().empty() ? "Loaded" : dat.EndText()) + "\n" + std::to_string(asked) +
                   " asked, " + std::to_string(shown) + " shown";
        });
        EXPECT_EQ(status, 0);
        return said;
    };
    // How the start went, checked against what it left: true where it loaded.
    const auto check = [&](const std::string& folder, const std::map<std::string, std::string>& before,
                           const std::string& outcome) {
        EXPECT_TRUE(outcome.ends_with("\n0 asked, 0 shown")) << outcome;
        if (outcome.starts_with("Loaded\n")) {
            EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak"}));
            return true;
        }
        if (!fs::exists(folder + "/" + kPrivate)) {
            ADD_FAILURE() << "the leftover is gone: " << outcome;
            return false;
        }
        EXPECT_EQ(Snapshot({folder, folder + "/" + kPrivate}), before);
        return false;
    };

    for (const char* same : sameAs) {
        SCOPED_TRACE(std::string("the leftover holds the bytes of ") + same);
        // Every read of one of the three files failing.
        struct TUnreadable {
            const char* ending;
            std::function<std::string(const std::string& folder)> said;   // "" when it loads
        };
        const auto words = [](const char* key, const std::string& file) {
            return Words("DatFile", key, {Words("Files", "ReadIOError", {file})});
        };
        const bool likeBackup = same == std::string("Korvane.dat.bak");
        const TUnreadable unreadable[] = {
            {"Korvane.dat.tmp",
             [&](const std::string& f) { return words("LeftoverUnreadable", f + "/" + kPrivate + "/Korvane.dat.tmp"); }},
            {"/Korvane.dat", [&](const std::string& f) { return words("Unreadable", f + "/Korvane.dat"); }},
            // Compared only with a leftover that differs from the data file.
            {"Korvane.dat.bak",
             [&](const std::string& f) {
                 return likeBackup ? words("BackupUnreadable", f + "/Korvane.dat.bak") : std::string();
             }},
        };
        for (const TUnreadable& u : unreadable) {
            SCOPED_TRACE(std::string("every read of ") + u.ending + " failing");
            const std::string folder = lay(same);
            const auto before = Snapshot({folder, folder + "/" + kPrivate});
            const std::string said = start(folder, [&](TDatFile& dat) {
                test::TFailReadsOf fail(u.ending, EIO);
                (void)Start(dat);
                return std::string(u.ending);
            });
            const std::string expected = u.said(folder);
            const std::string outcome = said.substr(said.find('\n') + 1);
            EXPECT_EQ(outcome, (expected.empty() ? "Loaded" : expected) + "\n0 asked, 0 shown");
            check(folder, before, outcome);
        }

        int cleared = 0, ended = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            const std::string folder = lay(same);
            const auto before = Snapshot({folder, folder + "/" + kPrivate});
            const std::string said = start(folder, [&](TDatFile& dat) {
                test::TFailLook fail(nth, EIO);
                (void)Start(dat);
                return fail.Fired() ? fail.What() : std::string();
            });
            if (said.empty())
                break;
            ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
            const std::string what = said.substr(0, said.find('\n'));
            SCOPED_TRACE(what);
            if (check(folder, before, said.substr(what.size() + 1)))
                ++cleared;
            else
                ++ended;
        }
        EXPECT_GT(cleared, 0);
        EXPECT_GT(ended, 0);
    }
}

// A save of the member's, killed once its new file was whole, in the club's
// folder: it leaves that file in a private folder of theirs (0700), newer
// than the data file (and than the backup a save before it kept, where
// `backup`). The private folder, and the bytes of the state left in it.
std::pair<std::string, Bytes> LeaveANewerStateInAPrivateFolder(const std::string& club, bool backup)
{
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        TDatFile dat(club);
        if (Start(dat) != TDatStartup::Loaded)
            return "not started: " + dat.EndText();
        if (backup && (!Drivers().Add("Anna") || !dat.Write()))
            return "not saved";
        Drivers().Add("Zora");
        dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
        return dat.Write() ? "" : "not saved";
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, "");
    std::string folder;
    for (const auto& e : fs::directory_iterator(club))
        if (e.is_directory() && e.path().filename().string().starts_with("Korvane.dat.tmp."))
            folder = e.path().string();
    EXPECT_FALSE(folder.empty());
    struct stat st {};
    EXPECT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, kMember);
    EXPECT_EQ(Attributes(folder + "/Korvane.dat.tmp"), MembersDataFile());
    if (backup)
        fs::last_write_time(club + "/Korvane.dat.bak", fs::file_time_type::clock::now() - std::chrono::seconds(20));
    return {folder, FileBytes(folder + "/Korvane.dat.tmp")};
}

// The data file cut short, as a disk that lost its end leaves it.
void CutShort(const std::string& path)
{
    fs::resize_file(path, fs::file_size(path) / 2);
}

// The member's start answering Yes to every question: how it went, whether
// the newer state (with "Zora") is loaded, the questions asked and the
// words it ended with.
std::string MembersStart(const std::string& club, test::ScriptedResponder& ui)
{
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        test::ProgramListsReset empty;
        ui.Clear();
        ui.defaultAnswer = ModalResult::Yes;
        TDatFile dat(club);
        const std::optional<TDatStartup> read = Start(dat);
        std::string out = read ? "start: " + StartupName(*read) : "hold refused";
        out += Drivers().FindByName("Zora") >= 1 ? ", the newer state loaded" : "";
        for (const auto& m : ui.messages)
            if (m.buttons == MsgButtons::YesNo)
                out += "\nasked: " + m.text;
        if (!dat.EndText().empty())
            out += "\nends: " + dat.EndText();
        return out;
    });
    EXPECT_EQ(status, 0);
    return said;
}

// Every file in the folders, but for the hold's lock file.
std::map<std::string, std::string> FilesIn(std::vector<std::string> folders)
{
    // A folder gone is told by its entry in the folder it stood in.
    std::erase_if(folders, [](const std::string& f) { return !fs::exists(f); });
    std::map<std::string, std::string> files = Snapshot(folders);
    std::erase_if(files, [](const auto& f) { return f.first.ends_with(".lock"); });
    return files;
}

// The data file of the club's folder (root's, 2775) found cut short or
// missing, beside a private folder of the member's (0700) holding the
// complete newer state a save of theirs left when it was killed, with no
// backup or an older one: the member's start offers that state first, and
// on Yes it stands at the name with the mode and group the killed save gave
// it (the club's 0664), its private folder gone.
TEST_F(HeldDataFileTest, ADamagedOrMissingDataFileGivesBackTheNewerStateInTheMembersPrivateFolder)
{
    struct TCase {
        const char* what;
        bool damaged;   // else missing
        bool backup;
    };
    const TCase cases[] = {
        {"cut short, no backup", true, false},
        {"cut short, an older backup", true, true},
        {"missing, an older backup", false, true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string datPath = club + "/Korvane.dat";
        const auto [priv, newer] = LeaveANewerStateInAPrivateFolder(club, c.backup);
        const Bytes backup = c.backup ? FileBytes(datPath + ".bak") : Bytes();
        if (c.damaged)
            CutShort(datPath);
        else
            fs::remove(datPath);
        const Bytes cut = FileBytes(datPath);

        EXPECT_EQ(MembersStart(club, ui), "start: Restored, the newer state loaded\nasked: " +
                                              Words("DatFile", "Restore", {"Korvane.dat", priv + "/Korvane.dat.tmp"}));
        EXPECT_EQ(FileBytes(datPath), newer);
        EXPECT_EQ(Attributes(datPath), MembersDataFile());
        EXPECT_FALSE(fs::exists(priv));
        std::vector<std::string> listing = {"Korvane.dat"};
        if (c.backup) {
            listing.push_back("Korvane.dat.bak");
            EXPECT_EQ(FileBytes(datPath + ".bak"), backup);
        }
        if (c.damaged) {
            listing.push_back("Korvane.dat.damaged");
            EXPECT_EQ(FileBytes(datPath + ".damaged"), cut);
        }
        EXPECT_EQ(Listing(club), listing);
    }
}

// The restore of the newer state, with the data file cut short and an older
// backup, its one rename failing (EIO): the start ends saying that the
// state could not be put in place, that nothing of it was lost and where
// it stands, which is where it stood; nothing stands at the name. The next
// start offers it again, and on Yes it stands at the name, the club's 0664.
// The state in a private folder of the member's, or at the shared temporary
// name (as an earlier version's save left it), moved through a private
// folder: the rename into it failing, or the one out of it onto the name,
// and where the rename back fails too, it stays in that private folder. And
// the newer state declined, kept beside the data file, and the backup's
// restore failing at its rename: the end says the backup stands where it
// stood and where the newer state was moved, which the next start offers
// first.
TEST_F(HeldDataFileTest, ARestoreWhoseRenameFailsEndsTheStartAndIsOfferedAgain)
{
    enum class TLeft { InPrivate, Shared, SharedStuck, Declined };
    struct TCase {
        const char* what;
        TLeft left;
        std::vector<int> failed;   // which renames from "Korvane.dat.tmp" fail
        const char* to;            // the names they were to give
    };
    const TCase cases[] = {
        {"in the member's private folder", TLeft::InPrivate, {1}, "Korvane.dat"},
        {"at the shared name, moved into a private folder", TLeft::Shared, {1}, "Korvane.dat.tmp"},
        {"at the shared name, moved onto the name", TLeft::Shared, {2}, "Korvane.dat"},
        {"at the shared name, moved onto the name and not back", TLeft::SharedStuck, {2, 3},
         "Korvane.dat Korvane.dat.tmp"},
        {"the backup's, the newer state declined", TLeft::Declined, {2}, "Korvane.dat"},
    };
    const std::string kept = "Korvane.dat.tmp.kept";
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string datPath = club + "/Korvane.dat";
        auto [priv, newer] = LeaveANewerStateInAPrivateFolder(club, true);
        std::string left = priv + "/Korvane.dat.tmp";
        std::vector<std::string> folders = {club, priv};
        const bool shared = c.left == TLeft::Shared || c.left == TLeft::SharedStuck;
        if (shared) {
            fs::rename(left, club + "/Korvane.dat.tmp");
            fs::remove(priv);
            left = "Korvane.dat.tmp";
            folders = {club};
        }
        CutShort(datPath);
        auto expected = FilesIn(folders);
        expected[datPath + ".damaged"] = expected[datPath];
        expected.erase(datPath);
        std::string moved = "\n" + Words("DatFile", "MovedTo", {"Korvane.dat", "Korvane.dat.damaged"});
        std::string restored = left, offered = left;
        if (c.left == TLeft::Declined) {
            // Moved out of its private folder, which goes.
            expected[club + "/" + kept] = expected[left];
            expected.erase(left);
            expected.erase(priv);
            folders = {club};
            moved += "\n" + Words("DatFile", "MovedTo", {left, kept});
            restored = "Korvane.dat.bak";
            offered = kept;
        }

        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            test::ProgramListsReset empty;
            ui.Clear();
            ui.defaultAnswer = ModalResult::Yes;
            if (c.left == TLeft::Declined) {
                ui.Answer(ModalResult::OK);  // the refusal
                ui.Answer(ModalResult::No);
            }
            TDatFile dat(club);
            int renames = 0;
            std::string failedTo;
            std::optional<test::TFailRenames> fail;
            const auto noteFailed = [&] {
                if (fail && fail->Fired())
                    failedTo += (failedTo.empty() ? "" : " ") + fail->What();
                fail.reset();
            };
            std::optional<TDatStartup> read;
            {
                test::TBeforeCall before(test::TSlowCall::Rename, [&](const std::string& from) {
                    if (from != "Korvane.dat.tmp")
                        return;
                    noteFailed();
                    if (std::ranges::find(c.failed, ++renames) != c.failed.end())
                        fail.emplace(1, EIO);
                });
                read = Start(dat);
            }
            noteFailed();
            const std::string start = read ? "start: " + StartupName(*read) : "hold refused";
            return start + "\nfailed: " + failedTo + "\nends: " + dat.EndText();
        });
        EXPECT_EQ(status, 0);
        std::string at = restored;
        if (c.left == TLeft::SharedStuck) {
            // In the private folder the move went through, the member's alone.
            std::string stuck;
            for (const auto& e : fs::directory_iterator(club))
                if (e.is_directory() && e.path().filename().string().starts_with("Korvane.dat.tmp."))
                    stuck = e.path().string();
            ASSERT_FALSE(stuck.empty());
            folders = {club, stuck};
            expected[stuck] = "?";
            expected[stuck + "/Korvane.dat.tmp"] = expected[club + "/Korvane.dat.tmp"];
            expected.erase(club + "/Korvane.dat.tmp");
            at = offered = stuck + "/Korvane.dat.tmp";
        }
        const std::string reason = Words("DatFile", "NotRestored",
                                         {Words("Files", "WriteIOError", {datPath}), restored, "Korvane.dat", at});
        EXPECT_EQ(said, "start: Blocked\nfailed: " + std::string(c.to) + "\nends: " +
                            Words("DatFile", "EndsAfterMoving", {reason, moved}));
        EXPECT_EQ(FilesIn(folders), expected);

        EXPECT_EQ(MembersStart(club, ui), "start: Restored, the newer state loaded\nasked: " +
                                              Words("DatFile", "Restore", {"Korvane.dat", offered}));
        EXPECT_EQ(FileBytes(datPath), newer);
        EXPECT_EQ(Attributes(datPath), MembersDataFile());
        EXPECT_EQ(Listing(club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.damaged"}));
    }
}

// Answers as `ui` does, after `act` at each question.
class ActsAtTheQuestion final : public IMessageSink {
public:
    ActsAtTheQuestion(std::function<void()> act, test::ScriptedResponder& ui) : m_act(std::move(act)), m_ui(ui)
    {
        SetMessageSink(this);
    }
    ~ActsAtTheQuestion() override { SetMessageSink(&m_ui); }
    int ShowMessage(const MessageRequest& request) override
    {
        if (request.kind == TMsgDlgType::Confirmation)
            m_act();
        return m_ui.ShowMessage(request);
    }
    void ShowPlainError(const std::string& text) override { m_ui.ShowPlainError(text); }

private:
    std::function<void()> m_act;
    test::ScriptedResponder& m_ui;
};

// The newer state at the shared temporary name (as an earlier version's
// save left it) removed by the other member while the member is asked, and
// no copy of it can be kept from the file read (the disk refuses the write
// once): its only copy is the one read, so it is loaded, and the member is
// told that it stands in no file; their next save puts it at the name.
TEST_F(HeldDataFileTest, ARestoredStateTakenAwayThatCanNotBeKeptIsLoadedAndSaidToStandInNoFile)
{
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    const std::string datPath = club + "/Korvane.dat";
    const auto [priv, newer] = LeaveANewerStateInAPrivateFolder(club, true);
    fs::rename(priv + "/Korvane.dat.tmp", club + "/Korvane.dat.tmp");
    fs::remove(priv);
    CutShort(datPath);
    const TOtherMemberOnCall other([](const std::string& path) { return ::unlink(path.c_str()) == 0; });
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
        test::ProgramListsReset empty;
        ui.defaultAnswer = ModalResult::Yes;
        TDatFile dat(club);
        std::optional<test::TFailOnce> full;
        std::optional<TDatStartup> read;
        {
            ActsAtTheQuestion removes(
                [&] {
                    if (!full && other.Call(club + "/Korvane.dat.tmp"))
                        full.emplace(test::TFileCall::Write, 0, ENOSPC);
                },
                ui);
            read = Start(dat);
        }
        std::string out = read ? "start: " + StartupName(*read) : "hold refused";
        out += full && full->Fired() ? ", the copy refused" : "";
        out += Drivers().FindByName("Zora") >= 1 ? ", the newer state loaded" : "";
        out += fs::exists(datPath) ? ", a file at the name" : "";
        for (const auto& m : ui.messages)
            if (m.kind == TMsgDlgType::Error && m.text.find("Korvane.dat.damaged") == std::string::npos)
                out += "\nsaid: " + m.text;
        full.reset();
        return out + (dat.Write() ? "\nsaved" : "\nnot saved");
    });
    EXPECT_EQ(status, 0);
    const std::string gone = Words("Files", "SourceGone", {datPath, club + "/Korvane.dat.tmp"});
    EXPECT_EQ(said, "start: Restored, the copy refused, the newer state loaded\nsaid: " +
                        Words("DatFile", "NotRestoredNotKept", {gone, "Korvane.dat.tmp", "Korvane.dat"}) + "\nsaved");
    EXPECT_EQ(FileBytes(datPath), newer);
    EXPECT_EQ(Listing(club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.damaged"}));
}

} // namespace HeldDataFileTest
} // namespace kv
