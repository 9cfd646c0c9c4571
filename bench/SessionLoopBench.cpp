// The session loop as the program runs it: a practice in the session
// window on the real Qt loop (one poll pass, then Qt's event processing),
// on the system clock, with a simulated Racecontrol box sending a lap of
// each of two lanes every few seconds and each lane's split sensor on a pin
// of the simulated port bank pulsing once a lap (the session's port reader
// latches them). Prints the CPU time the process took against the wall
// time (goal: at most 10 % of a core: the loop waits for input or the next
// due time instead of spinning), the passes per second, the worst gap
// between two passes, and the laps and splits counted against those the box
// and the bank gave, with the window repainting and without (updates off),
// and with the box alone (no port access: no port reader).
// Usage: kv_bench_session_loop [seconds per case, default 5] (offscreen or X)
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/Clock.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "platform/SimulatedPortBank.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "support/ModalDriver.h"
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
#include "BenchDisplay.h"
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
    double cpuSeconds = 0;
    double worstGapUs = 0;
    int32_t laps = 0;
    int32_t lapsGiven = 0;
    int32_t splits = 0;
    int32_t splitsGiven = 0;
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);   // every thread: the loop and the port reader
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lane 1 every 1.5 s, lane 2 every 1.65 s, from 0.5 s on; each lane's split
// sensor 700 ms after its start/finish, a 5 ms pulse.
constexpr int64_t kFirstMs[2] = {500, 600};
constexpr int64_t kLapMs[2] = {1500, 1650};
constexpr int64_t kSplitAfterMs = 700;
constexpr int64_t kSplitPulseMs = 5;
constexpr uint16_t kSplitPort = 0x379;
constexpr uint8_t kSplitMask[2] = {0x08, 0x10};

// Events of a lane before `ms` (box ms after it was made).
int32_t EventsBefore(int lane, double ms)
{
    const double first = static_cast<double>(kFirstMs[lane]);
    return ms <= first ? 0 : static_cast<int32_t>((ms - first) / static_cast<double>(kLapMs[lane])) + 1;
}

Figures RunCase(double seconds, bool repaint, bool portPins)
{
    test::ScriptedResponder ui;   // answers "Ready ?"
    TTimeBase time(std::make_unique<SystemClock>());
    TSimulatedRacecontrolBox box(0, time.Clock(), 1000000);
    TSimulatedPortBank bank(time.Clock());
    for (int lane = 0; lane < 2; ++lane) {
        for (int i = 0; i < 1000; ++i) {
            // The box withdraws the event once the car has left the sensor.
            box.Script(kFirstMs[lane] + kLapMs[lane] * i, kRcMessageEvent, lane);
            box.Script(kFirstMs[lane] + kLapMs[lane] * i + 40, kRcMessageClear, lane);
        }
        bank.ScriptPulses(kSplitPort, kSplitMask[lane], kFirstMs[lane] + kSplitAfterMs, kLapMs[lane], kSplitPulseMs,
                          1000);
    }
    TSimulatedSerialPorts serial;
    serial.Attach(1, &box);
    TPortAccess ports;
    // Without port access the splits' pins are not watched: no port reader.
    if (portPins) {
        ports.Init(&bank);
    }
    NoLights lights;

    TTimingSessionData& session = TimingSessionData();
    TSessionSetupRecord record;
    for (int n = 1; n <= 2; ++n) {
        record.Lanes[static_cast<size_t>(n - 1)].Valid = true;
        record.Lanes[static_cast<size_t>(n - 1)].Material = {static_cast<uint8_t>(n), 1, 1, 1, 1, 1, 1, 1};
    }
    session.SetModeAndDate(kModePractice, time.TodayDayNumber());
    SetupSessionFromForm(session, record, TSessionSetupSources{Tracks(), KVGlobals(), {}});

    TSoundOutput silence;
    const TSessionDatabaseExport databaseExport;
    const TProgramSessionSources sources = test::ProgramListSessionSources(silence, databaseExport);
    TTimingSessionDialog window(sources);
    window.show();
    window.setUpdatesEnabled(repaint);
    TProgramSession run(window, session, TSessionPlatform{time, &serial, ports, &lights}, sources);
    // Timed from the first pass of the loop on (the preparation before it
    // places the window and is no gap between passes).
    std::chrono::steady_clock::time_point start;
    auto last = start;
    double worst = 0;
    int64_t passes = 0;
    std::optional<int64_t> breakAtMs;
    run.Pump().SetPassHook([&] {
        const auto now = std::chrono::steady_clock::now();
        if (passes == 0)
            start = now;
        else
            worst = std::max(worst, std::chrono::duration<double, std::micro>(now - last).count());
        last = now;
        ++passes;
        if (!breakAtMs && std::chrono::duration<double>(now - start).count() >= seconds) {
            breakAtMs = box.NowMs();
            run.Engine().BreakClick();
        }
    });
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    run.Run();
    Figures f;
    f.cpuSeconds = CpuSeconds() - cpuBefore;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    f.passes = passes;
    f.worstGapUs = worst;
    // What the box and the bank gave up to the Break.
    const double endMs = static_cast<double>(breakAtMs.value_or(box.NowMs()));
    // The first event of a lane starts its clock; every later one is a lap.
    for (int lane = 0; lane < 2; ++lane) {
        const TTimingLaneData& data = session.Lanes(lane + 1);
        f.laps += data.LapCount;
        f.lapsGiven += std::max(0, EventsBefore(lane, endMs) - 1);
        for (int32_t lap = 1; lap <= data.LapCount + 1; ++lap)
            f.splits += data.Splits[0].Times(lap) > 0 ? 1 : 0;
        f.splitsGiven += portPins ? EventsBefore(lane, endMs - static_cast<double>(kSplitAfterMs)) : 0;
    }
    return f;
}

} // namespace

