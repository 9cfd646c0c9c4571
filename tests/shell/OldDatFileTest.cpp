// Data files of the ten older versions, built by hand from the format's
// description of each version: its settings block (every field a sentinel,
// every older item a filler that would shift the rest if it were misread)
// and its sections in their stored forms. The sections that every version
// stores in the current form (master data, parts, championships, lane
// configurations, and the catalogue, categories and floor plans from
// 010020 on) come from their owners' writers, whose bytes their own tests pin.
#include "shell/DatFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "SettingsSentinels.h"
#include "app/ProgramLists.h"
#include "core/BBuffer.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MessageCatalogue.h"
#include "library/TrackFilter.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/FastLapTableSeq.h"
#include "model/FloorPlans.h"
#include "model/LayoutMeasure.h"
#include "model/ModelBytes.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/Championships.h"
#include "shell/DatSettings.h"
#include "shell/MainFunctionDefs.h"
#include "shell/WindowSetups.h"
#include "support/ByteBuilder.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"
#include "timing/TimingWindowLayouts.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace OldDatFileTest {

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using V = TDatVersion;

constexpr V kOldVersions[] = {V::V010012, V::V010013, V::V010014, V::V010015, V::V010016,
                              V::V010017, V::V010018, V::V010020, V::V010021, V::V010022};
constexpr uint8_t kFiller = 0xEE;
constexpr int kSalt = 2;

bool Oldest(V v) { return v <= V::V010018; }

// The settings blocks as the format lists them. Tokens: "N" or "A-B" fields
// at their current width (5 is the display-configuration section); "N:b" an
// int32 field stored as one byte; "3:4" field 3 as 4 x int32; "19:4" field
// 19 as 4 bytes; "17:r" field 17 as stored up to 010014; "ob", "oo", "oi" an
// older byte, boolean or int32 ("*k": k of them); "box" the 4 bytes of box
// 0 of the input set-up; "flags" the old fast-lap columns.
std::string SettingsText(V v)
{
    const std::string v12head =
        "1 3:4 4 ob 5 ob*2 6-16 17:r ob 18 19:4 oi ob ob oo ob oo ob oo ob oo oi ob oo ob oo ob oo ob oo ";
    const std::string v12tail = "22 ob*9 23-27 28:b oo ob*4 oo ob*4 oo ob*4 oo ob*4 ";
    const std::string v15 = "1 3:4 4 ob 5 ob*2 6-18 19:4 20-27 28:b 29-57 58:b 59:b 60-65 flags 66-67";
    switch (v) {
    case V::V010012: return v12head + "box ob*4 " + v12tail + "29-30 32-57 58:b 59:b ob*5 oo*2 oi*2 60-64";
    case V::V010013: return v12head + "box ob*4 " + v12tail + "29-30 31 32-57 58:b 59:b ob*5 oo*2 oi*2 60-64 65";
    case V::V010014: return v12head + v12tail + "29-30 31 32-57 58:b 59:b ob*5 60-64 65 flags";
    case V::V010015: return v15;
    case V::V010016: return v15 + " oo 72-89 94-97";
    case V::V010017: return v15 + " oo 72-89 94-97 98-99";
    case V::V010018: return v15 + " oo 72-89 94-97 98-99 100-107";
    case V::V010020:
    case V::V010021: return "1-4 5 6-18 19 20-27 28:b 29-57 58:b 59:b 60-65 flags 66-67 oo 72-89 94-115";
    case V::V010022: return "1-65 flags 66-71 oo 72-118";
    case V::V010023: return "1-118";
    }
    return "";
}

// What a file holds beyond the settings.
struct Contents {
    bool fastLap = false;       // a stored fast lap on the club track
    bool championship = false;  // one championship
};

// ---- section bytes in the versions' forms ----------------------------------------

ByteBuilder DisplayConfigs(V v)
{
    ByteBuilder g;
    g.B(2);
    const int slots = Oldest(v) ? 4 : 8;
    for (int k = 1; k <= 2; ++k) {
        g.S(k == 1 ? "Screen" : "Print");
        for (int i = 0; i < slots; ++i)
            g.I(0x02000000 + 16 * k + i);
        g.B(static_cast<uint8_t>(2 + k));
        for (int j = 1; j <= 7; ++j)
            g.I(100 * k + j);
        g.B(9);
    }
    return g;
}

ByteBuilder FastLapFlags(V v)
{
    ByteBuilder g;
    // Shown: columns 1-4 and 9, 10 (010014-21); 1-4, 21 (speed) and 9 (010022).
    const int n = v == V::V010022 ? 21 : 20;
    for (int c = 1; c <= n; ++c)
        g.Bool(c <= 4 || c == 9 || (n == 20 && c == 10) || c == 21);
    return g;
}

struct Expected {
    std::map<int, TSettingValue> settings;  // fields with a value other than their default
    std::set<int> stringFields;             // checked by their sentinel's start
    size_t signalSourceAt = 0;              // the file offset of field 17
};

