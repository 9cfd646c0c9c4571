// The timing input set-ups: section 1 of the data file in both layouts on
// bytes written from the format description, the loaders' clamping, the
// list operations and the decoding rule.
#include "timinghw/TimingInputSetupData.h"

#include <gtest/gtest.h>

#include "TimingHwFixture.h"
#include "core/BBuffer.h"
#include "core/Errors.h"
#include "support/ByteBuilder.h"
#include "support/StreamBytes.h"
#include "timinghw/PortAccess.h"

namespace kv::test {
namespace TimingInputSetupDataTest {

using Bytes = std::vector<uint8_t>;

// The default set-up's record after its name, field by field.
Bytes DefaultRecordBody()
{
    ByteBuilder r;
    for (int box = 0; box < 4; ++box)
        r.B(static_cast<uint8_t>(box + 1)).B(65).B(25).B(7);
    for (int box = 0; box < 4; ++box)
        for (int lane = 1; lane <= 8; ++lane)
            r.B(static_cast<uint8_t>((lane - 1) % 4));
    for (int lane = 1; lane <= 8; ++lane)
        r.B(0);   // LaneBox
    r.B(3);       // SplitCount
    for (int split = 0; split < 3; ++split) {
        for (int lane = 1; lane <= 8; ++lane)
            r.B(0).I(0).B(0).Bool(false).I(1000);
        for (int box = 0; box < 4; ++box)
            for (int lane = 1; lane <= 8; ++lane)
                r.B(static_cast<uint8_t>(lane - 1));
    }
    r.B(1).Bool(false);   // RefuelCount, FuelOptionFlag
    for (int refuel = 0; refuel < 2; ++refuel) {
        for (int lane = 1; lane <= 8; ++lane)
            r.B(0).I(0).B(0).Bool(false);
        for (int box = 0; box < 4; ++box)
            for (int lane = 1; lane <= 8; ++lane)
                r.B(static_cast<uint8_t>(lane - 1));
    }
    // Track-call fields come in another order: port, mask, level, and the kind last.
    for (int lane = 1; lane <= 8; ++lane)
        r.I(0).B(0).Bool(false).B(0);
    return r.V();
}

// The name "Standard" is what remains when the section holds no set-up. The AtEnd check shows that
// the loader read exactly the section, no byte more or fewer.
TTimingAllInputSetups Load(const Bytes& bytes, bool old = false)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    TTimingAllInputSetups list("Standard");
    if (old)
        list.LoadFromBufferOld(b);
    else
        list.LoadFromBuffer(b);
    EXPECT_TRUE(b.AtEnd());
    return list;
}

Bytes Saved(const TTimingAllInputSetups& list)
{
    // Collects the bytes that SaveToBuffer writes, so a whole section can be compared byte for
    // byte.
    return Written([&list](TBBuffer& b) { list.SaveToBuffer(b); });
}

class InputSetupsTest : public TimingHwTest {};

TEST_F(InputSetupsTest, DefaultSectionMatchesTheLayoutAndRoundTrips)
{
    const Bytes body = DefaultRecordBody();
    ASSERT_EQ(body.size(), kInputSetupRecordBytes);
    ASSERT_EQ(body.size(), 651u);
    ByteBuilder section;
    // A section is a count byte, then name and body for each set-up, then the 1-based current
    // index.
    section.B(1).S("Default").Add(body).B(1);

    const TTimingAllInputSetups defaults("Default");
    EXPECT_EQ(Saved(defaults), section.V());
    const TTimingAllInputSetups read = Load(section.V());
    // Saving what was loaded gives the same bytes again, so nothing is lost or rewritten on the
    // way through.
    EXPECT_EQ(Saved(read), section.V());
    EXPECT_EQ(read.GetCurrentSetup(), defaults.GetCurrentSetup());
}

TEST_F(InputSetupsTest, ProgramListIsNamedInTheCurrentLanguage)
{
    UseLanguage(kGerman);
    // The program-wide list is rebuilt after the language switch, so its single set-up takes the
    // German default name.
    ResetTimingHwLists();
    EXPECT_EQ(TimingAllInputSetups().Count(), 1);
    EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), GMA().GetMessage("ChampionshipsDlg", "Default"));
    EXPECT_NE(TimingAllInputSetups().GetCurrentName(), "Default");
}

