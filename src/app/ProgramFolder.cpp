/*
 * Holds one process-wide folder string, empty until SetProgramFolder moves a new value into it.
 */
#include "app/ProgramFolder.h"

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

} // namespace kv
