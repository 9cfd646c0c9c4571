// The shared frame painter and the hot rule every flat control follows.
#include "controls/FlatFrame.h"

#include <QImage>
#include <QVBoxLayout>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

#include "controls/ControlsTestSupport.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"

namespace kv {
namespace FlatFrameTest {

// Names for the colours a frame may paint. Bg, Border and Ctrl are test-only colours outside the
// palette, so each stays distinct from the palette roles.
enum Role { Bg, Border, Ctrl, Button, Dark, Light, Midlight, Shadow };

struct Probe {
    int x, y;
    Role role;
};

struct FrameCase {
    int style;
    std::vector<Probe> probes;
};

// Maps a Role to the colour the test expects: Bg, Border and Ctrl take the fixed values passed to
// DrawFlatFrame, and every other role comes from the palette's TestColors.
QColor ColorOf(Role r, const test::TestColors& c)
{
    switch (r) {
    case Bg: return QColor(0xFF, 0x00, 0xFF);
    case Border: return QColor(0x11, 0x22, 0x33);
    case Ctrl: return QColor(0x44, 0x55, 0x66);
    case Button: return c.Button;
    case Dark: return c.Dark;
    case Light: return c.Light;
    case Midlight: return c.Midlight;
    case Shadow: return c.Shadow;
    }
    return {};
}

class DrawFlatFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrawFlatFrameTest, PaintsItsStyleOnTheEdgePixels)
{
    const test::TestColors colors;
    const QPalette pal = test::TestPalette(colors);
    // A 12 by 12 image is large enough that probes at 1, 2 and 3 pixels in from the edge show how
    // many rings a style paints before the untouched background.
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(ColorOf(Bg, colors));
    {
        QPainter p(&img);
        DrawFlatFrame(p, pal, ColorOf(Ctrl, colors), ColorOf(Border, colors), GetParam().style, img.rect());
    }
    for (const Probe& pr : GetParam().probes)
        EXPECT_EQ(img.pixelColor(pr.x, pr.y), ColorOf(pr.role, colors))
            << "style " << GetParam().style << " at " << pr.x << "," << pr.y;
}

// Each case probes corners and inner rings. Style 0 and the out-of-range styles 10 and -1 paint
// nothing. Style 1 is a one-pixel ring in the border colour. Style 3 is two rings in the control
// colour. Styles 5 to 8 are two-ring bevels of palette shades. Style 9 reaches further in, with
// Dark at (8, 8), (1, 8) and (8, 1) and the background only at (3, 3).
INSTANTIATE_TEST_SUITE_P(
    Styles, DrawFlatFrameTest,
    ::testing::Values(
        FrameCase{0, {{0, 0, Bg}, {11, 11, Bg}}},
        FrameCase{1, {{0, 0, Border}, {11, 11, Border}, {0, 11, Border}, {1, 1, Bg}}},
        FrameCase{2, {{0, 0, Dark}, {5, 0, Dark}, {11, 11, Light}, {0, 11, Light}, {1, 1, Button}, {2, 2, Bg}}},
        FrameCase{3, {{0, 0, Ctrl}, {1, 1, Ctrl}, {10, 10, Ctrl}, {2, 2, Bg}}},
        FrameCase{4, {{0, 0, Shadow}, {11, 11, Shadow}, {1, 1, Bg}}},
        FrameCase{5, {{0, 0, Light}, {11, 11, Dark}, {1, 1, Button}, {10, 10, Button}, {2, 2, Bg}}},
        FrameCase{6, {{0, 0, Dark}, {11, 11, Light}, {1, 1, Shadow}, {10, 10, Midlight}, {2, 2, Bg}}},
        FrameCase{7, {{0, 0, Midlight}, {11, 11, Shadow}, {1, 1, Light}, {10, 10, Dark}, {2, 2, Bg}}},
        FrameCase{8, {{0, 0, Shadow}, {11, 11, Shadow}, {1, 1, Dark}, {10, 10, Dark}, {2, 2, Bg}}},
        FrameCase{9, {{0, 0, Light}, {11, 11, Shadow}, {11, 0, Shadow}, {10, 10, Light}, {1, 1, Button},
                      {8, 8, Dark}, {1, 8, Dark}, {8, 1, Dark}, {9, 9, Button}, {3, 3, Bg}}},
        FrameCase{10, {{0, 0, Bg}}},
        FrameCase{-1, {{0, 0, Bg}}}));

// The inputs of the hot rule and the frame style it must yield.
struct HotRuleCase {
    bool flat, showBorder, activate, mouseIn;
    int expected;
};

class HotRuleTest : public ::testing::TestWithParam<HotRuleCase> {};

TEST_P(HotRuleTest, ChoosesTheFrameStyle)
{
    const HotRuleCase c = GetParam();
    TmxFlatEdit edit;
    edit.SetFlat(c.flat);
    edit.SetShowBorder(c.showBorder);
    edit.SetActivate(c.activate);
    if (c.mouseIn)
        test::SendEnter(&edit);
    EXPECT_EQ(edit.FrameStyle(), c.expected);
}

// A non-flat control is always sunken. A flat one is hot only when the mouse is in and activate is
// on, even with the border hidden. Otherwise it is flat, or hidden when the border is off.
INSTANTIATE_TEST_SUITE_P(Cases, HotRuleTest,
                         ::testing::Values(HotRuleCase{false, true, true, false, ffSunken},
                                           HotRuleCase{false, true, true, true, ffSunken},
                                           HotRuleCase{true, true, true, false, ffFlat},
                                           HotRuleCase{true, false, true, false, ffHidden},
                                           HotRuleCase{true, true, true, true, ffHot},
                                           HotRuleCase{true, false, true, true, ffHot},
                                           HotRuleCase{true, true, false, true, ffFlat},
                                           HotRuleCase{true, false, false, true, ffHidden}));

// A leave event alone must clear MouseInControl, and a flat control with its border shown then
// falls back to ffFlat.
TEST(TFlatControl, LeavingTheControlEndsTheHotLook)
{
    TmxFlatEdit edit;
    test::SendEnter(&edit);
    EXPECT_TRUE(edit.MouseInControl());
    test::SendLeave(&edit);
    EXPECT_FALSE(edit.MouseInControl());
    EXPECT_EQ(edit.FrameStyle(), ffFlat);
}

TEST(TFlatControl, FocusMakesTheEditHotUnlessActivateIsOff)
{
    QWidget window;
    auto* edit = new TmxFlatEdit(&window);
    auto* other = new TmxFlatEdit(&window);
    other->move(0, 40);
    // The focus cases need a shown, active window, because a widget in an inactive window does not
    // report hasFocus.
    ASSERT_TRUE(test::ShowActive(&window));
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->FrameStyle(), ffHot);
    // Focus counts like the mouse: with activate off, it drops back to ffFlat, to ffHidden once
    // the border is off, and to ffHot again when activate returns.
    edit->SetActivate(false);
    EXPECT_EQ(edit->FrameStyle(), ffFlat);
    edit->SetShowBorder(false);
    EXPECT_EQ(edit->FrameStyle(), ffHidden);
    edit->SetActivate(true);
    EXPECT_EQ(edit->FrameStyle(), ffHot);
}

