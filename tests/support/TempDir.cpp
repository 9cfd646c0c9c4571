/*
 * Gives tests scratch space on disk. TempDir makes a unique folder with mkdtemp and removes the
 * whole tree when it is destroyed. ScopedCurrentFolder switches the working folder and switches it
 * back, and WriteFixtureFile writes bytes to a file.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kv::test {

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "kvtest.XXXXXX").string();
    // mkdtemp replaces the six X's in place, so afterwards the string's own buffer holds the name
    // of the folder it made.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder) : m_before(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    std::error_code ec;
    // The error_code overload keeps this from throwing, even when the earlier folder is gone.
    std::filesystem::current_path(m_before, ec);
}

void WriteFixtureFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

} // namespace kv::test
