#pragma once

#include "timing/SessionServices.h"

namespace kv {

class TAllTimingOutputConfigurations;
class TSoundOutput;
class TTimingSoundPatterns;

// The session's output signals: the current output configuration, fired
// through the queue wired to it. A session starting with changes still
// pending (the reset of a signal with a duration) writes them rather than
// dropping them, so no output is left on.
class TConfiguredSessionSignals final : public ISessionSignals {
public:
    explicit TConfiguredSessionSignals(const TAllTimingOutputConfigurations& configurations);

    void Fire(const TSignalFiring& firing) override;
    bool OutputsWritten() const override;
    void ClearPending() override;
    void ProcessDue() override;
    void FlushPending() override;
    using ISessionSignals::Fire;

private:
    const TAllTimingOutputConfigurations& m_configurations;
};

// The session's sounds: the current sound pattern through the sound output.
class TPatternSessionSounds final : public ISessionSounds {
public:
    TPatternSessionSounds(const TTimingSoundPatterns& patterns, TSoundOutput& output);

    void Play(int event, int lane) override;
    bool HasSound(int event, int lane) const override;

private:
    const TTimingSoundPatterns& m_patterns;
    TSoundOutput& m_output;
};

} // namespace kv