// The settings block of a version, and what the fields hold once it was read.
ByteBuilder SettingsBlock(V v, Expected& e)
{
    SetSettingsSentinels(kSalt);
    std::vector<TSettingValue> sentinel;
    for (const auto& f : SettingsBlockFields())
        sentinel.push_back(CurrentSettingValue(f));
    KVGlobals() = TKVGlobals{};
    const TKVGlobals defaults{};

    ByteBuilder g;
    std::istringstream tokens(SettingsText(v));
    std::string t;
    // The version string (a length byte and six digits) comes first.
    constexpr size_t kHead = 7;
    const auto field = [&](int n) {
        if (n == 17)
            e.signalSourceAt = kHead + g.V().size();
        if (n == kSettingsStylesField) {
            g.Add(DisplayConfigs(v));
            return;
        }
        const FieldKind& k = FileSettingsLayout()[static_cast<size_t>(n - 1)];
        AppendSentinelBytes(g, k, kSalt);
        e.settings[n] = sentinel[static_cast<size_t>(n - 1)];
        if (k.kind == 's')
            e.stringFields.insert(n);
    };
    while (tokens >> t) {
        int times = 1;
        if (const auto star = t.find('*'); star != std::string::npos) {
            times = std::stoi(t.substr(star + 1));
            t = t.substr(0, star);
        }
        for (int i = 0; i < times; ++i) {
            if (t == "ob" || t == "oo") {
                g.B(kFiller);
            } else if (t == "oi") {
                g.I(static_cast<int32_t>(0xEEEEEEEEu));
            } else if (t == "box") {
                g.B(3).B(120).B(10).B(2);
            } else if (t == "flags") {
                g.Add(FastLapFlags(v));
            } else if (t == "3:4") {
                auto lanes = std::get<std::array<int32_t, 8>>(sentinel[2]);
                for (size_t j = 0; j < 4; ++j) {
                    g.I(lanes[j]);
                    lanes[j + 4] = lanes[j];
                }
                e.settings[3] = lanes;
            } else if (t == "19:4") {
                auto bytes = std::get<std::array<uint8_t, 8>>(sentinel[18]);
                for (size_t j = 0; j < 4; ++j)
                    g.B(bytes[j]);
                std::copy(defaults.UnusedBytes19.begin() + 4, defaults.UnusedBytes19.end(), bytes.begin() + 4);
                e.settings[19] = bytes;
            } else if (t == "17:r") {
                e.signalSourceAt = kHead + g.V().size();
                g.B(4);
                e.settings[17] = uint8_t{1};
            } else if (t.size() > 2 && t.substr(t.size() - 2) == ":b") {
                const int n = std::stoi(t);
                g.B(static_cast<uint8_t>(100 + n));
                e.settings[n] = static_cast<int32_t>(100 + n);
            } else if (const auto dash = t.find('-'); dash != std::string::npos) {
                for (int n = std::stoi(t); n <= std::stoi(t.substr(dash + 1)); ++n)
                    field(n);
            } else {
                field(std::stoi(t));
            }
        }
    }
    return g;
}

ByteBuilder InputSetups(V v)
{
    ByteBuilder g;
    if (v >= V::V010022)
        return g.B(0).B(1);  // none: the default set-up
    // One 4-lane record: its name, the four boxes' parameters, 319 more bytes.
    g.B(1).S("Old inputs");
    for (int box = 0; box < 4; ++box)
        g.B(static_cast<uint8_t>(1 + box)).B(100).B(40).B(9);
    for (size_t i = 16; i < kOldInputSetupRecordBytes; ++i)
        g.B(0);
    return g.B(1);
}

ByteBuilder WindowSetupBytes(V v)
{
    ByteBuilder g;
    g.I(1).I(1111).I(888).Bool(true).Bool(false);
    for (int i = 11; i <= 20; ++i)
        g.I(i);
    g.Bool(false).Bool(true);
    for (int i = 31; i <= 34; ++i)
        g.I(i);
    if (Oldest(v))
        return g;  // 68 bytes
    for (int i = 41; i <= 56; ++i)
        g.I(i);
    if (v >= V::V010022)
        g.B(6);
    return g;
}

// The master-data sections 3-11 (and 13, 16, 21 of the versions that hold them).
struct MasterBytes {
    Bytes materials, categories, parts, laneConfigs;
};

MasterBytes Master()
{
    TMasterData set("Unknown");
    EXPECT_TRUE(set.Drivers().Add("Anna"));
    EXPECT_TRUE(set.Drivers().Add("Ben"));
    EXPECT_TRUE(set.Cars().Add("Car A", "Chassis", "Motor", true));
    EXPECT_TRUE(set.Cars().Add("Car B", "Chassis", "Motor", false));
    EXPECT_TRUE(set.Magnets().Add("Magnet", true));
    EXPECT_NE(set.Categories().Add("Club"), nullptr);
    EXPECT_TRUE(set.Parts().Add("P1", "Designation", "Note", 2, 3, 1.5f, 1));
    MasterBytes m;
    m.materials = Written([&](TBBuffer& b) {
        set.Cars().SaveToBuffer(b);
        set.CarTypes().SaveToBuffer(b);
        set.Drivers().SaveToBuffer(b);
        set.Magnets().SaveToBuffer(b);
        set.Weights().SaveToBuffer(b);
        set.Voltages().SaveToBuffer(b);
        set.Tyres().SaveToBuffer(b);
        set.Controllers().SaveToBuffer(b);
        set.Gears().SaveToBuffer(b);
    });
    m.categories = Written([&](TBBuffer& b) { set.Categories().SaveToBuffer(b); });
    m.parts = Written([&](TBBuffer& b) { set.Parts().SaveToBuffer(b); });
    m.laneConfigs = Written([&](TBBuffer& b) { set.TimingLaneConfigs().SaveToBuffer(b); });
    return m;
}

// An old piece-list record of the data file, with one style per configuration (two).
ByteBuilder OldPiece(uint8_t number, const std::string& first, const std::string& second, int32_t owned,
                     uint8_t quantity, uint8_t pieces, std::array<int32_t, 6> values)
{
    return OldPieceRecordBytes(number, first, second, owned, quantity, pieces, values, 2);
}

ByteBuilder OldHeader(const std::string& name, int32_t width)
{
    return ByteBuilder().S(name).I(width).I(99).I(100).I(795).B(0).Single(30.0f);
}

