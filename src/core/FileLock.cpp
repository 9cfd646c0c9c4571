#include "core/FileLock.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// Whether a running write holds the open file `fd` locked (every write
// locks its temporary file while it is open).
bool HeldByAWrite(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Clears `temp` of what a write that died left there: a file of anybody's
// that no running write holds locked, a link (never followed), a FIFO or
// anything else (never opened).
TLeftover ClearLeftover(const TFilePlace& temp)
{
    struct stat st {};
    if (!LookAt(temp, st))
        return TLeftover::Cleared;
    if (S_ISREG(st.st_mode)) {
        const TFd fd(::openat(temp.Folder(), temp.Name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd) {
            if (HeldByAWrite(fd.Get()))
                return TLeftover::Busy;
            // Only the file that was found free goes; one made meanwhile stays.
            if (!IsNamedBy(fd.Get(), temp))
                return TLeftover::Cleared;
        }
    }
    if (::unlinkat(temp.Folder(), temp.Name().c_str(), 0) != 0 && errno != ENOENT)
        return TLeftover::Stuck;
    return TLeftover::Cleared;
}

} // namespace

std::string RandomEnding()
{
    static constexpr char kSigns[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 6> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return {};
    std::string ending;
    for (const unsigned char b : bytes)
        ending += kSigns[b % (sizeof kSigns - 1)];
    return ending;
}

bool IsBeingWritten(const TFilePlace& place)
{
    if (!place.Reached())
        return false;
    const TFd fd(::openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    return fd && HeldByAWrite(fd.Get());
}

TMadeTemporary MakeTemporary(const TFilePlace& temp)
{
    if (!temp.Reached())
        return {-1, TLeftover::Cleared, temp.Error()};
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (const TLeftover left = ClearLeftover(temp); left != TLeftover::Cleared)
            return {-1, left, errno};
        // Readable too, so what was written can be written again (Commit).
        const int fd = ::openat(temp.Folder(), temp.Name().c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666);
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

} // namespace kv
