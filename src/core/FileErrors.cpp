/*
 * Turns errno failures of file operations into EInOutError values in the "Files" group, with the
 * user's arguments and, for the log, the system's words. CauseKeys maps each errno to the keys for
 * a write, a read and a look, and to a start's note that nothing can be saved. The public builders
 * choose one of these keys, or a more specific one from what the TFilePlace reports (a blocked
 * link, another user's link, a path through a link). Each builder returns the error and leaves
 * throwing it to the caller.
 */
#include "core/FileErrors.h"

#include "core/FileNames.h"
#include "core/FilePlace.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// The keys a refusal of a write, of a read and of a look take for the
// cause `err`, and what a start says where that cause keeps every save out
// of the data file's folder (none where it says nothing of the kind).
struct TCauseKeys {
    const char* Write;
    const char* Read;
    const char* Look;
    // Only EACCES/EPERM and EROFS set this; the other entries leave it null, so NothingSavedError
    // gives none for them.
    const char* NothingSaved = nullptr;
};

TCauseKeys CauseKeys(int err)
{
    // Any errno not listed, 0 among them, falls to the generic keys.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return {"NoFolder", "NotFound", "NoFolderOnTheWay"};
    case EACCES:
    case EPERM:
        return {"NoPermission", "NoReadPermission", "NoEntry", "FolderOnlyRead"};
    case ENOSPC:
    case EDQUOT:
        // A full disk says nothing about reading or looking, so those cases get the generic keys.
        return {"DiskFull", "CannotRead", "CannotLookAt"};
    case EFBIG:
        return {"FileTooLarge", "CannotRead", "CannotLookAt"};
    case EROFS:
        return {"ReadOnlyDisk", "CannotRead", "CannotLookAt", "DiskOnlyRead"};
    case EIO:
        return {"WriteIOError", "ReadIOError", "CannotLookAt"};
    case ELOOP:
        return {"CannotWrite", "CannotRead", "TooManyLinks"};
    case ENOMEM:
        return {"CannotWrite", "CannotRead", "LookNoMemory"};
    case ENAMETOOLONG:
        return {"CannotWrite", "CannotRead", "NameTooLong"};
    default:
        return {"CannotWrite", "CannotRead", "CannotLookAt"};
    }
}

} // namespace

std::string Quoted(const std::string& what, const std::string& name)
{
    return what + " \"" + name + "\"";
}

std::string WithReason(const std::string& detail, int err)
{
    // With err 0 there is no system reason, so the detail stands alone.
    return err == 0 ? detail : detail + ": " + std::strerror(err);
}

EInOutError FileWriteError(const TFilePlace& place, int err, const std::string& detail)
{
    const std::string full = WithReason(detail, err);
    // A link that was not followed outranks the errno.
    if (!place.BlockedBy().empty())
        return EInOutError("Files", "LinkNotFollowed", {place.Chosen(), place.BlockedBy(), UserName(place.BlockedByOwner())},
                           full);
    // Through a link, the folder that refused is the one the link leads to: it is named.
    if (place.ThroughLink()) {
        // Only a missing or forbidden folder names the folder the link led to; other causes fall
        // through to the keys for the chosen name.
        switch (err) {
        case ENOENT:
        case ENOTDIR:
            return EInOutError("Files", "NoFolderVia", {place.Chosen(), place.FolderPath()}, full);
        case EACCES:
        case EPERM:
            return EInOutError("Files", "NoPermissionVia", {place.Chosen(), place.FolderPath()}, full);
        default:
            break;
        }
    }
    // Names the file the user chose, never the path actually written.
    return FileWriteError(place.Chosen(), err, detail);
}

EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail)
{
    return EInOutError("Files", CauseKeys(err).Write, {fileName}, WithReason(detail, err));
}

std::optional<EInOutError> NothingSavedError(const std::string& fileName, int err)
{
    const char* key = CauseKeys(err).NothingSaved;
    // Causes other than a forbidden folder or a read-only disk add nothing at a start.
    if (!key)
        return std::nullopt;
    return EInOutError("Files", key, {fileName},
                       WithReason(Quoted("Nothing can be saved in the folder of", fileName), err));
}

