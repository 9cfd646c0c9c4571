#include "shell/ProgramFolder.h"

#include <filesystem>

namespace kv {

std::string AbsoluteProgramFolder(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(folder.empty() ? "." : folder, ec);
    if (ec)
        return folder;
    p = p.lexically_normal();
    if (!p.has_filename() && p != p.root_path())
        p = p.parent_path();  // no trailing separator
    return p.string();
}

} // namespace kv
