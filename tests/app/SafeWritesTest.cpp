// Every write at a temporary name, with one of its system calls failed on
// purpose: the write is refused in the user's language naming the file, the
// old file stays byte for byte and nothing is left beside it.
#include <gtest/gtest.h>

#include <QPrinter>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileErrors.h"
#include "core/FilePlace.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/JpegFile.h"
#include "core/LanguageFiles.h"
#include "core/SafeFile.h"
#include "shell/DatFileHold.h"
#include "core/UserInterface.h"
#include "core/ui/ReportPrinting.h"
#include "library/TrackLibrary.h"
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
#include "timinghw/ExchangeFiles.h"

namespace kv {
namespace SafeWritesTest {

using namespace test::club;

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::TFileCall;

constexpr int64_t kHandOver = 8 << 20;
constexpr size_t kLarge = 12 << 20;

// What the user reads when `write` is refused; empty when it wrote.
std::string Refusal(const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    return {};
}

// Whether `refusal` is the plain "could not be written" text, for any file:
// it names the file and says nothing of why.
bool SaysOnlyNotWritten(const std::string& refusal)
{
    const std::string text = GMA().GetMessage("Files", "CannotWrite");
    const size_t at = text.find("%1");
    if (at == std::string::npos)
        return refusal == text;
    const std::string before = text.substr(0, at), after = text.substr(at + 2);
    return refusal.size() > before.size() + after.size() && refusal.starts_with(before) && refusal.ends_with(after);
}

TGenericReport SmallReport()
{
    TGenericReport r(ReportOutput::File, "");
    r.AddHeaderLine("Drivers", ReportStyle::Bold);
    r.AddColumn(ReportColumnKind::Text, "Name", 0, ReportAlign::Left, ReportFormat::Plain);
    for (int i = 1; i <= 40; ++i)
        r.AddStringCell("Driver " + std::to_string(i));
    return r;
}

// One way of writing a file: where it goes in `folder`, and the write
// itself, which throws its refusal.
const TTrackSystem& FirstSystem()
{
    return *TrackSystems().GetSystem(0);
}

struct TWritePath {
    const char* what;
    bool large;   // more than the 8 MB after which the disk is asked to start
    std::function<std::string(const std::string& folder)> target;
    std::function<void(const std::string& folder)> write;
};

std::vector<TWritePath> WritePaths()
{
    return {
        {"data file", false, [](const std::string& f) { return TDatFile(f).DatPath(); },
         [](const std::string& f) {
             std::string error;
             if (!TDatFile(f).Write(&error))
                 throw EKorvaneError("Test", "Refused", {}, error);
         }},
        {"record stream of 12 MB", true, [](const std::string& f) { return f + "/large.dat"; },
         [](const std::string& f) {
             WriteExchangeFile(f + "/large.dat", "V1", [](TBBuffer& b) {
                 for (size_t i = 0; i < kLarge / 4; ++i)
                     b.WriteInteger(static_cast<int32_t>(i * 2654435761u));
             });
         }},
        {"timing hardware file", false, [](const std::string& f) { return f + "/inputs.kti"; },
         [](const std::string& f) {
             WriteExchangeFile(f + "/inputs.kti", "V1", [](TBBuffer& b) {
                 for (int i = 0; i < 5000; ++i)
                     b.WriteString("input " + std::to_string(i));
             });
         }},
        {"track system file", false,
         [](const std::string& f) { return f + "/" + TrackSystemFileName(FirstSystem().Name); },
         [](const std::string& f) { FirstSystem().ExportTrackSystemFile(f); }},
        {"track library", false, [](const std::string& f) { return f + "/club.KTL"; },
         [](const std::string& f) { SaveTrackLibraryFile(f + "/club.KTL", Tracks(), TrackSystems(), {1}, true); }},
        {"bytes of 12 MB", true, [](const std::string& f) { return f + "/copy.bin"; },
         [](const std::string& f) {
             Bytes bytes(kLarge);
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
             WriteFileBytes(f + "/copy.bin", bytes);
         }},
        {"picture", false, [](const std::string& f) { return f + "/track.jpg"; },
         [](const std::string& f) {
             WriteJpegFile(f + "/track.jpg", 300, 200, 90, false, [](int32_t y, uint8_t* rgb) {
                 for (int x = 0; x < 300 * 3; ++x)
                     rgb[x] = static_cast<uint8_t>(x * y);
             });
         }},
        {"text report", false, [](const std::string& f) { return f + "/drivers.txt"; },
         [](const std::string& f) {
             TGenericReport report = SmallReport();
             report.FileName = f + "/drivers.txt";
             report.WriteTextFile();
         }},
        {"language file", false, [](const std::string& f) { return f + "/English.glf"; },
         [](const std::string& f) { ExportLanguageFile(GMA(), 1, f); }},
        {"print to PDF", false, [](const std::string& f) { return f + "/drivers.pdf"; },
         [](const std::string& f) {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(QString::fromStdString(f + "/drivers.pdf"));
             TGenericReport report = SmallReport();
             report.OutputKind = ReportOutput::Printer;
             PrintReport(report, printer, 0.1);
         }},
    };
}

struct TFault {
    const char* what;
    TFileCall call;
    // Where a failed write lies, from the size the file reaches: -1 the last byte.
    int64_t at;
    bool half;
    int err;
    const char* key;
};

const TFault kFaults[] = {
    {"the first write", TFileCall::Write, 0, false, ENOSPC, "DiskFull"},
    {"the write at the hand-over to the disk", TFileCall::Write, kHandOver, false, ENOSPC, "DiskFull"},
    {"a write in the middle", TFileCall::Write, 0, true, EIO, "WriteIOError"},
    {"the last write", TFileCall::Write, -1, false, ENOSPC, "DiskFull"},
    {"the sync", TFileCall::Sync, 0, false, EIO, "WriteIOError"},
    {"the close", TFileCall::Close, 0, false, EIO, "WriteIOError"},
};

class SafeWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildDefaultTrackSystems(TrackSystems());
        ASSERT_NE(Tracks().AddDefaultTrack(), nullptr);
        ASSERT_NE(Tracks().AddTrack("Club track", 4), nullptr);
    }
    void TearDown() override { GMA().SetCurrentLanguage(1); }

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::TempDir dir;
};

TEST_F(SafeWritesTest, AWriteThatFailsOnceIsRefusedAndTheOldFileStays)
{
    const Bytes old{'a', 'n', ' ', 'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    for (const TWritePath& path : WritePaths()) {
        SCOPED_TRACE(path.what);
        const std::string folder = dir.File(path.what);
        ASSERT_TRUE(fs::create_directory(folder));
        const std::string target = path.target(folder);
        // Written once whole: how far a write goes, and every file it keeps beside its own.
        int64_t size = 0;
        {
            test::TMeasureWrites measure;
            ASSERT_EQ(Refusal([&] { path.write(folder); }), "");
            size = measure.Furthest();
        }
        ASSERT_GT(size, 0);
        ASSERT_EQ(size > kHandOver, path.large);
        for (const TFault& fault : kFaults) {
            if (fault.at == kHandOver && !path.large)
                continue;
            for (const int language : {0, 1}) {
                SCOPED_TRACE(std::string(fault.what) + (language == 0 ? ", German" : ", English"));
                GMA().SetCurrentLanguage(language);
                test::WriteFixtureFile(target, old);
                const std::vector<std::string> before = Listing(folder);
                int64_t at = fault.at < 0 ? size - 1 : fault.at;
                if (fault.half)
                    at = size / 2;
                std::string said;
                bool fired = false;
                {
                    test::TFailOnce failure(fault.call, at, fault.err);
                    said = Refusal([&] { path.write(folder); });
                    fired = failure.Fired();
                }
                ASSERT_TRUE(fired);
                EXPECT_EQ(said, FillArguments(GMA().GetMessage("Files", fault.key), {target}));
                EXPECT_EQ(FileBytes(target), old);
                EXPECT_EQ(Listing(folder), before);
            }
        }
    }
}

