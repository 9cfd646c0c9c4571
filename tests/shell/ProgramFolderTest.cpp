/*
 * Checks that AbsoluteProgramFolder turns several spellings of one folder into a single lexically
 * normal absolute path with no trailing separator.
 */
#include "shell/ProgramFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv {
namespace ProgramFolderTest {

TEST(ProgramFolder, IsAbsoluteAndNormalWithoutATrailingSeparator)
{
    test::TempDir dir;
    // lexically_normal resolves "sub/.." without looking at the disk, so "sub" need not exist.
    const std::string expected = std::filesystem::path(dir.Path()).lexically_normal().string();
    for (const std::string& given : {dir.Path(), dir.Path() + "/", dir.Path() + "/./", dir.Path() + "/sub/.."})
        EXPECT_EQ(AbsoluteProgramFolder(given), expected) << given;
    const std::string current = std::filesystem::current_path().lexically_normal().string();
    // An empty name or "." falls back to the current directory.
    EXPECT_EQ(AbsoluteProgramFolder(""), current) << "no folder: the current one";
    EXPECT_EQ(AbsoluteProgramFolder("."), current);
    EXPECT_EQ(AbsoluteProgramFolder("/"), "/") << "the root keeps its separator";
}

} // namespace ProgramFolderTest
} // namespace kv
