#pragma once

namespace kv {

// Keeps the screen saver from starting while the program runs (the
// platform's backend is picked in main).
class IScreenSaverInhibitor {
public:
    virtual ~IScreenSaverInhibitor() = default;
    virtual void Inhibit() = 0;
    virtual void Release() = 0;
};

// Does nothing (tests, and desktops without the service).
class TNoScreenSaverInhibitor final : public IScreenSaverInhibitor {
public:
    void Inhibit() override {}
    void Release() override {}
};

} // namespace kv
