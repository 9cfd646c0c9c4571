/*
 * Writes and reads language files, the line-based Windows-1252 form of one language's messages
 * held in a TGMA. LanguageFileBytes builds the whole file in memory: the UTF-8 header text
 * converted line by line, then the id, the group count, and for each group its count followed by
 * "<index>§<text>" lines, every line ending in CRLF. ExportLanguageFile writes those bytes through
 * TSafeFile and keeps the file it replaces as a backup. On reading, SplitLines cuts the raw bytes
 * into views, ParseIntegerLine and ParseMessageLine classify each non-comment line, and
 * LoadLanguageFromBytes walks the lines once from front to back, adding one language and
 * translating only messages the TGMA already holds. FindLanguageFiles and LoadLanguageFiles load a
 * folder's files in name order and collect each file's failure instead of stopping.
 */
#include "core/LanguageFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <unistd.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/FileKeep.h"
#include "core/FileNames.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/SafeFile.h"
#include "core/Win1252.h"

namespace kv {

// Written line by line into the header of each file in this order, "Neutral" first and then by
// name. LoadLanguageFromBytes passes whatever number stands on the id line to AddLanguage and
// never checks it against this table.
const std::array<TLanguageIdEntry, 55> kLanguageIdTable = {{
    {0, "Neutral"},      {54, "Afrikaans"},  {28, "Albanian"},   {1, "Arabic"},
    {45, "Basque"},      {2, "Bulgarian"},   {35, "Byelorussian"}, {3, "Catalan"},
    {4, "Chinese"},      {5, "Czech"},       {6, "Danish"},      {19, "Dutch"},
    {9, "English"},      {37, "Estonian"},   {41, "Farsi"},      {11, "Finnish"},
    {12, "French"},      {7, "German"},      {8, "Greek"},       {13, "Hebrew"},
    {14, "Hungarian"},   {15, "Icelandic"},  {33, "Indonesian"}, {16, "Italian"},
    {17, "Japanese"},    {44, "Kampuchean"}, {18, "Korean"},     {43, "Laotian"},
    {38, "Latvian"},     {39, "Lithuanian"}, {47, "Macedonian"}, {40, "Maori"},
    {20, "Norwegian"},   {21, "Polish"},     {22, "Portuguese"}, {23, "Rhaeto Roman"},
    {24, "Romanian"},    {25, "Russian"},    {26, "Serbo Croatian"}, {27, "Slovak"},
    {36, "Slovenian"},   {46, "Sorbian"},    {10, "Spanish"},    {48, "Sutu"},
    {29, "Swedish"},     {30, "Thai"},       {49, "Tsonga"},     {50, "Tswana"},
    {31, "Turkish"},     {34, "Ukrainian"},  {32, "Urdu"},       {51, "Venda"},
    {42, "Vietnamese"},  {52, "Xhosa"},      {53, "Zulu"},
}};

namespace {

namespace fs = std::filesystem;

// Used as one raw byte in two places: it is appended after ToWin1252 has run, and it is searched
// for in the undecoded file bytes. Both sides therefore compare the same single byte.
constexpr char kSeparator = '\xA7'; // "§" in Windows-1252
// Ends every written line; SplitLines also accepts lines that end in '\n' alone.
constexpr std::string_view kCrLf = "\r\n";

// Header lines before and after the language-id table, and before the group count.
constexpr std::string_view kIntroLines[] = {
    "$ Language file for translation",
    "$ Lines starting with a \"$\" character are comments and don´t have to be translated.",
    "$",
    "$ Datei für die Übersetzung in andere Sprachen",
    "$ Zeilen, die mit einem \"$\"-Zeichen beginen sind Kommentare und müssen nicht übersetzt werden.",
    "$",
};

// Sits between the id table and the id line. Its blank last line is neither a comment nor a
// number, so nextNumber passes over it.
constexpr std::string_view kIdInstructionLines[] = {
    "$",
    "$ Please change the following number into the desired language-ID.",
    "$ The corresponding numbers can be taken from the above table.",
    "$",
    "$ Bitte die folgende Zahl in die gewünschte Sprach-Nummer ändern.",
    "$ Die entsprechende Nummer kann der obigen Tabelle entnommen werden.",
    "",
};

// The "§" in these lines is UTF-8 in the source and is converted like the rest. These lines begin
// with "$", so the reader skips them and that character never acts as a separator.
constexpr std::string_view kTextInstructionLines[] = {
    "",
    "$ Please translate texts after the \"§\" character.",
    "$ Don´t alter the numbers before the \"§\" character or those using their own line !",
    "$ The order of the texts is important, so don´t swap them.",
    "$ Most texts are displayed in dialogs. So the length of the translated text should be similar to the original one.",
    "$",
    "$ Bitte nur die Texte NACH dem \"§\"-Zeichen übersetzen.",
    "$ Die Zahlen VOR dem \"§\"-Zeichen und jene, die in einer eigenen Zeile stehen, dürfen nicht verändert werden !",
    "$ Die Reihenfolge der Texte darf nicht verändert werden.",
    "$ Die meisten Texte werden in Dialogen angezeigt. Die Länge des übersetzten Texts sollte also in etwa jener des Originaltexts entsprechen.",
    "",
};

// Appends the bytes unchanged, for text that is already Windows-1252, such as number lines and
// message lines.
void AppendLine(std::vector<uint8_t>& out, std::string_view win1252)
{
    out.insert(out.end(), win1252.begin(), win1252.end());
    out.insert(out.end(), kCrLf.begin(), kCrLf.end());
}

// For the header literals, which are UTF-8 in the source and hold umlauts and "´".
void AppendUtf8Line(std::vector<uint8_t>& out, std::string_view utf8)
{
    AppendLine(out, ToWin1252(utf8));
}

// Pads the id on the left to two characters so the names line up: id 7 gives "$  7 German" and id
// 54 gives "$ 54 Afrikaans".
std::string IdTableLine(const TLanguageIdEntry& e)
{
    std::string id = IntToText(e.id);
    if (id.size() < 2)
        id.insert(0, 2 - id.size(), ' ');
    return "$ " + id + " " + e.name;
}

// Gives a hex digit's value in either letter case, or -1. ParseIntegerLine also rejects any digit
// not below the base, so 'a' fails on a decimal line.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A whole line that is a 32-bit integer: leading blanks and a sign allowed,
// decimal, or hexadecimal after "x" or "0x" ("0x0C" and "x0C" are 12).
// Comment lines ("$...", even "$0C") and empty lines are not numbers.
std::optional<int32_t> ParseIntegerLine(std::string_view line)
{
    // Skips only leading spaces and tabs. A trailing blank makes the whole line fail, since a
    // blank is not a digit.
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    std::string_view rest = line.substr(i);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    // "0x" is tested before a lone "x". A line of just "0" stays decimal, because the prefix needs
    // two characters.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    } else if (!rest.empty() && (rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        rest.remove_prefix(1);
    }
    // A bare sign or prefix such as "-", "0x" or "x" has no digits left and is not a number.
    if (rest.empty())
        return std::nullopt;
    // One above INT32_MAX, so the magnitude of INT32_MIN (2147483648) survives the loop. The range
    // check after the sign then rejects +2147483648 and keeps -2147483648. The early exit also
    // stops long digit strings from overflowing v.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t v = 0;
    for (char c : rest) {
        const int d = DigitValue(c);
        if (d < 0 || d >= base)
            return std::nullopt;
        v = v * base + d;
        if (v > kLimit)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// Only a "$" in the first column marks a comment; " $x" is not one.
bool IsComment(std::string_view line)
{
    return !line.empty() && line.front() == '$';
}

// A message line's index and text. The text is a view into the file's byte buffer and is valid
// only while those bytes live.
struct MessageLine {
    int32_t index;
    std::string_view text; // Windows-1252
};

// "<index>§<text>": longer than two characters, the "§" not first, and the
// text before the first "§" a number. Only the first "§" separates.
std::optional<MessageLine> ParseMessageLine(std::string_view line)
{
    // A two-byte line such as "0§" is rejected, so an empty translation leaves the message
    // untranslated instead of blanking it.
    if (line.size() <= 2)
        return std::nullopt;
    const size_t p = line.find(kSeparator);
    if (p == std::string_view::npos || p == 0)
        return std::nullopt;
    // The index part goes through ParseIntegerLine, so " 0x0A§Text" is message 10 and "1a§Text" is
    // not a message line.
    const auto index = ParseIntegerLine(line.substr(0, p));
    if (!index)
        return std::nullopt;
    return MessageLine{*index, line.substr(p + 1)};
}

// Makes one view per '\n'. A final '\n' produces no empty last line, a last line without one is
// still kept, and only one '\r' before the break is dropped. "a\r\nb\n" gives "a" and "b"; empty
// input gives no lines.
std::vector<std::string_view> SplitLines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string_view> lines;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        const size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// Language names become file names: no folder separators, no control
// characters, no "", "." or "..".
std::string FileStemForLanguage(const std::string& name)
{
    std::string stem = SafeFileName(name);
    // An empty stem would produce a file named only ".glf", so the export stops here before
    // anything is opened.
    if (stem.empty())
        throw EInOutError("Invalid language file name \"" + name + "\"");
    return stem;
}

// Folds ASCII letters only, so "Deutsch.GLF" matches ".glf"; bytes above 127 are compared as they
// are.
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix)
{
    if (s.size() < suffix.size())
        return false;
    const std::string_view tail = s.substr(s.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        char a = tail[i];
        char b = suffix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

// Has no range check of its own; ExportLanguageFile checks the index before calling it.
std::vector<uint8_t> LanguageFileBytes(const TGMA& gma, int language)
{
    std::vector<uint8_t> out;
    for (auto line : kIntroLines)
        AppendUtf8Line(out, line);
    for (const auto& e : kLanguageIdTable)
        AppendUtf8Line(out, IdTableLine(e));
    for (auto line : kIdInstructionLines)
        AppendUtf8Line(out, line);
    // The language's stored id, which is the first number nextNumber returns when the file is read
    // back.
    AppendLine(out, IntToText(gma.LanguageId(language)));
    for (auto line : kTextInstructionLines)
        AppendUtf8Line(out, line);
    // The counts come from the same GroupCount and MessageCount the loops use. Every index from 0
    // upward is written, so an exported file never has gaps.
    AppendLine(out, IntToText(gma.GroupCount()));
    for (int g = 0; g < gma.GroupCount(); ++g) {
        const int n = gma.Group(g).MessageCount();
        AppendLine(out, IntToText(n));
        for (int i = 0; i < n; ++i) {
            std::string line = IntToText(i);
            // Only the text goes through ToWin1252; the index and the separator byte are appended
            // raw.
            line += kSeparator;
            line += ToWin1252(gma.GetMessageForLanguageOrDefault(g, i, language));
            AppendLine(out, line);
        }
    }
    return out;
}

std::string ExportLanguageFile(const TGMA& gma, int language, const std::string& folder)
{
    // Checked before the name is used or any bytes are built, so a bad index throws ERangeError
    // without touching any file.
    if (language < 0 || language >= gma.LanguageCount())
        throw ERangeError("Language index out of range");
    const std::string stem = FileStemForLanguage(gma.LanguageName(language));
    // An empty folder means the current folder; otherwise the stem is joined to it with "/".
    const std::string base = folder.empty() ? stem : folder + "/" + stem;
    const std::string file = base + std::string(kLanguageFileExtension);
    const std::string backup = base + std::string(kLanguageBackupExtension);
    // Built completely before the file is opened, so a throw while building leaves no file
    // started.
    const std::vector<uint8_t> bytes = LanguageFileBytes(gma, language);
    TSafeFile out;
    out.Open(file);
    out.Write(bytes.data(), bytes.size());
    // The backup is replaced only once the new file is whole, right before
    // it takes the old one's place.
    out.Finish();
    KeepBackup(out.Place(), TFilePlace::Resolve(backup));
    out.Commit();
    return file;
}

int LoadLanguageFromBytes(TGMA& gma, std::string_view languageName, const std::vector<uint8_t>& bytes)
{
    const std::vector<std::string_view> lines = SplitLines(bytes);
    size_t pos = 0;
    // Skips comments and any line that is not a whole number. pos keeps its place, so the group
    // loop carries on right after the count this returns.
    auto nextNumber = [&]() -> std::optional<int32_t> {
        while (pos < lines.size()) {
            const std::string_view line = lines[pos++];
            if (IsComment(line))
                continue;
            if (auto v = ParseIntegerLine(line))
                return v;
        }
        return std::nullopt;
    };

    // A file with no number at all still adds a language, with id 0.
    const int32_t id = nextNumber().value_or(0);
    const int language = gma.AddLanguage(languageName, id);

    // Without a group count the language stays added but has no texts.
    const std::optional<int32_t> groupCount = nextNumber();
    if (!groupCount)
        return language;

    // Reads only the first group's message count. Each later count is found by the message loop
    // and handed on through count.
    std::optional<int32_t> count = nextNumber();
    // Stops after groupCount groups, or when no count line follows a group. Groups in the file
    // beyond groupCount are never read.
    for (int32_t g = 0; count && g < *groupCount; ++g) {
        const int32_t n = *count;
        count.reset();
        int32_t expected = 0;
        // Example: the lines "9", "2", "3", "0§Ja", "2§Vielleicht", "1", "0§Hallo" give id 9 and 2
        // groups. Group 0 (n 3) gets messages 0 and 2, leaving message 1 untranslated. The line
        // "1" ends group 0 and becomes group 1's count.
        while (pos < lines.size()) {
            const std::string_view line = lines[pos++];
            if (IsComment(line))
                continue;
            if (auto v = ParseIntegerLine(line)) {
                count = v; // the next group starts here
                break;
            }
            const auto msg = ParseMessageLine(line);
            // Indexes must rise within a group, so a repeated or lower index is dropped and the
            // first line for a message wins. An index at or past the file's own count is dropped
            // too.
            if (!msg || msg->index < expected || msg->index >= n)
                continue;
            expected = msg->index + 1;
            // The file's counts may differ from the TGMA's; only messages the TGMA holds are
            // translated.
            if (g < gma.GroupCount() && msg->index < gma.Group(g).MessageCount())
                gma.TranslateMessage(language, g, msg->index, FromWin1252(msg->text));
        }
    }
    return language;
}

int LoadLanguageFile(TGMA& gma, const std::string& path)
{
    // The file is read before anything is added, so a read failure throws before AddLanguage runs.
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::string name = fs::path(path).filename().string();
    // Cuts off as many characters as the extension has: "Deutsch.glf" gives "Deutsch", and a name
    // shorter than the extension gives "".
    name.resize(name.size() >= kLanguageFileExtension.size() ? name.size() - kLanguageFileExtension.size() : 0);
    return LoadLanguageFromBytes(gma, name, bytes);
}

std::vector<std::string> FindLanguageFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Uses the error_code overloads, so a missing or unreadable folder yields an empty list
    // instead of an exception. An error while stepping ends the list early.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EndsWithIgnoreCase(name, kLanguageFileExtension))
            continue;
        std::error_code dirEc;
        // A failed directory check counts as not a directory, so such an entry is still listed.
        if (it->is_directory(dirEc))
            continue;
        names.push_back(name);
    }
    // Sorts by byte value, so uppercase names come before lowercase ones. Sorting before the
    // folder is prefixed keeps the order independent of the folder.
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& n : names)
        paths.push_back(folder.empty() ? n : folder + "/" + n);
    return paths;
}

std::vector<TLanguageFileFailure> LoadLanguageFiles(TGMA& gma, const std::string& folder)
{
    std::vector<TLanguageFileFailure> failures;
    // Files load in the order FindLanguageFiles gives, so language indexes follow that order.
    // Languages added before a failing file stay added.
    for (const auto& path : FindLanguageFiles(folder)) {
        try {
            LoadLanguageFile(gma, path);
        } catch (const std::exception& e) {
            // Whatever the file is (too big to hold, say), the program starts without it.
            failures.push_back({path, e.what()});
        }
    }
    return failures;
}

} // namespace kv
