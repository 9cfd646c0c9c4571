#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

constexpr int32_t kBBufferBlockSize = 32000;
constexpr size_t kMaxShortString = 255;

// The buffered record stream behind every binary file: little-endian, no
// padding, short strings (length byte, Windows-1252). Reading past the end
// throws EReadError. Writing goes to a temporary file in the target's folder
// that replaces the target only on a successful CloseWrite.
class TBBuffer {
public:
    TBBuffer();
    ~TBBuffer();
    TBBuffer(const TBBuffer&) = delete;
    TBBuffer& operator=(const TBBuffer&) = delete;

    // Reading. OpenRead throws EInOutError when the file can't be opened.
    void OpenRead(const std::string& fileName);
    // Reads from bytes held in memory (records inside other data, tests).
    void OpenReadMemory(std::vector<uint8_t> bytes);
    uint8_t ReadByte();
    int32_t ReadInteger();
    float ReadSingle();
    double ReadDouble();
    bool ReadBoolean();
    std::string ReadString();
    // A fixed-size text field: keeps at most `capacity` characters.
    std::string ReadString(size_t capacity);
    // True when every byte of the file has been read.
    bool AtEnd();
    void CloseRead();

    // Writing. OpenWrite throws EInOutError when the temporary file can't be made.
    void OpenWrite(const std::string& fileName);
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
    // Drops a write in progress and its temporary file; the target stays as it was.
    void AbortWrite();
    std::vector<uint8_t> TakeBytes();

    bool IsOpen() const { return mode_ != Mode::Closed; }
    // Bytes read or written since the open.
    int64_t BytesDone() const { return done_; }

    // Test hook: the write fails (as on a full disk) once this many bytes
    // have gone to the file; negative disables it.
    void SetWriteFailAfter(int64_t bytes) { failAfter_ = bytes; }

private:
    enum class Mode { Closed, ReadFile, ReadMemory, WriteFile, WriteMemory };

    void Refill();
    void Flush();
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

    Mode mode_ = Mode::Closed;
    std::array<uint8_t, kBBufferBlockSize> buffer_{};
    int32_t bytesRead_ = 0;   // valid bytes in buffer_ when reading
    int32_t position_ = 0;    // next byte to read (0-based) / bytes waiting to be written
    std::FILE* file_ = nullptr;
    std::string target_;
    std::string tempName_;
    std::vector<uint8_t> memory_;
    size_t memoryPos_ = 0;
    int64_t done_ = 0;
    int64_t written_ = 0;
    int64_t failAfter_ = -1;
};

// The program's one stream; load and save routines may also take their own.
TBBuffer& BBuffer();

// Makes renames inside the folder durable; a folder that can't be synced is passed over.
void SyncFolder(const std::string& folder);
// Reads a whole file into memory; throws EInOutError when it can't.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
// Writes bytes crash-safely (temporary file, fsync, rename).
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);

} // namespace kv
