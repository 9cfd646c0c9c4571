#pragma once

#include <cstdint>
#include <string>

#include "core/Canvas.h"

// Stateless helpers shared by the whole program: range mapping, colours,
// plane geometry, lap-time and clock texts, times of day across midnight,
// speed, bits, unit factors and the parsing of typed decimal numbers.
//
// Integers are int32 and every integer operation is overflow-checked
// (EOverflowError); `float` is used where the value is single precision.
// Rounding is half-to-even, div and Trunc go toward zero.

namespace kv {

// --- Range mapping ---------------------------------------------------------

// c + (x - a) * (d - c) div (b - a); (d - c) div 2 when a = b.
int32_t MapRange(int32_t a, int32_t b, int32_t x, int32_t c, int32_t d);
// Maps x from the source range c..d to the target range a..b, rounded;
// (b - a) div 2 when c = d.
int32_t MapRangeToInt(int32_t a, int32_t b, float c, float d, float x);
// Maps x from the source range a..b to the target range c..d; (d - c) / 2 when a = b.
float MapRangeToFloat(int32_t a, int32_t b, int32_t x, float c, float d);
// lo + hi - x (lo 0, hi 255 inverts a colour level).
int32_t MirrorInRange(int32_t lo, int32_t hi, int32_t x);

// --- Colours (0x00BBGGRR; palette-relative 0x02BBGGRR) -----------------------

constexpr TColor kPaletteRelative = 0x02000000;

// Round(f * 255); ERangeError outside 0..255.
uint8_t UnitToByte(float f);
uint8_t RedOfColor(TColor color);
uint8_t GreenOfColor(TColor color);
uint8_t BlueOfColor(TColor color);
TColor PaletteRGBColor(uint8_t r, uint8_t g, uint8_t b);
// Hue in whole degrees, saturation and value 0..1; the result has no palette flag.
TColor HSVToRGB(int32_t hue, float saturation, float value);
TColor InvertColor(TColor color);
// Moves every channel by Round((level - average) * factor), clamped to 0..255.
TColor ShiftColorBrightness(TColor color, uint8_t level, float factor);

// Pixel routines; they work pixel by pixel and are meant for small pictures.
// The source's grey levels (red byte) become brightness in the target, in the
// given hue and saturation.
void TintBitmap(const ICanvas& source, ICanvas& target, int32_t hue, float saturation);
// Copies source (x..x+dx, y..y+dy), both ends included, to (0..dx, 0..dy) of the target.
void CopyBitmapArea(const ICanvas& source, ICanvas& target, int32_t x, int32_t y, int32_t dx, int32_t dy);
void InvertPixel(ICanvas& canvas, int32_t x, int32_t y);
// Inverts x1..x2 on row y; nothing when x2 < x1.
void InvertHLine(ICanvas& canvas, int32_t y, int32_t x1, int32_t x2);
// Inverts y1..y2 in column x; nothing when y2 < y1.
void InvertVLine(ICanvas& canvas, int32_t x, int32_t y1, int32_t y2);
// Corner marks drawn by inversion; drawing them twice restores the picture.
void InvertRectOutline(ICanvas& canvas, const TRect& r);

// --- Plane geometry ----------------------------------------------------------

// The line A*x + B*y + C = 0 through both points.
void LineCoefficients(float& a, float& b, float& c, float x1, float y1, float x2, float y2);
// False for parallel lines, else true with the intersection in x, y.
bool LineIntersection(float& x, float& y, float a1, float b1, float c1, float a2, float b2, float c2);
float PointDistance(float x1, float y1, float x2, float y2);
// Q's offset from the line through (x0, y0) with direction (dx, dy), scaled by
// k (k = -1 mirrors Q in the line), rounded to whole units.
void OffsetPointFromLine(TPoint& p, float x0, float y0, float dx, float dy, float qx, float qy, float k);
// Swap the two points when the first has the larger x (y); equal stays.
void SortPointsByX(TPoint& p1, TPoint& p2);
void SortPointsByY(TPoint& p1, TPoint& p2);
void MidPointF(float& mx, float& my, float x1, float y1, float x2, float y2);
// Truncates toward zero onto the grid; a zero step throws EOverflowError.
void SnapToGrid(int32_t x, int32_t y, int32_t gx, int32_t gy, int32_t& sx, int32_t& sy);
double DegToRad(double degrees);

// --- Lap times and clock texts -----------------------------------------------

// "m:ss:zzz", minutes unpadded (65123 gives "1:05:123").
std::string LapTimeToText(int32_t ms);
// Milliseconds, or -1 for a malformed text; a total beyond int32 throws EOverflowError.
int32_t TextToLapTime(const std::string& text);
// Exactly eight characters "m:ss:zzz" (0 to 9 minutes).
bool IsLapTimeText(const std::string& text);
// "hh:mm:ss", each part at least two digits.
std::string MsToClockText(int32_t ms);
// "[hh:]mm:ss:zzz"; the hours are left out when they read "00".
std::string MsToLongTimeText(int32_t ms);
// The same for sums of times beyond the int32 range (hours grow as needed).
std::string MsToLongTimeText64(int64_t ms);

// --- Time of day -------------------------------------------------------------
//
// A time is a pair (day number, milliseconds of the day); the program's time
// base (core/TimeBase.h) gives the current one.

constexpr int32_t kMsPerDay = 86400000;

// (day2 - day1) * 86400000 - ms1 + ms2; EOverflowError beyond the int32 range.
int32_t MsBetween(int32_t day1, int32_t ms1, int32_t day2, int32_t ms2);
// ms += delta, carried into the following days; a negative sum is not wrapped.
void AddMsWrapped(int32_t& day, int32_t& ms, int32_t delta);

// Sector times from cumulative split times within a lap; a negative sector becomes 0.
void SectorTimesFromSplits(int32_t split1, int32_t split2, int32_t split3, int32_t lap,
                           int32_t& s1, int32_t& s2, int32_t& s3, int32_t& s4);
// km/h from millimetres and milliseconds; 0 when time is 0.
float SpeedKmh(int32_t distanceMm, int32_t timeMs);

// --- Bits --------------------------------------------------------------------

// base to the power exponent by repeated multiplication; exponent <= 0 gives 1.
int32_t IntPower(int32_t base, int32_t exponent);
// b or 2^n; ERangeError when the result leaves a byte (n must be 0..7).
uint8_t SetBitOf(uint8_t b, int32_t n);
uint8_t ClearBitOf(uint8_t b, int32_t n);
bool BitIsSetOf(uint8_t b, int32_t n);

// --- Typed decimal numbers ---------------------------------------------------

// Parses the whole text as a decimal number (C locale; leading blanks, a sign
// and an exponent allowed). code is 0 on success, else the 1-based position of
// the first bad character (value 0). A decimal comma is taken as the point.
void TextToSingle(const std::string& text, float& value, int32_t& code);
void TextToDouble(const std::string& text, double& value, int32_t& code);

// --- Unit factors ------------------------------------------------------------

constexpr double kMilesPerKm = 0.62138;
constexpr double kYardsPerKm = 1093.637;
constexpr double kYardsPerMeter = 1.093637;
constexpr double kFeetPerMm = 0.0032808693;
constexpr double kInchesPerMm = 0.03937079;
constexpr double kUsGallonsPerLiter = 0.2642;

float MetersToMiles(float x);
float KmToMiles(float x);
float MilesToYards(float x);
float MetersToYards(float x);
float YardsToMeters(float x);
float MmToFeet(float x);
float FeetToMm(float x);
float MmToInches(float x);
float InchesToMm(float x);
float LitersToGallons(float x);
float GallonsToLiters(float x);
// Feet and whole inches, e.g. 1000 mm gives 3´3" (acute accent, straight quote).
std::string MmToFeetInchesText(int32_t mm);
// Inches with two decimals, e.g. 64 mm gives "2.52 in.".
std::string MmToInchesText(int32_t mm);

} // namespace kv