const TWritePath& PathOf(const std::vector<TWritePath>& paths, const std::string& what)
{
    return *std::find_if(paths.begin(), paths.end(), [&](const TWritePath& p) { return p.what == what; });
}

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A data file or a PDF that is a link the user made to another folder (a
// share, another disk): the file it leads to is replaced and the link
// stays. Another user's link never redirects the write (in a shared folder
// a member's link must not): it is replaced like a file, and the file it
// led to stays.
TEST_F(SafeWritesTest, AWriteThroughALinkTheUserOwnsKeepsTheLinkAndAnothersIsNeverFollowed)
{
    const std::vector<TWritePath> paths = WritePaths();
    const Bytes old{'o', 'l', 'd'};
    for (const char* what : {"data file", "print to PDF"}) {
        for (const bool own : {true, false}) {
            SCOPED_TRACE(std::string(what) + (own ? ", own link" : ", another user's link"));
            if (!own && ::geteuid() != 0)
                continue;  // links of other users are made as root
            const TWritePath& path = PathOf(paths, what);
            const std::string folder = dir.File(std::string(what) + (own ? " own" : " other"));
            const std::string elsewhere = folder + " elsewhere";
            ASSERT_TRUE(fs::create_directory(folder));
            ASSERT_TRUE(fs::create_directory(elsewhere));
            const std::string link = path.target(folder);
            const std::string file = elsewhere + "/" + fs::path(link).filename().string();
            test::WriteFixtureFile(file, old);
            ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
            if (!own) {
                ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
            }

            ASSERT_EQ(Refusal([&] { path.write(folder); }), "");
            EXPECT_EQ(IsLink(link), own);
            EXPECT_EQ(FileBytes(file) == old, !own);
            EXPECT_GT(FileBytes(link).size(), old.size());
            for (const std::string& f : {folder, elsewhere}) {
                for (const std::string& name : Listing(f)) {
                    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
                }
            }
        }
    }
}

// A file-size limit (ulimit -f) refuses a save and a print, saying so; the
// program runs on.
TEST_F(SafeWritesTest, AFileSizeLimitRefusesASaveAndAPrintSayingTheFileIsTooLarge)
{
    const std::vector<TWritePath> paths = WritePaths();
    for (const char* what : {"data file", "print to PDF"}) {
        SCOPED_TRACE(what);
        const TWritePath& path = PathOf(paths, what);
        const std::string folder = dir.File(what);
        ASSERT_TRUE(fs::create_directory(folder));
        const std::string target = path.target(folder);
        const auto [status, said] = test::RunInChild([&] {
            RefuseWritesPastTheFileSizeLimit();
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return Refusal([&] { path.write(folder); });
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, FillArguments(GMA().GetMessage("Files", "FileTooLarge"), {target}));
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(Listing(folder).empty());
    }
}

// Another member who exchanges the member's link with a link of their own,
// over and over (as a script in a loop would), while the member writes
// through it: no write lands where the other member's link points, the
// member's private file. The links stand in a folder of the other member's
// group, where the member can't write: a write that finds the other
// member's link at the name is refused, so the loop runs on against the
// member's link for every write.
TEST_F(SafeWritesTest, AnotherMemberSwappingTheMembersLinkInALoopNeverRedirectsAWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    constexpr gid_t kOwnGroup = 4003;
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string links = OwnFolder(dir.File("links"), 0, kClub, 02775);
    const std::string own = OwnFolder(dir.File("member"), kMember, kOwnGroup, 0755);
    const Bytes secret{'p', 'r', 'i', 'v', 'a', 't', 'e'};
    OwnFile(own + "/private.txt", secret, kMember, 0600);
    OwnFile(own + "/club.dat", {}, kMember, 0644);
    OwnFile(own + "/report.pdf", {}, kMember, 0644);
    const std::vector<std::pair<std::string, std::string>> swapped = {{"Korvane.dat", "club.dat"},
                                                                      {"report.pdf", "report.pdf"}};
    for (const auto& [name, file] : swapped) {
        OwnLink(own + "/" + file, links + "/" + name, kMember);
        OwnLink(own + "/private.txt", links + "/" + name + ".bait", kOtherMember);
    }

    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, file] : swapped)
        pairs.emplace_back(links + "/" + name, links + "/" + name + ".bait");
    TOtherMemberSwapping other(pairs);
    constexpr int kWrites = 1500;
    const auto [status, said] = test::RunAsUser(kMember, kOwnGroup, 022, [&] {
        int landed = 0;
        for (int i = 0; i < kWrites; ++i) {
            if (TDatFile(links).Write())
                ++landed;
            try {
                WriteFileBytes(links + "/report.pdf", Bytes(64, static_cast<uint8_t>(i)));
                ++landed;
            } catch (const EKorvaneError&) {
                // The other member's link stood at the name: a file in their folder is refused.
            }
        }
        return std::to_string(landed);
    });
    const long swaps = other.Stop();

    EXPECT_EQ(status, 0);
    EXPECT_GT(std::stoi(said), 0);
    EXPECT_GT(swaps, kWrites);
    EXPECT_EQ(FileBytes(own + "/private.txt"), secret);
    struct stat st {};
    ASSERT_EQ(::stat((own + "/private.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Listing(own), (std::vector<std::string>{"club.dat", "club.dat.bak", "private.txt", "report.pdf"}));
}

// Another member who exchanges a folder on the way to the member's files
// with a link of their own to a folder of theirs, over and over, while the
// member saves and writes there: no write lands in the other member's
// folder. A write that finds the other member's link on its way is refused,
// naming it; the others land in the member's folder, wherever it stands.
TEST_F(SafeWritesTest, AnotherMemberSwappingAFolderOnTheWayInALoopNeverMovesAWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string data = OwnFolder(club + "/data", kMember, kClub, 02775);
    const std::string theirs = OwnFolder(dir.File("theirs"), kOtherMember, kClub, 02777);
    OwnLink(theirs, club + "/data.bait", kOtherMember);

    TOtherMemberSwapping other({{data, club + "/data.bait"}});
    constexpr int kWrites = 1000;
    const std::string report = data + "/report.pdf";
    const std::string blocked =
        FillArguments(GMA().GetMessage("Files", "LinkNotFollowed"), {report, data, UserName(kOtherMember)});
    const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&] {
        int landed = 0;
        std::string other;
        for (int i = 0; i < kWrites; ++i) {
            if (TDatFile(data).Write())
                ++landed;
            const std::string refusal =
                Refusal([&] { WriteFileBytes(report, Bytes(64, static_cast<uint8_t>(i))); });
            if (refusal.empty())
                ++landed;
            else if (refusal != blocked)
                other = refusal;
        }
        return std::to_string(landed) + other;
    });
    const long swaps = other.Stop();

    EXPECT_EQ(status, 0);
    EXPECT_GT(std::atoi(said.c_str()), 0) << said;
    EXPECT_EQ(said.find_first_not_of("0123456789"), std::string::npos) << said;
    EXPECT_GT(swaps, kWrites);
    EXPECT_TRUE(fs::is_empty(theirs));
    // The member's folder, at whichever of the two names it stands now.
    const std::string own = fs::is_symlink(data) ? club + "/data.bait" : data;
    EXPECT_TRUE(fs::exists(own + "/report.pdf"));
    EXPECT_TRUE(fs::exists(own + "/Korvane.dat"));
}

// Another member's link at the name a member writes is never followed, so
// it gives nothing: not the mode of what it leads to, not a refusal as
// write-protected, and no bytes of it for a backup, even where it leads to
// the member's own private file.
TEST_F(SafeWritesTest, AnotherMembersLinkAtTheNameGivesNoModeNoRefusalAndNoBytes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string theirs = OwnFolder(dir.File("other member"), kOtherMember, kClub, 0755);
    const std::string mine = OwnFolder(dir.File("member"), kMember, kClub, 0700);
    const Bytes secret{'p', 'r', 'i', 'v', 'a', 't', 'e'};
    OwnFile(theirs + "/open.txt", secret, kOtherMember, 0666);
    OwnFile(theirs + "/read-only.txt", secret, kOtherMember, 0444);
    OwnFile(mine + "/private.txt", secret, kMember, 0600);
    const std::vector<TWritePath> paths = WritePaths();
    int n = 0;
    for (const char* what : {"data file", "language file", "print to PDF"}) {
        for (const std::string& to : {theirs + "/open.txt", theirs + "/read-only.txt", mine + "/private.txt"}) {
            SCOPED_TRACE(std::string(what) + " over a link to " + to);
            const TWritePath& path = PathOf(paths, what);
            const std::string club = OwnFolder(dir.File("club " + std::to_string(++n)), 0, kClub, 02775);
            const std::string target = path.target(club);
            OwnLink(to, target, kOtherMember);
            const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&] { return Refusal([&] { path.write(club); }); });
            EXPECT_EQ(status, 0);
            EXPECT_EQ(said, "");
            struct stat st {};
            ASSERT_EQ(::lstat(target.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_uid, kMember);
            EXPECT_EQ(st.st_mode & 07777, 0664u);
            EXPECT_EQ(FileBytes(to), secret);
            for (const std::string& name : Listing(club)) {
                EXPECT_NE(FileBytes(club + "/" + name), secret) << name;
            }
        }
    }
}

