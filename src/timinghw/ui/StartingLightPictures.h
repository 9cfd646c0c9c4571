#pragma once

#include <QImage>

namespace kv {

// The built-in pictures of one starting light, on and off: the program's
// picture container, which the program's wiring hands to the starting
// lights; without it (and in tests) the default look drawn by
// DrawStartingLight.
class IStartingLightPictures {
public:
    virtual ~IStartingLightPictures() = default;
    virtual const QImage& LightOn() const = 0;
    virtual const QImage& LightOff() const = 0;
};

// The default look, drawn.
const IStartingLightPictures& DrawnStartingLights();

// The default look of a light: a red lamp, bright when on.
constexpr int kStartingLightSize = 32;
QImage DrawStartingLight(bool on);

} // namespace kv
