#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "timinghw/RacecontrolFraming.h"

namespace kv {

class IClock;

constexpr int kRacecontrolChannels = 4;

// Results of the library calls.
constexpr int32_t kRcFeedIncomplete = 0;
constexpr int32_t kRcFeedMessageComplete = 2;
constexpr int32_t kRcMessageWritten = 0;
constexpr int32_t kRcNoMessage = 1;
constexpr int32_t kRcNothingToSend = -1;

// The box connection library: bytes received per channel become messages,
// a send request asks for the channel's parameter frame, and box time
// stamps are carried forward on the host's clock between messages.
class TRacecontrolLibrary {
public:
    explicit TRacecontrolLibrary(const IClock& clock);

    // Forgets partial frames, messages, pending bytes and box times.
    void RacecontrolInit();
    void RacecontrolSetup(int channel, const TRacecontrolParameters& params);
    // kRcFeedMessageComplete when the byte completes a message.
    int32_t RacecontrolFeedByte(int channel, uint8_t byte);
    // kRcMessageWritten and the oldest complete message, or kRcNoMessage.
    int32_t RacecontrolGetMessage(TRacecontrolMessage& message);
    // The next byte to send on the channel (0..255), kRcNothingToSend when done.
    int32_t RacecontrolNextSendByte(int channel);
    // The box's last stamp plus the host time since it arrived, in ticks;
    // before the box said anything, the host time since Init.
    uint32_t RacecontrolBoxTime(int box) const;
    // later - earlier, across the 32-bit wrap.
    static int32_t RacecontrolElapsed(uint32_t later, uint32_t earlier);
    // The keep-alive every 3000 ms; nothing depends on it.
    int32_t RacecontrolTimerTick();

private:
    struct TChannel {
        TBoxFrameDecoder decoder;
        TRacecontrolParameters params{};
        std::deque<uint8_t> toSend;
        bool timeKnown = false;
        uint32_t lastStamp = 0;
        int64_t stampArrivedMs = 0;
    };

    static bool ValidChannel(int channel) { return channel >= 0 && channel < kRacecontrolChannels; }
    uint32_t HostTicksSince(int64_t ms) const;

    const IClock& m_clock;
    std::array<TChannel, kRacecontrolChannels> m_channels;
    std::deque<TRacecontrolMessage> m_messages;
    int64_t m_initMs = 0;
};

} // namespace kv
