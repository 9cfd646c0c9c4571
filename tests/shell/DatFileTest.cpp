#include "shell/DatFile.h"
#include "core/KVGlobals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <grp.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SettingsSentinels.h"
#include "app/ProgramLists.h"
#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/RecordFile.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/FastLapTableSeq.h"
#include "model/FloorPlans.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/Championships.h"
#include "shell/MainFunctionDefs.h"
#include "shell/WindowSetups.h"
#include "support/ByteBuilder.h"
#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/ScriptedResponder.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace DatFileTest {

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void FillModel(int id)
{
    ASSERT_TRUE(TEStyles().AddDefault());
    ASSERT_TRUE(TEStyles().Add("Print " + std::to_string(id)));
    TEStyles().Get(2).FenceWidth = static_cast<uint8_t>(id);
    TEStyles().Get(2).SlotColors[7] = -id;
    BuildDefaultTrackSystems(TrackSystems());
    ProedDatas().Count = 5;
    ProedDatas().Slot(2) = {true, 2, 100 + id, 3, 1};
    ASSERT_NE(Tracks().AddDefaultTrack(), nullptr);
    TTrack* track = Tracks().AddTrack("Club track " + std::to_string(id), 4);
    ASSERT_NE(track, nullptr);
    TFastLap lap;
    lap.LapTime = 5000 + id;
    lap.Date = 730120;
    track->FastLaps.Append(lap);
    track->SetRemark("Remark " + std::to_string(id));
    ASSERT_NE(FloorPlans().AddIfNew("Cellar " + std::to_string(id)), nullptr);
    FastLapTableSeq().MoveDown(1);
    ASSERT_TRUE(Championships().Add("Cup " + std::to_string(id)));
    TChampionship& cup = Championships().Items(1);
    cup.FastestLapPoints = static_cast<uint8_t>(id);
    ASSERT_TRUE(cup.AddRace("Opening", 730120 + id, "Club track", kRaceKindElimination));
    cup.Races(1).SetPlace(1, "Driver " + std::to_string(id), 10);
}

void FillMasterData(int id)
{
    const std::string s = std::to_string(id);
    TMasterData& m = MasterData();
    ASSERT_TRUE(m.Drivers().Add("Driver " + s));
    ASSERT_TRUE(m.Drivers().Add("Zoe " + s));
    ASSERT_TRUE(m.CarTypes().Add("Type " + s));
    ASSERT_TRUE(m.Cars().Add("Car " + s, "Chassis", "Motor", true));
    ASSERT_TRUE(m.Magnets().Add("Magnet " + s, true));
    ASSERT_TRUE(m.Weights().Add("Weight " + s, false));
    ASSERT_TRUE(m.Voltages().Add(12.5f + static_cast<float>(id), true));
    ASSERT_TRUE(m.Tyres().Add("Maker", "Rubber " + s, static_cast<uint8_t>(10 + id), true));
    ASSERT_TRUE(m.Controllers().Add("Controller " + s, static_cast<uint8_t>(id), true));
    ASSERT_TRUE(m.Gears().Add("Gear " + s, 9, static_cast<uint8_t>(27 + id), true));
    ASSERT_NE(m.Categories().Add("Category " + s), nullptr);
    ASSERT_TRUE(m.Parts().Add("P" + s, "Designation", "Note", 2, 3, 1.5f, 1));
    TTimingLaneConfig c;
    c.Name = "Config " + s;
    c.Material.Driver = 2;
    c.Material.Car = 1;
    c.Material.Gear = 1;
    c.UseDriver = true;
    c.UseGear = id % 2 == 0;
    ASSERT_TRUE(m.TimingLaneConfigs().Add(c));
    m.BasicDataUsage().SetCarsUsed(id % 2 == 1);
    m.BasicDataUsage().SetGearsUsed(true);
}

// A state of every list that exists, told apart by `id`.
void SetState(int id)
{
    ResetProgramLists();
    SetSettingsSentinels(id);
    for (int i = 0; i < 3; ++i) {
        TScreenState s;
        s.Width = 1000 + 10 * id + i;
        s.Height = 700 + i;
        s.PaletteWidth = 150 + i;
        for (int t = 0; t < kWindowToolbarCount; ++t)
            s.Toolbars[static_cast<size_t>(t)] = {id * 100 + t, -t};
        WindowSetups().SelectForScreen(s);
        WindowSetups().SetLaneSetupNumCols(static_cast<uint8_t>(2 + i));
    }
    TBBuffer b;
    ByteBuilder mf;
    mf.I(5).B(9).I(id).B(3).I(0).B(27).I(0x00FF00).B(1).I(1).B(2).I(2);
    mf.B(static_cast<uint8_t>(20 + id)).B(9).S("Arial").Bool(false).Bool(true).Bool(true).I(255).B(7);
    b.OpenReadMemory(mf.V());
    MainFunctionDefs().LoadFromBuffer(b);
    FillMasterData(id);
    FillModel(id);
    TTimingAllInputSetups& inputs = TimingAllInputSetups();
    inputs.AddCopyOfCurrent("Inputs " + std::to_string(id));
    inputs.SetCurrentIndex(2);
    inputs.SetLevel(3, static_cast<uint8_t>(100 + id));
    inputs.SetSplitKind(2, 6, kInputKindParallelPort);
    inputs.SetSplitPortInput(2, 6, 0x379, false, static_cast<uint8_t>(1 << (id + 3)));
    TTimingSoundPatterns& sounds = TimingSoundPatterns();
    sounds.InitDefault();
    sounds.Add("Sounds " + std::to_string(id));
    sounds.SetCurrentIndex(2);
    TTimingSound& beep = sounds.Item(2).Sound(SoundEvent::LastLap, 8);
    beep.Mode = kSoundModeWave;
    beep.WaveFile = "lap" + std::to_string(id) + ".wav";
    beep.Pitch = 1000 + id;
    TAllTimingOutputConfigurations& outputs = AllTimingOutputConfigurations();
    ASSERT_NE(outputs.Add("Outputs " + std::to_string(id)), nullptr);
    outputs.SetCurrentIndex(2);
    outputs.SetDuration(TOutputGroup::SplitTime, 8 * 2 + 7, 300 + id);
    outputs.SetGroupActive(TOutputGroup::RaceStart, true);
}

Bytes WriteAll(const TDatSections& sections = DatSections())
{
    return Written([&](TBBuffer& b) { WriteDatStream(b, sections); });
}

TStagedDatFile ReadAll(const Bytes& bytes)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    return ReadDatStream(b);
}

Bytes StateBytes(int id)
{
    SetState(id);
    return WriteAll();
}

// The files beside the data file, but for the hold's lock file, which a
// save takes where the program has no hold yet.
std::vector<std::string> Listing(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().extension() != ".lock")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DatFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GMA().GroupCount() == 0)
            BuildBuiltInCatalogue(GMA());
        GMA().SetCurrentLanguage(1);
        ResetProgramLists();
    }
    void TearDown() override { ResetProgramLists(); }

    TempDir dir;
    ScriptedResponder ui;
};

TEST_F(DatFileTest, HeaderIsTheVersionString)
{
    const Bytes file = WriteAll();
    const Bytes head{6, '0', '1', '0', '0', '2', '3'};
    ASSERT_GE(file.size(), head.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), head);
}

TEST_F(DatFileTest, RoundTripIsByteForByte)
{
    const Bytes first = StateBytes(1);
    ResetProgramLists();
    ASSERT_NE(WriteAll(), first);
    ReadAll(first).Commit();
    EXPECT_EQ(WriteAll(), first);
    EXPECT_EQ(MainFunctionDefs().ButtonSize, 21);
    EXPECT_EQ(WindowSetups().Count(), 3);
    EXPECT_EQ(WindowSetups().Item(3).LaneSetupNumCols, 4);
    EXPECT_EQ(Drivers().Count(), 2);
    EXPECT_EQ(Drivers().Items(2).Name, "Zoe 1");
    EXPECT_EQ(TimingLaneConfigs().Items(1).Name, "Config 1");
    EXPECT_EQ(Parts().Count(), 1);
    EXPECT_EQ(TEStyles().GetCount(), 2);
    EXPECT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(ProedDatas().Slot(2).SectionIndex, 101);
    ASSERT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(Tracks().Items(2).Name, "Club track 1");
    EXPECT_EQ(Tracks().Items(2).Lanes, 4);
    ASSERT_EQ(Tracks().Items(2).FastLaps.Count(), 1);
    EXPECT_EQ(Tracks().Items(2).FastLaps.Records(1).LapTime, 5001);
    ASSERT_EQ(FloorPlans().Count(), 1);
    EXPECT_NE(FloorPlans().FindByName("Cellar 1"), nullptr);
    TFastLapTableSeq defaults;
    EXPECT_NE(FastLapTableSeq(), defaults);
    ASSERT_EQ(Championships().Count(), 1);
    EXPECT_EQ(Championships().Items(1).Races(1).DriverAt(1), "Driver 1");
    ASSERT_EQ(TimingAllInputSetups().Count(), 2);
    EXPECT_EQ(TimingAllInputSetups().GetCurrentIndex(), 2);
    EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), "Inputs 1");
    EXPECT_EQ(TimingAllInputSetups().GetLevel(3), 101);
    EXPECT_EQ(TimingAllInputSetups().GetSplitDescription(2, 6, 0), "Parallelport 889, Pin 13");
    ASSERT_EQ(TimingSoundPatterns().GetCount(), 2);
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 2);
    EXPECT_EQ(TimingSoundPatterns().Item(2).Sound(SoundEvent::LastLap, 8).WaveFile, "lap1.wav");
    ASSERT_EQ(AllTimingOutputConfigurations().GetCount(), 2);
    EXPECT_EQ(AllTimingOutputConfigurations().GetCurrentName(), "Outputs 1");
    EXPECT_EQ(AllTimingOutputConfigurations().GetDuration(TOutputGroup::SplitTime, 23), 301);
    // The program's list keeps firing through the program's queue.
    EXPECT_EQ(AllTimingOutputConfigurations().OutputQueue(), &PortOutputQueue());
}

