/*
 * Tests of the binary layout each master-data list loads from and saves to a TBBuffer. Every list
 * is wrapped as a Section of load and save callbacks. Load reads a byte image made with
 * ByteBuilder and requires the buffer to be used up exactly, and Saved writes to memory and
 * returns the bytes, so a byte-for-byte match proves the layout in both directions. Further tests
 * check that texts are cut to their field sizes, that damaged input throws EReadError and leaves
 * the list as it was, and that a set loaded section by section can be swapped into the live master
 * data.
 */
#include <gtest/gtest.h>

#include <functional>

#include "masterdata/MasterData.h"
#include "masterdata/MasterDataTestSupport.h"
#include "support/ByteBuilder.h"

namespace SectionsTest {

using namespace kv;
using Bytes = std::vector<uint8_t>;
using kv::test::ByteBuilder;

// The 18 place bytes of a magnet or weight, the first ones given.
std::vector<uint8_t> Places(std::initializer_list<uint8_t> first)
{
    // At most 18 values may be given; more would write past the end of the vector.
    std::vector<uint8_t> v(18, 0);
    std::copy(first.begin(), first.end(), v.begin());
    return v;
}

struct Section {
    std::function<void(TBBuffer&)> load;
    std::function<void(TBBuffer&)> save;
};

Section SectionOf(auto& list)
{
    // Both callbacks hold the list by reference, so a Section must not outlive the list it wraps.
    return {[&list](TBBuffer& b) { list.LoadFromBuffer(b); }, [&list](TBBuffer& b) { list.SaveToBuffer(b); }};
}

Bytes Saved(const Section& s)
{
    TBBuffer b;
    b.OpenWriteMemory();
    s.save(b);
    b.CloseWrite();
    return b.TakeBytes();
}

void Load(const Section& s, const Bytes& bytes)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    s.load(b);
    // Fails if the loader reads fewer bytes than the image holds, so a layout that stops early is
    // caught.
    EXPECT_TRUE(b.AtEnd());
}

class SectionsTest : public ::testing::Test {
protected:
    // Built before md and destroyed after it, following declaration order.
    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    test::RecordingRouter router;
    TMasterData md;
};

TEST_F(SectionsTest, EverySectionReadsAndWritesItsLayoutByteForByte)
{
    struct Case {
        const char* name;
        Section section;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"drivers", SectionOf(md.Drivers()), ByteBuilder().I(2).S("Anna").S("B\xF6hm").V()},
        {"cars", SectionOf(md.Cars()),
         ByteBuilder().I(1).S("Audi R8").S("Plafit").S("Flat 6").Bool(true).I(123456).B(2).V()},
        {"car types", SectionOf(md.CarTypes()), ByteBuilder().I(3).S("GT").S("LMP").S("Gr. 5").V()},
        {"magnets", SectionOf(md.Magnets()), ByteBuilder().I(1).S("Front").Add(Places({12, 0, 3})).Bool(true).V()},
        {"weights", SectionOf(md.Weights()), ByteBuilder().I(1).S("Lead").Add(Places({25})).Bool(false).V()},
        {"voltages", SectionOf(md.Voltages()), ByteBuilder().I(2).F(0x416CCCCD).Bool(true).F(0x41400000).Bool(false).V()},
        {"tyres", SectionOf(md.Tyres()), ByteBuilder().I(1).S("Ortmann").S("Moos").B(10).Bool(true).I(-5).V()},
        {"controllers", SectionOf(md.Controllers()), ByteBuilder().I(1).S("Parma").B(70).Bool(false).V()},
        {"gears", SectionOf(md.Gears()), ByteBuilder().I(1).S("Slot.it").B(11).B(45).Bool(true).V()},
        {"spare parts", SectionOf(md.Parts()),
         ByteBuilder().I(1).S("SI-MX16").S("Motor").I(3).I(1).F(0x41980000).B(2).S("21.5k \x80").V()},
        {"categories", SectionOf(md.Categories()), ByteBuilder().I(3).S("GT").S("").S("GT").V()},
        {"lane configurations", SectionOf(md.TimingLaneConfigs()),
         ByteBuilder().I(1).S("Lane 1").B(1).B(0).B(1).B(1).B(1).B(1).B(1).B(1)
             .Bool(true).Bool(false).Bool(true).Bool(false).Bool(false).Bool(false).Bool(false).Bool(true).V()},
        {"usage", SectionOf(md.BasicDataUsage()),
         ByteBuilder().Bool(false).Bool(true).Bool(false).Bool(true).Bool(false).Bool(false).Bool(false).Bool(true).V()},
    };
    // Tables the lane configuration points into.
    md.AddDefaults();
    // Drops any messages raised while the defaults were added, so the final message check covers
    // only loading.
    ui.Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.section, c.bytes);
        // Saving straight after loading must give back the very bytes that were loaded.
        EXPECT_EQ(Saved(c.section), c.bytes);
    }
    EXPECT_EQ(md.Cars().Items(1).Mileage, 123456);
    // The stored single-byte text is held in memory as UTF-8 and written back as the original
    // byte.
    EXPECT_EQ(md.Drivers().Items(2).Name, "B\xC3\xB6hm");
    EXPECT_EQ(md.Parts().Items(1).Note, "21.5k \xE2\x82\xAC");
    EXPECT_EQ(md.Voltages().Items(1).DisplayText(), "14.80 V");
    EXPECT_TRUE(ui.messages.empty());
    // No router entries are expected from loading any section, categories included.
    EXPECT_TRUE(router.log.empty()); // loading reports nothing and does not sort
}

