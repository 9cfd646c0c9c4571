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

// Writes what `in` holds into `out`, block by block.
void CopyInto(TSafeFile& out, int in, const std::string& name)
{
    std::vector<uint8_t> block(kCopyBlock);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            out.Drop();
            throw FileReadError(name, err, Quoted("Cannot read", name));
        }
        if (n == 0)
            return;
        if (!out.Write(block.data(), static_cast<size_t>(n)))
            out.ThrowIfFailed();
    }
}

} // namespace

void KeepBackup(const TFilePlace& file, const TFilePlace& backup)
{
    struct stat source {};
    if (!LookAt(file, source) || !S_ISREG(source.st_mode))
        return;
    const TFilePlace temp = backup.Beside(TemporaryFileName(backup.Name()));
    // As a write's rename: another program may put a file of its own at the
    // temporary name just before the rename; the backup is done only when
    // the file linked stands at its name.
    constexpr int kTries = 4;
    for (int attempt = 1;; ++attempt) {
        // Linked under a name of its own first, so an older backup is replaced
        // in one step and never missing.
        ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        if (::linkat(file.Folder(), file.Name().c_str(), temp.Folder(), temp.Name().c_str(), 0) != 0)
            break;
        // Only a file is kept: a link put at the name meanwhile is not.
        struct stat linked {};
        if (!LookAt(temp, linked) || !S_ISREG(linked.st_mode)) {
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            return;
        }
        if (::renameat(temp.Folder(), temp.Name().c_str(), backup.Folder(), backup.Name().c_str()) != 0) {
            const int err = errno;
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            throw FileWriteError(backup, err, Quoted("Cannot replace", backup.Path()));
        }
        // The backup may already have been this very file (a save that died
        // after this step): then the rename did nothing and the link stays.
        ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        struct stat kept {};
        if (LookAt(backup, kept) && kept.st_dev == linked.st_dev && kept.st_ino == linked.st_ino) {
            SyncFolder(backup);
            return;
        }
        if (attempt == kTries)
            throw EInOutError("Files", "TakenAway", {backup.Chosen(), PlainPath(temp.Path())},
                              Quoted("Cannot replace", backup.Path()) + ": its temporary file was taken away");
    }
    if (errno == ENOENT)
        return;  // gone meanwhile: nothing to keep
    // No hard link here (another file system, or one that has none): copied,
    // unless what stands there now is no file to keep.
    try {
        CopyFile(file, backup);
    } catch (const EInOutError& e) {
        if (e.Group() != "Files" || (e.Key() != "NotAFile" && e.Key() != "NotFound"))
            throw;
    }
}

void CopyFile(const TFilePlace& source, const TFilePlace& into)
{
    const TFd in = OpenToRead(source);
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0)
        throw FileReadError(source.Chosen(), errno, Quoted("Cannot read", source.Path()));
    TSafeFile out;
    out.Open(into, &st);
    CopyInto(out, in.Get(), source.Chosen());
    out.Commit();
}

bool KeepAs(const TFilePlace& source, const TFilePlace& as, TKeepHow how)
{
    struct stat st {};
    if (!LookAt(source, st) || !as.Reached())
        return false;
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

void MoveInto(const TFilePlace& from, const TFilePlace& to)
{
    struct stat moving {};
    const bool looked = LookAt(from, moving);
    if (!from.Reached() || !to.Reached() ||
        ::renameat(from.Folder(), from.Name().c_str(), to.Folder(), to.Name().c_str()) != 0)
        throw RenameError(from, to, !to.Reached() ? to.Error() : !from.Reached() ? from.Error() : errno);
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
