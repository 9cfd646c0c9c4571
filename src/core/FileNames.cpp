#include "core/FileNames.h"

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
    if (name.empty() || name == "." || name == "..")
        return {};
    return name;
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension)
{
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    const bool hasExt = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string out(hasExt ? fileName.substr(0, dot) : fileName);
    out += extension;
    return out;
}

} // namespace kv
