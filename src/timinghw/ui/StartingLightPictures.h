#pragma once

#include <QImage>

namespace kv {

// The built-in pictures of one starting light, on and off: the program's
// picture container, which the start-up installs here. Until then (and in
// tests) the default look drawn by DrawStartingLight.
class IStartingLightPictures {
public:
    virtual ~IStartingLightPictures() = default;
    virtual const QImage& LightOn() const = 0;
    virtual const QImage& LightOff() const = 0;
};

const IStartingLightPictures& StartingLightPictures();
// The installer keeps ownership; nullptr removes it.
void SetStartingLightPictures(const IStartingLightPictures* pictures);

// The default look of a light: a red lamp, bright when on.
constexpr int kStartingLightSize = 32;
QImage DrawStartingLight(bool on);

} // namespace kv
