// The hold one running program keeps on its data file, as members of a club
// meet it: each member's program in a process of its own, as that member,
// starting and saving as the program does. Who may not open the data file
// makes no lock file; a lock file closed to the club is named with its
// owner; a lock file taken away while a program runs never lets two saves
// through; leftovers of killed saves are probed and cleared where locks are
// odd (NFS, none at all, a read-only disk).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileErrors.h"
#include "core/FilePlace.h"
#include "core/GMA.h"
#include "core/LanguageFiles.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "library/TrackLibrary.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "shell/DatFormat.h"
#include "ClubMembers.h"
#include "support/ChildProcess.h"
#include "support/FailOnce.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace DatFileHoldTest {

using namespace test::club;

namespace fs = std::filesystem;

// Someone with an account on the computer who is no member of the club.
constexpr uid_t kStranger = 4005;

// What a start said, as the tests compare it: how it went, or the words it ended with.
const std::string kLoaded = "loaded";
const std::string kRestored = "restored";
const std::string kFirstStart = "first start";
std::string Ends(const std::string& words)
{
    return "ends: " + words;
}

std::string Words(const char* group, const char* key, const std::vector<std::string>& args)
{
    return FillArguments(GMA().GetMessage(group, key), args);
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

uid_t OwnerOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

gid_t GroupOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_gid : static_cast<gid_t>(-1);
}

// The program's start as it makes it: the hold, then the read; a first
// start writes the data file.
std::string StartAsTheProgramDoes(TDatFile& dat)
{
    if (!dat.TakeHold()) {
        dat.SayStartEnds(dat.HoldRefusalText());
        return Ends(dat.EndText());
    }
    switch (dat.StartupLoad()) {
    case TDatStartup::Loaded:
        return kLoaded;
    case TDatStartup::Restored:
        return kRestored;
    case TDatStartup::NoFile:
        if (!ExistsAt(dat.Place()) && !dat.WriteFirstStart())
            return Ends(dat.EndText());
        return kFirstStart;
    case TDatStartup::Unreadable:
    case TDatStartup::Blocked:
        break;
    }
    return Ends(dat.EndText());
}

// What a save said: "" when it was done.
std::string SaveAsTheProgramDoes(TDatFile& dat)
{
    std::string error;
    return dat.Write(&error) ? std::string() : error;
}

bool SendText(int fd, const std::string& text)
{
    const uint32_t n = static_cast<uint32_t>(text.size());
    return ::send(fd, &n, sizeof n, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof n) &&
           (n == 0 || ::send(fd, text.data(), n, MSG_NOSIGNAL) == static_cast<ssize_t>(n));
}

std::optional<std::string> ReceiveText(int fd)
{
    uint32_t n = 0;
    if (::recv(fd, &n, sizeof n, MSG_WAITALL) != static_cast<ssize_t>(sizeof n))
        return std::nullopt;
    std::string text(n, '\0');
    if (n > 0 && ::recv(fd, text.data(), n, MSG_WAITALL) != static_cast<ssize_t>(n))
        return std::nullopt;
    return text;
}

// What a test arms in a member's program, in its own process, for as long
// as it runs (a hook of support/FailOnce.h that acts at one moment).
using TArm = std::function<std::shared_ptr<void>()>;

// A member's program in a process of its own, as the member started it
// (their user, their group, their umask), taking one step at a time as the
// test asks: its start, a save, its end. While it runs it holds what its
// start took, as a running program does.
class TProgram {
public:
    // With `slowRenames`, each of its renames waits that long, as on a busy share.
    TProgram(uid_t uid, const std::string& folder, mode_t mask = 002, gid_t group = kClub, bool nfs = false,
             std::chrono::microseconds slowRenames = {}, TArm arm = {})
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // The other programs' ends stay theirs: each ends when the test closes its own.
            for (const int other : Running())
                ::close(other);
            ::close(ends[0]);
            Serve(ends[1], parent, uid, group, mask, folder, nfs, slowRenames, arm);
        }
        ::close(ends[1]);
        m_end = ends[0];
        test::BoundReceives(m_end);
        Running().push_back(m_end);
    }
    ~TProgram() { End(); }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    std::string Start() { return Ask('s', ""); }
    // Its start begun, what it said taken later (Said): several programs start at once.
    void BeginStart() { m_asked = m_end >= 0 && SendText(m_end, "s"); }
    std::string Said() { return m_asked ? ReceiveText(m_end).value_or(kNoAnswer) : "program gone"; }
    // Whether it has said something (or ended) that was not taken yet, without waiting.
    bool HasSaid() const
    {
        struct pollfd ready {m_end, POLLIN, 0};
        return m_end < 0 || ::poll(&ready, 1, 0) != 0;
    }
    // Adds `driver` to its lists, so each save has bytes of its own, and saves.
    std::string Save(const std::string& driver) { return Ask('w', driver); }
    // Saves over and over, each save with a driver of its own, until EndSaving,
    // which says how many saves were done and the first refusal.
    void BeginSaving() { m_asked = m_end >= 0 && SendText(m_end, "l"); }
    std::string EndSaving() { return m_asked && SendText(m_end, "x") ? Said() : "program gone"; }
    // Every message it showed so far, one a line.
    std::string Shown() { return Ask('m', ""); }
    // The program ends, as the user closes it.
    void End()
    {
        if (m_end >= 0) {
            std::erase(Running(), m_end);
            ::close(m_end);
        }
        m_end = -1;
        if (m_pid > 0)
            test::WaitForChild(m_pid, test::kLongestAnswer);
        m_pid = -1;
    }

private:
    static constexpr const char* kNoAnswer = "program gone, or silent for a minute";

    static std::vector<int>& Running()
    {
        static std::vector<int> ends;
        return ends;
    }

    std::string Ask(char step, const std::string& with)
    {
        if (m_end < 0 || !SendText(m_end, std::string(1, step) + with))
            return "program gone";
        return ReceiveText(m_end).value_or(kNoAnswer);
    }

    [[noreturn]] static void Serve(int end, pid_t parent, uid_t uid, gid_t group, mode_t mask,
                                   const std::string& folder, bool nfs, std::chrono::microseconds slowRenames,
                                   const TArm& arm)
    {
        if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0)
            ::_exit(3);
        test::EndWithParent(parent);
        // The share's rule, where the program runs on one.
        std::optional<test::TNfsLockRule> share;
        if (nfs)
            share.emplace();
        std::optional<test::TSlowCalls> slow;
        if (slowRenames.count() > 0)
            slow.emplace(test::TSlowCall::Rename, slowRenames);
        const std::shared_ptr<void> armed = arm ? arm() : nullptr;
        // Listed as the member's among the system's locks, as a program the member started is.
        ::prctl(PR_SET_DUMPABLE, 1);
        ::umask(mask);
        test::ScriptedResponder user;
        TDatFile dat(folder);
        while (const std::optional<std::string> ask = ReceiveText(end)) {
            if (ask->empty())
                break;
            const std::string with = ask->substr(1);
            std::string said;
            switch ((*ask)[0]) {
            case 's':
                said = StartAsTheProgramDoes(dat);
                break;
            case 'w':
                Drivers().Add(with);
                said = SaveAsTheProgramDoes(dat);
                break;
            case 'l': {
                // Until the test's word comes, and never past a bound.
                constexpr int kSaves = 100000;
                int done = 0, tried = 0;
                std::string refused;
                for (struct pollfd word {end, POLLIN, 0}; tried < kSaves && ::poll(&word, 1, 0) == 0; ++tried) {
                    Drivers().Add("Saved " + std::to_string(tried));
                    const std::string error = SaveAsTheProgramDoes(dat);
                    if (error.empty())
                        ++done;
                    else if (refused.empty())
                        refused = error;
                }
                (void)ReceiveText(end);
                said = std::to_string(done) + " of " + std::to_string(tried) + " saves done" +
                       (refused.empty() ? "" : ", refused: " + refused);
                break;
            }
            case 'm':
                for (const std::string& text : user.Texts())
                    said += text + "\n";
                break;
            default:
                break;
            }
            if (!SendText(end, said))
                break;
        }
        dat.ReleaseHold();
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_end = -1;
    bool m_asked = false;
};

// Runs `what` as `uid` and says what it threw, "" when nothing.
std::string AsUser(uid_t uid, gid_t group, mode_t mask, const std::function<void()>& what)
{
    const auto [status, said] = test::RunAsUser(uid, group, mask, [&]() -> std::string {
        try {
            what();
        } catch (const std::exception& e) {
            return ErrorText(e);
        }
        return {};
    });
    return status == 0 ? said : "status " + std::to_string(status) + ": " + said;
}

void MakeFileAs(uid_t uid, gid_t group, mode_t mask, const std::string& path)
{
    EXPECT_EQ(AsUser(uid, group, mask,
                     [&] {
                         const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                         if (fd < 0)
                             throw std::runtime_error(std::strerror(errno));
                         ::close(fd);
                     }),
              "");
}

void SetBack(const std::string& path)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(10));
}

class DatFileHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the members are made as root";
        fs::permissions(dir.Path(), fs::perms(0755));
        BuildDefaultTrackSystems(TrackSystems());
        ASSERT_NE(Tracks().AddDefaultTrack(), nullptr);
        ASSERT_TRUE(Drivers().Add("Zora"));
    }
    void TearDown() override { GMA().SetCurrentLanguage(1); }

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::TempDir dir;
};

