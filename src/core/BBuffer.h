#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"

namespace kv {

constexpr int32_t kBBufferBlockSize = 32000;
constexpr size_t kMaxShortString = 255;

// The buffered record stream behind every binary file: little-endian, no
// padding, short strings (length byte, Windows-1252). Reading past the end
// throws EReadError. Writing goes to the target's temporary file
// (TemporaryFileName) that replaces the target only on a successful
// CloseWrite. The temporary name is fixed, so a save that died leaves at most
// one file per target, which the next save of that target replaces.
class TBBuffer {
public:
    TBBuffer();
    ~TBBuffer();
    TBBuffer(const TBBuffer&) = delete;
    TBBuffer& operator=(const TBBuffer&) = delete;

    // Reading. OpenRead throws EInOutError when the file can't be opened or
    // is not a regular file (a FIFO or a device is refused, without waiting).
    void OpenRead(const std::string& fileName);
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

    // Writing. OpenWrite throws EInOutError when the temporary file can't be
    // made, when another save of the same target is under way, or when the
    // target is write-protected. The new file keeps the old one's permission
    // bits and, where the user may set it, its group; or those of
    // `attributesOf` when given (a copy that takes the place of a lost file).
    void OpenWrite(const std::string& fileName, const std::string& attributesOf = {});
    // Collects the bytes in memory; TakeBytes returns them after CloseWrite.
    void OpenWriteMemory();
    void WriteByte(uint8_t b);
    void WriteInteger(int32_t i);
    void WriteSingle(float s);
    void WriteDouble(double d);
    void WriteBoolean(bool b);
    // Throws ERangeError, before writing anything, for more than 255 characters.
    void WriteString(std::string_view utf8);
    // A fixed-size text field: cut to `capacity` characters first.
    void WriteString(std::string_view utf8, size_t capacity);
    // Flushes, syncs and renames the temporary file over the target; throws
    // EInOutError (and leaves the old target) when any step fails.
    void CloseWrite();
    // CloseWrite in two steps, for a caller with work between them: the
    // temporary file complete and synced (it stays open, so no other save
    // takes it), then renamed over the target.
    void FinishWrite();
    void ReplaceTarget();
    // Drops a write in progress and its temporary file; the target stays as it was.
    void AbortWrite();
    // Closes the temporary file and leaves it where it is, as a crash would.
    void AbandonWrite();
    std::vector<uint8_t> TakeBytes();

    bool IsOpen() const { return m_mode != Mode::Closed; }
    // Bytes read or written since the open.
    int64_t BytesDone() const { return m_done; }
    // Bytes a reading has still before it (the file's size when it was opened,
    // less what was read): a bound for what a count read from it can ask for.
    int64_t BytesLeft() const;
    // Called as a file is read, at every block: (bytes taken from the file, its size).
    void SetReadProgress(std::function<void(int64_t, int64_t)> progress) { m_readProgress = std::move(progress); }

    // Test hook: the write fails (as on a full disk) once this many bytes
    // have gone to the file; negative disables it.
    void SetWriteFailAfter(int64_t bytes) { m_failAfter = bytes; }
    // Test hook: once this many bytes are in the file (flushed), `stop` runs
    // (a crash test kills the process there).
    void SetStopAfter(int64_t bytes, std::function<void()> stop)
    {
        m_stopAfter = bytes;
        m_stop = std::move(stop);
    }

private:
    enum class Mode { Closed, ReadFile, ReadMemory, WriteFile, WriteMemory };

    uint8_t ReadByteSlow();
    int32_t ReadIntegerSlow();
    void Refill();
    void Flush();
    // Writes n bytes of m_buffer from `from`; false when not all went out.
    bool Put(size_t from, size_t n);
    void CloseFile();
    // Closes whatever is open; a write in progress is aborted.
    void Drop();
    // The next n bytes when they lie wholly in the current block or memory
    // (and steps past them); nullptr when they must come byte by byte.
    const uint8_t* TakeInPlace(int32_t n);
    // A little-endian value of 4 or 8 bytes.
    template <int32_t Bytes>
    uint64_t ReadLe();
    template <int32_t Bytes>
    void WriteLe(uint64_t v);

