/*
 * Builds and parses the two fixed-length Racecontrol frames. Encoders write a sync byte, the
 * payload and a check byte. Decoders push incoming bytes through a TFrameCollector, which buffers
 * from a sync byte on, checks each full-length buffer with a per-kind test and hands back the
 * frame. TBoxFrameDecoder turns box frames into a message word and stamp; THostFrameDecoder turns
 * parameter frames into a box number and six words. Each decoder owns its collector, so a partial
 * frame carries over between Feed calls.
 */
#include "timinghw/RacecontrolFraming.h"

#include <algorithm>
#include <numeric>

namespace kv {

namespace {

// The check byte for the bytes after the sync byte.
template <typename It>
uint8_t CheckByte(It first, It last)
{
    const unsigned sum = std::accumulate(first, last, 0u);
    // Negating the low byte of the sum makes the covered bytes plus this one total 0 mod 256: sum
    // 0x1F3 gives 0x100 - 0xF3 = 0x0D. A low byte of 0 gives 0x100, which the cast turns into 0.
    return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

bool SumsToZero(const std::vector<uint8_t>& frame)
{
    // Starts after the sync byte, as CheckByte does, and includes the check byte, so a correct
    // frame totals 0 mod 256.
    return (std::accumulate(frame.begin() + 1, frame.end(), 0u) & 0xFF) == 0;
}

bool ValidBoxFrame(const std::vector<uint8_t>& frame)
{
    // The address byte's top nibble must also be zero, since only bits 0-3 carry box and input.
    return SumsToZero(frame) && (frame[2] & 0xF0) == 0;
}

bool ValidHostFrame(const std::vector<uint8_t>& frame)
{
    // A host frame must also carry the parameter command and a box number of 0..3.
    return SumsToZero(frame) && frame[1] == kParameterCommand && frame[2] < 4;
}

void PutLe32(uint8_t* at, uint32_t v)
{
    // Lowest byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TRacecontrolParameters MakeRacecontrolParameters(uint8_t level, uint8_t delay, uint8_t afterRun)
{
    return {0, 0, level, delay, afterRun, 0, 0, 1};
}

std::array<uint8_t, kBoxFrameBytes> EncodeBoxFrame(uint8_t type, int box, int input, uint32_t stamp)
{
    std::array<uint8_t, kBoxFrameBytes> f{};
    f[0] = kBoxFrameSync;
    f[1] = type;
    // Type 0 keeps the word's low byte to box and input bits only, because the type already sits
    // in f[1]: box 2, input 1 gives 0x09.
    f[2] = static_cast<uint8_t>(RacecontrolMessageWord(0, box, input));
    PutLe32(&f[3], stamp);
    f[7] = CheckByte(f.begin() + 1, f.begin() + 7);
    return f;
}

std::array<uint8_t, kHostFrameBytes> EncodeParameterFrame(int box, const TRacecontrolParameters& params)
{
    std::array<uint8_t, kHostFrameBytes> f{};
    f[0] = kHostFrameSync;
    f[1] = kParameterCommand;
    f[2] = static_cast<uint8_t>(box & 3);
    size_t at = 3;
    // Only words 2..7 go out, low byte first. The six words fill bytes 3..14, leaving byte 15 for
    // the check.
    for (size_t w = kFirstSentParameter; w < params.size(); ++w) {
        f[at++] = static_cast<uint8_t>(params[w] & 0xFF);
        f[at++] = static_cast<uint8_t>(params[w] >> 8);
    }
    f[kHostFrameBytes - 1] = CheckByte(f.begin() + 1, f.end() - 1);
    return f;
}

TFrameCollector::TFrameCollector(uint8_t sync, size_t length, bool (*valid)(const std::vector<uint8_t>&))
    : m_sync(sync), m_length(length), m_valid(valid)
{
}

std::optional<std::vector<uint8_t>> TFrameCollector::Feed(uint8_t byte)
{
    // Bytes before a sync byte are dropped, so a stream joined mid-frame waits for the next sync.
    if (m_bytes.empty() && byte != m_sync)
        return std::nullopt;
    m_bytes.push_back(byte);
    // A buffer is judged once it reaches full length. A valid one is swapped out, so the collector
    // starts empty again.
    while (m_bytes.size() == m_length) {
        if (m_valid(m_bytes)) {
            std::vector<uint8_t> frame;
            frame.swap(m_bytes);
            return frame;
        }
        // Not a frame: look for the next sync byte in what came after.
        const auto next = std::find(m_bytes.begin() + 1, m_bytes.end(), m_sync);
        // The search begins past [0], so at least the failed sync byte goes; with no later sync
        // byte the buffer empties.
        m_bytes.erase(m_bytes.begin(), next);
    }
    return std::nullopt;
}

TBoxFrameDecoder::TBoxFrameDecoder() : m_frames(kBoxFrameSync, kBoxFrameBytes, ValidBoxFrame) {}

std::optional<TRacecontrolMessage> TBoxFrameDecoder::Feed(uint8_t byte)
{
    const auto f = m_frames.Feed(byte);
    if (!f)
        return std::nullopt;
    const auto& b = *f;
    TRacecontrolMessage m;
    // Byte 1 (type) becomes bits 8-15 and the address byte bits 0-7, the layout
    // RacecontrolMessageWord uses.
    m.Word = (static_cast<uint32_t>(b[1]) << 8) | b[2];
    m.Value = static_cast<uint32_t>(b[3]) | (static_cast<uint32_t>(b[4]) << 8) | (static_cast<uint32_t>(b[5]) << 16) |
              (static_cast<uint32_t>(b[6]) << 24);
    return m;
}

THostFrameDecoder::THostFrameDecoder() : m_frames(kHostFrameSync, kHostFrameBytes, ValidHostFrame) {}

std::optional<TParameterFrame> THostFrameDecoder::Feed(uint8_t byte)
{
    const auto f = m_frames.Feed(byte);
    if (!f)
        return std::nullopt;
    TParameterFrame p;
    // ValidHostFrame has already limited this to 0..3.
    p.Box = (*f)[2];
    for (size_t w = 0; w < p.Words.size(); ++w)
        p.Words[w] = static_cast<uint16_t>((*f)[3 + 2 * w] | ((*f)[4 + 2 * w] << 8));
    return p;
}

} // namespace kv