TEST_F(DatFileTest, EmptySoundAndOutputSectionsGiveTheDefaults)
{
    // Files written before sounds and outputs were kept hold both sections
    // empty: count 0, current 0.
    ASSERT_EQ(Written(PlaceholderSection("old", {0, 0}).Save), Bytes({0, 0}));
    TDatSections sections = DatSections();
    sections.Register(TDatSlot::SoundPatterns, PlaceholderSection("sound patterns", {0, 0}));
    sections.Register(TDatSlot::OutputConfigs, PlaceholderSection("output configurations", {0, 0}));
    const Bytes file = WriteAll(sections);
    ReadAll(file).Commit();
    ASSERT_EQ(TimingSoundPatterns().GetCount(), 1);
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 1);
    EXPECT_EQ(TimingSoundPatterns().Item(1).Name, "Default");
    ASSERT_EQ(AllTimingOutputConfigurations().GetCount(), 1);
    TTimingOutputConfiguration defaults;
    defaults.Name = "Default";
    EXPECT_EQ(AllTimingOutputConfigurations().GetCurrent(), defaults);
}

TEST_F(DatFileTest, InputSetupsAreSectionOne)
{
    // The default set-up, 651 bytes after its name, right after the settings block.
    const Bytes section = Written([](TBBuffer& b) { TimingAllInputSetups().SaveToBuffer(b); });
    const std::string name = GMA().GetMessage("ChampionshipsDlg", "Default");
    EXPECT_EQ(section.size(), 1 + 1 + name.size() + 651 + 1);
    const Bytes file = WriteAll();
    Bytes rest;
    for (int s = 2; s <= kDatSectionCount; ++s) {
        const Bytes part = Written(DatSections().Section(static_cast<TDatSlot>(s)).Save);
        rest.insert(rest.end(), part.begin(), part.end());
    }
    const auto at = file.end() - static_cast<std::ptrdiff_t>(rest.size() + section.size());
    EXPECT_EQ(Bytes(at, at + static_cast<std::ptrdiff_t>(section.size())), section);
    EXPECT_FALSE(DatSections().Section(TDatSlot::InputSetups).Placeholder);
}

TEST_F(DatFileTest, DisplayConfigurationsSitAtSettingsField5)
{
    ASSERT_TRUE(TEStyles().Add("Screen"));
    TTEStyle& s = TEStyles().Get(1);
    s.LineWidth = 3;
    s.SelectedColor = 11;
    s.SelectedUnavailableColor = 12;
    s.NormalColor = 13;
    s.UnavailableColor = 14;
    s.CurbColor = 15;
    s.CurbUnavailableColor = 16;
    s.FenceColor = -17;
    s.FenceWidth = 9;
    for (int i = 0; i < 8; ++i)
        s.SlotColors[static_cast<size_t>(i)] = 0x02000000 + i;

    ByteBuilder g;
    g.B(1).S("Screen");
    for (int i = 0; i < 8; ++i)
        g.I(0x02000000 + i);
    g.B(3).I(11).I(12).I(13).I(14).I(15).I(16).I(-17).B(9);
    // Version (7), fields 1 (int32), 2 (boolean), 3 (8 x int32), 4 (boolean).
    const size_t at = 7 + 4 + 1 + 32 + 1;
    const Bytes file = WriteAll();
    ASSERT_GE(file.size(), at + g.V().size());
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + static_cast<std::ptrdiff_t>(at + g.V().size())), g.V());
}

TEST_F(DatFileTest, SectionsFollowTheSettingsBlockInSlotOrder)
{
    // Window arrangements and main functions at their places, the others in
    // their present form.
    SetState(2);
    const Bytes file = WriteAll();
    Bytes expected;
    auto slotBytes = [](TDatSlot slot) { return Written(DatSections().Section(slot).Save); };
    for (int s = kDatSectionCount; s >= 1; --s) {
        const Bytes part = slotBytes(static_cast<TDatSlot>(s));
        expected.insert(expected.begin(), part.begin(), part.end());
    }
    ASSERT_GT(file.size(), expected.size());
    EXPECT_EQ(Bytes(file.end() - static_cast<std::ptrdiff_t>(expected.size()), file.end()), expected);
    // Window arrangements: 3 records of 133 bytes after the count.
    EXPECT_EQ(slotBytes(TDatSlot::WindowSetups).size(), 4u + 3u * 133u);
}

TEST_F(DatFileTest, TruncatedFilesAreRefused)
{
    const Bytes full = StateBytes(1);
    // Every length through the settings block and the end; a sample between.
    for (size_t n = 0; n < full.size(); n += (n < 700 || n + 100 > full.size()) ? 1 : 13) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(ReadAll(cut), EKorvaneError) << "length " << n;
    }
}

TEST_F(DatFileTest, BytesAfterTheLastSectionAreRefused)
{
    Bytes file = StateBytes(1);
    file.push_back(0);
    EXPECT_THROW(ReadAll(file), EReadError);
}

TEST_F(DatFileTest, UnknownVersionsAreRefused)
{
    for (const char* v : {"010019", "010024", "", "010023x"}) {
        Bytes file = Written([v](TBBuffer& b) { b.WriteString(v); });
        const Bytes rest = StateBytes(1);
        file.insert(file.end(), rest.begin() + 7, rest.end());
        EXPECT_THROW(ReadAll(file), EUnknownDatVersion) << v;
    }
}

TEST_F(DatFileTest, CountsOverCapacityAreRefused)
{
    struct Case {
        TDatSlot slot;
        int32_t count;
        size_t recordSize;
    };
    const Case cases[] = {
        {TDatSlot::WindowSetups, 9, 133},
        {TDatSlot::MainFunctions, 29, 5},
    };
    for (const auto& c : cases) {
        TDatSections sections = DatSections();
        sections.Register(c.slot, {"oversized", [&](TBBuffer& b) {
                                       b.WriteInteger(c.count);
                                       for (size_t i = 0; i < c.count * c.recordSize + 40; ++i)
                                           b.WriteByte(0);
                                   },
                                   nullptr});
        EXPECT_THROW(ReadAll(WriteAll(sections)), EReadError) << DatSections().Section(c.slot).Name;
    }
}

TEST_F(DatFileTest, PlaceholderSectionsRefuseContents)
{
    const std::vector<std::string> placeholders = DatSections().PlaceholderNames();
    for (int s = 0; s <= kDatSectionCount; ++s) {
        const auto slot = static_cast<TDatSlot>(s);
        if (!DatSections().Section(slot).Placeholder)
            continue;
        TDatSections sections = DatSections();
        sections.Register(slot, {"filled", [](TBBuffer& b) {
                                     for (int i = 0; i < 100; ++i)
                                         b.WriteByte(1);
                                 },
                                 nullptr});
        EXPECT_THROW(ReadAll(WriteAll(sections)), EReadError) << DatSections().Section(slot).Name;
    }
}

TEST_F(DatFileTest, RefusedReadChangesNothing)
{
    const Bytes other = StateBytes(1);
    const Bytes live = StateBytes(2);
    Bytes cut(other.begin(), other.end() - 1);
    EXPECT_THROW(ReadAll(cut), EReadError);
    EXPECT_EQ(WriteAll(), live);
}

// Saving and reading through the program folder.

TEST_F(DatFileTest, FirstSaveMakesNoBackupAndTwoSavesKeepTheFirst)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"Korvane.dat"});
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), a);

    const Bytes b = StateBytes(2);
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak"}));
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), b);
    EXPECT_EQ(ReadFileBytes(dat.BackupPath()), a);

    const Bytes c = StateBytes(3);
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(ReadFileBytes(dat.BackupPath()), b);
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), c);
}

TEST_F(DatFileTest, StartupReadsTheSavedState)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(4);
    ASSERT_TRUE(dat.Write());
    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_EQ(WriteAll(), a);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DatFileTest, FailedWriteLeavesTheOldFilesAndReportsFailure)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    const Bytes b = StateBytes(2);
    ASSERT_TRUE(dat.Write());  // .bak = a, .dat = b
    const Bytes c = StateBytes(3);
    for (int64_t failAfter : {int64_t{0}, int64_t{1}, int64_t{7}, int64_t{300}, static_cast<int64_t>(c.size()) - 1}) {
        dat.PrepareWriteStream = [failAfter](TBBuffer& out) { out.SetWriteFailAfter(failAfter); };
        std::string error;
        EXPECT_FALSE(dat.Write(&error)) << failAfter;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak"})) << failAfter;
        EXPECT_EQ(ReadFileBytes(dat.DatPath()), b);
        EXPECT_EQ(ReadFileBytes(dat.BackupPath()), a);
    }
    ui.Clear();
    EXPECT_FALSE(dat.WriteAndReport());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);

    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_EQ(WriteAll(), b);
}

