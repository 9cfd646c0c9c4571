/*
 * Numeric helpers with no shared state: mapping between ranges, packing colours and converting HSV
 * to RGB, inverting and tinting pixels on an ICanvas, line geometry, lap-time and clock texts,
 * day-and-millisecond sums, bit tests, decimal text parsing and unit conversions. Integer steps go
 * through CheckedAdd, CheckedSub, CheckedMul and CheckedDiv, and rounding goes through
 * RoundHalfEven. Single-precision results are computed in double and narrowed by Single. The
 * canvas functions read and write only through the ICanvas references they are passed. Malformed
 * text comes back as a code or -1, while colour levels and bit numbers out of range throw
 * ERangeError.
 */
#include "core/MyMath.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>

#include "core/Errors.h"
#include "core/Numbers.h"

namespace kv {

namespace {

// Single-precision values are computed in double and stored as float where
// a single-precision variable holds them, as the rest of the program expects.
inline float Single(double v)
{
    return static_cast<float>(v);
}

std::string PadLeft(std::string text, size_t width, char fill)
{
    // Text that already reaches the width is returned unchanged and is never cut.
    if (text.size() < width)
        text.insert(0, width - text.size(), fill);
    return text;
}

std::string ZeroPad(int64_t v, size_t width)
{
    return PadLeft(IntToText(v), width, '0');
}

// Whole-text integer as typed: leading blanks and a sign allowed, decimal digits only.
std::optional<int32_t> ParseTypedInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    text.remove_prefix(i);
    // from_chars does not take a leading '+', so it is stripped by hand. A '+' followed by '-' is
    // rejected so that "+-5" cannot be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    int32_t v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // Trailing text of any kind, trailing blanks included, or a value beyond int32 rejects the
    // whole text.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Parses a decimal number; returns 0 or the 1-based position of the first
// character that does not fit (one past the end when the text stops early).
template <typename T>
int32_t ScanDecimal(std::string_view t, T& value)
{
    value = 0;
    const size_t n = t.size();
    size_t i = 0;
    // Only leading blanks are skipped. A trailing blank stops i short of n and is reported as the
    // bad character.
    while (i < n && t[i] == ' ')
        ++i;
    size_t start = i;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && IsDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    // Without digits before or after the point there is no number. For example, "-" stops at i=1
    // and gives code 2, one past the end.
    if (digits == 0)
        return static_cast<int32_t>(i + 1);
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < n && IsDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return static_cast<int32_t>(i + 1);
    }
    // For example, "12x" stops at i=2 and gives code 3, the 1-based position of the x.
    if (i != n)
        return static_cast<int32_t>(i + 1);
    // from_chars rejects '+' but reads '-', so only the plus sign is skipped.
    if (t[start] == '+')
        ++start;
    T v = 0;
    const auto res = std::from_chars(t.data() + start, t.data() + n, v);
    if (res.ec != std::errc() || res.ptr != t.data() + n)
        return 1;   // out of range for the type
    value = v;
    return 0;
}

template <typename T>
void TextToReal(const std::string& text, T& value, int32_t& code)
{
    // value stays 0 whenever the code is non-zero, because ScanDecimal clears it before anything
    // can fail.
    code = ScanDecimal(text, value);
    if (code == 0)
        return;
    // A decimal comma stands for the point; any other stray character stays an error.
    const size_t at = static_cast<size_t>(code - 1);
    // Only the first stray character is retried. "1,5" becomes 1.5 with code 0, while "1,5,0" is
    // rescanned as "1.5,0" and returns code 4 for the second comma.
    if (at < text.size() && text[at] == ',') {
        std::string again = text;
        again[at] = '.';
        code = ScanDecimal(again, value);
    }
}

} // namespace

// --- Range mapping ---

int32_t MapRange(int32_t a, int32_t b, int32_t x, int32_t c, int32_t d)
{
    // An empty source range returns half the target width, (d-c)/2. For example, c=10 and d=20
    // give 5.
    if (a == b)
        return CheckedDiv(CheckedSub(d, c), 2);
    // The multiply comes before the truncating divide. For example, a=0, b=10, x=3, c=0, d=7 gives
    // 21/10 = 2.
    return CheckedAdd(c, CheckedDiv(CheckedMul(CheckedSub(x, a), CheckedSub(d, c)), CheckedSub(b, a)));
}

