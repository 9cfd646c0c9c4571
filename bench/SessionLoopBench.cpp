// The session loop as the program runs it: a practice in the session
// window on the real Qt loop (one poll pass, then Qt's event processing),
// on the system clock, with a simulated Racecontrol box sending a lap of
// each of two lanes every few seconds. Prints the passes per second and the
// worst gap between two passes, with the window repainting and without
// (updates off). A box sends one byte per pass at most; at 4800 baud it
// sends about 480 bytes a second, so the loop must keep above 480 passes/s;
// port-pin sensors are timed by the pass that sees them, so the pass rate is
// the timing resolution there (50,000 passes/s = 20 us).
// Usage: kv_bench_session_loop [seconds per case, default 5] (offscreen or X)
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Clock.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "support/ProgramLists.h"
#include "support/ProgramSessionSources.h"
#include "support/ScriptedResponder.h"
#include "timing/SessionEngine.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RacecontrolFraming.h"
#include "timinghw/TimingInputSetupData.h"
#include "BenchTiming.h"

using namespace kv;

namespace {

class NoLights final : public IStartingLights {
public:
    void Run(const std::function<int32_t(int32_t)>&) override {}
};

struct Figures {
    int64_t passes = 0;
    double seconds = 0;
    double worstGapUs = 0;
    int32_t laps = 0;
};

Figures RunCase(double seconds, bool repaint)
{
    test::ScriptedResponder ui;   // answers "Ready ?"
    TTimeBase time(std::make_unique<SystemClock>());
    TSimulatedRacecontrolBox box(0, time.Clock(), 1000000);
    // Lane 1 every 1.5 s, lane 2 every 1.65 s, from 0.5 s on.
    for (int i = 0; i < 1000; ++i) {
        box.Script(500 + 1500 * i, kRcMessageEvent, 0);
        box.Script(600 + 1650 * i, kRcMessageEvent, 1);
    }
    TSimulatedSerialPorts serial;
    serial.Attach(1, &box);
    TPortAccess ports;
    NoLights lights;

    TTimingSessionData& session = TimingSessionData();
    TSessionSetupRecord record;
    for (int n = 1; n <= 2; ++n) {
        record.Lanes[static_cast<size_t>(n - 1)].Valid = true;
        record.Lanes[static_cast<size_t>(n - 1)].Materials = {static_cast<uint8_t>(n), 1, 1, 1, 1, 1, 1, 1};
    }
    session.SetModeAndDate(kModePractice, time.TodayDayNumber());
    SetupSessionFromForm(session, record, TSessionSetupSources{Tracks(), KVGlobals(), {}});

    TTimingSessionDialog window;
    window.show();
    window.setUpdatesEnabled(repaint);
    const TSessionDatabaseExport databaseExport;
    const TProgramSessionSources sources = test::ProgramListSessionSources(databaseExport);
    TProgramSession run(window, session, TSessionPlatform{time, &serial, ports, &lights}, sources);
    // Timed from the first pass of the loop on (the preparation before it
    // places the window and is no gap between passes).
    std::chrono::steady_clock::time_point start;
    auto last = start;
    double worst = 0;
    int64_t passes = 0;
    run.Pump().SetPassHook([&] {
        const auto now = std::chrono::steady_clock::now();
        if (passes == 0)
            start = now;
        else
            worst = std::max(worst, std::chrono::duration<double, std::micro>(now - last).count());
        last = now;
        ++passes;
        if (std::chrono::duration<double>(now - start).count() >= seconds)
            run.Engine().BreakClick();
    });
    run.Run();
    Figures f;
    f.passes = passes;
    f.seconds = std::chrono::duration<double>(last - start).count();
    f.worstGapUs = worst;
    f.laps = session.Lanes(1).LapCount + session.Lanes(2).LapCount;
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    kv::bench::MakeProgramGlobals();
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
    test::ProgramListsReset lists;
    // The final standings close at once.
    SetModalRunner([](QDialog&) { return ModalResult::OK; });
    if (Tracks().Count() == 0)
        Tracks().AddDefaultTrack();
    Tracks().Items(1).Lanes = 2;
    MasterData().Drivers().Add("Anna");
    MasterData().Drivers().Add("Bert");
    TTimingInputSetup& s = TimingAllInputSetups().GetCurrentSetup();
    s.ComPort = {1, 0, 0, 0};
    s.LaneBox.fill(0);
    for (int n = 0; n < kSessionLaneCount; ++n)
        s.BoxLaneChannel[0][static_cast<size_t>(n)] = static_cast<uint8_t>(n % 4);
    TKVGlobals& g = KVGlobals();
    g.TimingInput = kTimingInputHardware;
    g.ShowLapTableAfterSession = false;
    g.StandingsMode = 1;
    g.SaveLapsMode = 1;   // store nothing: the end is not measured

    std::printf("Session loop on the Qt event loop, practice with a simulated box, %.0f s per case (%s)\n",
                seconds, qPrintable(QApplication::platformName()));
    for (const bool repaint : {true, false}) {
        const Figures f = RunCase(seconds, repaint);
        std::printf("%-22s %10.0f passes/s  worst gap %8.0f us  (%lld passes, %d laps)\n",
                    repaint ? "window repainting:" : "without repainting:", f.passes / f.seconds, f.worstGapUs,
                    static_cast<long long>(f.passes), f.laps);
    }
    std::printf("floor 480 passes/s (one byte per box per pass at 4800 baud); aim 50000 passes/s (20 us)\n");
    return 0;
}
