/*
 * Reads and writes little-endian records through one 32000-byte block, so each field rarely
 * touches the file or sink. Reading fills the block from a FILE with Refill, or walks bytes in
 * memory; the inline readers in the header fall back to the Slow methods here once a value reaches
 * the block's end. Writing copies into the same block, and Flush hands it to the sink when it
 * fills or on CloseWrite; a memory writing appends to m_memory instead. Every Open first calls
 * Drop, so a new stream starts only after the old one is closed or aborted. Strings are converted
 * between UTF-8 and Windows-1252 only when they hold a non-ASCII byte.
 */
#include "core/BBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "core/Errors.h"
#include "core/FileErrors.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Loads of little-endian values; compilers make them single moves.
uint32_t LoadLe32(const uint8_t* p)
{
    // Byte 0 is the lowest: bytes 01 02 03 04 give 0x04030201.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t LoadLe64(const uint8_t* p)
{
    // The first four bytes are the low half and the next four the high half.
    return static_cast<uint64_t>(LoadLe32(p)) | static_cast<uint64_t>(LoadLe32(p + 4)) << 32;
}

// Plain ASCII reads the same in UTF-8 and Windows-1252 and needs no conversion.
bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string Win1252ToText(std::string_view bytes)
{
    return IsAscii(bytes) ? std::string(bytes) : FromWin1252(bytes);
}

} // namespace

TBBuffer::TBBuffer() = default;

TBBuffer::~TBBuffer()
{
    Drop();
}

void TBBuffer::Drop()
{
    // A sink writing is aborted, so its unflushed block never reaches the sink; any other mode
    // only closes its file, if one is open.
    if (m_mode == Mode::WriteSink)
        AbortWrite();
    else
        CloseFile();
}

void TBBuffer::CloseFile()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_mode = Mode::Closed;
}

void TBBuffer::OpenRead(const std::string& fileName)
{
    Drop();
    StartReading(OpenRegularFile(fileName), fileName);
}

void TBBuffer::OpenRead(const TFilePlace& place)
{
    Drop();
    StartReading(OpenRegularFile(place), place.Chosen());
}

void TBBuffer::OpenRead(std::FILE* opened, const std::string& name)
{
    Drop();
    StartReading(opened, name);
}

void TBBuffer::StartReading(std::FILE* file, const std::string& name)
{
    m_file = file;
    m_mode = Mode::ReadFile;
    m_target = name;
    m_done = 0;
    struct stat st {};
    // If fstat fails the size is 0, so BytesLeft reports nothing left from the start.
    m_size = ::fstat(fileno(m_file), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    m_fetched = 0;
    // The first block is read now, so the inline ReadByte and ReadInteger can serve from m_buffer
    // at once.
    Refill();
}

void TBBuffer::OpenReadMemory(std::vector<uint8_t> bytes)
{
    Drop();
    m_memory = std::move(bytes);
    m_view = m_memory.data();
    m_viewSize = m_memory.size();
    m_memoryPos = 0;
    m_done = 0;
    m_size = static_cast<int64_t>(m_viewSize);
    m_mode = Mode::ReadMemory;
}

void TBBuffer::OpenReadView(const uint8_t* bytes, size_t size)
{
    Drop();
    // A vector owned by an earlier memory reading is freed; the view points at the caller's bytes
    // instead.
    m_memory.clear();
    m_view = bytes;
    m_viewSize = size;
    m_memoryPos = 0;
    m_done = 0;
    m_size = static_cast<int64_t>(size);
    m_mode = Mode::ReadMemory;
}

int64_t TBBuffer::BytesLeft() const
{
    return std::max<int64_t>(m_size - m_done, 0);
}

void TBBuffer::Refill()
{
    // fread may return less than a block; a short count without ferror marks the end of the file.
    m_bytesRead = static_cast<int32_t>(std::fread(m_buffer.data(), 1, m_buffer.size(), m_file));
    if (m_bytesRead < kBBufferBlockSize && std::ferror(m_file))
        throw FileReadError(m_target, errno, "Cannot read \"" + m_target + "\"");
    m_position = 0;
    m_fetched += m_bytesRead;
    if (m_readProgress)
        m_readProgress(m_fetched, m_size);
}

uint8_t TBBuffer::ReadByteSlow()
{
    if (m_mode == Mode::ReadMemory) {
        if (m_memoryPos >= m_viewSize)
            throw EReadError("Read beyond end of data");
        ++m_done;
        return m_view[m_memoryPos++];
    }
    if (m_mode != Mode::ReadFile)
        throw EInOutError("Stream not open for reading");
    // A new block is fetched only when the last one was full, since a short block means the file
    // has ended. A file whose size is an exact multiple of 32000 costs one more Refill that
    // returns 0 bytes, and then the read throws.
    if (m_position >= m_bytesRead) {
        if (m_bytesRead == kBBufferBlockSize)
            Refill();
        if (m_position >= m_bytesRead)
            throw EReadError("Read beyond end of file \"" + m_target + "\"");
    }
    ++m_done;
    return m_buffer[static_cast<size_t>(m_position++)];
}

bool TBBuffer::AtEnd()
{
    if (m_mode == Mode::ReadMemory)
        return m_memoryPos >= m_viewSize;
    if (m_mode != Mode::ReadFile)
        return true;
    if (m_position < m_bytesRead)
        return false;
    // AtEnd may read the next block to answer, which is why it is not const.
    if (m_bytesRead == kBBufferBlockSize)
        Refill();
    return m_position >= m_bytesRead;
}

const uint8_t* TBBuffer::TakeInPlace(int32_t n)
{
    const uint8_t* p = nullptr;
    if (m_mode == Mode::ReadFile && m_position + n <= m_bytesRead) {
        p = m_buffer.data() + m_position;
        m_position += n;
    } else if (m_mode == Mode::ReadMemory && m_memoryPos + static_cast<size_t>(n) <= m_viewSize) {
        p = m_view + m_memoryPos;
        m_memoryPos += static_cast<size_t>(n);
    } else {
        return nullptr;
    }
    m_done += n;
    return p;
}

template <int32_t Bytes>
uint64_t TBBuffer::ReadLe()
{
    // Only 4 and 8 are used; when the value crosses the block's end it is built byte by byte, and
    // ReadByte refills on the way.
    if (const uint8_t* p = TakeInPlace(Bytes))
        return Bytes == 4 ? LoadLe32(p) : LoadLe64(p);
    uint64_t v = 0;
    for (int i = 0; i < Bytes; ++i)
        v |= static_cast<uint64_t>(ReadByte()) << (8 * i);
    return v;
}

int32_t TBBuffer::ReadIntegerSlow()
{
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLe<4>()));
}

