/*
 * Tests the program's start-up and close through ShellFixture. It covers first and later starts on
 * the data file, the splash and about box, the hold on the data file against a second program,
 * unreadable and damaged files, the order of start-up hooks, the save question at close, and
 * window arrangements per screen size. Some tests start the real program as a separate process
 * with QProcess and read /proc/locks to see who holds the data file. Many tests call Stop and
 * Start within one test, so the state they check has passed through Korvane.dat.
 */
#include "ShellFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/KVGlobals.h"
#include "masterdata/MasterData.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "shell/ProgramFolder.h"
#include "shell/WindowSetups.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/LongLivedForms.h"
#include "shell/ui/MainForm.h"
#include "support/FailOnce.h"
#include "support/MainFormParts.h"
#include "support/RealInput.h"
#include "support/TempDir.h"
#include "timing/ui/RaceUiAdapter.h"
#include "timinghw/WhenModalOpens.h"
#include "wizard/ui/WizardForm.h"

namespace kv::test {
namespace StartupTest {

using StartupTest = ShellFixture;

TEST_F(StartupTest, FirstStartInAnEmptyFolderWritesTheDefaults)
{
    TProgram& p = Start();
    // In an empty temporary folder the start counts as a first start. The data file exists
    // afterwards, and with no earlier file no .bak was made.
    EXPECT_EQ(p.Data(), TStartupData::FirstStart);
    EXPECT_TRUE(FileExists("Korvane.dat"));
    EXPECT_FALSE(FileExists("Korvane.dat.bak"));
    EXPECT_EQ(Cars().Count(), 1);
    EXPECT_EQ(Drivers().Count(), 1);
    EXPECT_EQ(Voltages().Count(), 1);
    EXPECT_EQ(Tracks().Count(), 1);
    EXPECT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(TEStyles().GetCount(), 1);
    // gtest evaluates the streamed text only on failure, and then messages is non-empty, so
    // front() is valid.
    EXPECT_TRUE(responder.messages.empty()) << responder.Texts().front();
    EXPECT_TRUE(p.MainForm().isVisible());
    EXPECT_EQ(p.MainForm().windowTitle(), QStringLiteral("Brevanta V11.3.1a"));
}

TEST_F(StartupTest, SplashShowsTheLoadingTextsInOrder)
{
    TProgram& p = Start();
    ASSERT_EQ(p.SplashTexts().size(), 2u);
    EXPECT_EQ(p.SplashTexts()[0], "Lade KORVANE.DAT...");
    EXPECT_EQ(p.SplashTexts()[1], "Initialisiere die Anwendung...");
    // The splash has become the about box.
    EXPECT_FALSE(p.InfoDlg().OKBtn->isHidden());
    EXPECT_TRUE(p.InfoDlg().StatusLabel->isHidden());
    // The fixture's platform has no ports, so the about box reports port access as not loaded.
    EXPECT_EQ(p.InfoDlg().PELICORLoadedLabel->text(), QStringLiteral("NICHT GELADEN"));
}

TEST_F(StartupTest, LoadingTextCountsUpWhileALargeFileIsRead)
{
    Start();
    // A lap table of a long race makes the file many reading blocks long.
    TLapTable* table = Tracks().Items(1).LapTables.AddShown(730120, 0, "12", "Car", "Driver", "", "", "", "", "", 1, 0, 0);
    // AddShown can return null, and the ASSERT stops the test before that pointer is used.
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 100000; ++i)
        table->AddLap(4000 + i % 500);
    // The shown table is stored so that the reload finds it as Stored(1).
    Tracks().Items(1).LapTables.StoreShown(1);
    ASSERT_TRUE(program->DataFile().Write());
    Stop();
    Start();
    EXPECT_EQ(program->Data(), TStartupData::Loaded);
    const std::vector<int>& shown = program->LoadingProgress();
    ASSERT_GE(shown.size(), 2u);
    // Progress must rise to exactly 100, and a first value below 100 proves an intermediate step
    // was shown.
    EXPECT_LT(shown.front(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100);
    // The texts of the steps are unchanged.
    ASSERT_EQ(program->SplashTexts().size(), 2u);
    EXPECT_EQ(program->SplashTexts()[0], "Lade KORVANE.DAT...");
    ASSERT_EQ(Tracks().Items(1).LapTables.StoredCount(), 1);
    EXPECT_EQ(Tracks().Items(1).LapTables.Stored(1).LapCount(), 100000);
}

TEST_F(StartupTest, SplashBecomesTheAboutBoxLeftOpenWithoutWaiting)
{
    // With the splash shown, it stays as a non-modal about box beside the main form until OK is
    // clicked.
    showSplash = true;
    TProgram& p = Start();
    EXPECT_TRUE(p.InfoDlg().isVisible());
    EXPECT_FALSE(p.InfoDlg().isModal());
    EXPECT_TRUE(p.MainForm().isVisible());
    p.InfoDlg().OKBtn->click();
    EXPECT_FALSE(p.InfoDlg().isVisible());
}

TEST_F(StartupTest, SecondStartReadsTheFileItWrote)
{
    Start();
    Stop();
    Start();
    // The second start finds the file the first start wrote, so Data reports Loaded.
    EXPECT_EQ(program->Data(), TStartupData::Loaded);
    // The lists come from the file; the defaults are not added a second time.
    EXPECT_EQ(Cars().Count(), 1);
    EXPECT_EQ(Drivers().Count(), 1);
    EXPECT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(TEStyles().GetCount(), 1);
    EXPECT_EQ(WindowSetups().Count(), 1);
    ASSERT_EQ(Tracks().Count(), 1);
    EXPECT_EQ(Tracks().Items(1).Name, GMA().GetMessage("ChampionshipsDlg", "Default"));
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(StartupTest, FileWrittenAtCloseIsReadBackSorted)
{
    Start();
    ASSERT_TRUE(Drivers().Add("Zora"));
    Drivers().Add("Anna");
    // The queued Yes answers the save question, so ExitKorvane saves before it closes.
    responder.Answer(ModalResult::Yes);
    ASSERT_TRUE(program->MainForm().ExitKorvane());
    Stop();
    responder.Clear();
    Start();
    EXPECT_EQ(program->Data(), TStartupData::Loaded);
    // Three drivers are the default driver plus the two added.
    ASSERT_EQ(Drivers().Count(), 3);
    // Sorted at start-up.
    EXPECT_LT(Drivers().FindByName("Anna"), Drivers().FindByName("Zora"));
    // Index 1 is the first item, so Anna also sorts ahead of the default driver.
    EXPECT_EQ(Drivers().Items(1).Name, "Anna");
    // The save at close replaced the file of the first start and kept the old one as .bak.
    EXPECT_TRUE(FileExists("Korvane.dat.bak"));
}

// Whether process `pid` holds the data file of `folder`: whether it holds
// a lock on the data file's lock file, as /proc/locks lists it ("1: FLOCK ADVISORY WRITE <pid> <maj:min:inode> 0 EOF").
bool HoldsDataFile(qint64 pid, const std::string& folder)
{
    struct stat st {};
    // Without the lock file there can be no lock on it, so the answer is false.
    if (::stat((folder + "/Korvane.dat.lock").c_str(), &st) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::vector<std::string> field;
        for (std::string f; fields >> f;)
            field.push_back(f);
        // Field 4 is the owning pid and field 5 ends in the inode. Matching the lock file's st_ino
        // ties the lock to this folder's file, and both fields require at least six.
        if (field.size() >= 6 && field[1] == "FLOCK" && field[4] == std::to_string(pid) &&
            field[5].ends_with(":" + std::to_string(st.st_ino)))
            return true;
    }
    return false;
}

std::vector<std::string> FolderListing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted, so two listings compare equal whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

// The program itself, a process of its own, started in `folder` with a home
// of its own.
void StartProgram(QProcess& process, const std::string& folder, const std::string& home)
{
    process.setWorkingDirectory(QString::fromStdString(folder));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The process gets its own home and config folder, so whatever it reads or writes there stays
    // under `home`.
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home + "/.config"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KV_PROGRAM_FILE), {});
    ASSERT_TRUE(process.waitForStarted());
}

// What a refused program says, in either language.
std::vector<std::string> InUseTexts(const std::string& dat)
{
    TGMA table;
    // The texts are built from the built-in catalogue, not from GMA(), so they don't depend on the
    // fixture's chosen language.
    BuildBuiltInCatalogue(table);
    std::vector<std::string> texts;
    for (int language : {0, 1}) {
        table.SetCurrentLanguage(language);
        texts.push_back(FillArguments(table.GetMessage("DatFile", "InUse"), {dat}));
    }
    return texts;
}

// Two programs on one data file would each save over the other's changes.
// A second program, a process of its own, started on the data file that
// this running program holds says so and leaves the folder alone: before
// this one has saved, and after (a save puts a new file in place).
TEST_F(StartupTest, ASecondProgramOnAHeldDataFileSaysSoAndLeavesItAlone)
{
    Start();
    ASSERT_TRUE(started);
    const std::string datPath = program->Folder() + "/Korvane.dat";
    // This fixture doesn't set the child's language, so both texts are accepted.
    const std::vector<std::string> said = InUseTexts(datPath);
    TempDir home;
    // The second pass saves first, so the hold must still apply after the file on disk has been
    // replaced.
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "after a save" : "before a save");
        if (saved) {
            ASSERT_TRUE(Drivers().Add("Zora"));
            ASSERT_TRUE(program->DataFile().Write());
        }
        const std::vector<uint8_t> before = ReadFileBytes(datPath);
        const std::vector<std::string> listing = FolderListing(dir.Path());
        QProcess second;
        StartProgram(second, dir.Path(), home.Path());
        QString output;
        // Standard error is gathered across polls because each read returns only what arrived
        // since the last one; the wait allows up to a minute.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(second.readAllStandardError());
                return output.contains(QString::fromStdString(said[0])) ||
                       output.contains(QString::fromStdString(said[1]));
            },
            60000))
            << output.toStdString();
        // It waits at its message for the user; the folder is as it was.
        EXPECT_EQ(second.state(), QProcess::Running);
        // The child is still running but holds no lock, so it was refused before it took the data
        // file.
        EXPECT_FALSE(HoldsDataFile(second.processId(), dir.Path()));
        second.kill();
        second.waitForFinished();
        EXPECT_EQ(ReadFileBytes(datPath), before);
        // Unchanged bytes and names show that the refused program wrote, renamed and created
        // nothing.
        EXPECT_EQ(FolderListing(dir.Path()), listing);
    }
}