// A data file its reader may not open: the start ends as unreadable and
// makes no lock file, which would keep the data file's owner off it; once
// the file can be read, the next start loads it. The owner's data file at
// mode 000, and the club's club.dat of 0600 that a member reaches through
// a link of their own.
TEST_F(DatFileHoldTest, WhoMayNotOpenTheDataFileEndsTheStartAndMakesNoLockFile)
{
    const Bytes data = SavedBytes();
    struct TCase {
        const char* what;
        std::string dataFile;
        uid_t reader;
        std::string readerFolder;   // where the reader's program starts
        std::function<void()> mend; // what lets the next start in
        uid_t next;
        std::string nextFolder;
    };
    const std::string own = OwnFolder(dir.File("member"), kMember, kClub, 0755);
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string mine = OwnFolder(dir.File("mine"), kMember, kClub, 0755);
    const std::string theirs = OwnFolder(dir.File("theirs"), kOtherMember, kClub, 0755);
    OwnFile(own + "/Korvane.dat", data, kMember, 0);
    OwnFile(club + "/club.dat", data, kMember, 0600);
    OwnLink(club + "/club.dat", mine + "/Korvane.dat", kMember);
    OwnLink(club + "/club.dat", theirs + "/Korvane.dat", kOtherMember);
    const TCase cases[] = {
        {"the owner's data file at 000", own + "/Korvane.dat", kMember, own,
         [&] { ::chmod((own + "/Korvane.dat").c_str(), 0644); }, kMember, own},
        {"the club's club.dat of 0600 read by another member", club + "/club.dat", kOtherMember, theirs, [] {},
         kMember, mine},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = c.readerFolder + "/Korvane.dat";
        EXPECT_EQ(TProgram(c.reader, c.readerFolder).Start(),
                  Ends(Words("DatFile", "Unreadable", {Words("Files", "NoReadPermission", {shown})})));
        EXPECT_FALSE(fs::exists(c.dataFile + ".lock"));
        EXPECT_EQ(FileBytes(c.dataFile), data);
        c.mend();
        EXPECT_EQ(TProgram(c.next, c.nextFolder).Start(), kLoaded);
        EXPECT_EQ(OwnerOf(c.dataFile + ".lock"), c.next);
    }
}

// A lock file of the member's own that an earlier version left closed to
// everyone (000, root's group): the member's start opens it up to the data
// file's mode and group, and loads.
TEST_F(DatFileHoldTest, AnOwnLockFileClosedToItsOwnerIsOpenedUpToTheDataFilesModeAndGroup)
{
    const std::pair<mode_t, mode_t> modes[] = {{0644, 0640}, {0664, 0660}, {0600, 0600}};
    for (const auto& [dataMode, lockMode] : modes) {
        SCOPED_TRACE(dataMode);
        const std::string own = OwnFolder(dir.File("member " + std::to_string(dataMode)), kMember, kClub, 0755);
        OwnFile(own + "/Korvane.dat", SavedBytes(), kMember, dataMode);
        const std::string lock = own + "/Korvane.dat.lock";
        test::WriteFixtureFile(lock, {});
        ASSERT_EQ(::chown(lock.c_str(), kMember, 0), 0);
        ASSERT_EQ(::chmod(lock.c_str(), 0), 0);

        EXPECT_EQ(TProgram(kMember, own, 022).Start(), kLoaded);
        EXPECT_EQ(ModeOf(lock), lockMode);
        EXPECT_EQ(GroupOf(lock), kClub);
        EXPECT_EQ(OwnerOf(lock), kMember);
    }
}

