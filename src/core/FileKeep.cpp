#include "core/FileKeep.h"

#include "core/FileErrors.h"
#include "core/FileNames.h"
#include "core/FileRead.h"
#include "core/SafeFile.h"
#include "core/TemporaryFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {

namespace {

EInOutError TakenAwayError(const TFilePlace& from, const TFilePlace& to)
{
    return EInOutError("Files", "TakenAway", {to.Chosen(), PlainPath(from.Path())},
                       "Cannot rename \"" + from.Path() + "\": it was taken away");
}

} // namespace

void KeepBackup(const TFilePlace& file, const TFilePlace& backup, int previous)
{
    // What is kept is the file the program works on where it holds it open,
    // never whatever stands at the name at the moment of the link.
    struct stat source {};
    if (previous >= 0) {
        // The file held is there to keep: a look at it that keeps failing refuses the save.
        if (const int err = LookAtOpenAgain(previous, source); err != 0)
            throw FileLookError(file, err);
    } else if (!LookAt(file, source)) {
        return;
    }
    if (!S_ISREG(source.st_mode))
        return;
    ClearPrivateFoldersOf(backup);
    const auto isSource = [&](const TFilePlace& at) {
        struct stat st {};
        return LookAgain(at, st) == 0 && st.st_dev == source.st_dev && st.st_ino == source.st_ino;
    };
    // A file held open with no name left (or no /proc to link it from) is copied below.
    const auto linkSource = [&](const TFilePlace& to) {
        if (previous >= 0)
            return LinkOpenFile(previous, to);
        return ::linkat(file.Folder(), file.Name().c_str(), to.Folder(), to.Name().c_str(), 0);
    };
    // Linked under a name of its own first, so an older backup is replaced in
    // one step and never missing; done only when the source stands at the
    // backup's name afterwards. Where others may write the folder, that name
    // is in a folder of this user's alone, where nobody can put a file of
    // their own in its place before the rename.
    int linkError = 0;
    std::string lastFolder;   // the private folder of the last try, for the words
    const auto keepThrough = [&](TWriteSpot& spot) {
        const TFilePlace& temp = spot.Temp;
        lastFolder = spot.Private() ? spot.Own.Path() : std::string();
        ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        if (linkSource(temp) != 0) {
            linkError = errno;
            return linkError == EEXIST ? TTry::Again : TTry::GiveUp;
        }
        if (!isSource(temp))
            return TTry::Again;  // taken meanwhile: what stands there is not ours to remove
        spot.Own.Claim(source);
        if (::renameat(temp.Folder(), temp.Name().c_str(), backup.Folder(), backup.Name().c_str()) != 0) {
            const int err = errno;
            // Taken away before the rename (another program's start clearing
            // what it took for a leftover): tried again where nobody can.
            if (err == ENOENT && !isSource(temp))
                return TTry::Again;
            if (isSource(temp))
                ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            throw FileWriteError(backup, err, Quoted("Cannot replace", backup.Path()));
        }
        // The backup may already have been this very file (a save that died
        // after this step): then the rename did nothing and the link stays.
        if (isSource(temp))
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        return isSource(backup) ? TTry::Done : TTry::Again;
    };
    constexpr int kTries = 4;
    int spotError = 0;
    if (TryInWriteSpots(backup, kTries, TSpotRule::AsTheFolderIs, keepThrough, &spotError)) {
        SyncFolder(backup);
        return;
    }
    // No folder of the user's alone could be made (an error of the disk): said as what it is.
    if (spotError != 0)
        throw FileWriteError(backup, spotError, Quoted("Cannot make a folder beside", backup.Path()));
    if (linkError == 0 || linkError == EEXIST) {
        if (!lastFolder.empty())
            throw EInOutError("Files", "FolderTakenAway", {backup.Chosen(), PlainPath(lastFolder)},
                              Quoted("Cannot replace", backup.Path()) + ": its folder was taken away");
        const TFilePlace fixed = backup.Beside(TemporaryFileName(backup.Name()));
        throw EInOutError("Files", "TakenAway", {backup.Chosen(), PlainPath(fixed.Path())},
                          Quoted("Cannot replace", backup.Path()) + ": its temporary file was taken away");
    }
    if (linkError == ENOENT && previous < 0)
        return;  // gone meanwhile: nothing to keep
    // No hard link here (another file system, or one that has none): copied,
    // as every write is, unless what stands there now is no file to keep.
    try {
        if (previous >= 0)
            CopyOpenFile(previous, backup, file.Chosen());
        else
            CopyFile(file, backup);
    } catch (const EInOutError& e) {
        if (e.Group() != "Files" || (e.Key() != "NotAFile" && e.Key() != "NotFound"))
            throw;
    }
}

void CopyFile(const TFilePlace& source, const TFilePlace& into, bool mustBeNew)
{
    const TFd in = OpenToRead(source);
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0)
        throw FileReadError(source.Chosen(), errno, Quoted("Cannot read", source.Path()));
    TSafeFile out;
    TWriteOptions options;
    options.AttributesOf = &st;
    options.MustBeNew = mustBeNew;
    out.Open(into, options);
    out.WriteFrom(in.Get(), source.Chosen());
    out.Commit();
}