TEST_F(DatFileTest, SaveIntoAMissingFolderFails)
{
    TDatFile dat(dir.File("no-such-folder"));
    EXPECT_FALSE(dat.Write());
}

using FileStatus = struct stat;

FileStatus StatOf(const std::string& path)
{
    FileStatus st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A group other than the one new files get, that this user may give a file:
// any for root, else one of the user's other groups; none if there is none.
std::optional<gid_t> OtherGroup()
{
    if (::geteuid() == 0)
        return ::getegid() + 1;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (gid_t g : groups)
        if (g != ::getegid())
            return g;
    return std::nullopt;
}

// A club's shared file keeps its mode and group through a save, and so does
// the backup the save makes of it.
TEST_F(DatFileTest, ASaveKeepsTheDataFilesModeAndGroup)
{
    const ::mode_t oldMask = ::umask(022);
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    const std::optional<gid_t> group = OtherGroup();
    if (group) {
        ASSERT_EQ(::chown(dat.DatPath().c_str(), static_cast<uid_t>(-1), *group), 0);
    }
    int id = 1;
    for (::mode_t mode : {::mode_t{0664}, ::mode_t{0600}, ::mode_t{0640}}) {
        ASSERT_EQ(::chmod(dat.DatPath().c_str(), mode), 0);
        const FileStatus before = StatOf(dat.DatPath());
        const Bytes b = StateBytes(++id);
        ASSERT_TRUE(dat.Write());
        const FileStatus now = StatOf(dat.DatPath());
        EXPECT_NE(now.st_ino, before.st_ino);
        EXPECT_EQ(now.st_mode & 07777, mode);
        EXPECT_EQ(now.st_gid, before.st_gid);
        EXPECT_EQ(ReadFileBytes(dat.DatPath()), b);
        const FileStatus bak = StatOf(dat.BackupPath());
        EXPECT_EQ(bak.st_mode & 07777, mode);
        EXPECT_EQ(bak.st_gid, before.st_gid);
    }
    ::umask(oldMask);
}

// A data file the user made read-only is not replaced, whoever saves (root
// may write any file, but a file without write bits is meant to stay): the
// save says so in the user's language, naming the file, and what is held
// stays to be saved once the file may be written again.
TEST_F(DatFileTest, AWriteProtectedDataFileIsNotReplaced)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    const Bytes b = StateBytes(2);
    ASSERT_TRUE(dat.Write());  // .bak = a, .dat = b
    ASSERT_EQ(::chmod(dat.DatPath().c_str(), 0444), 0);
    const ino_t inode = StatOf(dat.DatPath()).st_ino;
    const Bytes c = StateBytes(3);
    const struct {
        int language;
        const char* said;
        const char* otherLanguage;
    } cases[] = {{0, "ist schreibgeschützt und wurde nicht ersetzt", "write-protected"},
                 {1, "is write-protected and was not replaced", "schreibgeschützt"}};
    for (const auto& one : cases) {
        GMA().SetCurrentLanguage(one.language);
        ui.Clear();
        EXPECT_FALSE(dat.WriteAndReport());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
        const std::string text = ui.Texts().at(0);
        EXPECT_NE(text.find("\"" + dat.DatPath() + "\" " + one.said), std::string::npos) << text;
        EXPECT_EQ(text.find(one.otherLanguage), std::string::npos) << text;
        EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak"}));
        EXPECT_EQ(StatOf(dat.DatPath()).st_ino, inode);
        EXPECT_EQ(StatOf(dat.DatPath()).st_mode & 07777, 0444u);
        EXPECT_EQ(ReadFileBytes(dat.DatPath()), b);
        EXPECT_EQ(ReadFileBytes(dat.BackupPath()), a);
        EXPECT_EQ(WriteAll(), c);
    }
    ASSERT_EQ(::chmod(dat.DatPath().c_str(), 0644), 0);
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), c);
    EXPECT_EQ(ReadFileBytes(dat.BackupPath()), b);
}

// A restore from the backup, with the data file lost or damaged, gives the
// data file the backup's mode and group, not those a new file would get.
TEST_F(DatFileTest, ARestoreFromTheBackupTakesTheBackupsModeAndGroup)
{
    const ::mode_t oldMask = ::umask(022);
    const std::optional<gid_t> group = OtherGroup();
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged data file" : "no data file");
        TempDir folder;
        TDatFile dat(folder.Path());
        const Bytes a = StateBytes(1);
        ASSERT_TRUE(dat.Write());
        StateBytes(2);
        ASSERT_TRUE(dat.Write());  // .bak = a
        ASSERT_EQ(::chmod(dat.BackupPath().c_str(), 0664), 0);
        if (group) {
            ASSERT_EQ(::chown(dat.BackupPath().c_str(), static_cast<uid_t>(-1), *group), 0);
        }
        const FileStatus bak = StatOf(dat.BackupPath());
        ui.Clear();
        if (damaged) {
            // Cut short: refused with a message, then the backup is offered.
            Bytes cut = ReadFileBytes(dat.DatPath());
            cut.resize(cut.size() / 2);
            WriteFixtureFile(dat.DatPath(), cut);
            ui.Answer(ModalResult::OK);
        } else {
            fs::remove(dat.DatPath());
        }
        ui.Answer(ModalResult::Yes);
        EXPECT_EQ(dat.StartupLoad(), TDatStartup::Restored);
        EXPECT_EQ(WriteAll(), a);
        const FileStatus now = StatOf(dat.DatPath());
        EXPECT_EQ(now.st_mode & 07777, 0664u);
        EXPECT_EQ(now.st_gid, bak.st_gid);
        EXPECT_EQ(ReadFileBytes(dat.DatPath()), a);
    }
    ::umask(oldMask);
}

// Why a save failed is said wholly in the user's language and names the
// data file, never the temporary file it is first written to.
// A refused save says why in the user's language, naming the data file, and
// that the previous file is unchanged only where there is one.
TEST_F(DatFileTest, ASaveThatFailsSaysWhyInTheUsersLanguageNamingTheDataFile)
{
    const std::string protectedFolder = dir.File("protected");
    ASSERT_TRUE(fs::create_directory(protectedFolder));
    StateBytes(1);
    ASSERT_TRUE(TDatFile(protectedFolder).Write());
    fs::permissions(protectedFolder + "/Korvane.dat", fs::perms(0444));
    const Bytes kept = ReadFileBytes(protectedFolder + "/Korvane.dat");
    struct Case {
        const char* what;
        std::string folder;
        const char* why;
        const char* said;
        bool started;   // the program read the previous file at its start
    };
    const Case cases[] = {
        {"a missing folder, no previous file", dir.File("Vereinsordner"), "NoFolder", "FirstSaveFailed", false},
        {"a write-protected previous file", protectedFolder, "WriteProtected", "SaveFailed", true},
    };
    StateBytes(1);
    for (const Case& c : cases) {
        for (const int language : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (language == 0 ? ", German" : ", English"));
            GMA().SetCurrentLanguage(language);
            TDatFile dat(c.folder);
            if (c.started) {
                ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
            }
            ui.Clear();
            EXPECT_FALSE(dat.WriteAndReport());
            const std::string why = FillArguments(GMA().GetMessage("Files", c.why), {c.folder + "/Korvane.dat"});
            EXPECT_EQ(ui.Texts(), (std::vector<std::string>{FillArguments(GMA().GetMessage("DatFile", c.said), {why})}));
        }
    }
    EXPECT_EQ(ReadFileBytes(protectedFolder + "/Korvane.dat"), kept);
}

