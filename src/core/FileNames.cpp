#include "core/FileNames.h"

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
    std::string name = ReplaceSlashesInFileName(text);
    if (name.empty() || name == "." || name == "..")
        return {};
    return name;
}

} // namespace kv