// A rename is made durable in the folder it happened in: a newer state
// taken into the file the user's link leads to syncs that file's folder.
TEST_F(SafeWritesTest, ANewerStateTakenThroughALinkSyncsTheFolderItWentInto)
{
    const std::string home = dir.File("home");
    const std::string share = dir.File("share");
    ASSERT_TRUE(fs::create_directory(home));
    ASSERT_TRUE(fs::create_directory(share));
    test::WriteFixtureFile(share + "/club.dat", {});
    ASSERT_EQ(::symlink("../share/club.dat", (home + "/Korvane.dat").c_str()), 0);
    {
        TDatFile dat(home);
        ASSERT_TRUE(dat.Write());
        ASSERT_TRUE(Tracks().AddTrack("Newer track", 4));
        dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::BackupKept; };
        ASSERT_TRUE(dat.Write());
    }
    ASSERT_TRUE(fs::exists(share + "/club.dat.tmp"));
    fs::last_write_time(share + "/club.dat", fs::file_time_type::clock::now() - std::chrono::seconds(10));

    std::vector<std::string> syncedAfterTheMove;
    ui.Answer(ModalResult::Yes);
    TDatStartup read = TDatStartup::NoFile;
    {
        test::TWatchFolderSyncs watch([&](const std::string& folder) {
            if (!fs::exists(share + "/club.dat.tmp"))
                syncedAfterTheMove.push_back(folder);
        });
        read = TDatFile(home).StartupLoad();
    }
    EXPECT_EQ(read, TDatStartup::Restored);
    EXPECT_FALSE(syncedAfterTheMove.empty());
    for (const std::string& folder : syncedAfterTheMove) {
        EXPECT_EQ(fs::path(folder), fs::canonical(share));
    }
}

// One look or read at start failed, each in turn (a share that drops for a
// moment, or a link swapped in for a moment), plainly, through the user's
// link, and with the data file named in another case: the data file loads
// whole, or the start ends saying so and changes nothing. Never a first
// start, never a damaged file.
TEST_F(SafeWritesTest, OneFailedLookOrReadAtStartLoadsTheDataFileWholeOrEndsSayingSo)
{
    enum class TWay { Plain, ThroughLink, OtherCase };
    for (const TWay way : {TWay::Plain, TWay::ThroughLink, TWay::OtherCase}) {
        SCOPED_TRACE(way == TWay::Plain ? "plain" : way == TWay::ThroughLink ? "through the user's link" : "KORVANE.DAT");
        const std::string prog = dir.File(way == TWay::Plain ? "plain" : way == TWay::ThroughLink ? "linked" : "upper");
        const std::string share = way == TWay::ThroughLink ? dir.File("share") : prog;
        fs::create_directories(prog);
        fs::create_directories(share);
        if (way == TWay::ThroughLink) {
            ASSERT_EQ(::symlink("../share/club.dat", (prog + "/Korvane.dat").c_str()), 0);
        }
        test::ProgramListsReset lists;
        ASSERT_TRUE(Drivers().Add("Zora"));
        {
            TDatFile dat(prog);
            ASSERT_TRUE(dat.Write());
            ASSERT_TRUE(dat.Write());  // a backup beside it
        }
        if (way == TWay::OtherCase) {
            // Copied from a disk that ignores case: the data file alone, in capitals.
            fs::rename(prog + "/Korvane.dat", prog + "/KORVANE.DAT");
            fs::remove(prog + "/Korvane.dat.bak");
        }
        for (const int err : {EIO, ELOOP}) {
            SCOPED_TRACE(std::strerror(err));
            int loaded = 0, ended = 0;
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(nth);
                // As the last start left it: a start that ends changes nothing, its lock file included.
                const auto before = Snapshot({prog, share});
                test::ProgramListsReset fresh;
                ui.Clear();
                TDatStartup read = TDatStartup::NoFile;
                std::string what;
                {
                    test::TFailLook fail(nth, err);
                    read = TDatFile(prog).StartupLoad();
                    if (!fail.Fired())
                        break;
                    what = fail.What();
                }
                SCOPED_TRACE(what);
                ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last failed: " << what;
                if (read == TDatStartup::Loaded) {
                    ++loaded;
                    EXPECT_GE(Drivers().FindByName("Zora"), 1);
                    continue;
                }
                ++ended;
                EXPECT_TRUE(read == TDatStartup::Blocked || read == TDatStartup::Unreadable) << static_cast<int>(read);
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
                EXPECT_EQ(Snapshot({prog, share}), before);
            }
            EXPECT_GT(ended, 3);
            EXPECT_GT(loaded, 0);
        }
    }
}

// A damaged data file beside its backup, one look or read failing at each
// step in turn: the start ends with every file as it was, or says what it
// had moved before it ended and where it is now. One that fails on the
// backup or a temporary file, all read before anything is moved, ends it
// with every file as it was; but for one in the restore itself (the backup
// copied into place through a temporary file), which is said as a restore
// that failed, the backup standing where it stood.
TEST_F(SafeWritesTest, ADamagedDataFileWithOneFailedLookEndsUntouchedOrSaysWhatItMoved)
{
    ASSERT_TRUE(Drivers().Add("Zora"));
    const Bytes damaged{'n', 'o', ' ', 'd', 'a', 't', 'a'};
    const std::string laid = dir.File("laid");
    fs::create_directories(laid);
    ASSERT_TRUE(TDatFile(laid).Write());
    ASSERT_TRUE(TDatFile(laid).Write());
    test::WriteFixtureFile(laid + "/Korvane.dat", damaged);
    const auto lay = [&](const std::string& folder) { fs::copy(laid, folder); };
    const std::string moved =
        FillArguments(GMA().GetMessage("DatFile", "MovedTo"), {"Korvane.dat", "Korvane.dat.damaged"});
    const std::string notRestored = FillArguments(GMA().GetMessage("DatFile", "NotRestored"),
                                                  {"", "Korvane.dat.bak", "Korvane.dat", "Korvane.dat.bak"});
    int untouched = 0, saidMoved = 0, restoreFailed = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const std::string folder = dir.File("start" + std::to_string(nth));
        lay(folder);
        const auto before = Snapshot({folder});
        test::ProgramListsReset fresh;
        ui.Clear();
        ui.defaultAnswer = ModalResult::Yes;  // every restore offered is taken
        TDatFile dat(folder);
        TDatStartup read = TDatStartup::NoFile;
        std::string what;
        {
            test::TFailLook fail(nth, EIO);
            read = dat.StartupLoad();
            if (!fail.Fired())
                break;
            what = fail.What();
        }
        SCOPED_TRACE(what);
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last failed: " << what;
        if (read == TDatStartup::Restored) {
            EXPECT_GE(Drivers().FindByName("Zora"), 1);
            continue;
        }
        ASSERT_TRUE(read == TDatStartup::Blocked || read == TDatStartup::Unreadable) << static_cast<int>(read);
        // The backup and the temporary files are looked at and read before the damaged file is moved aside.
        const std::string on = fs::path(what.substr(what.find(' ') + 1)).filename().string();
        const bool restoring = dat.EndText().find(notRestored.substr(1)) != std::string::npos;
        if ((on == "Korvane.dat.bak" || on.ends_with(".tmp")) && !restoring) {
            EXPECT_TRUE(Snapshot({folder}) == before) << dat.EndText();
        }
        if (restoring) {
            ++restoreFailed;
            const Bytes backup = FileBytes(folder + "/Korvane.dat.bak");
            EXPECT_EQ(std::string(backup.begin(), backup.end()), before.at(folder + "/Korvane.dat.bak"));
            EXPECT_FALSE(fs::exists(folder + "/Korvane.dat"));
        }
        if (Snapshot({folder}) == before) {
            ++untouched;
            EXPECT_EQ(dat.EndText().find(moved), std::string::npos) << dat.EndText();
        } else {
            ++saidMoved;
            EXPECT_NE(dat.EndText().find(moved), std::string::npos) << dat.EndText();
            EXPECT_EQ(FileBytes(folder + "/Korvane.dat.damaged"), damaged);
        }
    }
    EXPECT_GT(untouched, 3);
    EXPECT_GT(restoreFailed, 0);
}

