/*
 * Implements the box connection library. Each channel keeps its own decoder, parameters, outgoing
 * byte queue and last box stamp, while complete messages from every channel share one queue.
 * Callers feed bytes per channel, drain messages with RacecontrolGetMessage and send a channel's
 * bytes one by one until kRcNothingToSend. Box time is carried forward on the IClock's monotonic
 * milliseconds.
 */
#include "timinghw/RacecontrolLibrary.h"

#include "core/Clock.h"

namespace kv {

namespace {

// Messages not yet fetched: a caller that never fetches loses the oldest.
constexpr size_t kMaxPendingMessages = 64;

} // namespace

TRacecontrolLibrary::TRacecontrolLibrary(const IClock& clock) : m_clock(clock)
{
    // Records the clock start that box time falls back on before any stamp arrives.
    RacecontrolInit();
}

void TRacecontrolLibrary::RacecontrolInit()
{
    // Resetting each channel also drops its partial frame and any unsent bytes.
    for (auto& c : m_channels)
        c = TChannel{};
    m_messages.clear();
    m_initMs = m_clock.MonotonicMs();
}

void TRacecontrolLibrary::RacecontrolSetup(int channel, const TRacecontrolParameters& params)
{
    if (!ValidChannel(channel))
        return;
    TChannel& c = m_channels[static_cast<size_t>(channel)];
    c.params = params;
    // Drops a frame still queued with the old parameters; the next send request encodes the new
    // ones.
    c.toSend.clear();
}

int32_t TRacecontrolLibrary::RacecontrolFeedByte(int channel, uint8_t byte)
{
    if (!ValidChannel(channel))
        return kRcFeedIncomplete;
    TChannel& c = m_channels[static_cast<size_t>(channel)];
    const auto message = c.decoder.Feed(byte);
    if (!message)
        return kRcFeedIncomplete;
    // A frame naming another box is not this box's word on time or parameters.
    if (MessageBox(message->Word) == channel) {
        // Any frame type from this box refreshes the stamp and its arrival time.
        c.timeKnown = true;
        c.lastStamp = message->Value;
        c.stampArrivedMs = m_clock.MonotonicMs();
        if (MessageType(message->Word) == kRcMessageSendRequest) {
            const auto frame = EncodeParameterFrame(channel, c.params);
            // Replaces bytes not yet sent, so repeated requests queue one frame, not several.
            c.toSend.assign(frame.begin(), frame.end());
        }
    }
    // When 64 messages wait, the oldest is dropped. Frames naming another box are queued too.
    if (m_messages.size() == kMaxPendingMessages)
        m_messages.pop_front();
    m_messages.push_back(*message);
    return kRcFeedMessageComplete;
}

int32_t TRacecontrolLibrary::RacecontrolGetMessage(TRacecontrolMessage& message)
{
    if (m_messages.empty())
        return kRcNoMessage;
    message = m_messages.front();
    m_messages.pop_front();
    return kRcMessageWritten;
}

int32_t TRacecontrolLibrary::RacecontrolNextSendByte(int channel)
{
    if (!ValidChannel(channel))
        return kRcNothingToSend;
    auto& bytes = m_channels[static_cast<size_t>(channel)].toSend;
    if (bytes.empty())
        return kRcNothingToSend;
    const uint8_t b = bytes.front();
    bytes.pop_front();
    // Returned as 0..255, so a byte never equals kRcNothingToSend (-1).
    return b;
}

uint32_t TRacecontrolLibrary::HostTicksSince(int64_t ms) const
{
    const int64_t elapsed = m_clock.MonotonicMs() - ms;
    // 24 ticks per 5 ms: 100 ms gives 100 * 24 / 5 = 480 ticks, and 1 ms truncates to 4. The
    // result is wrapped to 32 bits.
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed * kTicksPer5Ms / 5));
}

uint32_t TRacecontrolLibrary::RacecontrolBoxTime(int box) const
{
    if (!ValidChannel(box))
        return HostTicksSince(m_initMs);
    const TChannel& c = m_channels[static_cast<size_t>(box)];
    if (!c.timeKnown)
        return HostTicksSince(m_initMs);
    // Stamp 1000 and 50 ms since it arrived give 1000 + 240 = 1240. The unsigned sum wraps past
    // 2^32.
    return c.lastStamp + HostTicksSince(c.stampArrivedMs);
}

int32_t TRacecontrolLibrary::RacecontrolElapsed(uint32_t later, uint32_t earlier)
{
    // Two's-complement difference: later 5 and earlier 0xFFFFFFFB give 10.
    return static_cast<int32_t>(later - earlier);
}

int32_t TRacecontrolLibrary::RacecontrolTimerTick()
{
    return 0;
}

} // namespace kv
