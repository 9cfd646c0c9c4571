/*
 * Turns a timing sound into audio: a speaker sound becomes a clamped beep job for the backend, a
 * wave sound a file found in the wave folder. Pattern sounds are picked by number and played the
 * same way.
 */
#include "timinghw/SoundOutput.h"

#include <algorithm>

#include "core/FileNames.h"
#include "core/KVGlobals.h"
#include "timinghw/TimingSound.h"

namespace kv {

TBeepJob BeepJobOf(const TTimingSound& sound)
{
    TBeepJob job;
    job.Pitch = std::clamp(sound.Pitch, kMinBeepPitch, kMaxBeepPitch);
    job.Duration = std::clamp(sound.Duration, kMinBeepMs, kMaxBeepMs);
    job.Pause = std::clamp(sound.Pause, kMinBeepMs, kMaxBeepMs);
    // Only the count's upper end is capped, so a count of 0 or below stays and plays nothing.
    job.Count = std::min<int32_t>(sound.Count, kMaxBeepCount);
    return job;
}

std::vector<TBeepSegment> BeepTimeline(const TBeepJob& job)
{
    std::vector<TBeepSegment> segments;
    int32_t at = 0;
    // Count 3, duration 100 and pause 50 give tones at 0, 150 and 300 and pauses at 100 and 250,
    // ending at 400 ms.
    for (int32_t i = 1; i <= job.Count; ++i) {
        segments.push_back({at, job.Duration, job.Pitch});
        at += job.Duration;
        if (i < job.Count) {
            segments.push_back({at, job.Pause, 0});
            at += job.Pause;
        }
    }
    return segments;
}

void TSoundOutput::PlayTimingSound(const TTimingSound& sound) const
{
    if (!KVGlobals().SoundOutput || !m_audio)
        return;
    if (sound.Mode == kSoundModeSpeaker) {
        const TBeepJob job = BeepJobOf(sound);
        if (job.Count > 0)
            m_audio->PlayBeeps(job);
    } else if (sound.Mode == kSoundModeWave) {
        const std::string path = FindFileIgnoringCase(m_folder, sound.WaveFile);
        // An empty path means no matching file, so nothing plays.
        if (!path.empty())
            m_audio->PlayWave(path);
    }
}

void PlayPatternSound(const TTimingSoundPatterns& patterns, int pattern, int event, int index,
                      TSoundOutput& output)
{
    // Patterns are numbered from 1; only the pattern number is checked here.
    if (pattern < 1 || pattern > patterns.GetCount())
        return;
    output.PlayTimingSound(patterns.Item(pattern).Sound(event, index));
}


} // namespace kv