EInOutError LockError(const std::string& fileName, int err, bool openForWriting)
{
    const char* key = "CannotLock";
    switch (err) {
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
        key = "NoLocks";
        break;
    case EBADF:
        // A share that locks only files open for writing; open so, it is a failure like any other.
        if (!openForWriting)
            key = "LockNeedsWrite";
        break;
    default:
        break;
    }
    // The user's argument is the plain path, while the log keeps the name as given.
    return EInOutError("Files", key, {PlainPath(fileName)}, WithReason(Quoted("Cannot lock", fileName), err));
}

EInOutError ReplacedError(const TFilePlace& place, const struct stat* seen, const std::string& setAside)
{
    const std::string detail = Quoted("Not replacing", place.Path()) + ": another file stands there since it was read";
    // The file in the way is named where it stands, not by the user's link to it: that is the one to move.
    const std::string where = PlainPath(place.Path());
    struct stat st {};
    if (seen)
        st = *seen;
    // Another user is named only when the file's owner is known, either from `seen` or from a
    // successful look, and differs from the effective uid. If the look fails, nobody is named.
    const bool byUser = (seen || LookAgain(place, st) == 0) && st.st_uid != ::geteuid();
    // A file that was set aside meanwhile gets keys that also say where it now is.
    if (!setAside.empty()) {
        const std::string aside = PlainPath(setAside);
        if (byUser)
            return EInOutError("Files", "ReplacedSetAsideByUser", {where, UserName(st.st_uid), aside}, detail);
        return EInOutError("Files", "ReplacedSetAside", {where, aside}, detail);
    }
    if (byUser)
        return EInOutError("Files", "ReplacedSinceReadByUser", {where, UserName(st.st_uid)}, detail);
    return EInOutError("Files", "ReplacedSinceRead", {where}, detail);
}

EInOutError FolderListError(const std::string& fileName, const std::string& folder, int err)
{
    const std::string at = PlainPath(folder);
    // The message gets both the file searched for and the folder; the log names the folder.
    return EInOutError("Files", CauseKeys(err).Look, {fileName, at}, WithReason(Quoted("Cannot list", at), err));
}

EInOutError RenameError(const TFilePlace& from, const TFilePlace& to, int err)
{
    const std::string detail = "Cannot rename \"" + from.Path() + "\" to \"" + to.Path() + "\"";
    // Taken away meanwhile, from a folder that is still there.
    if (err == ENOENT && to.Reached() && !ExistsAt(from))
        return EInOutError("Files", "SourceGone", {to.Chosen(), from.Path()}, WithReason(detail, err));
    return FileWriteError(to, err, detail);
}

std::string UserName(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    // No entry, or any failure of the lookup, shows the uid as a number, e.g. "1001".
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

EInOutError FileLookError(const TFilePlace& place, int err)
{
    const std::string& name = place.Chosen();
    // Checks run in order: a link not followed on the way, then another user's link at the name,
    // then the place where the look stopped.
    if (!place.BlockedBy().empty())
        return EInOutError("Files", "LinkNotFollowed", {name, place.BlockedBy(), UserName(place.BlockedByOwner())},
                           Quoted("Not following another user's link", place.BlockedBy()));
    if (place.AtForeignLink())
        return EInOutError("Files", "ForeignLink", {PlainPath(place.Path()), UserName(place.ForeignLinkOwner())},
                           Quoted("Not following another user's link", place.Path()));
    std::string at = place.StoppedAt();
    if (at.empty())
        at = PlainPath(err == EACCES || err == EPERM ? place.FolderPath() : place.Path());
    const std::string detail = WithReason(Quoted("Cannot look at", at), err);
    return EInOutError("Files", CauseKeys(err).Look, {name, at}, detail);
}

EInOutError FileReadError(const std::string& fileName, int err, const std::string& detail)
{
    return EInOutError("Files", CauseKeys(err).Read, {fileName}, WithReason(detail, err));
}

} // namespace kv
