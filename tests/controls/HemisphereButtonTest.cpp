// The round shaded button: lighting, elliptical hit test, grouping.
#include "controls/HemisphereButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"

namespace kv {
namespace HemisphereButtonTest {

// The colour swatch of the style dialogs.
void MakeSwatch(THemisphereButton& b, QColor face)
{
    // Later tests read ring and face pixels at fixed points of this 21 × 21 layout. Changing the
    // size or the bevel settings here moves all of them.
    b.resize(21, 21);
    b.SetBevelOuter(hbRaised);
    b.SetBevelInner(hbLowered);
    b.SetBevelWidth(2);
    b.SetFaceShaded(false);
    b.SetFaceColor(face);
}

int Grey(const QImage& img, int x, int y)
{
    // Checks that the pixel is an opaque grey and returns its level. The EXPECTs only record
    // failures, so the caller's own comparison still runs.
    const QColor c = img.pixelColor(x, y);
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
    EXPECT_EQ(c.alpha(), 255);
    return c.red();
}

TEST(THemisphereButton, Defaults)
{
    THemisphereButton b;
    EXPECT_EQ(b.size(), QSize(25, 25));
    EXPECT_EQ(b.BevelOuter(), hbLowered);
    EXPECT_EQ(b.BevelInner(), hbNone);
    EXPECT_EQ(b.BevelWidth(), 2);
    EXPECT_EQ(b.FaceColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(b.FaceShaded());
    EXPECT_FALSE(b.Down());
}

TEST(THemisphereButton, SwatchShowsFlatFaceInsideTwoShadedRings)
{
    THemisphereButton b;
    const QColor face(200, 40, 60);
    MakeSwatch(b, face);
    // Image renders the up or down look directly, with no widget shown.
    const QImage up = b.Image(false);
    ASSERT_EQ(up.size(), QSize(21, 21));
    // Because shading is off, every sampled face point, including (14, 14) off centre, has exactly
    // the face colour.
    for (QPoint p : {QPoint(10, 10), QPoint(10, 5), QPoint(6, 10), QPoint(14, 14)})
        EXPECT_EQ(up.pixelColor(p), face) << p.x() << "," << p.y();
    // Raised outer ring: light at the upper left, dark at the lower right.
    EXPECT_GT(Grey(up, 3, 3), 200);
    EXPECT_LT(Grey(up, 17, 17), 128);
    // Lowered inner ring: the other way round.
    EXPECT_LT(Grey(up, 4, 4), 128);
    EXPECT_GT(Grey(up, 16, 16), 128);
    // The rings look the same up and down.
    const QImage down = b.Image(true);
    EXPECT_EQ(down.pixelColor(3, 3), up.pixelColor(3, 3));
    EXPECT_EQ(down.pixelColor(10, 10), face);
    // Nothing outside the ellipse.
    EXPECT_EQ(up.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(up.pixelColor(20, 0).alpha(), 0);
}

TEST(THemisphereButton, ShadedFaceIsLitFromTheUpperLeft)
{
    THemisphereButton b;
    b.resize(41, 41);
    // With no outer bevel the shaded face fills the button. (12, 12) and (28, 28) mirror each
    // other about the centre (20, 20), so their red channels show which side is lit; pressing the
    // button reverses the result.
    b.SetBevelOuter(hbNone);
    b.SetFaceColor(QColor(100, 100, 100));
    const QImage up = b.Image(false);
    const QImage down = b.Image(true);
    EXPECT_GT(up.pixelColor(12, 12).red(), up.pixelColor(28, 28).red());
    EXPECT_LT(down.pixelColor(12, 12).red(), down.pixelColor(28, 28).red());
}

TEST(THemisphereButton, ZeroAttenuationMakesUpAndDownAlike)
{
    THemisphereButton b;
    // Zero attenuation leaves no difference at all between the up and down renders.
    b.SetAttenControl(0);
    EXPECT_EQ(b.Image(false), b.Image(true));
}

TEST(THemisphereButton, HugeAttenuationSaturates)
{
    THemisphereButton b;
    // An extreme attenuation is expected to clamp every channel, turning (8, 8) on the default 25
    // × 25 button pure white.
    b.SetAttenControl(1e300);
    const QImage up = b.Image(false);
    EXPECT_EQ(up.pixelColor(8, 8), QColor(255, 255, 255));
}

TEST(THemisphereButton, GlyphStripSetsTheNumberOfCells)
{
    THemisphereButton b;
    // A 64 × 16 strip splits into 64 / 16 = 4 cells, and the index starts at 1. Index 5 is out of
    // range, so the index stays at 1, while 3 is accepted.
    QImage strip(64, 16, QImage::Format_ARGB32);
    strip.fill(Qt::blue);
    b.SetGlyph(strip);
    EXPECT_EQ(b.NumGlyphs(), 4);
    EXPECT_EQ(b.GlyphIndex(), 1);
    b.SetGlyphIndex(5);
    EXPECT_EQ(b.GlyphIndex(), 1);
    b.SetGlyphIndex(3);
    EXPECT_EQ(b.GlyphIndex(), 3);
    // A 50-wide strip is not a whole number of 16-pixel cells, and counts as a single cell.
    b.SetGlyph(QImage(50, 16, QImage::Format_ARGB32));
    EXPECT_EQ(b.NumGlyphs(), 1);
}

TEST(THemisphereButton, UnshadedGlyphSitsOnTheFace)
{
    THemisphereButton b;
    b.resize(31, 31);
    QImage glyph(8, 8, QImage::Format_ARGB32);
    glyph.fill(Qt::blue);
    glyph.setPixelColor(0, 7, Qt::white); // the transparent colour
    b.SetGlyph(glyph);
    b.SetGlyphShaded(false);
    const QImage up = b.Image(false);
    // (15, 15) is the centre of the 31 × 31 button and is covered by the blue glyph.
    EXPECT_EQ(up.pixelColor(15, 15), QColor(Qt::blue));
    // The glyph's bottom-left pixel lands on (12, 19); being the transparent
    // colour, the face shows there.
    EXPECT_EQ(up.pixelColor(13, 19), QColor(Qt::blue));
    EXPECT_NE(up.pixelColor(12, 19), QColor(Qt::blue));
    EXPECT_NE(up.pixelColor(12, 19), QColor(Qt::white));
}

TEST(THemisphereButton, BevelWidthBelowOneIsIgnored)
{
    THemisphereButton b;
    // Zero is rejected, so the default of 2 remains.
    b.SetBevelWidth(0);
    EXPECT_EQ(b.BevelWidth(), 2);
}

// A parent with a 21 x 21 swatch at the origin.
struct SwatchFixture : ::testing::Test {
    QWidget parent;
    // Members are built in declaration order, so parent exists before b is created. parent owns b
    // and deletes it, which is why the fixture never deletes b.
    THemisphereButton* b = new THemisphereButton(&parent);
    void SetUp() override
    {
        MakeSwatch(*b, Qt::red);
        parent.resize(100, 40);
        ASSERT_TRUE(test::ShowActive(&parent));
    }
};

TEST_F(SwatchFixture, ClickInsideTheEllipseClicks)
{
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    // (10, 10) is the swatch centre. A full press and release there emits clicked once and leaves
    // the button up.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(b->Down());
}

TEST_F(SwatchFixture, ClickOnACornerDoesNothing)
{
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    // (1, 1) and (19, 19) lie inside the 21 × 21 rectangle but outside the ellipse, so neither
    // click counts.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(19, 19));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(b->Down());
}

TEST_F(SwatchFixture, PressMoveOutReleaseIsNoClick)
{
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    // While the mouse button is held, Down follows whether the pointer is inside the ellipse.
    // Moving to (1, 1) lifts the button and (11, 11) presses it again. The release at (0, 20) is
    // outside, so no click is emitted.
    test::SendMouse(b, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    test::SendMouse(b, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(b->Down());
    test::SendMouse(b, QEvent::MouseMove, {11, 11}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    test::SendMouse(b, QEvent::MouseMove, {0, 20}, Qt::NoButton, Qt::LeftButton);
    test::SendMouse(b, QEvent::MouseButtonRelease, {0, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(SwatchFixture, MovesAreReportedAndDownFromCodeDoesNotClick)
{
    QSignalSpy moved(b, &THemisphereButton::mouseMoved);
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    // mouseMoved fires even with no mouse button held, and carries the pointer position in widget
    // coordinates.
    test::SendMouse(b, QEvent::MouseMove, {2, 3}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toPoint(), QPoint(2, 3));
    // Setting Down from code changes the state without emitting clicked.
    b->SetDown(true);
    EXPECT_EQ(clicked.count(), 0);
}

TEST(THemisphereButton, GroupedButtonsAreExclusive)
{
    QWidget parent;
    THemisphereButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new THemisphereButton(&parent);
        b[i]->move(i * 30, 0);
        // Three buttons share group 1. The group 2 button is pressed beforehand to show that
        // another group is left alone.
        b[i]->SetGroupIndex(1);
    }
    auto* other = new THemisphereButton(&parent); // another group
    other->move(100, 0);
    other->SetGroupIndex(2);
    other->SetDown(true);
    ASSERT_TRUE(test::ShowActive(&parent));
    // (12, 12) is the centre of the default 25 × 25 button.
    const QPoint mid(12, 12);

    QTest::mouseClick(b[0], Qt::LeftButton, {}, mid);
    EXPECT_TRUE(b[0]->Down());
    QTest::mouseClick(b[0], Qt::LeftButton, {}, mid);
    EXPECT_TRUE(b[0]->Down()); // AllowAllUp off: stays down
    QTest::mouseClick(b[1], Qt::LeftButton, {}, mid);
    EXPECT_FALSE(b[0]->Down());
    EXPECT_TRUE(b[1]->Down());
    EXPECT_FALSE(b[2]->Down());
    EXPECT_TRUE(other->Down());

    // After this call b[1] is down and all-up is allowed, so clicking it again lifts it and leaves
    // group 1 with no button down.
    b[2]->SetAllowAllUp(true); // spreads to the whole group
    EXPECT_TRUE(b[0]->AllowAllUp());
    EXPECT_FALSE(other->AllowAllUp());
    QTest::mouseClick(b[1], Qt::LeftButton, {}, mid);
    EXPECT_FALSE(b[1]->Down());
}

} // namespace HemisphereButtonTest
} // namespace kv