// A club's shared folder (setgid, writable for the group): a save of one
// member that was killed leaves its temporary file, the member's own. The
// next member's save makes a temporary file of its own in a folder of its
// own, leaving that one as it is, and gives the data file its mode and group where it may; a group
// it may not give never stops the save (nor is the group's right handed to
// another group). A folder the member may not write into is refused in the
// user's language, naming the data file.
TEST_F(DatFileTest, AnotherMembersLeftoverTemporaryNeverStopsASaveInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users are made as root";
    constexpr uid_t kSaver = 61001, kOther = 61002;
    constexpr gid_t kClub = 61000, kForeign = 61003;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string shared = dir.File("Verein");
    ASSERT_EQ(::mkdir(shared.c_str(), 0775), 0);
    ASSERT_EQ(::chown(shared.c_str(), 0, kClub), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    TDatFile dat(shared);
    const struct {
        const char* name;
        gid_t datGroup;
        ::mode_t mask;
        ::mode_t expectedMode;
    } cases[] = {{"the club's file", kClub, 002, 0664},
                 {"a file of a foreign group", kForeign, 022, 0644},
                 // Its group can't be given: the club may read it, as everyone may.
                 {"a file of the root group, saved under umask 077", 0, 077, 0644}};
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StateBytes(++id);
        ASSERT_TRUE(TDatFile(shared).Write());
        ASSERT_EQ(::chown(dat.DatPath().c_str(), kSaver, c.datGroup), 0);
        ASSERT_EQ(::chmod(dat.DatPath().c_str(), 0664), 0);
        WriteFixtureFile(dat.TempPath(), Bytes{9, 9, 9});
        ASSERT_EQ(::chown(dat.TempPath().c_str(), kOther, kClub), 0);
        ASSERT_EQ(::chmod(dat.TempPath().c_str(), 0664), 0);
        const Bytes b = StateBytes(++id);
        const auto [status, said] = RunAsUser(kSaver, kClub, c.mask, [&dat] {
            std::string error;
            return dat.Write(&error) ? std::string("saved") : error;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, "saved");
        EXPECT_EQ(ReadFileBytes(dat.DatPath()), b);
        const FileStatus now = StatOf(dat.DatPath());
        EXPECT_EQ(now.st_uid, kSaver);
        EXPECT_EQ(now.st_gid, kClub);
        EXPECT_EQ(now.st_mode & 07777, c.expectedMode);
        // Written in a folder of the saver's own, the save leaves the other member's file as they left it.
        EXPECT_EQ(ReadFileBytes(dat.TempPath()), (Bytes{9, 9, 9}));
        EXPECT_EQ(StatOf(dat.TempPath()).st_uid, kOther);
    }

    ASSERT_EQ(::chmod(shared.c_str(), 02755), 0);
    const Bytes before = ReadFileBytes(dat.DatPath());
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        const auto [status, said] = RunAsUser(kSaver, kClub, 022, [&dat] {
            std::string error;
            return dat.Write(&error) ? std::string("saved") : error;
        });
        EXPECT_EQ(status, 0);
        EXPECT_NE(said.find(language == 0 ? "fehlt die Berechtigung" : "no permission"), std::string::npos) << said;
        EXPECT_NE(said.find("\"" + dat.DatPath() + "\""), std::string::npos) << said;
        EXPECT_EQ(said.find(".tmp"), std::string::npos) << said;
        EXPECT_EQ(said.find("Permission denied"), std::string::npos) << said;
    }
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), before);
}

TEST_F(DatFileTest, CrashBetweenSaveStepsLeavesOldOrNewState)
{
    struct Case {
        TDatSaveStep step;
        bool newState;
    };
    const Case cases[] = {
        {TDatSaveStep::TempWritten, false},
        {TDatSaveStep::BackupKept, false},
        {TDatSaveStep::Replaced, true},
    };
    for (const auto& c : cases) {
        TempDir folder;
        TDatFile dat(folder.Path());
        const Bytes a = StateBytes(1);
        ASSERT_TRUE(dat.Write());
        const Bytes b = StateBytes(2);
        dat.StopAfterStep = [&](TDatSaveStep s) { return s == c.step; };
        EXPECT_TRUE(dat.Write());

        ResetProgramLists();
        TDatFile restarted(folder.Path());
        EXPECT_EQ(restarted.StartupLoad(), TDatStartup::Loaded);
        EXPECT_EQ(WriteAll(), c.newState ? b : a) << static_cast<int>(c.step);
        // The next save completes and the files are in order again.
        SetState(3);
        ASSERT_TRUE(restarted.Write());
        EXPECT_EQ(ReadFileBytes(restarted.DatPath()), StateBytes(3));
        EXPECT_EQ(ReadFileBytes(restarted.BackupPath()), c.newState ? b : a);
    }
}

TEST_F(DatFileTest, CrashDuringTheFirstSaveOffersTheCompleteTemporaryFile)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(5);
    dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::TempWritten; };
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"Korvane.dat.tmp"});

    ResetProgramLists();
    ui.Answer(ModalResult::Yes);
    TDatFile restarted(dir.Path());
    EXPECT_EQ(restarted.StartupLoad(), TDatStartup::Restored);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(WriteAll(), a);
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"Korvane.dat"});
}

TEST_F(DatFileTest, MissingFileWithBackupOffersRestore)
{
    struct Case {
        int answer;
        TDatStartup result;
    };
    for (const auto& c : {Case{ModalResult::Yes, TDatStartup::Restored}, Case{ModalResult::No, TDatStartup::NoFile}}) {
        TempDir folder;
        TDatFile dat(folder.Path());
        const Bytes a = StateBytes(1);
        ASSERT_TRUE(dat.Write());
        StateBytes(2);
        ASSERT_TRUE(dat.Write());
        fs::remove(dat.DatPath());

        const Bytes live = StateBytes(6);
        ui.Clear();
        ui.Answer(c.answer);
        EXPECT_EQ(dat.StartupLoad(), c.result);
        EXPECT_EQ(WriteAll(), c.answer == ModalResult::Yes ? a : live);
        EXPECT_EQ(fs::exists(dat.DatPath()), c.answer == ModalResult::Yes);
        EXPECT_EQ(ReadFileBytes(dat.BackupPath()), a);
        // Declined, the backup is kept where no save rotates it, and the user is told.
        const bool declined = c.answer == ModalResult::No;
        ASSERT_EQ(ui.messages.size(), declined ? 2u : 1u);
        EXPECT_EQ(fs::exists(dat.BackupPath() + ".kept"), declined);
        if (declined) {
            EXPECT_EQ(ReadFileBytes(dat.BackupPath() + ".kept"), a);
            EXPECT_EQ(ui.messages[1].kind, TMsgDlgType::Information);
            EXPECT_NE(ui.messages[1].text.find("Korvane.dat.bak.kept"), std::string::npos);
        }
    }
}

TEST_F(DatFileTest, DamagedFileIsRefusedKeptAndTheBackupOffered)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    const Bytes b = StateBytes(2);
    ASSERT_TRUE(dat.Write());
    const Bytes damaged(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2));
    WriteFixtureFile(dat.DatPath(), damaged);

    const Bytes live = StateBytes(7);
    ui.Answer(ModalResult::No);
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::NoFile);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_NE(ui.messages[0].text.find("Korvane.dat.damaged"), std::string::npos);
    EXPECT_EQ(ui.messages[1].kind, TMsgDlgType::Confirmation);
    // The last message says where both are: the refused file and the backup.
    EXPECT_EQ(ui.messages[2].kind, TMsgDlgType::Information);
    EXPECT_EQ(ui.messages[2].text, "These files are kept unchanged in the folder \"" + dir.Path() +
                                       "\", where no save changes them:\n"
                                       "\"Korvane.dat.damaged\": the data file that was not read\n"
                                       "\"Korvane.dat.bak.kept\": the last backup");
    EXPECT_EQ(WriteAll(), live);
    EXPECT_EQ(dat.KeptAs(), dat.DatPath() + ".damaged");
    EXPECT_EQ(ReadFileBytes(dat.KeptAs()), damaged);
    EXPECT_FALSE(fs::exists(dat.DatPath()));

    // Saving the defaults twice rotates the backup away; the kept copies stay.
    ASSERT_TRUE(dat.Write());
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(ReadFileBytes(dat.BackupPath()), live);
    EXPECT_EQ(ReadFileBytes(dat.BackupPath() + ".kept"), a);
    EXPECT_EQ(ReadFileBytes(dat.KeptAs()), damaged);
    EXPECT_EQ(dat.KeptFiles(), (std::vector<std::string>{dat.KeptAs(), dat.BackupPath() + ".kept"}));
}

TEST_F(DatFileTest, RefusedFilesAreNeverOverwritten)
{
    TDatFile dat(dir.Path());
    WriteFixtureFile(dat.DatPath(), Bytes{1, 2, 3});
    dat.StartupLoad();
    WriteFixtureFile(dat.DatPath(), Bytes{4, 5});
    dat.StartupLoad();
    EXPECT_EQ(ReadFileBytes(dat.DatPath() + ".damaged"), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes(dat.DatPath() + ".damaged-2"), (Bytes{4, 5}));
}

TEST_F(DatFileTest, UnknownVersionIsRefusedKeptAndNothingTouched)
{
    TDatFile dat(dir.Path());
    Bytes file = StateBytes(1);
    file[5] = '1';
    file[6] = '9';  // "010019"
    WriteFixtureFile(dat.DatPath(), file);

    const Bytes live = StateBytes(8);
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::NoFile);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
    EXPECT_EQ(ui.messages[0].text,
              "Unknown file format!\nIt has been kept unchanged as \"Korvane.dat.damaged\".");
    EXPECT_EQ(WriteAll(), live);
    EXPECT_EQ(ReadFileBytes(dat.KeptAs()), file);
}

TEST_F(DatFileTest, CountOverCapacityInAFileIsRefusedAndKept)
{
    TDatFile dat(dir.Path());
    SetState(1);
    TDatSections sections = DatSections();
    sections.Register(TDatSlot::WindowSetups, {"oversized", [](TBBuffer& b) {
                                                   b.WriteInteger(9);
                                                   for (int i = 0; i < 9 * 133; ++i)
                                                       b.WriteByte(0);
                                               },
                                               nullptr});
    const Bytes file = WriteAll(sections);
    WriteFixtureFile(dat.DatPath(), file);
    const Bytes live = StateBytes(9);
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::NoFile);
    EXPECT_EQ(WriteAll(), live);
    EXPECT_EQ(ReadFileBytes(dat.KeptAs()), file);
}

TEST_F(DatFileTest, FileCopiedWithAnUpperCaseNameIsRead)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(3);
    WriteFixtureFile(dir.File("KORVANE.DAT"), a);
    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_EQ(WriteAll(), a);
}

// Saves killed for real, leftovers of earlier versions, odd files.

