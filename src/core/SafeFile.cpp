#include "core/SafeFile.h"

#include "core/FileErrors.h"
#include "core/FileLock.h"
#include "core/FileNames.h"
#include "core/FileRead.h"
#include "core/Wait.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// The disk is asked to start on what was written every so often, so the
// closing sync has less left to wait for.
constexpr int64_t kHandOverEvery = 8 << 20;

// Gives the new file `fd`, before it takes the place of `old`, what the
// user set on `old`: its permission bits and, where the user may set it,
// its group; only a regular file gives anything. A group the user may not
// give is passed over; a mode that can't be set is errno: the new file
// would stand open to whom the old one was not.
int TakeOverAttributes(int fd, const struct stat& old)
{
    struct stat made {};
    if (!S_ISREG(old.st_mode))
        return 0;
    if (::fstat(fd, &made) != 0)
        return errno;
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
    if (::fchmod(fd, mode) == 0)
        return 0;
    // Where the mode shows already (a disk that keeps none shows every file
    // alike), there is nothing to set.
    const int err = errno;
    return ::fstat(fd, &made) == 0 && (made.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == mode ? 0 : err;
}

// Whether the file `old` is one the user may not change (no write
// permission, or none for anybody); a write refuses to replace it. `access`
// names the very file: the name it stands at, or the descriptor it is open as.
bool IsWriteProtected(const struct stat& old, int folder, const char* access, int flags)
{
    if (!S_ISREG(old.st_mode))
        return false;
    // Without a write bit the file is read-only to everyone, even to a user
    // whom the system would let write it anyway (root).
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(folder, access, W_OK, AT_EACCESS | flags) != 0 && errno == EACCES;
}

bool IsWriteProtected(const TFilePlace& place, const struct stat& old)
{
    return IsWriteProtected(old, place.Folder(), place.Name().c_str(), AT_SYMLINK_NOFOLLOW);
}

} // namespace

