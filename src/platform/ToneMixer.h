#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "timinghw/SoundOutput.h"

namespace kv {

// Mixes beep jobs into square-wave samples. A job starts at the next
// sample rendered after it was added; its tones and pauses are timed by
// counting samples. Overlapping jobs add up (clipped). Safe to feed from
// one thread and render from another.
class TToneMixer {
public:
    static constexpr int16_t kAmplitude = 6000;

    explicit TToneMixer(int sampleRate);

    int SampleRate() const { return m_rate; }
    void Add(const TBeepJob& job);
    // `frames` mono samples from the current position on.
    void Render(int16_t* out, size_t frames);
    // No job has samples left.
    bool Idle() const;

private:
    struct TTone {
        int64_t begin;   // first sample
        int64_t end;     // one past the last
        int32_t pitch;
    };

    int16_t SampleAt(int64_t n) const;

    const int m_rate;
    mutable std::mutex m_mutex;
    int64_t m_position = 0;
    std::vector<TTone> m_tones;
};

} // namespace kv