// A member's data file of 0600, whose lock file so got 0600 too, then
// opened to the club (0664): while the member's program runs, the other
// member's start is kept off, naming the member; once it has ended, the lock
// file closed to the club keeps nobody off: the other member's start puts
// one of theirs in its place (0660, the club's) and loads, and from then on
// each keeps the other off only while their program runs. The same where the
// member's first start ran under umask 077.
TEST_F(DatFileHoldTest, ALockFileClosedToTheClubKeepsOffOnlyWhileAProgramHoldsIt)
{
    struct TCase {
        const char* what;
        mode_t mask;
        bool laid;   // the data file stands before the first start
        std::string firstSaid;
    };
    const TCase cases[] = {
        {"data file of 0600", 022, true, kLoaded},
        {"first start under umask 077", 077, false, kFirstStart},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = OwnFolder(dir.File("club " + std::to_string(++n)), 0, kClub, 02775);
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        if (c.laid)
            OwnFile(data, SavedBytes(), kMember, 0600);
        {
            TProgram member(kMember, club, c.mask);
            EXPECT_EQ(member.Start(), c.firstSaid);
            EXPECT_EQ(ModeOf(data), 0600u);
            EXPECT_EQ(ModeOf(lock), 0600u);
            ASSERT_EQ(::chmod(data.c_str(), 0664), 0);
            EXPECT_EQ(TProgram(kOtherMember, club).Start(),
                      Ends(Words("DatFile", "InUseByUser", {data, UserName(kMember)})));
        }
        TProgram other(kOtherMember, club);
        EXPECT_EQ(other.Start(), kLoaded);
        EXPECT_EQ(OwnerOf(lock), kOtherMember);
        EXPECT_EQ(ModeOf(lock), 0660u);
        EXPECT_EQ(GroupOf(lock), kClub);
        EXPECT_EQ(TProgram(kMember, club, c.mask).Start(),
                  Ends(Words("DatFile", "InUseByUser", {data, UserName(kOtherMember)})));
        EXPECT_EQ(other.Save("Other"), "");
        other.End();
        EXPECT_EQ(TProgram(kMember, club, c.mask).Start(), kLoaded);
        EXPECT_EQ(Names(club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.lock"}));
    }
}

// The other member's lock file of 0600, which no program holds, and several
// starts of the member's at once, each finding it closed to them and taking
// it over, their renames slowed so that each is past its looks before the
// first rename is made: exactly one loads, and the others end as a second
// program does. The one that loaded holds the lock file that stands at the
// name: its saves go through, also the first start's save of a data file
// not yet there, made while the others' take-overs have its lock file out
// for a moment; and the other member's start is kept off, naming the member.
// On a local disk and under NFS's lock rule, where no two names can be
// exchanged.
TEST_F(DatFileHoldTest, StartsTakingOverOneLockFileAtOnceLetExactlyOneIn)
{
    struct TCase {
        const char* what;
        int starts;
        bool nfs;
        bool laid;   // the data file stands before the starts
    };
    const TCase cases[] = {
        {"two starts", 2, false, true},
        {"three starts", 3, false, true},
        {"two first starts", 2, false, false},
        {"two starts, under NFS's rule", 2, true, true},
        {"three starts, under NFS's rule", 3, true, true},
        {"two first starts, under NFS's rule", 2, true, false},
    };
    constexpr std::chrono::milliseconds kSlow{200};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = OwnFolder(dir.File("club " + std::to_string(++n)), 0, kClub, 02775);
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        if (c.laid)
            OwnFile(data, SavedBytes(), kOtherMember, 0664);
        OwnFile(lock, {}, kOtherMember, 0600);
        std::vector<std::unique_ptr<TProgram>> starts;
        for (int i = 0; i < c.starts; ++i)
            starts.push_back(std::make_unique<TProgram>(kMember, club, 022, kClub, c.nfs, kSlow));
        for (const auto& start : starts)
            start->BeginStart();
        std::vector<std::string> said;
        TProgram* runs = nullptr;
        for (const auto& start : starts) {
            said.push_back(start->Said());
            if (said.back() == (c.laid ? kLoaded : kFirstStart))
                runs = start.get();
        }
        std::vector<std::string> expected(starts.size() - 1, Ends(Words("DatFile", "InUse", {data})));
        expected.push_back(c.laid ? kLoaded : kFirstStart);
        std::sort(said.begin(), said.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(said, expected);
        ASSERT_NE(runs, nullptr);

        EXPECT_EQ(runs->Save("Member"), "");
        EXPECT_EQ(OwnerOf(lock), kMember);
        EXPECT_EQ(ModeOf(lock), 0660u);
        EXPECT_EQ(TProgram(kOtherMember, club, 022, kClub, c.nfs).Start(),
                  Ends(Words("DatFile", "InUseByUser", {data, UserName(kMember)})));
        for (const auto& start : starts)
            if (start.get() != runs)
                start->End();
        EXPECT_EQ(runs->Save("Member again"), "");
        EXPECT_EQ(Names(club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.lock"}));
    }
}

// What the starts of one test share, in memory that each of their
// processes sees: how many exchanges the starts made at the lock file's
// name, and whether the start stopped at one may go on.
struct TMoment {
    std::atomic<int> exchanges{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> goOn{false};
};
class TSharedMoment {
public:
    TSharedMoment()
    {
        void* at = ::mmap(nullptr, sizeof(TMoment), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (at != MAP_FAILED)
            m_moment = new (at) TMoment;
    }
    ~TSharedMoment()
    {
        if (m_moment)
            ::munmap(m_moment, sizeof(TMoment));
    }
    TSharedMoment(const TSharedMoment&) = delete;
    TSharedMoment& operator=(const TSharedMoment&) = delete;

    explicit operator bool() const { return m_moment != nullptr; }
    TMoment* operator->() const { return m_moment; }
    TMoment* Get() const { return m_moment; }

private:
    TMoment* m_moment = nullptr;
};

// Waits, a bounded while, until `done` says so; false when it never did.
bool WaitUntilDone(const std::function<bool()>& done)
{
    constexpr int kTries = 60000;   // a minute at least
    for (int tried = 0; tried < kTries; ++tried) {
        if (done())
            return true;
        ::usleep(1000);
    }
    return done();
}

// What a start does right after the `nth` exchange at the lock file's name
// that the starts sharing `moment` make between them: killed there, or
// stopped there until the test lets it go on (a loaded machine, a slow
// share), never past a bound.
enum class TAtExchange { Killed, Stopped };
TArm AtExchange(TMoment* moment, int nth, TAtExchange what)
{
    return [moment, nth, what]() -> std::shared_ptr<void> {
        return std::make_shared<test::TAfterCall>(test::TSlowCall::Rename, [=](const std::string& to) {
            if (to != "Korvane.dat.lock" || ++moment->exchanges != nth)
                return;
            if (what == TAtExchange::Killed)
                ::kill(::getpid(), SIGKILL);
            moment->stopped = true;
            (void)WaitUntilDone([moment] { return moment->goOn.load(); });
        });
    };
}

// The other member's stale lock file of 0600 in the club's folder, which the
// member's starts take over, each of them past its looks before the first
// rename is made (their renames slowed), and what each does after the
// second exchange at the lock file's name, which would move out the lock
// file the first one put there. The data file, the lock file, and the two
// starts begun.
struct TTwoTakeOvers {
    std::string club, data, lock;
    std::unique_ptr<TProgram> starts[2];
};
TTwoTakeOvers BeginTwoTakeOvers(const std::string& club, TArm arm)
{
    TTwoTakeOvers two;
    two.club = club;
    two.data = club + "/Korvane.dat";
    two.lock = two.data + ".lock";
    OwnFile(two.data, SavedBytes(), kOtherMember, 0664);
    OwnFile(two.lock, {}, kOtherMember, 0600);
    constexpr std::chrono::milliseconds kSlow{200};
    for (auto& start : two.starts)
        start = std::make_unique<TProgram>(kMember, club, 022, kClub, false, kSlow, arm);
    for (auto& start : two.starts)
        start->BeginStart();
    return two;
}

// Two starts of the member take over the other member's stale lock file at
// once; the one whose exchange would move out the lock file of the one that
// won is killed right after it, before it could put anything back, while
// the winner saves over and over; then one more start of each member. One
// program runs, the winner, and its saves go in: no lock file of a running
// program is ever left off its name for the next start to run beside it.
TEST_F(DatFileHoldTest, ATakeOverKilledAfterItsExchangeLeavesNoSecondProgramToRun)
{
    const TSharedMoment moment;
    ASSERT_TRUE(moment);
    TTwoTakeOvers two = BeginTwoTakeOvers(OwnFolder(dir.File("club"), 0, kClub, 02775),
                                          AtExchange(moment.Get(), 2, TAtExchange::Killed));
    std::vector<std::string> said;
    TProgram* runs = nullptr;
    for (auto& start : two.starts) {
        said.push_back(start->Said());
        if (said.back() == kLoaded)
            runs = start.get();
    }
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said, (std::vector<std::string>{Ends(Words("DatFile", "InUse", {two.data})), kLoaded}));
    ASSERT_NE(runs, nullptr);

    runs->BeginSaving();
    EXPECT_EQ(TProgram(kMember, two.club).Start(), Ends(Words("DatFile", "InUse", {two.data})));
    EXPECT_EQ(TProgram(kOtherMember, two.club).Start(),
              Ends(Words("DatFile", "InUseByUser", {two.data, UserName(kMember)})));
    // Every save done, none refused.
    const std::string saving = runs->EndSaving();
    EXPECT_TRUE(saving.ends_with(" saves done") && !saving.starts_with("0 of")) << saving;
    EXPECT_EQ(runs->Save("Member"), "");
    EXPECT_EQ(OwnerOf(two.lock), kMember);
}

// The same two starts, the one whose exchange would move out the winner's
// lock file stopped right after it for as long as the test lets it (a
// loaded machine, a slow share), while the winner saves: the winner's saves
// go in, and the stopped start, once it goes on, ends as a second program.
TEST_F(DatFileHoldTest, AStalledTakeOverNeverKeepsTheWinnersSavesOut)
{
    const TSharedMoment moment;
    ASSERT_TRUE(moment);
    TTwoTakeOvers two = BeginTwoTakeOvers(OwnFolder(dir.File("club"), 0, kClub, 02775),
                                          AtExchange(moment.Get(), 2, TAtExchange::Stopped));
    // The winner has said it loaded, and the other start has ended or stands stopped.
    TProgram* runs = nullptr;
    TProgram* other = nullptr;
    std::string otherSaid;
    ASSERT_TRUE(WaitUntilDone([&] {
        for (auto& start : two.starts) {
            if (start.get() == runs || start.get() == other || !start->HasSaid())
                continue;
            const std::string said = start->Said();
            if (said == kLoaded && !runs) {
                runs = start.get();
            } else {
                other = start.get();
                otherSaid = said;
            }
        }
        return runs && (other || moment->stopped);
    })) << "no start loaded";
    for (const char* driver : {"Member 1", "Member 2", "Member 3"})
        EXPECT_EQ(runs->Save(driver), "");
    moment->goOn = true;
    for (auto& start : two.starts)
        if (start.get() != runs && start.get() != other)
            otherSaid = start->Said();
    EXPECT_EQ(otherSaid, Ends(Words("DatFile", "InUse", {two.data})));
    EXPECT_EQ(runs->Save("Member 4"), "");
    EXPECT_EQ(TProgram(kOtherMember, two.club).Start(),
              Ends(Words("DatFile", "InUseByUser", {two.data, UserName(kMember)})));
    EXPECT_EQ(Names(two.club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.lock"}));
}

// The same two starts, the first to exchange stopped right after it, with
// the lock file's name in its hands, until the test lets it go on: the other
// start never takes its turn by force, nor ends as if another program ran;
// it ends saying that another start is taking over the lock file and to
// start again in a moment. The first then runs, alone.
TEST_F(DatFileHoldTest, AStartWhoseTurnDoesNotComeEndsSayingAnotherStartIsTakingOver)
{
    const TSharedMoment moment;
    ASSERT_TRUE(moment);
    TTwoTakeOvers two = BeginTwoTakeOvers(OwnFolder(dir.File("club"), 0, kClub, 02775),
                                          AtExchange(moment.Get(), 1, TAtExchange::Stopped));
    TProgram* waiting = nullptr;
    ASSERT_TRUE(WaitUntilDone([&] {
        for (auto& start : two.starts)
            if (start->HasSaid())
                waiting = start.get();
        return waiting != nullptr;
    })) << "no start ended";
    EXPECT_EQ(waiting->Said(), Ends(Words("DatFile", "StartWhileTakingOver", {two.data, two.lock})));
    moment->goOn = true;
    TProgram* runs = two.starts[0].get() == waiting ? two.starts[1].get() : two.starts[0].get();
    EXPECT_EQ(runs->Said(), kLoaded);
    EXPECT_EQ(runs->Save("Member"), "");
    EXPECT_EQ(TProgram(kMember, two.club).Start(), Ends(Words("DatFile", "InUse", {two.data})));
}

// In a folder open to everyone (1777), a stranger made the lock file first,
// closed to all others, and no program holds it: the owner's start reads the
// data file all the same, saying that the stranger's lock file, which the
// owner may not replace in such a folder, stands in the way of every save
// and who can remove it; each save is refused so, the data file and the
// stranger's file as they were. A damaged data file there, or one of a
// version the program does not know, ends the start, which says so, names
// the data file it leaves as it is, and says that the lock file stands in
// the way and who can remove it, never that the data file is read.
TEST_F(DatFileHoldTest, AStrangersLockFileInAFolderOpenToEveryoneLetsTheOwnerReadButNotSave)
{
    const std::string open = OwnFolder(dir.File("open"), 0, 0, 01777);
    const std::string data = open + "/Korvane.dat";
    const std::string lock = data + ".lock";
    const Bytes bytes = SavedBytes();
    OwnFile(data, bytes, kMember, 0644);
    MakeFileAs(kStranger, kStranger, 077, lock);
    ASSERT_EQ(ModeOf(lock), 0600u);

    const EInOutError inTheWay("Files", "LockFileOfUser", {lock, UserName(kStranger)}, "");
    TProgram member(kMember, open, 022);
    EXPECT_EQ(member.Start(), kLoaded);
    EXPECT_EQ(member.Shown(), ErrorSentence(inTheWay) + "\n");
    EXPECT_EQ(member.Save("Anna"), ErrorText(inTheWay));
    EXPECT_EQ(OwnerOf(lock), kStranger);
    EXPECT_EQ(FileBytes(data), bytes);
    member.End();

    Bytes unknownVersion = bytes;
    unknownVersion[6] = '9';
    for (const Bytes& damaged : {Bytes(bytes.begin(), bytes.begin() + 3), unknownVersion}) {
        SCOPED_TRACE(damaged.size() == 3 ? "damaged" : "of an unknown version");
        OwnFile(data, damaged, kMember, 0644);
        TProgram again(kMember, open, 022);
        const std::string start = again.Start();
        ASSERT_TRUE(start.starts_with(Ends(""))) << start;
        EXPECT_NE(start.find(ErrorSentence(EInOutError("Files", "LockFileInTheWay", {lock, UserName(kStranger)}, ""))),
                  std::string::npos)
            << start;
        EXPECT_NE(start.find("\"" + data + "\""), std::string::npos) << start;
        EXPECT_EQ(start.find(ErrorText(inTheWay)), std::string::npos) << start;
        EXPECT_EQ(start.find("only read"), std::string::npos) << start;
        EXPECT_EQ(FileBytes(data), damaged);
        EXPECT_EQ(Names(open), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.lock"}));
    }
}

// Where nothing can be saved though the data file can be read (the
// member's own data file write-protected, a folder the member may not
// write, the other member's data file of 0666 in a folder open to everyone
// with the sticky bit, which only its owner or the folder's may replace),
// the start says so before any work is done, and what the member can do
// to save; each save is refused saying why, the data file as it was. In
// German and in English. The other member's data file the member may only
// read there keeps its owner from nothing: the member takes no lock, and
// the owner's program starts beside the member's and saves; the member's
// saves are then refused as that program works on the data file.
TEST_F(DatFileHoldTest, WhereNothingCanBeSavedTheStartSaysSoAndWhatTheUserCanDo)
{
    struct TCase {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t dataOwner;
        mode_t dataMode;
        const char* notice;
        const char* refusal;
    };
    const TCase cases[] = {
        {"the member's own data file, write-protected", kMember, 0755, kMember, 0444, "OnlyReadable", "WriteProtected"},
        {"a folder the member may not write", 0, 0755, kMember, 0644, "FolderOnlyRead", "NoPermission"},
        {"another's data file in a folder with the sticky bit", 0, 01777, kOtherMember, 0666,
         "OthersInStickyFolderOnlyRead", "OthersInStickyFolder"},
    };
    struct TLanguage {
        int index;
        const char* toSave;   // how the words begin that say what the member can do
    };
    const TLanguage languages[] = {{0, "Um Ihre Änderungen zu speichern"}, {1, "To save your changes"}};
    int n = 0;
    for (const TLanguage& language : languages) {
        GMA().SetCurrentLanguage(language.index);
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (language.index == 0 ? ", German" : ", English"));
            const std::string folder =
                OwnFolder(dir.File("folder " + std::to_string(++n)), c.folderOwner, kClub, c.folderMode);
            const std::string data = folder + "/Korvane.dat";
            OwnFile(data, SavedBytes(), c.dataOwner, c.dataMode);
            const Bytes bytes = FileBytes(data);
            std::vector<std::string> args = {data};
            if (c.dataOwner != kMember)
                args.push_back(UserName(c.dataOwner));
            TProgram member(kMember, folder, 022);
            EXPECT_EQ(member.Start(), kLoaded);
            const std::string notice = ErrorSentence(EInOutError("Files", c.notice, args, ""));
            EXPECT_EQ(member.Shown(), notice + "\n");
            EXPECT_NE(notice.find(language.toSave), std::string::npos) << notice;
            EXPECT_EQ(member.Save("Anna"), Words("Files", c.refusal, args));
            EXPECT_EQ(FileBytes(data), bytes);
            if (c.dataOwner == kMember)
                continue;
            EXPECT_EQ(Names(folder), std::vector<std::string>{"Korvane.dat"});
            TProgram owner(c.dataOwner, folder, 022);
            EXPECT_EQ(owner.Start(), kLoaded);
            EXPECT_EQ(owner.Save("Owner"), "");
            EXPECT_EQ(member.Save("Anna again"),
                      Words("DatFile", "HeldElsewhereByUser", {data, data + ".lock", UserName(c.dataOwner)}));
        }
    }
}

// Whoever may only read the data file reads it, saying so at start, with
// every save refused, and keeps nobody off: it makes or takes no lock; a
// lock file a reader's start of an earlier version made, which no program
// holds, is replaced by the start of one who may write the data file, also
// under NFS's lock rule, where that one could lock it only for reading. A
// reader is kept off only while another program works on the data file. In
// the club's folder (2775) the other member reads the member's file of 0644;
// in a folder open to everyone (1777), where the member's data file and lock
// file are of the member's own group, the other member may not open the
// lock file at all. The reader's saves are refused, also while the member's
// program works on the data file, and its start leaves a killed save's newer
// state alone, and a damaged data file as it is. On a local disk and under
// NFS's lock rule.
TEST_F(DatFileHoldTest, WhoMayOnlyReadTheDataFileReadsItAndKeepsNobodyOff)
{
    struct TCase {
        const char* what;
        bool nfs;
        bool openToEveryone;
        bool readersLockFile;   // one an earlier version's start of the reader left, 0640 and the club's
    };
    const TCase cases[] = {
        {"the club's folder", false, false, false},
        {"the club's folder, under NFS's rule", true, false, false},
        {"the club's folder, a reader's lock file", false, false, true},
        {"the club's folder, a reader's lock file, under NFS's rule", true, false, true},
        {"a folder open to everyone", false, true, false},
        {"a folder open to everyone, under NFS's rule", true, true, false},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.openToEveryone ? OwnFolder(dir.File("open " + std::to_string(++n)), 0, 0, 01777)
                                                    : OwnFolder(dir.File("club " + std::to_string(++n)), 0, kClub, 02775);
        const std::string data = folder + "/Korvane.dat";
        const std::string lock = data + ".lock";
        const gid_t membersGroup = c.openToEveryone ? kMember : kClub;
        OwnFile(data, SavedBytes(), kMember, 0644);
        ASSERT_EQ(::chown(data.c_str(), kMember, membersGroup), 0);
        if (c.readersLockFile)
            OwnFile(lock, {}, kOtherMember, 0640);
        // A killed save's complete newer state: the member's to decide on, never the reader's.
        const Bytes newer = [] {
            test::ProgramListsReset newerLists;
            Drivers().Add("Newer");
            return SavedBytes();
        }();
        OwnFile(data + ".tmp", newer, kMember, 0644);
        const EInOutError onlyRead("Files", "OnlyReadable", {data}, "");
        {
            TProgram reader(kOtherMember, folder, 022, kClub, c.nfs);
            EXPECT_EQ(reader.Start(), kLoaded);
            EXPECT_EQ(reader.Shown(), ErrorSentence(onlyRead) + "\n");
            EXPECT_EQ(FileBytes(data + ".tmp"), newer);
            fs::remove(data + ".tmp");
            EXPECT_EQ(reader.Save("Reader"), ErrorText(onlyRead));
            EXPECT_EQ(fs::exists(lock), c.readersLockFile);

            TProgram member(kMember, folder, 022, membersGroup, c.nfs);
            EXPECT_EQ(member.Start(), kLoaded);
            // Locked for reading where the disk lets it; replaced where the share would not.
            EXPECT_EQ(OwnerOf(lock), c.readersLockFile && !c.nfs ? kOtherMember : kMember);
            EXPECT_EQ(ModeOf(lock), 0640u);
            EXPECT_EQ(member.Save("Member"), "");
            EXPECT_EQ(TProgram(kOtherMember, folder, 022, kClub, c.nfs).Start(),
                      Ends(Words("DatFile", "InUseByUser", {data, UserName(kMember)})));
            EXPECT_EQ(reader.Save("Reader again"),
                      Words("DatFile", "HeldElsewhereByUser", {data, lock, UserName(kMember)}));
        }
        EXPECT_EQ(TProgram(kOtherMember, folder, 022, kClub, c.nfs).Start(), kLoaded);
        EXPECT_EQ(OwnerOf(data), kMember);

        // A damaged data file: the reader neither sets it aside nor restores the backup.
        const Bytes damaged{'d', 'a', 'm', 'a', 'g', 'e', 'd'};
        OwnFile(data, damaged, kMember, 0644);
        ASSERT_EQ(::chown(data.c_str(), kMember, membersGroup), 0);
        const auto before = Snapshot({folder});
        const std::string said = TProgram(kOtherMember, folder, 022, kClub, c.nfs).Start();
        EXPECT_TRUE(said.starts_with(Ends(""))) << said;
        EXPECT_TRUE(said.ends_with(Words("DatFile", "DamagedOnlyRead", {""}).substr(1))) << said;
        EXPECT_EQ(Snapshot({folder}), before);
    }
}

// The member's lock file whose mode can't be set at start (one fchmod
// failing): the start ends naming the lock file, never held with a mode
// the data file does not give; one it made is removed again, one that
// stood there stays as it was. Once the mode can be set, the next start
// loads and the lock file has the data file's mode. One made under umask
// 077 beside a data file of 0644 (made 0600, wanted 0640); the member's
// own of 0600 beside a data file of 0664.
TEST_F(DatFileHoldTest, ALockFileWhoseModeCanNotBeSetEndsTheStartNamingIt)
{
    struct TCase {
        const char* what;
        mode_t mask;
        mode_t dataMode;
        bool standing;   // the member's lock file of 0600 stands there
        mode_t lockMode; // once set
    };
    const TCase cases[] = {
        {"made by the start", 077, 0644, false, 0640},
        {"the member's own, standing", 022, 0664, true, 0660},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = OwnFolder(dir.File("member " + std::to_string(++n)), kMember, kClub, 0755);
        const std::string data = folder + "/Korvane.dat";
        const std::string lock = data + ".lock";
        OwnFile(data, SavedBytes(), kMember, c.dataMode);
        if (c.standing)
            OwnFile(lock, {}, kMember, 0600);
        const auto [status, said] = test::RunAsUser(kMember, kClub, c.mask, [&] {
            TDatFile dat(folder);
            test::TFailModeChanges fail(1, EIO);
            const std::string started = StartAsTheProgramDoes(dat);
            return fail.What() + "\n" + started;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, lock + "\n" +
                            Ends(Words("DatFile", "HoldFailed", {Words("Files", "WriteIOError", {lock}), data})));
        if (c.standing) {
            EXPECT_EQ(Names(folder), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.lock"}));
            EXPECT_EQ(ModeOf(lock), 0600u);
        } else {
            EXPECT_EQ(Names(folder), std::vector<std::string>{"Korvane.dat"});
        }

        EXPECT_EQ(TProgram(kMember, folder, c.mask).Start(), kLoaded);
        EXPECT_EQ(ModeOf(lock), c.lockMode);
    }
}

// One look failing at the hold, each in turn (a share that drops for a
// moment), the member's data file of 0644 under umask 002: a start that
// takes the hold has a lock file of the data file's mode without
// everyone's bits (0640), never the umask's (0660), also where the look
// that failed was the data file's own, which is made again; a start that
// ends says why and leaves no lock file.
TEST_F(DatFileHoldTest, OneFailedLookAtTheHoldNeverGivesTheLockFileTheUmasksMode)
{
    int held = 0, ended = 0, dataLookedAgain = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const std::string folder = OwnFolder(dir.File("member " + std::to_string(nth)), kMember, kClub, 0755);
        const std::string data = folder + "/Korvane.dat";
        const std::string lock = data + ".lock";
        OwnFile(data, SavedBytes(), kMember, 0644);
        const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&]() -> std::string {
            TDatFile dat(folder);
            bool took = false;
            std::string what;
            {
                test::TFailLook fail(nth, EIO);
                took = dat.TakeHold();
                if (!fail.Fired())
                    return "";
                what = fail.What();
            }
            if (!took) {
                dat.SayStartEnds(dat.HoldRefusalText());
                return what + "\n" + Ends(dat.EndText());
            }
            char mode[32];
            std::snprintf(mode, sizeof mode, ", lock file %03o", static_cast<unsigned>(ModeOf(lock)));
            return what + "\n" + (dat.StartupLoad() == TDatStartup::Loaded ? kLoaded : Ends(dat.EndText())) + mode;
        });
        ASSERT_EQ(status, 0);
        if (said.empty())
            break;
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
        const std::string what = said.substr(0, said.find('\n'));
        const std::string outcome = said.substr(what.size() + 1);
        SCOPED_TRACE(what);
        if (outcome.starts_with(Ends(""))) {
            ++ended;
            EXPECT_GT(outcome.size(), Ends("").size());
            EXPECT_EQ(Names(folder), std::vector<std::string>{"Korvane.dat"});
            continue;
        }
        ++held;
        EXPECT_EQ(outcome, kLoaded + ", lock file 640");
        if (what == "LookOpened " + data)
            ++dataLookedAgain;
    }
    EXPECT_GT(held, 0);
    EXPECT_GT(ended, 0);
    EXPECT_GT(dataLookedAgain, 0);
}

// A start that ends after it made the lock file, which it then can't
// remove again (the share refuses: EIO, EBUSY), says so: its words end
// with the lock file left, whatever ended it: a lock that could not be
// taken, the lock file's mode that could not be set, a read of the data
// file that failed; or one look failing in turn, at the lock file or
// anywhere else. A start that loads, or ends before it made a lock file,
// or whose lock file was removed or replaced meanwhile, says nothing of one.
TEST_F(DatFileHoldTest, AStartThatEndsSaysALockFileItMadeAndCouldNotRemoveIsLeft)
{
    struct TCase {
        const char* what;
        mode_t mask;
        std::function<std::string(TDatFile& dat)> start;   // the start, with what ends it
        std::function<std::string(const std::string& data, const std::string& lock)> said;
    };
    const auto holdFailed = [](const char* key) {
        return [key](const std::string& data, const std::string& lock) {
            return Words("DatFile", "HoldFailed", {Words("Files", key, {lock}), data});
        };
    };
    const TCase cases[] = {
        {"a lock refused (EIO)", 022,
         [](TDatFile& dat) {
             test::TFailLocks fail(0, EIO);
             return StartAsTheProgramDoes(dat);
         },
         holdFailed("CannotLock")},
        {"no locks on the share (ENOLCK)", 022,
         [](TDatFile& dat) {
             test::TFailLocks fail(0, ENOLCK);
             return StartAsTheProgramDoes(dat);
         },
         holdFailed("NoLocks")},
        {"the lock file's mode that can't be set", 077,
         [](TDatFile& dat) {
             test::TFailModeChanges fail(1, EIO);
             return StartAsTheProgramDoes(dat);
         },
         holdFailed("WriteIOError")},
        {"the data file that can't be read", 022,
         [](TDatFile& dat) {
             test::TFailReadsOf fail("/Korvane.dat", EIO);
             return StartAsTheProgramDoes(dat);
         },
         [](const std::string& data, const std::string&) {
             return Words("DatFile", "Unreadable", {Words("Files", "ReadIOError", {data})});
         }},
    };
    int n = 0;
    // A folder of the member's with their data file of 0644; the lock file is the start's to make.
    const auto lay = [&] {
        const std::string folder = OwnFolder(dir.File("member " + std::to_string(++n)), kMember, kClub, 0755);
        OwnFile(folder + "/Korvane.dat", SavedBytes(), kMember, 0644);
        return folder;
    };
    for (const int err : {EIO, EBUSY}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", unlink " + std::strerror(err));
            const std::string folder = lay();
            const std::string data = folder + "/Korvane.dat";
            const std::string lock = data + ".lock";
            const auto [status, said] = test::RunAsUser(kMember, kClub, c.mask, [&] {
                test::TFailUnlinksOf stuck(".lock", err);
                TDatFile dat(folder);
                return c.start(dat);
            });
            EXPECT_EQ(status, 0);
            EXPECT_EQ(said, Ends(c.said(data, lock) + " " + Words("DatFile", "LockFileLeft", {lock})));
            EXPECT_EQ(OwnerOf(lock), kMember);
        }
    }

    // The lock file removed, or a file put at its name, by a second program
    // of the member's after the hold was taken and before the read that
    // fails: no lock file of this start's stands, and none is said left.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        const std::string folder = lay();
        const std::string data = folder + "/Korvane.dat";
        const std::string lock = data + ".lock";
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(folder);
            if (!dat.TakeHold())
                return "not held";
            fs::remove(lock);
            if (replaced)
                test::WriteFixtureFile(lock, {'x'});
            test::TFailReadsOf fail("/Korvane.dat", EIO);
            if (dat.StartupLoad() != TDatStartup::Unreadable)
                return "not ended";
            return Ends(dat.EndText());
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, Ends(Words("DatFile", "Unreadable", {Words("Files", "ReadIOError", {data})})));
        EXPECT_EQ(fs::exists(lock), replaced);
    }

    int left = 0, leftAfterItsLook = 0, none = 0, loaded = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const std::string folder = lay();
        const std::string lock = folder + "/Korvane.dat.lock";
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            test::TFailUnlinksOf stuck(".lock", EIO);
            TDatFile dat(folder);
            test::TFailLook fail(nth, EIO);
            const std::string started = StartAsTheProgramDoes(dat);
            return fail.Fired() ? fail.What() + "\n" + started : "";
        });
        ASSERT_EQ(status, 0);
        if (said.empty())
            break;
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last said: " << said;
        const std::string what = said.substr(0, said.find('\n'));
        const std::string outcome = said.substr(what.size() + 1);
        SCOPED_TRACE(what);
        if (outcome == kLoaded || outcome == kRestored) {
            ++loaded;
            continue;
        }
        ASSERT_TRUE(outcome.starts_with(Ends(""))) << outcome;
        const std::string leftSaid = " " + Words("DatFile", "LockFileLeft", {lock});
        if (fs::exists(lock)) {
            ++left;
            EXPECT_TRUE(outcome.ends_with(leftSaid)) << outcome;
            if (what == "LookOpened " + lock)
                ++leftAfterItsLook;
        } else {
            ++none;
            EXPECT_EQ(outcome.find(Words("DatFile", "LockFileLeft", {lock})), std::string::npos) << outcome;
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(leftAfterItsLook, 0);
    EXPECT_GT(none, 0);
}

