#include "timing/ui/SessionDriver.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

#include "core/ErrorText.h"
#include "core/GMA.h"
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

} // namespace

void TQtSessionPump::ProcessMessages()
{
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
    : m_window(window), m_session(session), m_sources(sources), m_timers(platform.Time), m_pump(m_timers)
{
    if (platform.PassHook)
        m_pump.SetPassHook(platform.PassHook);
    m_connection = std::make_unique<TRacecontrolConnection>(sources.InputSetups, platform.SerialLines,
                                                            platform.Time.Clock());
    // The reader rests a tenth of a millisecond between two samples: far
    // inside the shortest sensor pulse (4 ms), and not a core of its own.
    m_inputs = std::make_unique<TRacecontrolLaneInputs>(
        *m_connection, platform.Ports, platform.Time.Clock(), [raised = false]() mutable {
            if (!raised) {
                raised = true;
                RaiseReaderPriority();
            }
            std::this_thread::sleep_for(kPortReaderRest);
        });
    m_inputs->SetLineLostHandler([this](int com) { ShowLineLost(com); });
    m_signals = std::make_unique<TConfiguredSessionSignals>(sources.OutputConfigurations);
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
