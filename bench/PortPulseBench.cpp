// Port-pin sensors while the session window paints: a practice on 8 lanes in
// the real session window (on the Qt loop, system clock), each lane's split
// sensor on a pin of the simulated port bank pulsing for 4 ms, the window
// repainted at 60 Hz and, for a stretch in the middle, the lap-time editor
// open as a modal dialog (the session loop stands still meanwhile). Counts
// the pulses the bank gave against the activations the session's passes
// took, and prints the worst gap between two reads of a port by the
// session's port reader, against the 1 ms goal, beside the worst gap of a bare
// thread that only sleeps as long at the same priority.
// Usage: kv_bench_port_pulses [pulses, default 10000] [period per lane in ms, default 16]
#include <QApplication>
#include <QTimer>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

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
#include "timing/RacecontrolLaneInputs.h"
#include "timing/SessionEngine.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingLapTimeEditDialog.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timinghw/PortAccess.h"
#include "timinghw/TimingInputSetupData.h"
#include "BenchDisplay.h"
#include "BenchTiming.h"

using namespace kv;

namespace {

using Steady = std::chrono::steady_clock;

class NoLights final : public IStartingLights {
public:
    void Run(const std::function<int32_t(int32_t)>&) override {}
};

// The bank as the reader sees it, timing the reads of one port.
class TimedPorts final : public IPortIo {
public:
    TimedPorts(IPortIo& inner, uint16_t timed) : m_inner(inner), m_timed(timed) {}
    bool Init() override { return m_inner.Init(); }
    void Done() override { m_inner.Done(); }
    bool In(uint16_t port, uint8_t& value) override
    {
        if (port == m_timed) {
            const Steady::time_point now = Steady::now();
            if (m_reads.load(std::memory_order_relaxed) > 0) {
                const double gap = std::chrono::duration<double, std::micro>(now - m_last).count();
                if (gap > m_worstUs.load(std::memory_order_relaxed))
                    m_worstUs.store(gap, std::memory_order_relaxed);
                if (gap > 1000.0)
                    m_over1ms.fetch_add(1, std::memory_order_relaxed);
            }
            m_last = now;   // only the reader thread reads this port
            if (m_reads.fetch_add(1, std::memory_order_relaxed) == 100)
                m_policy.store(sched_getscheduler(0));   // once the reader has rested
            const bool served = m_inner.In(port, value);
            // How much of a gap the read itself took (the bank's lock).
            const double inside = std::chrono::duration<double, std::micro>(Steady::now() - now).count();
            if (inside > m_worstReadUs.load(std::memory_order_relaxed))
                m_worstReadUs.store(inside, std::memory_order_relaxed);
            return served;
        }
        return m_inner.In(port, value);
    }
    double WorstReadUs() const { return m_worstReadUs.load(); }
    bool Out(uint16_t port, uint8_t value) override { return m_inner.Out(port, value); }