// A start whose lock can't be tried (a share that gives no locks, or one
// refusing the call) while another member's program opens the lock file the
// start has just made and takes its lock there: the start ends and leaves
// that lock file to the program that holds it, saying nothing of one left;
// the member's next start is kept off, naming the other member.
TEST_F(DatFileHoldTest, AStartWhoseLockFailsLeavesTheLockFileItMadeToTheProgramThatTookIt)
{
    for (const int err : {ENOLCK, EBADF}) {
        SCOPED_TRACE(std::strerror(err));
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(err)));
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        fs::remove(lock);   // the lock file is the member's start's to make
        std::vector<int> held;   // the other member's, in their own process
        const TOtherMemberOnCall other([&held](const std::string& path) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                return false;
            held.push_back(fd);
            return true;
        });
        const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&] {
            bool took = false;
            const test::TBeforeLock meanwhile([&](const std::string& path) {
                if (!took && path.ends_with("/Korvane.dat.lock"))
                    took = other.Call(path);
            });
            test::TFailLocks fail(0, err);
            TDatFile dat(club);
            const std::string started = StartAsTheProgramDoes(dat);
            return took ? started : "the other member took no lock";
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, Ends(Words("DatFile", "HoldFailed",
                                   {Words("Files", err == ENOLCK ? "NoLocks" : "CannotLock", {lock}), data})));
        EXPECT_TRUE(fs::exists(lock));
        EXPECT_EQ(TProgram(kMember, club).Start(), Ends(Words("DatFile", "InUseByUser", {data, UserName(kOtherMember)})));
    }
}