// Three systems: the first two of one size (198), the third narrower.
ByteBuilder OldestCatalogue()
{
    ByteBuilder g;
    g.Add(OldHeader("First", 198)).Add(OldHeader("Second", 198)).Add(OldHeader("Third", 180));
    g.I(3)
        .Add(OldPiece(1, "Standard", "Straight", 10, 2, 1, {0, 345, 345, 345, 0, 0}))
        .Add(OldPiece(15, "Curve", "1", 4, 0, 6, {795, 0, 0, 1, 0, 0}))
        .Add(OldPiece(33, "Border", "inner", 0, 0, 6, {0, 0, 0, 0, 0, 0}));
    g.I(2)
        .Add(OldPiece(1, "Standard", "Straight", 3, 1, 1, {0, 345, 345, 345, 0, 0}))
        .Add(OldPiece(2, "Short", "Straight", 1, 0, 1, {0, 115, 115, 115, 0, 0}));
    g.I(1).Add(OldPiece(1, "Wide", "Straight", 0, 0, 1, {0, 300, 300, 300, 0, 0}));
    return g;
}

Bytes CurrentCatalogue()
{
    // The kinds carry one style per configuration of the file (two).
    TEStyles().Clear();
    EXPECT_TRUE(TEStyles().Add("Screen"));
    EXPECT_TRUE(TEStyles().Add("Print"));
    TTrackSystems systems;
    BuildDefaultTrackSystems(systems);
    const Bytes bytes = Written([&](TBBuffer& b) { systems.SaveToDataFile(b, true); });
    TEStyles().Clear();
    return bytes;
}

struct Piece {
    uint8_t system;
    int32_t id;
};

enum class TrackForm { V12, V14, V20, Current };

TrackForm TrackFormOf(V v)
{
    if (v <= V::V010013)
        return TrackForm::V12;
    if (v <= V::V010018)
        return TrackForm::V14;
    return v <= V::V010021 ? TrackForm::V20 : TrackForm::Current;
}

ByteBuilder Track(TrackForm form, const std::string& name, uint8_t lanes, const std::vector<Piece>& pieces, bool lap)
{
    const bool since20 = form == TrackForm::V20 || form == TrackForm::Current;
    ByteBuilder g;
    g.S(name).B(lanes);
    if (since20)
        g.S("Remark").S("Hall");
    g.I(lap ? 1 : 0);
    if (lap) {
        g.B(0).B(0).I(10).I(730120).I(5432);
        g.B(1).B(1).B(0).B(0).B(0).B(0).B(0).B(0).B(1);
        if (form != TrackForm::V12)
            g.B(0);  // no split times
    }
    g.I(0);  // no events
    g.I(static_cast<int32_t>(pieces.size())).B(2).Bool(false).Single(90.0f);
    if (since20)
        g.I(0).I(0);
    if (form == TrackForm::Current)
        g.I(0).I(0);
    for (const Piece& p : pieces) {
        g.B(p.system).I(p.id).Bool(false).Bool(false);
        if (since20)
            g.Bool(false).Bool(false).Bool(false).Bool(false);
        g.Bool(false).Bool(false).Bool(false).B(0).B(0).B(4);
    }
    g.B(0);  // no annotations
    if (since20)
        g.S("").I(0).B(0);  // floor plan, spare byte
    return g.I(0);          // no lap tables
}

// Old pieces: old system number and old piece number.
const std::vector<Piece> kOldPieces = {
    {1, 1},   // First, standard straight
    {2, 2},   // Second, short straight
    {1, 15},  // First, curve
    {3, 9},   // Third: number 9 made nothing
    {1, 33},  // First: a border, not a piece
    {0, 1},   // no old system 0
    {4, 1},   // no old system 4
};

ByteBuilder TracksBytes(V v, bool lap)
{
    const TrackForm form = TrackFormOf(v);
    const std::vector<Piece> pieces = Oldest(v) ? kOldPieces : std::vector<Piece>{{0, 0}, {0, 0}};
    ByteBuilder g;
    g.I(2).Add(Track(form, "Default-Track", 2, {}, false)).Add(Track(form, "Club track", 4, pieces, lap));
    return g;
}

ByteBuilder Palette(V v)
{
    ByteBuilder g;
    g.I(3);
    if (Oldest(v))
        g.Bool(true).B(2).I(2).B(3).B(0).Bool(true).B(1).I(15).B(0).B(1).Bool(true).B(3).I(9).B(0).B(1);
    else
        g.Bool(true).B(0).I(0).B(1).B(0).Bool(true).B(1).I(2).B(0).B(1).Bool(false).B(2).I(1).B(0).B(0);
    return g;
}

ByteBuilder WindowLayouts(V v)
{
    ByteBuilder g;
    if (v >= V::V010022)
        return g.B(0);
    g.B(1).S("Old layout").I(573).I(432).S("Arial").B(8).Bool(false).B(0).B(1).Bool(true).B(2);
    if (v >= V::V010018)
        g.S("Default").B(20).S("Default").B(8).Bool(false).Bool(false).Bool(false).Bool(true).Bool(false).Bool(false);
    for (int e = 0; e < 2; ++e)
        g.S("Laps:").Bool(true).Bool(false).S("Default").Bool(false).Bool(true).Bool(false).B(24).B(2).B(0).B(0).B(8);
    return g;
}

Bytes ChampionshipsBytes(bool one)
{
    TChampionships cups;
    if (one) {
        EXPECT_TRUE(cups.Add("Cup"));
    }
    return Written([&](TBBuffer& b) { cups.Save(b); });
}

ByteBuilder Sounds(V v)
{
    const int sounds = v <= V::V010014 ? 4 : (v <= V::V010021 ? 5 : kSoundsPerSetting);
    ByteBuilder g;
    g.B(1).B(1).S("Old sounds").B(1);
    for (int s = 1; s <= sounds; ++s)
        g.B(1).B(2).I(100 + s).I(50).I(800).S("");
    return g;
}