// The hold is the running program's: this program, started on a folder that
// another program holds, says so and reads nothing; once that one was
// killed, it starts on the folder as usual.
TEST_F(StartupTest, AProgramOnAFolderAnotherHoldsIsRefusedUntilThatOneIsKilled)
{
    Start();
    ASSERT_TRUE(Drivers().Add("Zora"));
    ASSERT_TRUE(program->DataFile().Write());
    const std::string datPath = program->Folder() + "/Korvane.dat";
    Stop();
    TempDir home;
    QProcess first;
    StartProgram(first, dir.Path(), home.Path());
    // Waits until the child really holds the lock, so the in-process start below meets the hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return HoldsDataFile(first.processId(), dir.Path()); }, 60000));
    const std::vector<uint8_t> before = ReadFileBytes(datPath);

    responder.Clear();
    Start();
    // Start returns false, and the only message is the in-use error naming the data file.
    EXPECT_FALSE(started);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    EXPECT_EQ(responder.messages[0].text, FillArguments(GMA().GetMessage("DatFile", "InUse"), {datPath}));
    // An index below 1 means Zora is absent, so the held file was not read.
    EXPECT_LT(Drivers().FindByName("Zora"), 1);
    EXPECT_FALSE(program->MainForm().isVisible());
    Stop();
    EXPECT_EQ(ReadFileBytes(datPath), before);

    // Killing the child ends its hold, so the next start is no longer refused.
    first.kill();
    first.waitForFinished();
    responder.Clear();
    Start();
    EXPECT_TRUE(started);
    EXPECT_EQ(program->Data(), TStartupData::Loaded);
    EXPECT_GE(Drivers().FindByName("Zora"), 1);
    EXPECT_TRUE(responder.messages.empty()) << responder.Texts().front();
}

