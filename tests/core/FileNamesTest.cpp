/*
 * Checks the file-name helpers with fixed inputs. ReplaceSlashesInFileName turns both kinds of
 * slash into underscores. SafeFileName also refuses names that name no file and drops control
 * characters. ChangeFileExt replaces or adds an extension. AbsolutePlainPath resolves against the
 * current folder and normalises lexically. IndexOfText matches exactly and falls back to index 0.
 */
#include "core/FileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/TextLists.h"

namespace FileNamesTest {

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
    // Only the slash is replaced. The leading dots stay, because the result is neither "." nor
    // "..".
    EXPECT_EQ(SafeFileName("../x"), ".._x");
    EXPECT_EQ(SafeFileName("Profi"), "Profi");
}

TEST(FileNames, SafeFileNameDropsControlCharacters)
{
    // A NUL would cut the name, a tab or line break make it unreadable.
    EXPECT_EQ(SafeFileName(std::string("Pro\0fi", 7)), "Profi");
    EXPECT_EQ(SafeFileName("Pro\x01\tfi\r\n"), "Profi");
    EXPECT_EQ(SafeFileName("\x01\x02"), "");
    // Dropping the control character leaves "..", which is then refused. The control characters
    // are removed before the check for "." and "..".
    EXPECT_EQ(SafeFileName(".\x01."), "");
}

struct ExtCase {
    const char* in;
    const char* out;
};

class ChangeExt : public ::testing::TestWithParam<ExtCase> {};

TEST_P(ChangeExt, ReplacesOrAddsTheExtension)
{
    // Each case's input gets ".txt", and the case's second string is the expected result.
    EXPECT_EQ(ChangeFileExt(GetParam().in, ".txt"), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(FileNames, ChangeExt,
                         ::testing::Values(ExtCase{"/tmp/drivers.csv", "/tmp/drivers.txt"},
                                           ExtCase{"/tmp/drivers", "/tmp/drivers.txt"},
                                           ExtCase{"/tmp/v1.2/drivers", "/tmp/v1.2/drivers.txt"},
                                           ExtCase{"a.b.TXT", "a.b.txt"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FileNames, AbsolutePlainPathIsAbsoluteAndLexicallyNormal)
{
    // Relative inputs are expected under the folder current while the test runs.
    const std::filesystem::path here = std::filesystem::current_path();
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"./Clubbahn.KTL", (here / "Clubbahn.KTL").string()},
        {"Clubbahn.KTL", (here / "Clubbahn.KTL").string()},
        {"club/../Clubbahn.KTL", (here / "Clubbahn.KTL").string()},
        {"/home/u/club/./Clubbahn.KTL", "/home/u/club/Clubbahn.KTL"},
        {"/home/u//club/x/../Clubbahn.KTL", "/home/u/club/Clubbahn.KTL"},
        {"/home/u/club/Clubbahn.KTL", "/home/u/club/Clubbahn.KTL"},
        // Bytes that are no UTF-8 stay as they are.
        {"/home/u/Gr\xFCne/./Bahn.KTL", "/home/u/Gr\xFCne/Bahn.KTL"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbsolutePlainPath(c.in), c.out) << c.in;
}

TEST(TextLists, IndexOfTextIsExactAndFallsBackToTheFirstEntry)
{
    const std::vector<std::string> fonts = {"Arial", "DejaVu Sans", "arial"};
    EXPECT_EQ(IndexOfText(fonts, "DejaVu Sans"), 1);
    // The match is case-sensitive: "arial" finds index 2, not "Arial" at 0.
    EXPECT_EQ(IndexOfText(fonts, "arial"), 2);
    // An absent text gives 0, and so does an empty list, where index 0 names no entry.
    EXPECT_EQ(IndexOfText(fonts, "Courier"), 0);
    EXPECT_EQ(IndexOfText({}, "x"), 0);
}

} // namespace FileNamesTest

