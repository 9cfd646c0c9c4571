#pragma once

#include <cstdint>
#include <memory>

#include "core/ScreenSaver.h"

namespace kv {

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
