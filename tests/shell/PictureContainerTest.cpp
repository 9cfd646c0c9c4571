/*
 * Checks that the picture container form loads a 178 by 385 car picture. It checks that each of
 * its 18 places is a rectangle inside that picture, and that each place image is cut from the
 * picture at that rectangle. It also checks that the rainbow strip starts at red and climbs the
 * hue scale column by column, and that the two starting-light pictures share a size but differ. A
 * last test checks which addresses the about box accepts as links.
 */
#include <gtest/gtest.h>

#include "shell/ui/InfoDlg.h"
#include "shell/ui/PictureContainerForm.h"

namespace kv::test {
namespace PictureContainerTest {

TEST(PictureContainer, CarPictureAndPlacesHaveTheirSizes)
{
    TPictureContainerForm form;
    EXPECT_EQ(form.ImageA.size(), QSize(178, 385));
    for (int n = 1; n <= 18; ++n) {
        const QRect r = TPictureContainerForm::PlaceRectOf(n);
        EXPECT_TRUE(form.ImageA.rect().contains(r)) << n;
        EXPECT_EQ(form.PlaceImage(n).size(), r.size()) << n;
        // Each place holds the part of the car picture under it.
        EXPECT_EQ(form.PlaceImage(n).pixel(3, 3), form.ImageA.pixel(r.left() + 3, r.top() + 3)) << n;
    }
    // The first place sits low in the picture (top 330), and the last sits near the top (top 14).
    EXPECT_EQ(TPictureContainerForm::PlaceRectOf(1), QRect(24, 330, 25, 31));
    EXPECT_EQ(TPictureContainerForm::PlaceRectOf(18), QRect(48, 14, 41, 43));
    // Numbers outside 1..18 give a null rectangle and a null image instead of throwing.
    EXPECT_TRUE(TPictureContainerForm::PlaceRectOf(19).isNull());
    EXPECT_TRUE(form.PlaceImage(0).isNull());
}

TEST(PictureContainer, RainbowRunsFromRedOverTheHues)
{
    TPictureContainerForm form;
    ASSERT_EQ(form.RainbowImage.size(), QSize(121, 17));
    EXPECT_EQ(QColor(form.RainbowImage.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(form.RainbowImage.pixel(0, 16)), QColor(255, 0, 0));
    // Column 40: hue 255 * 40 div 120 = 85, between yellow and green.
    const QColor mid(form.RainbowImage.pixel(40, 8));
    // A tolerance of one allows for rounding when the pixel's colour is turned back into a hue.
    EXPECT_NEAR(mid.hue(), 85, 1);
    // Column 120: hue 255, blue towards magenta.
    EXPECT_NEAR(QColor(form.RainbowImage.pixel(120, 8)).hue(), 255, 1);
}

TEST(PictureContainer, StartingLightPictures)
{
    TPictureContainerForm form;
    EXPECT_EQ(form.Image3.size(), form.Image4.size());
    EXPECT_NE(form.Image3, form.Image4);
}

TEST(AboutBoxLinks, OnlyWebAndMailAddressesAreOpened)
{
    // Only http, https and mailto addresses with something after the scheme pass. Files, other
    // schemes, bare paths and empty addresses are refused.
    EXPECT_TRUE(IsOpenableLinkAddress(QStringLiteral("https://korvane.example/")));
    EXPECT_TRUE(IsOpenableLinkAddress(QStringLiteral("http://korvane.example/downloads")));
    EXPECT_TRUE(IsOpenableLinkAddress(QStringLiteral("mailto:info@korvane.example")));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "smb://host/share",
                            "", "http://", "mailto:"})
        EXPECT_FALSE(IsOpenableLinkAddress(QString::fromLatin1(bad))) << bad;
    // OpenLinkAddress applies the same check and reports false without opening anything.
    EXPECT_FALSE(OpenLinkAddress(QStringLiteral("file:///etc/passwd")));
}

} // namespace PictureContainerTest
} // namespace kv::test
