/*
 * Turns beep jobs into mono square-wave samples timed by sample count. Add maps each sounding
 * segment's milliseconds onto absolute sample indices counted from the current position. Render
 * sums the tones live at each index, advances the position and drops finished tones. One mutex
 * guards all three public calls, so feeding and rendering may run on different threads.
 */
#include "platform/ToneMixer.h"

#include <algorithm>

namespace kv {

TToneMixer::TToneMixer(int sampleRate) : m_rate(sampleRate > 0 ? sampleRate : 1) {}

void TToneMixer::Add(const TBeepJob& job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const TBeepSegment& s : BeepTimeline(job)) {
        if (s.Pitch <= 0)
            continue;
        // At 44100 Hz, a StartMs of 250 lands 250 * 44100 / 1000 = 11025 samples past the
        // position.
        const int64_t begin = m_position + static_cast<int64_t>(s.StartMs) * m_rate / 1000;
        const int64_t end = begin + static_cast<int64_t>(s.LengthMs) * m_rate / 1000;
        m_tones.push_back({begin, end, s.Pitch});
    }
}

int16_t TToneMixer::SampleAt(int64_t n) const
{
    int32_t sum = 0;
    for (const TTone& t : m_tones) {
        if (n < t.begin || n >= t.end)
            continue;
        // Half periods since the tone began: even ones high, odd ones low.
        const int64_t halves = (n - t.begin) * 2 * t.pitch / m_rate;
        sum += halves % 2 == 0 ? kAmplitude : -kAmplitude;
    }
    // The sum is kept in 32 bits so that six overlapping highs can reach 36000 before being
    // clipped to 32767.
    return static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
}

void TToneMixer::Render(int16_t* out, size_t frames)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < frames; ++i)
        out[i] = SampleAt(m_position + static_cast<int64_t>(i));
    m_position += static_cast<int64_t>(frames);
    std::erase_if(m_tones, [this](const TTone& t) { return t.end <= m_position; });
}

bool TToneMixer::Idle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tones.empty();
}

} // namespace kv
