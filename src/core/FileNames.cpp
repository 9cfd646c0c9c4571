/*
 * Turns user text and paths into file names and path strings, almost all by string work alone;
 * AbsolutePlainPath also asks for the current folder and FindFileIgnoringCase lists a folder.
 * SafeFileName builds on ReplaceSlashesInFileName, and FindFileIgnoringCase uses it to refuse any
 * name that is not already a bare file name.
 */
#include "core/FileNames.h"

#include <algorithm>
#include <filesystem>

#include "core/Win1252.h"

namespace kv {

std::string ReplaceSlashesInFileName(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c == '/' || c == '\\')
            c = '_';
    return result;
}

std::string SafeFileName(std::string_view text)
{
    // A control character would cut the name (NUL) or make it unreadable.
    std::string name = ReplaceSlashesInFileName(RemoveControlCharacters(text));
    // Checked after slashes are replaced, so "/.." becomes "_.." and is kept, while a bare "." or
    // ".." gives "".
    if (name.empty() || name == "." || name == "..")
        return {};
    return name;
}

std::string PlainPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::string plain = std::filesystem::path(path).lexically_normal().string();
    // lexically_normal keeps a trailing separator ("a/./b/../c/" gives "a/c/"); this strips it to
    // "a/c", and size > 1 keeps a lone "/" as the root.
    while (plain.size() > 1 && plain.back() == '/')
        plain.pop_back();
    return plain;
}

std::string AbsolutePlainPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    // On failure the path comes back exactly as given, not even normalised.
    return ec ? path : PlainPath(whole.string());
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/etc" gives "/", "a/b/c" gives "a/b", "name" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& shown, const std::string& name)
{
    // "" with "f" gives "f", "/" gives "/f", "a" gives "a/f".
    return shown.empty() ? name : shown.back() == '/' ? shown + name : shown + "/" + name;
}

std::string JoinedFolder(const std::string& from, const std::string& folder)
{
    return PlainPath(folder.starts_with('/') ? folder : from + "/" + folder);
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension)
{
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    // The dot must come after the last slash: "dir.d/file" with ".txt" gives "dir.d/file.txt";
    // "a.tar.gz" with ".bak" gives "a.tar.bak"; ".bashrc" gives ".txt".
    const bool hasExt = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string out(hasExt ? fileName.substr(0, dot) : fileName);
    out += extension;
    return out;
}

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Only ASCII A to Z are folded; every other byte must match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsRegularFile(const std::filesystem::path& p)
{
    std::error_code ec;
    // The error_code form reports an entry that can't be looked at as no regular file instead of
    // throwing; links are followed, so a link to a regular file counts.
    return std::filesystem::is_regular_file(p, ec);
}

} // namespace

std::string FindFileIgnoringCase(const std::string& folder, std::string_view name)
{
    namespace fs = std::filesystem;
    // Any name that SafeFileName would change (slash, control character, "." or "..") is refused.
    if (name.empty() || SafeFileName(name) != name)
        return {};
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    const fs::path exact = dir / fs::path(std::string(name));
    if (IsRegularFile(exact))
        return exact.string();
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // increment(ec) ends the walk on a read error; entries come in the listing's order, so where
    // two names differ only in case, the first one listed is returned.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (EqualIgnoringCase(p.filename().string(), name) && IsRegularFile(p))
            return p.string();
    }
    return {};
}

} // namespace kv
