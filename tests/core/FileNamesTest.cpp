#include "core/FileNames.h"

#include <gtest/gtest.h>

#include "core/TextLists.h"

namespace kv {
namespace {

TEST(FileNames, ReplaceSlashesInFileName)
{
    EXPECT_EQ(ReplaceSlashesInFileName("Carrera 1/24\\Evo"), "Carrera 1_24_Evo");
    EXPECT_EQ(ReplaceSlashesInFileName(""), "");
    EXPECT_EQ(ReplaceSlashesInFileName("..//"), "..__");
    EXPECT_EQ(ReplaceSlashesInFileName("M\xC3\xA4rklin"), "M\xC3\xA4rklin");
}

TEST(FileNames, SafeFileNameRefusesNamesThatNameNoFile)
{
    EXPECT_FALSE(SafeFileName(""));
    EXPECT_FALSE(SafeFileName("."));
    EXPECT_FALSE(SafeFileName(".."));
    EXPECT_EQ(SafeFileName("../etc/passwd"), ".._etc_passwd");
    EXPECT_EQ(SafeFileName("Ninco"), "Ninco");
}

struct ExtCase {
    const char* in;
    const char* out;
};

class ChangeExt : public ::testing::TestWithParam<ExtCase> {};

TEST_P(ChangeExt, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(ChangeFileExt(GetParam().in, ".txt"), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(FileNames, ChangeExt,
                         ::testing::Values(ExtCase{"/tmp/drivers.csv", "/tmp/drivers.txt"},
                                           ExtCase{"/tmp/drivers", "/tmp/drivers.txt"},
                                           ExtCase{"/tmp/v1.2/drivers", "/tmp/v1.2/drivers.txt"},
                                           ExtCase{"a.b.TXT", "a.b.txt"}));

TEST(TextLists, IndexOfTextIsExactAndFallsBackToTheFirstEntry)
{
    const std::vector<std::string> fonts = {"Arial", "DejaVu Sans", "arial"};
    EXPECT_EQ(IndexOfText(fonts, "DejaVu Sans"), 1);
    EXPECT_EQ(IndexOfText(fonts, "arial"), 2);
    EXPECT_EQ(IndexOfText(fonts, "Courier"), 0);
    EXPECT_EQ(IndexOfText({}, "x"), 0);
}

} // namespace
} // namespace kv
