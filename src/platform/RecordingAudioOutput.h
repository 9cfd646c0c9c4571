#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timinghw/SoundOutput.h"

namespace kv {

class IClock;

// An audio backend for tests and demonstrations: it plays nothing and
// records what it was asked to play, with the time on the clock.
class TRecordingAudioOutput final : public IAudioOutput {
public:
    struct TRequest {
        int64_t atMs = 0;        // after the backend was made
        std::string wave;        // a wave file's path, or "" for beeps
        TBeepJob beeps;
        bool operator==(const TRequest&) const = default;
    };
    // A tone or pause as it would be heard: the job's timeline placed at
    // the time the job was asked for.
    struct TSound {
        int64_t atMs = 0;
        int32_t lengthMs = 0;
        int32_t pitch = 0;   // 0: a pause
        bool operator==(const TSound&) const = default;
    };

    explicit TRecordingAudioOutput(const IClock& clock);

    void PlayWave(const std::string& path) override;
    void PlayBeeps(const TBeepJob& job) override;

    const std::vector<TRequest>& Requests() const { return m_requests; }
    std::vector<TSound> Beeps() const;
    void Clear() { m_requests.clear(); }

private:
    int64_t NowMs() const;

    const IClock& m_clock;
    int64_t m_originMs;
    std::vector<TRequest> m_requests;
};

} // namespace kv
