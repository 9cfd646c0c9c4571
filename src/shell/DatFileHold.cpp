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
#include "core/FileRead.h"
#include "core/SafeFile.h"
#include "core/TemporaryFiles.h"
#include "core/Wait.h"
#include "shell/DatFileParts.h"

namespace kv {

using datfile::Text;

namespace {

constexpr const char* kLockSuffix = ".lock";

// A take-over of the lock file holds the data file's folder only from its
// looks to its put-back, and whoever waits for it, about two seconds at
// most: a start, or a save whose lock file is off the name.
constexpr TWaitBound kTurn{2000, 1000};
// Where the folder can't be locked, a take-over on NFS has what stood at
// the lock file's name aside in its own folder, for a moment only.
constexpr TWaitBound kAside{2000, 1000};

// Whether a program holds a lock on the file looked at as `st` (open as
// `fd`; -1 where it can't be opened), and whose, where the system tells.
// Asked without taking a lock, so that asking keeps nobody off: the
// system's list of this computer's locks, and where the file is open, the
// lock a share keeps for another computer.
struct THolder {
    bool Held = false;
    std::optional<uid_t> User;
    // Where the system's list can't be read (/proc is not mounted), a
    // holder on this computer can't be told.
    bool Told = true;
};
THolder HolderOf(const struct stat& st, int fd = -1)
{
    THolder holder;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    holder.Told = locks != nullptr;
    if (locks) {
        char line[256];
        while (!holder.Held && std::fgets(line, sizeof line, locks)) {
            char type[16] = {}, kind[16] = {}, mode[16] = {};
            long pid = 0;
            unsigned maj = 0, min = 0;
            uintmax_t ino = 0;
            if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%ju", type, kind, mode, &pid, &maj, &min, &ino) != 7)
                continue;
            if (std::string(type) != "FLOCK" || maj != major(st.st_dev) || min != minor(st.st_dev) || ino != st.st_ino)
                continue;
            holder.Held = true;
            struct stat proc {};
            if (::stat(("/proc/" + std::to_string(pid)).c_str(), &proc) == 0)
                holder.User = proc.st_uid;
        }
        std::fclose(locks);
    }
    // An NFS client keeps a flock as a lock of the whole file on the server, which this asks.
    struct flock asked {};
    asked.l_type = F_WRLCK;
    asked.l_whence = SEEK_SET;
    if (!holder.Held && fd >= 0 && ::fcntl(fd, F_GETLK, &asked) == 0 && asked.l_type != F_UNLCK)
        holder.Held = true;
    return holder;
}

// Whether another program has taken its lock on the lock file open as `fd`
// by now: one this start made is theirs as soon as they have. Where locks
// can't be tried, the system's list of locks tells.
bool LockedByAnother(int fd)
{
    int err = 0;
    switch (TryLock(fd, TLockKind::Exclusive, err)) {
    case TLockAnswer::Held:
        return false;  // this program's until it closes the file
    case TLockAnswer::HeldByAnother:
        return true;
    case TLockAnswer::Failed:
        break;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return true;
    const THolder holder = HolderOf(st, fd);
    return holder.Held || !holder.Told;
}

// How one try to take the lock ended.
struct TAttempt {
    // Busy: another start's take-over kept the folder past the wait.
    enum class TOutcome { Held, HeldByAnother, Failed, NoLockHere, Busy } Outcome = TOutcome::Failed;
    TFd Fd;
    bool Made = false;
    bool LeftMade = false;               // it made a lock file it could not remove again
    std::optional<EInOutError> Why;      // Failed, NoLockHere: every save's refusal
    std::optional<EInOutError> Notice;   // NoLockHere: said at start, as the user may think they can save
    std::optional<uid_t> Holder;         // HeldByAnother, where the system tells
};

TAttempt Failed(EInOutError why)
{
    TAttempt a;
    a.Why = std::move(why);
    return a;
}

TAttempt NoLockHere(EInOutError why, std::optional<EInOutError> notice = std::nullopt)
{
    TAttempt a = Failed(std::move(why));
    a.Outcome = TAttempt::TOutcome::NoLockHere;
    a.Notice = std::move(notice);
    return a;
}

TAttempt Busy()
{
    TAttempt a;
    a.Outcome = TAttempt::TOutcome::Busy;
    return a;
}

TAttempt HeldByAnother(std::optional<uid_t> holder)
{
    TAttempt a;
    a.Outcome = TAttempt::TOutcome::HeldByAnother;
    a.Holder = holder;
    return a;
}

TAttempt HeldByAnother(const THolder& holder)
{
    return HeldByAnother(holder.User);
}

// Gives this user's own lock file, which the user can't open, the mode it should have.
bool OpenOwnAgain(const TFilePlace& lock, mode_t mode)
{
    // Opened as a path only: the mode changed is that file's, never what a link put at the name leads to.
    const TFd path(::openat(lock.Folder(), lock.Name().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!path || ::fstat(path.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Without /proc no mode is changed: by the name it could be another file's.
    return OpenFilesReachable() && ::chmod(OpenFilePath(path.Get()).c_str(), mode) == 0;
}

// The lock file's mode and group, as the data file gives them.
struct TLockMode {
    mode_t Mode = 0;
    std::optional<gid_t> Group;   // the data file's, where there is one
};

// Gives the user's own lock file open as `fd`, looked at as `st`, its mode
// and group; errno where the mode can't be set. A group the user may not
// give is passed over.
int SetLockMode(int fd, const struct stat& st, const TLockMode& wanted)
{
    if (wanted.Group && st.st_gid != *wanted.Group)
        (void)::fchown(fd, static_cast<uid_t>(-1), *wanted.Group);
    if ((st.st_mode & 07777) != wanted.Mode && ::fchmod(fd, wanted.Mode) != 0)
        return errno;
    return 0;
}

// Whoever may only read the data file takes no lock, which would keep off
// those who may write it: it only asks whether a program holds the data
// file now, and else reads it with every save refused (`why`).
TAttempt OnlyToRead(const TFilePlace& lock, EInOutError why, std::optional<EInOutError> notice)
{
    struct stat st {};
    const int looked = Look(lock, st);
    if (looked == ENOENT)
        return NoLockHere(std::move(why), std::move(notice));
    if (looked != 0)
        return Failed(FileLookError(lock, looked));
    if (!S_ISREG(st.st_mode))
        return NoLockHere(std::move(why), std::move(notice));
    const TOpenedToLock opened = OpenToLock(lock, TLockKind::Shared);
    if (const THolder holder = HolderOf(st, opened.Fd.Get()); holder.Held)
        return HeldByAnother(holder);
    return NoLockHere(std::move(why), std::move(notice));
}

// Whether a program holds the file looked at as `st` at `at`, opened where
// it can be, so that a share's lock for another computer is asked too.
THolder HolderAt(const TFilePlace& at, const struct stat& st)
{
    const TFd fd(::openat(at.Folder(), at.Name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return HolderOf(st, fd.Get());
}

// What a take-over moved from the lock file's name into its own folder,
// judged there, where nobody else can put anything at its name.
struct TFound {
    enum class TWhat { Stale, Held, Other, Gone, Untold } What = TWhat::Untold;
    THolder Holder;
    int Error = 0;   // Untold
};
TFound Judge(const TFilePlace& found, const struct stat& st, const struct stat& stale)
{
    TFound judged;
    judged.Holder = HolderAt(found, st);
    if (judged.Holder.Held)
        judged.What = TFound::TWhat::Held;
    else
        judged.What = SameFile(st, stale) ? TFound::TWhat::Stale : TFound::TWhat::Other;
    return judged;
}
TFound Judge(const TFilePlace& found, const struct stat& stale)
{
    TFound judged;
    struct stat st {};
    judged.Error = Look(found, st);
    if (judged.Error != 0) {
        judged.What = judged.Error == ENOENT ? TFound::TWhat::Gone : TFound::TWhat::Untold;
        return judged;
    }
    return Judge(found, st, stale);
}

// Replaces the lock file looked at as `stale`, which no program holds but
// this user can't lock (closed to them, or open to them only for reading
// where a share locks only what may be written), with one of their own, made
// in a folder of theirs alone and locked. Of several starts taking it over at
// once only one may win, and no lock file a program holds may be replaced:
// the names are exchanged, and what came out is judged in that folder, where
// nobody else can change it. Take-overs are made one at a time, each holding
// the data file's folder from its looks to its put-back, while a start that
// locks a lock file holds it shared from its open to its look at the name:
// so a take-over only moves out a lock file nobody held when it looked, and
// one killed midway leaves none of a running program's off the name. The
// start that moved out the very file it looked at, still held by nobody,
// keeps its lock file at the name without looking there again; any other
// puts back what it moved out and ends as a second program does, or looks
// again where nobody holds what it found. Where the folder can't be locked
// (NFS, a folder the user may not read), take-overs go on side by side,
// judged all the same. Where names
// can't be exchanged (NFS), what stands at the name is moved aside into the
// folder, and the name gets the new lock file only by a link, which nothing
// standing there lets through. A lock file that someone who may only read the
// data file left never keeps off those who may write it. Where the user may
// not replace it (another's file in a folder with the sticky bit), the data
// file is read with every save refused. None where the lock file is to be
// looked at anew.
std::optional<TAttempt> TakeOver(const TFilePlace& lock, const struct stat& stale, const TLockMode& wanted)
{
    const std::string shownLock = PlainPath(lock.Path());
    std::optional<TAttempt> got;
    int err = 0;
    bool again = false;
    const auto won = [&](TFd fd) {
        TAttempt held;
        held.Outcome = TAttempt::TOutcome::Held;
        held.Made = true;
        held.Fd = std::move(fd);
        got = std::move(held);
        return TTry::Done;
    };
    // A holder of what was found keeps this start off; what nobody holds is looked at anew.
    const auto lost = [&](const TFound& found) {
        if (found.What == TFound::TWhat::Held)
            got = HeldByAnother(found.Holder);
        else if (found.What == TFound::TWhat::Untold)
            got = Failed(FileLookError(lock, found.Error));
        else
            again = true;
        return TTry::GiveUp;
    };
    // What a start killed here before left goes first.
    ClearPrivateFoldersOf(lock);
    // A few tries: another start's clearing takes a new folder for a killed take-over's until its file is locked.
    constexpr int kTries = 4;
    TryInWriteSpots(lock, kTries, TSpotRule::PrivateOnly, [&](TWriteSpot& spot) {
        const TFilePlace& inside = spot.Temp;
        again = false;
        const auto cleared = [&] {
            again = true;
            return TTry::Again;
        };
        // Nothing at the name: removed; or, where the folder is not held, aside for a moment in another start's
        // take-over on NFS.
        const auto nothingThere = [&](bool turnHeld) {
            struct stat st {};
            if (!turnHeld)
                (void)WaitUntil(kAside, [&] { return Look(lock, st) != ENOENT; });
            again = true;
            return TTry::GiveUp;
        };
        TFd fd(::openat(inside.Folder(), inside.Name().c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        wanted.Mode));
        if (!fd && errno == ENOENT)
            return cleared();
        struct stat st {};
        if (!fd || ::fstat(fd.Get(), &st) != 0 || (err = SetLockMode(fd.Get(), st, wanted)) != 0) {
            err = err != 0 ? err : errno;
            return TTry::GiveUp;
        }
        spot.Own.Claim(fd.Get());
        int lockErr = 0;
        if (TryLock(fd.Get(), TLockKind::Exclusive, lockErr) != TLockAnswer::Held) {
            got = Failed(LockError(lock.Path(), lockErr));
            return TTry::GiveUp;
        }
        if (!IsNamedBy(fd.Get(), inside))
            return cleared();
        // This take-over's turn, from its looks to its put-back.
        const TFolderLock turn(lock, TLockKind::Exclusive, kTurn);
        if (turn.Busy()) {
            got = Busy();
            return TTry::GiveUp;
        }
        // A take-over another start finished meanwhile, or the old lock file's program, is left alone.
        struct stat there {};
        const int looked = Look(lock, there);
        if (looked == ENOENT)
            return nothingThere(turn.Held());
        if (looked != 0 || !SameFile(there, stale) || HolderOf(stale).Held) {
            again = true;
            return TTry::GiveUp;
        }
        // The stale lock file, still held by nobody, goes; anything else goes back.
        TFound found;
        const auto stillStale = [&](const TFilePlace& at, const struct stat& seen) {
            found = Judge(at, seen, stale);
            return found.What == TFound::TWhat::Stale;
        };
        const TExchanged done = ExchangeJudged(inside, fd.Get(), lock, stillStale);
        if (done.Error == 0) {
            // Replaced with nothing to judge: another start's clearing took it for a killed take-over's file, which
            // nobody holds.
            if (done.Replaced)
                return won(std::move(fd));
            if (done.Unjudged != 0) {
                found.What = TFound::TWhat::Untold;
                found.Error = done.Unjudged;
            }
            // What came out could not go back, and this start's lock file holds the name: one nobody held was
            // set aside, and makes no second program.
            if (done.Stuck && found.What == TFound::TWhat::Other)
                return won(std::move(fd));
            return lost(found);
        }
        errno = done.Error;
        if (errno == ENOENT)
            return IsNamedBy(fd.Get(), inside) ? nothingThere(turn.Held()) : cleared();
        if (!CanNotExchange(errno)) {
            err = errno;
            return TTry::GiveUp;
        }
        const TFilePlace aside = inside.Beside(inside.Name() + ".found");
        if (::renameat(lock.Folder(), lock.Name().c_str(), aside.Folder(), aside.Name().c_str()) != 0) {
            if (errno == ENOENT)
                return nothingThere(turn.Held());
            err = errno;
            return TTry::GiveUp;
        }
        const TFound movedOut = Judge(aside, stale);
        if (movedOut.What == TFound::TWhat::Stale) {
            // Linked by its name in this user's folder, where nobody else can put another.
            const int linked =
                ::linkat(inside.Folder(), inside.Name().c_str(), lock.Folder(), lock.Name().c_str(), 0) == 0 ? 0 : errno;
            ::unlinkat(aside.Folder(), aside.Name().c_str(), 0);
            if (linked == 0)
                return won(std::move(fd));
            // A start that found no lock file made one meanwhile: its lock file stands.
            again = linked == EEXIST;
            err = linked;
            return TTry::GiveUp;
        }
        // Back where it stood, unless something was put there meanwhile. Another's file can't be linked
        // where the system protects hard links: it goes back by a rename after a look.
        if (::linkat(aside.Folder(), aside.Name().c_str(), lock.Folder(), lock.Name().c_str(), 0) != 0 &&
            errno == EPERM)
            (void)RenameNoReplace(aside, lock);
        ::unlinkat(aside.Folder(), aside.Name().c_str(), 0);
        return lost(movedOut);
    });
    if (got)
        return got;
    if (again)
        return std::nullopt;
    if (err == EPERM || err == EACCES) {
        EInOutError inTheWay("Files", "LockFileOfUser", {shownLock, UserName(stale.st_uid)},
                             WithReason(Quoted("Cannot replace", lock.Path()), err));
        return NoLockHere(inTheWay, inTheWay);
    }
    return Failed(FileWriteError(lock, err, Quoted("Cannot replace", lock.Path())));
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
    if (data >= 0) {
        if (const int err = LookAtOpenAgain(data, held); err != 0)
            return Failed(FileLookError(dataFile, err));
    }
    const bool fromData = data >= 0 && S_ISREG(held.st_mode);
    // Named where it stands: the file to act on, not the user's link to it.
    const std::string shown = PlainPath(dataFile.Path());
    if (fromData && IsWriteProtected(data, held)) {
        const std::string detail = Quoted("Only to read", dataFile.Path());
        const EInOutError onlyRead("Files", "OnlyReadable", {shown}, detail);
        const bool forNobody = (held.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        return OnlyToRead(lock, forNobody ? EInOutError("Files", "WriteProtected", {shown}, detail) : onlyRead,
                          onlyRead);
    }
    // Another's data file in a folder with the sticky bit: this user may not
    // replace it there, so may only read it, and keeps nobody off.
    if (fromData && !MayReplaceIn(dataFile, held)) {
        const std::string owner = UserName(held.st_uid);
        const std::string detail = Quoted("Another user's file in a sticky folder", dataFile.Path());
        return OnlyToRead(lock, EInOutError("Files", "OthersInStickyFolder", {shown, owner}, detail),
                          EInOutError("Files", "OthersInStickyFolderOnlyRead", {shown, owner}, detail));
    }
    const mode_t wanted = fromData ? (held.st_mode & (kOwn | S_IRGRP | S_IWGRP)) | kOwn : kOwn | S_IRGRP | S_IWGRP;
    TLockMode lockMode{wanted, std::nullopt};
    if (fromData)
        lockMode.Group = held.st_gid;
    // Another's lock file this user can't lock, which no program holds: taken over where the folder lets it be.
    // None where it is to be looked at anew.
    const auto closedToUser = [&](const struct stat& st, int fd, EInOutError why) -> std::optional<TAttempt> {
        const THolder holder = HolderOf(st, fd);
        if (holder.Held)
            return HeldByAnother(holder);
        if (MayWriteIn(lock) != 0)
            return NoLockHere(std::move(why));
        // Never replaced where a program holding it could not be seen.
        if (!holder.Told)
            return Failed(EInOutError("Files", "HolderUntold", {PlainPath(lock.Path())},
                                      Quoted("No list of locks to ask about", lock.Path())));
        return TakeOver(lock, st, lockMode);
    };
    bool openedOwnAgain = false;
    // A few tries: a lock file removed between its open and its lock is no hold.
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Opened, locked and found at its name while no take-over has its turn: a take-over then moves out only
        // a lock file nobody holds.
        TFolderLock turn(lock, TLockKind::Shared, kTurn);
        if (turn.Busy())
            return Busy();
        TOpenedToLock opened = OpenToLock(lock, TLockKind::Exclusive, wanted);
        if (!opened.Fd) {
            const int err = opened.Error;
            if (err == ENOENT && opened.Existed)
                continue;  // there when it was made, removed before it was opened
            if (err == ELOOP)
                return notAFile();
            if (!opened.Existed) {
                // No lock file can be made where no file can: no save can be
                // made there either, and is refused as such. A folder the user
                // may write refuses no lock file for good.
                const EInOutError why = FileWriteError(dataFile, err, Quoted("Cannot make", lock.Path()));
                if (err == EROFS || err == ENOENT || ((err == EACCES || err == EPERM) && MayWriteIn(lock) != 0))
                    return NoLockHere(why);
                return Failed(FileWriteError(lock, err, Quoted("Cannot make", lock.Path())));
            }
            if (err != EACCES && err != EPERM)
                return Failed(LockError(lock.Path(), err));
            // One of this user's own that is closed to the user (made so by an earlier version) is opened up.
            if (!openedOwnAgain && OpenOwnAgain(lock, wanted)) {
                openedOwnAgain = true;
                continue;
            }
            // Another's lock file, closed to the user.
            struct stat st {};
            const int looked = Look(lock, st);
            if (looked != 0)
                return Failed(FileLookError(lock, looked));
            turn.Release();
            if (std::optional<TAttempt> got =
                    closedToUser(st, -1, FileWriteError(dataFile, err, Quoted("Cannot open", lock.Path()))))
                return std::move(*got);
            continue;
        }
        // A lock file that can't serve is not left behind by the one who
        // made it, unless another program holds it by now.
        const auto failed = [&](EInOutError why) {
            TAttempt a = Failed(std::move(why));
            a.LeftMade = opened.Made && IsNamedBy(opened.Fd.Get(), lock) && !LockedByAnother(opened.Fd.Get()) &&
                         ::unlinkat(lock.Folder(), lock.Name().c_str(), 0) != 0;
            return a;
        };
        struct stat st {};
        if (::fstat(opened.Fd.Get(), &st) != 0)
            return failed(FileLookError(lock, errno));
        if (!S_ISREG(st.st_mode))
            return notAFile();
        // The user's own lock file follows the data file; one made before the
        // first save keeps what the umask gave it, but never less than the
        // owner's reading and writing.
        if (st.st_uid == ::geteuid()) {
            const TLockMode own =
                fromData ? lockMode : TLockMode{static_cast<mode_t>((st.st_mode & 07777) | kOwn), std::nullopt};
            if (const int err = SetLockMode(opened.Fd.Get(), st, own); err != 0)
                return failed(FileWriteError(lock, err, Quoted("Cannot set the mode of", lock.Path())));
        }
        int err = 0;
        TAttempt got;
        got.Made = opened.Made;
        switch (TryLock(opened.Fd.Get(), TLockKind::Exclusive, err)) {
        case TLockAnswer::HeldByAnother:
            return HeldByAnother(HolderOf(st));
        case TLockAnswer::Failed:
            // A share that locks only what may be written, and another's lock file the user may only read.
            if (err == EBADF && !opened.ForWriting && !opened.Made) {
                turn.Release();
                if (std::optional<TAttempt> taken =
                        closedToUser(st, opened.Fd.Get(), LockError(lock.Path(), err, false)))
                    return std::move(*taken);
                continue;
            }
            return failed(LockError(lock.Path(), err, opened.ForWriting));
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

// Whether the lock file open as `fd`, gone from its name but named still,
// stands there again soon: another start's take-over on NFS that moved it
// into its own folder puts it back at once. One removed or replaced has no
// name left.
bool StandsAgain(int fd, const TFilePlace& lock)
{
    const auto named = [&] {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
    };
    return WaitUntil(kAside, [&] { return IsNamedBy(fd, lock) || !named(); }) && IsNamedBy(fd, lock);
}

// Puts this program's own lock file, open as `fd` and still locked by it,
// back at the lock file's name, which it is off: linked there where nothing
// stands, or exchanged, through a folder of the user's alone, for a file
// there that no program holds (a killed take-over's), which goes. False
// where that can't be done: no name of it is left (removed, or replaced),
// another program holds what stands there, or the disk can't link or
// exchange it; the lock is then taken anew at the name.
bool NameTakenBack(int fd, const TFilePlace& lock)
{
    constexpr int kTries = 4;
    for (int tried = 0; tried < kTries; ++tried) {
        struct stat own {};
        if (::fstat(fd, &own) != 0 || own.st_nlink == 0)
            return false;
        struct stat there {};
        const int looked = LookAgain(lock, there);
        if (looked == ENOENT) {
            if (LinkOpenFile(fd, lock) == 0 || errno == EEXIST)
                continue;  // looked at again: the own file, or another's that came meanwhile
            return false;
        }
        if (looked != 0 || !S_ISREG(there.st_mode))
            return false;
        if (SameFile(there, own))
            return true;
        if (HolderAt(lock, there).Held)
            return false;
        bool exchanged = false;
        bool given = false;
        (void)TryInWriteSpots(lock, 1, TSpotRule::PrivateOnly, [&](TWriteSpot& spot) {
            if (LinkOpenFile(fd, spot.Temp) != 0) {
                given = true;
                return TTry::GiveUp;
            }
            spot.Own.Claim(fd);
            const auto heldByNobody = [](const TFilePlace& at, const struct stat& st) {
                return S_ISREG(st.st_mode) && !HolderAt(at, st).Held;
            };
            const TExchanged done = ExchangeJudged(spot.Temp, fd, lock, heldByNobody);
            given = done.Error != 0;
            exchanged = done.Replaced || done.Stuck;
            return TTry::Done;
        });
        if (exchanged)
            return IsNamedBy(fd, lock);
        if (given)
            return false;
    }
    return false;
}

// What the start says where no save can be made in the data file's folder
// though the user may read the data file ("" where one can): a folder the
// user may not write, a write-protected disk.
std::string NothingSavedNotice(const TFilePlace& dataFile)
{
    const std::optional<EInOutError> notice = NothingSavedError(PlainPath(dataFile.Path()), MayWriteIn(dataFile));
    return notice ? ErrorSentence(*notice) : std::string();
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
    m_hadLock = false;
    m_refusal = std::move(text);
}

bool TDatFileHold::Take(const TFilePlace& dataFile, int data)
{
    m_taken = true;
    m_lock = LockPlace(dataFile);
    m_refusal.clear();
    m_notice.clear();
    m_inTheWay.clear();
    if (m_held)
        return true;
    const std::string shown = PlainPath(dataFile.Chosen());
    if (!dataFile.Reached()) {
        Refuse(FillArguments(Text("Unreachable"), {ErrorText(FileLookError(dataFile, dataFile.Error()))}));
        return false;
    }
    TAttempt got = Attempt(dataFile, data);
    m_leftMade = got.LeftMade;
    switch (got.Outcome) {
    case TAttempt::TOutcome::Held:
        m_held = std::move(got.Fd);
        m_made = got.Made;
        m_hadLock = true;
        m_notice = NothingSavedNotice(dataFile);
        return true;
    case TAttempt::TOutcome::NoLockHere:
        // Saves are refused in words, as no save can be made there; the
        // start says so, before any work is done that could not be saved.
        m_notice = got.Notice ? ErrorSentence(*got.Notice) : NothingSavedNotice(dataFile);
        // A start that ends for it says only what stands in the way and who can remove it.
        if (got.Why && got.Why->Key() == "LockFileOfUser")
            m_inTheWay = ErrorSentence(EInOutError("Files", "LockFileInTheWay", got.Why->Args(), got.Why->what()));
        return true;
    case TAttempt::TOutcome::HeldByAnother:
        if (got.Holder && *got.Holder != ::geteuid())
            m_refusal = FillArguments(Text("InUseByUser"), {shown, UserName(*got.Holder)});
        else
            m_refusal = FillArguments(Text("InUse"), {shown});
        return false;
    case TAttempt::TOutcome::Busy:
        // Never taken for free: the one taking the lock file over may be about to run.
        Refuse(FillArguments(Text("StartWhileTakingOver"), {shown, PlainPath(m_lock.Path())}));
        return false;
    case TAttempt::TOutcome::Failed:
        break;
    }
    Refuse(FillArguments(Text("HoldFailed"), {ErrorText(*got.Why), shown}));
    return false;
}

bool TDatFileHold::TakeNameBack(const TFilePlace& lock, const std::string& shown)
{
    // In turn with the take-overs: while this program holds the folder, none has its lock file out for a moment.
    const TFolderLock turn(lock, TLockKind::Exclusive, kTurn);
    if (turn.Busy())
        throw EInOutError("DatFile", "SaveWhileTakingOver", {shown, PlainPath(lock.Path())},
                          Quoted("Another start is taking over", lock.Path()));
    if (!turn.Held() && StandsAgain(m_held.Get(), lock))
        return true;
    return NameTakenBack(m_held.Get(), lock);
}

void TDatFileHold::Confirm(const TFilePlace& dataFile, int data)
{
    const TFilePlace lock = LockPlace(dataFile);
    m_lock = lock;
    int err = 0;
    m_lost = false;
    // Named where it stands: the file to act on, not the user's link to it.
    const std::string shown = PlainPath(dataFile.Path());
    const std::string shownLock = PlainPath(lock.Path());
    // A program that held a lock lost it; one that started without one (no
    // lock file could be made then) never had one to lose.
    const bool lost = m_hadLock;
    bool back = false;
    if (m_held) {
        switch (WhatStands(m_held.Get(), lock, err)) {
        case TStands::Same:
            return;
        case TStands::Untold:
            throw FileLookError(lock, err);
        case TStands::Other:
        case TStands::Nothing:
            // A lock still held is never dropped while its name can be taken back.
            back = TakeNameBack(lock, shown);
            break;
        }
    }
    if (!back) {
        m_held.Reset();
        m_made = false;
        TAttempt got = Attempt(dataFile, data);
        m_lost = got.Outcome == TAttempt::TOutcome::HeldByAnother;
        switch (got.Outcome) {
        case TAttempt::TOutcome::Held:
            break;
        case TAttempt::TOutcome::HeldByAnother: {
            const std::string detail = Quoted("Held by another program", lock.Path());
            if (got.Holder && *got.Holder != ::geteuid())
                throw EInOutError("DatFile", lost ? "HoldLostToUser" : "HeldElsewhereByUser",
                                  {shown, shownLock, UserName(*got.Holder)}, detail);
            throw EInOutError("DatFile", lost ? "HoldLost" : "HeldElsewhere", {shown, shownLock}, detail);
        }
        case TAttempt::TOutcome::Busy:
            throw EInOutError("DatFile", "SaveWhileTakingOver", {shown, shownLock},
                              Quoted("Another start is taking over", lock.Path()));
        case TAttempt::TOutcome::Failed:
        case TAttempt::TOutcome::NoLockHere:
            throw *got.Why;
        }
        // Kept from here on, whatever the save finds: no second program starts while this one refuses its save.
        m_held = std::move(got.Fd);
        m_made = got.Made;
    }
    m_hadLock = true;
    // While no lock stood, another program may have saved, or someone put a
    // file there by hand: it is never saved over. Nothing there, or a copy
    // of the very bytes read, loses nothing.
    struct stat st {};
    TStands stands = TStands::Untold;
    if (data >= 0) {
        stands = WhatStands(data, dataFile, err, &st);
    } else {
        err = LookAgain(dataFile, st);
        stands = err == ENOENT ? TStands::Nothing : err == 0 ? TStands::Other : TStands::Untold;
    }
    if (stands == TStands::Untold)
        throw FileLookError(dataFile, err);
    const bool same = stands == TStands::Nothing || stands == TStands::Same ||
                      (stands == TStands::Other && data >= 0 && HeldOrCopy(data, dataFile, st));
    if (m_taken && !same) {
        const std::string detail = Quoted("Replaced while unlocked", dataFile.Path());
        if (stands == TStands::Other && st.st_uid != ::geteuid())
            throw EInOutError("DatFile", lost ? "ChangedWhileUnlockedByUser" : "ChangedMeanwhileByUser",
                              {shown, shownLock, UserName(st.st_uid)}, detail);
        throw EInOutError("DatFile", lost ? "ChangedWhileUnlocked" : "ChangedMeanwhile", {shown, shownLock}, detail);
    }
}

bool TDatFileHold::GiveUp()
{
    bool left = m_leftMade;
    if (m_held && m_made) {
        int err = 0;
        switch (WhatStands(m_held.Get(), m_lock, err)) {
        case TStands::Same:
            left = left || (::unlinkat(m_lock.Folder(), m_lock.Name().c_str(), 0) != 0 && errno != ENOENT);
            break;
        case TStands::Untold:
            left = true;
            break;
        case TStands::Nothing:
        case TStands::Other:
            break;  // removed or replaced by another: nothing this start made stands there
        }
    }
    Release();
    return !left;
}

void TDatFileHold::Release()
{
    m_held.Reset();
    m_made = false;
    m_leftMade = false;
    m_hadLock = false;
    m_taken = false;
}

} // namespace kv
