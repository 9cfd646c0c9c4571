#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv {

// The byte framing between a Racecontrol box and the program, as
// docs/racecontrol-protocol.md describes it for anyone building a box.
//
// Box to host, 8 bytes: 0xA5, type, address (bits 2-3 box, bits 0-1 input,
// bits 4-7 zero), stamp (u32 little-endian, box ticks of 1/4.8 ms), check.
// Host to box, 16 bytes: 0x5A, 'P', box, parameter words 2..7 (u16
// little-endian: level, delay, after-run, 0, 0, 1), check.
// The check byte makes the bytes after the sync byte sum to 0 (mod 256).

constexpr uint8_t kBoxFrameSync = 0xA5;
constexpr size_t kBoxFrameBytes = 8;
constexpr uint8_t kHostFrameSync = 0x5A;
constexpr uint8_t kParameterCommand = 'P';
constexpr size_t kHostFrameBytes = 16;

// Message types.
constexpr uint8_t kRcMessageEvent = 2;        // an input fired at the stamp
constexpr uint8_t kRcMessageClear = 3;        // the input's event is withdrawn
constexpr uint8_t kRcMessageTime = 4;         // the box's clock, nothing else
constexpr uint8_t kRcMessageReserved = 5;
constexpr uint8_t kRcMessageSendRequest = 6;  // the box asks for its parameters

// A box counts 24 ticks in 5 ms.
constexpr int64_t kTicksPer5Ms = 24;

// The eight parameter words handed to the connection at open: 0, 0, level,
// delay, after-run, 0, 0, 1.
using TRacecontrolParameters = std::array<uint16_t, 8>;
constexpr size_t kFirstSentParameter = 2;
TRacecontrolParameters MakeRacecontrolParameters(uint8_t level, uint8_t delay, uint8_t afterRun);

// The message block: the message word (type in bits 8-15, box in bits
// 2-3, input in bits 0-1) and the stamp.
struct TRacecontrolMessage {
    uint32_t Word = 0;
    uint32_t Value = 0;
    bool operator==(const TRacecontrolMessage&) const = default;
};

constexpr uint32_t RacecontrolMessageWord(uint8_t type, int box, int input)
{
    return (static_cast<uint32_t>(type) << 8) | (static_cast<uint32_t>(box & 3) << 2) |
           static_cast<uint32_t>(input & 3);
}
constexpr uint8_t MessageType(uint32_t word) { return static_cast<uint8_t>((word >> 8) & 0xFF); }
constexpr int MessageBox(uint32_t word) { return static_cast<int>((word >> 2) & 3); }
constexpr int MessageInput(uint32_t word) { return static_cast<int>(word & 3); }

std::array<uint8_t, kBoxFrameBytes> EncodeBoxFrame(uint8_t type, int box, int input, uint32_t stamp);
std::array<uint8_t, kHostFrameBytes> EncodeParameterFrame(int box, const TRacecontrolParameters& params);

// Collects frames of one kind from a byte stream: waits for the sync byte,
// takes a frame's worth and checks it; a frame that fails is dropped from
// its sync byte on and the search goes on in the bytes after it.
class TFrameCollector {
public:
    TFrameCollector(uint8_t sync, size_t length, bool (*valid)(const std::vector<uint8_t>&));
    // The frame this byte completes.
    std::optional<std::vector<uint8_t>> Feed(uint8_t byte);
    void Reset() { m_bytes.clear(); }

private:
    uint8_t m_sync;
    size_t m_length;
    bool (*m_valid)(const std::vector<uint8_t>&);
    std::vector<uint8_t> m_bytes;
};

// Box frames into messages.
class TBoxFrameDecoder {
public:
    TBoxFrameDecoder();
    std::optional<TRacecontrolMessage> Feed(uint8_t byte);
    void Reset() { m_frames.Reset(); }

private:
    TFrameCollector m_frames;
};

struct TParameterFrame {
    int Box = 0;
    // Words 2..7 as sent.
    std::array<uint16_t, 6> Words{};
    bool operator==(const TParameterFrame&) const = default;
};

// Host frames into parameter blocks (the box's side of the line).
class THostFrameDecoder {
public:
    THostFrameDecoder();
    std::optional<TParameterFrame> Feed(uint8_t byte);

private:
    TFrameCollector m_frames;
};

} // namespace kv