TEST_F(StartupTest, ProgramFolderIsAbsoluteAndTheWorkingFolderStays)
{
    const auto before = std::filesystem::current_path();
    const TProgram& program = Start();
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Folder reports the temporary path in normalised form.
    EXPECT_EQ(program.Folder(), std::filesystem::path(dir.Path()).lexically_normal().string());
    EXPECT_TRUE(std::filesystem::path(program.Folder()).is_absolute());
}

// Started in a folder whose name is Latin-1, no UTF-8 (as an old stick or
// share has it), the program works on the data file there: read at start,
// saved there again.
TEST_F(StartupTest, AFolderNamedInLatin1IsTheProgramFolderWithItsDataFile)
{
    Start();
    ASSERT_TRUE(Drivers().Add("Zora"));
    ASSERT_TRUE(program->DataFile().Write());
    Stop();
    const std::string latin1 = dir.File("Renn\xFC"
                                        "bung");
    std::filesystem::create_directory(latin1);
    std::filesystem::copy_file(dir.File("Korvane.dat"), latin1 + "/Korvane.dat");
    // The program folder comes from the current folder, so the test moves into the new folder for
    // the rest of the test.
    const ScopedCurrentFolder inFolder(latin1);
    folder = CurrentProgramFolder();
    Start();
    // Folder equals the path byte for byte, so no conversion altered the name.
    EXPECT_EQ(program->Folder(), latin1);
    EXPECT_TRUE(started);
    EXPECT_EQ(program->Data(), TStartupData::Loaded);
    EXPECT_GE(Drivers().FindByName("Zora"), 1);
    EXPECT_TRUE(responder.messages.empty()) << responder.Texts().front();
    const std::vector<uint8_t> read = ReadFileBytes(latin1 + "/Korvane.dat");
    ASSERT_TRUE(Drivers().Add("Anna"));
    EXPECT_TRUE(program->DataFile().Write());
    // The bytes changed after adding Anna, so the save went to the same Latin-1 path.
    EXPECT_NE(ReadFileBytes(latin1 + "/Korvane.dat"), read);
}

