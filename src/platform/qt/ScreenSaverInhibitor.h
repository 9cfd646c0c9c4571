#pragma once

#include <cstdint>
#include <memory>

namespace kv {

// Keeps the screen saver from starting while the program runs.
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

// The freedesktop screen-saver service on the session bus, when the build
// and the desktop have it; silently nothing otherwise.
class TDBusScreenSaverInhibitor final : public IScreenSaverInhibitor {
public:
    TDBusScreenSaverInhibitor() = default;
    ~TDBusScreenSaverInhibitor() override;
    void Inhibit() override;
    void Release() override;
    bool Active() const { return m_cookie != 0; }

private:
    uint32_t m_cookie = 0;
};

} // namespace kv