// The member's lock file removed, or a plain file moved onto it, by another
// member (or by a second program of the member's) while the member's
// program runs: the second program starts and saves, and the member's next
// save is refused, the second program's file staying as it saved it; never
// are both saves said done. Where the second program has ended meanwhile,
// the save is refused as the data file changed while it was unlocked.
TEST_F(DatFileHoldTest, ALockFileTakenAwayWhileTheProgramRunsNeverLetsTwoSavesThrough)
{
    struct TCase {
        const char* what;
        bool replaced;   // a plain file moved onto the lock file, else removed
        uid_t second;
        bool secondRuns;
        std::function<std::string(const std::string& data, const std::string& lock)> refusal;
    };
    const auto lostTo = [](const std::string& data, const std::string& lock) {
        return Words("DatFile", "HoldLostToUser", {data, lock, UserName(kOtherMember)});
    };
    const auto lost = [](const std::string& data, const std::string& lock) {
        return Words("DatFile", "HoldLost", {data, lock});
    };
    const auto changed = [](const std::string& data, const std::string& lock) {
        return Words("DatFile", "ChangedWhileUnlockedByUser", {data, lock, UserName(kOtherMember)});
    };
    const TCase cases[] = {
        {"removed; the other member's program runs", false, kOtherMember, true, lostTo},
        {"replaced; the other member's program runs", true, kOtherMember, true, lostTo},
        {"removed; the member's second program runs", false, kMember, true, lost},
        {"replaced; the member's second program runs", true, kMember, true, lost},
        {"removed; the other member's program has ended", false, kOtherMember, false, changed},
        {"replaced; the other member's program has ended", true, kOtherMember, false, changed},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = OwnFolder(dir.File("club " + std::to_string(++n)), 0, kClub, 02775);
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        OwnFile(data, SavedBytes(), kMember, 0664);
        TProgram member(kMember, club);
        ASSERT_EQ(member.Start(), kLoaded);
        ASSERT_TRUE(fs::exists(lock));
        EXPECT_EQ(AsUser(c.second, kClub, 002,
                         [&] {
                             if (!c.replaced) {
                                 fs::remove(lock);
                                 return;
                             }
                             test::WriteFixtureFile(club + "/plain", {'p'});
                             fs::rename(club + "/plain", lock);
                         }),
                  "");
        TProgram second(c.second, club);
        ASSERT_EQ(second.Start(), kLoaded);
        EXPECT_EQ(second.Save("Second"), "");
        const Bytes saved = FileBytes(data);
        if (!c.secondRuns)
            second.End();

        EXPECT_EQ(member.Save("Member"), c.refusal(data, lock));
        EXPECT_EQ(FileBytes(data), saved);
    }
}

