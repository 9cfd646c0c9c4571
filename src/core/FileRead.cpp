/*
 * Opens and reads files, either by plain path or through a TFilePlace, whose held folder and name
 * are opened with openat and never through a link, and compares open files byte for byte.
 * OpenToRead is the gate for places: it turns a stopped way, an unreached place, a link at the
 * name or a file that is not regular into a thrown error. Its descriptor feeds ReadFileBytes, the
 * stream openers and the comparers. StreamOf hands a descriptor over to a stream, and
 * CompareOpenFiles and SameFileBytes back HeldOrCopy, which judges whether a file standing at a
 * name may be replaced.
 */
#include "core/FileRead.h"

#include "core/FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kv {

namespace {

// Takes the descriptor over: where fdopen fails, TFd closes it on leaving scope; where it
// succeeds, it is released, and fclose of the stream is what closes it.
std::FILE* StreamOf(TFd fd, const std::string& name)
{
    std::FILE* f = ::fdopen(fd.Get(), "rb");
    if (!f)
        throw FileReadError(name, errno, Quoted("Cannot open", name));
    fd.Release();
    return f;
}

std::vector<uint8_t> ReadAll(int fd, const std::string& name)
{
    struct stat st {};
    std::vector<uint8_t> bytes;
    // A failed fstat or a size of 0 leaves the buffer empty, so every read goes through `more` and
    // the buffer grows as bytes come.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.resize(static_cast<size_t>(st.st_size));
    // One buffer of the size the file has; a file that grows meanwhile is read to its end all the same.
    size_t have = 0;
    uint8_t more[4096];
    for (;;) {
        // At the size the file had, only a small read tells whether it ends there.
        const bool full = have == bytes.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileReadError(name, errno, Quoted("Cannot read", name));
        if (n == 0)
            break;
        if (full) {
            // Growing: with 10 bytes expected and 5 more found, the insert makes 15 and the resize
            // 65551 (10 + 5 + 65536), so the next reads land straight in the buffer; the final
            // resize trims the unused room.
            bytes.insert(bytes.end(), more, more + n);
            bytes.resize(std::max(bytes.size(), have + static_cast<size_t>(n) + 65536));
        }
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

} // namespace

ssize_t ReadAt(int fd, void* to, size_t n, off_t at)
{
    for (;;) {
        const ssize_t got = ::pread(fd, to, n, at);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int CopyBytes(int fd, int64_t size, const std::function<bool(const char* data, size_t n)>& put)
{
    std::vector<char> block(kCopyBlock);
    // With size -1 the loop ends only on a zero read or when `put` says stop. A short pread is no
    // error: `at` moves by what came and the rest is asked for again; a size of 2.5 MiB reads
    // blocks of 1, 1 and 0.5 MiB.
    for (int64_t at = 0; size < 0 || at < size;) {
        const auto want = size < 0 ? block.size()
                                   : static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(block.size()), size - at));
        const ssize_t n = ReadAt(fd, block.data(), want, at);
        if (n < 0)
            return errno;
        // A zero read before `size` means the file ended sooner than told: EIO.
        if (n == 0)
            return size < 0 ? 0 : EIO;
        if (!put(block.data(), static_cast<size_t>(n)))
            return 0;
        at += n;
    }
    return 0;
}

TFd OpenToRead(const TFilePlace& place)
{
    const std::string& name = place.Chosen();
    // A way stopped by another user's link is refused first, naming that link and its owner, ahead
    // of the general unreached error.
    if (!place.BlockedBy().empty())
        throw EInOutError("Files", "LinkNotFollowed", {name, place.BlockedBy(), UserName(place.BlockedByOwner())},
                          Quoted("Cannot reach", place.Path()));
    if (!place.Reached())
        throw FileReadError(name, place.Error(), Quoted("Cannot reach", place.Path()));
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open; O_NOFOLLOW makes a link
    // at the name fail instead of being followed.
    TFd fd(::openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd) {
        // ELOOP is a link at the name only where one stands there: else it
        // is a failed open like any other, never a file that is no file.
        const int err = errno;
        struct stat there {};
        if (err != ELOOP || !LookAt(place, there) || !S_ISLNK(there.st_mode))
            throw FileReadError(name, err, Quoted("Cannot open", place.Path()));
    } else if (::fstat(fd.Get(), &st) != 0) {
        throw FileReadError(name, errno, Quoted("Cannot open", place.Path()));
    }
    // Reached with a descriptor that is no regular file, and with no descriptor at all where ELOOP
    // met a link at the name, such as another user's link that the place stands for.
    if (!fd || !S_ISREG(st.st_mode))
        throw EInOutError("Files", "NotAFile", {name}, Quoted("Not a regular file", place.Path()));
    // Blocking mode comes back so that reads wait as usual; a failing F_GETFL leaves the flags as
    // they are.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Takes the path as given, links followed, unlike the TFilePlace overload, which goes through
// OpenToRead.
std::FILE* OpenRegularFile(const std::string& fileName)
{
    // Non-blocking, so a FIFO without a writer opens at once and is refused.
    TFd fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        throw FileReadError(fileName, errno, Quoted("Cannot open", fileName));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EInOutError("Files", "NotAFile", {fileName}, Quoted("Not a regular file", fileName));
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return StreamOf(std::move(fd), fileName);
}

std::FILE* OpenRegularFile(const TFilePlace& place)
{
    return StreamOf(OpenToRead(place), place.Chosen());
}

std::FILE* ReadFromStart(int fd, const std::string& name)
{
    // The duplicate shares the open file description with `fd`, so the seek to 0 and later reads
    // through the stream move `fd`'s offset as well; closing the stream leaves `fd` open.
    TFd own(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!own || ::lseek(own.Get(), 0, SEEK_SET) != 0)
        throw FileReadError(name, errno, Quoted("Cannot read", name));
    return StreamOf(std::move(own), name);
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName)
{
    std::FILE* f = OpenRegularFile(fileName);
    // fclose runs on both paths; ReadAll reads the descriptor directly, so the stream's own buffer
    // is never filled.
    try {
        std::vector<uint8_t> bytes = ReadAll(fileno(f), fileName);
        std::fclose(f);
        return bytes;
    } catch (...) {
        std::fclose(f);
        throw;
    }
}

std::vector<uint8_t> ReadFileBytes(const TFilePlace& place)
{
    const TFd fd = OpenToRead(place);
    return ReadAll(fd.Get(), place.Chosen());
}

namespace {

// The file at `place`, open to compare; none where it can't be read.
TFd OpenToCompare(const TFilePlace& place)
{
    // Any EKorvaneError from OpenToRead becomes an empty descriptor, which the SameFileBytes
    // overloads take as not the same.
    try {
        return OpenToRead(place);
    } catch (const EKorvaneError&) {
        return TFd();
    }
}

} // namespace

TCompared CompareOpenFiles(int a, int b, int& err)
{
    struct stat sa {}, sb {};
    if (::fstat(a, &sa) != 0) {
        err = errno;
        return TCompared::FailedA;
    }
    if (::fstat(b, &sb) != 0) {
        err = errno;
        return TCompared::FailedB;
    }
    // Cheap checks come first: a file that is not regular or a size that differs decides without
    // reading, and the same device and inode means one file, so nothing is read.
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return TCompared::Different;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return TCompared::Same;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t na = ReadAt(a, ba.data(), ba.size(), at);
        if (na < 0) {
            err = errno;
            return TCompared::FailedA;
        }
        const ssize_t nb = ReadAt(b, bb.data(), bb.size(), at);
        if (nb < 0) {
            err = errno;
            return TCompared::FailedB;
        }
        // Both reads start at the same offset; a count or a byte that differs gives Different, and
        // two zero reads together mean both ended after equal bytes: Same.
        if (na != nb || std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) != 0)
            return TCompared::Different;
        if (na == 0)
            return TCompared::Same;
        at += na;
    }
}

bool SameFileBytes(int a, const TFilePlace& b)
{
    const TFd fb = OpenToCompare(b);
    int err = 0;
    // `err` is not passed on: any outcome but Same, read failures included, gives false.
    return fb && CompareOpenFiles(a, fb.Get(), err) == TCompared::Same;
}

bool SameFileBytes(const TFilePlace& a, const TFilePlace& b)
{
    const TFd fa = OpenToCompare(a);
    return fa && SameFileBytes(fa.Get(), b);
}

bool HeldOrCopy(int held, const TFilePlace& at, const struct stat& st)
{
    struct stat own {};
    // Where the held file can't be looked at, even after the retries, the answer is no.
    if (LookAtOpenAgain(held, own) != 0)
        return false;
    if (own.st_dev == st.st_dev && own.st_ino == st.st_ino)
        return true;
    // Only a regular file of the held file's size is read through: a 10-byte file set against a
    // 12-byte held file is refused without `at` being opened.
    return S_ISREG(st.st_mode) && st.st_size == own.st_size && SameFileBytes(held, at);
}

} // namespace kv