ByteBuilder Outputs(V v)
{
    ByteBuilder g;
    const bool old = v <= V::V010021;
    g.B(1).B(1).S(old ? "Old outputs" : "New outputs");
    for (int s = 0; s < (old ? kOldOutputSlotCount : kOutputSlotCount); ++s)
        g.Bool(false).I(0x378).I(0).B(0).B(0).B(0).B(0);
    return g;
}

ByteBuilder LaneSetup(V v)
{
    ByteBuilder g;
    for (int i = 0; i < (v <= V::V010021 ? 32 : 64); ++i)
        g.S(v <= V::V010021 ? "Anna" : "");
    return g;
}

ByteBuilder MainFunctions()
{
    ByteBuilder g;
    g.I(3).B(9).I(7).B(1).I(0x00FF00).B(2).I(2);
    return g.B(20).B(9).S("Arial").Bool(false).Bool(true).Bool(true).I(255).B(7);
}

// A whole file of a version, and what reading it should give.
Bytes BuildFile(V v, const Contents& c, Expected& e)
{
    const MasterBytes master = Master();
    ByteBuilder g;
    g.S(DatVersionText(v)).Add(SettingsBlock(v, e));
    if (v >= V::V010014)
        g.Add(InputSetups(v));
    g.Add(WindowSetupBytes(v)).Add(master.materials);
    if (Oldest(v))
        g.Add(OldestCatalogue());
    else
        g.Add(CurrentCatalogue()).Add(master.categories).I(0);  // no floor plans
    g.Add(TracksBytes(v, c.fastLap)).Add(master.parts).Add(Palette(v)).Add(WindowLayouts(v));
    g.Add(ChampionshipsBytes(c.championship)).Add(Sounds(v));
    if (v >= V::V010014)
        g.Add(master.laneConfigs);
    if (v >= V::V010015)
        g.Add(Outputs(v)).Add(LaneSetup(v));
    if (v >= V::V010021)
        g.Add(MainFunctions());
    if (v >= V::V010022)
        g.Bool(true).Bool(false).Bool(true).Bool(false).Bool(false).Bool(true).Bool(false).Bool(true);
    if (v == V::V010023) {
        g.I(21).B(1).B(2).B(3).B(4).B(21).B(9);
        for (int i = 6; i < 21; ++i)
            g.B(0);
    }
    return g.V();
}

TStagedDatFile ReadStaged(const Bytes& bytes)
{
    return ReadDatBytes(bytes);
}

Bytes SaveStaged()
{
    return Written([](TBBuffer& b) { WriteDatStream(b); });
}

std::vector<uint8_t> Positions(const TFastLapTableSeq& seq)
{
    std::vector<uint8_t> p;
    for (uint8_t c : seq.Positions())
        if (c != 0)
            p.push_back(c);
    return p;
}

class OldDatFileTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProgramLists(); }

    // Builds the file on fresh lists, then reads it into fresh lists.
    Bytes Build(V v, const Contents& c, Expected& e)
    {
        const Bytes file = BuildFile(v, c, e);
        ResetProgramLists();
        return file;
    }

    ProgramListsReset lists;
    ScriptedResponder ui;
};

