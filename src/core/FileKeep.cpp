#include "core/FileKeep.h"

#include "core/FileErrors.h"
#include "core/FileLock.h"
#include "core/FileNames.h"
#include "core/FileRead.h"
#include "core/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {

namespace {

// Writes what `in` holds, from its start, into `out`, block by block.
void CopyInto(TSafeFile& out, int in, const std::string& name)
{
    std::vector<uint8_t> block(kCopyBlock);
    for (off_t at = 0;; ) {
        const ssize_t n = ::pread(in, block.data(), block.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            out.Drop();
            throw FileReadError(name, err, Quoted("Cannot read", name));
        }
        if (n == 0)
            return;
        at += n;
        if (!out.Write(block.data(), static_cast<size_t>(n)))
            out.ThrowIfFailed();
    }
}

// The open file `fd` copied into `into` as one safe file, with its mode and group.
void CopyOpenFile(int fd, const TFilePlace& into, const std::string& name)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileReadError(name, errno, Quoted("Cannot read", name));
    TSafeFile out;
    out.Open(into, &st);
    CopyInto(out, fd, name);
    out.Commit();
}

} // namespace

void KeepBackup(const TFilePlace& file, const TFilePlace& backup, int previous)
{
    // What is kept is the file the program works on where it holds it open,
    // never whatever stands at the name at the moment of the link.
    struct stat source {};
    if (previous >= 0 ? ::fstat(previous, &source) != 0 : !LookAt(file, source))
        return;
    if (!S_ISREG(source.st_mode))
        return;
    const auto isSource = [&](const TFilePlace& at) {
        struct stat st {};
        return LookAt(at, st) && st.st_dev == source.st_dev && st.st_ino == source.st_ino;
    };
    const std::string self = "/proc/self/fd/" + std::to_string(previous);
    // A file held open with no name left (or no /proc to link it from) is copied below.
    const auto linkSource = [&](const TFilePlace& to) {
        if (previous >= 0)
            return ::linkat(AT_FDCWD, self.c_str(), to.Folder(), to.Name().c_str(), AT_SYMLINK_FOLLOW);
        return ::linkat(file.Folder(), file.Name().c_str(), to.Folder(), to.Name().c_str(), 0);
    };
    const TFilePlace fixed = backup.Beside(TemporaryFileName(backup.Name()));
    // As a write's rename: another program may put a file of its own at the
    // temporary name just before the rename. The first try goes through the
    // fixed name, the others through a folder of this user's alone, where
    // nobody can; the backup is done only when the source stands at its name.
    constexpr int kTries = 4;
    int linkError = 0;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        TPrivateFolder own;
        if (attempt > 1) {
            own = TPrivateFolder::MakeBeside(backup, TemporaryFileName(backup.Name()));
            if (!own)
                break;
        }
        const TFilePlace temp = own ? own.Inside() : fixed;
        // Linked under a name of its own first, so an older backup is replaced
        // in one step and never missing.
        ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        if (linkSource(temp) != 0) {
            linkError = errno;
            if (linkError == EEXIST)
                continue;
            break;
        }
        if (!isSource(temp))
            continue;  // taken meanwhile: what stands there is not ours to remove
        if (::renameat(temp.Folder(), temp.Name().c_str(), backup.Folder(), backup.Name().c_str()) != 0) {
            const int err = errno;
            if (isSource(temp))
                ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            throw FileWriteError(backup, err, Quoted("Cannot replace", backup.Path()));
        }
        // The backup may already have been this very file (a save that died
        // after this step): then the rename did nothing and the link stays.
        if (isSource(temp))
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        if (isSource(backup)) {
            SyncFolder(backup);
            return;
        }
    }
    if (linkError == 0 || linkError == EEXIST)
        throw EInOutError("Files", "TakenAway", {backup.Chosen(), PlainPath(fixed.Path())},
                          Quoted("Cannot replace", backup.Path()) + ": its temporary file was taken away");
    if (linkError == ENOENT && previous < 0)
        return;  // gone meanwhile: nothing to keep
    // No hard link here (another file system, or one that has none): copied,
    // unless what stands there now is no file to keep.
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
    out.Open(into, &st, mustBeNew);
    CopyInto(out, in.Get(), source.Chosen());
    out.Commit();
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

void MoveInto(const TFilePlace& from, const TFilePlace& to, bool mustBeFree)
{
    struct stat moving {};
    const bool looked = LookAt(from, moving);
    if (!from.Reached() || !to.Reached())
        throw RenameError(from, to, !to.Reached() ? to.Error() : from.Error());
    const int renamed = mustBeFree ? RenameNoReplace(from, to)
                                   : ::renameat(from.Folder(), from.Name().c_str(), to.Folder(), to.Name().c_str());
    if (renamed != 0 && mustBeFree && errno == EEXIST)
        throw EInOutError("Files", "MadeMeanwhile", {to.Chosen()},
                          Quoted("Not replacing", to.Path()) + ": made meanwhile by another program");
    if (renamed != 0)
        throw RenameError(from, to, errno);
    // Done only when the file looked at is the one that stands at the name now.
    struct stat now {};
    if (looked && (!LookAt(to, now) || now.st_dev != moving.st_dev || now.st_ino != moving.st_ino))
        throw EInOutError("Files", "TakenAway", {to.Chosen(), PlainPath(from.Path())},
                          "Cannot rename \"" + from.Path() + "\": it was taken away");
    SyncFolder(to);
    if (from.Folder() != to.Folder())
        SyncFolder(from);
}

} // namespace kv