double TBBuffer::ReadDouble()
{
    const uint64_t v = ReadLe<8>();
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

std::string TBBuffer::ReadString()
{
    return ReadString(kMaxShortString);
}

std::string TBBuffer::ReadString(size_t capacity)
{
    const uint8_t n = ReadByte();
    // All n bytes are consumed even when fewer are kept, so the next field starts in the right
    // place: a length byte of 10 with capacity 6 reads 10 bytes and returns the first 6.
    const size_t keep = std::min<size_t>(n, capacity);
    if (const uint8_t* p = TakeInPlace(n))
        return Win1252ToText(std::string_view(reinterpret_cast<const char*>(p), keep));
    std::string bytes;
    bytes.reserve(n);
    for (uint8_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(ReadByte());
        if (bytes.size() < capacity)
            bytes += c;
    }
    return Win1252ToText(bytes);
}

void TBBuffer::CloseRead()
{
    if (m_mode == Mode::ReadMemory) {
        m_memory.clear();
        m_view = nullptr;
        m_viewSize = 0;
        m_mode = Mode::Closed;
        return;
    }
    CloseFile();
}

void TBBuffer::OpenWrite(IByteSink& sink)
{
    Drop();
    m_sink = &sink;
    m_mode = Mode::WriteSink;
    // A nonzero m_writeEnd is what lets the inline writers work; while it is 0 (memory writing or
    // closed), every inline test fails and each write goes to WriteSlow.
    m_writeEnd = kBBufferBlockSize;
    m_position = 0;
    m_done = 0;
}

void TBBuffer::OpenWriteMemory()
{
    Drop();
    m_memory.clear();
    m_mode = Mode::WriteMemory;
    m_done = 0;
}

bool TBBuffer::Put(size_t from, size_t n)
{
    return m_sink->Write(m_buffer.data() + from, n);
}

void TBBuffer::Flush()
{
    if (m_position == 0)
        return;
    size_t n = static_cast<size_t>(m_position);
    m_position = 0;
    bool injected = false;
    // Every byte before these went through the buffer and was handed on.
    const int64_t written = m_done;
    m_done += static_cast<int64_t>(n);
    // Test hook: with m_failAfter 50000, 32000 bytes written and 32000 waiting, only 18000 reach
    // the sink before the write is aborted with ENOSPC.
    if (m_failAfter >= 0 && written + static_cast<int64_t>(n) > m_failAfter) {
        n = static_cast<size_t>(m_failAfter - written);
        injected = true;
    }
    bool ok = true;
    size_t from = 0;
    // Test hook: with m_stopAfter 40000 and 32000 bytes written, the first 8000 of the block are
    // put, then stop runs; m_stopAfter is reset so it fires once, and if stop left the stream no
    // longer writing into the sink, the write ends here.
    if (m_stopAfter >= written && written + static_cast<int64_t>(n) >= m_stopAfter) {
        from = static_cast<size_t>(m_stopAfter - written);
        m_stopAfter = -1;
        ok = Put(0, from);
        if (ok && m_stop)
            m_stop();
        if (m_mode != Mode::WriteSink)
            throw EInOutError("Write stopped");
    }
    ok = ok && Put(from, n - from);
    if (injected || !ok) {
        // The reference is taken first because AbortWrite clears m_sink.
        const IByteSink& sink = *m_sink;
        AbortWrite();
        throw sink.WriteRefusal(injected ? ENOSPC : sink.Error());
    }
}

void TBBuffer::WriteSlow(const uint8_t* bytes, size_t n)
{
    if (m_mode == Mode::WriteMemory) {
        if (n > 0)
            m_memory.insert(m_memory.end(), bytes, bytes + n);
        m_done += static_cast<int64_t>(n);
        return;
    }
    if (m_mode != Mode::WriteSink)
        throw EInOutError("Stream not open for writing");
    while (n > 0) {
        // Each part fills at most the room left in the block, so a long write flushes once per
        // block filled.
        const size_t part = std::min(n, static_cast<size_t>(kBBufferBlockSize - m_position));
        std::memcpy(m_buffer.data() + m_position, bytes, part);
        m_position += static_cast<int32_t>(part);
        bytes += part;
        n -= part;
        // The block goes on as soon as it is full, in the middle of a value
        // too: a refusal is thrown by the write that filled it.
        if (m_position == kBBufferBlockSize)
            Flush();
    }
}

void TBBuffer::WriteString(std::string_view utf8)
{
    std::string converted;
    std::string_view bytes = utf8;
    if (!IsAscii(utf8)) {
        converted = ToWin1252(utf8);
        bytes = converted;
    }
    if (bytes.size() > kMaxShortString)
        throw ERangeError("String longer than 255 characters");
    const auto n = static_cast<int32_t>(bytes.size());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // The test is strict so the inline path never fills the block: at position 31990, a 9-byte
    // string needs 10 bytes, 32000 is not below 32000, and it takes the slow path that flushes.
    if (m_position + 1 + n < m_writeEnd) {
        m_buffer[static_cast<size_t>(m_position)] = static_cast<uint8_t>(n);
        if (n > 0)   // an empty view may have no data at all
            std::memcpy(m_buffer.data() + m_position + 1, p, bytes.size());
        m_position += 1 + n;
        return;
    }
    // The length byte and the text may each cross the block's end.
    WriteByte(static_cast<uint8_t>(n));
    WriteSlow(p, bytes.size());
}

void TBBuffer::WriteString(std::string_view utf8, size_t capacity)
{
    // A character takes a byte at least, and a plain ASCII one exactly one,
    // so most fields need no cut and no copy.
    if (utf8.size() <= capacity)
        WriteString(utf8);
    else if (IsAscii(utf8))
        WriteString(utf8.substr(0, capacity));
    else
        WriteString(CutToCapacity(utf8, capacity));
}

void TBBuffer::CloseWrite()
{
    // The bytes stay in m_memory for TakeBytes.
    if (m_mode == Mode::WriteMemory) {
        m_mode = Mode::Closed;
        return;
    }
    if (m_mode != Mode::WriteSink)
        return;
    // Flush throws the sink's refusal if a write failed; the stream is then already closed by
    // AbortWrite.
    Flush();
    m_sink = nullptr;
    m_writeEnd = 0;
    m_mode = Mode::Closed;
}

void TBBuffer::AbortWrite()
{
    // The dropped bytes still count in m_done, so BytesDone reads the same before and after the
    // abort.
    if (m_mode == Mode::WriteSink)
        m_done += m_position;
    m_position = 0;
    m_sink = nullptr;
    m_writeEnd = 0;
    if (m_mode == Mode::WriteSink)
        m_mode = Mode::Closed;
}

std::vector<uint8_t> TBBuffer::TakeBytes()
{
    // The bytes are moved out, so a second call does not return them again.
    return std::move(m_memory);
}


} // namespace kv
