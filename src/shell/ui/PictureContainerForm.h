#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>

#include "masterdata/ui/PlacePictures.h"
#include "timinghw/ui/StartingLightPictures.h"

namespace kv {

// The hidden form that holds the pictures several dialogs draw from: the car
// seen from above (`ImageA`, 178 x 385), the 18 place images cut from it, the
// colour scale and the starting-light pictures. Built once at start-up;
// the dialogs copy what they need and never change it.
class TPictureContainerForm : public QWidget, public IPlacePictures, public IStartingLightPictures {
    Q_OBJECT
public:
    static constexpr int kCarWidth = 178;
    static constexpr int kCarHeight = 385;
    static constexpr int kPlaceCount = 18;
    static constexpr int kRainbowWidth = 121;
    static constexpr int kRainbowHeight = 17;
    static constexpr int kLightSize = kStartingLightSize;

    explicit TPictureContainerForm(QWidget* parent = nullptr);

    // Place n (1..18): its rectangle relative to the car picture's top left
    // corner, and the part of the car picture under it.
    static QRect PlaceRectOf(int n);
    QRect PlaceRect(int n) const override { return PlaceRectOf(n); }
    const QImage& PlaceImage(int n) const override;
    const QImage& CarPicture() const override { return ImageA; }
    const QImage& Rainbow() const override { return RainbowImage; }
    const QImage& LightOn() const override { return Image3; }
    const QImage& LightOff() const override { return Image4; }

    QImage ImageA;
    std::array<QImage, kPlaceCount> PlaceImages;
    QImage RainbowImage;
    // Starting light on (Image3) and off (Image4).
    QImage Image3;
    QImage Image4;

    // The car picture, drawn from scratch.
    static QImage DrawCarPicture();
    // Column x in the hue 255 * x div (width - 1): red at the left end.
    static QImage DrawRainbow(int width, int height);
    static QImage DrawLight(bool on) { return DrawStartingLight(on); }
};

} // namespace kv
