#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Every "/" and "\" of the text becomes "_"; nothing else changes.
std::string ReplaceSlashesInFileName(std::string_view text);

// A file name made from user text (a track, system or configuration name):
// slashes replaced as above; nullopt for a name that would not name a file
// of its own ("", "." and "..").
std::optional<std::string> SafeFileName(std::string_view text);

// The name with its extension (from the last "." after the last "/")
// replaced by `extension` (given with its dot), or with it appended when
// the name has none.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);

} // namespace kv
