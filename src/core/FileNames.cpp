#include "core/FileNames.h"

namespace kv {

std::string ReplaceSlashesInFileName(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '/' || c == '\\')
            c = '_';
    return out;
}

std::optional<std::string> SafeFileName(std::string_view text)
{
    std::string name = ReplaceSlashesInFileName(text);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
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