// Runs a save in a child process that `arm` has set up to die by SIGKILL
// at some point: no destructor and no clean-up run, as in a real crash.
void SaveKilled(TDatFile& dat, const std::function<void(TDatFile&)>& arm)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        arm(dat);
        dat.Write();
        ::_exit(0);
    }
    // A save that neither dies nor ends is killed, and the test goes on to find its leftovers.
    (void)WaitForChild(pid, kLongestAnswer);
}

void DieNow()
{
    ::kill(::getpid(), SIGKILL);
}

bool IsTemporaryName(const std::string& name)
{
    // The fixed temporary names, and those an earlier version made at random.
    return name.ends_with(".tmp") || (name.find(".tmp.") != std::string::npos && !name.ends_with(".kept"));
}

TEST_F(DatFileTest, SavesKilledAtEachStepOrByteLeaveNoTemporaryFileAfterTheNextStartAndSave)
{
    const int64_t size = static_cast<int64_t>(StateBytes(2).size());
    std::vector<std::pair<std::string, std::function<void(TDatFile&)>>> kills;
    for (TDatSaveStep step : {TDatSaveStep::TempWritten, TDatSaveStep::BackupKept, TDatSaveStep::Replaced})
        kills.emplace_back("step " + std::to_string(static_cast<int>(step)), [step](TDatFile& d) {
            d.StopAfterStep = [step](TDatSaveStep s) {
                if (s == step)
                    DieNow();
                return false;
            };
        });
    std::vector<int64_t> bytes = {0, 1, 7, size / 2, size - 1, size};
    std::mt19937 random(19);
    for (int i = 0; i < 12; ++i)
        bytes.push_back(std::uniform_int_distribution<int64_t>(0, size)(random));
    for (int64_t at : bytes)
        kills.emplace_back("byte " + std::to_string(at), [at](TDatFile& d) {
            d.PrepareWriteStream = [at](TBBuffer& out) { out.SetStopAfter(at, DieNow); };
        });

    for (bool firstSave : {false, true}) {
        for (const auto& [where, arm] : kills) {
            SCOPED_TRACE(where + (firstSave ? ", first save" : ""));
            TempDir folder;
            TDatFile dat(folder.Path());
            const Bytes a = StateBytes(1);
            if (!firstSave) {
                ASSERT_TRUE(dat.Write());
            }
            const Bytes b = StateBytes(2);
            SaveKilled(dat, arm);

            ResetProgramLists();
            ui.Clear();
            ui.defaultAnswer = ModalResult::Yes;
            TDatFile restarted(folder.Path());
            const TDatStartup start = restarted.StartupLoad();
            const Bytes loaded = WriteAll();
            // The old state or the new one; after a first save that died early, none.
            if (start == TDatStartup::NoFile) {
                EXPECT_TRUE(firstSave);
            } else {
                EXPECT_TRUE(loaded == b || (!firstSave && loaded == a));
            }
            SetState(3);
            ASSERT_TRUE(restarted.Write());
            for (const std::string& name : Listing(folder))
                EXPECT_FALSE(IsTemporaryName(name)) << name;
            EXPECT_EQ(ReadFileBytes(restarted.DatPath()), StateBytes(3));
        }
    }
}

TEST_F(DatFileTest, LeftoversOfEarlierVersionsGoAtStartUnlessTheyHoldTheOnlyCopy)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    const Bytes newer = StateBytes(2);
    // Saves that died half-way, as earlier versions named them.
    const Bytes half(newer.begin(), newer.begin() + static_cast<std::ptrdiff_t>(newer.size() / 2));
    std::mt19937 random(139);
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 139; ++i) {
        std::string ending;
        for (int k = 0; k < 6; ++k)
            ending += letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(random)];
        WriteFixtureFile(dir.File("Korvane.dat.tmp." + ending), half);
    }
    WriteFixtureFile(dir.File("Korvane.dat.bak.Q7x2Lp"), a);         // the same as "Korvane.dat": not needed
    WriteFixtureFile(dir.File("Korvane.dat.tmp.Zz9Zz9"), newer);     // complete and found nowhere else
    WriteFixtureFile(dir.File("Korvane.dat.backup"), half);          // the user's own: not ours to touch
    WriteFixtureFile(dir.File("notes.txt"), {1});

    ResetProgramLists();
    ui.Answer(ModalResult::No);  // the newer complete state is offered first
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_EQ(WriteAll(), a);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.backup", "Korvane.dat.tmp.kept",
                                                      "notes.txt"}));
    EXPECT_EQ(ReadFileBytes(dir.File("Korvane.dat.tmp.kept")), newer);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Confirmation);
    EXPECT_NE(ui.messages[0].text.find("\"Korvane.dat.tmp.Zz9Zz9\" holds a complete state"), std::string::npos);
    EXPECT_EQ(ui.messages[1].kind, TMsgDlgType::Information);
    EXPECT_NE(ui.messages[1].text.find("\"Korvane.dat.tmp.kept\": the newer state that was not loaded"),
              std::string::npos);
}

TEST_F(DatFileTest, ALeftoverAnotherSaveIsWritingStays)
{
    TDatFile dat(dir.Path());
    StateBytes(1);
    ASSERT_TRUE(dat.Write());
    // Another copy of the program, saving right now.
    WriteRecordFile(dat.DatPath(), [&](TBBuffer& other) {
        other.WriteInteger(5);
        ResetProgramLists();
        EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
        EXPECT_TRUE(fs::exists(dat.TempPath()));
        EXPECT_FALSE(dat.Write());  // refused while the other save runs, not mixed into it
    });
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), (Bytes{5, 0, 0, 0}));
}

TEST_F(DatFileTest, FifoNamedLikeTheDataFileIsRefusedAtOnce)
{
    TDatFile dat(dir.Path());
    MakeFifo(dat.DatPath());
    const Bytes live = StateBytes(4);
    TDatStartup result = TDatStartup::Loaded;
    EXPECT_TRUE(ReturnsPromptly(dat.DatPath(), [&] { result = dat.StartupLoad(); }));
    EXPECT_EQ(result, TDatStartup::NoFile);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_NE(ui.messages[0].text.find(FillArguments(GMA().GetMessage("Files", "NotAFile"), {dat.DatPath()})),
              std::string::npos);
    EXPECT_NE(ui.messages[0].text.find("Korvane.dat.damaged"), std::string::npos);
    EXPECT_EQ(WriteAll(), live);
    EXPECT_TRUE(fs::is_fifo(dat.KeptAs()));
    EXPECT_FALSE(fs::exists(dat.DatPath()));
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(ReadFileBytes(dat.DatPath()), live);
}

// Kept copies of saves that did not finish, and newer states left behind.

void SetAge(const std::string& path, int secondsAgo)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

std::string Kept(int n)
{
    return n == 1 ? "Korvane.dat.tmp.kept" : "Korvane.dat.tmp.kept-" + std::to_string(n);
}

TEST_F(DatFileTest, KeptCopiesOfUnfinishedSavesComeDownToTheNewestCompleteOne)
{
    TDatFile dat(dir.Path());
    const Bytes a = StateBytes(1);
    ASSERT_TRUE(dat.Write());
    const Bytes b = StateBytes(2);
    const Bytes c = StateBytes(3);
    const Bytes half(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2));
    // What earlier versions piled up, all older than "Korvane.dat"; the
    // newest complete one is kept-7, whatever its number.
    struct Left {
        std::string name;
        Bytes bytes;
        int age;
    };
    std::vector<Left> left = {
        {"Korvane.dat.tmp", half, 50},                // a save that died half-way, newer than all kept
        {"Korvane.dat.bak.tmp", a, 60},               // the same as "Korvane.dat"
        {"Korvane.dat.tmp.Ab12Cd", half, 70},         // an earlier version's name
        {Kept(7), c, 100},
    };
    for (int n = 1; n <= 40; ++n)
        if (n != 7)
            left.push_back({Kept(n), n % 3 == 0 ? a : b, 200 + n});
    for (const Left& l : left) {
        WriteFixtureFile(dir.File(l.name), l.bytes);
        SetAge(dir.File(l.name), l.age);
    }

    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_EQ(WriteAll(), a);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", Kept(7)}));
    EXPECT_EQ(ReadFileBytes(dir.File(Kept(7))), c);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Information);
    EXPECT_EQ(ui.messages[0].text,
              "Older copies of saves that did not finish have been removed: 39. Only the newest complete one is kept.");

    // Told once: the next start says nothing and keeps the one copy.
    ui.Clear();
    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", Kept(7)}));

    // A newer complete leftover found nowhere else replaces it.
    const Bytes d = StateBytes(4);
    WriteFixtureFile(dat.TempPath(), d);
    SetAge(dat.TempPath(), 30);
    SetAge(dat.DatPath(), 20);  // saved after it: no offer
    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"Korvane.dat", Kept(1)}));
    EXPECT_EQ(ReadFileBytes(dir.File(Kept(1))), d);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("\"" + Kept(1) + "\": a save that did not finish"), std::string::npos);
    EXPECT_NE(ui.messages[0].text.find("have been removed: 1."), std::string::npos);
}

// Saves state 1, then state 2 by a save that died once the backup was kept:
// state 2 is left whole in the temporary file. The two states' bytes.
std::pair<Bytes, Bytes> LeaveANewerStateInTheTemporaryFile(TDatFile& dat)
{
    const Bytes a = StateBytes(1);
    EXPECT_TRUE(dat.Write());
    const Bytes b = StateBytes(2);
    dat.StopAfterStep = [](TDatSaveStep s) { return s == TDatSaveStep::BackupKept; };
    EXPECT_TRUE(dat.Write());
    dat.StopAfterStep = {};
    return {a, b};
}

