/*
 * Tests the byte layouts of TSectionStyle and TTEStyle in their current and old forms. Also tests
 * the TTEStyles list: its limit of eight entries, its name rules, its calls to an IStyleRipple,
 * its default colours, its round trip, and its refusal of damaged input. RecordingRipple logs each
 * ripple call as a string, so tests can compare the order and arguments of those calls.
 */
#include "model/SectionStyle.h"

#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "TestMessages.h"
#include "core/Errors.h"
#include "support/ScriptedResponder.h"

namespace SectionStyleTest {

using namespace kv;
using kv::test::ByteBuilder;

// Logs each call as text so the exact sequence can be compared to an expected vector.
class RecordingRipple : public IStyleRipple {
public:
    void AddSectionStyles() override { calls.push_back("add"); }
    void DeleteSectionStyles(int n) override { calls.push_back("delete " + std::to_string(n)); }
    void CopySectionStyles(int d, int s) override
    {
        calls.push_back("copy " + std::to_string(d) + " " + std::to_string(s));
    }
    std::vector<std::string> calls;
};

// Writes a name, `slots` slot colours 0x101 upwards, the LineWidth byte, seven colours 0x201 to
// 0x207 and the FenceWidth byte. Eight slots give the current layout and four the old one.
ByteBuilder ConfigBytes(const std::string& name, int slots)
{
    ByteBuilder b;
    b.S(name);
    for (int i = 1; i <= slots; ++i)
        b.I(0x100 + i);
    b.B(3);  // LineWidth
    for (int i = 1; i <= 7; ++i)
        b.I(0x200 + i);
    b.B(5);  // FenceWidth
    return b;
}

// Builds the style that ConfigBytes(name, 8) encodes; the seven named colours take 0x201 to 0x207
// in record order.
TTEStyle SampleConfig(const std::string& name)
{
    TTEStyle s;
    s.Name = name;
    for (int i = 0; i < 8; ++i)
        s.SlotColors[static_cast<size_t>(i)] = 0x100 + i + 1;
    s.LineWidth = 3;
    s.SelectedColor = 0x201;
    s.SelectedUnavailableColor = 0x202;
    s.NormalColor = 0x203;
    s.UnavailableColor = 0x204;
    s.CurbColor = 0x205;
    s.CurbUnavailableColor = 0x206;
    s.FenceColor = 0x207;
    s.FenceWidth = 5;
    return s;
}

TEST(TSectionStyle, RecordMatchesFieldList)
{
    TSectionStyle s = TSectionStyle::SectionDefault();
    s.MoreText = "Hi";
    s.Italic = true;
    const ByteBuilder expected = ByteBuilder()
        .Bool(true).Bool(true)
        .I(0x02FFFFFF).I(0x02909090).I(0x02202020).I(0x02606060)
        .B(0).Bool(true).Bool(false).S("Hi")
        .I(0x02FFFFFF).I(0x02000000).B(4).S("Arial")
        .Bool(false).Bool(true).Bool(false);
    EXPECT_EQ(test::Written([&](TBBuffer& b) { s.SaveToBuffer(b); }), expected.V());

    TBBuffer in;
    in.OpenReadMemory(expected.V());
    TSectionStyle back;
    back.LoadFromBuffer(in);
    // Reading must give back the same style and consume every byte.
    EXPECT_EQ(back, s);
    EXPECT_TRUE(in.AtEnd());
}

TEST(TSectionStyle, OldLayoutDropsTheExtraBoolean)
{
    // The old record has three booleans between the brush byte and the text where the current one
    // has two; LoadFromBufferOld still consumes all of them.
    const ByteBuilder old = ByteBuilder()
        .Bool(false).Bool(true)
        .I(1).I(2).I(3).I(4)
        .B(6).Bool(true).Bool(true).Bool(true).S("x")
        .I(5).I(6).B(9).S("Courier")
        .Bool(true).Bool(false).Bool(true);
    TBBuffer in;
    in.OpenReadMemory(old.V());
    TSectionStyle s;
    s.LoadFromBufferOld(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(s.Active);
    EXPECT_EQ(s.BrushStyle, 6);
    EXPECT_TRUE(s.UseName);
    EXPECT_TRUE(s.UseSystemName);
    EXPECT_EQ(s.MoreText, "x");
    EXPECT_EQ(s.FontHeight, 9);
    EXPECT_EQ(s.FontName, "Courier");
    EXPECT_TRUE(s.Bold);
    EXPECT_TRUE(s.Underline);
}

TEST(TTEStyle, RecordMatchesFieldList)
{
    const TTEStyle s = SampleConfig("Screen");
    EXPECT_EQ(test::Written([&](TBBuffer& b) { s.SaveToBuffer(b); }), ConfigBytes("Screen", 8).V());
}

TEST(TTEStyle, OldLayoutLeavesSlotColoursFiveToEightAtZero)
{
    TBBuffer in;
    in.OpenReadMemory(ConfigBytes("Print", 4).V());
    TTEStyle s;
    s.LoadFromBufferOld(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(s.Name, "Print");
    EXPECT_EQ(s.SlotColors[3], 0x104);
    // Only four slot colours exist in the old layout, so slots 5 to 8 stay at 0.
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(s.SlotColors[i], 0);
    EXPECT_EQ(s.FenceColor, 0x207);
    EXPECT_EQ(s.FenceWidth, 5);
}

TEST(TTEStyles, NinthConfigurationIsRefusedWithAMessage)
{
    test::ScriptedResponder ui;
    RecordingRipple ripple;
    TTEStyles styles(&ripple);
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(styles.Add("C" + std::to_string(i)));
    // Each of the eight successful adds rippled once, so the log is cleared to show the refused
    // ninth causes none.
    ripple.calls.clear();
    EXPECT_FALSE(styles.Add("Ninth"));
    EXPECT_EQ(styles.GetCount(), 8);
    EXPECT_TRUE(ripple.calls.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
}

TEST(TTEStyles, EmptyNameIsRefused)
{
    test::ScriptedResponder ui;
    RecordingRipple ripple;
    TTEStyles styles(&ripple);
    EXPECT_FALSE(styles.Add(""));
    EXPECT_EQ(styles.GetCount(), 0);
    EXPECT_TRUE(ripple.calls.empty());
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(TTEStyles, ARenameTakesWholeCharactersUpToTheCapacityAndRefusesAnEmptyName)
{
    test::ScriptedResponder ui;
    TTEStyles styles;
    ASSERT_TRUE(styles.Add("Screen"));
    // Twenty umlauts fill the record's twenty characters exactly.
    const std::string umlauts = [] {
        std::string u;
        for (int i = 0; i < 21; ++i)
            u += "\xC3\xB6";
        return u;
    }();
    struct StyleRenameCase {
        int n;
        std::string typed;
        bool renamed;
        std::string stored;
        size_t told;
    };
    // Index 2 with a valid name fails without a message, but an empty name is reported even with
    // index 0.
    const StyleRenameCase cases[] = {
        {1, "Beamer", true, "Beamer", 0},
        {1, "", false, "Screen", 1},
        {2, "Beamer", false, "Screen", 0},
        {0, "", false, "Screen", 1},
        {1, umlauts, true, umlauts.substr(0, 40), 0},
    };
    for (const StyleRenameCase& c : cases) {
        // Restored before each case so every rename starts from "Screen".
        styles.Get(1).Name = "Screen";
        ui.Clear();
        EXPECT_EQ(styles.Rename(c.n, c.typed), c.renamed) << c.typed;
        EXPECT_EQ(styles.Get(1).Name, c.stored) << c.typed;
        EXPECT_EQ(ui.messages.size(), c.told) << c.typed;
    }
}

TEST(TTEStyles, ChangesRippleIntoTheKinds)
{
    RecordingRipple ripple;
    TTEStyles styles(&ripple);
    styles.Add("A");
    styles.Add("Bee");
    styles.Add("C");
    styles.Get(2).Name = "";
    styles.Get(1).LineWidth = 7;
    // The destination comes first. Style 2 has an empty name and takes the source's name "A",
    // while style 3 keeps "C".
    styles.CopyStyle(2, 1);
    styles.CopyStyle(3, 1);
    // After deleting style 1 the others shift down, so the former styles 2 and 3 become 1 and 2.
    styles.Delete(1);
    EXPECT_EQ(ripple.calls, (std::vector<std::string>{"add", "add", "add", "copy 2 1", "copy 3 1", "delete 1"}));
    ASSERT_EQ(styles.GetCount(), 2);
    EXPECT_EQ(styles.Get(1).Name, "A");  // was empty, took the source's name
    EXPECT_EQ(styles.Get(2).Name, "C");  // kept its own
    EXPECT_EQ(styles.Get(2).LineWidth, 7);
    EXPECT_THROW(styles.Delete(3), ERangeError);
}

TEST(TTEStyles, AddDefaultSetsTheDefaultColours)
{
    test::ScriptedResponder ui;
    test::ScopedMessages msgs;
    // Supplies the name that AddDefault gives the new style.
    msgs.Set("ChampionshipsDlg", "Default", "Default");
    TTEStyles styles;
    ASSERT_TRUE(styles.AddDefault());
    EXPECT_EQ(styles.Get(1).Name, "Default");
    const TTEStyle& s = styles.Get(1);
    EXPECT_EQ(s.LineWidth, 2);
    EXPECT_EQ(s.SelectedColor, 0x02FF00FF);
    EXPECT_EQ(s.CurbColor, 0x020080FF);
    EXPECT_EQ(s.FenceWidth, 4);
    EXPECT_EQ(s.SlotColors[0], 0x020000E0);
    EXPECT_EQ(s.SlotColors[7], 0x0290A040);
}

TEST(TTEStyles, ListRecordRoundTrips)
{
    TTEStyles styles;
    styles.Add("A");
    styles.Get(1) = SampleConfig("A");
    // A list record is a count byte followed by that many style records.
    const ByteBuilder expected = ByteBuilder().B(1).Add(ConfigBytes("A", 8));
    EXPECT_EQ(test::Written([&](TBBuffer& b) { styles.SaveToBuffer(b); }), expected.V());

    TTEStyles back;
    TBBuffer in;
    in.OpenReadMemory(expected.V());
    back.LoadFromBuffer(in);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.Get(1), SampleConfig("A"));
}

TEST(TTEStyles, DamagedListChangesNothing)
{
    TTEStyles styles;
    styles.Add("Keep");
    // A count above eight, fewer records than counted, and a record cut short must all throw and
    // leave the list as it was.
    const std::vector<std::vector<uint8_t>> damaged = {
        ByteBuilder().B(9).V(),                                       // more than 8
        ByteBuilder().B(2).Add(ConfigBytes("A", 8)).V(),              // ends early
        ByteBuilder().B(1).Add(ConfigBytes("A", 8)).Truncated(1),     // record cut short
    };
    for (const auto& bytes : damaged) {
        TBBuffer in;
        in.OpenReadMemory(bytes);
        EXPECT_THROW(styles.LoadFromBuffer(in), EReadError);
        ASSERT_EQ(styles.GetCount(), 1);
        EXPECT_EQ(styles.Get(1).Name, "Keep");
    }
}

} // namespace SectionStyleTest