int32_t MapRangeToInt(int32_t a, int32_t b, float c, float d, float x)
{
    const int32_t width = CheckedSub(b, a);
    // Here x is mapped from the float range c..d onto the integer range a..b. An empty float range
    // gives half the integer width, so a=10, b=20 gives 5.
    if (c == d)
        return CheckedDiv(width, 2);
    // For example, a=0, b=100, c=0, d=1, x=0.25 gives scaled = 25 and a result of 25.
    const double scaled = (static_cast<double>(x) - c) / (static_cast<double>(d) - c) * width;
    return CheckedAdd(a, RoundHalfEven(scaled));
}

float MapRangeToFloat(int32_t a, int32_t b, int32_t x, float c, float d)
{
    // Like MapRange, an empty source range gives half the target width rather than a point inside
    // it.
    if (a == b)
        return Single((static_cast<double>(d) - c) / 2.0);
    const double ratio = static_cast<double>(CheckedSub(x, a)) / static_cast<double>(CheckedSub(b, a));
    return Single(c + ratio * (static_cast<double>(d) - c));
}

int32_t MirrorInRange(int32_t lo, int32_t hi, int32_t x)
{
    // Reflects x about the middle of lo..hi. For example, lo=0, hi=10, x=3 gives 7.
    return CheckedSub(CheckedAdd(lo, hi), x);
}

// --- Colours ---

uint8_t UnitToByte(float f)
{
    // 0.5 gives 127.5, which rounds half to even to 128. An f more than half a step outside 0..1
    // gives a value past 0..255 and throws.
    const int32_t v = RoundHalfEven(static_cast<double>(f) * 255.0);
    if (v < 0 || v > 255)
        throw ERangeError("colour level outside 0..255");
    return static_cast<uint8_t>(v);
}

uint8_t RedOfColor(TColor color)
{
    // Red sits in the low byte, green in the next and blue in the third. Any higher bits, such as
    // the palette flag, are masked away.
    return static_cast<uint8_t>(color & 0xFF);
}

uint8_t GreenOfColor(TColor color)
{
    return static_cast<uint8_t>((color >> 8) & 0xFF);
}

uint8_t BlueOfColor(TColor color)
{
    return static_cast<uint8_t>((color >> 16) & 0xFF);
}

TColor PaletteRGBColor(uint8_t r, uint8_t g, uint8_t b)
{
    // The kPaletteRelative flag is added on top of the three bytes. HSVToRGB and TintBitmap
    // callers get colours without it unless they pass through this function.
    return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16 | kPaletteRelative;
}

TColor HSVToRGB(int32_t hue, float saturation, float value)
{
    const double s = saturation;
    const double v = value;
    float r, g, b;
    // Zero saturation gives grey at the given value.
    if (saturation == 0.0f) {
        r = g = b = value;
    } else {
        // hue/60 picks the sixth of the colour wheel, and f is the position inside it. For
        // example, hue 90 gives h=1.5, i=1 and f=0.5.
        const float h = Single(hue / 60.0);
        const int32_t i = TruncToInt(h);
        const float f = Single(static_cast<double>(h) - i);
        const float p = Single((1.0 - s) * v);
        const float q = Single((1.0 - s * f) * v);
        const float t = Single((1.0 - (1.0 - f) * s) * v);
        switch (i) {
        case 0: r = value; g = t; b = p; break;
        case 1: r = q; g = value; b = p; break;
        case 2: r = p; g = value; b = t; break;
        case 3: r = p; g = q; b = value; break;
        case 4: r = t; g = p; b = value; break;
        // Covers i=5 and any other i outside 0..4. For example, hue 360 gives i=6 and lands here.
        default: r = value; g = p; b = q; break;
        }
    }
    // A value or saturation that pushes a channel outside 0..1 makes UnitToByte throw.
    return static_cast<TColor>(UnitToByte(r)) | static_cast<TColor>(UnitToByte(g)) << 8 |
           static_cast<TColor>(UnitToByte(b)) << 16;
}

TColor InvertColor(TColor color)
{
    // The result always carries the palette flag, whether or not the input had it.
    return PaletteRGBColor(static_cast<uint8_t>(255 - RedOfColor(color)),
                           static_cast<uint8_t>(255 - GreenOfColor(color)),
                           static_cast<uint8_t>(255 - BlueOfColor(color)));
}