// A save's fingerprint: the size and a hash of the bytes a save said done
// left at the name, to find them again at the end.
std::string Fingerprint(const Bytes& bytes)
{
    return std::to_string(bytes.size()) + ":" +
           std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
}

// The member's lock file removed, or a file of the other member's moved onto
// it, while the member's save runs: as it writes its new file, as it syncs
// it, right before the backup's rename (the other member's start clearing
// what it takes for a leftover), right before its rename (out of the
// private folder a save in the club's folder is written in). The other
// member starts at that moment and saves, then and after the member's save:
// on a local disk and under NFS's lock rule, where no rename can check what
// it replaces by itself. Of the two saves, the one that takes its turn at
// the renames first goes in and the other is refused: theirs, where the
// member's save is at its renames (as being saved, and then as the data
// file was replaced after their program read it); else the member's, as the
// data file was replaced by their file, which their save after then
// replaces in turn. The member's next save is refused as their program
// holds the data file; once it has ended, the member's saves go on where
// the member's save went in, and are refused where theirs stands. Every
// save said done stands at the name or in the backup afterwards.
TEST_F(DatFileHoldTest, ALockFileTakenAwayDuringASaveNeverLosesASaveSaidDone)
{
    enum class TMoment { Writing, Syncing, BeforeTheBackupsRename, BeforeTheRename };
    struct TCase {
        const char* what;
        TMoment moment;
        bool replaced;   // a file of theirs moved onto the lock file, else removed
        bool nfs;
    };
    const TCase cases[] = {
        {"removed as the save writes", TMoment::Writing, false, false},
        {"replaced as the save syncs", TMoment::Syncing, true, false},
        {"removed right before the backup's rename", TMoment::BeforeTheBackupsRename, false, false},
        {"removed right before the rename", TMoment::BeforeTheRename, false, false},
        {"replaced right before the rename", TMoment::BeforeTheRename, true, false},
        {"replaced as the save writes, under NFS's rule", TMoment::Writing, true, true},
        {"removed right before the rename, under NFS's rule", TMoment::BeforeTheRename, false, true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        // The other member's program, in their own process: each order a step of it.
        std::optional<TDatFile> theirs;
        std::optional<test::TNfsLockRule> theirShare;
        const TOtherMemberOnCall other([&](const std::string& order) -> std::string {
            ::umask(002);
            if (c.nfs && !theirShare)
                theirShare.emplace();
            const auto save = [&] {
                Drivers().Add("Theirs " + order);
                std::string error;
                return theirs->Write(&error) ? "done " + Fingerprint(FileBytes(data)) : error;
            };
            if (order == "take the lock file away and start") {
                if (c.replaced) {
                    test::WriteFixtureFile(club + "/plain", {'p'});
                    ::rename((club + "/plain").c_str(), lock.c_str());
                } else {
                    ::unlink(lock.c_str());
                }
                theirs.emplace(club);
                return StartAsTheProgramDoes(*theirs);
            }
            if (order == "save")
                return save();
            if (order == "end")
                theirs.reset();
            return "";
        });
        const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&]() -> std::string {
            std::optional<test::TNfsLockRule> share;
            if (c.nfs)
                share.emplace();
            TDatFile dat(club);
            std::string out = "start: " + StartAsTheProgramDoes(dat) + "\n";
            const auto save = [&](const std::string& driver) {
                Drivers().Add(driver);
                std::string error;
                return dat.Write(&error) ? "done " + Fingerprint(FileBytes(data)) : error;
            };
            // Their start, and their save while the member's runs.
            const auto meanwhile = [&] {
                out += "their start: " + other.Ask("take the lock file away and start") + "\n";
                out += "their save meanwhile: " + other.Ask("save") + "\n";
            };
            int stage = 0;
            {
                std::optional<test::TBeforeFileCall> file;
                std::optional<test::TBeforeCall> rename;
                switch (c.moment) {
                case TMoment::Writing:
                case TMoment::Syncing:
                    file.emplace(c.moment == TMoment::Writing ? test::TFileCall::Write : test::TFileCall::Sync,
                                 [&](const std::string& path) {
                                     if (stage++ == 0 && path.ends_with("/Korvane.dat.tmp"))
                                         meanwhile();
                                 });
                    break;
                case TMoment::BeforeTheBackupsRename:
                case TMoment::BeforeTheRename:
                    rename.emplace(test::TSlowCall::Rename, [&](const std::string& from) {
                        const char* at =
                            c.moment == TMoment::BeforeTheRename ? "Korvane.dat.tmp" : "Korvane.dat.bak.tmp";
                        if (from == at && stage++ == 0)
                            meanwhile();
                    });
                    break;
                }
                out += "save: " + save("Member 1") + "\n";
            }
            out += "their save after: " + other.Ask("save") + "\n";
            out += "save again: " + save("Member 2") + "\n";
            other.Ask("end");
            out += "save once they ended: " + save("Member 3") + "\n";
            return out;
        });
        EXPECT_EQ(status, 0);
        // Every save said done, found again.
        const std::set<std::string> kept = {Fingerprint(FileBytes(data)), Fingerprint(FileBytes(data + ".bak"))};
        std::string outcome;
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            const size_t done = line.find(": done ");
            if (done == std::string::npos) {
                outcome += line + "\n";
                continue;
            }
            EXPECT_TRUE(kept.contains(line.substr(done + 7))) << line;
            outcome += line.substr(0, done) + ": done\n";
        }
        const bool oursFirst = c.moment == TMoment::BeforeTheRename;
        const std::string expected =
            "start: " + kLoaded + "\n" + "their start: " + kLoaded + "\n" + "their save meanwhile: " +
            (oursFirst ? Words("Files", "BeingSaved", {data}) : "done") + "\n" + "save: " +
            (oursFirst ? "done" : Words("Files", "ReplacedSinceReadByUser", {data, UserName(kOtherMember)})) + "\n" +
            "their save after: " +
            (oursFirst ? Words("Files", "ReplacedSinceReadByUser", {data, UserName(kMember)}) : "done") + "\n" +
            "save again: " + Words("DatFile", "HoldLostToUser", {data, lock, UserName(kOtherMember)}) + "\n" +
            "save once they ended: " +
            (oursFirst ? "done"
                       : Words("DatFile", "ChangedWhileUnlockedByUser", {data, lock, UserName(kOtherMember)})) +
            "\n";
        EXPECT_EQ(outcome, expected);
    }
}

