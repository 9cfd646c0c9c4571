#include "shell/ProgramFolder.h"

#include <filesystem>

#include "core/FileNames.h"

namespace kv {

std::string AbsoluteProgramFolder(const std::string& folder)
{
    return AbsolutePlainPath(folder.empty() ? "." : folder);
}

std::string CurrentProgramFolder()
{
    // The bytes the folder's name has, not a text conversion of them.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string() : AbsoluteProgramFolder(here.string());
}

} // namespace kv
