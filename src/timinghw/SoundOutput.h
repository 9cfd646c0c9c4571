#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kv {

struct TTimingSound;
class TTimingSoundPatterns;

// Beeps: `Count` tones of `Pitch` Hz and `Duration` ms, with `Pause` ms
// between two of them (none after the last; a count of 0 plays nothing).
struct TBeepJob {
    int32_t Pitch = 0;
    int32_t Duration = 0;
    int32_t Count = 0;
    int32_t Pause = 0;
    bool operator==(const TBeepJob&) const = default;
};

// A sound's beeps within those ranges (a count of 0 stays 0).
TBeepJob BeepJobOf(const TTimingSound& sound);

// One stretch of a beep job: a tone (Pitch > 0) or a pause (Pitch 0), from
// StartMs after the job began.
struct TBeepSegment {
    int32_t StartMs = 0;
    int32_t LengthMs = 0;
    int32_t Pitch = 0;
    bool operator==(const TBeepSegment&) const = default;
};
// Tone, pause, tone, ..., tone.
std::vector<TBeepSegment> BeepTimeline(const TBeepJob& job);

// Where sounds are heard. Both calls return at once. One wave plays at a
// time: a new one cuts off the one playing. Beep jobs overlap and are
// mixed.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // `path` is a file that exists; a file that can't be played stays silent.
    virtual void PlayWave(const std::string& path) = 0;
    virtual void PlayBeeps(const TBeepJob& job) = 0;
};

// The program's sound output: the audio backend and the folder wave files
// are looked up in (case-insensitively, so a file copied from another
// system is found whatever the case of its name).
class TSoundOutput {
public:
    // Plays on `audio` (its owner keeps it; nullptr: silence) and looks wave
    // files up in `waveFolder`.
    explicit TSoundOutput(IAudioOutput* audio = nullptr, std::string waveFolder = {})
        : m_audio(audio), m_folder(std::move(waveFolder))
    {
    }
    IAudioOutput* Audio() const { return m_audio; }
    const std::string& WaveFolder() const { return m_folder; }

    // Nothing unless sound output is on (settings). Mode 1 plays its beeps,
    // mode 2 its wave file when the folder holds it (silently nothing
    // otherwise), mode 0 nothing.
    void PlayTimingSound(const TTimingSound& sound) const;

private:
    IAudioOutput* m_audio = nullptr;
    std::string m_folder;
};

// Plays sound (event 1..17, index 1..8) of pattern 1..Count through the
// sound output; a pattern outside the list plays nothing.
void PlayPatternSound(const TTimingSoundPatterns& patterns, int pattern, int event, int index,
                      TSoundOutput& output);

} // namespace kv