TColor ShiftColorBrightness(TColor color, uint8_t level, float factor)
{
    const int32_t r = RedOfColor(color);
    const int32_t g = GreenOfColor(color);
    const int32_t b = BlueOfColor(color);
    // Every channel moves by the same delta, pulling the average towards level scaled by factor.
    // For example, r=g=b=100 with level 200 and factor 1.5 gives delta 150, and each channel
    // becomes 250. Sums past 0..255 are clamped.
    const int32_t average = (r + g + b) / 3;
    const int32_t delta = RoundHalfEven(static_cast<double>(level - average) * factor);
    auto clamp = [delta](int32_t channel) {
        const int64_t v = static_cast<int64_t>(channel) + delta;
        return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return PaletteRGBColor(clamp(r), clamp(g), clamp(b));
}

void TintBitmap(const ICanvas& source, ICanvas& target, int32_t hue, float saturation)
{
    const int32_t w = source.Width();
    const int32_t h = source.Height();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Only the red channel of the source is read, as its grey level. Each result is
            // written at the same x and y in the target.
            const uint8_t level = RedOfColor(source.Pixel(x, y));
            const TColor c = HSVToRGB(hue, saturation, Single(level / 255.0));
            target.SetPixel(x, y, ShiftColorBrightness(c, level, 1.5f));
        }
}

void CopyBitmapArea(const ICanvas& source, ICanvas& target, int32_t x, int32_t y, int32_t dx, int32_t dy)
{
    // Both bounds are inclusive, so dx=0 and dy=0 copy one pixel. The area is read from x, y in
    // the source but written at the target's origin.
    for (int32_t j = 0; j <= dy; ++j)
        for (int32_t i = 0; i <= dx; ++i)
            target.SetPixel(i, j, source.Pixel(CheckedAdd(x, i), CheckedAdd(y, j)));
}

void InvertPixel(ICanvas& canvas, int32_t x, int32_t y)
{
    canvas.SetPixel(x, y, InvertColor(canvas.Pixel(x, y)));
}

void InvertHLine(ICanvas& canvas, int32_t y, int32_t x1, int32_t x2)
{
    // The int64 counter stops x2 = INT32_MAX from wrapping into an endless loop. x1 > x2 inverts
    // nothing.
    for (int64_t x = x1; x <= x2; ++x)
        InvertPixel(canvas, static_cast<int32_t>(x), y);
}

void InvertVLine(ICanvas& canvas, int32_t x, int32_t y1, int32_t y2)
{
    for (int64_t y = y1; y <= y2; ++y)
        InvertPixel(canvas, x, static_cast<int32_t>(y));
}

void InvertRectOutline(ICanvas& canvas, const TRect& r)
{
    // Only the corners are drawn. Each arm spans a tenth of its side, inclusive, so a rectangle
    // 100 wide gets horizontal arms from left to left+10, which is 11 pixels.
    const int32_t dx = CheckedSub(r.right, r.left) / 10;
    const int32_t dy = CheckedSub(r.bottom, r.top) / 10;
    InvertHLine(canvas, r.top, r.left, CheckedAdd(r.left, dx));
    InvertHLine(canvas, r.top, CheckedSub(r.right, dx), r.right);
    InvertVLine(canvas, r.left, r.top, CheckedAdd(r.top, dy));
    InvertVLine(canvas, r.right, r.top, CheckedAdd(r.top, dy));
    InvertVLine(canvas, r.left, CheckedSub(r.bottom, dy), CheckedSub(r.bottom, 1));
    InvertVLine(canvas, r.right, CheckedSub(r.bottom, dy), CheckedSub(r.bottom, 1));
    InvertHLine(canvas, r.bottom, r.left, CheckedAdd(r.left, dx));
    InvertHLine(canvas, r.bottom, CheckedSub(r.right, dx), r.right);
}

// --- Geometry ---

void LineCoefficients(float& a, float& b, float& c, float x1, float y1, float x2, float y2)
{
    // The coefficients describe a*x + b*y + c = 0 through both points. For example, (0,0) and
    // (1,1) give a=1, b=-1, c=0, and identical points give all zeros.
    a = Single(static_cast<double>(y2) - y1);
    b = Single(static_cast<double>(x1) - x2);
    c = Single(-(static_cast<double>(a) * x1 + static_cast<double>(b) * y1));
}

