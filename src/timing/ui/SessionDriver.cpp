#include "timing/ui/SessionDriver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "core/ErrorText.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "timing/RacecontrolLaneInputs.h"
#include "timing/SessionEngine.h"
#include "timing/SessionExport.h"
#include "timing/SessionOutputs.h"
#include "timing/SessionResults.h"
#include "timing/ui/SaveLaptimesWindow.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/ui/TimingStartingLightsDlg.h"

namespace kv {

namespace {

// On a busy machine an ordinary thread may wait tens of milliseconds for a
// core, longer than a car is on a sensor: the reader asks for the lowest
// real-time priority, or else a higher nice level, where the user may have
// them, and reads at the ordinary level otherwise. It sleeps between two
// samples, so it never holds a core.
void RaiseReaderPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
        return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPortReaderNice);
}

// The configured output signals, and whoever watches them.
class TWatchedSessionSignals final : public ISessionSignals {
public:
    TWatchedSessionSignals(std::unique_ptr<ISessionSignals> outputs, std::function<void(const TSignalFiring&)> watch)
        : m_signals(std::move(outputs)), m_watch(std::move(watch))
    {
    }

    void Fire(const TSignalFiring& firing) override
    {
        m_signals->Fire(firing);
        if (m_watch)
            m_watch(firing);
    }
    bool OutputsWritten() const override { return m_signals->OutputsWritten(); }
    void ClearPending() override { m_signals->ClearPending(); }
    void ProcessDue() override { m_signals->ProcessDue(); }
    void FlushPending() override { m_signals->FlushPending(); }
    using ISessionSignals::Fire;

private:
    std::unique_ptr<ISessionSignals> m_signals;
    std::function<void(const TSignalFiring&)> m_watch;
};

} // namespace

std::function<void(const TSignalFiring&)> TrackPowerWatch(std::function<void(bool)> power)
{
    return [power = std::move(power)](const TSignalFiring& firing) {
        if (firing.Lane == 0 && power)
            power(firing.Signal != TSessionSignal::TrackCallBegin);
    };
}

TQtSessionPump::TQtSessionPump(TPolledSessionTimers& timers)
    : m_timers(timers), m_dispatcher(QAbstractEventDispatcher::instance(QThread::currentThread()))
{
}

std::function<void()> TQtSessionPump::Waker() const
{
    // The dispatcher of the loop's thread lives as long as that thread.
    return [dispatcher = m_dispatcher] {
        if (dispatcher)
            dispatcher->wakeUp();
    };
}

void TQtSessionPump::WaitForInput()
{
    int64_t ms = m_idleWaitMs;
    if (ms <= 0 || !m_dispatcher)
        return;
    if (const auto due = m_timers.MsToNextDue())
        ms = std::min(ms, *due);
    if (m_inputDue)
        if (const auto due = m_inputDue())
            ms = std::min(ms, *due);
    if (ms <= 0)
        return;
    m_lastWaitMs = ms;
    bool ranOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&ranOut] { ranOut = true; });
    timer.start(static_cast<int>(ms));
    // Returns once something was delivered: the timer, an event, a wake-up.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ++m_waits;
    m_waitsRunOut += ranOut ? 1 : 0;
}

void TQtSessionPump::ProcessMessages()
{
    WaitForInput();
    QCoreApplication::processEvents();
    m_timers.FireDue();
    ++m_passes;
    if (m_passHook)
        m_passHook();
}

void TWindowStartingLights::Run(const std::function<int32_t(int32_t ms)>& wait)
{
    TTimingStartingLightsDlg lights(m_sources.OutputConfigurations, m_sources.SoundPatterns, m_sources.Sound, m_owner,
                                    m_sources.LightPictures);
    lights.Prepare(false, m_folder);
    lights.RunSequence([&wait](int32_t ms) { wait(ms); });
    lights.hide();
}

