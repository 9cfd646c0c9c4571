#pragma once

#include <string>
#include <string_view>

namespace kv {

// Every "/" and "\" of a name made from user text becomes "_".
std::string ReplaceSlashesInFileName(std::string_view text);

// A name from user text made safe for one folder entry: control characters
// dropped, slashes replaced; "" when what is left can't be a file name ("",
// "." or "..").
std::string SafeFileName(std::string_view text);

// The name with its extension (from the last "." after the last "/")
// replaced by `extension` (given with its dot), or with it appended when
// the name has none.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);

// A path made plain for the user, links not followed: "a/./b/../c/" as "a/c".
std::string PlainPath(const std::string& path);
// A path as a question or message names a file: absolute (a relative one
// taken from the current folder) and lexically normal (no "." or ".."
// steps, no doubled separators; links are not followed). As given where
// the current folder can't be had.
std::string AbsolutePlainPath(const std::string& path);
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string BaseNameOf(const std::string& path);
// `name` in the folder shown as `shown` ("" for the current one), as messages name it.
std::string Joined(const std::string& shown, const std::string& name);
// The folder `folder` (absolute, or taken from `from`) as a plain path.
std::string JoinedFolder(const std::string& from, const std::string& folder);

// The regular file of the folder whose name is `name` ignoring the case
// of ASCII letters (the exact name wins), as a path; "" when there is none
// or `name` is not a bare file name (empty, ".", "..", or with a slash or backslash).
std::string FindFileIgnoringCase(const std::string& folder, std::string_view name);

} // namespace kv