// An old 4-lane record: lanes 1..4 of each part hold 10 + lane (or the
// port 0x378 + lane), so the copies into lanes 5..8 can be told apart.
Bytes OldRecord(const std::string& name)
{
    // The old layout stores only lanes 1 to 4 for every per-lane field. That gives 37 bytes before
    // the splits, 3×60 for the splits, 90 for the refuels and 28 for the track calls: 335 bytes
    // after the name.
    ByteBuilder r;
    r.S(name);
    for (int box = 0; box < 4; ++box)
        r.B(2).B(100).B(40).B(9);
    for (int box = 0; box < 4; ++box)
        for (int lane = 1; lane <= 4; ++lane)
            r.B(static_cast<uint8_t>(4 - lane));
    r.B(1).B(1).B(2).B(3);   // LaneBox
    r.B(2);                           // SplitCount
    for (int split = 1; split <= 3; ++split) {
        for (int lane = 1; lane <= 4; ++lane) {
            // Only split 1 gets kind byte 2, which is read back as kInputKindParallelPort. For
            // lane 3, for example, the values are port 0x37B, mask 0x08, active-low and distance
            // 1500.
            r.B(split == 1 ? 2 : 0).I(0x378 + lane).B(static_cast<uint8_t>(1 << lane));
            r.Bool(lane % 2 == 0).I(500 * lane);
        }
        for (int box = 0; box < 4; ++box)
            for (int lane = 1; lane <= 4; ++lane)
                r.B(static_cast<uint8_t>(lane - 1));
    }
    r.B(2).Bool(true);
    for (int refuel = 1; refuel <= 2; ++refuel) {
        for (int lane = 1; lane <= 4; ++lane)
            r.B(static_cast<uint8_t>(refuel)).I(0x278 + lane).B(static_cast<uint8_t>(0x10 + lane)).Bool(lane != 3);
        for (int box = 0; box < 4; ++box)
            for (int lane = 1; lane <= 4; ++lane)
                r.B(static_cast<uint8_t>(box + lane));
    }
    for (int lane = 1; lane <= 4; ++lane)
        r.I(0x201).B(static_cast<uint8_t>(0x10 << (lane % 4))).Bool(false).B(3);
    return r.V();
}

TEST_F(InputSetupsTest, OldFourLaneRecordFillsLanesFiveToEightAndKeepsTheRefuelsOfLanesOneToFour)
{
    const Bytes record = OldRecord("Alt");
    // The four bytes S writes for "Alt" are excluded, so only the body is measured.
    ASSERT_EQ(record.size() - 4, kOldInputSetupRecordBytes);
    ASSERT_EQ(record.size() - 4, 335u);
    ByteBuilder section;
    section.B(1).Add(record).B(1);
    const TTimingAllInputSetups list = Load(section.V(), true);
    const TTimingInputSetup& s = list.GetCurrentSetup();

    EXPECT_EQ(s.Name, "Alt");
    // Box 3 shows the com port that was written for every box, not the default 4.
    EXPECT_EQ(s.ComPort[3], 2);
    EXPECT_EQ(s.AfterRun[0], 9);
    EXPECT_EQ(s.SplitCount, 2);
    EXPECT_EQ(s.RefuelCount, 2);
    EXPECT_TRUE(s.FuelOptionFlag);
    for (int lane = 1; lane <= 8; ++lane) {
        const size_t l = static_cast<size_t>(lane - 1);
        const int low = (lane - 1) % 4;   // the lane 5..8 copy from
        const size_t lowAt = static_cast<size_t>(low);
        SCOPED_TRACE(lane);
        EXPECT_EQ(s.LaneBox[l], s.LaneBox[lowAt]);
        // For example, lane 6 copies lane 2, whose old channel on each box was 3-1 = 2.
        EXPECT_EQ(s.BoxLaneChannel[2][l], 3 - low);
        EXPECT_EQ(s.Splits[0].Kind[l], kInputKindParallelPort);
        EXPECT_EQ(s.Splits[0].Port[l], 0x378 + low + 1);
        EXPECT_EQ(s.Splits[0].Mask[l], 1 << (low + 1));
        EXPECT_EQ(s.Splits[0].ActiveHigh[l], (low + 1) % 2 == 0);
        EXPECT_EQ(s.Splits[0].Distance[l], 500 * (low + 1));
        // Channels of split 2 are copied to lanes 5 to 8 as well, although that split's kind is 0.
        EXPECT_EQ(s.Splits[1].BoxLaneChannel[3][l], low);
        EXPECT_EQ(s.TrackCallKind[l], kInputKindGamePort);
        EXPECT_EQ(s.TrackCallMask[l], s.TrackCallMask[lowAt]);
        // A refuel input learned on lanes 1..4 survives the conversion;
        // lanes 5..8 are left empty, not copied.
        for (int refuel = 1; refuel <= 2; ++refuel) {
            const TTimingInputRefuelSetup& r = s.Refuels[static_cast<size_t>(refuel - 1)];
            SCOPED_TRACE(refuel);
            if (lane <= 4) {
                EXPECT_EQ(r.Kind[l], refuel);
                EXPECT_EQ(r.Port[l], 0x278 + lane);
                EXPECT_EQ(r.Mask[l], 0x10 + lane);
                EXPECT_EQ(r.ActiveHigh[l], lane != 3);
                for (size_t box = 0; box < 4; ++box)
                    EXPECT_EQ(r.BoxLaneChannel[box][l], box + static_cast<size_t>(lane));
            } else {
                EXPECT_EQ(r.Kind[l], kInputKindNone);
                EXPECT_EQ(r.Port[l], 0);
                EXPECT_EQ(r.Mask[l], 0);
                EXPECT_FALSE(r.ActiveHigh[l]);
                for (size_t box = 0; box < 4; ++box)
                    EXPECT_EQ(r.BoxLaneChannel[box][l], 0);
            }
        }
    }
}