// The member's lock file removed while the member's program runs, and
// nobody else started: the next save takes the lock anew and goes through,
// and from then on the data file is held again.
TEST_F(DatFileHoldTest, ALockFileRemovedWhileNobodyElseStartedIsTakenAnewAtTheNextSave)
{
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string data = club + "/Korvane.dat";
    const std::string lock = data + ".lock";
    OwnFile(data, SavedBytes(), kMember, 0664);
    TProgram member(kMember, club);
    ASSERT_EQ(member.Start(), kLoaded);
    EXPECT_EQ(AsUser(kOtherMember, kClub, 002, [&] { fs::remove(lock); }), "");
    const Bytes before = FileBytes(data);

    EXPECT_EQ(member.Save("Member"), "");
    EXPECT_NE(FileBytes(data), before);
    EXPECT_TRUE(fs::exists(lock));
    EXPECT_EQ(TProgram(kOtherMember, club).Start(), Ends(Words("DatFile", "InUseByUser", {data, UserName(kMember)})));
    EXPECT_EQ(member.Save("Member again"), "");
}

ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The member's lock file, still held by the member's running program, moved
// off its name by the other member (as a take-over on a share that keeps no
// folder locks, killed midway, would leave it): with nothing put at the name,
// or exchanged for a file of theirs that no program holds. The member's next
// save takes the name back for the very lock file the program holds, and
// goes in; the other member's start is kept off. Where their file at the name
// is held by a program of theirs, the save is refused as that program holds
// the data file, as before.
TEST_F(DatFileHoldTest, AProgramWhoseLockFileIsOffTheNameTakesTheNameBack)
{
    enum class TThere { Nothing, Unheld, Held };
    struct TCase {
        const char* what;
        TThere there;
    };
    const TCase cases[] = {
        {"moved aside, nothing at the name", TThere::Nothing},
        {"exchanged for a file of theirs nobody holds", TThere::Unheld},
        {"exchanged for a file of theirs their program holds", TThere::Held},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = OwnFolder(dir.File("club " + std::to_string(++n)), 0, kClub, 02775);
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        const std::string aside = club + "/aside.lock";
        OwnFile(data, SavedBytes(), kMember, 0664);
        std::vector<int> held;   // the other member's, in their own process
        const TOtherMemberOnCall other([&held](const std::string& order) {
            std::istringstream lines(order);
            std::string what, a, b;
            std::getline(lines, what);
            std::getline(lines, a);
            std::getline(lines, b);
            if (what == "rename")
                return ::rename(a.c_str(), b.c_str()) == 0;
            if (what == "make and hold") {
                const int fd = ::open(a.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
                if (fd < 0)
                    return false;
                if (b == "held" && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                    return false;
                held.push_back(fd);
                return true;
            }
            return what == "exchange" && ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
        });
        TProgram member(kMember, club);
        ASSERT_EQ(member.Start(), kLoaded);
        const ino_t own = InodeOf(lock);
        ASSERT_NE(own, 0u);
        if (c.there == TThere::Nothing) {
            ASSERT_TRUE(other.Call("rename\n" + lock + "\n" + aside));
        } else {
            ASSERT_TRUE(other.Call("make and hold\n" + aside + "\n" + (c.there == TThere::Held ? "held" : "")));
            ASSERT_TRUE(other.Call("exchange\n" + aside + "\n" + lock));
        }
        const Bytes before = FileBytes(data);

        if (c.there == TThere::Held) {
            EXPECT_EQ(member.Save("Member"), Words("DatFile", "HoldLostToUser", {data, lock, UserName(kOtherMember)}));
            EXPECT_EQ(FileBytes(data), before);
            continue;
        }
        EXPECT_EQ(member.Save("Member"), "");
        EXPECT_NE(FileBytes(data), before);
        EXPECT_EQ(InodeOf(lock), own);
        EXPECT_EQ(TProgram(kOtherMember, club).Start(),
                  Ends(Words("DatFile", "InUseByUser", {data, UserName(kMember)})));
        EXPECT_EQ(member.Save("Member again"), "");
        // Their file that nobody held went from the name; the member's own lock file keeps the name it was moved to.
        EXPECT_EQ(InodeOf(aside), own);
    }
}

// The member's lock file removed while the member's program runs; the other
// member starts, saves and ends. The member's save is refused as the data
// file was replaced while the lock file was gone, saying how to keep the
// work, and the program keeps the lock it took anew: the other member's
// next start is kept off, naming the member. Once the member has renamed
// their file aside, as the words say, the member's save goes in. The
// refusal while the other member's program still runs says how to keep the
// work too. In German and in English.
TEST_F(DatFileHoldTest, AProgramRefusingASaveAsTheDataFileWasReplacedKeepsItsLock)
{
    struct TLanguage {
        int index;
        const char* toKeep;   // how the words begin that say how to keep the work
    };
    const TLanguage languages[] = {{0, "Um Ihre Änderungen zu behalten"}, {1, "To keep your changes"}};
    for (const TLanguage& language : languages) {
        SCOPED_TRACE(language.index == 0 ? "German" : "English");
        GMA().SetCurrentLanguage(language.index);
        const std::string club = OwnFolder(dir.File("club " + std::to_string(language.index)), 0, kClub, 02775);
        const std::string data = club + "/Korvane.dat";
        const std::string lock = data + ".lock";
        OwnFile(data, SavedBytes(), kMember, 0664);
        TProgram member(kMember, club);
        ASSERT_EQ(member.Start(), kLoaded);
        EXPECT_EQ(AsUser(kOtherMember, kClub, 002, [&] { fs::remove(lock); }), "");
        std::optional<TProgram> theirs(std::in_place, kOtherMember, club);
        ASSERT_EQ(theirs->Start(), kLoaded);
        EXPECT_EQ(theirs->Save("Theirs"), "");
        const Bytes saved = FileBytes(data);

        const std::string lost = member.Save("Member");
        EXPECT_EQ(lost, Words("DatFile", "HoldLostToUser", {data, lock, UserName(kOtherMember)}));
        EXPECT_NE(lost.find(language.toKeep), std::string::npos) << lost;
        theirs.reset();
        const std::string changed = member.Save("Member");
        EXPECT_EQ(changed, Words("DatFile", "ChangedWhileUnlockedByUser", {data, lock, UserName(kOtherMember)}));
        EXPECT_NE(changed.find(language.toKeep), std::string::npos) << changed;
        EXPECT_EQ(FileBytes(data), saved);
        EXPECT_EQ(TProgram(kOtherMember, club).Start(),
                  Ends(Words("DatFile", "InUseByUser", {data, UserName(kMember)})));

        EXPECT_EQ(AsUser(kMember, kClub, 002, [&] { fs::rename(data, club + "/theirs.dat"); }), "");
        EXPECT_EQ(member.Save("Member again"), "");
        EXPECT_EQ(FileBytes(club + "/theirs.dat"), saved);
        EXPECT_EQ(OwnerOf(data), kMember);
    }
}

// On an NFS share, where a shared lock needs a descriptor open for reading
// and an exclusive one a descriptor open for writing: a save killed after
// its new file was whole left it at the temporary name, and the next start
// probes it, offers it as the newer state and loads it on Yes; a save
// killed half-way left a cut-off file, which the start removes. The saves
// after either go through, and the share refuses none of the program's locks.
TEST_F(DatFileHoldTest, OnNfsALeftoverOfAKilledSaveIsProbedAndTheSavesAfterItGoThrough)
{
    struct TCase {
        const char* what;
        bool cutOff;
        std::string said;   // the start, whether the newer state's driver is there, the saves, refused locks, questions
    };
    const TCase cases[] = {
        {"complete newer leftover", false, kRestored + "|Anna|3 saves|0 refused|1 asked"},
        {"cut-off leftover", true, kLoaded + "||3 saves|0 refused|0 asked"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = OwnFolder(dir.File("share " + std::to_string(++n)), kMember, kClub, 0755);
        const std::string temp = folder + "/Korvane.dat.tmp";
        // The killed save, after a first start.
        EXPECT_EQ(test::RunAsUser(kMember, kClub, 022,
                                  [&] {
                                      test::TNfsLockRule nfs;
                                      TDatFile dat(folder);
                                      std::string said = StartAsTheProgramDoes(dat);
                                      Drivers().Add("Anna");
                                      dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
                                      said += "|" + SaveAsTheProgramDoes(dat) + "|" + std::to_string(nfs.Refused());
                                      return said;
                                  })
                      .second,
                  kFirstStart + "||0");
        ASSERT_TRUE(fs::exists(temp));
        SetBack(folder + "/Korvane.dat");
        if (c.cutOff) {
            const Bytes whole = FileBytes(temp);
            fs::resize_file(temp, whole.size() / 2);
        }

        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&] {
            test::TNfsLockRule nfs;
            test::ScriptedResponder user;
            user.defaultAnswer = ModalResult::Yes;
            TDatFile dat(folder);
            std::string out = StartAsTheProgramDoes(dat) + "|";
            out += Drivers().FindByName("Anna") >= 1 ? "Anna" : "";
            int saves = 0;
            for (const char* driver : {"Bert", "Carl", "Dora"}) {
                Drivers().Add(driver);
                if (SaveAsTheProgramDoes(dat).empty())
                    ++saves;
            }
            int asked = 0;
            for (const auto& m : user.messages)
                asked += m.buttons == MsgButtons::YesNo ? 1 : 0;
            return out + "|" + std::to_string(saves) + " saves|" + std::to_string(nfs.Refused()) + " refused|" +
                   std::to_string(asked) + " asked";
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, c.said);
        EXPECT_FALSE(fs::exists(temp));
    }
}

// A private folder of the member's, as a killed write leaves one: closed
// to all others, named after the temporary name with six signs; in a club
// folder with the set-group-ID bit it has that bit too, as mkdir gives it.
std::string PrivateFolder(const std::string& path, uid_t owner)
{
    const bool setGroup = (fs::status(fs::path(path).parent_path()).permissions() & fs::perms::set_gid) != fs::perms::none;
    return OwnFolder(path, owner, kClub, setGroup ? 02700 : 0700);
}

// The file of a write that is running in another program: locked while it
// is open, as every write keeps its own file.
TFd HeldByARunningWrite(const std::string& path)
{
    TFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_TRUE(fd);
    EXPECT_EQ(::flock(fd.Get(), LOCK_EX | LOCK_NB), 0);
    return fd;
}

// The private folders killed saves left beside the club's data file: the
// member's start clears the member's own, offering the complete newer state
// one of them holds and, on No, keeping it where no save reaches it; it
// leaves another member's, one of the member's that holds a file of another
// kind, and one whose file a running save holds. The save after leaves
// those too, but for the one no save holds any more.
TEST_F(DatFileHoldTest, TheStartClearsTheMembersOwnPrivateFoldersOfKilledSavesAndLeavesTheRest)
{
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string data = club + "/Korvane.dat";
    // The member's first start, and a save killed after its new file was whole.
    EXPECT_EQ(AsUser(kMember, kClub, 002,
                     [&] {
                         TDatFile dat(club);
                         StartAsTheProgramDoes(dat);
                         Drivers().Add("Anna");
                         dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
                         SaveAsTheProgramDoes(dat);
                     }),
              "");
    const Bytes old = FileBytes(data);
    // In the club's folder a save is written in a private folder of the member's: the killed one stays there.
    std::string killed;
    for (const auto& e : fs::directory_iterator(club))
        if (e.is_directory() && e.path().filename().string().starts_with("Korvane.dat.tmp."))
            killed = e.path().string();
    ASSERT_FALSE(killed.empty());
    const Bytes newer = FileBytes(killed + "/Korvane.dat.tmp");
    ASSERT_FALSE(newer.empty());
    const std::string complete = club + "/Korvane.dat.tmp.AbC123";
    fs::rename(killed, complete);
    const std::string cut = PrivateFolder(club + "/Korvane.dat.tmp.CuT987", kMember);
    OwnFile(cut + "/Korvane.dat.tmp", Bytes(newer.begin(), newer.begin() + newer.size() / 2), kMember, 0664);
    const std::string backup = PrivateFolder(club + "/Korvane.dat.bak.tmp.XyZ789", kMember);
    OwnFile(backup + "/Korvane.dat.bak.tmp", old, kMember, 0664);
    const std::string others = PrivateFolder(club + "/Korvane.dat.tmp.OtH456", kOtherMember);
    OwnFile(others + "/Korvane.dat.tmp", newer, kOtherMember, 0664);
    const std::string extra = PrivateFolder(club + "/Korvane.dat.tmp.ExT789", kMember);
    OwnFile(extra + "/notes.txt", {'n'}, kMember, 0664);
    const std::string running = PrivateFolder(club + "/Korvane.dat.tmp.RuN345", kMember);
    OwnFile(running + "/Korvane.dat.tmp", newer, kMember, 0664);
    SetBack(data);

    TProgram member(kMember, club);
    {
        const TFd write = HeldByARunningWrite(running + "/Korvane.dat.tmp");
        EXPECT_EQ(member.Start(), kLoaded);
    }
    const std::string kept = data + ".tmp.kept";
    EXPECT_EQ(member.Shown(), Words("DatFile", "NewerState",
                                    {complete + "/Korvane.dat.tmp", "Korvane.dat", "Korvane.dat.bak"}) +
                                  "\n" + Words("DatFile", "FilesKept", {club}) + "\n" +
                                  Words("DatFile", "KeptDeclined", {"Korvane.dat.tmp.kept"}) + "\n");
    EXPECT_EQ(FileBytes(kept), newer);
    EXPECT_EQ(FileBytes(data), old);
    EXPECT_EQ(Names(club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.lock", "Korvane.dat.tmp.ExT789",
                                                      "Korvane.dat.tmp.OtH456", "Korvane.dat.tmp.RuN345",
                                                      "Korvane.dat.tmp.kept"}));
    EXPECT_EQ(Names(others), std::vector<std::string>{"Korvane.dat.tmp"});
    EXPECT_EQ(Names(extra), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(FileBytes(running + "/Korvane.dat.tmp"), newer);

    EXPECT_EQ(member.Save("Bert"), "");
    EXPECT_EQ(Names(club), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", "Korvane.dat.lock",
                                                      "Korvane.dat.tmp.ExT789", "Korvane.dat.tmp.OtH456",
                                                      "Korvane.dat.tmp.kept"}));
    EXPECT_EQ(Names(others), std::vector<std::string>{"Korvane.dat.tmp"});
    EXPECT_EQ(Names(extra), std::vector<std::string>{"notes.txt"});
}