TEST_F(SectionsTest, StoredTextsAreCutToTheirFieldSize)
{
    const std::string s30(30, 'x');
    Load(SectionOf(md.Drivers()), ByteBuilder().I(1).S(s30).V());
    Load(SectionOf(md.Categories()), ByteBuilder().I(1).S(s30).V());
    Load(SectionOf(md.Parts()), ByteBuilder().I(1).S(s30).S(s30).I(0).I(0).F(0).B(0).S(std::string(80, 'n')).V());
    // A 30-character text is cut on load: driver names and part numbers to 20 characters, category
    // names to 24, and notes (80 characters here) to 64.
    EXPECT_EQ(md.Drivers().Items(1).Name.size(), 20u);
    EXPECT_EQ(md.Categories().GetItem(0).GetName().size(), 24u);
    EXPECT_EQ(md.Parts().Items(1).PartNo.size(), 20u);
    EXPECT_EQ(md.Parts().Items(1).Note.size(), 64u);
}

TEST_F(SectionsTest, DamagedSectionsAreRefusedAndChangeNothing)
{
    md.AddDefaults();
    md.CarTypes().Add("GT");
    // Car 1 uses car type 1, so a car-type section with no entries has to be refused.
    md.Cars().Items(1).CarType = 1;
    md.Parts().Add("P", "", "", 0, 0, 0, 0);
    md.Categories().Add("GT");
    TTimingLaneConfig lane;
    lane.Name = "L";
    md.TimingLaneConfigs().Add(lane);
    ui.Clear();
    // A one-entry lane image whose driver and gear bytes vary; the other table bytes are 1.
    auto lane1 = [](uint8_t driver, uint8_t gear) {
        return ByteBuilder().I(1).S("L").B(driver).B(1).B(1).B(1).B(1).B(1).B(1).B(gear)
            .Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).V();
    };
    struct Case {
        const char* name;
        Section section;
        Bytes bytes;
    };
    // The capacities refused are 250 drivers and parts, 20 voltages, 32 car types and 90 lane
    // configurations. The truncated case and the categories case run out of bytes before the count
    // is met.
    const std::vector<Case> cases = {
        {"negative count", SectionOf(md.Drivers()), ByteBuilder().I(-1).V()},
        {"count above capacity", SectionOf(md.Drivers()), ByteBuilder().I(251).V()},
        {"voltages above 20", SectionOf(md.Voltages()), ByteBuilder().I(21).V()},
        {"car types above 32", SectionOf(md.CarTypes()), ByteBuilder().I(33).V()},
        {"truncated record", SectionOf(md.Cars()), ByteBuilder().I(2).S("A").S("").S("").Bool(false).I(0).B(0).S("B").V()},
        {"parts above 250", SectionOf(md.Parts()), ByteBuilder().I(251).V()},
        {"negative category count", SectionOf(md.Categories()), ByteBuilder().I(-3).V()},
        {"categories cut short", SectionOf(md.Categories()), ByteBuilder().I(1000000).S("A").V()},
        {"lane configurations above 90", SectionOf(md.TimingLaneConfigs()), ByteBuilder().I(91).V()},
        {"lane configuration past the drivers", SectionOf(md.TimingLaneConfigs()), lane1(2, 1)},
        {"lane configuration past the gears", SectionOf(md.TimingLaneConfigs()), lane1(1, 200)},
        {"car type gone under a car", SectionOf(md.CarTypes()), ByteBuilder().I(0).V()},
        {"usage cut short", SectionOf(md.BasicDataUsage()), ByteBuilder().Bool(true).V()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Snapshot of the list before the bad load, compared afterwards.
        const Bytes before = Saved(c.section);
        TBBuffer b;
        b.OpenReadMemory(c.bytes);
        EXPECT_THROW(c.section.load(b), EReadError);
        // A refused load leaves the list exactly as it was, so loading is all or nothing.
        EXPECT_EQ(Saved(c.section), before);
    }
    // A lane configuration inside its tables, 0 included, loads.
    Load(SectionOf(md.TimingLaneConfigs()), lane1(1, 0));
    EXPECT_EQ(md.TimingLaneConfigs().Items(1).Material.Gear, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SectionsTest, AFreshSetLoadedInFileOrderSwapsInWhole)
{
    md.AddDefaults();
    TMasterData source("n/a");
    source.AddDefaults();
    source.Drivers().Add("Zoe");
    source.CarTypes().Add("GT");
    source.Cars().Items(1).CarType = 1;
    // The material sections in the order the data file holds them.
    const auto inFileOrder = [](TMasterData& set) {
        // Cars load before car types here, and the fresh set takes this order without a throw.
        return std::vector<Section>{SectionOf(set.Cars()),    SectionOf(set.CarTypes()), SectionOf(set.Drivers()),
                                    SectionOf(set.Magnets()), SectionOf(set.Weights()),  SectionOf(set.Voltages()),
                                    SectionOf(set.Tyres()),   SectionOf(set.Controllers()), SectionOf(set.Gears())};
    };
    TBBuffer w;
    w.OpenWriteMemory();
    for (const Section& s : inFileOrder(source))
        s.save(w);
    w.CloseWrite();

    // A separate set is filled first, so the live set is replaced only once every section has
    // loaded.
    TMasterData fresh(md.UnknownText());
    TBBuffer r;
    r.OpenReadMemory(w.TakeBytes());
    for (const Section& s : inFileOrder(fresh))
        s.load(r);
    // Swaps the loaded lists into md in one step.
    md.SwapContents(fresh);
    // FindByName gives the 1-based index: the default driver is 1 and Zoe is 2.
    EXPECT_EQ(md.Drivers().FindByName("Zoe"), 2);
    EXPECT_EQ(md.Cars().Items(1).LongDisplayText(md.CarTypes()), "Default (GT)");
    // The swapped set keeps its wiring: a delete in it reaches its own lane
    // configurations.
    TTimingLaneConfig c;
    c.Name = "c";
    c.Material.Driver = 2;
    c.UseDriver = true;
    md.TimingLaneConfigs().Add(c);
    // Deleting driver 1 moves Zoe to index 1, and the lane configuration's reference follows from
    // 2 to 1.
    md.Drivers().Delete(1);
    EXPECT_EQ(md.TimingLaneConfigs().Items(1).Material.Driver, 1);
    EXPECT_TRUE(md.TimingLaneConfigs().Items(1).UseDriver);
}

} // namespace SectionsTest
