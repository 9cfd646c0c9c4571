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
            // Every write locks its temporary file while it is open.
            int err = 0;
            switch (TryLock(fd.Get(), err)) {
            case TLockAnswer::HeldByAnother:
                return TLeftover::Busy;
            case TLockAnswer::Failed:
                errno = err;
                return TLeftover::Untold;
            case TLockAnswer::Held:
                break;
            }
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

TLockAnswer TryLock(int fd, int& err)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return TLockAnswer::Held;
        if (errno == EINTR)
            continue;
        err = errno;
        return err == EWOULDBLOCK ? TLockAnswer::HeldByAnother : TLockAnswer::Failed;
    }
}

void Unlock(int fd)
{
    (void)::flock(fd, LOCK_UN);
}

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

TBeingWritten IsBeingWritten(const TFilePlace& place)
{
    if (!place.Reached())
        return TBeingWritten::No;
    const TFd fd(::openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return TBeingWritten::No;
    int err = 0;
    switch (TryLock(fd.Get(), err)) {
    case TLockAnswer::Held:
        return TBeingWritten::No;
    case TLockAnswer::HeldByAnother:
        return TBeingWritten::Yes;
    case TLockAnswer::Failed:
        break;
    }
    return TBeingWritten::CannotTell;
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
        // Unlocked, a write would be taken for a leftover and removed by the
        // next: a file that can't be locked is not written.
        int err = 0;
        const TLockAnswer locked = TryLock(fd, err);
        if (locked == TLockAnswer::Failed) {
            if (IsNamedBy(fd, temp))
                ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            ::close(fd);
            return {-1, TLeftover::Cleared, err, true};
        }
        // Another write may have taken it for a leftover and removed it before it was locked.
        if (locked == TLockAnswer::Held && IsNamedBy(fd, temp))
            return {fd, TLeftover::Cleared, 0};
        ::close(fd);
    }
    // Something keeps turning up at the name.
    return {-1, TLeftover::Stuck, EEXIST};
}

TPrivateFolder TPrivateFolder::MakeBeside(const TFilePlace& place, const std::string& base)
{
    TPrivateFolder made;
    made.m_error = place.Reached() ? EEXIST : place.Error();
    for (int attempt = 0; attempt < 4 && place.Reached(); ++attempt) {
        const std::string ending = RandomEnding();
        if (ending.empty()) {
            made.m_error = EIO;
            break;
        }
        const TFilePlace at = place.Beside(base + "." + ending);
        if (::mkdirat(at.Folder(), at.Name().c_str(), 0700) != 0) {
            made.m_error = errno;
            if (errno == EEXIST)
                continue;
            break;
        }
        // Another may have put a folder of theirs at the name since: only one of this user's, closed to all others, serves.
        TFd fd(::openat(at.Folder(), at.Name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!fd || ::fstat(fd.Get(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            made.m_error = EEXIST;
            continue;
        }
        made.m_parent = at;
        made.m_inside = TFilePlace::Within(std::move(fd), at.Path(), TemporaryFileName(place.Name()));
        made.m_error = 0;
        break;
    }
    return made;
}

TPrivateFolder::TPrivateFolder(TPrivateFolder&& other) noexcept
    : m_parent(std::move(other.m_parent)), m_inside(std::move(other.m_inside)), m_error(other.m_error)
{
    other.m_parent = {};
    other.m_inside = {};
}

TPrivateFolder& TPrivateFolder::operator=(TPrivateFolder&& other) noexcept
{
    if (this != &other) {
        Remove();
        m_parent = std::move(other.m_parent);
        m_inside = std::move(other.m_inside);
        m_error = other.m_error;
        other.m_parent = {};
        other.m_inside = {};
    }
    return *this;
}

void TPrivateFolder::Remove()
{
    if (!m_inside.Reached())
        return;
    ::unlinkat(m_inside.Folder(), m_inside.Name().c_str(), 0);
    // Only an empty folder goes: never one another put at the name meanwhile with something in it.
    ::unlinkat(m_parent.Folder(), m_parent.Name().c_str(), AT_REMOVEDIR);
    m_inside = {};
    m_parent = {};
}

std::string TemporaryFileName(const std::string& fileName)
{
    return fileName + ".tmp";
}

} // namespace kv
