#include <gtest/gtest.h>

#include <functional>

#include "masterdata/MasterData.h"
#include "masterdata/MasterDataTestSupport.h"

using namespace kv;
using Bytes = std::vector<uint8_t>;

namespace {

// Section bytes spelled out field by field: int32 little-endian, a string
// as its length byte and Windows-1252 characters, byte, boolean 0/1, single
// by its bit pattern.
struct Golden {
    Bytes b;
    Golden& I32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    Golden& Str(std::string_view cp1252)
    {
        b.push_back(static_cast<uint8_t>(cp1252.size()));
        b.insert(b.end(), cp1252.begin(), cp1252.end());
        return *this;
    }
    Golden& U8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Golden& Bool(bool v) { return U8(v ? 1 : 0); }
    Golden& Single(uint32_t bits) { return I32(static_cast<int32_t>(bits)); }
    Golden& Places(std::initializer_list<uint8_t> first)
    {
        Bytes v(18, 0);
        std::copy(first.begin(), first.end(), v.begin());
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
};

struct Section {
    std::function<void(TBBuffer&)> load;
    std::function<void(TBBuffer&)> save;
};

Section SectionOf(auto& list)
{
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
    EXPECT_TRUE(b.AtEnd());
}

class SectionsTest : public ::testing::Test {
protected:
    test::MessagesInstalled messages;
    test::ScriptedResponder ui;
    test::RecordingRouter router;
    TMasterData md;
};

} // namespace

TEST_F(SectionsTest, EverySectionReadsAndWritesItsLayoutByteForByte)
{
    struct Case {
        const char* name;
        Section section;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"drivers", SectionOf(md.Drivers()), Golden().I32(2).Str("Anna").Str("B\xF6hm").b},
        {"cars", SectionOf(md.Cars()),
         Golden().I32(1).Str("Audi R8").Str("Plafit").Str("Flat 6").Bool(true).I32(123456).U8(2).b},
        {"car types", SectionOf(md.CarTypes()), Golden().I32(3).Str("GT").Str("LMP").Str("Gr. 5").b},
        {"magnets", SectionOf(md.Magnets()), Golden().I32(1).Str("Front").Places({12, 0, 3}).Bool(true).b},
        {"weights", SectionOf(md.Weights()), Golden().I32(1).Str("Lead").Places({25}).Bool(false).b},
        {"voltages", SectionOf(md.Voltages()), Golden().I32(2).Single(0x416CCCCD).Bool(true).Single(0x41400000).Bool(false).b},
        {"tyres", SectionOf(md.Tyres()), Golden().I32(1).Str("Ortmann").Str("Moos").U8(10).Bool(true).I32(-5).b},
        {"controllers", SectionOf(md.Controllers()), Golden().I32(1).Str("Parma").U8(70).Bool(false).b},
        {"gears", SectionOf(md.Gears()), Golden().I32(1).Str("Slot.it").U8(11).U8(45).Bool(true).b},
        {"spare parts", SectionOf(md.Parts()),
         Golden().I32(1).Str("SI-MX16").Str("Motor").I32(3).I32(1).Single(0x41980000).U8(2).Str("21.5k \x80").b},
        {"categories", SectionOf(md.Categories()), Golden().I32(3).Str("GT").Str("").Str("GT").b},
        {"lane configurations", SectionOf(md.TimingLaneConfigs()),
         Golden().I32(1).Str("Lane 1").U8(1).U8(0).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1)
             .Bool(true).Bool(false).Bool(true).Bool(false).Bool(false).Bool(false).Bool(false).Bool(true).b},
        {"usage", SectionOf(md.BasicDataUsage()),
         Golden().Bool(false).Bool(true).Bool(false).Bool(true).Bool(false).Bool(false).Bool(false).Bool(true).b},
    };
    // Tables the lane configuration points into.
    md.AddDefaults();
    ui.Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.section, c.bytes);
        EXPECT_EQ(Saved(c.section), c.bytes);
    }
    EXPECT_EQ(md.Cars().Items(1).Mileage, 123456);
    EXPECT_EQ(md.Drivers().Items(2).Name, "B\xC3\xB6hm");
    EXPECT_EQ(md.Parts().Items(1).Note, "21.5k \xE2\x82\xAC");
    EXPECT_EQ(md.Voltages().Items(1).DisplayText(), "14.80 V");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(router.log.empty()); // loading reports nothing and does not sort
}

