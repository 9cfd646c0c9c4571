/*
 * Checks the settings block at the start of the dat stream against its field layout. The first
 * test counts the layout's field kinds and their fixed byte widths. The second builds the expected
 * header and settings bytes from sentinel values and compares them with the start of
 * WriteDatStream's output. The third writes each settings field and reads it back, checking that
 * the value and the width match. TearDown resets the globals after every test so that sentinel
 * values cannot leak into the next one.
 */
#include "shell/DatSettings.h"

#include <gtest/gtest.h>

#include "SettingsSentinels.h"
#include "core/BBuffer.h"
#include "core/KVGlobals.h"
#include "shell/DatFile.h"
#include "support/ByteBuilder.h"
#include "support/ProgramLists.h"
#include "support/StreamBytes.h"

namespace DatSettingsTest {

using namespace kv;
using namespace kv::test;

// Saves one dat section by itself, so a test can put that section's bytes into an expected stream
// without knowing the section's own layout.
std::vector<uint8_t> SlotBytes(TDatSlot slot)
{
    return Written(DatSections().Section(slot).Save);
}

class DatSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { KVGlobals() = TKVGlobals{}; }

    ProgramListsReset lists;
};

TEST_F(DatSettingsTest, FormatLayoutHas279FixedBytes)
{
    // Kinds 'i' and 'f' take 4 bytes, 'b' and 'B' take 1, 'I' takes 32 and 'Y' takes 8; any other
    // kind adds nothing to the fixed count. Worked: 41*4 + 41 + 26 + 2*4 = 239, so the 'I' and 'Y'
    // fields must supply the remaining 40 of the 279.
    int ints = 0, bools = 0, bytes = 0, singles = 0, fixed = 0;
    for (const auto& f : FileSettingsLayout()) {
        switch (f.kind) {
        case 'i': ++ints; fixed += 4; break;
        case 'b': ++bools; fixed += 1; break;
        case 'B': ++bytes; fixed += 1; break;
        case 'f': ++singles; fixed += 4; break;
        case 'I': fixed += 32; break;
        case 'Y': fixed += 8; break;
        default: break;
        }
    }
    EXPECT_EQ(FileSettingsLayout().size(), 118u);
    EXPECT_EQ(ints, 41);
    EXPECT_EQ(bools, 41);
    EXPECT_EQ(bytes, 26);
    EXPECT_EQ(singles, 2);
    EXPECT_EQ(fixed, kSettingsFixedBytes);
}

TEST_F(DatSettingsTest, HeaderAndSettingsBlockBytes)
{
    SetSettingsSentinels();
    ByteBuilder g;
    // The header is a length byte of 6 followed by six characters.
    g.B(6).B('0').B('1').B('0').B('0').B('2').B('3');
    for (const auto& f : FileSettingsLayout()) {
        if (f.kind == 'S')
            g.Add(SlotBytes(TDatSlot::DisplayConfigs));  // its own layout, tested by its owner
        else
            AppendSentinelBytes(g, f);
    }
    // Only a prefix of the stream is compared, because the stream goes on past the settings block.
    const auto file = Written([](TBBuffer& b) { WriteDatStream(b); });
    ASSERT_GE(file.size(), g.V().size());
    const std::vector<uint8_t> head(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(g.V().size()));
    EXPECT_EQ(head, g.V());
    // 7 header bytes, 279 fixed bytes, strings of 40 and 4 x 32 characters with their length bytes.
    EXPECT_EQ(g.V().size(), 7u + 279u + 41u + 4u * 33u + SlotBytes(TDatSlot::DisplayConfigs).size());
}

TEST_F(DatSettingsTest, FieldsReadBackTheirSentinels)
{
    SetSettingsSentinels(3);
    std::vector<TSettingValue> before;
    for (const auto& f : SettingsBlockFields())
        before.push_back(CurrentSettingValue(f));
    const auto written = Written([](TBBuffer& w) {
        for (const auto& f : SettingsBlockFields())
            WriteSettingField(w, f);
    });

    // Clears the globals before reading, so every value checked can only have come from the
    // written bytes.
    KVGlobals() = TKVGlobals{};
    TBBuffer r;
    r.OpenReadMemory(written);
    for (size_t i = 0; i < SettingsBlockFields().size(); ++i) {
        const auto& f = SettingsBlockFields()[i];
        const TSettingValue v = ReadSettingValue(r, f);
        if (std::holds_alternative<std::string>(v))
            EXPECT_EQ(std::get<std::string>(v).size(), f.Capacity + 1) << f.Number;  // the sharp s is two UTF-8 bytes
        else
            EXPECT_EQ(v, before[i]) << f.Number;
    }
    // Every written byte must be consumed, so reading and writing agree on each field's width.
    EXPECT_TRUE(r.AtEnd());
}

} // namespace DatSettingsTest