// The count byte and current byte are written as given; the last two fields are what the loaded
// list must show.
struct ClampCase {
    const char* name;
    int count;
    int current;
    int expectedCount;
    int expectedCurrent;
};

class SectionClampTest : public InputSetupsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SectionClampTest, CountsAndCurrentAreKeptInRangeNeverRefused)
{
    const ClampCase c = GetParam();
    ByteBuilder section;
    section.B(static_cast<uint8_t>(c.count));
    for (int i = 1; i <= c.count; ++i)
        section.S("Set " + std::to_string(i)).Add(DefaultRecordBody());
    // This is the 1-based current index; the loader clamps it into 1..count rather than refusing
    // it.
    section.B(static_cast<uint8_t>(c.current));
    const TTimingAllInputSetups list = Load(section.V());
    EXPECT_EQ(list.Count(), c.expectedCount);
    EXPECT_EQ(list.GetCurrentIndex(), c.expectedCurrent);
    // With no record read, the list keeps the single default set-up that Load's constructor made.
    if (c.count == 0)
        EXPECT_EQ(list.GetCurrentSetup(), TTimingInputSetup::Default("Standard"));
    else
        EXPECT_EQ(list.Setups(list.Count()).Name, "Set " + std::to_string(list.Count()));
}

// A current of 0 becomes 1, and 9 becomes the count. Nine records are cut to eight, and none gives
// one default set-up with current 1.
INSTANTIATE_TEST_SUITE_P(Sections, SectionClampTest,
                         ::testing::Values(ClampCase{"Normal", 3, 2, 3, 2}, ClampCase{"CurrentZero", 3, 0, 3, 1},
                                           ClampCase{"CurrentBeyond", 3, 9, 3, 3},
                                           ClampCase{"NineSetups", 9, 9, 8, 8}, ClampCase{"NoSetup", 0, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputSetupsTest, RecordValuesOutOfRangeAreClampedAndChannelsKept)
{
    Bytes body = DefaultRecordBody();
    // Offsets in the record body: LaneBox of lane 2 at 48 + 1, SplitCount
    // at 56, RefuelCount after the three split records.
    body[16] = 9;                     // box 0, lane 1's start/finish input
    // Lane boxes start at byte 48, after 16 settings and 32 channels. Byte 16 is box 0's channel
    // for lane 1, and the refuel count sits after 57 + 3×120 bytes.
    body[49] = 7;                     // LaneBox of lane 2
    body[56] = 200;                   // SplitCount
    body[57 + 3 * 120] = 0;           // RefuelCount
    ByteBuilder section;
    section.B(1).S("X").Add(body).B(1);
    const TTimingAllInputSetups list = Load(section.V());
    const TTimingInputSetup& s = list.GetCurrentSetup();
    // A lane box of 7 becomes 3, and a split count of 200 becomes 3. A refuel count of 0 becomes
    // 1, and 5 becomes 2 in the reload below.
    EXPECT_EQ(s.LaneBox[1], 3);
    EXPECT_EQ(s.SplitCount, 3);
    EXPECT_EQ(s.RefuelCount, 1);
    // Channels are not clamped: 9 is stored as read.
    EXPECT_EQ(s.BoxLaneChannel[0][0], 9);
    // Lanes 1 and 5 shared input 0; lane 1's 9 matches nothing now.
    EXPECT_FALSE(s.SameSFSignal(1, 5));
    EXPECT_FALSE(s.SFFiredBy(1, 0, 1));

    body[57 + 3 * 120] = 5;
    ByteBuilder twice;
    twice.B(1).S("X").Add(body).B(1);
    EXPECT_EQ(Load(twice.V()).GetCurrentSetup().RefuelCount, 2);
}

TEST_F(InputSetupsTest, ShortSectionIsAReadError)
{
    ByteBuilder section;
    section.B(1).S("X").Add(DefaultRecordBody());
    TBBuffer b;
    b.OpenReadMemory(section.V());
    TTimingAllInputSetups list("Standard");
    EXPECT_THROW(list.LoadFromBuffer(b), EReadError);
}

TEST_F(InputSetupsTest, NamesAreCutToTwentyCharacters)
{
    TTimingAllInputSetups list("A default name longer than twenty");
    // Names are cut to 20 characters, counted as characters and not as bytes, so the umlaut name
    // keeps 20 letters.
    EXPECT_EQ(list.GetCurrentName(), "A default name longe");
    list.AddCopyOfCurrent("Zweiundzwanzig Zeichen!");
    EXPECT_EQ(list.Setups(2).Name, "Zweiundzwanzig Zeich");
    list.SetCurrentName("Über zwanzig Zeichen, ja");
    EXPECT_EQ(list.GetCurrentName(), "Über zwanzig Zeichen");
}

TEST_F(InputSetupsTest, OldSettingsBytesGoIntoBoxZeroOfTheFirstSetup)
{
    TTimingAllInputSetups list("Standard");
    // The four old bytes are com port, level, delay and after-run of box 0. Box 1 keeps its
    // default com port, 2.
    list.SetOldBoxSettings({3, 120, 10, 2});
    EXPECT_EQ(list.GetComPort(0), 3);
    EXPECT_EQ(list.GetLevel(0), 120);
    EXPECT_EQ(list.GetDelay(0), 10);
    EXPECT_EQ(list.GetAfterRun(0), 2);
    EXPECT_EQ(list.GetComPort(1), 2);
}

// --- List operations --------------------------------------------------------

TEST_F(InputSetupsTest, CopyOfCurrentTakesEverythingButTheName)
{
    TTimingAllInputSetups list("Standard");
    list.SetSplitKind(1, 3, kInputKindParallelPort);
    list.SetSplitPortInput(1, 3, 0x379, false, 0x40);
    list.SetSplitDistance(2, 4, 2500);
    list.SetRefuelKind(2, 1, kInputKindRacecontrol);
    list.SetRefuelCount(2);
    list.SetTrackCallKind(8, kInputKindGamePort);
    list.SetTrackCallPortInput(8, 0x201, false, 0x10);
    list.AddCopyOfCurrent("Copy");
    EXPECT_EQ(list.Count(), 2);
    // Adding a copy leaves the list's current index on the original.
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    TTimingInputSetup expected = list.Setups(1);
    expected.Name = "Copy";
    EXPECT_EQ(list.Setups(2), expected);
}

TEST_F(InputSetupsTest, BoxSettingsAreSetWithinTheirRangesOnly)
{
    // The setting index selects 0 level, 1 delay or 2 after-run, with the top of each range at
    // 130, 50 and 15. The stored array below follows the same order.
    struct {
        int which;
        int64_t value;
        bool set;
    } const cases[] = {
        {0, 0, true},  {0, 130, true}, {0, 131, false}, {0, -1, false},
        {1, 50, true}, {1, 51, false}, {2, 15, true},   {2, 16, false}, {2, 1000, false},
    };
    for (const auto& c : cases) {
        TTimingAllInputSetups list("Standard");
        const TTimingAllInputSetups before = list;
        EXPECT_EQ(SetBoxSetting(list, 2, c.which, c.value), c.set) << c.which << " " << c.value;
        const std::array<uint8_t, 3> stored{list.GetLevel(2), list.GetDelay(2), list.GetAfterRun(2)};
        if (c.set)
            EXPECT_EQ(stored[static_cast<size_t>(c.which)], c.value) << c.which;
        else
            EXPECT_EQ(list, before) << c.which << " " << c.value;
    }
}

TEST_F(InputSetupsTest, SplitDistancesShorterThanTenCentimetresAreNotStored)
{
    TTimingAllInputSetups list("Standard");
    // Empty entries stand for lanes where nothing was typed.
    std::array<std::optional<int32_t>, kLaneCount> typed{};
    typed[0] = 100;
    typed[1] = 99;
    typed[2] = 0;
    typed[3] = -500;
    typed[4] = 123456;
    StoreSplitDistances(list, 2, typed);
    // Lanes whose value is under 100 or that were left empty keep their earlier distance, here the
    // default. The check on split 1 shows that only split 2 was touched.
    const std::array<int32_t, kLaneCount> expected{100,
                                                   kDefaultSplitDistance,
                                                   kDefaultSplitDistance,
                                                   kDefaultSplitDistance,
                                                   123456,
                                                   kDefaultSplitDistance,
                                                   kDefaultSplitDistance,
                                                   kDefaultSplitDistance};
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        EXPECT_EQ(list.GetSplitDistance(2, lane), expected[lane - 1]) << lane;
        EXPECT_EQ(list.GetSplitDistance(1, lane), kDefaultSplitDistance) << lane;
    }
}

TEST_F(InputSetupsTest, NoMoreThanEightSetups)
{
    TTimingAllInputSetups list("Standard");
    // Eight copies are tried on top of one set-up; the one named "Set 9" exceeds the limit and is
    // not added.
    for (int i = 2; i <= 9; ++i)
        list.AddCopyOfCurrent("Set " + std::to_string(i));
    EXPECT_EQ(list.Count(), kMaxInputSetups);
    list.AddSetup("Nine");
    EXPECT_EQ(list.Count(), kMaxInputSetups);
    EXPECT_EQ(list.Setups(8).Name, "Set 8");
}

TEST_F(InputSetupsTest, DeleteCurrentMovesTheLaterOnesDown)
{
    TTimingAllInputSetups list("One");
    list.AddCopyOfCurrent("Two");
    list.AddCopyOfCurrent("Three");
    // The level change on set-up 2 shows later that the right record moved down.
    list.SetCurrentIndex(2);
    list.SetLevel(1, 99);
    list.SetCurrentIndex(3);
    // Deleting the last set-up moves the current index to the new last one.
    list.DeleteCurrent();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(list.GetCurrentName(), "Two");
    EXPECT_EQ(list.GetLevel(1), 99);

    list.SetCurrentIndex(1);
    // Deleting the first set-up moves set-up 2 down to index 1 and keeps it current.
    list.DeleteCurrent();
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(list.GetCurrentName(), "Two");
    EXPECT_EQ(list.GetLevel(1), 99);
    // The only set-up stays.
    list.DeleteCurrent();
    EXPECT_EQ(list.Count(), 1);
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"Two"});
}