// A data file that can't be read (here a passing I/O error) is not taken for
// a damaged one: the program says so, naming it, and ends without renaming,
// offering or writing anything.
TEST_F(StartupTest, ADataFileThatCanNotBeReadEndsTheProgramAndStaysAsItIs)
{
    Start();
    ASSERT_TRUE(program->DataFile().Write());
    Stop();
    const std::vector<std::string> listing = FolderListing(dir.Path());
    const std::vector<uint8_t> bytes = ReadFileBytes(dir.File("Korvane.dat"));
    {
        // The failing reads last only for this block, so Stop and the checks below read the file
        // normally.
        test::TFailReadsOf fail("Korvane.dat", EIO);
        Start();
    }
    EXPECT_FALSE(started);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    // The expected text nests the I/O reason, which names the full path, inside the Unreadable
    // message.
    const std::string reason =
        FillArguments(GMA().GetMessage("Files", "ReadIOError"), {program->Folder() + "/Korvane.dat"});
    EXPECT_EQ(responder.messages[0].text, FillArguments(GMA().GetMessage("DatFile", "Unreadable"), {reason}));
    EXPECT_FALSE(program->MainForm().isVisible());
    Stop();
    // There is no rename to .damaged and no fresh file: the listing and the bytes are exactly as
    // before.
    EXPECT_EQ(FolderListing(dir.Path()), listing);
    EXPECT_EQ(ReadFileBytes(dir.File("Korvane.dat")), bytes);
}

TEST_F(StartupTest, DamagedFileIsKeptAndNotWrittenOver)
{
    {
        std::ofstream f(dir.File("Korvane.dat"), std::ios::binary);
        f << "\x06" "010023" "garbage";
    }
    Start();
    // A damaged file leads to a first start with the defaults and at least one message for the
    // user.
    EXPECT_EQ(program->Data(), TStartupData::FirstStart);
    EXPECT_FALSE(responder.messages.empty());
    // The damaged file was moved aside under a name no save rotates away,
    // and a fresh file took its place.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("Korvane.dat.damaged", 0) == 0)
            kept = true;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(FileExists("Korvane.dat"));
}