// Answers Yes to an offer after taking the offered file away, as another
// program might meanwhile; every message still reaches `ui`.
class TakesTheOfferAway final : public IMessageSink {
public:
    TakesTheOfferAway(std::string file, ScriptedResponder& ui) : m_file(std::move(file)), m_ui(ui)
    {
        SetMessageSink(this);
    }
    ~TakesTheOfferAway() override { SetMessageSink(&m_ui); }
    int ShowMessage(const MessageRequest& request) override
    {
        if (request.kind == TMsgDlgType::Confirmation) {
            fs::remove(m_file);
            m_ui.Answer(ModalResult::Yes);
        }
        return m_ui.ShowMessage(request);
    }
    void ShowPlainError(const std::string& text) override { m_ui.ShowPlainError(text); }

private:
    std::string m_file;
    ScriptedResponder& m_ui;
};

// A newer state or a restore whose file is gone when the user says Yes is
// said to be gone, in the user's language, not taken for a missing folder.
// The restore is said as failed: the state read is kept from the open file
// where the next start offers it again, and the start ends.
TEST_F(DatFileTest, AnOfferedFileTakenAwayBeforeTheYesIsSaidToBeGone)
{
    for (bool datThere : {true, false}) {
        for (int language : {0, 1}) {
            SCOPED_TRACE(std::string(datThere ? "a newer state" : "a restore") + (language == 0 ? ", German" : ", English"));
            TempDir folder;
            TDatFile dat(folder.Path());
            const auto [a, b] = LeaveANewerStateInTheTemporaryFile(dat);
            if (datThere)
                SetAge(dat.DatPath(), 10);
            else
                fs::remove(dat.DatPath());

            ResetProgramLists();
            GMA().SetCurrentLanguage(language);
            ui.Clear();
            {
                TakesTheOfferAway user(dat.TempPath(), ui);
                EXPECT_EQ(dat.StartupLoad(), datThere ? TDatStartup::Loaded : TDatStartup::Blocked);
            }
            const std::string kept = FillArguments(GMA().GetMessage("DatFile", "NotRestored"),
                                                   {"", "Korvane.dat.tmp", "Korvane.dat", Kept(1)});
            GMA().SetCurrentLanguage(1);
            ASSERT_GE(ui.messages.size(), 2u);
            const std::string said = ui.messages[1].text;
            EXPECT_EQ(ui.messages[1].kind, TMsgDlgType::Error);
            EXPECT_NE(said.find("\"" + dat.TempPath() + "\" " + (language == 0 ? "ist nicht mehr" : "is no longer")),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("\"" + dat.DatPath() + "\""), std::string::npos) << said;
            EXPECT_EQ(said.find(language == 0 ? "Ordner" : "folder"), std::string::npos) << said;
            if (datThere) {
                // The data file's state is loaded.
                EXPECT_EQ(WriteAll(), a);
                continue;
            }
            EXPECT_EQ(dat.EndText(), said);
            EXPECT_NE(said.find(kept.substr(1)), std::string::npos) << said;
            EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Korvane.dat.bak", Kept(1)}));
            EXPECT_EQ(ReadFileBytes(folder.File(Kept(1))), b);

            // Offered again, it is restored.
            ResetProgramLists();
            ui.Clear();
            ui.Answer(ModalResult::Yes);
            TDatFile again(folder.Path());
            EXPECT_EQ(again.StartupLoad(), TDatStartup::Restored);
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{FillArguments(GMA().GetMessage("DatFile", "Restore"),
                                                                         {"Korvane.dat", Kept(1)})});
            EXPECT_EQ(WriteAll(), b);
            EXPECT_EQ(ReadFileBytes(again.DatPath()), b);
            EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak"}));
            EXPECT_EQ(ReadFileBytes(again.BackupPath()), a);
        }
    }
}

TEST_F(DatFileTest, ANewerCompleteStateIsOfferedAndLoadedWithTheOldFileAsBackup)
{
    // The save died after its new file was whole: left as the temporary
    // file, or kept by an earlier start-up that did not offer it.
    for (bool keptBefore : {false, true}) {
        for (int answer : {ModalResult::Yes, ModalResult::No}) {
            SCOPED_TRACE(std::string(keptBefore ? "kept before" : "temporary file") +
                         (answer == ModalResult::Yes ? ", Yes" : ", No"));
            TempDir folder;
            TDatFile dat(folder.Path());
            const auto [a, b] = LeaveANewerStateInTheTemporaryFile(dat);
            const std::string left = keptBefore ? folder.File(Kept(1)) : dat.TempPath();
            if (keptBefore)
                fs::rename(dat.TempPath(), left);
            SetAge(dat.DatPath(), 10);

            ResetProgramLists();
            ui.Clear();
            ui.Answer(answer);
            const bool yes = answer == ModalResult::Yes;
            EXPECT_EQ(dat.StartupLoad(), yes ? TDatStartup::Restored : TDatStartup::Loaded);
            ASSERT_GE(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Confirmation);
            EXPECT_EQ(ui.messages[0].text, "\"" + fs::path(left).filename().string() +
                                               "\" holds a complete state saved after the data file \"Korvane.dat\". "
                                               "Load this newer state? \"Korvane.dat\" is then kept as the backup "
                                               "\"Korvane.dat.bak\".");
            EXPECT_EQ(WriteAll(), yes ? b : a);
            EXPECT_EQ(ReadFileBytes(dat.DatPath()), yes ? b : a);
            EXPECT_EQ(ReadFileBytes(dat.BackupPath()), a);
            if (yes) {
                EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak"}));
                EXPECT_EQ(ui.messages.size(), 1u);
            } else {
                EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Korvane.dat", "Korvane.dat.bak", Kept(1)}));
                EXPECT_EQ(ReadFileBytes(folder.File(Kept(1))), b);
                // Told of the kept copy only when it was kept now.
                EXPECT_EQ(ui.messages.size(), keptBefore ? 1u : 2u);
            }
        }
    }
}

// With the data file damaged or missing, the newest complete state a killed
// save left is offered first wherever it stands (at the temporary name, in
// a private folder of the user's, or kept by an earlier start), where it is
// newer than the backup; the backup after it, where the user says No. Yes
// puts it at the name, and nothing of the killed save is left beside it.
TEST_F(DatFileTest, ADamagedOrMissingDataFileOffersTheNewestStateAKilledSaveLeftWhereverItIs)
{
    const std::string privateFolder = "Korvane.dat.tmp.Ab3xY9";
    const std::string inPrivate = privateFolder + "/Korvane.dat.tmp";
    struct Case {
        std::string left;        // where the killed save's state stands
        bool damaged;            // else missing
        bool backup;
        bool older;              // the state left is older than the backup
        std::vector<int> answers;
        char offeredFirst;       // 'l' the state left, 'b' the backup
        int loaded;              // 3 the state left, 1 the backup's, 0 none
        std::vector<std::string> listing;
    };
    const std::string dat = "Korvane.dat", bak = "Korvane.dat.bak", damaged = "Korvane.dat.damaged";
    const int yes = ModalResult::Yes, no = ModalResult::No;
    const std::vector<Case> cases = {
        {"Korvane.dat.tmp", true, false, false, {yes}, 'l', 3, {dat, damaged}},
        {inPrivate, true, false, false, {yes}, 'l', 3, {dat, damaged}},
        {Kept(1), true, false, false, {yes}, 'l', 3, {dat, damaged}},
        {"Korvane.dat.tmp", false, true, false, {yes}, 'l', 3, {dat, bak}},
        {inPrivate, true, true, false, {yes}, 'l', 3, {dat, bak, damaged}},
        {inPrivate, false, true, false, {yes}, 'l', 3, {dat, bak}},
        {Kept(1), false, true, false, {yes}, 'l', 3, {dat, bak}},
        // Declined, it is kept, and the backup is offered.
        {inPrivate, true, true, false, {no, yes}, 'l', 1, {dat, bak, damaged, Kept(1)}},
        {Kept(1), false, true, false, {no, no}, 'l', 0, {bak, "Korvane.dat.bak.kept", Kept(1)}},
        // Older than the backup: the backup is the newest complete state.
        {Kept(1), true, true, true, {yes}, 'b', 1, {dat, bak, damaged, Kept(1)}},
        {inPrivate, false, true, true, {yes}, 'b', 1, {dat, bak, Kept(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + (c.damaged ? ", damaged" : ", missing") + (c.backup ? ", a backup" : ", no backup") +
                     (c.older ? ", older" : "") + ", answers " + std::to_string(c.answers.size()));
        TempDir folder;
        TDatFile saved(folder.Path());
        const Bytes a = StateBytes(1);
        ASSERT_TRUE(saved.Write());
        const Bytes b = StateBytes(2);
        ASSERT_TRUE(saved.Write());
        const Bytes left = StateBytes(3);
        if (c.left == inPrivate) {
            ASSERT_TRUE(fs::create_directory(folder.File(privateFolder)));
            fs::permissions(folder.File(privateFolder), fs::perms(0700));
        }
        WriteFixtureFile(folder.File(c.left), left);
        SetAge(folder.File(c.left), c.older ? 40 : 10);
        SetAge(folder.File(bak), 30);
        SetAge(folder.File(dat), 20);
        if (!c.backup)
            fs::remove(folder.File(bak));
        const Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2));
        if (c.damaged)
            WriteFixtureFile(folder.File(dat), cut);
        else
            fs::remove(folder.File(dat));

        ResetProgramLists();
        const Bytes defaults = WriteAll();
        ui.Clear();
        if (c.damaged)
            ui.Answer(ModalResult::OK);  // the refusal
        for (int answer : c.answers)
            ui.Answer(answer);
        TDatFile started(folder.Path());
        EXPECT_EQ(started.StartupLoad(), c.loaded == 0 ? TDatStartup::NoFile : TDatStartup::Restored);
        std::vector<std::string> asked;
        for (const auto& m : ui.messages)
            if (m.kind == TMsgDlgType::Confirmation)
                asked.push_back(m.text);
        const auto restore = [&](const std::string& from) {
            return FillArguments(GMA().GetMessage("DatFile", "Restore"),
                                 {"Korvane.dat", from == inPrivate ? folder.File(from) : from});
        };
        std::vector<std::string> expected = {restore(c.offeredFirst == 'l' ? c.left : bak)};
        if (c.answers.size() > 1)
            expected.push_back(restore(bak));
        EXPECT_EQ(asked, expected);
        const Bytes& state = c.loaded == 3 ? left : c.loaded == 1 ? a : defaults;
        EXPECT_EQ(WriteAll(), state);
        // The listing says which files stand; those expected hold these bytes.
        EXPECT_EQ(Listing(folder), c.listing);
        const auto holds = [&](const std::string& name, const Bytes& bytes) {
            if (fs::exists(folder.File(name))) {
                EXPECT_EQ(ReadFileBytes(folder.File(name)), bytes) << name;
            }
        };
        if (c.loaded != 0)
            holds(dat, state);
        if (c.backup)
            holds(bak, a);
        if (c.damaged)
            holds(damaged, cut);
        // Not loaded, the state left is the one kept copy of an unfinished save.
        if (c.loaded != 3)
            holds(Kept(1), left);
    }
}