TEST_F(InputSetupsTest, IndexesOutsideTheirRangesAreRangeErrors)
{
    TTimingAllInputSetups list("Standard");
    // There is only one set-up, so index 2 is out of range, as are lane 9, box 4, split 4, refuel
    // 3 and com port 4. None of these calls changes the list.
    EXPECT_THROW(list.SetCurrentIndex(2), ERangeError);
    EXPECT_THROW(list.GetLaneBox(9), ERangeError);
    EXPECT_THROW(list.SetLaneBox(1, 4), ERangeError);
    EXPECT_THROW(list.IsSplitActive(4, 1), ERangeError);
    EXPECT_THROW(list.SetRefuelKind(3, 1, 1), ERangeError);
    EXPECT_THROW(list.GetComPort(4), ERangeError);
    EXPECT_EQ(list, TTimingAllInputSetups("Standard"));
}

TEST_F(InputSetupsTest, SwitchingASplitOffSwitchesTheLanesHigherSplitsOff)
{
    TTimingAllInputSetups list("Standard");
    for (int lane : {2, 3})
        for (int split = 1; split <= 3; ++split)
            list.SetSplitKind(split, lane, kInputKindRacecontrol);
    EXPECT_EQ(list.GetHighestActiveSplit(3), 3);
    // The highest active split of a lane stops below the first one that is switched off. Switching
    // split 1 off therefore gives 0, although the kinds of splits 2 and 3 are still set.
    list.SetSplitKind(3, 3, kInputKindNone);
    EXPECT_EQ(list.GetHighestActiveSplit(3), 2);
    EXPECT_TRUE(list.IsSplitActive(1, 3));
    list.SetSplitKind(3, 3, kInputKindRacecontrol);
    list.SetSplitKind(1, 3, kInputKindNone);
    EXPECT_EQ(list.GetHighestActiveSplit(3), 0);
    EXPECT_EQ(list.GetHighestActiveSplit(2), 3);
    list.SetSplitKind(2, 2, kInputKindNone);
    EXPECT_EQ(list.GetHighestActiveSplit(2), 1);
}

