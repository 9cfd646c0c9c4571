/*
 * Records audio requests instead of playing them, stamped in milliseconds since construction, and
 * expands beep jobs into timed sounds on demand.
 */
#include "platform/RecordingAudioOutput.h"

#include "core/Clock.h"

namespace kv {

TRecordingAudioOutput::TRecordingAudioOutput(const IClock& clock)
    : m_clock(clock), m_originMs(clock.MonotonicMs())
{
}

int64_t TRecordingAudioOutput::NowMs() const
{
    return m_clock.MonotonicMs() - m_originMs;
}

void TRecordingAudioOutput::PlayWave(const std::string& path)
{
    m_requests.push_back({NowMs(), path, {}});
}

void TRecordingAudioOutput::PlayBeeps(const TBeepJob& job)
{
    m_requests.push_back({NowMs(), {}, job});
}

std::vector<TRecordingAudioOutput::TSound> TRecordingAudioOutput::Beeps() const
{
    std::vector<TSound> sounds;
    // Wave requests are skipped. A segment starting 50 ms into a job asked for at 200 ms lands at
    // 250.
    for (const TRequest& r : m_requests)
        if (r.wave.empty())
            for (const TBeepSegment& s : BeepTimeline(r.beeps))
                sounds.push_back({r.atMs + s.StartMs, s.LengthMs, s.Pitch});
    return sounds;
}

} // namespace kv