TEST_F(DatFileTest, AKilledSaveLoopLeavesAtMostTwoFilesBesideTheDataFile)
{
    TDatFile dat(dir.Path());
    StateBytes(1);
    ASSERT_TRUE(dat.Write());
    std::mt19937 random(44);
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Saves of ever new states until killed.
            for (int id = 1;; ++id) {
                SetState(2 + (id + kill) % 5);
                dat.Write();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(2000, 40000)(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        ResetProgramLists();
        ui.Clear();
        ui.defaultAnswer = kill % 2 == 0 ? ModalResult::Yes : ModalResult::No;
        const TDatStartup start = dat.StartupLoad();
        EXPECT_NE(start, TDatStartup::NoFile);
        std::vector<std::string> names = Listing(dir);
        EXPECT_LE(names.size(), 3u);
        for (const std::string& name : names)
            EXPECT_TRUE(name == "Korvane.dat" || name == "Korvane.dat.bak" || name == Kept(1)) << name;
    }
}

TEST_F(DatFileTest, SomethingAtTheTemporaryNameIsNamedWhenItBlocksSaving)
{
    TDatFile dat(dir.Path());
    StateBytes(1);
    ASSERT_TRUE(dat.Write());
    fs::create_directory(dat.TempPath());
    WriteFixtureFile(dat.TempPath() + "/note.txt", {1});

    std::string error;
    EXPECT_FALSE(dat.Write(&error));
    EXPECT_NE(error.find("\"" + dat.DatPath() + "\" could not be written: \"" + dat.TempPath() + "\" stands where"),
              std::string::npos)
        << error;
    EXPECT_TRUE(dat.WriteAndReport() == false);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(dat.TempPath()), std::string::npos);

    // Start-up says so too, and leaves the folder alone.
    ui.Clear();
    ResetProgramLists();
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Warning);
    EXPECT_EQ(ui.messages[0].text, "\"" + dat.TempPath() +
                                       "\" stands where the data file is first written when it is saved. No save can "
                                       "succeed while it is there. Please remove or rename it.");
    EXPECT_TRUE(fs::exists(dat.TempPath() + "/note.txt"));
}
// A save through the user's link that died after its new file was whole
// left it beside the file the link leads to, in another folder or in the
// same one under another name: the next start offers it there, and the
// link stays.
TEST_F(DatFileTest, ANewerStateLeftBesideALinkedDataFileIsOffered)
{
    struct Case {
        const char* what;
        const char* folder;   // where the file the link leads to is, "" the program folder
        const char* target;   // what the link says
        const char* file;
    };
    const Case cases[] = {
        {"another folder", "share", "../share/Korvane.dat", "Korvane.dat"},
        {"the same folder", "", "club.dat", "club.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string home = dir.File(std::string("home ") + c.what);
        ASSERT_TRUE(fs::create_directory(home));
        const std::string folder = *c.folder ? dir.File(c.folder) : home;
        fs::create_directory(folder);
        const std::string file = folder + "/" + c.file;
        WriteFixtureFile(file, {});
        ASSERT_EQ(::symlink(c.target, (home + "/Korvane.dat").c_str()), 0);
        TDatFile dat(home);
        const auto [a, b] = LeaveANewerStateInTheTemporaryFile(dat);
        ASSERT_TRUE(fs::exists(file + ".tmp"));
        SetAge(file, 10);

        ResetProgramLists();
        ui.Clear();
        ui.Answer(ModalResult::Yes);
        TDatFile started(home);
        EXPECT_EQ(started.StartupLoad(), TDatStartup::Restored);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Confirmation);
        EXPECT_EQ(WriteAll(), b);
        EXPECT_TRUE(fs::is_symlink(home + "/Korvane.dat"));
        EXPECT_EQ(ReadFileBytes(file), b);
        EXPECT_EQ(ReadFileBytes(file + ".bak"), a);
        EXPECT_FALSE(fs::exists(file + ".tmp"));
    }
}

// A data file found under its name in another case is the one saved: no
// second data file beside it.
TEST_F(DatFileTest, AFileFoundInAnotherCaseIsTheOneSaved)
{
    const Bytes a = StateBytes(1);
    WriteFixtureFile(dir.File("KORVANE.DAT"), a);
    TDatFile dat(dir.Path());
    ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    const Bytes b = StateBytes(2);
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(ReadFileBytes(dir.File("KORVANE.DAT")), b);
    EXPECT_EQ(ReadFileBytes(dir.File("KORVANE.DAT.bak")), a);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"KORVANE.DAT", "KORVANE.DAT.bak"}));
}

// The folder the data file was read from is where it is saved, however its
// name changes meanwhile: another member who moves it away and puts a link
// to a folder of their own in its place gets nothing, and the save lands
// in the folder where it is now. The same for a folder on the way the
// user's link leads.
TEST_F(DatFileTest, TheFolderReadIsTheFolderSavedWhateverStandsAtItsNameNow)
{
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "a folder the user's link leads through" : "the program folder");
        const std::string top = dir.File(viaLink ? "linked" : "plain");
        const std::string program = top + "/club/data";
        const std::string swapped = viaLink ? top + "/real/sub" : program;
        const std::string theirs = top + "/theirs";
        fs::create_directories(program);
        fs::create_directories(swapped);
        fs::create_directories(theirs);
        if (viaLink) {
            ASSERT_EQ(::symlink("../../real/sub/club.dat", (program + "/Korvane.dat").c_str()), 0);
        }
        const std::string file = swapped + (viaLink ? "/club.dat" : "/Korvane.dat");
        const Bytes a = StateBytes(1);
        TDatFile first(program);
        ASSERT_TRUE(first.Write());
        ResetProgramLists();

        TDatFile dat(program);
        ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
        fs::rename(swapped, swapped + ".moved");
        ASSERT_EQ(::symlink(theirs.c_str(), swapped.c_str()), 0);
        const Bytes b = StateBytes(2);
        ASSERT_TRUE(dat.Write());
        EXPECT_TRUE(fs::is_empty(theirs));
        const std::string moved = swapped + ".moved/" + fs::path(file).filename().string();
        EXPECT_EQ(ReadFileBytes(moved), b);
        EXPECT_EQ(ReadFileBytes(moved + ".bak"), a);
    }
}

