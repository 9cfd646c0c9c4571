#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteSink.h"
#include "core/Errors.h"

namespace kv {

class TFilePlace;

constexpr int32_t kBBufferBlockSize = 32000;
constexpr size_t kMaxShortString = 255;

// The buffered record stream behind every binary file: little-endian, no
// padding, short strings (length byte, Windows-1252). Reading past the end
// throws EReadError. Writing goes into a sink the writer gives (for a file,
// the safe file the writer owns and commits) or into memory.
class TBBuffer {
public:
    TBBuffer();
    ~TBBuffer();
    TBBuffer(const TBBuffer&) = delete;
    TBBuffer& operator=(const TBBuffer&) = delete;

    // Reading. OpenRead throws EInOutError when the file can't be opened or
    // is not a regular file (a FIFO or a device is refused, without waiting).
    void OpenRead(const std::string& fileName);
    // The file at a place resolved before (never through a link there).
    void OpenRead(const TFilePlace& place);
    // A file opened before (taken over, closed with the reading), named `name` in refusals.
    void OpenRead(std::FILE* opened, const std::string& name);
    // Reads from bytes held in memory (records inside other data, tests).
    void OpenReadMemory(std::vector<uint8_t> bytes);
    // The same without a copy: the bytes must outlive the reading.
    void OpenReadView(const uint8_t* bytes, size_t size);
    // The common case, a value wholly inside the current block, is inline:
    // loaders call these for every field of every record.
    uint8_t ReadByte()
    {
        if (m_mode == Mode::ReadFile && m_position < m_bytesRead) {
            ++m_done;
            return m_buffer[static_cast<size_t>(m_position++)];
        }
        return ReadByteSlow();
    }
    int32_t ReadInteger()
    {
        if (m_mode == Mode::ReadFile && m_position + 4 <= m_bytesRead) {
            const uint8_t* p = m_buffer.data() + m_position;
            m_position += 4;
            m_done += 4;
            return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                        static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        }
        return ReadIntegerSlow();
    }
    float ReadSingle()
    {
        const auto bits = static_cast<uint32_t>(ReadInteger());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    double ReadDouble();
    bool ReadBoolean() { return ReadByte() != 0; }
    std::string ReadString();
    // A fixed-size text field: keeps at most `capacity` characters.
    std::string ReadString(size_t capacity);
    // True when every byte of the file has been read.
    bool AtEnd();
    void CloseRead();

    // Writing. The sink gets the bytes block by block; it must outlive the
    // writing.
    void OpenWrite(IByteSink& sink);
    // Collects the bytes in memory; TakeBytes returns them after CloseWrite.
    void OpenWriteMemory();
    // As with reading, the common case is inline: a value that leaves room
    // in the block goes straight into it. A value that fills the block, or
    // crosses its end, takes WriteSlow, which hands the full block on.
    void WriteByte(uint8_t b)
    {
        if (m_position + 1 < m_writeEnd) {
            m_buffer[static_cast<size_t>(m_position++)] = b;
            return;
        }
        WriteSlow(&b, 1);
    }
    void WriteInteger(int32_t i) { WriteLe<4>(static_cast<uint32_t>(i)); }
    void WriteSingle(float s) { WriteLe<4>(std::bit_cast<uint32_t>(s)); }
    void WriteDouble(double d) { WriteLe<8>(std::bit_cast<uint64_t>(d)); }
    void WriteBoolean(bool b) { WriteByte(b ? 1 : 0); }
    // at(0) .. at(n - 1) as integers, straight into the block while it keeps
    // room after them: for long runs of values (lap and sector times).
    template <typename At>
    void WriteIntegers(int32_t n, At&& at)
    {
        int32_t i = 0;
        while (i < n) {
            const int32_t fit = std::min(n - i, (m_writeEnd - m_position - 1) / 4);
            if (fit > 0) {
                uint8_t* p = m_buffer.data() + m_position;
                for (int32_t k = 0; k < fit; ++k, p += 4) {
                    const auto v = static_cast<uint32_t>(at(i + k));
                    for (int32_t j = 0; j < 4; ++j)
                        p[j] = static_cast<uint8_t>(v >> (8 * j));
                }
                m_position += 4 * fit;
                i += fit;
            }
            if (i < n)
                WriteInteger(at(i++));
        }
    }
    // n bytes as they are, in one copy where they fit.
    void WriteBytes(const uint8_t* bytes, size_t n)
    {
        if (n < static_cast<size_t>(kBBufferBlockSize) && m_position + static_cast<int32_t>(n) < m_writeEnd) {
            if (n > 0)
                std::memcpy(m_buffer.data() + m_position, bytes, n);
            m_position += static_cast<int32_t>(n);
            return;
        }
        WriteSlow(bytes, n);
    }
    // Throws ERangeError, before writing anything, for more than 255 characters.
    void WriteString(std::string_view utf8);
    // A fixed-size text field: cut to `capacity` characters first.
    void WriteString(std::string_view utf8, size_t capacity);
    // Hands what is still in the block to the sink; throws the sink's
    // refusal when a write into it failed. Finishing the file is its owner's.
    void CloseWrite();
    // Drops a write in progress: what is still in the block never reaches the sink.
    void AbortWrite();
    std::vector<uint8_t> TakeBytes();

    bool IsOpen() const { return m_mode != Mode::Closed; }
    // Bytes read or written since the open.
    int64_t BytesDone() const { return m_mode == Mode::WriteSink ? m_done + m_position : m_done; }
    // Bytes a reading has still before it (the file's size when it was opened,
    // less what was read): a bound for what a count read from it can ask for.
    int64_t BytesLeft() const;
    // Called as a file is read, at every block: (bytes taken from the file, its size).
    void SetReadProgress(std::function<void(int64_t, int64_t)> progress) { m_readProgress = std::move(progress); }

    // Test hook: the write fails (as on a full disk) once this many bytes
    // have gone to the sink; negative disables it.
    void SetWriteFailAfter(int64_t bytes) { m_failAfter = bytes; }
    // Test hook: once this many bytes are in the sink (flushed), `stop` runs
    // (a crash test kills the process there).
    void SetStopAfter(int64_t bytes, std::function<void()> stop)
    {
        m_stopAfter = bytes;
        m_stop = std::move(stop);
    }

private:
    enum class Mode { Closed, ReadFile, ReadMemory, WriteSink, WriteMemory };

    uint8_t ReadByteSlow();
    int32_t ReadIntegerSlow();
    void Refill();
    void Flush();
    // Writes n bytes of m_buffer from `from`; false when they, or bytes
    // before them, did not all reach the sink.
    bool Put(size_t from, size_t n);
    void CloseFile();
    void StartReading(std::FILE* file, const std::string& name);
    // Closes whatever is open; a write in progress is aborted.
    void Drop();
    // The next n bytes when they lie wholly in the current block or memory
    // (and steps past them); nullptr when they must come byte by byte.
    const uint8_t* TakeInPlace(int32_t n);
    // A little-endian value of 4 or 8 bytes.
    template <int32_t Bytes>
    uint64_t ReadLe();
    template <int32_t Bytes>
    void WriteLe(uint64_t v)
    {
        uint8_t bytes[Bytes];
        for (int32_t k = 0; k < Bytes; ++k)
            bytes[k] = static_cast<uint8_t>(v >> (8 * k));
        if (m_position + Bytes < m_writeEnd) {
            std::memcpy(m_buffer.data() + m_position, bytes, Bytes);
            m_position += Bytes;
            return;
        }
        WriteSlow(bytes, Bytes);
    }
    // Writes n bytes wherever the inline writes can't: into memory, up to
    // and across the block's end, or refused where no writing is open.
    void WriteSlow(const uint8_t* bytes, size_t n);

    Mode m_mode = Mode::Closed;
    std::array<uint8_t, kBBufferBlockSize> m_buffer{};
    int32_t m_bytesRead = 0;   // valid bytes in m_buffer when reading
    int32_t m_position = 0;    // next byte to read (0-based) / bytes waiting to be written
    // The block's size while writing into a sink, else 0: the one bound the
    // inline writes test.
    int32_t m_writeEnd = 0;
    std::FILE* m_file = nullptr;   // the file read
    IByteSink* m_sink = nullptr;   // where a writing goes
    std::string m_target;          // the file read, as errors name it
    std::vector<uint8_t> m_memory;
    const uint8_t* m_view = nullptr;  // the bytes a memory reading reads
    size_t m_viewSize = 0;
    size_t m_memoryPos = 0;
    int64_t m_size = 0;
    int64_t m_fetched = 0;   // bytes taken from the file so far
    int64_t m_done = 0;      // writing into a sink: the bytes before the block
    int64_t m_failAfter = -1;
    int64_t m_stopAfter = -1;
    std::function<void()> m_stop;
    std::function<void(int64_t, int64_t)> m_readProgress;
};

// A record of a fixed size put together apart and written in one copy: for
// a record saved millions of times (a stored session's competitor), whose
// fields then cost no look at the block each. Same encoding as TBBuffer's.
template <size_t Size>
class TFixedRecord {
public:
    void Byte(uint8_t b) { Put(&b, 1); }
    void Boolean(bool b) { Byte(b ? 1 : 0); }
    void Integer(int32_t i) { Le<4>(static_cast<uint32_t>(i)); }
    void Single(float s) { Le<4>(std::bit_cast<uint32_t>(s)); }
    void Double(double d) { Le<8>(std::bit_cast<uint64_t>(d)); }
    // Throws ERangeError, writing nothing, unless exactly Size bytes were put.
    void WriteTo(TBBuffer& b) const
    {
        if (m_size != Size)
            throw ERangeError("record of the wrong size");
        b.WriteBytes(m_bytes.data(), Size);
    }

private:
    template <size_t Bytes>
    void Le(uint64_t v)
    {
        uint8_t bytes[Bytes];
        for (size_t k = 0; k < Bytes; ++k)
            bytes[k] = static_cast<uint8_t>(v >> (8 * k));
        Put(bytes, Bytes);
    }
    void Put(const uint8_t* bytes, size_t n)
    {
        if (m_size <= Size && n <= Size - m_size)
            std::memcpy(m_bytes.data() + m_size, bytes, n);
        m_size += n;   // past Size, WriteTo refuses the record
    }

    std::array<uint8_t, Size> m_bytes;
    size_t m_size = 0;
};

} // namespace kv
