/*
 * Tests that master-data tables keep outside references to their records right when records are
 * sorted, deleted or renamed. Two kinds of holder are checked: the track list, seen through the
 * RecordingRouter, which logs each notice and keeps the reference arrays in refs, and the
 * timing-lane configurations, which hold one index and one use flag per kind. Hold loads records
 * in a given order, unsorted, and Config builds a lane configuration that points at one record of
 * one kind. Under EachExchange a table reports every swap on its own, and a single "map" notice is
 * the other way. A seeded random test checks that both modes end in the same state.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "masterdata/MasterData.h"
#include "masterdata/MasterDataTestSupport.h"

namespace FixUpsTest {

using namespace kv;

class FixUpsTest : public ::testing::Test {
protected:
    // Puts records into a table in the given order, unsorted, as a data file
    // would.
    template <class TList, class TRecord>
    static void Hold(TList& list, const std::vector<TRecord>& records)
    {
        // Writes the count as an int32 and then each record, which is the layout LoadFromBuffer
        // reads back. This skips Add, so no sort runs and the given order stays.
        TBBuffer b;
        b.OpenWriteMemory();
        b.WriteInteger(static_cast<int32_t>(records.size()));
        for (const TRecord& r : records)
            r.SaveToBuffer(b);
        b.CloseWrite();
        b.OpenReadMemory(b.TakeBytes());
        list.LoadFromBuffer(b);
    }

    // Sets only the given kind. Other kinds keep their defaults, so a tyre configuration still
    // holds Car 0 in LaneConfigFixUpsOfOneKindLeaveTheOthers.
    TTimingLaneConfig Config(const std::string& name, TMasterDataKind kind, uint8_t index, bool use = true)
    {
        TTimingLaneConfig c;
        c.Name = name;
        c.IndexOf(kind) = index;
        c.UseOf(kind) = use;
        return c;
    }

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::RecordingRouter router;
    TMasterData md;
};

std::vector<TDriver> Drivers(std::initializer_list<const char*> names)
{
    std::vector<TDriver> v;
    for (const char* n : names)
        v.push_back(TDriver{n});
    return v;
}

std::vector<std::string> Names(TDrivers& d)
{
    std::vector<std::string> v;
    d.FillStrings(v);
    return v;
}

// Sorting C, A, B swaps records 1 and 3, giving B, A, C, and then 1 and 2, giving A, B, C. The
// configuration that pointed at C moves to 3 on the first swap and keeps 3 on the second.
TEST_F(FixUpsTest, SortReportsEachExchangeToTracksThenLaneConfigsBeforeTheTableChanges)
{
    Hold(md.Drivers(), Drivers({"C", "A", "B"}));
    md.TimingLaneConfigs().Add(Config("on C", TMasterDataKind::Driver, 1));
    md.Drivers().SetFixUpMode(TFixUpMode::EachExchange);
    std::vector<std::string> seen; // lane configuration and table as the track list sees them
    // The router is called before anything else changes. On the first call the configuration still
    // reads 1 and record 1 is still C, giving "1C". On the second call it reads 3 and record 1 is
    // B, giving "3B".
    router.onCall = [&] {
        seen.push_back(std::to_string(md.TimingLaneConfigs().Items(1).Material.Driver) + md.Drivers().Items(1).Name);
    };
    md.Drivers().Sort();
    EXPECT_EQ(router.log, (std::vector<std::string>{"exchange Driver 1 3", "exchange Driver 1 2"}));
    // Each exchange reached the track list before the lane configurations
    // and before the two records changed places.
    EXPECT_EQ(seen, (std::vector<std::string>{"1C", "3B"}));
    EXPECT_EQ(md.TimingLaneConfigs().Items(1).Material.Driver, 3);
    EXPECT_EQ(Names(md.Drivers()), (std::vector<std::string>{"A", "B", "C"}));
}

// Sorted by the number. One swap of 1 and 3 turns X70, Z70, Y50 into Y50, Z70, X70, so the two
// equal entries come out in reverse order.
TEST_F(FixUpsTest, ControllersOfEqualResistanceEndReversed)
{
    Hold(md.Controllers(), std::vector<TController>{{"X", 70, false}, {"Z", 70, false}, {"Y", 50, false}});
    md.Controllers().SetFixUpMode(TFixUpMode::EachExchange);
    md.Controllers().Sort();
    EXPECT_EQ(router.log, (std::vector<std::string>{"exchange Controller 1 3"}));
    std::vector<std::string> names;
    for (int k = 1; k <= 3; ++k)
        names.push_back(md.Controllers().Items(k).Designation);
    EXPECT_EQ(names, (std::vector<std::string>{"Y", "Z", "X"}));
}

// Configurations above the deleted record move down by one. A configuration pointing at record 3
// itself is set to 1 with its use flag cleared. The lower ones stay as they are.
TEST_F(FixUpsTest, DeletingRecordThreeOfFive)
{
    Hold(md.Drivers(), Drivers({"A", "B", "C", "D", "E"}));
    struct Held {
        uint8_t before;
        uint8_t after;
        bool useAfter;
    };
    const std::vector<Held> held = {{1, 1, true}, {2, 2, true}, {3, 1, false}, {4, 3, true}, {5, 4, true}};
    for (const Held& h : held)
        md.TimingLaneConfigs().Add(Config("c", TMasterDataKind::Driver, h.before));
    md.TimingLaneConfigs().Items(3).Material.Tyre = 3;   // other kinds stay
    router.refs[0] = {1, 2, 3, 4, 5};
    bool inPlace = false, configsUntouched = false;
    // Both flags are taken during the router call, which shows that the track list hears of the
    // delete while the table and the configurations are still unchanged.
    router.onCall = [&] {
        inPlace = md.Drivers().Items(3).Name == "C";
        configsUntouched = md.TimingLaneConfigs().Items(3).Material.Driver == 3;
    };
    ASSERT_TRUE(md.Drivers().Delete(3));
    EXPECT_TRUE(inPlace);
    EXPECT_TRUE(configsUntouched);
    EXPECT_EQ(router.log, (std::vector<std::string>{"delete Driver 3"}));
    for (size_t k = 0; k < held.size(); ++k) {
        const TTimingLaneConfig& c = md.TimingLaneConfigs().Items(static_cast<int>(k) + 1);
        EXPECT_EQ(c.Material.Driver, held[k].after) << k;
        EXPECT_EQ(c.UseDriver, held[k].useAfter) << k;
    }
    EXPECT_EQ(md.TimingLaneConfigs().Items(3).Material.Tyre, 3);
    EXPECT_EQ(Names(md.Drivers()), (std::vector<std::string>{"A", "B", "D", "E"}));
    // Only four drivers are left, so index 5 throws ERangeError before any notice is sent, and the
    // log keeps its single entry.
    EXPECT_THROW(md.Drivers().Delete(5), ERangeError);
    EXPECT_EQ(router.log.size(), 1u);
}

// After deleting tyre 2, tyre 4 becomes 3 and stays in use. Deleting tyre 3 then hits that
// configuration's own tyre, so it falls back to 1 with use off. The car swap trades 3 and 1 and
// leaves 2 and the tyre configuration's Car 0 alone.
TEST_F(FixUpsTest, LaneConfigFixUpsOfOneKindLeaveTheOthers)
{
    TTimingLaneConfigs& cfg = md.TimingLaneConfigs();
    cfg.Add(Config("tyre 4", TMasterDataKind::Tyre, 4));
    cfg.Add(Config("car 3", TMasterDataKind::Car, 3));
    cfg.Add(Config("car 1", TMasterDataKind::Car, 1));
    cfg.Add(Config("car 2", TMasterDataKind::Car, 2));
    cfg.Deleted(TMasterDataKind::Tyre, 2);
    EXPECT_EQ(cfg.Items(1).Material.Tyre, 3);
    EXPECT_TRUE(cfg.Items(1).UseTyre);
    cfg.Deleted(TMasterDataKind::Tyre, 3);
    EXPECT_EQ(cfg.Items(1).Material.Tyre, 1);
    EXPECT_FALSE(cfg.Items(1).UseTyre);
    cfg.Exchanged(TMasterDataKind::Car, 1, 3);
    EXPECT_EQ(cfg.Items(2).Material.Car, 1);
    EXPECT_EQ(cfg.Items(3).Material.Car, 3);
    EXPECT_EQ(cfg.Items(4).Material.Car, 2);
    EXPECT_EQ(cfg.Items(1).Material.Car, 0);
}

TEST_F(FixUpsTest, CarTypeFixUpsReachTheCars)
{
    // The cars hold the types 2, 1, 0, 2, with 0 meaning no type. Sorting X, W, Y swaps 1 and 2,
    // so the cars become 1, 2, 0, 1.
    Hold(md.Cars(), std::vector<TCar>{{"A", "", "", false, 0, 2}, {"B", "", "", false, 0, 1},
                                      {"C", "", "", false, 0, 0}, {"D", "", "", false, 0, 2}});
    Hold(md.CarTypes(), std::vector<TCarType>{{"X"}, {"W"}, {"Y"}});
    auto types = [&] {
        std::vector<int> v;
        for (int k = 1; k <= md.Cars().Count(); ++k)
            v.push_back(md.Cars().Items(k).CarType);
        return v;
    };
    // X, W: the sort exchanges them and the cars follow, the last car too.
    md.CarTypes().Sort();
    EXPECT_EQ(types(), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(md.CarTypes().Items(1).Name, "W");
    EXPECT_TRUE(router.log.empty()); // car types stay among the master data

    md.CarTypes().Delete(3); // above the cars' types
    EXPECT_EQ(types(), (std::vector<int>{1, 2, 0, 1}));
    // Deleting W, which is now type 1, clears the cars that had 1 and moves those on 2 down to 1.
    md.CarTypes().Delete(1);
    EXPECT_EQ(types(), (std::vector<int>{0, 1, 0, 0}));
    md.CarTypes().Delete(1); // the only one left
    EXPECT_EQ(types(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(md.CarTypes().Count(), 0);
    EXPECT_EQ(md.Cars().Items(2).LongDisplayText(md.CarTypes()), "B (n/a)");
}

TEST_F(FixUpsTest, RenumberingOnceEqualsExchangeByExchange)
{
    // Two identical sets; the same renames sort one with the renumbering
    // table and the other exchange by exchange.
    std::mt19937 rng(11);
    std::vector<TDriver> start;
    for (int k = 0; k < 60; ++k)
        start.push_back(TDriver{std::string(1, static_cast<char>('A' + rng() % 26)) + std::to_string(k)});
    std::vector<uint8_t> refs(5000);
    for (uint8_t& r : refs)
        r = static_cast<uint8_t>(rng() % 62);

    struct Outcome {
        std::vector<std::string> names;
        std::vector<uint8_t> trackRefs;
        std::vector<uint8_t> configRefs;
    };
    // Each run builds its own router and master data and gives each driver one configuration. It
    // sorts the table, then renames through Change, so every rename can move a record.
    auto run = [&](TFixUpMode mode) {
        test::RecordingRouter r;
        TMasterData set("n/a");
        Hold(set.Drivers(), start);
        set.Drivers().SetFixUpMode(mode);
        r.refs[0] = refs;
        for (int k = 1; k <= 60; ++k)
            set.TimingLaneConfigs().Add(Config("c", TMasterDataKind::Driver, static_cast<uint8_t>(k)));
        set.Drivers().Sort();
        std::mt19937 renames(5);
        for (int step = 0; step < 20; ++step)
            set.Drivers().Change(1 + static_cast<int>(renames() % 60),
                                 std::string(1, static_cast<char>('A' + renames() % 26)) + "r" + std::to_string(step));
        Outcome o{Names(set.Drivers()), r.refs[0], {}};
        for (int k = 1; k <= set.TimingLaneConfigs().Count(); ++k)
            o.configRefs.push_back(set.TimingLaneConfigs().Items(k).Material.Driver);
        return o;
    };
    const Outcome once = run(TFixUpMode::IndexMap);
    const Outcome stepwise = run(TFixUpMode::EachExchange);
    EXPECT_EQ(once.names, stepwise.names);
    EXPECT_EQ(once.trackRefs, stepwise.trackRefs);
    EXPECT_EQ(once.configRefs, stepwise.configRefs);
}

// SetFixUpMode is not called here, and the rename is reported as one "map Driver" notice. Anna
// moves from 1 to 3, and Bert and Carl move up, so the track references 1, 2, 3 become 3, 1, 2 and
// the configuration follows Anna to 3.
TEST_F(FixUpsTest, ARenameThatMovesAReferencedRecordKeepsTheReference)
{
    Hold(md.Drivers(), Drivers({"Anna", "Bert", "Carl"}));
    md.TimingLaneConfigs().Add(Config("Anna's lane", TMasterDataKind::Driver, 1));
    router.refs[0] = {1, 2, 3};
    md.Drivers().Change(1, "Zoe");
    EXPECT_EQ(router.log, (std::vector<std::string>{"map Driver"}));
    EXPECT_EQ(Names(md.Drivers()), (std::vector<std::string>{"Bert", "Carl", "Zoe"}));
    EXPECT_EQ(md.TimingLaneConfigs().Items(1).Material.Driver, 3);
    EXPECT_EQ(router.refs[0], (std::vector<uint8_t>{3, 1, 2}));
}

} // namespace FixUpsTest