// A data file that is there but can't be read (no permission, a passing
// I/O error) is not damaged: the user is told so, naming it, and nothing is
// renamed, offered or loaded.
TEST_F(DatFileTest, AFileThatCanNotBeReadIsSaidSoAndNothingIsRenamed)
{
    const Bytes good = StateBytes(1);
    for (const bool permission : {false, true}) {
        SCOPED_TRACE(permission ? "no permission to read" : "an I/O error");
        const std::string folder = dir.File(permission ? "no permission" : "input error");
        ASSERT_TRUE(fs::create_directory(folder));
        fs::permissions(folder, fs::perms(0755));
        fs::permissions(dir.Path(), fs::perms(0755));
        WriteFixtureFile(folder + "/Korvane.dat.bak", good);
        if (permission) {
            WriteFixtureFile(folder + "/Korvane.dat", good);
            fs::permissions(folder + "/Korvane.dat", fs::perms(::geteuid() == 0 ? 0600 : 0));
        } else {
            // Reading a process's memory where nothing is mapped fails as a disk would.
            ASSERT_EQ(::symlink("/proc/self/mem", (folder + "/Korvane.dat").c_str()), 0);
        }
        const std::vector<std::string> before = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(folder))
                names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        }();
        const auto start = [&] {
            SetState(2);
            const Bytes live = WriteAll();
            ui.Clear();
            TDatFile dat(folder);
            const TDatStartup result = dat.StartupLoad();
            std::string said = result == TDatStartup::Unreadable ? "unreadable" : "read";
            for (const auto& m : ui.messages)
                said += "\n" + m.text;
            return said + (WriteAll() == live ? "\nnothing loaded" : "\nloaded");
        };
        const std::string key = permission ? "NoReadPermission" : "ReadIOError";
        const std::string reason = FillArguments(GMA().GetMessage("Files", key), {folder + "/Korvane.dat"});
        const std::string expected =
            "unreadable\n" + FillArguments(GMA().GetMessage("DatFile", "Unreadable"), {reason}) + "\nnothing loaded";
        if (permission && ::geteuid() == 0) {
            const auto [status, said] = RunAsUser(65534, 65534, 022, start);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(said, expected);
        } else {
            EXPECT_EQ(start(), expected);
        }
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(folder))
            after.push_back(e.path().filename().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

// One program per data file: two programs on one file (through a link of
// either, either way round) never both run; programs on two files of one
// folder both do, and so do two on the names of a hard link, which the
// first save makes two files anyway.
TEST_F(DatFileTest, TheHoldIsOnTheDataFileNotOnItsFolder)
{
    const std::string share = dir.File("share");
    ASSERT_TRUE(fs::create_directory(share));
    WriteFixtureFile(share + "/a.dat", {1});
    WriteFixtureFile(share + "/b.dat", {2});
    WriteFixtureFile(share + "/Korvane.dat", {3});
    const auto folderLinkingTo = [&](const std::string& name, const std::string& target) {
        const std::string folder = dir.File(name);
        EXPECT_TRUE(fs::create_directory(folder));
        EXPECT_EQ(::symlink(target.c_str(), (folder + "/Korvane.dat").c_str()), 0);
        return folder;
    };
    const std::string progA = folderLinkingTo("progA", "../share/a.dat");
    const std::string progB = folderLinkingTo("progB", "../share/b.dat");
    const std::string alsoA = folderLinkingTo("alsoA", share + "/a.dat");
    const std::string toShare = folderLinkingTo("toShare", "../share/Korvane.dat");
    // A hard link under another name.
    const std::string hardA = dir.File("hardA");
    ASSERT_TRUE(fs::create_directory(hardA));
    ASSERT_EQ(::link((share + "/a.dat").c_str(), (hardA + "/Korvane.dat").c_str()), 0);

    TDatFileHold a;
    ASSERT_TRUE(a.Take(TDatFile(progA).Place()));
    TDatFileHold b;
    EXPECT_TRUE(b.Take(TDatFile(progB).Place()));
    TDatFileHold inShare;
    EXPECT_TRUE(inShare.Take(TDatFile(share).Place()));
    TDatFileHold hard;
    EXPECT_TRUE(hard.Take(TDatFile(hardA).Place()));
    // The same files once more, through links and without.
    for (const std::string& folder : {progA, alsoA, progB, toShare, share}) {
        SCOPED_TRACE(folder);
        TDatFileHold again;
        EXPECT_FALSE(again.Take(TDatFile(folder).Place()));
    }
    // Another user of the computer is refused too, named: a member of the
    // data file's group, and one who may only read the data file and may not
    // write the folder. Once nobody holds the file, the latter starts
    // without a lock, and every save of theirs is refused, as they may only
    // read it.
    if (::geteuid() == 0) {
        constexpr gid_t kMembers = 65534;
        fs::permissions(dir.Path(), fs::perms(0755));
        ASSERT_EQ(::chown(share.c_str(), 0, kMembers), 0);
        ASSERT_EQ(::chmod(share.c_str(), 02775), 0);
        ASSERT_EQ(::chown((share + "/Korvane.dat").c_str(), 0, kMembers), 0);
        ASSERT_EQ(::chmod((share + "/Korvane.dat").c_str(), 0664), 0);
        inShare.Release();
        fs::remove(share + "/Korvane.dat.lock");
        std::optional<TDatFile> holder(std::in_place, share);
        ASSERT_TRUE(holder->TakeHold());
        const auto startAs = [&](uid_t uid, gid_t gid) {
            const auto [status, said] = test::RunAsUser(uid, gid, 022, [&] {
                TDatFile other(share);
                if (!other.TakeHold())
                    return other.HoldRefusalText();
                std::string error;
                return std::string("taken|") + (other.Write(&error) ? "saved" : error);
            });
            EXPECT_EQ(status, 0);
            return said;
        };
        const std::string inUse =
            FillArguments(GMA().GetMessage("DatFile", "InUseByUser"), {share + "/Korvane.dat", "root"});
        EXPECT_EQ(startAs(65534, kMembers), inUse);
        EXPECT_EQ(startAs(65533, 65533), inUse);
        holder.reset();
        EXPECT_EQ(startAs(65533, 65533),
                  "taken|" + FillArguments(GMA().GetMessage("Files", "OnlyReadable"), {share + "/Korvane.dat"}));
    }
}

// The lock beside the data file is the data file's to take: made with its
// mode without everyone's bits, so no one who may not open the data file
// can keep its program off it.
TEST_F(DatFileTest, TheLockFileHasTheDataFilesModeWithoutEveryonesBits)
{
    for (const mode_t mode : {0644, 0664, 0600}) {
        SCOPED_TRACE(mode);
        const std::string folder = dir.File("mode" + std::to_string(mode));
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_TRUE(TDatFile(folder).Write());
        ASSERT_EQ(::chmod((folder + "/Korvane.dat").c_str(), mode), 0);
        TDatFile dat(folder);
        ASSERT_TRUE(dat.TakeHold());
        struct stat st {};
        ASSERT_EQ(::stat((folder + "/Korvane.dat.lock").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode & 0770);
    }
}

// Two programs at their first start in one folder at one moment: the one
// that takes the hold first makes the data file; the other ends, saying the
// file is another program's. Where a second got past the hold all the same
// (the first's lock file removed meanwhile), the first sees its lock gone
// before it saves: it never writes over the second's file and ends, and the
// second holds what it made.
TEST_F(DatFileTest, OfTwoFirstStartsAtOneMomentTheSecondNeverWritesOverTheFirstsFile)
{
    TDatFile first(dir.Path());
    TDatFile second(dir.Path());
    ASSERT_TRUE(first.TakeHold());
    EXPECT_FALSE(second.TakeHold());
    EXPECT_EQ(second.HoldRefusalText(), FillArguments(GMA().GetMessage("DatFile", "InUse"), {second.DatPath()}));
    ASSERT_EQ(first.StartupLoad(), TDatStartup::NoFile);
    fs::remove(dir.File("Korvane.dat.lock"));
    TDatFile past(dir.Path());
    ASSERT_EQ(past.StartupLoad(), TDatStartup::NoFile);
    ASSERT_TRUE(past.WriteFirstStart());
    const std::vector<uint8_t> made = ReadFileBytes(past.DatPath());
    struct stat st {};
    ASSERT_EQ(::stat(past.DatPath().c_str(), &st), 0);
    ui.Clear();
    EXPECT_FALSE(first.WriteFirstStart());
    EXPECT_EQ(first.EndText(), FillArguments(GMA().GetMessage("DatFile", "InUse"), {first.DatPath()}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, first.EndText());
    struct stat now {};
    ASSERT_EQ(::stat(past.DatPath().c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, st.st_ino);
    EXPECT_EQ(ReadFileBytes(past.DatPath()), made);
    // The second holds what it made: a third program is refused.
    EXPECT_FALSE(TDatFile(dir.Path()).TakeHold());
}

// The same while the first is still writing its file: the second, refused
// as the temporary name is being written, ends too and makes no file.
TEST_F(DatFileTest, AFirstStartWhileAnotherIsMakingTheDataFileEnds)
{
    TDatFile second(dir.Path());
    ASSERT_TRUE(second.TakeHold());
    ASSERT_EQ(second.StartupLoad(), TDatStartup::NoFile);
    const int making = ::open(second.TempPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(making, 0);
    ASSERT_EQ(::flock(making, LOCK_EX), 0);
    ui.Clear();
    EXPECT_FALSE(second.WriteFirstStart());
    EXPECT_EQ(second.EndText(), FillArguments(GMA().GetMessage("DatFile", "InUse"), {second.DatPath()}));
    EXPECT_FALSE(fs::exists(second.DatPath()));
    ::close(making);
}

TEST_F(DatFileTest, ReadingTellsItsProgressUpToTheWholeFile)
{
    TDatFile dat(dir.Path());
    StateBytes(2);
    ASSERT_TRUE(dat.Write());
    const auto size = static_cast<int64_t>(fs::file_size(dat.DatPath()));
    std::vector<std::pair<int64_t, int64_t>> seen;
    dat.Progress = [&](int64_t done, int64_t total) { seen.emplace_back(done, total); };
    dat.ReadFile(dat.DatPath());
    ASSERT_FALSE(seen.empty());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, size);
        if (i > 0) {
            EXPECT_GE(seen[i].first, seen[i - 1].first);
        }
    }
    EXPECT_EQ(seen.back().first, size);
}

} // namespace DatFileTest