TEST_F(InputSetupsTest, DescriptionsOfEveryKind)
{
    TTimingAllInputSetups list("Standard");
    list.SetSplitKind(1, 1, kInputKindRacecontrol);
    list.SetSplitChannel(1, 2, 1, 3);
    list.SetSplitKind(1, 2, kInputKindParallelPort);
    list.SetSplitPortInput(1, 2, 0x379, false, 0x40);
    list.SetSplitKind(1, 3, kInputKindGamePort);
    list.SetSplitPortInput(1, 3, 0x201, true, 0x30);
    list.SetSplitKind(1, 4, 7);
    list.SetSplitKind(1, 5, kInputKindRacecontrol);   // default channel of lane 5 is 4
    list.SetRefuelKind(1, 1, kInputKindParallelPort);
    list.SetRefuelPortInput(1, 1, 0x37A, true, 0x06);
    list.SetTrackCallKind(1, kInputKindGamePort);
    list.SetTrackCallPortInput(1, 0x201, false, 0x10);
    list.SetTrackCallKind(2, kInputKindRacecontrol);

    // The third argument selects the box. Channel 3 of box 2 is described as "Start / Finish
    // Right". Port 0x379 is 889 in decimal, and its mask 0x40 names pin 10.
    EXPECT_EQ(list.GetSplitDescription(1, 1, 2), "Racecontrol Box 2 , Start / Finish Right");
    EXPECT_EQ(list.GetSplitDescription(1, 2, 0), "Parallelport 889, Pin 10");
    EXPECT_EQ(list.GetSplitDescription(1, 3, 0), "Gameport , Bit 4, Bit 5");
    // Kind 7 gives an empty description, and so does a Racecontrol track call.
    EXPECT_EQ(list.GetSplitDescription(1, 4, 0), "");
    // Lane 5's default split channel 4 has no name, so the description shows "?".
    EXPECT_EQ(list.GetSplitDescription(1, 5, 0), "Racecontrol Box 0 , ?");
    EXPECT_EQ(list.GetSplitDescription(2, 1, 0), "---");
    EXPECT_EQ(list.GetRefuelDescription(1, 1, 0), "Parallelport 890, Pin 14, Pin 16");
    EXPECT_EQ(list.GetTrackCallDescription(1), "Gameport , Bit 4");
    EXPECT_EQ(list.GetTrackCallDescription(2), "");
    EXPECT_EQ(list.GetTrackCallDescription(3), "---");
}