// A complete state newer than the data file that can't be read is kept, and
// the start ends saying so: never taken for a save that died half-way.
TEST_F(SafeWritesTest, ANewerStateThatCanNotBeReadIsKeptAndTheStartEndsSayingSo)
{
    {
        TDatFile dat(dir.Path());
        ASSERT_TRUE(dat.Write());
        ASSERT_TRUE(Drivers().Add("Zora"));
        dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
        ASSERT_TRUE(dat.Write());
    }
    fs::last_write_time(dir.File("Korvane.dat"), fs::file_time_type::clock::now() - std::chrono::seconds(10));
    const auto before = Snapshot({dir.Path()});
    ASSERT_EQ(before.count(dir.File("Korvane.dat.tmp")), 1u);
    test::ProgramListsReset fresh;
    TDatFile dat(dir.Path());
    {
        test::TFailReadsOf fail("Korvane.dat.tmp", EIO);
        EXPECT_EQ(dat.StartupLoad(), TDatStartup::Blocked);
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string reason = FillArguments(GMA().GetMessage("Files", "ReadIOError"), {dir.File("Korvane.dat.tmp")});
    EXPECT_EQ(ui.messages[0].text, FillArguments(GMA().GetMessage("DatFile", "LeftoverUnreadable"), {reason}));
    EXPECT_EQ(dat.EndText(), ui.messages[0].text);
    EXPECT_EQ(Snapshot({dir.Path()}), before);
}

// A data file of the member's that can't be reached: what stands in the way
// is said, named, and the start ends with every folder as it was. Links
// at the name are followed where they are the member's own or root's.
TEST_F(SafeWritesTest, AStartSaysWhatStandsInTheWayOfTheDataFileAndChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    ASSERT_TRUE(Drivers().Add("Zora"));
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    const Bytes data = FileBytes(dir.File("Korvane.dat"));
    fs::remove(dir.File("Korvane.dat"));
    fs::remove(dir.File("Korvane.dat.bak"));
    const std::string store = OwnFolder(dir.File("store"), 0, kClub, 02775);
    OwnFile(store + "/club.dat", data, 0, 0664);
    const std::string priv = OwnFolder(dir.File("priv"), kMember, kClub, 0755);
    OwnFile(priv + "/club.dat", data, kMember, 0644);
    const std::string prog = OwnFolder(dir.File("prog"), kMember, kClub, 0755);
    // Root's club folder, and one of the other member's.
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string theirs = OwnFolder(dir.File("theirs"), kOtherMember, kClub, 02775);
    OwnLink("../store", club + "/current", kOtherMember);

    struct TCase {
        const char* what;
        std::function<void()> make;
        std::string folder;   // where the program starts
        std::string key;      // "" when it loads
        std::vector<std::string> args;
    };
    const std::string user = UserName(kOtherMember);
    const std::vector<TCase> cases = {
        {"a folder on the way the member can't enter",
         [&] {
             OwnLink("../priv/club.dat", prog + "/Korvane.dat", kMember);
             ::chmod(priv.c_str(), 0);
         },
         prog, "NoEntry", {prog + "/Korvane.dat", priv}},
        {"the way through another member's link",
         [&] { OwnLink("../club/current/club.dat", prog + "/Korvane.dat", kMember); }, prog, "LinkNotFollowed",
         {prog + "/Korvane.dat", club + "/current", user}},
        {"another member's link at the name",
         [&] { OwnLink("../store/club.dat", club + "/Korvane.dat", kOtherMember); }, club, "ForeignLink",
         {club + "/Korvane.dat", user}},
        {"the folder owner's link at the name",
         [&] { OwnLink("../store/club.dat", theirs + "/Korvane.dat", kOtherMember); }, theirs, "ForeignLink",
         {theirs + "/Korvane.dat", user}},
        {"root's link at the name", [&] { OwnLink("../store/club.dat", club + "/Korvane.dat", 0); }, club, "", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : {prog, club, theirs})
            fs::remove(f + "/Korvane.dat");
        ::chmod(priv.c_str(), 0755);
        c.make();
        const auto before = Snapshot({prog, club, theirs, store, dir.Path()});
        test::ProgramListsReset fresh;
        ui.Clear();
        const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&]() -> std::string {
            TDatFile dat(c.folder);
            const TDatStartup read = dat.StartupLoad();
            std::string out = std::to_string(static_cast<int>(read)) + "|" + dat.EndText();
            if (read == TDatStartup::Loaded) {
                out += Drivers().FindByName("Zora") >= 1 ? "|Zora" : "|no Zora";
                Drivers().Add("Anna");
                out += dat.Write() ? "|saved" : "|not saved";
            }
            return out;
        });
        ::chmod(priv.c_str(), 0755);
        EXPECT_EQ(status, 0);
        if (c.key.empty()) {
            EXPECT_EQ(said, std::to_string(static_cast<int>(TDatStartup::Loaded)) + "||Zora|saved");
            EXPECT_TRUE(fs::is_symlink(club + "/Korvane.dat"));
            EXPECT_NE(FileBytes(store + "/club.dat"), data);
            continue;
        }
        const std::string reason = FillArguments(GMA().GetMessage("Files", c.key), c.args);
        const char* end = c.key == "ForeignLink"       ? "ForeignLinkAtName"
                          : c.key == "LinkNotFollowed" ? "ForeignLinkOnTheWay"
                                                       : "Unreachable";
        EXPECT_EQ(said, std::to_string(static_cast<int>(TDatStartup::Blocked)) + "|" +
                            FillArguments(GMA().GetMessage("DatFile", end), {reason}));
        EXPECT_EQ(Snapshot({prog, club, theirs, store, dir.Path()}), before);
    }
}

// Another member renaming links of their own onto the temporary name while
// the member saves and writes, thousands of times: no write is said done
// unless its own file, with its bytes and the mode the file had, stands at
// the name; and most still go through.
TEST_F(SafeWritesTest, AMemberRenamingLinksOntoTheTemporaryNameNeverHasAWriteSaidDoneWithoutItsFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    const std::string theirs = OwnFolder(dir.File("theirs"), kOtherMember, kClub, 0755);
    OwnFile(theirs + "/bait", {'b', 'a', 'i', 't'}, kOtherMember, 0644);
    const pid_t other = OtherMemberLooping([&](unsigned i) {
        const std::string link = club + "/.link";
        ::symlink((theirs + "/bait").c_str(), link.c_str());
        const char* onto = i % 3 == 0 ? "/Korvane.dat.tmp" : i % 3 == 1 ? "/Korvane.dat.bak.tmp" : "/report.pdf.tmp";
        ::rename(link.c_str(), (club + onto).c_str());
        ::usleep(i % 200);
    });
    ASSERT_GT(other, 0);
    // The plain text is known as such, whichever of the save's files it names.
    ASSERT_TRUE(SaysOnlyNotWritten(FillArguments(GMA().GetMessage("Files", "CannotWrite"), {club + "/Korvane.dat.tmp"})));
    constexpr int kWrites = 1000;
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&] {
        int done = 0, refused = 0, wrong = 0;
        std::string plainRefusal;  // the first refusal that said only "could not be written"
        const auto saysWhy = [&](const std::string& refusal) {
            if (!SaysOnlyNotWritten(refusal))
                return true;
            if (plainRefusal.empty())
                plainRefusal = refusal;
            return false;
        };
        const auto isOwn = [&](const std::string& path, const Bytes* bytes, mode_t mode) {
            struct stat st {};
            return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == kMember &&
                   (st.st_mode & 07777) == mode && (!bytes || FileBytes(path) == *bytes);
        };
        // The member's lists stay as they are: every save writes these bytes.
        TBBuffer written;
        written.OpenWriteMemory();
        WriteDatStream(written);
        written.CloseWrite();
        const Bytes saved = written.TakeBytes();
        for (int i = 0; i < kWrites; ++i) {
            const Bytes bytes(64, static_cast<uint8_t>(i));
            const std::string error = Refusal([&] { WriteFileBytes(club + "/report.pdf", bytes); });
            // A refusal says why, never only that the file could not be written.
            if (!saysWhy(error))
                ++wrong;
            if (!error.empty())
                ++refused;
            else if (++done; !isOwn(club + "/report.pdf", &bytes, 0644))
                ++wrong;
            TDatFile dat(club);
            std::string saveError;
            if (!dat.Write(&saveError)) {
                ++refused;
                if (!saysWhy(saveError))
                    ++wrong;
            } else if (++done; !isOwn(club + "/Korvane.dat", &saved, 0664) || !isOwn(club + "/Korvane.dat.bak", nullptr, 0664))
                ++wrong;
        }
        return std::to_string(done) + " " + std::to_string(refused) + " " + std::to_string(wrong) + " " +
               plainRefusal;
    }, kLongestRace);
    StopLooping(other);
    EXPECT_EQ(status, 0);
    int done = 0, refused = 0, wrong = 0;
    ASSERT_EQ(std::sscanf(said.c_str(), "%d %d %d", &done, &refused, &wrong), 3) << said;
    EXPECT_EQ(wrong, 0) << said;
    // Most go through: no refusal whenever something touches the temporary name.
    EXPECT_GE(done, kWrites) << said;
}