TEST_F(OldDatFileTest, EveryVersionLoadsWithItsValues)
{
    for (V v : kOldVersions) {
        SCOPED_TRACE(DatVersionText(v));
        Expected e;
        const Bytes file = Build(v, {}, e);
        TStagedDatFile staged = ReadStaged(file);
        EXPECT_EQ(staged.Version, v);
        staged.Commit();

        // Settings: each field read holds its value, each other its default.
        const TKVGlobals defaults{};
        const TKVGlobals live = KVGlobals();
        KVGlobals() = defaults;
        std::vector<TSettingValue> defaultValues;
        for (const auto& f : SettingsBlockFields())
            defaultValues.push_back(CurrentSettingValue(f));
        KVGlobals() = live;
        // Before 010022 the timing wizard shows again (no results in this file).
        if (v < V::V010022)
            e.settings[70] = true;
        for (const auto& f : SettingsBlockFields()) {
            const TSettingValue value = CurrentSettingValue(f);
            const auto it = e.settings.find(f.Number);
            if (f.Number == kSettingsStylesField)
                continue;
            const TSettingValue& want =
                it != e.settings.end() ? it->second : defaultValues[static_cast<size_t>(f.Number - 1)];
            if (e.stringFields.count(f.Number)) {
                EXPECT_EQ(std::get<std::string>(value).rfind("F" + std::to_string(f.Number + kSalt), 0), 0u)
                    << "field " << f.Number;
            } else {
                EXPECT_EQ(value, want) << "field " << f.Number;
            }
        }
        if (Oldest(v)) {
            EXPECT_EQ(KVGlobals().LaneLengths[5], KVGlobals().LaneLengths[1]);
        }
        // Without the standings' orientation the standings stand side by side.
        if (!e.settings.count(103)) {
            EXPECT_EQ(KVGlobals().StandingsOrientation, 1);
        }

        // Display configurations: 4 slot colours up to 010018.
        ASSERT_EQ(TEStyles().GetCount(), 2);
        EXPECT_EQ(TEStyles().Get(1).Name, "Screen");
        EXPECT_EQ(TEStyles().Get(2).SlotColors[3], 0x02000023);
        EXPECT_EQ(TEStyles().Get(2).FenceColor, 207);
        if (Oldest(v)) {
            EXPECT_EQ(TEStyles().Get(2).SlotColors[4], TTEStyle{}.SlotColors[4]);
        } else {
            EXPECT_EQ(TEStyles().Get(2).SlotColors[7], 0x02000027);
        }

        // Input set-ups: box 0 from the settings block, the 4-lane records, or the current form.
        if (v <= V::V010013) {
            ASSERT_EQ(TimingAllInputSetups().Count(), 1);
            EXPECT_EQ(TimingAllInputSetups().GetComPort(0), 3);
            EXPECT_EQ(TimingAllInputSetups().GetLevel(0), 120);
            EXPECT_EQ(TimingAllInputSetups().GetDelay(0), 10);
            EXPECT_EQ(TimingAllInputSetups().GetAfterRun(0), 2);
        } else if (v <= V::V010021) {
            EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), "Old inputs");
            EXPECT_EQ(TimingAllInputSetups().GetComPort(3), 4);
        } else {
            EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), GMA().GetMessage("ChampionshipsDlg", "Default"));
        }

        // Window arrangements: 68, 132 or 133 bytes per record.
        ASSERT_EQ(WindowSetups().Count(), 1);
        const TWindowSetup& w = WindowSetups().Item(1);
        EXPECT_EQ(w.ScreenWidth, 1111);
        EXPECT_EQ(w.MainLeft, 11);
        EXPECT_EQ(w.PartListHeight, 20);
        EXPECT_EQ(w.Reserved[3], 34);
        EXPECT_EQ(w.Toolbars[7].Top, Oldest(v) ? 0 : 56);
        EXPECT_EQ(w.LaneSetupNumCols, v >= V::V010022 ? 6 : 4);

        // Master data, in one form in every version.
        ASSERT_EQ(Drivers().Count(), 2);
        EXPECT_EQ(Drivers().Items(2).Name, "Ben");
        EXPECT_EQ(Cars().Count(), 2);
        EXPECT_EQ(Parts().Count(), 1);
        EXPECT_EQ(Categories().Count(), Oldest(v) ? 0 : 1);

        // The catalogue: three old systems and the one they were joined into.
        if (Oldest(v)) {
            ASSERT_EQ(TrackSystems().GetCount(), 4);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(TrackSystems().GetSystem(i)->Id, i);
            EXPECT_EQ(TrackSystems().GetSystem(3)->Id, 3);
            EXPECT_EQ(TrackSystems().GetSystem(3)->Name, "First New");
            EXPECT_EQ(TrackSystems().GetSystem(0)->Scale, std::get<int32_t>(e.settings[1]));
            EXPECT_EQ(TrackSystems().GetSystem(0)->FindSectionById(0)->GetStyleCount(), 2);
            EXPECT_EQ(TrackSystems().GetSystem(3)->FindSectionById(0)->GetStyleCount(), 2);
        } else {
            EXPECT_EQ(TrackSystems().GetCount(), 3);
        }

        // Tracks: the Default-Track gets 4 lanes from the older list loaders;
        // old pieces become the kinds made for them, the others are dropped.
        ASSERT_EQ(Tracks().Count(), 2);
        EXPECT_EQ(Tracks().Items(1).Lanes, v >= V::V010022 ? 2 : 4);
        const TTrack& club = Tracks().Items(2);
        EXPECT_EQ(club.Lanes, v >= V::V010022 ? 4 : 2);
        EXPECT_EQ(club.Remark, Oldest(v) ? "" : "Remark");
        const TTrackLayoutSectionList& pieces = club.Layout.Track1();
        if (Oldest(v)) {
            ASSERT_EQ(pieces.GetCount(), 3);
            EXPECT_EQ(pieces.GetSection(1)->SystemId, 0);
            EXPECT_EQ(pieces.GetSection(1)->SectionId, 0);
            EXPECT_EQ(pieces.GetSection(2)->SystemId, 1);
            EXPECT_EQ(pieces.GetSection(2)->SectionId, 1);
            EXPECT_EQ(pieces.GetSection(3)->SystemId, 0);
            EXPECT_EQ(pieces.GetSection(3)->SectionId, 1);
            // Measured for its space (checked below) on a copy: the stored
            // track carries no drawing data.
            EXPECT_EQ(pieces.GetSection(3)->PointBlock, nullptr);
            EXPECT_TRUE(club.Layout.GetTrack(2).IsEmpty());
        } else {
            EXPECT_EQ(pieces.GetCount(), 2);
        }

        // Palette slots: old references converted, or dropped where nothing matches.
        if (Oldest(v)) {
            EXPECT_EQ(ProedDatas().Slot(1), (TProedData{true, 1, 1, 3, 0}));
            EXPECT_EQ(ProedDatas().Slot(2), (TProedData{true, 0, 1, 0, 1}));
            EXPECT_FALSE(ProedDatas().Slot(3).Used);
        } else {
            EXPECT_EQ(ProedDatas().Slot(2), (TProedData{true, 1, 2, 0, 1}));
        }

        // Timing-window layouts in their three older forms (the current
        // version's empty section gives the five defaults).
        if (v < V::V010022) {
            ASSERT_EQ(TimingWindowLayouts().Count(), 1);
            const TTimingWindowLayout& layout = TimingWindowLayouts().Items(1);
            EXPECT_EQ(layout.Name, "Old layout");
            EXPECT_EQ(layout.MaxColumns, 8);
            EXPECT_TRUE(layout.UseLaneColors);
            EXPECT_EQ(layout.ElementCount(), v <= V::V010013 ? 2 + 9 : 2); // kinds 19-27 came with 010014
            EXPECT_EQ(layout.Element(1).Order, 1);
            EXPECT_EQ(layout.Element(2).YOffset, 8);
            EXPECT_TRUE(layout.Element(2).Italic);
            EXPECT_EQ(layout.ResultBackBold, v >= V::V010018);
        } else {
            EXPECT_EQ(TimingWindowLayouts().Count(), 5);
        }

        // Sound patterns in three widths; the 4th sound doubles as the 5th in the oldest.
        ASSERT_EQ(TimingSoundPatterns().GetCount(), 1);
        const TTimingSoundPattern& sounds = TimingSoundPatterns().Item(1);
        EXPECT_EQ(sounds.Name, "Old sounds");
        EXPECT_EQ(sounds.Sound(1, 1).Duration, 101);
        EXPECT_EQ(sounds.Sound(1, 5).Duration, v <= V::V010014 ? 104 : 105);

        // Output configurations from 010015 on.
        EXPECT_EQ(AllTimingOutputConfigurations().Item(1).Name,
                  v < V::V010015 ? AllTimingOutputConfigurations().DefaultName()
                                 : (v <= V::V010021 ? "Old outputs" : "New outputs"));

        // Main-function buttons only from 010021 on.
        EXPECT_EQ(MainFunctionDefs().ButtonSize, v >= V::V010021 ? 20 : kMainFunctionDefaultButtonSize);

        // Switchable kinds: stored from 010022, else from the lists' sizes.
        if (v >= V::V010022) {
            EXPECT_FALSE(BasicDataUsage().GetCarsUsed());
            EXPECT_TRUE(BasicDataUsage().GetGearsUsed());
        } else {
            EXPECT_TRUE(BasicDataUsage().GetCarsUsed());      // two cars
            EXPECT_FALSE(BasicDataUsage().GetMagnetsUsed());  // one magnet
            EXPECT_FALSE(BasicDataUsage().GetGearsUsed());
        }

        // Fast-lap columns: none stored, the flags, or the order.
        const std::vector<uint8_t> columns = Positions(FastLapTableSeq());
        if (v <= V::V010013) {
            EXPECT_EQ(columns, Positions(TFastLapTableSeq{}));
        } else if (v <= V::V010021) {
            EXPECT_EQ(columns, (std::vector<uint8_t>{1, 2, 3, 4, 9, 10}));
        } else {
            EXPECT_EQ(columns, (std::vector<uint8_t>{1, 2, 3, 4, 21, 9}));
        }
        ResetProgramLists();
    }
}