int main(int argc, char* argv[])
{
    kv::bench::MakeProgramGlobals();
    kv::bench::FallBackToOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
    test::ProgramListsReset lists;
    // The final standings close at once.
    test::ModalDriver closeAtOnce([](QDialog&) { return ModalResult::OK; });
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
    for (size_t l = 0; l < 2; ++l) {
        s.Split(1).Kind[l] = kInputKindParallelPort;
        s.Split(1).Port[l] = kSplitPort;
        s.Split(1).Mask[l] = kSplitMask[l];
        s.Split(1).ActiveHigh[l] = true;
    }
    TKVGlobals& g = KVGlobals();
    g.TimingInput = kTimingInputHardware;
    g.ShowLapTableAfterSession = false;
    g.StandingsMode = 1;
    g.SaveLapsMode = 1;   // store nothing: the end is not measured

    std::printf("Session loop on the Qt event loop, practice with a simulated box, %.0f s per case (%s)\n",
                seconds, qPrintable(QApplication::platformName()));
    bool held = true;
    struct Case {
        const char* name;
        bool repaint;
        bool portPins;
    };
    for (const Case c : {Case{"repainting, port pins:", true, true}, Case{"no repaint, port pins:", false, true},
                         Case{"repainting, box only:", true, false}}) {
        const Figures f = RunCase(seconds, c.repaint, c.portPins);
        const double share = 100.0 * f.cpuSeconds / f.seconds;
        std::printf("%-24s CPU %5.1f %% of a core (%.2f s in %.2f s)  %6.0f passes/s  worst gap %8.0f us  "
                    "laps %d of %d, splits %d of about %d\n",
                    c.name, share, f.cpuSeconds, f.seconds, f.passes / f.seconds, f.worstGapUs, f.laps, f.lapsGiven,
                    f.splits, f.splitsGiven);
        held = held && share <= 10.0 && f.laps == f.lapsGiven;
    }
    std::printf("goal: at most 10 %% of a core, every lap the box gave counted; %s\n", held ? "held" : "NOT held");
    return held ? 0 : 1;
}