// The hold is only for those who may reach the data file: a stranger who
// can't (the member's folder is the member's alone) can't keep the
// member's program off it, whatever they hold meanwhile.
TEST_F(SafeWritesTest, AStrangerCanNotKeepAProgramOffItsDataFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string own = OwnFolder(dir.File("member"), kMember, kClub, 0700);
    ASSERT_EQ(test::RunAsUser(kMember, kClub, 022, [&] { return std::string(TDatFile(own).Write() ? "" : "no"); }).second,
              "");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t parent = ::getpid();
    const pid_t stranger = ::fork();
    if (stranger == 0) {
        const gid_t group = kOtherMember;
        if (::setgroups(1, &group) != 0 || ::setgid(kOtherMember) != 0 || ::setuid(kOtherMember) != 0)
            ::_exit(3);
        test::EndWithParent(parent);
        TDatFileHold hold;
        const bool taken = hold.Take(TFilePlace::Resolve(own + "/Korvane.dat"));
        const char said = taken ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    const bool read = test::ReadyByte(ready[0]) != 0;
    const auto [status, taken] = test::RunAsUser(kMember, kClub, 022, [&] {
        TDatFile dat(own);
        return dat.TakeHold() ? std::string("taken") : dat.HoldRefusalText();
    });
    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, nullptr, 0);
    ::close(ready[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(taken, "taken");
}

// How the user reads a lock that could not be taken on `file` for `err`.
std::string LockRefusal(const std::string& file, int err)
{
    // Open for writing, EBADF is no share's rule but a failure like any other.
    const char* key = err == ENOLCK ? "NoLocks" : "CannotLock";
    return FillArguments(GMA().GetMessage("Files", key), {file});
}

// A lock has three answers, and only "held" lets a program in: where the
// lock call fails on either of two programs (no locks on a share, locks
// only for files open for writing, a passing error), that program ends
// saying why, and the two never both hold the file.
TEST_F(SafeWritesTest, ALockThatCanNotBeTakenIsSaidAndNeverTakenForFree)
{
    for (const int err : {ENOLCK, EBADF, EIO}) {
        for (const bool firstFails : {true, false}) {
            SCOPED_TRACE(std::string(std::strerror(err)) + (firstFails ? ", first" : ", second"));
            const std::string folder = dir.File(std::to_string(err) + (firstFails ? "first" : "second"));
            fs::create_directories(folder);
            ASSERT_TRUE(TDatFile(folder).Write());
            TDatFile first(folder), second(folder);
            const auto take = [&](TDatFile& dat, bool fails) {
                std::optional<test::TFailLocks> failing;
                if (fails)
                    failing.emplace(0, err);
                return dat.TakeHold();
            };
            const bool firstTook = take(first, firstFails);
            const bool secondTook = take(second, !firstFails);
            EXPECT_FALSE(firstTook && secondTook);
            TDatFile& failed = firstFails ? first : second;
            EXPECT_EQ(failed.HoldRefusalText(),
                      FillArguments(GMA().GetMessage("DatFile", "HoldFailed"),
                                    {LockRefusal(folder + "/Korvane.dat.lock", err), folder + "/Korvane.dat"}));
            // The one that locked holds the file; one that could not never says another program holds it.
            EXPECT_EQ(firstFails ? secondTook : firstTook, true);
        }
    }
    // A call interrupted by a signal is tried again.
    const std::string folder = dir.File("interrupted");
    fs::create_directories(folder);
    TDatFile dat(folder);
    {
        test::TFailLocks interrupted(1, EINTR);
        EXPECT_TRUE(dat.TakeHold());
        EXPECT_TRUE(interrupted.Fired());
    }
    TDatFile other(folder);
    EXPECT_FALSE(other.TakeHold());
}

// On an NFS share an exclusive lock needs a descriptor open for writing:
// there the hold still holds, and saves are still made.
TEST_F(SafeWritesTest, OnNfsTheHoldStillHolds)
{
    test::TNfsLockRule nfs;
    ASSERT_TRUE(Drivers().Add("Zora"));
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    TDatFile first(dir.Path()), second(dir.Path());
    ASSERT_TRUE(first.TakeHold());
    ASSERT_EQ(first.StartupLoad(), TDatStartup::Loaded);
    EXPECT_TRUE(first.Write());
    EXPECT_FALSE(second.TakeHold());
    EXPECT_EQ(second.HoldRefusalText(), FillArguments(GMA().GetMessage("DatFile", "InUse"), {second.DatPath()}));
    EXPECT_EQ(nfs.Refused(), 0);
}

// On an SMB share a lock binds every other descriptor of the file: nothing
// of the program reads or writes a locked file through another. It starts,
// saves, keeps its backup and the older version's file, and restores, with
// not one call refused.
TEST_F(SafeWritesTest, OnAShareWhereLocksBindTheProgramNeverLocksItselfOut)
{
    test::TSmbLockRule smb;
    ASSERT_TRUE(Drivers().Add("Zora"));
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    {
        test::ProgramListsReset fresh;
        TDatFile dat(dir.Path());
        ASSERT_TRUE(dat.TakeHold());
        ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
        EXPECT_GE(Drivers().FindByName("Zora"), 1);
        ASSERT_TRUE(Drivers().Add("Anna"));
        std::string error;
        EXPECT_TRUE(dat.Write(&error)) << error;
        EXPECT_TRUE(dat.Write(&error)) << error;
        EXPECT_TRUE(fs::exists(dir.File("Korvane.dat.bak")));
        dat.ReleaseHold();
    }
    // Damaged: the backup is offered, and restored.
    test::WriteFixtureFile(dir.File("Korvane.dat"), {'n', 'o'});
    test::ProgramListsReset fresh;
    ui.defaultAnswer = ModalResult::Yes;
    TDatFile dat(dir.Path());
    ASSERT_TRUE(dat.TakeHold());
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Restored);
    EXPECT_GE(Drivers().FindByName("Anna"), 1);
    std::string error;
    EXPECT_TRUE(dat.Write(&error)) << error;
    EXPECT_EQ(smb.Refused(), 0);
}

// Another program saving its data file over and over, and starts whose
// lock call is slow (a busy share): none is let in.
TEST_F(SafeWritesTest, AStartSlowAtTheLockIsNeverLetInWhileAnotherSaves)
{
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t parent = ::getpid();
    const pid_t saver = ::fork();
    if (saver == 0) {
        test::EndWithParent(parent);
        TDatFile dat(dir.Path());
        const bool held = dat.TakeHold() && dat.StartupLoad() == TDatStartup::Loaded;
        const char said = held ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        while (held)
            dat.Write();
        ::_exit(0);
    }
    ASSERT_GT(saver, 0);
    const char said = test::ReadyByte(ready[0]);
    if (said != 'y')
        test::WaitForChild(saver, {});
    ASSERT_EQ(said, 'y');
    int letIn = 0;
    {
        test::TSlowLocks slow(std::chrono::milliseconds(3));
        for (int i = 0; i < 40; ++i) {
            TDatFile start(dir.Path());
            if (start.TakeHold())
                ++letIn;
            else
                EXPECT_EQ(start.HoldRefusalText(), FillArguments(GMA().GetMessage("DatFile", "InUse"), {start.DatPath()}));
        }
    }
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(letIn, 0);
}

// A save whose new file can't be locked is refused, saying so; the data
// file stays as it was, and still held.
TEST_F(SafeWritesTest, ASaveWhoseNewFileCanNotBeLockedIsRefusedAndTheHoldStays)
{
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    TDatFile dat(dir.Path());
    ASSERT_TRUE(dat.TakeHold());
    ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    const auto before = Snapshot({dir.Path()});
    ASSERT_TRUE(Drivers().Add("Zora"));
    std::string error;
    {
        test::TFailLocks fail(1, EIO);
        EXPECT_FALSE(dat.Write(&error));
        EXPECT_TRUE(fail.Fired());
    }
    EXPECT_EQ(error, LockRefusal(dat.DatPath(), EIO));
    EXPECT_EQ(Snapshot({dir.Path()}), before);
    TDatFile other(dir.Path());
    EXPECT_FALSE(other.TakeHold());
    EXPECT_TRUE(dat.Write());
    EXPECT_FALSE(other.TakeHold());
}

// One look or lock failing while the hold is taken: the hold is taken, or
// the refusal says what failed, never that another program holds the file.
TEST_F(SafeWritesTest, OneFailedLookWhileTheHoldIsTakenIsNeverAnotherProgram)
{
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    const std::string inUse = FillArguments(GMA().GetMessage("DatFile", "InUse"), {dir.File("Korvane.dat")});
    int refused = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        TDatFile dat(dir.Path());
        bool took = false;
        {
            test::TFailLook fail(nth, EIO);
            took = dat.TakeHold();
            if (!fail.Fired())
                break;
        }
        ASSERT_LT(nth, test::kMostPasses)
            << "no end of passes; the last said: " << (took ? "taken" : dat.HoldRefusalText());
        if (!took) {
            ++refused;
            EXPECT_NE(dat.HoldRefusalText(), inUse);
            EXPECT_FALSE(dat.HoldRefusalText().empty());
        }
    }
    EXPECT_GT(refused, 0);
}