    double WorstUs() const { return m_worstUs.load(); }
    int64_t Reads() const { return m_reads.load(); }
    int64_t Over1ms() const { return m_over1ms.load(); }
    const char* Policy() const
    {
        const int p = m_policy.load();
        return p == SCHED_FIFO ? "real-time" : p < 0 ? "unknown" : "ordinary";
    }

private:
    IPortIo& m_inner;
    uint16_t m_timed;
    Steady::time_point m_last;
    std::atomic<double> m_worstUs{0};
    std::atomic<double> m_worstReadUs{0};
    std::atomic<int64_t> m_reads{0};
    std::atomic<int64_t> m_over1ms{0};
    std::atomic<int> m_policy{-1};
};

// The machine's own floor: a bare thread at the reader's priority, resting
// as long between two clock reads as the reader rests between two samples.
// Its worst gap is what any reader gets on this machine just then.
class BareProbe {
public:
    BareProbe()
        : m_thread([this] {
              sched_param param{};
              param.sched_priority = sched_get_priority_min(SCHED_FIFO);
              pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
              Steady::time_point last = Steady::now();
              while (!m_stop.load(std::memory_order_relaxed)) {
                  std::this_thread::sleep_for(kPortReaderRest);
                  const Steady::time_point now = Steady::now();
                  const double gap = std::chrono::duration<double, std::micro>(now - last).count();
                  m_worstUs = std::max(m_worstUs, gap);
                  m_over1ms += gap > 1000.0 ? 1 : 0;
                  last = now;
              }
          })
    {
    }
    ~BareProbe() { Stop(); }
    void Stop()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    double WorstMs() const { return m_worstUs / 1000.0; }
    int64_t Over1ms() const { return m_over1ms; }

private:
    std::atomic<bool> m_stop{false};
    double m_worstUs = 0;   // read after Stop()
    int64_t m_over1ms = 0;
    std::thread m_thread;
};

struct Pin {
    uint16_t port;
    uint8_t mask;
};
// Lanes 1..5 on the status register of 0x378, lanes 6..8 on that of 0x278.
constexpr std::array<Pin, 8> kLanePins{
    {{0x379, 0x08}, {0x379, 0x10}, {0x379, 0x20}, {0x379, 0x40}, {0x379, 0x80}, {0x279, 0x08}, {0x279, 0x10},
     {0x279, 0x20}}};
constexpr int64_t kPulseMs = 4;
constexpr int kRepaintMs = 16;   // 60 Hz
constexpr int kModalMs = 2000;

} // namespace

