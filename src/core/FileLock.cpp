/*
 * Takes advisory flock locks on open files and folders and reads their answers without ever
 * blocking. TryLock is the only call that takes a lock here; OpenToLock opens a name for locking
 * without following links, making the file on request; ProbeWrite chains a non-following Look,
 * OpenToLock and a shared TryLock to tell whether a running write holds a file; TFolderLock
 * retries TryLock under WaitUntil on a descriptor of the folder opened for itself, so releasing it
 * is just closing that descriptor.
 */
#include "core/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

TLockAnswer TryLock(int fd, TLockKind kind, int& err)
{
    // LOCK_NB makes contention come back as EWOULDBLOCK at once; any waiting is left to the
    // caller, as TFolderLock does through WaitUntil.
    const int how = (kind == TLockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(fd, how) == 0)
            return TLockAnswer::Held;
        // A signal during flock is no answer about the lock, so the try is repeated.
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

TOpenedToLock OpenToLock(const TFilePlace& place, TLockKind kind, std::optional<mode_t> makeMode)
{
    TOpenedToLock opened;
    if (!place.Reached()) {
        opened.Error = place.Error();
        return opened;
    }
    const int dir = place.Folder();
    const char* name = place.Name().c_str();
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const bool exclusive = kind == TLockKind::Exclusive;
    if (makeMode) {
        // O_EXCL makes the open fail with EEXIST when anything stands at the name, so Made is only
        // set when this very call created the file; EEXIST falls through to opening what stands
        // there.
        opened.Fd = TFd(::openat(dir, name, (exclusive ? O_RDWR : O_RDONLY) | O_CREAT | O_EXCL | kFlags, *makeMode));
        if (opened.Fd) {
            opened.Made = true;
            opened.ForWriting = exclusive;
            return opened;
        }
        if (errno != EEXIST) {
            opened.Error = errno;
            return opened;
        }
    }
    // Set before the open; reset to false below when the open says ENOENT, i.e. the file went
    // between the two calls.
    opened.Existed = true;
    if (exclusive) {
        opened.Fd = TFd(::openat(dir, name, O_RDWR | kFlags));
        opened.ForWriting = static_cast<bool>(opened.Fd);
        // A file the user may only read, or one on a read-only disk, is locked as read.
        if (!opened.Fd && errno != EACCES && errno != EPERM && errno != EROFS) {
            opened.Error = errno;
            opened.Existed = errno != ENOENT;
            return opened;
        }
    }
    // Reached for a shared lock, and for an exclusive one whose read-write open was refused by
    // permission or a read-only disk.
    if (!opened.Fd)
        opened.Fd = TFd(::openat(dir, name, O_RDONLY | kFlags));
    if (!opened.Fd) {
        opened.Error = errno;
        opened.Existed = errno != ENOENT;
    }
    return opened;
}

TFolderLock::TFolderLock(const TFilePlace& place, TLockKind kind, const TWaitBound& bound)
{
    if (place.Folder() < 0)
        return;
    // Opening "." afresh gives a new open file description; where the folder can't be opened for
    // reading, the object stays unheld with Answer Failed.
    TFd folder(::openat(place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return;
    int err = 0;
    (void)WaitUntil(bound, [&] {
        m_answer = TryLock(folder.Get(), kind, err);
        return m_answer != TLockAnswer::HeldByAnother;
    });
    // Otherwise `folder` closes at the end of the constructor, so no lock outlives it.
    if (m_answer == TLockAnswer::Held)
        m_fd = std::move(folder);
}

void TFolderLock::Release()
{
    m_fd.Reset();
    // Closing the descriptor drops the flock; the answer goes back to Failed so Held is false
    // afterwards.
    m_answer = TLockAnswer::Failed;
}

TWriteProbe ProbeWrite(const TFilePlace& place, TFd* opened)
{
    struct stat st {};
    const int looked = Look(place, st);
    // Looked at without following: a link, a folder or a FIFO at the name counts as Nothing.
    if (looked == ENOENT || (looked == 0 && !S_ISREG(st.st_mode)))
        return TWriteProbe::Nothing;
    TOpenedToLock file = OpenToLock(place, TLockKind::Shared);
    if (!file.Fd) {
        // Gone meanwhile; or not the user's to read, which no lock can tell either.
        return file.Error == ENOENT || file.Error == ELOOP ? TWriteProbe::Nothing : TWriteProbe::Free;
    }
    int err = 0;
    TWriteProbe probe = TWriteProbe::Free;
    switch (TryLock(file.Fd.Get(), TLockKind::Shared, err)) {
    case TLockAnswer::Held:
        break;  // kept until the file is closed, while the caller decides on it
    case TLockAnswer::HeldByAnother:
        probe = TWriteProbe::Busy;
        break;
    case TLockAnswer::Failed:
        file.Fd.Reset();  // closed first: a close that fails must not change what errno says
        errno = err;
        return TWriteProbe::Untold;
    }
    // Without `opened`, file.Fd closes on return and the shared lock taken above goes with it.
    if (opened)
        *opened = std::move(file.Fd);
    return probe;
}

} // namespace kv
