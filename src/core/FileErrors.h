#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#include "core/Errors.h"

namespace kv {

class TFilePlace;

// Why `place` could not be written, as the user reads it: keyed by the
// cause (errno `err`), naming the file the user chose, never the temporary
// one (and the folder that refused, when a link led there); `detail` (the
// system's words) stays for the log.
EInOutError FileWriteError(const TFilePlace& place, int err, const std::string& detail);
EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail);
// Why `from` could not be renamed to `to`, as the user reads it; a `from`
// that is gone is said so, not taken for a missing folder.
EInOutError RenameError(const TFilePlace& from, const TFilePlace& to, int err);
// Why `fileName` could not be read, as the user reads it.
EInOutError FileReadError(const std::string& fileName, int err, const std::string& detail);
// Why `place` could not be reached or looked at (`err` from Look, or the
// place's own error), naming what stood in the way: the folder that can't
// be entered, another user's link on the way or at the name, the name that
// could not be looked at.
EInOutError FileLookError(const TFilePlace& place, int err);
// What a start says where nothing can be saved in the folder of the data
// file `fileName`, though it can be read (`err` of MayWriteIn: a folder the
// user may not write, a write-protected disk); none where `err` is no such
// cause.
std::optional<EInOutError> NothingSavedError(const std::string& fileName, int err);
// Why `fileName` could not be locked against a second program (`err` from
// TryLock), as the user reads it: no locks there, locks only on files open
// for writing, or a passing error.
EInOutError LockError(const std::string& fileName, int err, bool openForWriting = true);
// Why a write of `place` was refused where another file than the one read
// stands at its name now (another program's save, a rename, a copy by hand):
// naming that file where it stands and the user whose file it is, where it
// is another user's (`seen`, where given, is that file as looked at), and
// where another file put there meanwhile was set aside (`setAside`).
EInOutError ReplacedError(const TFilePlace& place, const struct stat* seen = nullptr, const std::string& setAside = {});
// Why `folder` could not be listed in the search for `fileName`.
EInOutError FolderListError(const std::string& fileName, const std::string& folder, int err);
// The user's name for a user id (the number where there is none).
std::string UserName(uid_t uid);

// `what` and the name in quotes: how the log names a file.
std::string Quoted(const std::string& what, const std::string& name);
// The system's words for the log: what failed and why.
std::string WithReason(const std::string& detail, int err);

} // namespace kv
