#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::test {

// A fresh folder below the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Writes `bytes` as the whole of the file at `path` (a fixture on disk).
void WriteFixtureFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace kv::test