// --- Decoding --------------------------------------------------------------

TEST_F(InputSetupsTest, BoxEventsReachTheirLanesOnly)
{
    TTimingAllInputSetups list("Standard");
    // Lane 2 moves to box 1 on channel 3. Its split 1 listens on box 1 channel 0, and also has a
    // channel on box 0, which is not lane 2's box.
    list.SetLaneBox(2, 1);
    list.SetBoxLaneChannel(1, 2, 3);
    list.SetSplitKind(1, 2, kInputKindRacecontrol);
    list.SetSplitChannel(1, 1, 2, 0);
    list.SetSplitChannel(1, 0, 2, 1);   // not lane 2's box
    list.SetRefuelKind(2, 2, kInputKindRacecontrol);
    list.SetRefuelChannel(2, 1, 2, 2);
    const TTimingInputSetup& s = list.GetCurrentSetup();

    EXPECT_TRUE(s.SFFiredBy(2, 1, 3));
    EXPECT_FALSE(s.SFFiredBy(2, 0, 3));
    EXPECT_TRUE(s.SFFiredBy(1, 0, 0));
    // Lanes 1 and 5 both have channel 0 on box 0 by default, so one event fires both.
    EXPECT_TRUE(s.SFFiredBy(5, 0, 0));   // lanes 1 and 5 share the default input
    EXPECT_TRUE(s.SplitFiredBy(1, 2, 1, 0));
    EXPECT_FALSE(s.SplitFiredBy(1, 2, 0, 1));
    EXPECT_FALSE(s.SplitFiredBy(2, 2, 1, 1));   // split 2 is off
    // Refuel 2 fires although the default set-up counts one refuel.
    EXPECT_TRUE(s.RefuelFiredBy(2, 2, 1, 2));
    EXPECT_FALSE(s.RefuelFiredBy(1, 2, 1, 1));
}

