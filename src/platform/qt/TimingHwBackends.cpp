/*
 * Builds the timing hardware backends from this machine's preferences and owns whatever it
 * creates. Both constructors lead into Make, which reads two choices. The port choice gives a
 * simulated port bank, the machine's ppdev and raw port access joined in one system port object,
 * or nothing. The box-line choice gives simulated boxes or Qt serial ports that map COM numbers to
 * device paths. Ports() and SerialLines() return raw pointers into these owned objects, so the
 * pointers are valid only while this object lives.
 */
#include "platform/qt/TimingHwBackends.h"

#include "core/Clock.h"
#include "platform/LinuxPortIo.h"
#include "platform/qt/QSettingsPreferenceStore.h"
#include "platform/qt/QtSerialPorts.h"
#include "platform/SimulatedPortBank.h"
#include "platform/SimulatedRacecontrolBox.h"

namespace kv {

std::string ComDevicePath(QSettingsPreferenceStore& prefs, int com)
{
    const auto path = prefs.ReadText("COM" + std::to_string(com));
    if (path && !path->empty())
        return *path;
    // With no setting, or an empty one, COM n maps to /dev/ttyS(n-1): COM1 gives /dev/ttyS0 and
    // COM4 gives /dev/ttyS3.
    return "/dev/ttyS" + std::to_string(com - 1);
}

TTimingHwBackends::TTimingHwBackends(QSettingsPreferenceStore& prefs) : m_ownClock(std::make_unique<SystemClock>())
{
    // m_ownClock is set in the member list before Make runs, so the simulated backends can be
    // built on it; it is declared first, so it is destroyed last.
    Make(prefs, *m_ownClock);
}

TTimingHwBackends::TTimingHwBackends(QSettingsPreferenceStore& prefs, const IClock& clock)
{
    Make(prefs, clock);
}

void TTimingHwBackends::Make(QSettingsPreferenceStore& prefs, const IClock& clock)
{
    // An unset preference reads as 0, the machine's ports; any value other than Simulated or None
    // also builds the machine backends.
    const auto ports = static_cast<TPortBackendChoice>(prefs.ReadInteger(kPrefPortBackend).value_or(0));
    if (ports == TPortBackendChoice::Simulated) {
        m_ownPorts = std::make_unique<TSimulatedPortBank>(clock);
    } else if (ports != TPortBackendChoice::None) {
        m_ppdev = std::make_unique<TPpdevPortIo>();
        m_raw = std::make_unique<TRawPortIo>();
        // The ppdev and raw objects are kept as members beside the system port object made from
        // them; they are declared before m_ownPorts, so they outlive it.
        m_ownPorts = std::make_unique<TSystemPortIo>(*m_ppdev, *m_raw);
    }
    // With None no port object is made and m_ports stays nullptr.
    m_ports = m_ownPorts.get();

    if (prefs.ReadInteger(kPrefBoxLines).value_or(0) == static_cast<int>(TBoxLineChoice::Simulated)) {
        m_demoBoxes = std::make_unique<TDemoRacecontrolBoxes>(clock);
        // The serial lines belong to the demo boxes here, so m_ownSerial stays empty and m_serial
        // only borrows.
        m_serial = &m_demoBoxes->Ports();
    } else {
        // Read once: the choice holds for the run.
        std::array<std::string, kLastComPort + 1> devices;
        for (int com = kFirstComPort; com <= kLastComPort; ++com)
            devices[static_cast<size_t>(com)] = ComDevicePath(prefs, com);
        // The lambda holds its own copy of the device table; a COM number outside
        // kFirstComPort..kLastComPort yields an empty string.
        m_ownSerial = std::make_unique<TQtSerialPorts>([devices](int com) {
            return com >= kFirstComPort && com <= kLastComPort ? devices[static_cast<size_t>(com)] : std::string();
        });
        m_serial = m_ownSerial.get();
    }
}

void TTimingHwBackends::SetTrackPower(bool on)
{
    if (m_demoBoxes)
        m_demoBoxes->SetTrackPower(on);
}

// Defined here, where the owned types are complete, so the unique_ptr members can be destroyed.
TTimingHwBackends::~TTimingHwBackends() = default;

} // namespace kv