bool KeepOpenFileAs(int fd, const TFilePlace& as, const std::string& name)
{
    if (LinkOpenFile(fd, as) == 0) {
        SyncFolder(as);
        return true;
    }
    if (errno == EEXIST || !as.Reached())
        return false;
    try {
        CopyOpenFile(fd, as, name, true);
    } catch (const EKorvaneError&) {
        return false;
    }
    return true;
}

bool KeepAs(const TFilePlace& source, const TFilePlace& as, TKeepHow how)
{
    struct stat st {};
    const int looked = Look(source, st);
    if (looked == ENOENT || !as.Reached())
        return false;
    // A source that could not be looked at is no source that is gone.
    if (looked != 0)
        throw FileLookError(source, looked);
    const int done = how == TKeepHow::Move
                         ? RenameNoReplace(source, as)
                         : ::linkat(source.Folder(), source.Name().c_str(), as.Folder(), as.Name().c_str(), 0);
    if (done == 0) {
        SyncFolder(as);
        if (how == TKeepHow::Move)
            SyncFolder(source);
        return true;
    }
    if (errno == EEXIST || errno == ENOENT || !S_ISREG(st.st_mode))
        return false;  // taken meanwhile, gone, or nothing that can be copied
    try {
        CopyFile(source, as);
    } catch (const EKorvaneError&) {
        return false;
    }
    if (how == TKeepHow::Move && RemoveAt(source))
        SyncFolder(source);
    return true;
}

void MoveInto(const TFilePlace& from, const TFilePlace& to, bool mustBeFree, int expected, int over)
{
    struct stat moving {};
    const bool looked = expected >= 0 ? ::fstat(expected, &moving) == 0 : LookAt(from, moving);
    if (!from.Reached() || !to.Reached())
        throw RenameError(from, to, !to.Reached() ? to.Error() : from.Error());
    // Another program's file put at `from` since it was read is never moved onto `to`.
    if (expected >= 0) {
        int err = 0;
        switch (WhatStands(expected, from, err)) {
        case TStands::Same:
            break;
        case TStands::Nothing:
            throw RenameError(from, to, ENOENT);
        case TStands::Other:
            throw TakenAwayError(from, to);
        case TStands::Untold:
            throw FileLookError(from, err);
        }
    }
    struct stat replaced {};
    if (over >= 0 && ::fstat(over, &replaced) != 0)
        throw FileLookError(to, errno);
    // Where others may write its folder, the file is moved into a folder of
    // this user's alone first: the rename onto `to` then moves this very
    // file, never one another user renamed onto `from` just before. That
    // folder is not made where nothing can be private (a disk that keeps no
    // modes).
    TWriteSpot spot;
    if (expected >= 0 && OpenToOthers(from)) {
        spot = WriteSpotFor(to, TSpotRule::PrivateWhereItCan);
        if (spot.Error != 0)
            throw RenameError(from, to, spot.Error);
    }
    const bool sealed = spot.Private();
    if (sealed) {
        const TFilePlace& inside = spot.Own.Inside();
        if (::renameat(from.Folder(), from.Name().c_str(), inside.Folder(), inside.Name().c_str()) != 0)
            throw RenameError(from, to, errno);
        struct stat in {};
        if (LookAgain(inside, in) != 0 || !SameFile(in, moving)) {
            (void)RenameNoReplace(inside, from);
            throw TakenAwayError(from, to);
        }
    }
    const TFilePlace& source = sealed ? spot.Own.Inside() : from;
    TExchanged outcome;
    const int renamed =
        mustBeFree  ? RenameNoReplace(source, to)
        : over >= 0 ? RenameOverHeld(
                          source, expected, to,
                          [&](const TFilePlace&, const struct stat& at) { return SameFile(at, replaced); }, sealed,
                          &outcome)
                    : ::renameat(source.Folder(), source.Name().c_str(), to.Folder(), to.Name().c_str());
    // A file that did not go stays where it was, or, where that name was
    // taken meanwhile, in its private folder, where the next start finds it.
    if (renamed != 0 && sealed) {
        const int err = errno;
        if (RenameNoReplace(spot.Own.Inside(), from) != 0)
            spot.Own.Leave();
        errno = err;
    }
    if (renamed != 0 && mustBeFree && errno == EEXIST)
        throw EInOutError("Files", "MadeMeanwhile", {to.Chosen()},
                          Quoted("Not replacing", to.Path()) + ": made meanwhile by another program");
    if (renamed != 0 && over >= 0 && errno == EEXIST)
        throw ReplacedError(to, nullptr, outcome.SetAside);
    if (renamed != 0)
        throw RenameError(from, to, errno);
    // Done only when the file looked at is the one that stands at the name now.
    struct stat now {};
    if (looked && (!LookAt(to, now) || now.st_dev != moving.st_dev || now.st_ino != moving.st_ino))
        throw TakenAwayError(from, to);
    SyncFolder(to);
    if (from.Folder() != to.Folder())
        SyncFolder(from);
}

} // namespace kv
