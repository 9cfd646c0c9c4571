// The flat button: glyph strip, glyph and caption layout, looks, modal result.
#include "controls/FlatButton.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"

namespace kv {
namespace FlatButtonTest {

// One layout scenario: the client, glyph and caption sizes and the layout settings go into
// CalcButtonLayout, and the glyph's top-left and the caption's top-left are what come back; the
// caption rect must keep its size.
struct LayoutCase {
    const char* name;
    QSize client, glyph, text;
    TButtonLayout layout;
    int margin, spacing;
    bool rtl;
    QPoint glyphPos, textPos;
};

class ButtonLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ButtonLayoutTest, PlacesGlyphAndCaption)
{
    const LayoutCase& c = GetParam();
    const TButtonLayoutResult r =
        TmxFlatButton::CalcButtonLayout(c.client, c.glyph, c.text, c.layout, c.margin, c.spacing, c.rtl);
    EXPECT_EQ(r.GlyphPos, c.glyphPos) << c.name;
    EXPECT_EQ(r.TextRect.topLeft(), c.textPos) << c.name;
    EXPECT_EQ(r.TextRect.size(), c.text) << c.name;
}

// kTall gives top and bottom layouts room for glyph, spacing and caption stacked: 16 + 4 + 13 = 33
// of 50 pixels.
const QSize kButton(75, 25), kTall(75, 50), kGlyph(16, 16), kText(30, 13);

// Mirrored cases count from the far edge: "right" puts the glyph at 75 - 13 - 16 = 46 and the
// caption at 46 - 4 - 30 = 12. "top" centres 33 of 50 rows as (50 - 33 + 1) div 2 = 9, giving the
// caption 9 + 16 + 4 = 29. The caption is centred across (75 - 30 + 1) div 2 = 23. "spread" sets
// the caption at 9 + 16 + 9 = 34. In "caption only" the empty glyph sits where the caption starts,
// at (23, 13).
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonLayoutTest,
    ::testing::Values(
        // Margin -1 centres glyph, spacing and caption together: (75 - 50 + 1) div 2 = 13.
        LayoutCase{"left", kButton, kGlyph, kText, blGlyphLeft, -1, 4, false, {13, 5}, {33, 6}},
        LayoutCase{"right", kButton, kGlyph, kText, blGlyphRight, -1, 4, false, {46, 5}, {12, 6}},
        LayoutCase{"top", kTall, kGlyph, kText, blGlyphTop, -1, 4, false, {30, 9}, {23, 29}},
        LayoutCase{"bottom", kTall, kGlyph, kText, blGlyphBottom, -1, 4, false, {30, 25}, {23, 8}},
        // Both -1: (75 - 46) div 3 = 9 for margin and spacing.
        LayoutCase{"spread", kButton, kGlyph, kText, blGlyphLeft, -1, -1, false, {9, 5}, {34, 6}},
        // Margin set, spacing -1: ((75 - (5 + 16)) - 30) div 2 = 12.
        LayoutCase{"margin and spread", kButton, kGlyph, kText, blGlyphLeft, 5, -1, false, {5, 5}, {33, 6}},
        LayoutCase{"fixed margin", kButton, kGlyph, kText, blGlyphLeft, 3, 4, false, {3, 5}, {23, 6}},
        // No caption: spacing forced to 0, the glyph centred.
        LayoutCase{"glyph only", kButton, kGlyph, QSize(0, 0), blGlyphLeft, -1, 4, false, {30, 5}, {46, 13}},
        LayoutCase{"caption only", kButton, QSize(0, 0), kText, blGlyphLeft, -1, 4, false, {23, 13}, {23, 6}},
        // Right to left swaps left and right.
        LayoutCase{"rtl", kButton, kGlyph, kText, blGlyphLeft, -1, 4, true, {46, 5}, {12, 6}}),
    [](const auto& info) { return test::CaseName(info.param.name); });

// A uniformly filled strip whose width-to-height ratio is the only thing the glyph-count test
// looks at.
QImage Strip(int w, int h, QColor fill = Qt::red)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

TEST(TmxFlatButton, GlyphWidthSetsTheNumberOfImages)
{
    TmxFlatButton b;
    // 64 / 16 gives four images; an 80 by 16 strip, five heights wide, is taken as one image.
    b.SetGlyph(Strip(64, 16));
    EXPECT_EQ(b.NumGlyphs(), 4);
    b.SetGlyph(Strip(80, 16));
    EXPECT_EQ(b.NumGlyphs(), 1);
    // After an explicit count of two, a 40 by 16 strip keeps two, and a count of 0 is refused,
    // leaving the count at 2.
    b.SetNumGlyphs(2);
    b.SetGlyph(Strip(40, 16));
    EXPECT_EQ(b.NumGlyphs(), 2);
    b.SetNumGlyphs(0);
    EXPECT_EQ(b.NumGlyphs(), 2);
}