    Mode m_mode = Mode::Closed;
    std::array<uint8_t, kBBufferBlockSize> m_buffer{};
    int32_t m_bytesRead = 0;   // valid bytes in m_buffer when reading
    int32_t m_position = 0;    // next byte to read (0-based) / bytes waiting to be written
    std::FILE* m_file = nullptr;
    std::string m_target;
    std::string m_tempName;
    std::vector<uint8_t> m_memory;
    const uint8_t* m_view = nullptr;  // the bytes a memory reading reads
    size_t m_viewSize = 0;
    size_t m_memoryPos = 0;
    int64_t m_size = 0;
    int64_t m_fetched = 0;   // bytes taken from the file so far
    int64_t m_done = 0;
    int64_t m_written = 0;
    int64_t m_startedWriting = 0;   // bytes handed to the disk so far
    int64_t m_failAfter = -1;
    int64_t m_stopAfter = -1;
    std::function<void()> m_stop;
    std::function<void(int64_t, int64_t)> m_readProgress;
};

// Whether `fileName` is a file the user may not change (no write permission,
// or none for anybody); a write refuses to replace it.
bool IsWriteProtected(const std::string& fileName);
// Throws "Files"/"WriteProtected" naming `fileName` when it is.
void RefuseWriteProtected(const std::string& fileName);
// Why `fileName` could not be written, as the user reads it: keyed by the
// cause (errno `err`), naming the file the user chose, never the temporary
// one; `detail` (the system's words) stays for the log.
EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail);
// Why `from` could not be renamed to `to`, as the user reads it; a `from`
// that is gone is said so, not taken for a missing folder.
EInOutError RenameError(const std::string& from, const std::string& to, int err);
// Whether the open file `fd` is the one `path` names now (the one a rename
// of `path` would move).
bool IsNamedBy(int fd, const std::string& path);
// What a write that died may leave at a temporary name, and whether it went.
enum class TLeftover {
    Cleared,  // nothing is there now
    Busy,     // a running write holds its file there locked; it stays
    Stuck,    // it could not be removed, or something keeps turning up there
};
// A temporary file made for a write of its own.
struct TMadeTemporary {
    int Fd = -1;                               // the new file, locked while open; -1 when none was made
    TLeftover InTheWay = TLeftover::Cleared;   // Busy or Stuck when a leftover stopped it
    int Error = 0;                             // errno of what failed
};
// Makes the temporary file `temp`, new, the writer's own and locked until it
// is closed. What a write that died left at the name goes first, whoever
// owns it: a file no running write holds locked, a link (never followed), a
// FIFO or anything else (never opened); a running write's file stays.
TMadeTemporary MakeTemporary(const std::string& temp);
// Gives the new file `fd`, before it takes the place of `from`, what the user
// set on `from`: its permission bits and, where the user may set it, its
// group. What can't be carried over is passed over.
void TakeOverAttributes(int fd, const std::string& from);
// The one temporary name a write of `fileName` goes through.
std::string TemporaryFileName(const std::string& fileName);
// Makes renames inside the folder durable; a folder that can't be synced is passed over.
void SyncFolder(const std::string& folder);
// Opens a file for reading; throws EInOutError when it can't, or when it is
// not a regular file (a FIFO or a device is refused at once, never waited on).
std::FILE* OpenRegularFile(const std::string& fileName);
// Reads a whole file into memory; throws EInOutError when it can't (as OpenRegularFile).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
// Writes bytes crash-safely (temporary file, fsync, rename); mode and group
// as OpenWrite gives them.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes,
                    const std::string& attributesOf = {});

} // namespace kv
