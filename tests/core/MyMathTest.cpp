/*
 * Tests for the kv math helpers: range mapping, colour bytes and inversion, HSV conversion,
 * brightness shifts, line geometry, lap and clock texts, sector splits, bit helpers, decimal
 * parsing under a comma locale, unit factors and feet-and-inch texts. Most tests keep a table of
 * cases and loop over it with EXPECT, so a failing row prints its inputs and the other rows still
 * run. Overflow and out-of-range input are pinned as thrown EOverflowError or ERangeError, not as
 * wrapped or clamped results.
 */
#include "core/MyMath.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <numbers>

#include "core/Errors.h"

namespace MyMathTest {

using namespace kv;

TEST(MyMath, MapsRanges)
{
    // Rows are (a, b, x, c, d) with x in a..b mapped into c..d. Row 1 gives (200 - 100) / 2 = 50
    // when the source is empty. Row 2 gives 25 * 255 / 50 = 127, where dividing first would give
    // 0. Row 4 shows that x outside the source extrapolates, -5 * 100 / 10 = -50. Row 5 shows that
    // a reversed source 10..0 still gives 50.
    struct Case { int32_t a, b, x, c, d, result; };
    const Case cases[] = {
        {5, 5, 5, 100, 200, 50},      // empty source: half the target's width, not its middle
        {0, 50, 25, 0, 255, 127},     // multiplication before the division
        {0, 10, 5, 100, 200, 150},
        {0, 10, -5, 0, 100, -50},
        {10, 0, 5, 0, 100, 50},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MapRange(k.a, k.b, k.x, k.c, k.d), k.result) << k.a << ".." << k.b << " x=" << k.x;
    // x - a is int32 max, and scaling it by the target width of 4 cannot fit in int32, so the call
    // must throw rather than wrap.
    EXPECT_THROW(MapRange(0, 2, std::numeric_limits<int32_t>::max(), 0, 4), EOverflowError);

    // Here the float x in c..d maps to the int range a..b with half-even rounding. For the last
    // row, 2.5 / 10 * 100 + 100 = 125. An empty source (c == d) gives half the target width, (20 -
    // 10) / 2 = 5, as MapRange does.
    struct IntCase { int32_t a, b; float c, d, x; int32_t result; };
    const IntCase intCases[] = {
        {0, 100, 0.0f, 1.0f, 0.5f, 50},
        {0, 255, 0.0f, 1.0f, 0.5f, 128},    // 127.5 rounds to even
        {0, 5, 0.0f, 1.0f, 0.5f, 2},        // 2.5 rounds to even
        {10, 20, 1.0f, 1.0f, 7.0f, 5},      // empty source
        {100, 200, 0.0f, 10.0f, 2.5f, 125},
    };
    for (const IntCase& k : intCases)
        EXPECT_EQ(MapRangeToInt(k.a, k.b, k.c, k.d, k.x), k.result) << k.x;

    // The empty source 3..3 again gives half the target width, (2 - 1) / 2 = 0.5. The third call
    // traces as 10 + 1 / 4 * (20 - 10) = 12.5.
    EXPECT_FLOAT_EQ(MapRangeToFloat(3, 3, 3, 1.0f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(MapRangeToFloat(0, 10, 5, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(MapRangeToFloat(0, 4, 1, 10.0f, 20.0f), 12.5f);
    // 0 + 255 - 10 = 245.
    EXPECT_EQ(MirrorInRange(0, 255, 10), 245);
}

TEST(MyMath, ColourBytesAndInversion)
{
    // The levels fit scaling by 255 with half-even rounding: 0.5 gives 127.5 and so 128, 0.002
    // gives 0.51 and so 1, 0.25 gives 63.75 and so 64.
    const std::pair<float, int> levels[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.002f, 1}, {0.25f, 64}};
    for (auto [f, b] : levels)
        EXPECT_EQ(UnitToByte(f), b) << f;
    EXPECT_THROW(UnitToByte(-0.01f), ERangeError);
    EXPECT_THROW(UnitToByte(1.01f), ERangeError);

    // TColor keeps red in the lowest byte, then green, then blue. The accessors ignore the top
    // byte, which is 0x02 for palette colours.
    EXPECT_EQ(RedOfColor(0x02332211), 0x11);
    EXPECT_EQ(GreenOfColor(0x02332211), 0x22);
    EXPECT_EQ(BlueOfColor(0x02332211), 0x33);
    EXPECT_EQ(PaletteRGBColor(1, 2, 3), 0x02030201u);
    // Only the three colour bytes are inverted, and the result always carries 0x02 in the top
    // byte, even when the input's top byte was 0.
    EXPECT_EQ(InvertColor(0x00102030), 0x02EFDFCFu);
    EXPECT_EQ(InvertColor(0x02FFFFFF), 0x02000000u);
}

TEST(MyMath, HSVToRGB)
{
    // rgb is written as 0xBBGGRR, so pure red is 0x0000FF. The rows at 360 and 420 pin that hues
    // of 360 and beyond are not wrapped back to red.
    struct Case { int32_t hue; float s, v; TColor rgb; };
    // The 30/0.5/0.8 row traces as follows: v * 255 = 204 = 0xCC for red, 204 * (1 - 0.5) = 102 =
    // 0x66 for blue, and green halfway between them at 153 = 0x99.
    const Case cases[] = {
        {0, 1.0f, 1.0f, 0x0000FF},       // red
        {60, 1.0f, 1.0f, 0x00FFFF},      // yellow
        {120, 1.0f, 1.0f, 0x00FF00},
        {180, 1.0f, 1.0f, 0xFFFF00},
        {240, 1.0f, 1.0f, 0xFF0000},
        {300, 1.0f, 1.0f, 0xFF00FF},
        {360, 1.0f, 1.0f, 0xFF00FF},     // the last sector's formula
        {420, 1.0f, 1.0f, 0xFF00FF},     // sector 7, f = 0
        {30, 1.0f, 1.0f, 0x0080FF},      // 127.5 rounds to even 128
        {30, 0.5f, 0.8f, 0x6699CC},
        {0, 0.0f, 0.5f, 0x808080},       // no saturation: grey at the value level
        {200, 0.0f, 1.0f, 0xFFFFFF},
        {90, 1.0f, 0.0f, 0x000000},
    };
    for (const Case& k : cases)
        EXPECT_EQ(HSVToRGB(k.hue, k.s, k.v), k.rgb) << "hue " << k.hue << " s " << k.s << " v " << k.v;
}

TEST(MyMath, ShiftsBrightnessTowardLevel)
{
    // Each channel moves by the rounded (level - average of the three channels) * factor and is
    // clamped to 0..255, and the result carries 0x02 in the top byte. Row 1 traces as average 128,
    // (200 - 128) * 1.5 = 108, 128 + 108 = 236 = 0xEC.
    struct Case { TColor color; uint8_t level; float factor; TColor result; };
    const Case cases[] = {
        {0x00808080, 200, 1.5f, 0x02ECECEC},
        {0x000000FF, 0, 1.0f, 0x020000AA},   // average 85, each channel -85, clamped at 0
        {0x00F0F0F0, 255, 2.0f, 0x02FFFFFF}, // clamped at 255
        {0x00000000, 1, 0.5f, 0x02000000},   // delta 0.5 rounds to even 0
        {0x00000000, 3, 0.5f, 0x02020202},   // delta 1.5 rounds to 2
    };
    for (const Case& k : cases)
        EXPECT_EQ(ShiftColorBrightness(k.color, k.level, k.factor), k.result) << std::hex << k.color;
}

TEST(MyMath, LinesAndPoints)
{
    // The outputs from (0,0) to (10,0) fit a = y2 - y1 = 0 and b = x1 - x2 = -10.
    float a, b, c;
    LineCoefficients(a, b, c, 0, 0, 10, 0);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, -10.0f);
    EXPECT_EQ(c, 0.0f);

    float x = -1, y = -1;
    // x = 5 and y = 3
    EXPECT_TRUE(LineIntersection(x, y, 1, 0, -5, 0, 1, -3));
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 3.0f);
    // For the lines x + 2y + 3 and 2x + 4y + 1, the determinant is 1 * 4 - 2 * 2 = 0, so there is
    // no single crossing point.
    EXPECT_FALSE(LineIntersection(x, y, 1, 2, 3, 2, 4, 1));   // parallel
    // A 3-4-5 triangle.
    EXPECT_FLOAT_EQ(PointDistance(0, 0, 3, 4), 5.0f);

    float mx, my;
    MidPointF(mx, my, 1, 2, 4, 7);
    EXPECT_FLOAT_EQ(mx, 2.5f);
    EXPECT_FLOAT_EQ(my, 4.5f);
    EXPECT_DOUBLE_EQ(DegToRad(180.0), std::numbers::pi);

    // Whole points are swapped, so each y stays with its x. Sorting by y then brings (5, 1) back
    // to the front, since 1 < 9.
    TPoint p1{5, 1}, p2{3, 9};
    SortPointsByX(p1, p2);
    EXPECT_EQ(p1, (TPoint{3, 9}));
    SortPointsByY(p1, p2);
    EXPECT_EQ(p1, (TPoint{5, 1}));
    TPoint q1{4, 1}, q2{4, 0};
    SortPointsByX(q1, q2);   // equal x: unchanged
    EXPECT_EQ(q1, (TPoint{4, 1}));

    int32_t sx, sy;
    // Both coordinates are truncated to a multiple of the step: 17 / 5 = 3 gives 15, and -17 gives
    // -15, not -20.
    SnapToGrid(17, -17, 5, 5, sx, sy);
    EXPECT_EQ(sx, 15);
    EXPECT_EQ(sy, -15);   // toward zero
    // A zero grid step is reported as EOverflowError, the same error CheckedDiv gives for a zero
    // divisor.
    EXPECT_THROW(SnapToGrid(1, 1, 0, 5, sx, sy), EOverflowError);
}

TEST(MyMath, OffsetsAPointFromALine)
{
    // A line passes through (x0, y0) with direction (dx, dy). The result keeps q's projection on
    // the line, scales q's perpendicular offset by k, and rounds half-even.
    struct Case { float x0, y0, dx, dy, qx, qy, k; TPoint p; };
    // In the 0.6/0.8 row, q = (0, 10) projects to t = 8, so the foot is (4.8, 6.4) and the offset
    // is (-4.8, 3.6). With k = -1 this gives (9.6, 2.8), which rounds to (10, 3). In the last row,
    // the offset of 4 from x = 10 halves to 2, giving (12, 20).
    const Case cases[] = {
        {0, 0, 1, 0, 5, 3, 1.0f, {5, 3}},
        {0, 0, 1, 0, 5, 3, -1.0f, {5, -3}},      // mirrored in the line
        {0, 0, 1, 0, 5, 3, 0.5f, {5, 2}},        // 1.5 rounds to even
        {0, 0, 1, 0, 5, -3, 1.0f, {5, -3}},      // the other side of the line
        {0, 0, 1, 0, 5, -3, -1.0f, {5, 3}},
        {0, 0, 0.6f, 0.8f, 0, 10, -1.0f, {10, 3}},   // mirror of (0, 10) is (9.6, 2.8)
        {10, 10, 0, 1, 14, 20, 0.5f, {12, 20}},
    };
    for (const Case& k : cases) {
        // p is preset to -99 so that a call that leaves it untouched fails every row.
        TPoint p{-99, -99};
        OffsetPointFromLine(p, k.x0, k.y0, k.dx, k.dy, k.qx, k.qy, k.k);
        EXPECT_EQ(p, k.p) << "q (" << k.qx << ", " << k.qy << ") k " << k.k;
    }
}

TEST(MyMath, LapTimeTexts)
{
    // The format is minutes unpadded, then two-digit seconds and three-digit milliseconds. 65123
    // ms is 1 min 5 s 123 ms, and a negative time gets a leading minus.
    const std::pair<int32_t, const char*> toText[] = {
        {65123, "1:05:123"}, {9870, "0:09:870"}, {0, "0:00:000"}, {600000, "10:00:000"}, {-65123, "-1:05:123"},
    };
    for (auto [ms, text] : toText)
        EXPECT_EQ(LapTimeToText(ms), text);

    // Malformed text gives -1 instead of throwing. A milliseconds field shorter than three digits
    // counts as a fraction, so "1" means 100 and "05" means 50. Spaces before a field are
    // accepted, but a trailing space, signs, seconds of 60 or more and four millisecond digits are
    // all rejected. "35791:23:647" is exactly int32 max, since 35791 * 60000 + 23000 + 647 =
    // 2147483647.
    const std::pair<const char*, int32_t> fromText[] = {
        {"1:05:123", 65123}, {"1:05:1", 65100}, {"1:05:05", 65050}, {"1:5:123", 65123}, {"0:00:000", 0},
        {" 1: 05:123", 65123}, {"35791:23:647", 2147483647},
        {"1:60:000", -1}, {"1:05:1234", -1}, {"1::123", -1}, {":05:123", -1}, {"105123", -1},
        {"1:05:", -1}, {"1:05", -1}, {"-1:05:123", -1}, {"1:-5:123", -1}, {"1:05:-5", -1}, {"a:05:123", -1},
        {"1:05:12a", -1}, {"1:05:123 ", -1}, {"99999999999:00:000", -1}, {"", -1},
    };
    for (auto [text, ms] : fromText)
        EXPECT_EQ(TextToLapTime(text), ms) << '"' << text << '"';
    // One millisecond past int32 max throws, while the over-long minutes field in the table above
    // gives -1.
    EXPECT_THROW(TextToLapTime("35791:23:648"), EOverflowError);
    EXPECT_THROW(TextToLapTime("40000:00:000"), EOverflowError);

    // This check is stricter than TextToLapTime: it rejects two-digit minutes ("10:05:123") and a
    // two-digit milliseconds field, both of which the parser accepts.
    const std::pair<const char*, bool> isLap[] = {
        {"1:05:123", true}, {"0:59:999", true}, {"10:05:123", false}, {"1:65:123", false},
        {"1:05:12", false}, {"1-05:123", false}, {"a:05:123", false}, {"1:05:12a", false}, {"1:0x:123", false},
    };
    for (auto [text, ok] : isLap)
        EXPECT_EQ(IsLapTimeText(text), ok) << text;
}

TEST(MyMath, ClockTexts)
{
    // Hours are padded to two digits but may grow past them ("100"), and milliseconds are dropped,
    // so 59999 shows 59 seconds.
    const std::pair<int32_t, const char*> clock[] = {
        {3723000, "01:02:03"}, {360000000, "100:00:00"}, {0, "00:00:00"}, {59999, "00:00:59"}, {86399999, "23:59:59"},
    };
    for (auto [ms, text] : clock)
        EXPECT_EQ(MsToClockText(ms), text) << ms;
    // Hours are left out when they are zero, giving mm:ss:mmm. Otherwise the text is hh:mm:ss:mmm.
    const std::pair<int32_t, const char*> longText[] = {
        {65123, "01:05:123"}, {3723004, "01:02:03:004"}, {0, "00:00:000"}, {360000000, "100:00:00:000"},
        {3599999, "59:59:999"},
    };
    for (auto [ms, text] : longText)
        EXPECT_EQ(MsToLongTimeText(ms), text) << ms;
    // Two runs carrying the out-of-fuel mark add up beyond int32.
    EXPECT_EQ(MsToLongTimeText64(2LL * 2147483647), "1193:02:47:294");
    EXPECT_EQ(MsToLongTimeText64(65123), "01:05:123");
}

TEST(MyMath, SectorTimesAndSpeed)
{
    // s1..s3 are cumulative splits, and each sector is the split minus the previous one. The last
    // sector is lap - s3.
    struct Case { int32_t s1, s2, s3, lap; int32_t r1, r2, r3, r4; };
    // When a split is 0, its sector is 0 and the next sector runs from the last split present. Row
    // 2 gives 40000 - 10000 = 30000, and row 3 gives 52000 - 25000 = 27000. A lap shorter than s3
    // gives 0 rather than a negative sector.
    const Case cases[] = {
        {10000, 25000, 40000, 52000, 10000, 15000, 15000, 12000},
        {10000, 0, 40000, 52000, 10000, 0, 30000, 12000},   // split 2 missing
        {10000, 25000, 0, 52000, 10000, 15000, 0, 27000},
        {10000, 25000, 40000, 30000, 10000, 15000, 15000, 0},
    };
    for (const Case& k : cases) {
        int32_t r1, r2, r3, r4;
        SectorTimesFromSplits(k.s1, k.s2, k.s3, k.lap, r1, r2, r3, r4);
        EXPECT_EQ(r1, k.r1);
        EXPECT_EQ(r2, k.r2);
        EXPECT_EQ(r3, k.r3);
        EXPECT_EQ(r4, k.r4);
    }
    // The numbers fit millimetres over milliseconds: 3600 mm in 1 s is 3.6 m/s, which is 12.96
    // km/h. A zero time gives 0 instead of dividing.
    EXPECT_FLOAT_EQ(SpeedKmh(3600, 1000), 12.96f);
    EXPECT_EQ(SpeedKmh(3600, 0), 0.0f);
    EXPECT_FLOAT_EQ(SpeedKmh(20000, 4000), 18.0f);
}

TEST(MyMath, Bits)
{
    EXPECT_EQ(IntPower(2, 10), 1024);
    EXPECT_EQ(IntPower(5, 0), 1);
    EXPECT_EQ(IntPower(-3, 3), -27);
    // 2^31 does not fit in int32.
    EXPECT_THROW(IntPower(2, 31), EOverflowError);
    EXPECT_EQ(SetBitOf(0, 7), 128);
    EXPECT_EQ(SetBitOf(0x81, 0), 0x81);
    // Bit indices outside 0..7 throw in SetBitOf. BitIsSetOf below instead answers false for bit
    // 8.
    EXPECT_THROW(SetBitOf(0, 8), ERangeError);
    EXPECT_THROW(SetBitOf(0, -1), ERangeError);
    EXPECT_EQ(ClearBitOf(0xFF, 0), 0xFE);
    EXPECT_EQ(ClearBitOf(0x0F, 7), 0x0F);
    EXPECT_TRUE(BitIsSetOf(0x80, 7));
    EXPECT_FALSE(BitIsSetOf(0x7F, 7));
    EXPECT_FALSE(BitIsSetOf(0xFF, 8));
}

TEST(MyMath, ParsesTypedDecimals)
{
    // The expected codes equal the one-based position of the first character not consumed: "1x5"
    // stops at index 1 and so gives 2, "1.5 " stops at the space and gives 4, and "" gives 1.
    // Every failing row expects the value 0.
    struct Case { const char* text; double value; int32_t code; };
    const Case cases[] = {
        {"12.5", 12.5, 0},
        {"3,75", 3.75, 0},       // decimal comma
        {",5", 0.5, 0},
        {" -2,5", -2.5, 0},
        {"+1,5", 1.5, 0},
        {"1e3", 1000, 0},
        {"7", 7, 0},
        {"5.", 5, 0},
        {"1x5", 0, 2},           // a stray character is no decimal point
        {"1;5", 0, 2},
        {"1,5,3", 0, 4},
        {"1.5,3", 0, 4},
        {"abc", 0, 1},
        {"1.5 ", 0, 4},
        {"", 0, 1},
        {"-", 0, 2},
        {"1e", 0, 3},
    };
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the string setlocale returns can be overwritten by the next
    // setlocale call.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");   // may be absent; the results hold either way
    for (const Case& k : cases) {
        float f = -1;
        double d = -1;
        int32_t fc = -1, dc = -1;
        // Both parsers run on every row. They must agree on code and value and accept '.' and ','
        // alike, whatever the process locale.
        TextToSingle(k.text, f, fc);
        TextToDouble(k.text, d, dc);
        EXPECT_EQ(fc, k.code) << '"' << k.text << '"';
        EXPECT_EQ(dc, k.code) << '"' << k.text << '"';
        EXPECT_FLOAT_EQ(f, static_cast<float>(k.value)) << '"' << k.text << '"';
        EXPECT_DOUBLE_EQ(d, k.value) << '"' << k.text << '"';
    }
    // The locale is restored so that later tests in the same process do not run under a comma
    // locale.
    std::setlocale(LC_ALL, saved.c_str());

    float f;
    double d;
    int32_t code;
    // 1e300 is beyond the float range, so only the single-precision parser reports a code.
    TextToSingle("1e300", f, code);
    EXPECT_NE(code, 0);
    TextToDouble("1e300", d, code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(d, 1e300);
}

TEST(MyMath, UnitFactors)
{
    // The tolerances differ per factor. The two round trips check that each pair of conversions
    // inverts the other within that tolerance.
    EXPECT_NEAR(KmToMiles(100.0f), 62.138f, 1e-4);
    EXPECT_NEAR(MetersToMiles(1000.0f), 0.62138f, 1e-6);
    EXPECT_NEAR(MilesToYards(1.0f), 1760.0f, 0.02);
    EXPECT_NEAR(MetersToYards(100.0f), 109.3637f, 1e-3);
    EXPECT_NEAR(YardsToMeters(MetersToYards(50.0f)), 50.0f, 1e-4);
    EXPECT_NEAR(FeetToMm(MmToFeet(1000.0f)), 1000.0f, 1e-3);
    EXPECT_NEAR(InchesToMm(1.0f), 25.4f, 1e-3);
    EXPECT_NEAR(LitersToGallons(10.0f), 2.642f, 1e-5);
    EXPECT_NEAR(GallonsToLiters(2.642f), 10.0f, 1e-4);
}

TEST(MyMath, FeetAndInchesTexts)
{
    // The foot mark is U+00B4. The cases fit rounding total inches before splitting them: 1000 mm
    // is 39.37 in, giving 3´3". 1215 mm is 47.83 in and rounds to 48, which carries to 4´0". 304
    // mm is 11.97 in and rounds to 12.
    const std::pair<int32_t, const char*> feetInches[] = {
        {1000, "3\u00B43\""},
        {1215, "4\u00B40\""},   // twelve inches are carried into the next foot
        {304, "1\u00B40\""},
        {305, "1\u00B40\""},
        {2000, "6\u00B47\""},
        {0, "0\u00B40\""},
    };
    for (auto [mm, text] : feetInches)
        EXPECT_EQ(MmToFeetInchesText(mm), text) << mm;

    // Two decimals: 64 / 25.4 = 2.5197, giving 2.52.
    const std::pair<int32_t, const char*> inches[] = {{64, "2.52 in."}, {0, "0.00 in."}, {1000, "39.37 in."}};
    for (auto [mm, text] : inches)
        EXPECT_EQ(MmToInchesText(mm), text) << mm;
}

} // namespace MyMathTest