TEST(TmxFlatButton, MarginBelowMinusOneIsIgnored)
{
    TmxFlatButton b;
    b.SetMargin(3);
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), 3);
    b.SetMargin(-1);
    EXPECT_EQ(b.Margin(), -1);
}

TEST(TmxFlatButton, DefaultsMatchTheFormButton)
{
    TmxFlatButton b("OK");
    EXPECT_EQ(b.size(), QSize(75, 25));
    EXPECT_EQ(b.Layout(), blGlyphLeft);
    EXPECT_EQ(b.Margin(), -1);
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_EQ(b.BorderKind(), bbFlat);
}

// Glyph strip: red up, green disabled, blue down; the transparent colour is
// the bottom-left pixel.
QImage ThreeStateGlyph()
{
    // Each 16 by 16 cell has a 12 by 12 coloured square from 2 to 13, and everything else is the
    // transparent colour.
    QImage img(48, 16, QImage::Format_ARGB32);
    img.fill(Qt::white);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                img.setPixelColor(i * 16 + x, y, colors[i]);
    // The corner pixel is set before the border loop as well, so the transparent colour is there
    // even if the loop is changed.
    img.setPixelColor(0, 15, QColor(0xFF, 0x00, 0xFF));
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (x < 2 || y < 2 || x >= 14 || y >= 14)
                    img.setPixelColor(i * 16 + x, y, QColor(0xFF, 0x00, 0xFF));
    return img;
}

TEST(TmxFlatButton, DrawsTheStateImageAtItsLayoutPosition)
{
    const test::TestColors colors;
    TmxFlatButton b;
    b.setPalette(test::TestPalette(colors));
    b.SetGlyph(ThreeStateGlyph());
    ASSERT_EQ(b.NumGlyphs(), 3);
    const QPoint g = b.CurrentLayout().GlyphPos; // (29 + 1) div... centred: 30, 5
    EXPECT_EQ(g, QPoint(30, 5));

    QImage up = b.grab().toImage();
    // (7, 7) is inside the 2 to 13 square of the up image, while the glyph's own top-left (0, 0)
    // is border and must show the button face.
    EXPECT_EQ(up.pixelColor(g + QPoint(7, 7)), QColor(Qt::red));
    EXPECT_EQ(up.pixelColor(g), colors.Button); // transparent pixels show the face

    b.setDown(true);
    QImage down = b.grab().toImage();
    // The down image is drawn one pixel right and down: g + (2, 2) shows cell pixel (1, 1), still
    // border, and g + (3, 3) shows (2, 2), the first blue one.
    EXPECT_EQ(down.pixelColor(g + QPoint(2, 2)), colors.Button);      // moved one pixel
    EXPECT_EQ(down.pixelColor(g + QPoint(3, 3)), QColor(Qt::blue));
    b.setDown(false);

    b.setEnabled(false);
    QImage disabled = b.grab().toImage();
    EXPECT_EQ(disabled.pixelColor(g + QPoint(7, 7)), QColor(Qt::green));
}

TEST(TmxFlatButton, MissingDisabledImageIsEmbossed)
{
    const test::TestColors colors;
    TmxFlatButton b;
    b.setPalette(test::TestPalette(colors));
    // Only the up cell is kept, so a disabled button has no image of its own and must build one
    // from it.
    b.SetGlyph(ThreeStateGlyph().copy(0, 0, 16, 16));
    ASSERT_EQ(b.NumGlyphs(), 1);
    b.setEnabled(false);
    const QPoint g = b.CurrentLayout().GlyphPos;
    QImage img = b.grab().toImage();
    // The square covers 2 to 13; its highlight, offset one pixel down-right, reaches 14, so only
    // (14, 14) shows Light and not Dark.
    EXPECT_EQ(img.pixelColor(g + QPoint(7, 7)), colors.Dark);   // the shape in shadow
    EXPECT_EQ(img.pixelColor(g + QPoint(14, 14)), colors.Light); // its highlight down-right
    EXPECT_EQ(img.pixelColor(g + QPoint(1, 1)), colors.Button);
}

TEST(TmxFlatButton, ModalResultClosesTheDialog)
{
    QDialog dlg;
    auto* ok = new TmxFlatButton("OK", &dlg);
    // A click on a button with a non-zero modal result must end the dialog with exactly that value
    // as its result.
    ok->SetModalResult(6);
    QSignalSpy clicked(ok, &QAbstractButton::clicked);
    dlg.show();
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(dlg.result(), 6);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(TmxFlatButton, ZeroModalResultLeavesTheDialogOpen)
{
    QDialog dlg;
    auto* b = new TmxFlatButton("Add", &dlg);
    dlg.show();
    // Without SetModalResult the result stays 0 and the click must not close the dialog.
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace FlatButtonTest
} // namespace kv
