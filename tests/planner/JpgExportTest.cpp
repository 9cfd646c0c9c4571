// The JPG export's picture size: typed sides, the ratio handlers with their
// integer division, the too-small rule and the file name of a track.
#include "planner/JpgExport.h"

#include <gtest/gtest.h>

namespace kv {
namespace JpgExportTest {

// The accepted range runs from 0 to 100000; a sign, a leading space, a fraction or trailing
// letters all give the fallback.
TEST(JpgExport, TypedSideReadsAsAWholeNumberWithinRangeElseTheFallback)
{
    struct Case {
        const char* text;
        int32_t want;
    };
    for (const Case& c : {Case{"801", 801}, Case{"0", 0}, Case{"100000", 100000}, Case{"100001", 400},
                          Case{"-3", 400}, Case{"", 400}, Case{"12a", 400}, Case{"1.5", 400}, Case{" 5", 400}})
        EXPECT_EQ(ReadImageSide(c.text, 400), c.want) << c.text;
}

// Height from width divides before it multiplies, while width from height multiplies first. For
// 3:2, width 800 gives 800/3 = 266, times 2 = 532, whereas height 401 gives 401*3 = 1203, halved
// to 601.
TEST(JpgExport, RatioHandlersUseIntegerDivision)
{
    struct Case {
        int aspect;
        int32_t width;
        int32_t heightFromWidth;
        int32_t height;
        int32_t widthFromHeight;
    };
    for (const Case& c : {Case{AspectFree, 801, 77, 77, 801}, Case{Aspect1to1, 801, 801, 401, 401},
                          Case{Aspect2to1, 801, 400, 401, 802}, Case{Aspect3to2, 800, 532, 401, 601},
                          Case{Aspect4to3, 801, 600, 401, 534}, Case{Aspect3to4, 800, 1064, 401, 300},
                          Case{Aspect2to3, 801, 1200, 401, 267}, Case{Aspect1to2, 801, 1602, 401, 200}}) {
        EXPECT_EQ(HeightForWidth(c.aspect, c.width, 77), c.heightFromWidth) << c.aspect;
        EXPECT_EQ(WidthForHeight(c.aspect, c.height, 801), c.widthFromHeight) << c.aspect;
    }
}

// Up to 4:3 the width 801 stays and the height is set; from 3:4 on, the height 401 stays. Here 2:3
// gives 401/3 = 133, times 2 = 266, one less than the 267 of the typed-height handler.
TEST(JpgExport, ChosenRatioKeepsTheWidthUpTo4to3AndTheHeightFrom3to4)
{
    struct Case {
        int aspect;
        int32_t width;
        int32_t height;
    };
    for (const Case& c : {Case{AspectFree, 801, 401}, Case{Aspect1to1, 801, 801}, Case{Aspect2to1, 801, 400},
                          Case{Aspect3to2, 801, 534}, Case{Aspect4to3, 801, 600}, Case{Aspect3to4, 300, 401},
                          Case{Aspect2to3, 266, 401}, Case{Aspect1to2, 200, 401}}) {
        int32_t w = 801;
        int32_t h = 401;
        ApplyAspectRatio(c.aspect, w, h);
        EXPECT_EQ(w, c.width) << c.aspect;
        EXPECT_EQ(h, c.height) << c.aspect;
    }
}

// A side of 10 or less on either axis is too small, 0 included.
TEST(JpgExport, TenPixelsOrFewerIsTooSmall)
{
    EXPECT_TRUE(ImageSizeTooSmall(10, 200));
    EXPECT_TRUE(ImageSizeTooSmall(400, 0));
    EXPECT_FALSE(ImageSizeTooSmall(11, 11));
}

// Slashes and backslashes become underscores and control characters are dropped; ".." or an empty
// name gives no file name at all.
TEST(JpgExport, FileNameKeepsTheWholeTrackName)
{
    EXPECT_EQ(TrackJpgFileName("Oval 1.5"), "Oval 1.5.jpg");
    EXPECT_EQ(TrackJpgFileName("Keller/Dach\\Ecke"), "Keller_Dach_Ecke.jpg");
    EXPECT_EQ(TrackJpgFileName("Ring\x01\n"), "Ring.jpg");
    EXPECT_EQ(TrackJpgFileName(".."), "");
    EXPECT_EQ(TrackJpgFileName(""), "");
}

} // namespace JpgExportTest
} // namespace kv
