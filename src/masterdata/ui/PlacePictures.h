#pragma once

#include <QImage>
#include <QRect>

namespace kv {

// Where the magnet and weight editors take the car picture from: the
// program's picture container, which the shell builds at start-up and the
// program's wiring hands to the editors. The editors copy these pictures
// and never change them.
class IPlacePictures {
public:
    virtual ~IPlacePictures() = default;
    // The car seen from above, 178 x 385 pixels.
    virtual const QImage& CarPicture() const = 0;
    // Place 1..18 on the car picture (place 1 at the back, 18 at the nose).
    virtual QRect PlaceRect(int place) const = 0;
    // The piece of the car picture under place 1..18.
    virtual const QImage& PlaceImage(int place) const = 0;
    // The colour scale, 121 x 17: red at the left end.
    virtual const QImage& Rainbow() const = 0;
};

// Empty pictures with no places, for an editor handed none.
const IPlacePictures& NoPlacePictures();

} // namespace kv