// The builder's current form reads with the current reader: the old forms
// above differ from it only where the format says so.
TEST_F(OldDatFileTest, TheCurrentVersionReadsTheHandBuiltFileToo)
{
    Expected e;
    const Bytes file = Build(V::V010023, {}, e);
    ReadStaged(file).Commit();
    EXPECT_EQ(KVGlobals().ShowWizard, std::get<bool>(e.settings[70]));
    const auto lanes = std::get<std::array<int32_t, 8>>(e.settings[3]);
    EXPECT_EQ(KVGlobals().LaneLengths, lanes);
    EXPECT_EQ(WindowSetups().Item(1).LaneSetupNumCols, 6);
    EXPECT_EQ(Positions(FastLapTableSeq()), (std::vector<uint8_t>{1, 2, 3, 4, 21, 9}));
}

TEST_F(OldDatFileTest, ConvertedLayoutsTakeTheirRoom)
{
    for (V v : kOldVersions) {
        if (!Oldest(v))
            continue;
        SCOPED_TRACE(DatVersionText(v));
        Expected e;
        const Bytes file = Build(v, {}, e);
        ReadStaged(file).Commit();
        ASSERT_EQ(Tracks().Count(), 2);
        // The empty Default-Track is measured like any empty layout.
        EXPECT_EQ(Tracks().Items(1).Layout.SpaceWidth, 1000);
        EXPECT_EQ(Tracks().Items(1).Layout.SpaceHeight, 1000);
        // The club track needs what its pieces cover.
        const TTrackLayout& club = Tracks().Items(2).Layout;
        TTrackLayout copy;
        copy.CopyFrom(club);
        const TLayoutMeasure fresh = MeasureLayout(copy, TrackSystems(), MeasureOptionsOf(KVGlobals()));
        EXPECT_GT(club.SpaceWidth, 20);
        EXPECT_GT(club.SpaceHeight, 20);
        EXPECT_EQ(club.SpaceWidth, fresh.SpaceWidth);
        EXPECT_EQ(club.SpaceHeight, fresh.SpaceHeight);

        // So the track manager's room filter lets it through only where it fits.
        TTrackFilter filter;
        filter.On = filter.BySpace = true;
        const auto room = [&](int32_t w, int32_t h) {
            filter.SpaceWidthText = FilterSpaceText(w);
            filter.SpaceHeightText = FilterSpaceText(h);
            return FilterTracks(Tracks(), filter);
        };
        EXPECT_EQ(room(club.SpaceWidth + 20, club.SpaceHeight + 20), std::vector<int32_t>{2});
        EXPECT_EQ(room(club.SpaceHeight + 20, club.SpaceWidth + 20), std::vector<int32_t>{2});
        EXPECT_TRUE(room(club.SpaceWidth - 20, club.SpaceHeight - 20).empty());
        ResetProgramLists();
    }
}

TEST_F(OldDatFileTest, ConvertedFilesSaveAsTheCurrentVersionAndReadBackEqual)
{
    for (V v : kOldVersions) {
        SCOPED_TRACE(DatVersionText(v));
        Expected e;
        const Bytes file = Build(v, {true, true}, e);
        ReadStaged(file).Commit();
        const Bytes saved = SaveStaged();
        ASSERT_GE(saved.size(), 7u);
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 7), (Bytes{6, '0', '1', '0', '0', '2', '3'}));
        ResetProgramLists();
        TStagedDatFile again = ReadStaged(saved);
        EXPECT_EQ(again.Version, V::V010023);
        again.Commit();
        EXPECT_EQ(SaveStaged(), saved);
        ResetProgramLists();
    }
}

