#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TGMA;

// Language files: the texts of one language for translation, as a
// Windows-1252 text file with CRLF line ends, named after the language with
// the extension ".glf". The file is positional: after the header (comments
// with the table of language ids) come the language id, the group count and,
// per group in table order, the message count followed by one line per
// message, "<index>§<text>". Lines beginning with "$" are comments; numbers
// are decimal, or hexadecimal after "x" or "0x".

constexpr std::string_view kLanguageFileExtension = ".glf";
constexpr std::string_view kLanguageBackupExtension = ".bak";

// The language-id table written into every language file: the primary
// language ids that language files and the stored preferences use.
struct TLanguageIdEntry {
    int id;
    const char* name;
};
extern const std::array<TLanguageIdEntry, 55> kLanguageIdTable;

// The whole file of one language: its own texts, or the default language's
// where it has none.
std::vector<uint8_t> LanguageFileBytes(const TGMA& gma, int language);

// Writes <folder>/<language name>.glf, keeping the file it replaces as
// <language name>.bak (an older .bak is dropped). The new file is written to
// a temporary file and renamed into place, so a failed export leaves the
// language file as it was. "/" and "\" in the name become "_".
// Throws EInOutError; returns the path written.
std::string ExportLanguageFile(const TGMA& gma, int language, const std::string& folder);

// Adds one language from a file's contents. The name is given by the
// caller; the id and the texts come from the contents. A group ends at the
// next line that holds only a number (the next group's count), so a missing
// message line leaves that one message empty (it falls back to the default
// language) and shifts nothing. Lines for groups or messages outside the
// table are ignored. Returns the new language's index; throws ERangeError
// when the table holds the most languages it can (nothing added).
int LoadLanguageFromBytes(TGMA& gma, std::string_view languageName, const std::vector<uint8_t>& bytes);

// Adds one language from a file, named after the file without its
// extension. Throws EInOutError when the file can't be read (nothing added).
int LoadLanguageFile(TGMA& gma, const std::string& path);

// The language files of a folder, matched case-insensitively on the
// extension, in name order (so language indexes stay the same from one
// start to the next).
std::vector<std::string> FindLanguageFiles(const std::string& folder);

struct TLanguageFileFailure {
    std::string path;
    std::string reason;
};

// Adds one language per language file of the folder; a file that can't be
// loaded is skipped and listed in the result.
std::vector<TLanguageFileFailure> LoadLanguageFiles(TGMA& gma, const std::string& folder);

} // namespace kv