struct PortRuleCase {
    uint8_t in;
    uint8_t mask;
    bool activeHigh;
    bool active;
};

class PortRuleTest : public ::testing::TestWithParam<PortRuleCase> {};

TEST_P(PortRuleTest, MaskedBitsReadTheMaskOrZero)
{
    const PortRuleCase c = GetParam();
    EXPECT_EQ(IsPortInputActive(c.in, c.mask, c.activeHigh), c.active);
}

// An active-low input is on when every masked bit reads 0; an active-high input is on when every
// masked bit reads 1. Partly set bits, such as 0x10 under the mask 0x30, fire neither.
INSTANTIATE_TEST_SUITE_P(
    Rule, PortRuleTest,
    ::testing::Values(PortRuleCase{0x00, 0x10, false, true}, PortRuleCase{0xEF, 0x10, false, true},
                      PortRuleCase{0x10, 0x10, false, false}, PortRuleCase{0x30, 0x30, true, true},
                      PortRuleCase{0x3F, 0x30, true, true}, PortRuleCase{0x10, 0x30, true, false},
                      PortRuleCase{0x20, 0x30, false, false}, PortRuleCase{0xCF, 0x30, false, true}));

// A backend that serves every address with one byte.
class OneBytePorts final : public IPortIo {
public:
    // Every In succeeds with the same byte, and the reads count shows how many port reads the
    // setup made.
    bool Init() override { return true; }
    void Done() override {}
    bool In(uint16_t, uint8_t& v) override
    {
        ++reads;
        v = value;
        return true;
    }
    bool Out(uint16_t, uint8_t) override { return true; }
    uint8_t value = 0;
    int reads = 0;
};

TEST_F(InputSetupsTest, PortInputsAreReadOnlyWithAccess)
{
    TTimingAllInputSetups list("Standard");
    list.SetSplitKind(1, 1, kInputKindParallelPort);
    list.SetSplitPortInput(1, 1, 0x379, false, 0x40);
    list.SetRefuelKind(1, 1, kInputKindGamePort);
    list.SetRefuelPortInput(1, 1, 0x201, true, 0x10);
    list.SetTrackCallKind(1, kInputKindParallelPort);
    list.SetTrackCallPortInput(1, 0x279, true, 0x80);
    const TTimingInputSetup& s = list.GetCurrentSetup();

    OneBytePorts backend;
    TPortAccess ports;
    // Before Init the accessor reads nothing and reports no input.
    EXPECT_FALSE(s.IsSplitPortActive(ports, 1, 1));
    EXPECT_EQ(backend.reads, 0);

    ports.Init(&backend);
    // With 0x90, bit 0x40 reads 0, so the active-low split is on. Bits 0x10 and 0x80 read 1, so
    // the active-high refuel and track call are on.
    backend.value = 0x90;
    EXPECT_TRUE(s.IsSplitPortActive(ports, 1, 1));
    EXPECT_TRUE(s.IsRefuelPortActive(ports, 1, 1));
    EXPECT_TRUE(s.IsTrackCallPortActive(ports, 1));
    EXPECT_FALSE(s.IsSplitPortActive(ports, 1, 2));   // kind 0 is never read
    backend.value = 0x40;
    EXPECT_FALSE(s.IsSplitPortActive(ports, 1, 1));
    EXPECT_FALSE(s.IsTrackCallPortActive(ports, 1));
    // Three reads at 0x90 and two at 0x40 make five; lane 2's split, of kind 0, caused none.
    EXPECT_EQ(backend.reads, 5);
}

} // namespace TimingInputSetupDataTest
} // namespace kv::test