TEST_F(StartupTest, FirstStartWelcomesWithTheWizardAfterTheDefaultsAreWritten)
{
    runFirstStartWizard = true;
    QString caption;
    bool written = false;
    QTimer poll;
    // Polls for the wizard's modal window, records its caption and whether the file exists yet,
    // then cancels it so Start can return.
    WhenModalOpens<TWizardForm>(poll, [&](TWizardForm& wizard) {
        caption = wizard.windowTitle();
        written = FileExists("Korvane.dat");
        ClickAt(wizard.CancelBtn);
    });
    Start();
    EXPECT_EQ(caption, QStringLiteral("Brevanta (Korvane)"));
    EXPECT_TRUE(written);
    // Practices and simple races reach the timing wizard.
    EXPECT_TRUE(static_cast<bool>(timing->Wizard));
    EXPECT_EQ(program->Data(), TStartupData::FirstStart);
}

TEST_F(StartupTest, HooksRunAtTheirStepsAndTheFirstStartPathOnlyOnce)
{
    std::vector<std::string> calls;
    // Each hook records its own name, so `calls` gives the order in which the steps ran.
    adjustHooks = [&calls](TStartupHooks& h) {
        h.addDefaults.push_back([&calls] { calls.push_back("defaults"); });
        h.firstStartWizard = [&calls](QWidget&) { calls.push_back("wizard"); };
        h.applyStayOnTop = [&calls] { calls.push_back("stay-on-top"); };
        h.sortLists.push_back([&calls] { calls.push_back("sort"); });
        h.initPortAccess = [&calls] {
            calls.push_back("ports");
            return true;
        };
        h.fireProgramStart = [&calls] { calls.push_back("start signals"); };
        h.lateForms.push_back([&calls](TLongLivedForms&, TMainForm& main) {
            // The captions are set before the late forms are made.
            calls.push_back(MenuNamed(main, "FileItem")->title().isEmpty() ? "late forms, no captions" : "late forms");
        });
    };
    Start();
    // The first start runs the defaults and the wizard but not stay-on-top; the second start does
    // the reverse.
    EXPECT_EQ(calls, (std::vector<std::string>{"defaults", "wizard", "sort", "ports", "start signals", "late forms"}));
    // initPortAccess returned true, so the about box shows port access as loaded.
    EXPECT_EQ(program->InfoDlg().PELICORLoadedLabel->text(), QStringLiteral("GELADEN"));
    calls.clear();
    Start();
    EXPECT_EQ(calls, (std::vector<std::string>{"stay-on-top", "sort", "ports", "start signals", "late forms"}));
}

TEST_F(StartupTest, ScreenSaverIsHeldOffWhileTheProgramRuns)
{
    Start();
    // Inhibit runs once per start, and release runs once when Stop destroys the program.
    EXPECT_EQ(screenSaver.inhibited, 1);
    EXPECT_EQ(screenSaver.released, 0);
    Stop();
    EXPECT_EQ(screenSaver.released, 1);
}

// --- Close -------------------------------------------------------------------

struct CloseCase {
    // `answer` is the queued reply to the save question, `closes` is what ExitKorvane must return,
    // and `writes` says whether the data file must exist afterwards.
    int answer;
    bool closes;
    bool writes;
};

