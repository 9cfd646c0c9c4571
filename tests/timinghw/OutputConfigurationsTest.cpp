// Output configurations: the slot table's defaults and the section and
// ".koc" layouts on bytes written from the format description, the old
// 85-signal layout, the list, the editors' accessors and the pin-usage text.
#include "timinghw/TimingOutputSetupData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TimingHwFixture.h"
#include "core/FileRead.h"
#include "support/ByteBuilder.h"
#include "core/BBuffer.h"
#include "core/Errors.h"
#include "support/ScriptedResponder.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

namespace kv::test {
namespace OutputConfigurationsTest {

using Bytes = std::vector<uint8_t>;
using G = TOutputGroup;

// The three port addresses of the three-slot groups, in slot order; the report prints them in
// decimal, 0x378 as 888 and 0x278 as 634.
constexpr int32_t kLpt1 = 0x378;
constexpr int32_t kLpt2 = 0x278;
constexpr int32_t kLpt3 = 0x3BC;

// One signal record is 13 bytes: a one-byte flag, then the port and the duration as four-byte
// integers, then the four masks. The duration therefore sits at bytes 5 to 8 of its record.
void Signal(ByteBuilder& b, bool active, int32_t port, int32_t duration, uint8_t ds, uint8_t cs, uint8_t dc,
            uint8_t cc)
{
    b.Bool(active).I(port).I(duration).B(ds).B(cs).B(dc).B(cc);
}

// A three-slot group whose first output may be active with masks.
void Outputs(ByteBuilder& b, bool firstActive, uint8_t ds, uint8_t cs, uint8_t dc, uint8_t cc)
{
    Signal(b, firstActive, kLpt1, 0, ds, cs, dc, cc);
    Signal(b, false, kLpt2, 0, 0, 0, 0, 0);
    Signal(b, false, kLpt3, 0, 0, 0, 0, 0);
}

// Writes one record per lane on the first port. lowBits gives lanes 1 to 4 the masks 0x01, 0x02,
// 0x04 and 0x08 and repeats them for lanes 5 to 8. highBits does the same with 0x10 to 0x80, and
// lowBits wins when both are set.
void Lanes(ByteBuilder& b, int lanes, bool active, int32_t duration, bool lowBits = false, bool highBits = false)
{
    for (int lane = 0; lane < lanes; ++lane) {
        uint8_t ds = 0;
        if (highBits)
            ds = static_cast<uint8_t>(0x10 << (lane % 4));
        if (lowBits)
            ds = static_cast<uint8_t>(0x01 << (lane % 4));
        Signal(b, active, kLpt1, duration, ds, 0, 0, 0);
    }
}

// The 141 signals of a new configuration, group by group as the slot table gives them.
Bytes DefaultSignals()
{
    // Counted in slots: 18 for the six three-slot groups, lights ending at 23, jump start 24-31,
    // start/finish 32-39, split times 40-63, track call 64-77 including its begin and end, then
    // eight lane groups of 8 covering 78 to 141.
    ByteBuilder b;
    for (int32_t port : {kLpt1, kLpt2, kLpt3})
        Signal(b, true, port, 0, 0x00, 0x0A, 0xFF, 0xF5);   // program start
    for (int32_t port : {kLpt1, kLpt2, kLpt3})
        Signal(b, false, port, 0, 0, 0, 0, 0);               // program end
    Outputs(b, true, 0x00, 0x02, 0xF0, 0x00);                // before timing
    Outputs(b, true, 0xF0, 0x00, 0x00, 0x02);                // after timing
    Outputs(b, true, 0x00, 0x00, 0x00, 0x02);                // race start
    Outputs(b, true, 0xF0, 0x02, 0x00, 0x00);                // race end
    for (uint8_t ds : {0x01, 0x02, 0x04, 0x08, 0x00})
        Signal(b, true, kLpt1, 0, ds, 0, 0, 0);              // lights
    Lanes(b, 8, true, 0, false, true);                       // jump start
    Lanes(b, 8, false, 500);                                 // start/finish
    Lanes(b, 24, false, 500);                                // split times
    Outputs(b, true, 0xF0, 0x02, 0x00, 0x00);                // track call begin
    Lanes(b, 8, false, 0);                                   // track call
    Outputs(b, true, 0x00, 0x00, 0x00, 0x02);                // track call end
    Lanes(b, 8, false, 500);                                 // personal best
    Lanes(b, 8, false, 500);                                 // fast lap
    Lanes(b, 8, false, 500);                                 // lap record
    Lanes(b, 8, false, 0, true);                             // lane
    Lanes(b, 8, false, 0);                                   // low fuel
    Lanes(b, 8, true, 0, false, true);                       // out of fuel
    Lanes(b, 8, false, 0);                                   // refuel wait
    Lanes(b, 8, false, 0);                                   // refuel
    return b.V();
}

// An old record of 85 signals, each told apart by its port (1000 + position).
Bytes OldSignals()
{
    ByteBuilder b;
    // Even positions are active, and the duration and first mask also carry the position, so a
    // record read into the wrong slot shows up in any of these fields.
    for (int i = 0; i < kOldOutputSlotCount; ++i)
        Signal(b, i % 2 == 0, 1000 + i, i, static_cast<uint8_t>(i), 0, 0, 0);
    return b.V();
}

// The old flag picks the 85-signal reader; the end-of-buffer check catches a reader that takes too
// few or too many bytes.
TTimingOutputConfiguration LoadConfig(const Bytes& bytes, bool old = false)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    TTimingOutputConfiguration c;
    if (old)
        c.LoadFromBufferOld(b);
    else
        c.LoadFromBuffer(b);
    EXPECT_TRUE(b.AtEnd());
    return c;
}

class OutputConfigurationsTest : public TimingHwTest {};

TEST_F(OutputConfigurationsTest, NewConfigurationHasTheSlotTableDefaults)
{
    TTimingOutputConfiguration c;
    c.Name = "Club";
    const Bytes signals = DefaultSignals();
    // The name is followed by 141 records of 13 bytes each.
    ASSERT_EQ(signals.size(), 141u * 13u);
    ByteBuilder expected;
    expected.S("Club").Add(signals);
    EXPECT_EQ(Written([&c](TBBuffer& b) { c.SaveToBuffer(b); }), expected.V());
    // Loading the expected bytes must give back an equal configuration.
    EXPECT_EQ(LoadConfig(expected.V()), c);
}

TEST_F(OutputConfigurationsTest, SlotsAndCaptions)
{
    struct Case {
        int slot;
        const char* caption;
    };
    // Slots count from 1. Split time s on lane l is slot 39 + 8(s-1) + l, so SplitTimeSlot(2,3) is
    // 50; refuel wait lane 1 comes after low fuel and out of fuel, at 126.
    const Case cases[] = {
        {1, "Program start"},         {6, "Program end"},
        {21, "Light setup 3"},        {31, "Jump start Lane 8"},
        {40, "Split time 1 Lane 1"},  {45, "Split time 1 Lane 6"},
        {60, "Split time 3 Lane 5"},  {67, "Track Call Lane 1"},
        {77, "Track Call end"},       {102, "Lane Lane 1"},
        {141, "Refuel Lane 8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputSlotCaption(c.slot), c.caption) << c.slot;
    EXPECT_EQ(SplitTimeSlot(2, 3), 50);
    EXPECT_EQ(OutputSlot(G::RefuelWait, 1), 126);
    // There are only five light slots, so light 6 is out of range, as is slot 142.
    EXPECT_THROW(OutputSlot(G::LightSetup, 6), ERangeError);
    EXPECT_THROW(OutputSlotCaption(142), ERangeError);
}

TEST_F(OutputConfigurationsTest, OldLayoutCopiesLanesOneToFourToFiveToEight)
{
    ByteBuilder record;
    record.S("Old club").Add(OldSignals());
    const TTimingOutputConfiguration c = LoadConfig(record.V(), true);
    EXPECT_EQ(c.Name, "Old club");
    // Old positions: 0-17 outputs, 18-22 lights, 23-26 jump start, 27-30
    // start/finish, 31-42 split times, 43-45 track call begin, 46-49 track
    // call, 50-52 track call end, then 4 lanes each of personal best, fast
    // lap, lap record, lane, low fuel, out of fuel, refuel wait, refuel.
    EXPECT_EQ(c.Signal(1).Port, 1000);
    EXPECT_EQ(c.Signal(18).Port, 1017);
    EXPECT_EQ(c.Signal(23).Port, 1022);
    struct LaneGroup {
        G group;
        int oldFirst;
    };
    const LaneGroup groups[] = {{G::JumpStart, 23}, {G::SF, 27},       {G::TrackCall, 46},
                                {G::PersBest, 53},  {G::FastLap, 57},  {G::LapRecord, 61},
                                {G::Lane, 65},      {G::LowFuelWarning, 69}, {G::OutOfFuel, 73},
                                {G::RefuelWait, 77}, {G::Refuel, 81}};
    // New lanes 1 to 4 come from four consecutive old positions, and lanes 5 to 8 are copies of
    // lanes 1 to 4; for example, start/finish lane 6 equals lane 2.
    for (const LaneGroup& g : groups)
        for (int lane = 1; lane <= 4; ++lane) {
            EXPECT_EQ(c.Signal(g.group, lane).Port, 1000 + g.oldFirst + lane - 1) << static_cast<int>(g.group);
            EXPECT_EQ(c.Signal(g.group, lane + 4), c.Signal(g.group, lane)) << static_cast<int>(g.group);
        }
    for (int split = 1; split <= 3; ++split)
        for (int lane = 1; lane <= 4; ++lane) {
            // Old split time s on lane l sits at position 31 + 4(s-1) + l - 1, so split 2 lane 1
            // has port 1035.
            EXPECT_EQ(c.Signal(SplitTimeSlot(split, lane)).Port, 1031 + 4 * (split - 1) + lane - 1);
            EXPECT_EQ(c.Signal(SplitTimeSlot(split, lane + 4)), c.Signal(SplitTimeSlot(split, lane)));
        }
    // Track call begin and end keep three outputs each: begin output 1 comes from old 43, and end
    // output 3 from old 52.
    EXPECT_EQ(c.Signal(G::TrackCallBegin, 1).Port, 1043);
    EXPECT_EQ(c.Signal(G::TrackCallEnd, 3).Port, 1052);
}

TEST_F(OutputConfigurationsTest, SectionRoundTripsAndKeepsTheListUsable)
{
    TAllTimingOutputConfigurations list("Default");
    // The long name appears in the bytes cut to 20 characters, as "A name longer than t".
    ASSERT_NE(list.Add("A name longer than twenty"), nullptr);
    list.SetCurrentIndex(2);
    // SetDuration acts on the current configuration, which setting index 2 made the second one.
    list.SetDuration(G::SF, 3, 120);
    Bytes second = DefaultSignals();
    // Slot 34 (start/finish lane 3): the duration is bytes 5..8 of its record.
    second[33 * 13 + 5] = 120;
    second[33 * 13 + 6] = 0;
    ByteBuilder expected;
    // The section starts with the count and the 1-based current index, one byte each, followed by
    // each name and its records.
    expected.B(2).B(2).S("Default").Add(DefaultSignals()).S("A name longer than t").Add(second);
    const Bytes saved = Written([&list](TBBuffer& b) { list.SaveToBuffer(b); });
    EXPECT_EQ(saved, expected.V());

    struct Case {
        uint8_t count;
        uint8_t current;
        int wantCount;
        int wantCurrent;
    };
    // An empty section keeps the single configuration the list was built with, named "Standard". A
    // current index of 0 becomes 1, and 9 with two configurations becomes 2. All ten stored
    // configurations are read, but only 8 are kept.
    const Case cases[] = {{0, 0, 1, 1}, {2, 0, 2, 1}, {2, 9, 2, 2}, {10, 10, 8, 8}};
    for (const Case& c : cases) {
        ByteBuilder b;
        b.B(c.count).B(c.current);
        for (int i = 0; i < c.count; ++i)
            b.S("C" + std::to_string(i + 1)).Add(DefaultSignals());
        TBBuffer in;
        in.OpenReadMemory(b.V());
        TAllTimingOutputConfigurations loaded("Standard");
        loaded.LoadFromBuffer(in);
        EXPECT_TRUE(in.AtEnd()) << int(c.count);
        EXPECT_EQ(loaded.GetCount(), c.wantCount) << int(c.count);
        EXPECT_EQ(loaded.GetCurrentIndex(), c.wantCurrent) << int(c.count);
        EXPECT_EQ(loaded.Item(1).Name, c.count == 0 ? "Standard" : "C1");
    }
}

TEST_F(OutputConfigurationsTest, OldSectionGivesEveryConfigurationEightLanes)
{
    ByteBuilder b;
    b.B(1).B(1).S("Old").Add(OldSignals());
    TBBuffer in;
    in.OpenReadMemory(b.V());
    TAllTimingOutputConfigurations list;
    // The old reader takes the same count and current bytes followed by 85-signal records, and
    // gives each configuration lanes 5 to 8 copied from lanes 1 to 4.
    list.LoadFromBufferOld(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCurrent().Signal(G::SF, 6), list.GetCurrent().Signal(G::SF, 2));
    EXPECT_EQ(list.GetCurrent().Signal(SplitTimeSlot(3, 8)), list.GetCurrent().Signal(SplitTimeSlot(3, 4)));
}

TEST_F(OutputConfigurationsTest, KocFilesOfBothVersionsAndRefusedOnes)
{
    TempDir dir;
    TTimingOutputConfiguration c;
    c.Name = "Relays";
    c.Signal(G::Refuel, 7).SetValues(true, kLpt2, 70000, 1, 2, 3, 4);
    SaveOutputConfigFile(c, dir.File("relays.koc"));
    ByteBuilder head;
    // A ".koc" file starts with the version string "010001" and the name, followed by the 141
    // records.
    head.S("010001").S("Relays");
    const Bytes file = ReadFileBytes(dir.File("relays.koc"));
    ASSERT_EQ(file.size(), head.V().size() + 141u * 13u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(head.V().size())), head.V());

    ScriptedResponder ui;
    TTimingOutputConfiguration read;
    ASSERT_TRUE(LoadOutputConfigFile(read, dir.File("relays.koc")));
    EXPECT_EQ(read, c);
    // The 70000 set on refuel lane 7 comes back as kMaxOutputDurationMs.
    EXPECT_EQ(read.Signal(G::Refuel, 7).Duration, kMaxOutputDurationMs);

    ByteBuilder old;
    // Files with version "010000" hold the old 85-signal records and are widened to eight lanes on
    // load; the upper-case extension is read as well.
    old.S("010000").S("Old").Add(OldSignals());
    WriteFixtureFile(dir.File("old.KOC"), old.V());
    ASSERT_TRUE(LoadOutputConfigFile(read, dir.File("old.KOC")));
    EXPECT_EQ(read.Name, "Old");
    for (int lane = 1; lane <= 4; ++lane) {
        EXPECT_EQ(read.Signal(G::OutOfFuel, lane + 4), read.Signal(G::OutOfFuel, lane));
        EXPECT_EQ(read.Signal(SplitTimeSlot(2, lane + 4)), read.Signal(SplitTimeSlot(2, lane)));
    }
    EXPECT_TRUE(ui.messages.empty());

    // Another version, a file cut short, a missing file: refused, nothing changed.
    const TTimingOutputConfiguration before = read;
    ByteBuilder foreign;
    foreign.S("010002").S("X").Add(DefaultSignals());
    WriteFixtureFile(dir.File("foreign.koc"), foreign.V());
    Bytes cut = file;
    cut.resize(cut.size() - 1);
    WriteFixtureFile(dir.File("short.koc"), cut);
    // Each refused file gives exactly one error message and leaves the configuration as it was.
    for (const char* name : {"foreign.koc", "short.koc", "missing.koc"}) {
        ui.Clear();
        EXPECT_FALSE(LoadOutputConfigFile(read, dir.File(name))) << name;
        EXPECT_EQ(read, before) << name;
        ASSERT_EQ(ui.messages.size(), 1u) << name;
        EXPECT_EQ(ui.messages[0].text, "Unknown file format!");
        EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    }
}

TEST_F(OutputConfigurationsTest, FailedSaveLeavesNoFile)
{
    TempDir dir;
    // Saving into a folder that does not exist throws EInOutError and leaves the directory empty.
    EXPECT_THROW(SaveOutputConfigFile(TTimingOutputConfiguration{}, dir.File("no/such/folder.koc")), EInOutError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(OutputConfigurationsTest, ListAddAndDelete)
{
    TAllTimingOutputConfigurations list("Default");
    // Together with "Default" the list then holds eight configurations, so the ninth Add returns
    // nullptr and the count stays 8.
    for (int i = 2; i <= 8; ++i)
        ASSERT_NE(list.Add("C" + std::to_string(i)), nullptr);
    EXPECT_EQ(list.Add("Ninth"), nullptr);
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    // Deleting 8 and then 1 leaves six entries, C2 to C7, so 7 is now out of range.
    list.Delete(8);
    list.Delete(1);
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"C2", "C3", "C4", "C5", "C6", "C7"}));
    EXPECT_THROW(list.Delete(7), ERangeError);
    list.Item(1).Signal(5).Active = true;
    // Slots 1 to 3 of the first configuration must end up equal to those of a new configuration.
    list.ResetProgramStartSignals();
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(list.Item(1).Signal(slot), TTimingOutputConfiguration{}.Signal(slot));
}

TEST_F(OutputConfigurationsTest, AccessorsFollowTheirGroupRules)
{
    TAllTimingOutputConfigurations list;
    // Pairs are written together and read from the first group.
    list.SetGroupActive(G::ProgramEnd, false);
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_FALSE(list.GetCurrent().Signal(slot).Active) << slot;
    EXPECT_FALSE(list.IsGroupActive(G::ProgramStart));
    list.GetCurrent().Signal(G::AfterTiming, 1).Active = true;
    list.GetCurrent().Signal(G::BeforeTiming, 1).Active = false;
    // After-timing output 1 is on and before-timing output 1 is off, yet AfterTiming reads as off.
    EXPECT_FALSE(list.IsGroupActive(G::AfterTiming));
    list.SetGroupActive(G::SplitTime, true);
    // SplitTime covers slots 40 to 63. Slot 39 is start/finish lane 8, off by default, and slot 64
    // is the first track call begin output, on by default.
    for (int slot = 40; slot <= 63; ++slot)
        EXPECT_TRUE(list.GetCurrent().Signal(slot).Active) << slot;
    EXPECT_TRUE(list.IsGroupActive(G::SplitTime));
    EXPECT_FALSE(list.GetCurrent().Signal(39).Active);   // the neighbours stay
    EXPECT_TRUE(list.GetCurrent().Signal(64).Active);

    // Durations are clamped to 0 through kMaxOutputDurationMs: 100000 reads back as the maximum
    // and -5 as 0.
    list.SetDuration(G::LapRecord, 2, 100000);
    EXPECT_EQ(list.GetDuration(G::LapRecord, 2), kMaxOutputDurationMs);
    list.SetDuration(G::LapRecord, 2, -5);
    EXPECT_EQ(list.GetDuration(G::LapRecord, 2), 0);
    list.SetPort(G::Refuel, 8, kLpt3);
    EXPECT_EQ(list.GetPort(G::Refuel, 8), kLpt3);
    list.SetMasks(G::ProgramEnd, 2, 1, 2, 3, 4);
    uint8_t ds, cs, dc, cc;
    list.GetMasks(G::ProgramEnd, 2, ds, cs, dc, cc);
    EXPECT_EQ((std::array<uint8_t, 4>{ds, cs, dc, cc}), (std::array<uint8_t, 4>{1, 2, 3, 4}));

    // Lane groups refuse the group flag calls, RaceStart refuses SetPort and Lane refuses
    // SetDuration, each with ERangeError.
    EXPECT_THROW(list.IsGroupActive(G::JumpStart), ERangeError);
    EXPECT_THROW(list.SetGroupActive(G::OutOfFuel, true), ERangeError);
    EXPECT_THROW(list.SetPort(G::RaceStart, 1, kLpt2), ERangeError);
    EXPECT_THROW(list.SetDuration(G::Lane, 1, 10), ERangeError);
}

TEST_F(OutputConfigurationsTest, TypedDurationsOutsideTheirRangeAreNotStored)
{
    TAllTimingOutputConfigurations list;
    list.SetDuration(G::SF, 4, 250);
    const struct {
        int64_t typed;
        bool stored;
        int32_t duration;
    } cases[] = {
        {-1, false, 250}, {0, true, 0}, {65535, true, 65535}, {65536, false, 65535}, {1000000000000, false, 65535},
        {40, true, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoreTypedDuration(list, G::SF, 4, c.typed), c.stored) << c.typed;
        EXPECT_EQ(list.GetDuration(G::SF, 4), c.duration) << c.typed;
    }
    // The Lane group is refused here just as it is by SetDuration.
    EXPECT_THROW(StoreTypedDuration(list, G::Lane, 1, 10), ERangeError);
}

TEST_F(OutputConfigurationsTest, PinUsageReport)
{
    TAllTimingOutputConfigurations list;
    std::vector<std::string> lines;
    // The lines become port, pin and bit, a 36-character rule, and each matching signal marked On
    // or Off. A 0x01 in the fourth argument gives pin 1, and a 0x01 in the third gives pin 2, both
    // bit 0.
    list.WriteReport(lines, 0x278, 0, 0x01);
    // Only output 2 of the three-slot groups is on 0x278, with no masks
    // but the program start's clear masks.
    EXPECT_EQ(lines, (std::vector<std::string>{"Port: 634", "Pin: 1", "Bit: 0", std::string(36, '='),
                                                "Program start: Off"}));
    // The stale line is replaced, and with both masks zero only the rule is written.
    lines = {"stale"};
    list.WriteReport(lines, 0x3BC, 0, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(36, '=')}));

    // Light setup 1 matches, as do lanes 1 and 5 of the lane group, because Lanes with lowBits
    // gives 0x01 to lanes 1 and 5.
    list.WriteReport(lines, kLpt1, 0x01, 0);
    // Inactive signals are listed too (the lane-power slots).
    const std::vector<std::string> expected{"Port: 888",        "Pin: 2",           "Bit: 0",
                                            std::string(36, '='), "Program start: Off", "Light setup 1: On",
                                            "Lane Lane 1: On",  "Lane Lane 5: On"};
    EXPECT_EQ(lines, expected);
}

} // namespace OutputConfigurationsTest
} // namespace kv::test
