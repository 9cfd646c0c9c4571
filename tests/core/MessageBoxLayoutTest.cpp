/*
 * Pins the numbers LayoutMessageBox computes from a button mask, a label width and height, a
 * check-box flag and an optional caption width: each button's position and visibility, the check
 * box's top and the client size. Widths are checked case by case in a parameterized table. Heights
 * are checked by fixed values and by the rule that the buttons and check box stay below the label.
 */
#include "core/MessageBoxLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "core/UserInterface.h"

namespace kv {
namespace MessageBoxLayoutTest {

TEST(MessageBoxLayout, YesNoCancelHelpSitSideBySide)
{
    // Visible buttons stand 80 apart starting at 4, and OK is hidden, so Cancel follows No at 164;
    // the height 62 is the button top 33 plus the button height and 4.
    const TMessageBoxLayout l = LayoutMessageBox(0x40B, 100, 13, false);
    EXPECT_TRUE(l.buttons[kMsgYes].visible);
    EXPECT_EQ(l.buttons[kMsgYes].left, 4);
    EXPECT_EQ(l.buttons[kMsgNo].left, 84);
    EXPECT_FALSE(l.buttons[kMsgOK].visible);
    EXPECT_EQ(l.buttons[kMsgCancel].left, 164);
    EXPECT_EQ(l.buttons[kMsgHelp].left, 244);
    EXPECT_EQ(l.clientWidth, 323);
    EXPECT_EQ(l.buttons[kMsgYes].top, 33);
    EXPECT_EQ(l.clientHeight, 62);
    EXPECT_FALSE(l.checkVisible);
}

// One width case: the expected client width for a button mask, label width and caption width, all
// laid out with a label height of 13.
struct WidthCase {
    uint32_t buttons;
    int labelWidth;
    int captionWidth;
    int clientWidth;
};

class MessageBoxWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(MessageBoxWidth, FollowsButtonsLabelOrCaption)
{
    const auto& p = GetParam();
    EXPECT_EQ(LayoutMessageBox(p.buttons, p.labelWidth, 13, false, p.captionWidth).clientWidth, p.clientWidth);
}

// One button gives 83 and two give 163; a wider text gives its width plus 16, as 400 becomes 416
// and 120 becomes 136; adding 0x100 to 0x40B changes nothing.
INSTANTIATE_TEST_SUITE_P(MessageBoxLayout, MessageBoxWidth,
                         ::testing::Values(WidthCase{MsgButtons::OK, 20, 0, 83},          // one button
                                           WidthCase{MsgButtons::OK, 400, 0, 416},        // long text: and its margin
                                           WidthCase{MsgButtons::YesNo, 50, 0, 163},
                                           WidthCase{MsgButtons::OKCancel, 50, 0, 163},
                                           WidthCase{0, 120, 0, 136},                     // no button at all
                                           WidthCase{0x40B | 0x100, 100, 0, 323},         // unknown bits ignored
                                           WidthCase{MsgButtons::OK, 20, 80, 240},        // the caption decides
                                           WidthCase{0x40B, 100, 80, 323},                // the buttons decide
                                           WidthCase{MsgButtons::OK, 300, 80, 316}),      // the text decides
                         [](const auto& info) {
                             return "Buttons" + std::to_string(info.param.buttons) + "Label" +
                                    std::to_string(info.param.labelWidth) + "Caption" +
                                    std::to_string(info.param.captionWidth);
                         });

TEST(MessageBoxLayout, CheckBoxMovesTheButtonsDown)
{
    // The check box sits at 28, the OK button below it at 53, and 82 is 53 plus the button height
    // and 4.
    const TMessageBoxLayout l = LayoutMessageBox(MsgButtons::OK, 100, 13, true);
    EXPECT_TRUE(l.checkVisible);
    EXPECT_EQ(l.checkTop, 28);
    EXPECT_EQ(l.buttons[kMsgOK].top, 53);
    EXPECT_EQ(l.clientHeight, 82);
}

TEST(MessageBoxLayout, ButtonsStayBelowATallText)
{
    for (bool check : {false, true}) {
        const TMessageBoxLayout l = LayoutMessageBox(MsgButtons::YesNo, 300, 130, check);
        const int labelBottom = kMsgLabelTop + 130;
        EXPECT_GT(l.buttons[kMsgYes].top, labelBottom);
        if (check) {
            EXPECT_GT(l.checkTop, labelBottom);
            EXPECT_GE(l.buttons[kMsgYes].top, l.checkTop + kMsgCheckHeight);
        }
        EXPECT_EQ(l.clientHeight, l.buttons[kMsgYes].top + kMsgButtonHeight + 4);
    }
}

} // namespace MessageBoxLayoutTest
} // namespace kv