TEST_F(OldDatFileTest, WithoutResultsTheTimingStartsAfresh)
{
    struct Case {
        V version;
        Contents contents;
        bool afresh;
    };
    const Case cases[] = {
        {V::V010012, {}, true},       {V::V010012, {true, false}, false}, {V::V010014, {false, true}, false},
        {V::V010018, {}, true},       {V::V010021, {}, true},             {V::V010021, {true, false}, false},
        {V::V010021, {false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DatVersionText(c.version)) + (c.contents.fastLap ? " lap" : "") +
                     (c.contents.championship ? " cup" : ""));
        Expected e;
        const Bytes file = Build(c.version, c.contents, e);
        // The program's configuration, for the versions that store none.
        AllTimingOutputConfigurations().Item(1).Signal(TOutputGroup::ProgramStart, 1).Active = false;
        ReadStaged(file).Commit();
        EXPECT_EQ(KVGlobals().ShowWizard, c.afresh);
        const TTimingOutputSetup& start = AllTimingOutputConfigurations().Item(1).Signal(TOutputGroup::ProgramStart, 1);
        EXPECT_EQ(start.Active, c.afresh);
        if (c.afresh) {
            EXPECT_EQ(start.ControlSet, 0x0A);
        }
        ResetProgramLists();
    }
}

TEST_F(OldDatFileTest, SignalSourceIsOnlyZeroOrOne)
{
    // Field 17: up to 010014 a stored 4 (random input) is 1; in every version
    // anything but a valid value is 0.
    struct Case {
        V version;
        uint8_t stored;
        uint8_t read;
    };
    const Case cases[] = {
        {V::V010012, 4, 1}, {V::V010012, 1, 0}, {V::V010013, 0, 0}, {V::V010014, 7, 0}, {V::V010014, 4, 1},
        {V::V010015, 1, 1}, {V::V010015, 4, 0}, {V::V010020, 2, 0}, {V::V010022, 1, 1}, {V::V010023, 200, 0},
        {V::V010023, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DatVersionText(c.version)) + " " + std::to_string(c.stored));
        Expected e;
        Bytes file = Build(c.version, {}, e);
        const size_t at = e.signalSourceAt;
        ASSERT_GT(at, 0u);
        file[at] = c.stored;
        ReadStaged(file).Commit();
        EXPECT_EQ(KVGlobals().TimingInput, c.read);
        ResetProgramLists();
    }
}

TEST_F(OldDatFileTest, Version010019IsRefusedAndNothingChanges)
{
    Expected e;
    Bytes file = Build(V::V010018, {}, e);
    file[6] = '9';
    ASSERT_TRUE(Drivers().Add("Live"));
    const Bytes live = SaveStaged();
    EXPECT_THROW(ReadStaged(file), EUnknownDatVersion);
    EXPECT_EQ(SaveStaged(), live);
}

TEST_F(OldDatFileTest, ShortOrDamagedOldFilesAreRefusedAndNothingChanges)
{
    for (V v : {V::V010012, V::V010015, V::V010021}) {
        SCOPED_TRACE(DatVersionText(v));
        Expected e;
        const Bytes file = Build(v, {true, false}, e);
        ASSERT_TRUE(Drivers().Add("Live"));
        const Bytes live = SaveStaged();
        for (size_t n = 7; n < file.size(); n += n < 600 ? 1 : 37)
            EXPECT_THROW(ReadStaged(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n))), EKorvaneError)
                << "length " << n;
        Bytes longer = file;
        longer.push_back(0);
        EXPECT_THROW(ReadStaged(longer), EReadError);
        EXPECT_EQ(SaveStaged(), live);
        ResetProgramLists();
    }
}

TEST_F(OldDatFileTest, AFormWithoutItsReaderRefusesTheFile)
{
    Expected e;
    const Bytes file = Build(V::V010014, {}, e);
    TDatSections sections = DatSections();
    TDatSection sounds = sections.Section(TDatSlot::SoundPatterns);
    sounds.OlderForms.clear();
    sections.Register(TDatSlot::SoundPatterns, sounds);
    TBBuffer b;
    b.OpenReadMemory(file);
    try {
        ReadDatStream(b, sections);
        FAIL() << "read without the reader of its sound patterns";
    } catch (const EReadError& err) {
        EXPECT_NE(std::string(err.what()).find("sound patterns"), std::string::npos) << err.what();
    }
}

// Events of 010012/010013 come in either form: one event of two competitors.
TEST_F(OldDatFileTest, EventsOfTheOldestVersionsReadInEitherForm)
{
    for (bool eightLanes : {true, false}) {
        SCOPED_TRACE(eightLanes ? "8-lane form" : "4-lane form");
        Expected e;
        Bytes file = Build(V::V010013, {}, e);
        ByteBuilder event;
        event.B(1).I(730200).Bool(true).I(20).Bool(false);
        const int reserve = eightLanes ? 8 : 4;
        for (int i = 0; i < reserve; ++i)
            event.Bool(false);
        for (int i = 0; i < reserve; ++i)
            event.B(0);
        for (int i = 0; i < 2 * reserve; ++i)
            event.I(0);  // int32s and singles, all 0
        event.I(2).B(1).B(2).B(2).B(1).B(1).B(2);
        for (int k = 1; k <= 2; ++k) {
            event.B(static_cast<uint8_t>(k)).B(1).B(0).B(0).B(0).B(0).B(0).B(0).I(5000 + k).Bool(true);
            if (eightLanes)
                event.F(0).F(0x40590000);  // the double 100.0
            else
                event.I(100);
            event.I(0).I(0).Bool(false).Bool(false).B(0).B(0).I(60000).I(0).I(0).I(0);
        }
        // The club track's empty event list is the second "no events" of the
        // file's tracks: right after its name, lanes, laps (none).
        const std::string name = "Club track";
        const auto at = std::search(file.begin(), file.end(), name.begin(), name.end());
        ASSERT_NE(at, file.end());
        const auto events = at + static_cast<std::ptrdiff_t>(name.size()) + 1 + 4;
        ASSERT_EQ(Bytes(events, events + 4), (Bytes{0, 0, 0, 0}));
        const size_t pos = static_cast<size_t>(events - file.begin());
        file[pos] = 1;
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(pos + 4), event.V().begin(), event.V().end());
        ReadStaged(file).Commit();
        const TTimingEvents& read = Tracks().Items(2).Events;
        ASSERT_EQ(read.Count(), 1);
        EXPECT_EQ(read.Items(1).CompetitorCount(), 2);
        EXPECT_EQ(read.Items(1).Competitors(2).BestLap, 5002);
        EXPECT_DOUBLE_EQ(read.Items(1).Competitors(1).Result, 100.0);
        ResetProgramLists();
    }
}

