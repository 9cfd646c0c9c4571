#include "shell/ProgramFolder.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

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

std::string CurrentProgramFolder()
{
    // getcwd itself, not a text conversion of its bytes.
    std::vector<char> name(4096);
    while (::getcwd(name.data(), name.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        name.resize(name.size() * 2);
    }
    return AbsoluteProgramFolder(name.data());
}

} // namespace kv