bool LineIntersection(float& x, float& y, float a1, float b1, float c1, float a2, float b2, float c2)
{
    const float det = Single(static_cast<double>(a1) * b2 - static_cast<double>(a2) * b1);
    // With parallel or degenerate lines, x and y keep whatever the caller put in them.
    if (det == 0.0f)
        return false;
    x = Single((static_cast<double>(b1) * c2 - static_cast<double>(b2) * c1) / det);
    y = Single((static_cast<double>(c1) * a2 - static_cast<double>(c2) * a1) / det);
    return true;
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return Single(std::sqrt(dx * dx + dy * dy));
}

void OffsetPointFromLine(TPoint& p, float x0, float y0, float dx, float dy, float qx, float qy, float k)
{
    float a1, b1, c1, a2, b2, c2;
    // The first line runs through (x0,y0) along (dx,dy), and the second runs through q along
    // (-dy,dx), at right angles. Their intersection is therefore the foot of q on the first line.
    LineCoefficients(a1, b1, c1, x0, y0, Single(x0 + 100.0 * dx), Single(y0 + 100.0 * dy));
    LineCoefficients(a2, b2, c2, qx, qy, Single(qx - 100.0 * dy), Single(qy + 100.0 * dx));
    // With no direction there is no line; the point then stays at (x0, y0).
    float ix = x0;
    float iy = y0;
    LineIntersection(ix, iy, a1, b1, c1, a2, b2, c2);
    const float dist = PointDistance(qx, qy, ix, iy);
    // This candidate is the foot moved dist along (-dy,dx). With a unit direction it lands on q
    // when q lies on that side.
    const float cx = Single(ix + static_cast<double>(dist) * -dy);
    const float cy = Single(iy + static_cast<double>(dist) * dx);
    // s is +k when q is on the (-dy,dx) side and -k otherwise. The result is then the foot moved k
    // times q's distance, so k=1 lands on q's side and k=-1 mirrors it. A q on the line gives the
    // rounded foot.
    const double s = PointDistance(qx, qy, cx, cy) <= 0.1f ? k : -k;
    p.x = RoundHalfEven(ix - static_cast<double>(dy) * dist * s);
    p.y = RoundHalfEven(iy + static_cast<double>(dx) * dist * s);
}

void SortPointsByX(TPoint& p1, TPoint& p2)
{
    if (p1.x > p2.x)
        std::swap(p1, p2);
}

void SortPointsByY(TPoint& p1, TPoint& p2)
{
    if (p1.y > p2.y)
        std::swap(p1, p2);
}

void MidPointF(float& mx, float& my, float x1, float y1, float x2, float y2)
{
    mx = Single((static_cast<double>(x1) + x2) / 2.0);
    my = Single((static_cast<double>(y1) + y2) / 2.0);
}

void SnapToGrid(int32_t x, int32_t y, int32_t gx, int32_t gy, int32_t& sx, int32_t& sy)
{
    // Integer division truncates towards zero, so negative coordinates snap upwards. For example,
    // x=-7 with gx=5 gives -5.
    sx = CheckedMul(CheckedDiv(x, gx), gx);
    sy = CheckedMul(CheckedDiv(y, gy), gy);
}

double DegToRad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// --- Lap times and clock texts ---

std::string LapTimeToText(int32_t ms)
{
    // Minutes keep the sign, while seconds and milliseconds are made positive. 61500 gives
    // "1:01:500" and -61500 gives "-1:01:500". -500 gives "0:00:500", because the minutes are 0
    // and have no sign to carry.
    const int32_t totalSeconds = ms / 1000;
    const int32_t minutes = totalSeconds / 60;
    const int32_t seconds = std::abs(totalSeconds % 60);
    const int32_t millis = std::abs(ms % 1000);
    return IntToText(minutes) + ":" + ZeroPad(seconds, 2) + ":" + ZeroPad(millis, 3);
}

