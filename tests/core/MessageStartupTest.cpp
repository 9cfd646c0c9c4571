// Start-up builds the message table in order: built-in catalogue, then the
// language files of the start-up folder, then the stored preferences, which
// can name a language that came from a file.
#include "core/MessageStartup.h"

#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "core/GMA.h"
#include "core/Preferences.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"
#include "support/ScopedMessageTable.h"

namespace kv {
namespace MessageStartupTest {

// Writes a language file whose content carries id 12, the same id the tests pass as their last
// argument.
void WriteFrenchFile(const test::TempDir& dir)
{
    std::ofstream(dir.File("Fran\xC3\xA7" "ais.glf"), std::ios::binary) << "$ French\r\n12\r\n0\r\n";
}

TEST(MessageStartup, WithoutFilesOrValuesGermanAndEnglishFollowTheUser)
{
    test::TempDir dir;
    TGMA gma;
    TMemoryPreferenceStore store;
    // Id 12 matches neither built-in id, 7 or 9, and the expectations below are English as current
    // and default, with 9 written back as LANGID.
    EXPECT_TRUE(BuildMessageTable(gma, dir.Path(), store, 12).empty());
    ASSERT_EQ(gma.LanguageCount(), 2);
    EXPECT_EQ(gma.LanguageName(0), "Deutsch");
    EXPECT_EQ(gma.LanguageId(0), 7);
    EXPECT_EQ(gma.LanguageName(1), "English");
    EXPECT_EQ(gma.LanguageId(1), 9);
    EXPECT_EQ(gma.CurrentLanguage(), 1);
    EXPECT_EQ(gma.DefaultLanguage(), 1);
    EXPECT_EQ(store.values.at("LANGID"), 9);
}

TEST(MessageStartup, PreferencesSeeTheLanguagesOfTheFiles)
{
    test::TempDir dir;
    WriteFrenchFile(dir);
    TGMA gma;
    TMemoryPreferenceStore store;
    // Once the file adds its language as index 2 with id 12, that language becomes current while
    // English stays the default.
    BuildMessageTable(gma, dir.Path(), store, 12);
    ASSERT_EQ(gma.LanguageCount(), 3);
    EXPECT_EQ(gma.LanguageName(2), "Français");
    EXPECT_EQ(gma.CurrentLanguage(), 2);
    EXPECT_EQ(gma.DefaultLanguage(), 1);
    EXPECT_EQ(store.values.at("LANGID"), 12);
    EXPECT_EQ(gma.RegistryKey, "\\SOFTWARE\\KORVANE\\KORVANE");
}

TEST(MessageStartup, ProgramTableReportsFilesThatCannotBeLoaded)
{
    test::TempDir dir;
    WriteFrenchFile(dir);
    // A symlink to a file that doesn't exist gives a .glf that cannot be read, beside the readable
    // French file.
    std::filesystem::create_symlink(dir.File("missing"), dir.File("Broken.glf"));
    // The old value is copied into a string first, since setenv can overwrite the memory that
    // getenv pointed to.
    const char* oldAll = std::getenv("LC_ALL");
    const std::string saved = oldAll ? oldAll : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    TMemoryPreferenceStore store;
    SetPreferenceStore(&store);
    test::ScriptedResponder ui;
    std::optional<kv::test::ScopedMessageTable> previous(std::in_place);

    InitMessageTable(dir.Path());

    EXPECT_EQ(GMA().LanguageCount(), 3);
    EXPECT_EQ(GMA().CurrentLanguage(), 0);
    EXPECT_EQ(GMA().DefaultLanguage(), 0);
    ASSERT_EQ(ui.plainErrors.size(), 1u);
    EXPECT_NE(ui.plainErrors[0].find("Broken.glf"), std::string::npos);

    // The scoped table ends while the store is still set; holding it in an optional lets that
    // happen before SetPreferenceStore(nullptr) instead of at scope exit.
    previous.reset();
    SetPreferenceStore(nullptr);
    if (oldAll)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

} // namespace MessageStartupTest
} // namespace kv