int main(int argc, char* argv[])
{
    kv::bench::MakeProgramGlobals();
    kv::bench::FallBackToOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const int64_t pulses = argc > 1 ? std::max<int64_t>(80, std::atoll(argv[1])) : 10000;
    const int64_t periodMs = argc > 2 ? std::max<int64_t>(2 * kPulseMs, std::atoll(argv[2])) : 16;
    const int64_t perLane = (pulses + 7) / 8;

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;   // answers "Ready ?"
    // The final standings close at once.
    test::ModalDriver closeAtOnce([](QDialog&) { return ModalResult::OK; });
    if (Tracks().Count() == 0)
        Tracks().AddDefaultTrack();
    Tracks().Items(1).Lanes = 8;
    for (const char* name : {"Anna", "Bert", "Carl", "Dora", "Emil", "Frida", "Gero", "Hanna"})
        MasterData().Drivers().Add(name);
    TTimingInputSetup& s = TimingAllInputSetups().GetCurrentSetup();
    s.ComPort = {1, 0, 0, 0};
    s.LaneBox.fill(0);
    for (size_t l = 0; l < kSessionLaneCount; ++l) {
        s.BoxLaneChannel[0][l] = static_cast<uint8_t>(l % 4);
        s.Split(1).Kind[l] = kInputKindParallelPort;
        s.Split(1).Port[l] = kLanePins[l].port;
        s.Split(1).Mask[l] = kLanePins[l].mask;
        s.Split(1).ActiveHigh[l] = true;
    }
    TKVGlobals& g = KVGlobals();
    g.TimingInput = kTimingInputHardware;
    g.ShowLapTableAfterSession = false;
    g.StandingsMode = 1;
    g.SaveLapsMode = 1;

    TTimeBase time(std::make_unique<SystemClock>());
    TSimulatedPortBank bank(time.Clock());
    TimedPorts timed(bank, 0x379);
    TPortAccess ports;
    ports.Init(&timed);
    TSimulatedRacecontrolBox box(0, time.Clock(), 1000000);
    TSimulatedSerialPorts serial;
    serial.Attach(1, &box);
    NoLights lights;

    TTimingSessionData& session = TimingSessionData();
    TSessionSetupRecord record;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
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
    TProgramSession run(window, session, TSessionPlatform{time, &serial, ports, &lights}, sources);

    QTimer repaint;
    repaint.setInterval(kRepaintMs);
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.repaint(); });
    repaint.start();

    int64_t scriptedEndMs = 0;
    int64_t first = 0;
    int64_t passes = 0;
    Steady::time_point lastPass;
    double worstPassGapUs = 0;
    bool modalShown = false;
    double modalSeconds = 0;
    run.Pump().SetPassHook([&] {
        const Steady::time_point now = Steady::now();
        if (passes > 0)
            worstPassGapUs =
                std::max(worstPassGapUs, std::chrono::duration<double, std::micro>(now - lastPass).count());
        lastPass = now;
        if (passes++ == 0) {
            // The pulses begin once the session runs: lane n 2n ms after the
            // one before, each lane every `periodMs`.
            first = bank.NowMs() + 200;
            for (size_t l = 0; l < kLanePins.size(); ++l)
                bank.ScriptPulses(kLanePins[l].port, kLanePins[l].mask, first + 2 * static_cast<int64_t>(l),
                                  periodMs, kPulseMs, perLane);
            scriptedEndMs = first + periodMs * perLane + 20;
            return;
        }
        const int64_t at = bank.NowMs();
        if (!modalShown && at > scriptedEndMs / 2) {
            modalShown = true;
            // The editor opens from a timer as a button would open it, and
            // its own timer closes it again.
            QTimer::singleShot(0, &window, [&] {
                TTimingLapTimeEditDialog editor(session, &window);
                QTimer::singleShot(kModalMs, &editor, [&editor] { editor.reject(); });
                const Steady::time_point opened = Steady::now();
                editor.exec();
                modalSeconds = std::chrono::duration<double>(Steady::now() - opened).count();
            });
        }
        // Counted here, not asked of the bank: the loop must not hold the
        // bank's lock while the reader wants it.
        const int64_t begun = at <= first ? 0 : std::min(perLane, (at - first + periodMs - 1) / periodMs) * 8;
        const bool allTaken = run.LaneInputs().ActivationsTaken() >= begun;
        if (at > scriptedEndMs && (allTaken || at > scriptedEndMs + 5000))
            run.Engine().BreakClick();
    });
    const Steady::time_point start = Steady::now();
    BareProbe probe;
    run.Run();
    probe.Stop();
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    repaint.stop();

    const int64_t given = bank.PulsesBefore(bank.NowMs());
    const int64_t taken = run.LaneInputs().ActivationsTaken();
    const double worstMs = timed.WorstUs() / 1000.0;
    std::printf("Port pulses in the session window (%s): 8 lanes, %lld ms pulses every %lld ms per lane, "
                "repaint every %d ms, lap-time editor open %.1f s\n",
                qPrintable(QApplication::platformName()), static_cast<long long>(kPulseMs),
                static_cast<long long>(periodMs), kRepaintMs, modalSeconds);
    std::printf("pulses given %lld, taken by the session %lld, lost %lld (%.1f s, %lld passes)\n",
                static_cast<long long>(given), static_cast<long long>(taken), static_cast<long long>(given - taken),
                seconds, static_cast<long long>(passes));
    std::printf("port reads %lld, worst gap between two reads %.3f ms, gaps over 1 ms %lld; "
                "ratio to the 1 ms goal %.2f (below 1 holds it)\n",
                static_cast<long long>(timed.Reads()), worstMs, static_cast<long long>(timed.Over1ms()), worstMs);
    std::printf("the longest single read took %.3f ms; worst gap between two passes of the loop %.1f ms (the "
                "modal editor included); reader scheduled %s\n",
                timed.WorstReadUs() / 1000.0, worstPassGapUs / 1000.0, timed.Policy());
    std::printf("beside it, a bare thread at the same priority resting as long: worst gap %.3f ms, gaps over 1 ms "
                "%lld (the machine's floor just then)\n",
                probe.WorstMs(), static_cast<long long>(probe.Over1ms()));
    return given == taken ? 0 : 1;
}