// Six programs of another member renaming links of their own (to a file of
// the member's alone) onto every temporary name of the club's data file,
// the fixed ones and the unguessable ones the moment they appear, every
// 200 microseconds, while the member's program saves the data file (664,
// umask 022), reached through a link of the member's own, over and over:
// after every save the member's own file stands at the data file's name
// with its mode 664, and every save is done, with the bytes it saved there.
TEST_F(SafeWritesTest, AMemberRenamingLinksOntoEveryTemporaryNameNeverLeavesTheirFileAtTheDataFilesName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string club = OwnFolder(dir.File("club"), 0, kClub, 02775);
    const std::string prog = OwnFolder(dir.File("prog"), kMember, kClub, 0755);
    const std::string data = club + "/club.dat";
    OwnFile(data, SavedBytes(), kMember, 0664);
    OwnFile(prog + "/secret", {'s'}, kMember, 0600);
    OwnLink("../club/club.dat", prog + "/Korvane.dat", kMember);
    constexpr int kRacers = 6;
    std::vector<pid_t> racers;
    for (int r = 0; r < kRacers; ++r) {
        racers.push_back(OtherMemberLooping([&, r](unsigned i) {
            const std::string link = club + "/.link" + std::to_string(r);
            std::vector<std::string> onto = {"club.dat.tmp", "club.dat.bak.tmp"};
            // Watching the folder: every new name of a save is a target too.
            // The hold's lock file is none; a link there would end the start instead.
            std::error_code listed;
            for (const auto& e : fs::directory_iterator(club, listed)) {
                const std::string name = e.path().filename().string();
                if (name.starts_with("club.dat.") && name != "club.dat.bak" && name != "club.dat.lock")
                    onto.push_back(name);
            }
            for (const std::string& name : onto) {
                ::symlink((prog + "/secret").c_str(), link.c_str());
                ::rename(link.c_str(), (club + "/" + name).c_str());
            }
            ::usleep(150 + i % 100);
        }));
        ASSERT_GT(racers.back(), 0);
    }
    constexpr int kSaves = 500;
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&] {
        TDatFile dat(prog);
        if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
            return std::string("not started: ") + dat.EndText() + dat.HoldRefusalText();
        int done = 0, lost = 0, wrong = 0;
        std::string firstRefusal;
        for (int i = 0; i < kSaves; ++i) {
            Drivers().Add("Driver " + std::to_string(i));
            std::string error;
            const bool saved = dat.Write(&error);
            if (saved)
                ++done;
            else if (firstRefusal.empty())
                firstRefusal = error;
            struct stat st {};
            if (::lstat(data.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != kMember ||
                (st.st_mode & 07777) != 0664)
                ++lost;
            else if (saved && FileBytes(data) != SavedBytes())
                ++wrong;
        }
        return std::to_string(done) + " " + std::to_string(lost) + " " + std::to_string(wrong) + " " + firstRefusal;
    }, kLongestRace);
    for (const pid_t racer : racers)
        StopLooping(racer);
    EXPECT_EQ(status, 0);
    int done = 0, lost = 0, wrong = 0;
    ASSERT_EQ(std::sscanf(said.c_str(), "%d %d %d", &done, &lost, &wrong), 3) << said;
    std::printf("saves with six programs of another member renaming links onto every temporary name: %d of %d done\n",
                done, kSaves);
    EXPECT_EQ(lost, 0) << said;
    EXPECT_EQ(wrong, 0) << said;
    EXPECT_EQ(done, kSaves) << said;
}

// Another member renaming a file of their own onto the backup's temporary
// name right after each link the member's save makes there, before the save
// renames it into place: a save said done has kept the member's previous
// data file as the backup, never theirs.
TEST_F(SafeWritesTest, ABackupSaidKeptIsThePreviousDataFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    // A file of theirs made anew each time: a save clears the last one from the name.
    const TOtherMemberOnCall other([&](const std::string&) {
        const std::string theirs = club + "/.theirs";
        test::WriteFixtureFile(theirs, {'t', 'h', 'e', 'i', 'r', 's'});
        return ::rename(theirs.c_str(), (club + "/Korvane.dat.bak.tmp").c_str()) == 0;
    });
    constexpr int kSaves = 10;
    const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&] {
        TDatFile dat(club);
        if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
            return std::string("not started");
        int acted = 0;
        test::TAfterCall linked(test::TSlowCall::Link, [&](const std::string& to) {
            if (to == "Korvane.dat.bak.tmp" && other.Call("now"))
                ++acted;
        });
        int done = 0, wrong = 0;
        for (int i = 0; i < kSaves; ++i) {
            struct stat previous {}, backup {};
            ::lstat((club + "/Korvane.dat").c_str(), &previous);
            if (!dat.Write())
                continue;
            ++done;
            if (::lstat((club + "/Korvane.dat.bak").c_str(), &backup) != 0 || backup.st_ino != previous.st_ino ||
                backup.st_uid != kMember)
                ++wrong;
        }
        return std::to_string(done) + " " + std::to_string(wrong) + " " + std::to_string(acted);
    });
    EXPECT_EQ(status, 0);
    int done = 0, wrong = 0, acted = 0;
    ASSERT_EQ(std::sscanf(said.c_str(), "%d %d %d", &done, &wrong, &acted), 3) << said;
    EXPECT_EQ(wrong, 0) << said;
    EXPECT_EQ(done, kSaves) << said;
    EXPECT_GE(acted, kSaves) << said;
}

// Another member's file put in the way at one moment of a member's save,
// while the member's program holds the data file it loaded (664, the club's
// group): a save said done puts its new file at the name with the loaded
// file's mode and group and keeps the loaded file itself as the backup; a
// save refused leaves the loaded file at the name. (A file of theirs put at
// the data file's own name is never saved over: HeldDataFileTest.)
TEST_F(SafeWritesTest, AnotherMembersFileInTheWayOfASaveNeverStandsForTheLoadedFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string theirs = OwnFolder(dir.File("theirs"), kOtherMember, kClub, 0755);
    const TOtherMemberOnCall other;
    // What meddles during one save, and lives as long as it.
    struct TMeddling {
        std::optional<test::TBeforeCall> before;
        std::optional<test::TAfterCall> after;
        std::optional<test::TFailLocks> locks;
        bool acted = false;  // the other member did what they do
    };
    // The other member's file, with their mode and their own group, ready to be renamed into `club`.
    const auto theirFile = [&](const std::string& club) {
        const std::string file = theirs + "/" + fs::path(club).filename().string();
        OwnFile(file, {'t', 'h', 'e', 'i', 'r', 's'}, kOtherMember, 0644);
        EXPECT_EQ(::chown(file.c_str(), kOtherMember, kOtherMember), 0);
        return file;
    };
    struct TCase {
        const char* what;
        // Lays what the other member moves in `club`; the meddling, in the member's program.
        std::function<std::string(const std::string& club)> lay;
        std::function<void(TMeddling&, const std::string& club, const std::string& laid)> meddle;
        std::optional<std::string> refusal;  // the key of the refusal, "" for done; none: either
    };
    const TCase cases[] = {
        {"their file renamed onto the backup's temporary name right after the link", theirFile,
         [&](TMeddling& m, const std::string& club, const std::string& file) {
             m.after.emplace(test::TSlowCall::Link, [&m, &other, club, file](const std::string& to) {
                 if (to == "Korvane.dat.bak.tmp" && !m.acted)
                     m.acted = other.Rename(file, club + "/" + to);
             });
         },
         std::nullopt},
        // Made in a folder of the member's alone, the save renames its own file, and needs no lock after.
        {"their link renamed onto the temporary name just before its rename, every lock failing from then on",
         [&](const std::string& club) {
             OwnLink(theirFile(club), club + "/.link", kOtherMember);
             return club + "/.link";
         },
         [&](TMeddling& m, const std::string& club, const std::string& link) {
             m.before.emplace(test::TSlowCall::Rename, [&m, &other, club, link](const std::string& from) {
                 if (from != "Korvane.dat.tmp" || m.acted)
                     return;
                 m.acted = other.Rename(link, club + "/" + from);
                 m.locks.emplace(0, EIO);
             });
         },
         ""},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club " + std::to_string(++n)));
        const std::string datPath = club + "/Korvane.dat";
        struct stat loaded {};
        ASSERT_EQ(::lstat(datPath.c_str(), &loaded), 0);
        const Bytes loadedBytes = FileBytes(datPath);
        const std::string laid = c.lay(club);
        // Whether the other member acted, whether the save was done, and why not.
        const auto [status, said] = test::RunAsUser(kMember, kClub, 022, [&]() -> std::string {
            TDatFile dat(club);
            if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
                return "not started";
            Drivers().Add("Driver " + std::to_string(n));
            std::string error;
            TMeddling meddling;
            c.meddle(meddling, club, laid);
            const bool done = dat.Write(&error);
            return std::string(meddling.acted ? "acted " : "did not act ") + (done ? "done" : "refused: " + error);
        });
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(said.starts_with("acted ")) << said;
        const bool done = said == "acted done";
        const std::string error = done ? "" : said.substr(said.find(": ") + 2);
        if (c.refusal) {
            EXPECT_EQ(error, c.refusal->empty() ? std::string()
                                                : FillArguments(GMA().GetMessage("Files", *c.refusal),
                                                                {datPath, datPath + ".tmp"}));
        }
        struct stat now {}, backup {};
        ASSERT_EQ(::lstat(datPath.c_str(), &now), 0);
        EXPECT_TRUE(S_ISREG(now.st_mode));
        EXPECT_EQ(now.st_mode & 07777, 0664u);
        EXPECT_EQ(now.st_gid, loaded.st_gid);
        if (done) {
            EXPECT_NE(now.st_ino, loaded.st_ino);
            ASSERT_EQ(::lstat((datPath + ".bak").c_str(), &backup), 0);
            EXPECT_EQ(FileBytes(datPath + ".bak"), loadedBytes);
            EXPECT_EQ(backup.st_ino, loaded.st_ino);
        } else {
            EXPECT_EQ(now.st_ino, loaded.st_ino) << error;
        }
    }
}

