/*
 * Draws a grey top view of the car, cuts its 18 place rectangles out as separate images, and draws
 * a hue scale; CarPictures makes all three once, on its first call. PlaceRect maps place numbers
 * to boxes from kPlaces, and PlaceHue maps a value to a hue. Both TintedPlace and DrawRainbow use
 * PlaceHue, so a tinted place matches the scale's colour at the same fraction. The greys keep the
 * shading when TintBitmap recolours a place.
 */
#include "masterdata/CarPicture.h"

#include <string>

#include "core/Errors.h"
#include "core/MyMath.h"

namespace kv {

namespace {

struct TPlaceBox {
    int32_t x, y, w, h;
};

// Entry k-1 is place k as x, y, width, height; e.g. place 1 is {24, 330, 25, 31}, so PlaceRect(1)
// gives {24, 330, 49, 361}.
constexpr std::array<TPlaceBox, kPlaceCount> kPlaces{{
    {24, 330, 25, 31}, {48, 330, 41, 45}, {48, 310, 41, 21}, {48, 286, 41, 25}, {48, 266, 41, 21},
    {26, 230, 23, 37}, {48, 230, 41, 37}, {26, 194, 23, 37}, {48, 194, 41, 37}, {26, 158, 23, 37},
    {48, 158, 41, 37}, {26, 122, 23, 37}, {48, 122, 41, 37}, {48, 100, 41, 23}, {48, 78, 41, 23},
    {48, 56, 41, 23},  {24, 26, 25, 31},  {48, 14, 41, 43},
}};

// Copies one 8-bit level into all three colour bytes for a neutral grey; e.g. Grey(255) is
// 0xFFFFFF.
constexpr TColor Grey(uint32_t level) { return level | (level << 8) | (level << 16); }

constexpr TColor kBackground = Grey(255);
constexpr TColor kOutline = Grey(0);
constexpr TColor kTyre = Grey(60);
constexpr TColor kRim = Grey(150);
constexpr TColor kBody = Grey(215);
constexpr TColor kPanel = Grey(190);
constexpr TColor kCockpit = Grey(120);
constexpr TColor kHelmet = Grey(235);
constexpr TColor kMotor = Grey(150);
constexpr TColor kGuide = Grey(90);

// A tyre rectangle with a rim inset 4 px at the sides and 10 px at the top and bottom; it leaves
// the brush at kRim.
void Wheel(ICanvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    c.SetPen(kOutline);
    c.SetBrush(kTyre);
    c.Rectangle({left, top, right, bottom});
    c.SetBrush(kRim);
    c.Rectangle({left + 4, top + 10, right - 4, bottom - 10});
}

} // namespace

TRect PlaceRect(int place)
{
    // Checked before indexing, so places 0 and 19 throw instead of reading outside kPlaces.
    if (place < 1 || place > kPlaceCount)
        throw ERangeError("place " + std::to_string(place) + " outside 1..18");
    const TPlaceBox& p = kPlaces[static_cast<size_t>(place - 1)];
    // Right and bottom are x+w and y+h, the excluded edges.
    return {p.x, p.y, p.x + p.w, p.y + p.h};
}

int32_t PlaceHue(int32_t value, int32_t maxValue)
{
    // The value is first mapped in reverse onto kMaxPlaceHue..0, and MirrorInRange then turns the
    // result within 0..kMaxPlaceHue.
    return MirrorInRange(0, kMaxPlaceHue, MapRange(0, maxValue, value, kMaxPlaceHue, 0));
}

void DrawCarPicture(ICanvas& c)
{
    // Clears the whole canvas first, so the shapes below land on a known white ground.
    c.SetPen(kBackground);
    c.SetBrush(kBackground);
    c.FillRect({0, 0, c.Width(), c.Height()});

    // Axles first, so the body covers their middle.
    c.SetPen(kOutline, 3);
    c.MoveTo(4, 66);
    c.LineTo(174, 66);
    c.MoveTo(4, 322);
    c.LineTo(174, 322);
    // The front wheels span y 36..96 around the axle at 66, and the rear wheels span 286..358
    // around the axle at 322.
    Wheel(c, 3, 36, 21, 96);
    Wheel(c, 157, 36, 175, 96);
    Wheel(c, 1, 286, 21, 358);
    Wheel(c, 157, 286, 177, 358);

    // Body: a long nose at the top, a squared-off tail at the bottom.
    c.SetPen(kOutline);
    c.SetBrush(kBody);
    // Symmetric about x 89, e.g. 56 and 122 at the top and 20 and 158 at the tail; this is the x
    // of the centre line drawn last.
    c.Polygon({{56, 4}, {122, 4}, {146, 14}, {156, 34}, {158, 110}, {154, 190}, {158, 250}, {158, 370},
               {150, 380}, {28, 380}, {20, 370}, {20, 250}, {24, 190}, {20, 110}, {22, 34}, {32, 14}});

    // Side pods and the rear wing.
    c.SetBrush(kPanel);
    c.Polygon({{24, 190}, {40, 200}, {40, 300}, {24, 310}});
    c.Polygon({{154, 190}, {138, 200}, {138, 300}, {154, 310}});
    c.Rectangle({18, 362, 160, 382});

    // Guide blade at the nose.
    c.SetBrush(kGuide);
    c.Rectangle({84, 0, 95, 30});

    // Cockpit and helmet.
    c.SetBrush(kCockpit);
    c.Ellipse({64, 140, 115, 236});
    c.SetBrush(kHelmet);
    c.Ellipse({75, 172, 104, 202});

    // Motor between the rear wheels.
    c.SetBrush(kMotor);
    c.Rectangle({66, 268, 113, 344});
    c.SetPen(kOutline);
    // Stripes every 10 px from 278 to 338, seven in all, inside the motor's 268..344.
    for (int32_t y = 278; y < 340; y += 10) {
        c.MoveTo(70, y);
        c.LineTo(110, y);
    }

    // Centre line of the chassis.
    c.SetPen(Grey(160));
    // The centre line leaves gaps where the cockpit (140..236) and the motor (from 268) lie, so it
    // does not cross them.
    c.MoveTo(89, 32);
    c.LineTo(89, 140);
    c.MoveTo(89, 236);
    c.LineTo(89, 268);
}

void DrawRainbow(ICanvas& c)
{
    // Column x takes PlaceHue(x, Width-1), so column 0 shows the value 0 and the last column shows
    // the maximum; at 121 px, column 60 shows half.
    for (int32_t x = 0; x < c.Width(); ++x) {
        c.SetPen(HSVToRGB(PlaceHue(x, c.Width() - 1), 1.0f, 1.0f));
        c.MoveTo(x, 0);
        c.LineTo(x, c.Height());
    }
}

const TCarPictures& CarPictures()
{
    // A function-local static filled by an immediately called lambda; C++ runs its initialisation
    // once, even when first calls happen at the same time.
    static const TCarPictures pictures = [] {
        TCarPictures p;
        p.Car.SetSize(kCarPictureWidth, kCarPictureHeight);
        DrawCarPicture(p.Car);
        for (int k = 1; k <= kPlaceCount; ++k) {
            const TRect r = PlaceRect(k);
            TPixelImage& place = p.Places[static_cast<size_t>(k - 1)];
            place.SetSize(r.Width(), r.Height());
            // Each place is sized from its PlaceRect and copied from the same area of the finished
            // car picture, so the cutting must follow DrawCarPicture.
            CopyBitmapArea(p.Car, place, r.left, r.top, r.Width() - 1, r.Height() - 1);
        }
        p.Rainbow.SetSize(kRainbowWidth, kRainbowHeight);
        DrawRainbow(p.Rainbow);
        return p;
    }();
    return pictures;
}

TPixelImage TintedPlace(int place, int32_t value, int32_t maxValue)
{
    const TRect r = PlaceRect(place);
    // PlaceRect runs first, so a bad place throws before Places is indexed.
    const TPixelImage& base = CarPictures().Places[static_cast<size_t>(place - 1)];
    TPixelImage image = base;
    // A value of 0 returns the plain copy; any other value, negatives included, is tinted.
    if (value != 0) {
        image.SetSize(r.Width(), r.Height());
        TintBitmap(base, image, PlaceHue(value, maxValue), 1.0f);
    }
    return image;
}

} // namespace kv
