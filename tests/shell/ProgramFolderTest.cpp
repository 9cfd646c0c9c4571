#include "shell/ProgramFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv {
namespace ProgramFolderTest {

TEST(ProgramFolder, TrackSystemFilesLiveInTheKtsFolderWhenItExists)
{
    test::TempDir dir;
    const std::string saved = ProgramFolder();
    SetProgramFolder(dir.Path());
    EXPECT_EQ(TrackSystemFolder(), dir.Path());
    std::filesystem::create_directory(dir.File("kts"));
    EXPECT_EQ(TrackSystemFolder(), dir.Path()) << "the folder's name is matched exactly";
    std::filesystem::create_directory(dir.File("KTS"));
    EXPECT_EQ(TrackSystemFolder(), dir.File("KTS"));
    SetProgramFolder(saved);
}

} // namespace ProgramFolderTest
} // namespace kv