// Where /proc is not mounted (some containers and chroots), the member's
// program starts and saves as anywhere, in the club's folder and in a
// folder of the member's own: each save done, with the bytes it saved at
// the name, 664, and the file read before it as the backup. A lock file of
// another member's that is closed to the member is never taken over there,
// as whether a program holds it can't be asked: the start ends, saying so,
// and leaves it as it is.
TEST_F(SafeWritesTest, WithoutProcTheDataFileIsSavedAsAnywhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    const std::string own = OwnFolder(dir.File("own"), kMember, kClub, 0755);
    OwnFile(own + "/Korvane.dat", FileBytes(club + "/Korvane.dat"), kMember, 0664);
    const std::string closed = ClubFolderWithTheMembersDataFile(dir.File("closed"));
    OwnFile(closed + "/Korvane.dat.lock", {}, kOtherMember, 0600);
    for (const std::string& folder : {club, own, closed}) {
        SCOPED_TRACE(folder);
        const std::string data = folder + "/Korvane.dat";
        const auto [status, said] = test::RunInChild([&]() -> std::string {
            // A mount namespace of the child's own, without /proc.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::umount2("/proc", MNT_DETACH) != 0)
                return std::string("no mount namespace here: ") + std::strerror(errno);
            if (::access("/proc/self", F_OK) == 0)
                return "/proc is still there";
            const gid_t group = kClub;
            if (::setgroups(1, &group) != 0 || ::setgid(kClub) != 0 || ::setuid(kMember) != 0)
                return "not the member";
            ::umask(022);
            TDatFile dat(folder);
            if (!dat.TakeHold())
                return "not started: " + dat.HoldRefusalText();
            if (dat.StartupLoad() != TDatStartup::Loaded)
                return "not loaded: " + dat.EndText();
            for (int i = 1; i <= 3; ++i) {
                const Bytes before = FileBytes(data);
                Drivers().Add("Driver " + std::to_string(i));
                std::string error;
                if (!dat.Write(&error))
                    return error;
                struct stat st {};
                if (FileBytes(data) != SavedBytes() || FileBytes(data + ".bak") != before ||
                    ::lstat(data.c_str(), &st) != 0 || (st.st_mode & 07777) != 0664 || st.st_uid != kMember)
                    return "save " + std::to_string(i) + " not at the name as saved";
            }
            return "3 saves";
        });
        if (said.starts_with("no mount namespace here"))
            GTEST_SKIP() << said;
        EXPECT_EQ(status, 0);
        if (folder != closed) {
            EXPECT_EQ(said, "3 saves");
            continue;
        }
        const std::string untold = ErrorText(EInOutError("Files", "HolderUntold", {data + ".lock"}, ""));
        EXPECT_EQ(said, "not started: " + FillArguments(GMA().GetMessage("DatFile", "HoldFailed"), {untold, data}));
        struct stat lock {};
        ASSERT_EQ(::lstat((data + ".lock").c_str(), &lock), 0);
        EXPECT_EQ(lock.st_uid, kOtherMember);
    }
}

// A temporary file taken away between the look and the rename (a cleaner on
// the share, a member's script): the write is made again and done, with its
// new bytes at the name, never refused as a folder that does not exist.
TEST_F(SafeWritesTest, ATemporaryFileTakenAwayBeforeItsRenameIsWrittenAgain)
{
    ASSERT_TRUE(Drivers().Add("Zora"));
    // Each write says its refusal, "" when done.
    const auto save = [](const std::string& folder) {
        std::string error;
        return TDatFile(folder).Write(&error) ? std::string() : error;
    };
    const auto bytes = [](const std::string& folder) {
        return Refusal([&] { WriteFileBytes(folder + "/club.bin", Bytes{'n', 'e', 'w'}); });
    };
    struct TCase {
        const char* what;
        const char* name;
        std::function<std::string(const std::string& folder)> write;
        bool previous;  // a file stands at the name before
        int rename;     // the write's own rename: a save keeps the backup by a rename first
    };
    const TCase cases[] = {
        {"first save of the data file", "Korvane.dat", save, false, 1},
        {"save over the data file", "Korvane.dat", save, true, 2},
        {"bytes to a new file", "club.bin", bytes, false, 1},
        {"bytes over a file", "club.bin", bytes, true, 1},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same write, undisturbed: the bytes it puts at the name.
        const std::string reference = dir.File("reference " + std::to_string(++n));
        ASSERT_TRUE(fs::create_directory(reference));
        ASSERT_EQ(c.write(reference), "");
        const std::string folder = dir.File("taken " + std::to_string(n));
        ASSERT_TRUE(fs::create_directory(folder));
        if (c.previous)
            test::WriteFixtureFile(folder + "/" + c.name, {'o', 'l', 'd'});
        std::string said, failed;
        {
            test::TFailRenames fail(c.rename, ENOENT);
            said = c.write(folder);
            failed = fail.What();
        }
        EXPECT_EQ(failed, c.name);
        EXPECT_EQ(said, "");
        EXPECT_EQ(FileBytes(folder + "/" + c.name), FileBytes(reference + "/" + c.name));
    }
}

