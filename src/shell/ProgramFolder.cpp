#include "shell/ProgramFolder.h"

#include <filesystem>

namespace kv {

namespace {
std::string& Folder()
{
    static std::string folder;
    return folder;
}
} // namespace

const std::string& ProgramFolder()
{
    return Folder();
}

void SetProgramFolder(std::string folder)
{
    Folder() = std::move(folder);
}

std::string TrackSystemFolder()
{
    std::filesystem::path kts = std::filesystem::path(ProgramFolder()) / "KTS";
    std::error_code error;
    return std::filesystem::is_directory(kts, error) ? kts.string() : ProgramFolder();
}

} // namespace kv