TEST_F(SectionsTest, StoredTextsAreCutToTheirFieldSize)
{
    const std::string s30(30, 'x');
    Load(SectionOf(md.Drivers()), Golden().I32(1).Str(s30).b);
    Load(SectionOf(md.Categories()), Golden().I32(1).Str(s30).b);
    Load(SectionOf(md.Parts()), Golden().I32(1).Str(s30).Str(s30).I32(0).I32(0).Single(0).U8(0).Str(std::string(80, 'n')).b);
    EXPECT_EQ(md.Drivers().Items(1).Name.size(), 20u);
    EXPECT_EQ(md.Categories().GetItem(0).GetName().size(), 24u);
    EXPECT_EQ(md.Parts().Items(1).PartNo.size(), 20u);
    EXPECT_EQ(md.Parts().Items(1).Note.size(), 64u);
}

TEST_F(SectionsTest, DamagedSectionsAreRefusedAndChangeNothing)
{
    md.AddDefaults();
    md.CarTypes().Add("GT");
    md.Cars().Items(1).CarType = 1;
    md.Parts().Add("P", "", "", 0, 0, 0, 0);
    md.Categories().Add("GT");
    TTimingLaneConfig lane;
    lane.Name = "L";
    md.TimingLaneConfigs().Add(lane);
    ui.Clear();
    auto lane1 = [](uint8_t driver, uint8_t gear) {
        return Golden().I32(1).Str("L").U8(driver).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1).U8(gear)
            .Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).Bool(true).b;
    };
    struct Case {
        const char* name;
        Section section;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"negative count", SectionOf(md.Drivers()), Golden().I32(-1).b},
        {"count above capacity", SectionOf(md.Drivers()), Golden().I32(251).b},
        {"voltages above 20", SectionOf(md.Voltages()), Golden().I32(21).b},
        {"car types above 32", SectionOf(md.CarTypes()), Golden().I32(33).b},
        {"truncated record", SectionOf(md.Cars()), Golden().I32(2).Str("A").Str("").Str("").Bool(false).I32(0).U8(0).Str("B").b},
        {"parts above 250", SectionOf(md.Parts()), Golden().I32(251).b},
        {"negative category count", SectionOf(md.Categories()), Golden().I32(-3).b},
        {"categories cut short", SectionOf(md.Categories()), Golden().I32(1000000).Str("A").b},
        {"lane configurations above 90", SectionOf(md.TimingLaneConfigs()), Golden().I32(91).b},
        {"lane configuration past the drivers", SectionOf(md.TimingLaneConfigs()), lane1(2, 1)},
        {"lane configuration past the gears", SectionOf(md.TimingLaneConfigs()), lane1(1, 200)},
        {"car type gone under a car", SectionOf(md.CarTypes()), Golden().I32(0).b},
        {"usage cut short", SectionOf(md.BasicDataUsage()), Golden().Bool(true).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = Saved(c.section);
        TBBuffer b;
        b.OpenReadMemory(c.bytes);
        EXPECT_THROW(c.section.load(b), EReadError);
        EXPECT_EQ(Saved(c.section), before);
    }
    // A lane configuration inside its tables, 0 included, loads.
    Load(SectionOf(md.TimingLaneConfigs()), lane1(1, 0));
    EXPECT_EQ(md.TimingLaneConfigs().Items(1).Gear, 0);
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
        return std::vector<Section>{SectionOf(set.Cars()),    SectionOf(set.CarTypes()), SectionOf(set.Drivers()),
                                    SectionOf(set.Magnets()), SectionOf(set.Weights()),  SectionOf(set.Voltages()),
                                    SectionOf(set.Tyres()),   SectionOf(set.Controllers()), SectionOf(set.Gears())};
    };
    TBBuffer w;
    w.OpenWriteMemory();
    for (const Section& s : inFileOrder(source))
        s.save(w);
    w.CloseWrite();

    TMasterData fresh(md.UnknownText());
    TBBuffer r;
    r.OpenReadMemory(w.TakeBytes());
    for (const Section& s : inFileOrder(fresh))
        s.load(r);
    md.SwapContents(fresh);
    EXPECT_EQ(md.Drivers().FindByName("Zoe"), 2);
    EXPECT_EQ(md.Cars().Items(1).LongDisplayText(md.CarTypes()), "Default (GT)");
    // The swapped set keeps its wiring: a delete in it reaches its own lane
    // configurations.
    TTimingLaneConfig c;
    c.Name = "c";
    c.Driver = 2;
    c.UseDriver = true;
    md.TimingLaneConfigs().Add(c);
    md.Drivers().Delete(1);
    EXPECT_EQ(md.TimingLaneConfigs().Items(1).Driver, 1);
    EXPECT_TRUE(md.TimingLaneConfigs().Items(1).UseDriver);
}