// A new file whose mode can't be set (one fchmod failing, as on a share
// that drops for a moment) would stand open to whom the file it replaces
// was not: the write is refused as any failed write is, the file at the
// name stays as it was, with its mode, and nothing is left beside it. The
// member's data file of 0644, saved by the program that started on it; a
// report over a file of 0600, and one written again after its temporary
// file was taken away before its rename.
TEST_F(SafeWritesTest, ANewFileWhoseModeCanNotBeSetRefusesTheWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    TBBuffer saved;
    saved.OpenWriteMemory();
    WriteDatStream(saved);
    saved.CloseWrite();
    const Bytes data = saved.TakeBytes();
    struct TCase {
        const char* what;
        std::string name;
        mode_t mode;
        int nth;          // the fchmod that fails: the new file's
        bool takenAway;   // its first temporary file taken away before the rename
    };
    const TCase cases[] = {
        {"the member's data file, started on", "Korvane.dat", 0644, 1, false},
        {"a report over a file of 0600", "report.pdf", 0600, 1, false},
        {"a report over a file of 0600, written again", "report.pdf", 0600, 2, true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = OwnFolder(dir.File("member " + std::to_string(++n)), kMember, kClub, 0755);
        const std::string target = folder + "/" + c.name;
        const bool isData = c.name == "Korvane.dat";
        const Bytes old = isData ? data : Bytes{'o', 'l', 'd'};
        OwnFile(target, old, kMember, c.mode);
        struct stat before {};
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        const auto [status, said] = test::RunAsUser(kMember, kClub, 002, [&]() -> std::string {
            TDatFile dat(folder);
            if (isData) {
                if (!dat.TakeHold() || dat.StartupLoad() != TDatStartup::Loaded)
                    return "not started: " + dat.EndText();
                Drivers().Add("Anna");
            }
            test::TFailModeChanges fail(c.nth, EIO);
            std::optional<test::TFailRenames> takenAway;
            if (c.takenAway)
                takenAway.emplace(1, ENOENT);
            std::string error;
            if (isData)
                error = dat.Write(&error) ? "saved" : error;
            else
                error = Refusal([&] { WriteFileBytes(target, Bytes{'%', 'P', 'D', 'F'}); });
            return fs::path(fail.What()).filename().string() + "\n" + (error.empty() ? "written" : error);
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, c.name + ".tmp\n" + FillArguments(GMA().GetMessage("Files", "WriteIOError"), {target}));
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(FileBytes(target), old);
        EXPECT_EQ(Listing(folder), std::vector<std::string>{c.name});
    }
}

// Whether `text` holds the fixed words of `message` ("%1 ... %2 ..."), in
// their order, whatever stands in its places.
bool Says(const std::string& text, const std::string& message)
{
    size_t at = 0;
    std::string words;
    for (size_t i = 0; i <= message.size(); ++i) {
        const bool place =
            i + 1 < message.size() && message[i] == '%' && std::isdigit(static_cast<unsigned char>(message[i + 1]));
        if (i < message.size() && !place) {
            words += message[i];
            continue;
        }
        if (!words.empty()) {
            at = text.find(words, at);
            if (at == std::string::npos)
                return false;
            at += words.size();
            words.clear();
        }
        ++i;  // the place's number
    }
    return true;
}

// A leftover of a save that is gone between the start's listing and its
// read (another program cleared it): the start loads the data file, and
// never ends on a leftover that can't be read.
TEST_F(SafeWritesTest, ALeftoverGoneBeforeTheStartReadsItIsNoLeftoverThatCanNotBeRead)
{
    // A save that died after its new file was whole left a newer state beside the data file.
    const std::string laid = dir.File("laid");
    fs::create_directories(laid);
    {
        TDatFile dat(laid);
        ASSERT_TRUE(dat.Write());
        ASSERT_TRUE(Drivers().Add("Zora"));
        dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
        ASSERT_TRUE(dat.Write());
    }
    const std::string unreadable = GMA().GetMessage("DatFile", "LeftoverUnreadable");
    int gone = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const std::string folder = dir.File("start" + std::to_string(nth));
        fs::copy(laid, folder);
        fs::last_write_time(folder + "/Korvane.dat", fs::file_time_type::clock::now() - std::chrono::seconds(10));
        test::ProgramListsReset fresh;
        ui.Clear();
        TDatFile dat(folder);
        TDatStartup read = TDatStartup::NoFile;
        std::string what;
        {
            test::TFailLook fail(nth, ENOENT);
            read = dat.StartupLoad();
            if (!fail.Fired())
                break;
            what = fail.What();
        }
        ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last failed: " << what;
        if (!what.starts_with("Open ") || fs::path(what.substr(5)).filename() != "Korvane.dat.tmp")
            continue;
        SCOPED_TRACE(what);
        ++gone;
        EXPECT_EQ(read, TDatStartup::Loaded);
        EXPECT_EQ(dat.EndText(), "");
        for (const auto& m : ui.messages) {
            EXPECT_FALSE(Says(m.text, unreadable)) << m.text;
        }
    }
    EXPECT_GT(gone, 0);
}

// A look at start that fails for lack of memory, or on a name too long: the
// start ends saying so, never as a read error of the disk or the network;
// or, where the look is made again (the lock file's, the data file's once it
// is held), goes on.
TEST_F(SafeWritesTest, ALookThatFailsForLackOfMemoryOrOnALongNameIsSaidSo)
{
    ASSERT_TRUE(TDatFile(dir.Path()).Write());
    const std::string readError = GMA().GetMessage("Files", "CannotLookAt");
    const std::pair<int, const char*> causes[] = {{ENOMEM, "LookNoMemory"}, {ENAMETOOLONG, "NameTooLong"}};
    for (const auto& [err, key] : causes) {
        SCOPED_TRACE(key);
        const std::string message = GMA().GetMessage("Files", key);
        int looks = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            test::ProgramListsReset fresh;
            ui.Clear();
            TDatFile dat(dir.Path());
            TDatStartup read = TDatStartup::NoFile;
            std::string what;
            {
                test::TFailLook fail(nth, err);
                read = dat.StartupLoad();
                if (!fail.Fired())
                    break;
                what = fail.What();
            }
            ASSERT_LT(nth, test::kMostPasses) << "no end of passes; the last failed: " << what;
            if (!what.starts_with("Look ") || read != TDatStartup::Blocked)
                continue;
            SCOPED_TRACE(what);
            ++looks;
            EXPECT_TRUE(Says(dat.EndText(), message)) << dat.EndText();
            EXPECT_FALSE(Says(dat.EndText(), readError)) << dat.EndText();
        }
        EXPECT_GT(looks, 0);
    }
}

// Another member's program holds the club's data file: the member who
// starts on it is told whose program that is.
TEST_F(SafeWritesTest, TheHoldsRefusalNamesTheUserWhoseProgramHoldsTheDataFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the members are made as root";
    fs::permissions(dir.Path(), fs::perms(0755));
    const std::string club = ClubFolderWithTheMembersDataFile(dir.File("club"));
    const std::string datPath = club + "/Korvane.dat";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t parent = ::getpid();
    const pid_t member = ::fork();
    if (member == 0) {
        const gid_t group = kClub;
        if (::setgroups(1, &group) != 0 || ::setgid(kClub) != 0 || ::setuid(kMember) != 0)
            ::_exit(3);
        test::EndWithParent(parent);
        // Shown as the member's, as a program the member started is: one that changed its user may be shown as root's.
        ::prctl(PR_SET_DUMPABLE, 1);
        ::umask(002);
        TDatFileHold hold;
        const char said = hold.Take(TFilePlace::Resolve(datPath)) ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    ASSERT_GT(member, 0);
    const char said = test::ReadyByte(ready[0]);
    const bool read = said != 0;
    const auto [status, refusal] = test::RunAsUser(kOtherMember, kClub, 002, [&] {
        TDatFile dat(club);
        return dat.TakeHold() ? std::string("taken") : dat.HoldRefusalText();
    });
    ::kill(member, SIGKILL);
    ::waitpid(member, nullptr, 0);
    ::close(ready[0]);
    ASSERT_TRUE(read);
    ASSERT_EQ(said, 'y');
    EXPECT_EQ(status, 0);
    EXPECT_EQ(refusal, FillArguments(GMA().GetMessage("DatFile", "InUseByUser"), {datPath, UserName(kMember)}));
}

// A user who, while a question of the start is open, puts the data file
// back where it was (from a stick, from another folder), then answers Yes.
class TPutsBackWhileAsked final : public IMessageSink {
public:
    explicit TPutsBackWhileAsked(std::function<void()> putBack)
        : m_putBack(std::move(putBack)), m_previous(&MessageSink())
    {
        SetMessageSink(this);
    }
    ~TPutsBackWhileAsked() override { SetMessageSink(m_previous); }
    int ShowMessage(const MessageRequest& request) override
    {
        texts.push_back(request.text);
        if (request.buttons != MsgButtons::YesNo)
            return ModalResult::OK;
        m_putBack();
        return ModalResult::Yes;
    }
    void ShowPlainError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;

private:
    std::function<void()> m_putBack;
    IMessageSink* m_previous;
};

// The data file missing, its backup or a complete temporary file offered,
// and the data file back at its name by the time the user says Yes: the
// restore never writes over it; the start ends, and the next one reads it.
TEST_F(SafeWritesTest, ARestoreNeverWritesOverADataFileThatCameBackWhileItWasAsked)
{
    for (const bool fromTemp : {false, true}) {
        SCOPED_TRACE(fromTemp ? "temporary file" : "backup");
        const std::string folder = dir.File(fromTemp ? "temp" : "backup");
        fs::create_directories(folder);
        {
            test::ProgramListsReset fresh;
            TDatFile dat(folder);
            ASSERT_TRUE(dat.Write());
            ASSERT_TRUE(Drivers().Add("Zora"));
            if (fromTemp)
                dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
            ASSERT_TRUE(dat.Write());
        }
        if (fromTemp)
            fs::remove(folder + "/Korvane.dat.bak");
        const std::string away = dir.File(std::string("away-") + (fromTemp ? "temp" : "backup"));
        fs::rename(folder + "/Korvane.dat", away);
        const Bytes newest = FileBytes(away);
        test::ProgramListsReset fresh;
        TDatFile dat(folder);
        TDatStartup read = TDatStartup::NoFile;
        {
            TPutsBackWhileAsked user([&] { fs::rename(away, folder + "/Korvane.dat"); });
            read = dat.StartupLoad();
        }
        EXPECT_EQ(read, TDatStartup::Blocked);
        EXPECT_EQ(FileBytes(folder + "/Korvane.dat"), newest);
        EXPECT_NE(dat.EndText().find(FillArguments(GMA().GetMessage("Files", "MadeMeanwhile"), {folder + "/Korvane.dat"})),
                  std::string::npos)
            << dat.EndText();
    }
}

} // namespace SafeWritesTest
} // namespace kv