int32_t TextToLapTime(const std::string& text)
{
    // The text must be minutes:seconds:fraction, and any other shape gives -1. Text after a third
    // colon stays in the fraction and fails to parse.
    const size_t p = text.find(':');
    if (p == std::string::npos)
        return -1;
    const std::string rest = text.substr(p + 1);
    const size_t q = rest.find(':');
    if (q == std::string::npos)
        return -1;
    const std::string minutesText = text.substr(0, p);
    const std::string secondsText = rest.substr(0, q);
    std::string fractionText = rest.substr(q + 1);
    if (minutesText.empty() || secondsText.empty() || fractionText.empty())
        return -1;
    // ParseTypedInt accepts leading blanks and '+', so " 1:+5:2" is read as 60000 + 5000 + 200 =
    // 65200.
    const auto minutes = ParseTypedInt(minutesText);
    if (!minutes || *minutes < 0)
        return -1;
    const auto seconds = ParseTypedInt(secondsText);
    if (!seconds || *seconds < 0 || *seconds > 59)
        return -1;
    if (fractionText.size() > 3)
        return -1;
    fractionText.append(3 - fractionText.size(), '0');   // "5" is 500 ms, "05" is 50 ms
    const auto fraction = ParseTypedInt(fractionText);
    // A signed fraction such as "-5" is padded to "-50" and rejected here.
    if (!fraction || *fraction < 0)
        return -1;
    // seconds*1000 needs no check, because seconds is already limited to 0..59.
    return CheckedAdd(CheckedAdd(CheckedMul(*minutes, 60000), *seconds * 1000), *fraction);
}

bool IsLapTimeText(const std::string& text)
{
    // Only the exact eight-character layout that LapTimeToText writes for 0..9 minutes passes,
    // such as "1:05:250". Ten minutes or more make the text longer and fail.
    if (text.size() != 8 || text[1] != ':' || text[4] != ':')
        return false;
    const auto seconds = ParseTypedInt(text.substr(2, 2));
    return ParseTypedInt(text.substr(0, 1)) && seconds && *seconds <= 59 && ParseTypedInt(text.substr(5, 3));
}

std::string MsToClockText(int32_t ms)
{
    // Hours carry the sign and are not wrapped at 24. For example, 90061000 ms gives "25:01:01".
    const int32_t s = ms / 1000;
    const int32_t seconds = std::abs(s % 60);
    const int32_t minutes = std::abs((s / 60) % 60);
    const int32_t hours = (s / 60) / 60;
    return ZeroPad(hours, 2) + ":" + ZeroPad(minutes, 2) + ":" + ZeroPad(seconds, 2);
}

std::string MsToLongTimeText(int32_t ms)
{
    return MsToLongTimeText64(ms);
}

std::string MsToLongTimeText64(int64_t ms)
{
    const int64_t s = ms / 1000;
    const int64_t hours = s / 3600;
    const int64_t minutes = std::abs((s / 60) % 60);
    const int64_t seconds = std::abs(s % 60);
    // millis is what remains after taking away the hour, minute and second parts. 3723004 ms gives
    // "01:02:03:004". 62004 ms gives "01:02:004", because an hour part printed as "00" is left
    // out.
    const int64_t millis = ms - hours * 3600000 - minutes * 60000 - seconds * 1000;
    const std::string hoursText = ZeroPad(hours, 2);
    std::string result = hoursText == "00" ? std::string() : hoursText + ":";
    return result + ZeroPad(minutes, 2) + ":" + ZeroPad(seconds, 2) + ":" + ZeroPad(millis, 3);
}

// --- Time of day ---

int32_t MsBetween(int32_t day1, int32_t ms1, int32_t day2, int32_t ms2)
{
    // The result is negative when the second moment is earlier. Each day of difference counts
    // kMsPerDay.
    return CheckedAdd(CheckedSub(CheckedMul(CheckedSub(day2, day1), kMsPerDay), ms1), ms2);
}

void AddMsWrapped(int32_t& day, int32_t& ms, int32_t delta)
{
    int32_t m = CheckedAdd(ms, delta);
    int32_t d = day;
    // Only forward carries happen here, possibly over several days. A negative delta that takes ms
    // below 0 leaves ms negative and the day unchanged.
    while (m >= kMsPerDay) {
        m -= kMsPerDay;
        d = CheckedAdd(d, 1);
    }
    day = d;
    ms = m;
}

void SectorTimesFromSplits(int32_t split1, int32_t split2, int32_t split3, int32_t lap,
                           int32_t& s1, int32_t& s2, int32_t& s3, int32_t& s4)
{
    auto notNegative = [](int32_t v) { return v < 0 ? 0 : v; };
    const int32_t a = split1;
    // The splits are cumulative and each sector is the difference from the previous one. For
    // example, 30000, 65000, 100000 and lap 130000 give 30000, 35000, 35000, 30000. A negative
    // sector is clamped to 0, and later sectors subtract the clamped value.
    const int32_t b = notNegative(CheckedSub(split2, a));
    const int32_t c = notNegative(CheckedSub(CheckedSub(split3, b), a));
    const int32_t d = notNegative(CheckedSub(CheckedSub(CheckedSub(lap, c), b), a));
    s1 = a;
    s2 = b;
    s3 = c;
    s4 = d;
}