TProgramSession::TProgramSession(TTimingSessionDialog& window, TTimingSessionData& session,
                                 const TSessionPlatform& platform, const TProgramSessionSources& sources)
    : m_window(window), m_session(session), m_sources(sources), m_timers(platform.Time), m_pump(m_timers),
      m_idleWaitMs(platform.IdleWaitMs)
{
    if (platform.PassHook)
        m_pump.SetPassHook(platform.PassHook);
    m_connection = std::make_unique<TRacecontrolConnection>(sources.InputSetups, platform.SerialLines,
                                                            platform.Time.Clock());
    // The reader rests half a millisecond between two samples: eight
    // samples within the shortest sensor pulse (4 ms), and each wake-up of
    // a thread costs, so a tenth of that took a fifth of a core.
    m_inputs = std::make_unique<TRacecontrolLaneInputs>(
        *m_connection, platform.Ports, platform.Time.Clock(), [raised = false]() mutable {
            if (!raised) {
                raised = true;
                RaiseReaderPriority();
            }
            std::this_thread::sleep_for(kPortReaderRest);
        });
    m_inputs->SetLineLostHandler([this](int com) { ShowLineLost(com); });
    // A latched port edge ends the loop's wait, so the pass that takes it
    // comes at once; box bytes arrive as Qt's events or are due by the box.
    m_inputs->SetEdgeWake(m_pump.Waker());
    m_pump.SetInputDue([connection = m_connection.get()] { return connection->MsToNextByte(); });
    m_signals = std::make_unique<TWatchedSessionSignals>(
        std::make_unique<TConfiguredSessionSignals>(sources.OutputConfigurations), platform.SignalWatch);
    m_sounds = std::make_unique<TPatternSessionSounds>(sources.SoundPatterns, sources.Sound);
    IStartingLights* lights = platform.Lights;
    if (!lights) {
        m_ownLights = std::make_unique<TWindowStartingLights>(&window, sources.Sound.WaveFolder(), sources);
        lights = m_ownLights.get();
    }
    m_saving = std::make_unique<TSaveLaptimesWindow>(&window);
    m_results = std::make_unique<TSessionResults>(
        session, TSessionResultSources{platform.Time, sources.MasterData, sources.Settings, sources.Gma,
                                       &sources.DatabaseExport, m_saving.get()});
    m_engine = std::make_unique<TSessionEngine>(
        platform.Time, session, *m_results,
        TSessionServices{*m_inputs, *m_signals, *m_sounds, m_timers, *lights, m_pump, window},
        TSessionEngineSources{sources.Settings, sources.InputSetups, sources.Tracks, sources.MasterData, sources.Gma});
}

TProgramSession::~TProgramSession()
{
    m_window.Attach(nullptr, nullptr);
    m_window.SetSignals(nullptr);
    m_window.SetPump(nullptr);
}

void TProgramSession::ShowLineLost(int com)
{
    // Said once and without stopping anything: the race goes on meanwhile.
    auto* box = new QMessageBox(QMessageBox::Warning, m_window.windowTitle(),
                                QString::fromStdString(m_sources.Gma.GetMessage("Session", "BoxLineLost"))
                                    .replace(QStringLiteral("%1"), QString::number(com)),
                                QMessageBox::Ok, &m_window);
    box->setObjectName(QStringLiteral("BoxLineLost"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

bool TProgramSession::Run()
{
    // The random test input draws once per pass: its laps come as often as
    // the loop runs, so that loop does not wait.
    m_pump.SetIdleWait(m_sources.Settings.TimingInput == kTimingInputRandom ? 0 : m_idleWaitMs);
    m_window.ClearCloseMode();
    m_window.Attach(&m_session, m_engine.get());
    m_window.SetSignals(m_signals.get());
    m_window.SetPump(&m_pump);
    bool ran = false;
    if (!GuardedCall([this, &ran] { ran = m_engine->RunTimingSession(); })) {
        // The session stopped where it stood: no box line stays open, and
        // the window, no longer driven, closes at the next Break.
        GuardedCall([this] { m_inputs->Close(); });
        m_window.Attach(&m_session, nullptr);
        m_window.SessionAborted();
    }
    m_window.SetSignals(nullptr);
    return ran;
}

} // namespace kv