// Runs SaveQuestionDecides once for each CloseCase given below.
class CloseTest : public ShellFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, SaveQuestionDecides)
{
    const CloseCase c = GetParam();
    Start();
    // With the file removed, whether the close saved shows in whether the file exists.
    std::filesystem::remove(dir.File("Korvane.dat"));
    responder.Clear();
    responder.Answer(c.answer);
    EXPECT_EQ(program->MainForm().ExitKorvane(), c.closes);
    ASSERT_EQ(responder.messages.size(), 1u);
    const MessageRequest& q = responder.messages[0];
    EXPECT_EQ(q.text, GMA().GetMessage("Main", "SaveChanges"));
    EXPECT_EQ(q.kind, TMsgDlgType::Confirmation);
    EXPECT_EQ(q.buttons, 0x40Bu);
    EXPECT_EQ(q.helpContext, 21020);
    EXPECT_FALSE(q.showDontShow);
    EXPECT_EQ(FileExists("Korvane.dat"), c.writes);
    // The fixture counts fireProgramEnd, which runs only when the close goes ahead.
    EXPECT_EQ(closeGoesAheadCalls, c.closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseTest,
                         ::testing::Values(CloseCase{ModalResult::Yes, true, true},
                                           CloseCase{ModalResult::No, true, false},
                                           CloseCase{ModalResult::Cancel, false, false}));

TEST_F(StartupTest, FailedSaveAtCloseKeepsTheProgramOpen)
{
    Start();
    // A folder in the way of the temporary file makes the save fail.
    std::filesystem::create_directory(dir.File("Korvane.dat.tmp"));
    // The subfolder makes Korvane.dat.tmp a non-empty folder, which the save can't replace with
    // its temporary file.
    std::filesystem::create_directory(dir.File("Korvane.dat.tmp") + "/x");
    responder.Clear();
    responder.Answer(ModalResult::Yes);
    EXPECT_FALSE(program->MainForm().ExitKorvane());
    EXPECT_EQ(closeGoesAheadCalls, 0);
    // The question, then the error of the failed save.
    ASSERT_EQ(responder.messages.size(), 2u);
    EXPECT_EQ(responder.messages[1].kind, TMsgDlgType::Error);
}

TEST_F(StartupTest, CancelledCloseLeavesTheWindowOpen)
{
    Start();
    responder.Clear();
    responder.Answer(ModalResult::Cancel);
    // close() asks the same save question: Cancel keeps the window and No lets it close.
    program->MainForm().close();
    EXPECT_TRUE(program->MainForm().isVisible());
    responder.Answer(ModalResult::No);
    program->MainForm().close();
    EXPECT_FALSE(program->MainForm().isVisible());
}

TEST_F(StartupTest, OpenLayoutEditorOnlyCancelsTheEdit)
{
    Start();
    fakeEditor.open = true;
    // With an editor open, exit only cancels the edit and asks nothing; the next exit asks the
    // save question as usual.
    program->MainForm().SetHostedEditor(&fakeEditor);
    responder.Clear();
    EXPECT_FALSE(program->MainForm().ExitKorvane());
    EXPECT_EQ(fakeEditor.cancelled, 1);
    EXPECT_TRUE(responder.messages.empty());
    responder.Answer(ModalResult::No);
    EXPECT_TRUE(program->MainForm().ExitKorvane());
}

// --- Window arrangements -----------------------------------------------------

TEST_F(StartupTest, NewScreenSizeGetsACentredDefaultArrangement)
{
    Start(QSize(1000, 700));
    ASSERT_EQ(WindowSetups().Count(), 1);
    const TWindowSetup& s = WindowSetups().Item(1);
    EXPECT_EQ(s.ScreenWidth, 1000);
    EXPECT_EQ(s.ScreenHeight, 700);
    // With integer division, (1000 - 573) / 2 is 213 and (700 - 432) / 2 is 134, matching the
    // frame checked below.
    EXPECT_EQ(s.MainLeft, (1000 - 573) / 2);
    EXPECT_EQ(s.MainTop, (700 - 432) / 2);
    const QRect frame = program->MainForm().frameGeometry();
    EXPECT_EQ(frame.left(), 213);
    EXPECT_EQ(frame.top(), 134);
}

TEST_F(StartupTest, KnownScreenSizeTakesItsStoredPlace)
{
    Start(QSize(1000, 700));
    // This place is stored for the 1000x700 arrangement by the Yes-save at close.
    program->MainForm().move(40, 30);
    responder.Answer(ModalResult::Yes);
    ASSERT_TRUE(program->MainForm().ExitKorvane());
    Stop();

    // The 1280x1024 screen is unknown, so a second arrangement is added and made current.
    Start(QSize(1280, 1024));  // another screen: a second arrangement
    EXPECT_EQ(WindowSetups().Count(), 2);
    EXPECT_EQ(WindowSetups().Current(), 2);
    responder.Answer(ModalResult::Yes);
    ASSERT_TRUE(program->MainForm().ExitKorvane());
    Stop();

    // Back on 1000x700, the first arrangement is chosen and the window returns to 40,30.
    Start(QSize(1000, 700));
    EXPECT_EQ(WindowSetups().Count(), 2);
    EXPECT_EQ(WindowSetups().Current(), 1);
    EXPECT_EQ(program->MainForm().frameGeometry().topLeft(), QPoint(40, 30));
}

} // namespace StartupTest
} // namespace kv::test
