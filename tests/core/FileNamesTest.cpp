#include "core/FileNames.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(FileNames, SlashesBecomeUnderscores)
{
    EXPECT_EQ(ReplaceSlashesInFileName("Carrera Exclusiv/Evolution"), "Carrera Exclusiv_Evolution");
    EXPECT_EQ(ReplaceSlashesInFileName("a\\b/c"), "a_b_c");
    EXPECT_EQ(ReplaceSlashesInFileName(""), "");
    EXPECT_EQ(ReplaceSlashesInFileName("..."), "...");
}

TEST(FileNames, SafeFileNameRefusesWhatNamesNoFile)
{
    EXPECT_EQ(SafeFileName(""), "");
    EXPECT_EQ(SafeFileName("."), "");
    EXPECT_EQ(SafeFileName(".."), "");
    EXPECT_EQ(SafeFileName("../x"), ".._x");
    EXPECT_EQ(SafeFileName("Profi"), "Profi");
}
