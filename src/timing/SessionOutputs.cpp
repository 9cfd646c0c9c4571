/*
 * Adapters that route the session engine's signals to the configured timing outputs and its sounds
 * to the current sound pattern set. Each signal firing is mapped onto the matching output call,
 * passing along the lane, the split or the on/off state where that signal has one. The queue
 * operations do nothing when the configurations have no output queue.
 */
#include "timing/SessionOutputs.h"

#include "core/KVGlobals.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv {

TConfiguredSessionSignals::TConfiguredSessionSignals(const TAllTimingOutputConfigurations& configurations)
    : m_configurations(configurations)
{
}

void TConfiguredSessionSignals::Fire(const TSignalFiring& f)
{
    // Split is passed only for SplitTime, and On only for the six switched signals from Lane to
    // Refuel. The six start, end and track-call signals take no lane.
    const TAllTimingOutputConfigurations& c = m_configurations;
    switch (f.Signal) {
    case TSessionSignal::BeforeTiming: c.FireBeforeTiming(); break;
    case TSessionSignal::AfterTiming: c.FireAfterTiming(); break;
    case TSessionSignal::RaceStart: c.FireRaceStart(); break;
    case TSessionSignal::RaceEnd: c.FireRaceEnd(); break;
    case TSessionSignal::TrackCallBegin: c.FireTrackCallBegin(); break;
    case TSessionSignal::TrackCallEnd: c.FireTrackCallEnd(); break;
    case TSessionSignal::SF: c.FireSF(f.Lane); break;
    case TSessionSignal::PersBest: c.FirePersBest(f.Lane); break;
    case TSessionSignal::FastLap: c.FireFastLap(f.Lane); break;
    case TSessionSignal::LapRecord: c.FireLapRecord(f.Lane); break;
    case TSessionSignal::SplitTime: c.FireSplitTime(f.Split, f.Lane); break;
    case TSessionSignal::Lane: c.FireLane(f.Lane, f.On); break;
    case TSessionSignal::JumpStart: c.FireJumpStart(f.Lane, f.On); break;
    case TSessionSignal::LowFuelWarning: c.FireLowFuelWarning(f.Lane, f.On); break;
    case TSessionSignal::OutOfFuel: c.FireOutOfFuel(f.Lane, f.On); break;
    case TSessionSignal::RefuelWait: c.FireRefuelWait(f.Lane, f.On); break;
    case TSessionSignal::Refuel: c.FireRefuel(f.Lane, f.On); break;
    }
}

bool TConfiguredSessionSignals::OutputsWritten() const
{
    const TPortOutputQueue* queue = m_configurations.OutputQueue();
    // Written only when a queue exists, signal output is enabled in the global settings, and the
    // queue's ports were granted. Any one missing gives false.
    return queue && KVGlobals().SignalOutput && queue->Ports().Granted();
}

void TConfiguredSessionSignals::ClearPending()
{
    // Empties the queue at once by flushing it, the same call FlushPending makes.
    if (TPortOutputQueue* queue = m_configurations.OutputQueue())
        queue->Flush();
}

void TConfiguredSessionSignals::ProcessDue()
{
    // Sends only the queued outputs that are due now, so it needs calling on each pass.
    if (TPortOutputQueue* queue = m_configurations.OutputQueue())
        queue->ProcessDue();
}

void TConfiguredSessionSignals::FlushPending()
{
    if (TPortOutputQueue* queue = m_configurations.OutputQueue())
        queue->Flush();
}

TPatternSessionSounds::TPatternSessionSounds(const TTimingSoundPatterns& patterns, TSoundOutput& output)
    : m_patterns(patterns), m_output(output)
{
}

void TPatternSessionSounds::Play(int event, int lane)
{
    // The current pattern index is read on every call, so a change of pattern set applies to the
    // next sound.
    PlayPatternSound(m_patterns, m_patterns.GetCurrentIndex(), event, lane, m_output);
}

bool TPatternSessionSounds::HasSound(int event, int lane) const
{
    return m_patterns.HasSound(m_patterns.GetCurrentIndex(), event, lane);
}

} // namespace kv
