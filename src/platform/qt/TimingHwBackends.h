#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kv {

class IClock;
class IPortIo;
class SystemClock;
class ISerialPorts;
class QSettingsPreferenceStore;
class TDemoRacecontrolBoxes;
class TPpdevPortIo;
class TRawPortIo;

// Which ports and serial lines the timing hardware uses: preferences of
// this machine, kept beside the language, never in the data file.
//   "PORTIO"  0 the machine's ports (ppdev, /dev/port), 1 a simulated port
//             bank (access granted, nothing wired), 2 none
//   "RCBOXES" 0 boxes on serial devices, 1 simulated boxes
//   "COM1".."COM4" the device of each COM port (default /dev/ttyS0..3;
//             a USB adapter is typically /dev/ttyUSB0)
constexpr std::string_view kPrefPortBackend = "PORTIO";
constexpr std::string_view kPrefBoxLines = "RCBOXES";
enum class TPortBackendChoice { Machine = 0, Simulated = 1, None = 2 };
enum class TBoxLineChoice { Serial = 0, Simulated = 1 };

// The device COM port `com` stands for.
std::string ComDevicePath(QSettingsPreferenceStore& prefs, int com);

// The backends the preferences choose, owned here. The simulated ones run
// on the system's monotonic clock, or on the clock given (tests).
class TTimingHwBackends {
public:
    explicit TTimingHwBackends(QSettingsPreferenceStore& prefs);
    TTimingHwBackends(QSettingsPreferenceStore& prefs, const IClock& clock);
    ~TTimingHwBackends();
    TTimingHwBackends(const TTimingHwBackends&) = delete;
    TTimingHwBackends& operator=(const TTimingHwBackends&) = delete;

    // nullptr with the choice "none".
    IPortIo* Ports() const { return m_ports; }
    ISerialPorts& SerialLines() const { return *m_serial; }
    // The track's power as the simulated boxes' cars feel it (they stand
    // while it is off); nothing with boxes on serial devices.
    void SetTrackPower(bool on);

private:
    void Make(QSettingsPreferenceStore& prefs, const IClock& clock);

    std::unique_ptr<SystemClock> m_ownClock;
    std::unique_ptr<TPpdevPortIo> m_ppdev;
    std::unique_ptr<TRawPortIo> m_raw;
    std::unique_ptr<IPortIo> m_ownPorts;
    IPortIo* m_ports = nullptr;
    std::unique_ptr<TDemoRacecontrolBoxes> m_demoBoxes;
    std::unique_ptr<ISerialPorts> m_ownSerial;
    ISerialPorts* m_serial = nullptr;
};

} // namespace kv