float SpeedKmh(int32_t distanceMm, int32_t timeMs)
{
    // A zero time gives 0 instead of dividing.
    if (timeMs == 0)
        return 0.0f;
    // mm per ms equals metres per second, and times 3.6 that gives km/h. For example, 1000000 mm
    // in 36000 ms gives 100.
    return Single(static_cast<double>(distanceMm) / timeMs * 3.6);
}

// --- Bits ---

int32_t IntPower(int32_t base, int32_t exponent)
{
    int32_t result = 1;
    // An exponent of 0 or below gives 1.
    for (int32_t i = 1; i <= exponent; ++i)
        result = CheckedMul(result, base);
    return result;
}

namespace {

int32_t BitValue(int32_t n)
{
    // 30 is the largest shift that stays positive in int32.
    if (n < 0 || n > 30)
        throw ERangeError("bit number outside 0..30");
    return int32_t{1} << n;
}

} // namespace

uint8_t SetBitOf(uint8_t b, int32_t n)
{
    // n from 8 to 30 passes BitValue but pushes v past 255, so it throws here instead.
    const int32_t v = b | BitValue(n);
    if (v > 255)
        throw ERangeError("bit number outside 0..7");
    return static_cast<uint8_t>(v);
}

uint8_t ClearBitOf(uint8_t b, int32_t n)
{
    // n from 8 to 30 clears nothing, because its mask only touches bits above the byte.
    return static_cast<uint8_t>(b & ~BitValue(n));
}

bool BitIsSetOf(uint8_t b, int32_t n)
{
    // n from 8 to 30 always gives false, since OR-ing a higher bit always changes the value.
    return (b | BitValue(n)) == b;
}

// --- Typed decimal numbers ---

void TextToSingle(const std::string& text, float& value, int32_t& code)
{
    // For example, "1,5" gives 1.5 with code 0, while "abc" gives code 1 and value 0.
    TextToReal(text, value, code);
}

void TextToDouble(const std::string& text, double& value, int32_t& code)
{
    TextToReal(text, value, code);
}

// --- Unit factors ---

float MetersToMiles(float x) { return Single(x * kMilesPerKm / 1000.0); }
float KmToMiles(float x) { return Single(x * kMilesPerKm); }
// Converts through kilometres: miles to km, then km to yards.
float MilesToYards(float x) { return Single(x / kMilesPerKm * kYardsPerKm); }
float MetersToYards(float x) { return Single(x * kYardsPerMeter); }
float YardsToMeters(float x) { return Single(x / kYardsPerMeter); }
float MmToFeet(float x) { return Single(x * kFeetPerMm); }
float FeetToMm(float x) { return Single(x / kFeetPerMm); }
float MmToInches(float x) { return Single(x * kInchesPerMm); }
float InchesToMm(float x) { return Single(x / kInchesPerMm); }
float LitersToGallons(float x) { return Single(x * kUsGallonsPerLiter); }
float GallonsToLiters(float x) { return Single(x / kUsGallonsPerLiter); }

std::string MmToFeetInchesText(int32_t mm)
{
    // Feet are truncated towards zero. The remaining millimetres are rounded, and then the inches
    // are rounded from them.
    int32_t feet = TruncToInt(MmToFeet(static_cast<float>(mm)));
    const int32_t restMm = RoundHalfEven(mm - feet / kFeetPerMm);
    int32_t inches = RoundHalfEven(restMm * kInchesPerMm);
    // A remainder that rounds up to a whole foot is carried into the feet.
    if (inches >= 12) {
        feet = CheckedAdd(feet, 1);
        inches -= 12;
    } else if (inches <= -12) {
        feet = CheckedSub(feet, 1);
        inches += 12;
    }
    // The foot mark is U+00B4 and the inch mark is a double quote. The carry above keeps inches
    // within -11..11.
    return IntToText(feet) + "\u00B4" + IntToText(inches) + "\"";
}

std::string MmToInchesText(int32_t mm)
{
    // Width 3 is only a minimum, and longer text is kept whole.
    return PadLeft(FloatToFixedText(MmToInches(static_cast<float>(mm)), 2), 3, ' ') + " in.";
}

} // namespace kv