bool IsWriteProtected(int fd, const struct stat& old)
{
    if (OpenFilesReachable())
        return IsWriteProtected(old, AT_FDCWD, OpenFilePath(fd).c_str(), 0);
    // Without /proc the open file can't be asked about: its owner, group and mode tell.
    if (!S_ISREG(old.st_mode))
        return false;
    return (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !MayWriteByMode(old);
}

TSafeFile::~TSafeFile()
{
    Drop();
}

void TSafeFile::Open(const std::string& target)
{
    Open(TFilePlace::Resolve(target));
}

void TSafeFile::Open(const TFilePlace& target, TWriteOptions options)
{
    Drop();
    const std::string& shown = target.Chosen();
    if (!target.Reached())
        throw FileWriteError(target, target.Error(), Quoted("Cannot reach", target.Path()));
    // The file the user works on is judged and gives mode and group, never
    // whatever another program put at the name meanwhile, which it replaces.
    const TPrevious& previous = options.Previous;
    struct stat held {};
    const bool holds = previous.Fd >= 0;
    if (holds && ::fstat(previous.Fd, &held) != 0)
        throw FileWriteError(target, errno, Quoted("Cannot look at", target.Path()));
    struct stat old {};
    const int looked = holds ? 0 : Look(target, old);
    // What could not be looked at is never replaced blind: its mode and group would be lost.
    if (looked != 0 && looked != ENOENT)
        throw FileWriteError(target, looked, Quoted("Cannot look at", target.Path()));
    const bool exists = holds || looked == 0;
    if (!holds && exists && options.MustBeNew)
        throw EInOutError("Files", "MadeMeanwhile", {shown}, Quoted("Not replacing", target.Path()) + ": it is there now");
    if (holds ? IsWriteProtected(previous.Fd, held) : exists && IsWriteProtected(target, old))
        throw EInOutError("Files", "WriteProtected", {shown}, Quoted("Write-protected", target.Path()));
    if (exists && !MayReplaceIn(target, holds ? held : old)) {
        const uid_t owner = holds ? held.st_uid : old.st_uid;
        throw EInOutError("Files", "OthersInStickyFolder", {PlainPath(target.Path()), UserName(owner)},
                          Quoted("Another user's file in a sticky folder", target.Path()));
    }
    ClearPrivateFoldersOf(target);
    // A write that may replace only the file read, or nothing, replaces
    // nothing else: where others may write the folder, its renames move its
    // own file only, and what it replaces is judged where nobody else can
    // change it.
    const bool guarded = options.MustBeNew || (previous.Only && holds);
    TWriteSpot spot;
    TMadeTemporary made;
    std::string takenAway;
    constexpr int kSpots = 4;
    for (int tried = 0; tried < kSpots; ++tried) {
        spot = WriteSpotFor(target, tried == 0 ? TSpotRule::AsTheFolderIs : TSpotRule::PrivateWhereItCan);
        if (spot.Error != 0)
            throw FileWriteError(target, spot.Error, Quoted("Cannot make a folder beside", target.Path()));
        made = MakeTemporary(spot.Temp, options.Lock);
        if (made.Fd >= 0)
            break;
        // A private folder another member renamed a folder of theirs over before the file was made in it: a new one.
        if (spot.Private() && made.InTheWay == TLeftover::Cleared && made.Error == ENOENT) {
            takenAway = spot.Own.Path();
            continue;
        }
        // A leftover no lock can tell about stays; a write that may go
        // unlocked goes through a folder of the user's alone instead.
        if (!spot.Private() && made.InTheWay == TLeftover::Untold && options.Lock == TLockNeed::WhereItCan)
            continue;
        break;
    }
    const TFilePlace temp = spot.Temp;
    if (made.Fd < 0) {
        switch (made.InTheWay) {
        case TLeftover::Busy:
            throw EInOutError("Files", "BeingSaved", {shown}, Quoted("Being saved by another program", shown));
        case TLeftover::Stuck:
            throw EInOutError("Files", "TemporaryBlocked", {shown, temp.Path()},
                              WithReason(Quoted("Cannot clear", temp.Path()), made.Error));
        case TLeftover::Untold:
            throw LockError(shown, made.Error);
        case TLeftover::Cleared:
            break;
        }
        if (!takenAway.empty())
            throw EInOutError("Files", "FolderTakenAway", {shown, PlainPath(takenAway)},
                              Quoted("Cannot create", temp.Path()) + ": its folder was taken away");
        if (made.LockFailed)
            throw LockError(shown, made.Error);
        throw FileWriteError(target, made.Error, Quoted("Cannot create", temp.Path()));
    }
    const struct stat* attributes = options.AttributesOf ? options.AttributesOf : exists ? (holds ? &held : &old) : nullptr;
    if (const int err = attributes ? TakeOverAttributes(made.Fd, *attributes) : 0; err != 0) {
        if (IsNamedBy(made.Fd, temp))
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        ::close(made.Fd);
        throw FileWriteError(target, err, Quoted("Cannot set the mode of", temp.Path()));
    }
    spot.Own.Claim(made.Fd);
    m_fd = made.Fd;
    m_error = 0;
    m_finished = false;
    m_new = !exists;
    m_place = target;
    m_temp = temp;
    m_own = std::move(spot.Own);
    m_previous = std::move(options.Previous);
    m_previous.Only = m_previous.Only && m_previous.Fd >= 0;
    m_guarded = guarded;
    m_lockNeed = options.Lock;
    m_renamed.clear();
    m_setAside.clear();
    m_hasTemp = true;
    m_written = 0;
    m_handedOver = 0;
}

bool TSafeFile::Write(const void* data, size_t n)
{
    if (m_fd < 0 && m_error == 0)
        m_error = EBADF;
    const auto* p = static_cast<const char*>(data);
    while (m_error == 0 && n > 0) {
        const ssize_t put = ::write(m_fd, p, n);
        if (put > 0) {
            p += put;
            n -= static_cast<size_t>(put);
            m_written += put;
        } else if (put == 0) {
            m_error = EIO;
        } else if (errno != EINTR) {
            m_error = errno;
        }
    }
    // Only a hint, which can't hide an error: the sync at the end decides
    // whether the file is whole.
    if (m_error == 0 && m_written - m_handedOver >= kHandOverEvery) {
        ::sync_file_range(m_fd, m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
        m_handedOver = m_written;
    }
    return m_error == 0;
}

EInOutError TSafeFile::WriteRefusal(int err) const
{
    return FileWriteError(m_place, err, Quoted("Cannot write", m_place.Chosen()));
}

void TSafeFile::ThrowIfFailed()
{
    if (m_error != 0)
        Fail(m_error, "Cannot write");
}

void TSafeFile::WriteFrom(int fd, const std::string& name)
{
    if (const int err = CopyBytes(fd, -1, [&](const char* data, size_t n) { return Write(data, n); }); err != 0) {
        Drop();
        throw FileReadError(name, err, Quoted("Cannot read", name));
    }
    ThrowIfFailed();
}

void TSafeFile::Fail(int err, const std::string& what)
{
    const TFilePlace place = m_place;
    Drop();
    throw FileWriteError(place, err, Quoted(what, place.Chosen()));
}

void TSafeFile::Finish()
{
    if (m_fd < 0)
        throw EInOutError("File not open for writing");
    if (m_finished)
        return;
    ThrowIfFailed();
    if (::fsync(m_fd) != 0)
        Fail(errno, "Cannot write");
    // A network file system says on a close what it could not write. A
    // second descriptor is closed: the first keeps the file locked until
    // it has its place.
    const int check = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (check < 0)
        Fail(errno, "Cannot write");
    if (::close(check) != 0)
        Fail(errno, "Cannot write");
    m_finished = true;
}

void TSafeFile::Commit()
{
    // Synced and its close checked before: what a close says now changes nothing.
    (void)CommitKeepingIt();
}

TFd TSafeFile::OpenTurn(bool byName, bool& forWriting) const
{
    // A description of its own, open for writing where it can be, as a share
    // wants it for an exclusive lock.
    const auto reopen = [&](int flags) {
        if (!byName)
            return ReopenOpenFile(m_previous.Fd, flags);
        TFd fd(::openat(m_place.Folder(), m_place.Name().c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {}, held {};
        if (fd && (::fstat(fd.Get(), &opened) != 0 || ::fstat(m_previous.Fd, &held) != 0 || !SameFile(opened, held)))
            fd.Reset();
        return fd;
    };
    TFd turn = reopen(O_RDWR | O_NONBLOCK);
    forWriting = static_cast<bool>(turn);
    if (!turn)
        turn = reopen(O_RDONLY | O_NONBLOCK);
    return turn;
}

TFd TSafeFile::TakeTurn()
{
    // Without /proc the file held is opened by its name. Where it no longer
    // stands there, no other save replaces it either: the rename's own check
    // refuses what stands there, and no turn is needed.
    const bool byName = !OpenFilesReachable();
    int unlooked = 0;
    if (byName && WhatStands(m_previous.Fd, m_place, unlooked) != TStands::Same)
        return TFd();
    bool forWriting = false;
    TFd turn = OpenTurn(byName, forWriting);
    if (!turn)
        Fail(errno, "Cannot lock");
    // Another write of the same file holds it only for its renames: it is waited for, about two seconds.
    constexpr TWaitBound kRenames{101, 20000};
    int err = 0;
    TLockAnswer answer = TLockAnswer::HeldByAnother;
    (void)WaitUntil(kRenames, [&] {
        answer = TryLock(turn.Get(), TLockKind::Exclusive, err);
        return answer != TLockAnswer::HeldByAnother;
    });
    if (answer == TLockAnswer::Failed)
        GiveUp(LockError(m_place.Chosen(), err, forWriting));
    if (answer == TLockAnswer::HeldByAnother) {
        const std::string& shown = m_place.Chosen();
        GiveUp(EInOutError("Files", "BeingSaved", {shown}, Quoted("Being saved by another program", shown)));
    }
    return turn;
}

bool TSafeFile::PutThereByThisWrite(const struct stat& at) const
{
    const auto file = std::make_pair(at.st_dev, at.st_ino);
    return std::find(m_renamed.begin(), m_renamed.end(), file) != m_renamed.end();
}

void TSafeFile::GiveUp(const EInOutError& why)
{
    Drop();
    throw why;
}


int TSafeFile::RenameOverPrevious(const struct stat* mine)
{
    struct stat held {};
    if (const int err = LookAtOpenAgain(m_previous.Fd, held); err != 0) {
        errno = err;
        return -1;
    }
    TExchanged outcome;
    const int renamed = RenameOverHeld(
        m_temp, m_fd, m_place,
        [&](const TFilePlace& at, const struct stat& st) {
            return HeldOrCopy(m_previous.Fd, at, st) || PutThereByThisWrite(st);
        },
        static_cast<bool>(m_own), &outcome);
    const int err = errno;
    if (renamed != 0)
        m_setAside = outcome.SetAside;
    if (outcome.Stuck) {
        // This write's file went to the name and could not be taken back: given up as after a rename of its own.
        if (mine)
            m_renamed.emplace_back(mine->st_dev, mine->st_ino);
        Fail(err == EEXIST ? EIO : err, "Cannot replace");
    }
    errno = err;
    return renamed;
}

TFd TSafeFile::CommitKeepingIt()
{
    Finish();
    const TFd turn = m_previous.Only ? TakeTurn() : TFd();
    // In a folder others may write, another program can rename a file of
    // its own onto the temporary name at any moment, also between the look
    // and the rename: what stands at the name afterwards decides.
    constexpr int kTries = 4;
    // Until a rename of this write's has put something at the name, what
    // stands there is another program's.
    bool mayReplace = !m_new;
    try {
        for (int attempt = 1;; ++attempt) {
            // Renamed while still open, so no other write takes the file in between.
            if (IsNamedBy(m_fd, m_temp)) {
                struct stat mine {};
                const bool known = ::fstat(m_fd, &mine) == 0;
                const int renamed = !mayReplace       ? RenameNoReplace(m_temp, m_place)
                                    : m_previous.Only ? RenameOverPrevious(known ? &mine : nullptr)
                                                      : ::renameat(m_temp.Folder(), m_temp.Name().c_str(),
                                                                   m_place.Folder(), m_place.Name().c_str());
                if (renamed != 0 && errno == EEXIST && !mayReplace)
                    GiveUp(MadeMeanwhileError());
                // Another program's file stands where the file read stood: it stays.
                if (renamed != 0 && errno == EEXIST && m_previous.Only)
                    GiveUp(ReplacedError(m_place, nullptr, m_setAside));
                // A temporary file taken away just before the rename is written
                // again; only a folder that is gone is a missing folder.
                struct stat folder {};
                if (renamed != 0 && (errno != ENOENT || (::fstat(m_place.Folder(), &folder) == 0 && folder.st_nlink == 0)))
                    Fail(errno, "Cannot replace");
                if (renamed == 0) {
                    mayReplace = true;
                    if (known)
                        m_renamed.emplace_back(mine.st_dev, mine.st_ino);
                    int err = 0;
                    const TStands stands = WhatStands(m_fd, m_place, err);
                    if (stands == TStands::Same)
                        break;
                    // Whether the rename put it there can't be told: given up, said as what it is.
                    if (stands == TStands::Untold)
                        Fail(err, "Cannot look at");
                    // A guarded write's rename moves its own file only: another
                    // program renamed that file onto the name since, and it stays.
                    if (stands == TStands::Other && m_guarded)
                        GiveUp(m_previous.Only ? ReplacedError(m_place, nullptr, m_setAside) : MadeMeanwhileError());
                }
            }
            if (attempt == kTries)
                FailTakenAway();
            WriteAgain();
        }
    } catch (...) {
        if (!m_renamed.empty())
            PutPreviousBack();
        throw;
    }
    m_hasTemp = false;
    SyncFolder(m_place);
    TFd kept(m_fd);
    m_fd = -1;
    Close();
    return kept;
}

EInOutError TSafeFile::MadeMeanwhileError() const
{
    return EInOutError("Files", "MadeMeanwhile", {m_place.Chosen()},
                       Quoted("Not replacing", m_place.Path()) + ": made meanwhile by another program");
}

void TSafeFile::WriteAgain()
{
    // In a folder of this user's alone: whoever took the temporary name can
    // put nothing in it, so the rename out of it moves this write's file.
    TWriteSpot spot = WriteSpotFor(m_place, TSpotRule::PrivateWhereItCan);
    if (spot.Error != 0)
        FailTakenAway();
    const TFilePlace temp = spot.Temp;
    const TMadeTemporary made = MakeTemporary(temp, m_lockNeed);
    if (made.Fd < 0)
        FailTakenAway();
    spot.Own.Claim(made.Fd);
    // The first file goes where it still has its name: only the one written again is left.
    if (IsNamedBy(m_fd, m_temp))
        ::unlinkat(m_temp.Folder(), m_temp.Name().c_str(), 0);
    struct stat was {};
    const TFd written(m_fd);
    const int64_t size = m_written;
    m_fd = made.Fd;
    m_temp = temp;
    m_own = std::move(spot.Own);
    m_error = 0;
    m_finished = false;
    m_written = 0;
    m_handedOver = 0;
    if (::fstat(written.Get(), &was) != 0)
        Fail(errno, "Cannot write");
    if (const int err = TakeOverAttributes(m_fd, was); err != 0)
        Fail(err, "Cannot set the mode of");
    if (const int err = CopyBytes(written.Get(), size, [this](const char* data, size_t n) { return Write(data, n); });
        err != 0)
        Fail(err, "Cannot write");
    Finish();
}

void TSafeFile::PutPreviousBack()
{
    if (m_previous.Fd < 0)
        return;
    // Linked from the open file itself, in a folder of this user's alone,
    // and renamed back: what another program keeps renaming onto the
    // temporary names can't come in between.
    int err = 0;
    if (WhatStands(m_previous.Fd, m_place, err) == TStands::Same)
        return;
    // Only over what this write's renames put at the name: another program's file stays.
    const auto putHere = [&](const TFilePlace&, const struct stat& at) { return PutThereByThisWrite(at); };
    const bool back = TryInWriteSpots(m_place, 4, TSpotRule::PrivateWhereItCan, [&](TWriteSpot& spot) {
        const TFilePlace& inside = spot.Temp;
        // Where it can't be linked (no /proc, no hard links), a copy of its bytes goes back.
        TFd copy;
        if (LinkOpenFile(m_previous.Fd, inside) != 0) {
            if (errno == EEXIST)
                return TTry::Again;
            try {
                copy = CopyOpenFile(m_previous.Fd, inside, m_previous.KeptAs, true);
            } catch (const EKorvaneError&) {
                return TTry::GiveUp;
            }
        }
        const int going = copy ? copy.Get() : m_previous.Fd;
        spot.Own.Claim(going);
        TExchanged outcome;
        const int renamed = RenameOverHeld(inside, going, m_place, putHere, spot.Private(), &outcome);
        if (!outcome.SetAside.empty())
            m_setAside = outcome.SetAside;
        if (renamed == 0 && IsNamedBy(going, m_place))
            return TTry::Done;
        return errno == EEXIST ? TTry::GiveUp : TTry::Again;
    });
    if (back) {
        SyncFolder(m_place);
        return;
    }
    // What stands at the name now is said as it is, looked at.
    const std::string& shown = m_place.Chosen();
    const std::string detail = Quoted("Cannot put back", m_place.Path());
    // Whose file it is, from that very look: never another's for a look that failed.
    struct stat now {};
    const TStands stands = WhatStands(m_previous.Fd, m_place, err, &now);
    if (stands == TStands::Same)
        return;
    if (stands == TStands::Untold)
        throw EInOutError("Files", "NameUntold", {shown, m_previous.KeptAs}, WithReason(detail, err));
    if (stands == TStands::Nothing)
        throw EInOutError("Files", "NameEmpty", {shown, m_previous.KeptAs}, detail + ": nothing stands there");
    if (PutThereByThisWrite(now))
        throw EInOutError("Files", "NewStands", {shown, m_previous.KeptAs}, detail + ": the new file stands there");
    // Nothing but this write's own file left its private folder: another
    // program renamed that file onto the name, and it stays.
    throw ReplacedError(m_place, &now, m_setAside);
}

void TSafeFile::FailTakenAway()
{
    const TFilePlace place = m_place;
    const std::string temp = PlainPath(place.Beside(TemporaryFileName(place.Name())).Path());
    Drop();
    throw EInOutError("Files", "TakenAway", {place.Chosen(), temp},
                      Quoted("Cannot replace", place.Chosen()) + ": its temporary file was taken away");
}

void TSafeFile::Drop()
{
    // Before the close, while the file is still ours; a file another write
    // put at the name meanwhile stays.
    if (m_fd >= 0 && m_hasTemp && IsNamedBy(m_fd, m_temp))
        ::unlinkat(m_temp.Folder(), m_temp.Name().c_str(), 0);
    Close();
}

void TSafeFile::Abandon()
{
    // A private folder stays with its file, where the next start finds it.
    m_own.Leave();
    Close();
}

void TSafeFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_own.Remove();
    m_hasTemp = false;
    m_temp = {};
    m_finished = false;
}

void RefuseWritesPastTheFileSizeLimit()
{
    // Ignored, a write past the limit fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

TFd CopyOpenFile(int fd, const TFilePlace& into, const std::string& name, bool mustBeNew)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileReadError(name, errno, Quoted("Cannot read", name));
    TSafeFile out;
    TWriteOptions options;
    options.AttributesOf = &st;
    options.MustBeNew = mustBeNew;
    out.Open(into, options);
    out.WriteFrom(fd, name);
    return out.CommitKeepingIt();
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    WriteFileBytes(TFilePlace::Resolve(fileName), bytes);
}

void WriteFileBytes(const TFilePlace& place, const std::vector<uint8_t>& bytes)
{
    TSafeFile out;
    out.Open(place);
    out.Write(bytes.data(), bytes.size());
    out.Commit();
}

} // namespace kv