// A write killed after its private folder was made left it beside its
// file: the next write of that file clears the member's own and leaves
// another member's, and one whose file a running write holds. A report
// written to a PDF file, and the data file's save of a program that
// started before the folders were left.
TEST_F(DatFileHoldTest, AWriteClearsTheMembersOwnPrivateFoldersOfItsFile)
{
    const Bytes cutOff{'c', 'u', 't'};
    for (const std::string name : {"report.pdf", "Korvane.dat"}) {
        SCOPED_TRACE(name);
        const std::string club = OwnFolder(dir.File("club " + name), 0, kClub, 02775);
        const std::string target = club + "/" + name;
        const bool isData = name == "Korvane.dat";
        std::optional<TProgram> program;
        if (isData) {
            OwnFile(target, SavedBytes(), kMember, 0664);
            program.emplace(kMember, club);
            ASSERT_EQ(program->Start(), kLoaded);
        }
        const std::string own = PrivateFolder(target + ".tmp.QwE456", kMember);
        OwnFile(own + "/" + name + ".tmp", cutOff, kMember, 0664);
        const std::string others = PrivateFolder(target + ".tmp.OtH456", kOtherMember);
        OwnFile(others + "/" + name + ".tmp", cutOff, kOtherMember, 0664);
        const std::string running = PrivateFolder(target + ".tmp.RuN345", kMember);
        OwnFile(running + "/" + name + ".tmp", cutOff, kMember, 0664);
        const Bytes report{'%', 'P', 'D', 'F'};
        {
            const TFd write = HeldByARunningWrite(running + "/" + name + ".tmp");
            if (isData)
                EXPECT_EQ(program->Save("Bert"), "");
            else
                EXPECT_EQ(AsUser(kMember, kClub, 002, [&] { WriteFileBytes(target, report); }), "");
        }

        EXPECT_FALSE(fs::exists(own));
        EXPECT_EQ(Names(others), std::vector<std::string>{name + ".tmp"});
        EXPECT_EQ(Names(running), std::vector<std::string>{name + ".tmp"});
        EXPECT_EQ(OwnerOf(target), kMember);
        if (!isData) {
            EXPECT_EQ(FileBytes(target), report);
        }
    }
}

// A share that gives no locks at all: a report, a language file and a
// track library are written all the same, also where a leftover stands at
// their temporary name (which no lock can tell about, so it stays); the
// data file's save, which two programs must never make at once, is refused
// saying why, and the data file stays as it was.
TEST_F(DatFileHoldTest, WhereTheShareGivesNoLocksOtherWritesGoOnAndTheDataFilesSaveIsRefused)
{
    struct TWrite {
        const char* what;
        std::string name;
        std::function<void(const std::string& folder)> write;
    };
    const TWrite writes[] = {
        {"report", "report.pdf", [](const std::string& f) { WriteFileBytes(f + "/report.pdf", Bytes{'%', 'P'}); }},
        {"language file", "English.glf", [](const std::string& f) { ExportLanguageFile(GMA(), 1, f); }},
        {"track library", "club.KTL",
         [](const std::string& f) { SaveTrackLibraryFile(f + "/club.KTL", Tracks(), TrackSystems(), {1}, true); }},
    };
    const Bytes leftover{'l', 'e', 'f', 't'};
    for (const TWrite& w : writes) {
        for (const bool withLeftover : {false, true}) {
            SCOPED_TRACE(std::string(w.what) + (withLeftover ? ", a leftover at its temporary name" : ""));
            const std::string folder =
                OwnFolder(dir.File(std::string(w.what) + (withLeftover ? " leftover" : "")), kMember, kClub, 0755);
            const std::string temp = folder + "/" + w.name + ".tmp";
            if (withLeftover)
                OwnFile(temp, leftover, kMember, 0644);
            EXPECT_EQ(AsUser(kMember, kClub, 022,
                             [&] {
                                 test::TFailLocks none(0, ENOLCK);
                                 w.write(folder);
                             }),
                      "");
            EXPECT_GT(FileBytes(folder + "/" + w.name).size(), 0u);
            std::vector<std::string> names = {w.name};
            if (withLeftover) {
                names.push_back(w.name + ".tmp");
                EXPECT_EQ(FileBytes(temp), leftover);
            }
            EXPECT_EQ(Names(folder), names);
        }
    }

    // The program started while the share still gave locks.
    const std::string folder = OwnFolder(dir.File("data"), kMember, kClub, 0755);
    const std::string data = folder + "/Korvane.dat";
    OwnFile(data, SavedBytes(), kMember, 0644);
    const Bytes before = FileBytes(data);
    EXPECT_EQ(test::RunAsUser(kMember, kClub, 022,
                              [&] {
                                  TDatFile dat(folder);
                                  const std::string started = StartAsTheProgramDoes(dat);
                                  Drivers().Add("Anna");
                                  test::TFailLocks none(0, ENOLCK);
                                  return started + "|" + SaveAsTheProgramDoes(dat);
                              })
                  .second,
              kLoaded + "|" + Words("Files", "NoLocks", {data}));
    EXPECT_EQ(FileBytes(data), before);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.lock"}));
}

// On a disk mounted read-only: a lock file that stands there is opened for
// reading and locked, so the start loads and a second start is kept off;
// where none stands, none can be made and no save can be made either: the
// start loads all the same. Every save is refused as on a read-only disk,
// naming the data file. A real read-only mount, in a process of its own.
TEST_F(DatFileHoldTest, OnAReadOnlyDiskAStandingLockFileIsLockedAndEverySaveIsRefused)
{
    const Bytes bytes = SavedBytes();
    for (const bool lockThere : {true, false}) {
        SCOPED_TRACE(lockThere ? "a lock file stands there" : "no lock file");
        const std::string disk = dir.File(lockThere ? "with lock" : "without lock");
        ASSERT_TRUE(fs::create_directory(disk));
        const std::string data = disk + "/Korvane.dat";
        const auto [status, said] = test::RunInChild([&]() -> std::string {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "mode=0755") != 0)
                return std::string("no mount: ") + std::strerror(errno);
            OwnFile(data, bytes, kMember, 0644);
            if (lockThere)
                OwnFile(data + ".lock", {}, kMember, 0640);
            if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return std::string("no mount: ") + std::strerror(errno);
            const gid_t group = kClub;
            if (::setgroups(1, &group) != 0 || ::setgid(kClub) != 0 || ::setuid(kMember) != 0)
                return "not the member";
            ::umask(022);
            test::ScriptedResponder user;
            TDatFile dat(disk);
            std::string out = StartAsTheProgramDoes(dat);
            for (const std::string& text : user.Texts())
                out += "|" + text;
            TDatFile second(disk);
            out += "|" + (second.TakeHold() ? std::string("second taken") : second.HoldRefusalText());
            Drivers().Add("Anna");
            return out + "|" + SaveAsTheProgramDoes(dat);
        });
        if (said.starts_with("no mount"))
            GTEST_SKIP() << "a read-only disk can't be mounted here: " << said;
        EXPECT_EQ(status, 0);
        const std::string second = lockThere ? Words("DatFile", "InUse", {data}) : "second taken";
        const std::string notice = ErrorSentence(EInOutError("Files", "DiskOnlyRead", {data}, ""));
        EXPECT_NE(notice.find("To save your changes"), std::string::npos) << notice;
        EXPECT_EQ(said, kLoaded + "|" + notice + "|" + second + "|" + Words("Files", "ReadOnlyDisk", {data}));
    }
}

} // namespace DatFileHoldTest
} // namespace kv