// Fields drawn inside a framed box take their own clicks; a click on the
// bare frame goes on to the window.
TEST(TmxFlatBevel, ControlsInsideTheFrameTakeTheirClicks)
{
    QWidget window;
    auto* outside = new TmxFlatEdit(&window);
    auto* bevel = new TmxFlatBevel(&window);
    // bsFrame makes the bevel draw a frame around the area where the layout places the fields.
    bevel->SetShape(bsFrame);
    auto* edit = new TmxFlatEdit(bevel);
    auto* box = new TmxFlatCheckBox(QStringLiteral("Default"), bevel);
    auto* inner = new QVBoxLayout(bevel);
    // The 12-pixel margins keep the fields away from the frame, so (3, 3) on the bevel hits the
    // frame itself and no child.
    inner->setContentsMargins(12, 12, 12, 12);
    inner->addWidget(edit);
    inner->addWidget(box);
    auto* outer = new QVBoxLayout(&window);
    outer->addWidget(outside);
    outer->addWidget(bevel);
    ASSERT_TRUE(test::ShowActive(&window));
    outside->setFocus();

    test::ClickAt(edit);
    EXPECT_TRUE(edit->hasFocus());
    test::ClickAt(box, QPoint(6, box->height() / 2));
    EXPECT_TRUE(box->isChecked());

    test::PressRecorder presses;
    // The press must be recorded once, on the bevel, and its path must end at the window, showing
    // the frame does not swallow it.
    test::ClickAt(bevel, QPoint(3, 3));
    ASSERT_EQ(presses.receivers.size(), 1u);
    EXPECT_EQ(presses.receivers.front(), bevel);
    ASSERT_FALSE(presses.lastPath.empty());
    EXPECT_EQ(presses.lastPath.back(), &window) << "passed on to the window";
}

// SetVersion is accepted but has no effect: Version keeps its own value.
TEST(TFlatControl, VersionStaysFixed)
{
    TmxFlatEdit edit;
    edit.SetVersion("9.99");
    EXPECT_EQ(edit.Version(), QString("1.26"));
}

TEST(TFlatControl, BorderColorDefaultsToTheButtonShadowOfThePalette)
{
    TmxFlatEdit edit;
    edit.setPalette(test::TestPalette());
    // With no explicit border colour, BorderColor follows the palette's Dark; an explicit one
    // replaces it.
    EXPECT_EQ(edit.BorderColor(), test::TestColors().Dark);
    edit.SetBorderColor(Qt::red);
    EXPECT_EQ(edit.BorderColor(), QColor(Qt::red));
}

} // namespace FlatFrameTest
} // namespace kv