// ---- the data file on disk ----------------------------------------------------------

TEST_F(OldDatFileTest, TheOldestVersionsTellTheUserAndNewerOnesDoNot)
{
    for (V v : kOldVersions) {
        SCOPED_TRACE(DatVersionText(v));
        TempDir dir;
        Expected e;
        WriteFixtureFile(dir.File(kDatFileName), Build(v, {}, e));
        ui.Clear();
        TDatFile dat(dir.Path());
        ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
        if (Oldest(v)) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Information);
            EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
            EXPECT_NE(ui.messages[0].text.find(GMA().GetMessage("Main", "OldFileFound")), std::string::npos);
            EXPECT_NE(ui.messages[0].text.find(std::string("Korvane.dat.") + DatVersionText(v)), std::string::npos);
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
        ResetProgramLists();
    }
}

// Also where "Korvane.dat" is the user's link to a file in another folder:
// the old file is kept as a file of its own beside the file the link leads
// to, which the saves replace.
TEST_F(OldDatFileTest, TheOldFileIsKeptOnceBeforeTheFirstSaveConvertsIt)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through the user's link" : "in the program folder");
        TempDir dir;
        Expected e;
        const Bytes old = Build(V::V010016, {true, false}, e);
        const std::string program = dir.File("program");
        ASSERT_TRUE(fs::create_directory(program));
        std::string data = program;
        std::string file = kDatFileName;
        if (linked) {
            data = dir.File("real");
            file = "club.dat";
            ASSERT_TRUE(fs::create_directory(data));
            ASSERT_EQ(::symlink("../real/club.dat", (program + "/" + kDatFileName).c_str()), 0);
        }
        WriteFixtureFile(data + "/" + file, old);
        ui.Clear();
        TDatFile dat(program);
        ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
        const std::string kept = data + "/" + file + ".010016";
        EXPECT_FALSE(fs::exists(kept));  // reading alone changes no file
        // The notice names the file to be kept, with its folder where that is not the program folder.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find("\"" + (linked ? kept : file + ".010016") + "\""), std::string::npos)
            << ui.messages[0].text;

        ASSERT_TRUE(dat.Write());
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
        EXPECT_EQ(ReadFileBytes(kept), old);
        const Bytes converted = ReadFileBytes(data + "/" + file);
        EXPECT_EQ(converted[6], '3');
        // Two more saves rotate the backup, never the kept file, and make no other copy.
        ASSERT_TRUE(dat.Write());
        ASSERT_TRUE(dat.Write());
        EXPECT_EQ(ReadFileBytes(kept), old);
        EXPECT_NE(ReadFileBytes(data + "/" + file + ".bak"), old);
        size_t copies = 0;
        for (const std::string& folder : std::set<std::string>{program, data})
            for (const auto& entry : fs::directory_iterator(folder))
                copies += entry.path().filename().string().find(".0100") != std::string::npos;
        EXPECT_EQ(copies, 1u);
        EXPECT_EQ(fs::is_symlink(program + "/" + kDatFileName), linked);

        // The kept file reads like any other of its version.
        ResetProgramLists();
        ReadStaged(ReadFileBytes(kept)).Commit();
        EXPECT_EQ(Tracks().Items(2).Name, "Club track");
        ResetProgramLists();
    }
}

TEST_F(OldDatFileTest, AKeptFileOfTheSameNameAndOtherContentsIsNotOverwritten)
{
    TempDir dir;
    Expected e;
    const Bytes old = Build(V::V010020, {}, e);
    WriteFixtureFile(dir.File(kDatFileName), old);
    WriteFixtureFile(dir.File("Korvane.dat.010020"), Bytes{1, 2, 3});
    TDatFile dat(dir.Path());
    ASSERT_EQ(dat.StartupLoad(), TDatStartup::Loaded);
    ASSERT_TRUE(dat.Write());
    EXPECT_EQ(ReadFileBytes(dir.File("Korvane.dat.010020")), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes(dir.File("Korvane.dat.010020-2")), old);
}

TEST_F(OldDatFileTest, ADamagedOldFileIsRefusedAndKept)
{
    TempDir dir;
    Expected e;
    Bytes old = Build(V::V010014, {}, e);
    old.resize(old.size() - 3);
    WriteFixtureFile(dir.File(kDatFileName), old);
    TDatFile dat(dir.Path());
    EXPECT_EQ(dat.StartupLoad(), TDatStartup::NoFile);
    EXPECT_EQ(ReadFileBytes(dir.File("Korvane.dat.damaged")), old);
    EXPECT_EQ(Tracks().Count(), 0);
}

} // namespace OldDatFileTest
