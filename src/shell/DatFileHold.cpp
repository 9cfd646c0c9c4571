#include "shell/DatFileHold.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FileLock.h"
#include "core/FileNames.h"
#include "core/GMA.h"

namespace kv {

namespace {

constexpr const char* kLockSuffix = ".lock";

std::string Text(const char* key)
{
    return GMA().GetMessage("DatFile", key);
}

// The user whose program holds the flock on the file open as `fd`, where
// the system tells it.
std::optional<uid_t> HolderOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return std::nullopt;
    std::optional<uid_t> holder;
    char line[256];
    while (!holder && std::fgets(line, sizeof line, locks)) {
        char type[16] = {}, kind[16] = {}, mode[16] = {};
        long pid = 0;
        unsigned maj = 0, min = 0;
        uintmax_t ino = 0;
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%ju", type, kind, mode, &pid, &maj, &min, &ino) != 7)
            continue;
        if (std::string(type) != "FLOCK" || maj != major(st.st_dev) || min != minor(st.st_dev) || ino != st.st_ino)
            continue;
        struct stat proc {};
        if (::stat(("/proc/" + std::to_string(pid)).c_str(), &proc) == 0)
            holder = proc.st_uid;
    }
    std::fclose(locks);
    return holder;
}

// How one try to take the lock ended.
struct TAttempt {
    enum class TOutcome { Held, HeldByAnother, Failed, NoLockHere } Outcome = TOutcome::Failed;
    TFd Fd;
    bool Made = false;
    std::optional<EInOutError> Why;   // Failed, NoLockHere
    std::optional<uid_t> Holder;      // HeldByAnother, where the system tells
};

TAttempt Failed(EInOutError why)
{
    TAttempt a;
    a.Why = std::move(why);
    return a;
}

// Whether the user may make files in the folder of `place`.
bool MayWriteFolder(const TFilePlace& place)
{
    return ::faccessat(AT_FDCWD, OpenFilePath(place.Folder()).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Gives this user's own lock file, which the user can't open, the mode it should have.
bool OpenOwnAgain(const TFilePlace& lock, mode_t mode)
{
    // Opened as a path only: the mode changed is that file's, never what a link put at the name leads to.
    const TFd path(::openat(lock.Folder(), lock.Name().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!path || ::fstat(path.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return ::chmod(OpenFilePath(path.Get()).c_str(), mode) == 0;
}

// One try to take the lock beside `dataFile`, open as `data` (-1: none yet).
TAttempt Attempt(const TFilePlace& dataFile, int data)
{
    const TFilePlace lock = TDatFileHold::LockPlace(dataFile);
    const std::string shownLock = PlainPath(lock.Path());
    const auto notAFile = [&] {
        return Failed(EInOutError("Files", "LockNotAFile", {shownLock}, "Not a file: \"" + lock.Path() + "\""));
    };
    // The data file's mode and group without everyone's bits, and never less
    // than its owner's reading and writing; before the first save, what a new
    // data file would get, less everyone's.
    constexpr mode_t kOwn = S_IRUSR | S_IWUSR;
    struct stat held {};
    const bool fromData = data >= 0 && ::fstat(data, &held) == 0 && S_ISREG(held.st_mode);
    const mode_t wanted = fromData ? (held.st_mode & (kOwn | S_IRGRP | S_IWGRP)) | kOwn : kOwn | S_IRGRP | S_IWGRP;
    bool openedOwnAgain = false;
    // A few tries: a lock file removed between its open and its lock is no hold.
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        TOpenedToLock opened = OpenToLock(lock, TLockKind::Exclusive, wanted);
        if (!opened.Fd) {
            const int err = opened.Error;
            if (err == ENOENT && opened.Existed)
                continue;  // there when it was made, removed before it was opened
            if (err == ELOOP)
                return notAFile();
            if (!opened.Existed) {
                // No lock file can be made where no file can: no save can be made there either, and is refused as such.
                if (err == EACCES || err == EPERM || err == EROFS || err == ENOENT) {
                    TAttempt none = Failed(FileWriteError(dataFile, err, Quoted("Cannot make", lock.Path())));
                    none.Outcome = TAttempt::TOutcome::NoLockHere;
                    return none;
                }
                return Failed(FileWriteError(lock, err, Quoted("Cannot make", lock.Path())));
            }
            if (err != EACCES && err != EPERM)
                return Failed(LockError(lock.Path(), err));
            // One of this user's own that is closed to the user (made so by an earlier version) is opened up.
            if (!openedOwnAgain && OpenOwnAgain(lock, wanted)) {
                openedOwnAgain = true;
                continue;
            }
            struct stat st {};
            const uid_t owner = LookAt(lock, st) ? st.st_uid : ::geteuid();
            // Where the user can't write anyway, the lock keeps no save off.
            if (!MayWriteFolder(lock)) {
                TAttempt none = Failed(FileWriteError(dataFile, err, Quoted("Cannot open", lock.Path())));
                none.Outcome = TAttempt::TOutcome::NoLockHere;
                return none;
            }
            return Failed(EInOutError("Files", "LockFileOfUser", {shownLock, UserName(owner)},
                                      WithReason(Quoted("Cannot open", lock.Path()), err)));
        }
        // A lock file that can't serve is not left behind by the one who made it.
        const auto dropMade = [&] {
            if (opened.Made && IsNamedBy(opened.Fd.Get(), lock))
                ::unlinkat(lock.Folder(), lock.Name().c_str(), 0);
        };
        struct stat st {};
        if (::fstat(opened.Fd.Get(), &st) != 0) {
            const int err = errno;
            dropMade();
            return Failed(FileLookError(lock, err));
        }
        if (!S_ISREG(st.st_mode))
            return notAFile();
        // The user's own lock file follows the data file; one made before the
        // first save keeps what the umask gave it, but never less than the
        // owner's reading and writing.
        if (st.st_uid == ::geteuid()) {
            if (fromData && st.st_gid != held.st_gid)
                (void)::fchown(opened.Fd.Get(), static_cast<uid_t>(-1), held.st_gid);
            const mode_t mode = fromData ? wanted : (st.st_mode & 07777) | kOwn;
            if ((st.st_mode & 07777) != mode)
                (void)::fchmod(opened.Fd.Get(), mode);
        }
        int err = 0;
        TAttempt got;
        got.Made = opened.Made;
        switch (TryLock(opened.Fd.Get(), TLockKind::Exclusive, err)) {
        case TLockAnswer::HeldByAnother:
            got.Outcome = TAttempt::TOutcome::HeldByAnother;
            got.Holder = HolderOf(opened.Fd.Get());
            return got;
        case TLockAnswer::Failed:
            dropMade();
            return Failed(LockError(lock.Path(), err, opened.ForWriting));
        case TLockAnswer::Held:
            break;
        }
        if (IsNamedBy(opened.Fd.Get(), lock)) {
            got.Outcome = TAttempt::TOutcome::Held;
            got.Fd = std::move(opened.Fd);
            return got;
        }
    }
    return Failed(LockError(lock.Path(), EAGAIN));
}

} // namespace

TFilePlace TDatFileHold::LockPlace(const TFilePlace& dataFile)
{
    return dataFile.Beside(dataFile.Name() + kLockSuffix);
}

void TDatFileHold::Refuse(std::string text)
{
    m_taken = true;
    m_held.Reset();
    m_made = false;
    m_refusal = std::move(text);
}

bool TDatFileHold::Take(const TFilePlace& dataFile, int data)
{
    m_taken = true;
    m_lock = LockPlace(dataFile);
    m_refusal.clear();
    if (m_held)
        return true;
    const std::string shown = PlainPath(dataFile.Chosen());
    if (!dataFile.Reached()) {
        Refuse(FillArguments(Text("Unreachable"), {ErrorText(FileLookError(dataFile, dataFile.Error()))}));
        return false;
    }
    TAttempt got = Attempt(dataFile, data);
    switch (got.Outcome) {
    case TAttempt::TOutcome::Held:
        m_held = std::move(got.Fd);
        m_made = got.Made;
        return true;
    case TAttempt::TOutcome::NoLockHere:
        // Saves are refused in words, as no save can be made there.
        return true;
    case TAttempt::TOutcome::HeldByAnother:
        if (got.Holder && *got.Holder != ::geteuid())
            m_refusal = FillArguments(Text("InUseByUser"), {shown, UserName(*got.Holder)});
        else
            m_refusal = FillArguments(Text("InUse"), {shown});
        return false;
    case TAttempt::TOutcome::Failed:
        break;
    }
    Refuse(FillArguments(Text("HoldFailed"), {ErrorText(*got.Why), shown}));
    return false;
}

void TDatFileHold::Confirm(const TFilePlace& dataFile, int data)
{
    const TFilePlace lock = LockPlace(dataFile);
    m_lock = lock;
    int err = 0;
    m_lost = false;
    if (m_held) {
        switch (WhatStands(m_held.Get(), lock, err)) {
        case TStands::Same:
            return;
        case TStands::Untold:
            throw FileLookError(lock, err);
        case TStands::Other:
        case TStands::Nothing:
            break;  // removed or replaced: taken anew
        }
    }
    m_held.Reset();
    m_made = false;
    const std::string shown = PlainPath(dataFile.Chosen());
    const std::string shownLock = PlainPath(lock.Path());
    TAttempt got = Attempt(dataFile, data);
    m_lost = got.Outcome == TAttempt::TOutcome::HeldByAnother;
    switch (got.Outcome) {
    case TAttempt::TOutcome::Held:
        break;
    case TAttempt::TOutcome::HeldByAnother:
        if (got.Holder && *got.Holder != ::geteuid())
            throw EInOutError("DatFile", "HoldLostToUser", {shown, shownLock, UserName(*got.Holder)},
                              Quoted("Held by another program", lock.Path()));
        throw EInOutError("DatFile", "HoldLost", {shown, shownLock}, Quoted("Held by another program", lock.Path()));
    case TAttempt::TOutcome::Failed:
    case TAttempt::TOutcome::NoLockHere:
        throw *got.Why;
    }
    // While no lock stood, another program may have saved: its file is never saved over.
    struct stat st {};
    const bool same = data >= 0 ? WhatStands(data, dataFile, err) == TStands::Same : Look(dataFile, st) == ENOENT;
    if (m_taken && !same)
        throw EInOutError("DatFile", "ChangedWhileUnlocked", {shown, shownLock},
                          Quoted("Replaced while unlocked", dataFile.Path()));
    m_held = std::move(got.Fd);
    m_made = got.Made;
}

bool TDatFileHold::GiveUp()
{
    bool left = false;
    if (m_held && m_made) {
        left = !IsNamedBy(m_held.Get(), m_lock) || ::unlinkat(m_lock.Folder(), m_lock.Name().c_str(), 0) != 0;
    }
    Release();
    return !left;
}

void TDatFileHold::Release()
{
    m_held.Reset();
    m_made = false;
    m_taken = false;
}

} // namespace kv
