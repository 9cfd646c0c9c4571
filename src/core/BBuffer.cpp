#include "core/BBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Errors.h"
#include "core/Win1252.h"

namespace kv {

namespace {

std::string Describe(const std::string& what, const std::string& name)
{
    return what + " \"" + name + "\": " + std::strerror(errno);
}

// Loads and stores of little-endian values; compilers make them single moves.
uint32_t LoadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t LoadLe64(const uint8_t* p)
{
    return static_cast<uint64_t>(LoadLe32(p)) | static_cast<uint64_t>(LoadLe32(p + 4)) << 32;
}

void StoreLe(uint8_t* p, uint64_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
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

// Makes the one temporary file of `target` for a save; what stops it is
// said naming `target`, and the temporary only where it is in the way.
int OpenTemporary(const std::string& temp, const std::string& target)
{
    const TMadeTemporary made = MakeTemporary(temp);
    if (made.Fd >= 0)
        return made.Fd;
    switch (made.InTheWay) {
    case TLeftover::Busy:
        throw EInOutError("Files", "BeingSaved", {target}, "\"" + target + "\" is being saved by another program");
    case TLeftover::Stuck:
        throw EInOutError("Files", "TemporaryBlocked", {target, temp},
                          "Cannot clear \"" + temp + "\": " + std::strerror(made.Error));
    case TLeftover::Cleared:
        break;
    }
    throw FileWriteError(target, made.Error, "Cannot create \"" + temp + "\"");
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

TBBuffer::TBBuffer() = default;

TBBuffer::~TBBuffer()
{
    Drop();
}

void TBBuffer::Drop()
{
    if (m_mode == Mode::WriteFile)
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
    m_file = OpenRegularFile(fileName);
    m_mode = Mode::ReadFile;
    m_target = fileName;
    m_done = 0;
    struct stat st {};
    m_size = ::fstat(fileno(m_file), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    m_fetched = 0;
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
    m_bytesRead = static_cast<int32_t>(std::fread(m_buffer.data(), 1, m_buffer.size(), m_file));
    if (m_bytesRead < kBBufferBlockSize && std::ferror(m_file))
        throw EInOutError(Describe("Cannot read", m_target));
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

void TBBuffer::OpenWrite(const std::string& fileName, const std::string& attributesOf)
{
    Drop();
    RefuseWriteProtected(fileName);
    const std::string temp = TemporaryFileName(fileName);
    const int fd = OpenTemporary(temp, fileName);
    TakeOverAttributes(fd, attributesOf.empty() ? fileName : attributesOf);
    m_file = fdopen(fd, "wb");
    if (!m_file) {
        const int err = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        throw FileWriteError(fileName, err, Describe("Cannot create", temp));
    }
    m_target = fileName;
    m_tempName = temp;
    m_mode = Mode::WriteFile;
    m_position = 0;
    m_done = 0;
    m_written = 0;
    m_startedWriting = 0;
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
    const size_t put = std::fwrite(m_buffer.data() + from, 1, n, m_file);
    m_written += static_cast<int64_t>(put);
    // The disk starts on what is written while the rest is still being put
    // together, so the closing sync has little left to wait for. Only a
    // hint: the sync at the end decides whether the file is whole.
    constexpr int64_t kStartWritingEvery = 8 << 20;
    if (m_written - m_startedWriting >= kStartWritingEvery && std::fflush(m_file) == 0) {
        ::sync_file_range(fileno(m_file), m_startedWriting, m_written - m_startedWriting, SYNC_FILE_RANGE_WRITE);
        m_startedWriting = m_written;
    }
    return put == n;
}

void TBBuffer::Flush()
{
    if (m_position == 0)
        return;
    size_t n = static_cast<size_t>(m_position);
    m_position = 0;
    bool injected = false;
    if (m_failAfter >= 0 && m_written + static_cast<int64_t>(n) > m_failAfter) {
        n = static_cast<size_t>(m_failAfter - m_written);
        injected = true;
    }
    bool ok = true;
    size_t from = 0;
    if (m_stopAfter >= m_written && m_written + static_cast<int64_t>(n) >= m_stopAfter) {
        from = static_cast<size_t>(m_stopAfter - m_written);
        m_stopAfter = -1;
        ok = Put(0, from) && std::fflush(m_file) == 0;
        if (ok && m_stop)
            m_stop();
        if (m_mode != Mode::WriteFile)
            throw EInOutError("Write of \"" + m_target + "\" stopped");
    }
    ok = ok && Put(from, n - from);
    if (injected || !ok) {
        const int err = injected ? ENOSPC : errno;
        const std::string target = m_target;
        AbortWrite();
        throw FileWriteError(target, err, "Cannot write \"" + target + "\"");
    }
}

void TBBuffer::WriteByte(uint8_t b)
{
    if (m_mode == Mode::WriteFile && m_position + 1 < kBBufferBlockSize) {
        m_buffer[static_cast<size_t>(m_position++)] = b;
        ++m_done;
        return;
    }
    if (m_mode == Mode::WriteMemory) {
        m_memory.push_back(b);
        ++m_done;
        return;
    }
    if (m_mode != Mode::WriteFile)
        throw EInOutError("Stream not open for writing");
    m_buffer[static_cast<size_t>(m_position++)] = b;
    ++m_done;
    if (m_position == kBBufferBlockSize)
        Flush();
}

template <int32_t Bytes>
void TBBuffer::WriteLe(uint64_t v)
{
    if (m_mode == Mode::WriteFile && m_position + Bytes <= kBBufferBlockSize) {
        StoreLe(m_buffer.data() + m_position, v, Bytes);
        m_position += Bytes;
        m_done += Bytes;
        if (m_position == kBBufferBlockSize)
            Flush();
        return;
    }
    for (int k = 0; k < Bytes; ++k)
        WriteByte(static_cast<uint8_t>(v >> (8 * k)));
}

void TBBuffer::WriteInteger(int32_t i)
{
    WriteLe<4>(static_cast<uint32_t>(i));
}

void TBBuffer::WriteSingle(float s)
{
    uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    WriteInteger(static_cast<int32_t>(bits));
}

void TBBuffer::WriteDouble(double d)
{
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    WriteLe<8>(v);
}

void TBBuffer::WriteBoolean(bool b)
{
    WriteByte(b ? 1 : 0);
}

void TBBuffer::WriteString(std::string_view utf8)
{
    const std::string bytes = IsAscii(utf8) ? std::string(utf8) : ToWin1252(utf8);
    if (bytes.size() > kMaxShortString)
        throw ERangeError("String longer than 255 characters");
    WriteByte(static_cast<uint8_t>(bytes.size()));
    const auto n = static_cast<int32_t>(bytes.size());
    if (m_mode == Mode::WriteFile && m_position + n <= kBBufferBlockSize) {
        std::memcpy(m_buffer.data() + m_position, bytes.data(), bytes.size());
        m_position += n;
        m_done += n;
        if (m_position == kBBufferBlockSize)
            Flush();
        return;
    }
    for (char c : bytes)
        WriteByte(static_cast<uint8_t>(c));
}

void TBBuffer::WriteString(std::string_view utf8, size_t capacity)
{
    WriteString(CutToCapacity(utf8, capacity));
}

void TBBuffer::CloseWrite()
{
    if (m_mode == Mode::WriteMemory) {
        m_mode = Mode::Closed;
        return;
    }
    if (m_mode != Mode::WriteFile)
        return;
    FinishWrite();
    ReplaceTarget();
}

void TBBuffer::FinishWrite()
{
    if (m_mode != Mode::WriteFile)
        throw EInOutError("Stream not open for writing");
    Flush();
    if (std::fflush(m_file) != 0 || ::fsync(fileno(m_file)) != 0) {
        const int err = errno;
        const std::string target = m_target;
        AbortWrite();
        throw FileWriteError(target, err, "Cannot write \"" + target + "\"");
    }
}

void TBBuffer::ReplaceTarget()
{
    if (m_mode != Mode::WriteFile)
        throw EInOutError("Stream not open for writing");
    // Renamed while still open, so no other save takes the file in between;
    // only this save's own file goes into place.
    if (!IsNamedBy(fileno(m_file), m_tempName)) {
        const std::string target = m_target;
        AbandonWrite();
        throw FileWriteError(target, EEXIST, "Cannot replace \"" + target + "\": its temporary file was taken away");
    }
    if (std::rename(m_tempName.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        const std::string target = m_target;
        AbortWrite();
        throw FileWriteError(target, err, "Cannot replace \"" + target + "\"");
    }
    m_tempName.clear();
    const int closed = std::fclose(m_file);
    const int err = errno;
    m_file = nullptr;
    m_mode = Mode::Closed;
    SyncFolder(DirectoryOf(m_target));
    if (closed != 0)
        throw FileWriteError(m_target, err, "Cannot close \"" + m_target + "\"");
}

void TBBuffer::AbortWrite()
{
    // Before the close, while the file is still ours; a file another save
    // put at the name meanwhile stays.
    if (!m_tempName.empty() && m_file && IsNamedBy(fileno(m_file), m_tempName))
        ::unlink(m_tempName.c_str());
    m_tempName.clear();
    AbandonWrite();
}

void TBBuffer::AbandonWrite()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_tempName.clear();
    m_position = 0;
    m_mode = Mode::Closed;
}

std::vector<uint8_t> TBBuffer::TakeBytes()
{
    return std::move(m_memory);
}


void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void RefuseWriteProtected(const std::string& fileName)
{
    if (IsWriteProtected(fileName))
        throw EInOutError("Files", "WriteProtected", {fileName}, "\"" + fileName + "\" is write-protected");
}

bool IsWriteProtected(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Without a write bit the file is read-only to everyone, even to a user
    // whom the system would let write it anyway (root).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail)
{
    const char* key = "CannotWrite";
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        key = "NoFolder";
        break;
    case EACCES:
    case EPERM:
        key = "NoPermission";
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        key = "DiskFull";
        break;
    case EROFS:
        key = "ReadOnlyDisk";
        break;
    default:
        break;
    }
    return EInOutError("Files", key, {fileName}, err == 0 ? detail : detail + ": " + std::strerror(err));
}

EInOutError RenameError(const std::string& from, const std::string& to, int err)
{
    const std::string detail = "Cannot rename \"" + from + "\" to \"" + to + "\"";
    struct stat st {};
    // Taken away meanwhile, from a folder that is still there.
    if (err == ENOENT && ::lstat(from.c_str(), &st) != 0 && errno == ENOENT &&
        ::stat(DirectoryOf(to).c_str(), &st) == 0)
        return EInOutError("Files", "SourceGone", {to, from}, detail + ": " + std::strerror(err));
    return FileWriteError(to, err, detail);
}

bool IsNamedBy(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

namespace {

// Clears `temp` of what a write that died left there: a file of anybody's
// that no running write holds locked, a link (never followed), a FIFO or
// anything else (never opened).
TLeftover ClearLeftover(const std::string& temp)
{
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0)
        return TLeftover::Cleared;
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            // Only the file that was found free goes; one made meanwhile stays.
            const bool same = IsNamedBy(fd, temp);
            ::close(fd);
            if (busy)
                return TLeftover::Busy;
            if (!same)
                return TLeftover::Cleared;
        }
    }
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return TLeftover::Stuck;
    return TLeftover::Cleared;
}

} // namespace

void TakeOverAttributes(int fd, const std::string& from)
{
    struct stat old {}, made {};
    if (::stat(from.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd, &made) != 0)
        return;
    mode_t mode = old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    // Before the mode: a change of group may clear bits the mode then sets.
    // Under another group than the old file's, that group gets no more of
    // the old group's rights than the new file has, yet at least what
    // everyone may: its members were everyone to the old file.
    if (made.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        const mode_t others = mode & S_IRWXO;
        const mode_t group = (made.st_mode & mode & S_IRWXG) | (others << 3);
        mode = (mode & ~S_IRWXG) | group;
    }
    (void)::fchmod(fd, mode);
}

TMadeTemporary MakeTemporary(const std::string& temp)
{
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (const TLeftover left = ClearLeftover(temp); left != TLeftover::Cleared)
            return {-1, left, errno};
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;  // made by another write meanwhile
            return {-1, TLeftover::Cleared, errno};
        }
        // A file system without locks (ENOLCK) is written unlocked.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        // Another write may have taken it for a leftover and removed it before it was locked.
        if (locked && IsNamedBy(fd, temp))
            return {fd, TLeftover::Cleared, 0};
        ::close(fd);
    }
    // Something keeps turning up at the name.
    return {-1, TLeftover::Stuck, EEXIST};
}

std::string TemporaryFileName(const std::string& fileName)
{
    return fileName + ".tmp";
}

std::FILE* OpenRegularFile(const std::string& fileName)
{
    // Non-blocking, so a FIFO without a writer opens at once and is refused.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(Describe("Cannot open", fileName));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EInOutError("Not a regular file \"" + fileName + "\"");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const std::string msg = Describe("Cannot open", fileName);
        ::close(fd);
        throw EInOutError(msg);
    }
    return f;
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName)
{
    std::FILE* f = OpenRegularFile(fileName);
    const int fd = fileno(f);
    struct stat st {};
    std::vector<uint8_t> bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.resize(static_cast<size_t>(st.st_size));
    // One buffer of the size the file has; a file that grows meanwhile is read to its end all the same.
    size_t have = 0;
    bool failed = false;
    uint8_t more[4096];
    for (;;) {
        // At the size the file had, only a small read tells whether it ends there.
        const bool full = have == bytes.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        if (full) {
            bytes.insert(bytes.end(), more, more + n);
            bytes.resize(std::max(bytes.size(), have + static_cast<size_t>(n) + 65536));
        }
        have += static_cast<size_t>(n);
    }
    const int err = errno;
    std::fclose(f);
    if (failed) {
        errno = err;
        throw EInOutError(Describe("Cannot read", fileName));
    }
    bytes.resize(have);
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes, const std::string& attributesOf)
{
    TBBuffer out;
    out.OpenWrite(fileName, attributesOf);
    try {
        for (uint8_t b : bytes)
            out.WriteByte(b);
        out.CloseWrite();
    } catch (...) {
        out.AbortWrite();
        throw;
    }
}

} // namespace kv
