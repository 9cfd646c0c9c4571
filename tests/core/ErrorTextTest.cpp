#include "core/ErrorText.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/GMA.h"
#include "support/ScriptedResponder.h"
#include "support/TestTexts.h"

namespace kv::test {
namespace ErrorTextTest {

TEST(ErrorText, TheKeysTextInTheCurrentLanguageWithItsArguments)
{
    TGMA table = GermanEnglishTable({{"Test", "Missing", "Datei %1 fehlt in %2.", "File %1 missing in %2."},
                                     {"Test", "OnlyGerman", "Nur deutsch %1", ""}});
    const EKorvaneError missing("Test", "Missing", {"a.dat", "/tmp"}, "detail");
    table.SetCurrentLanguage(0);
    EXPECT_EQ(ErrorText(missing, table), "Datei a.dat fehlt in /tmp.");
    table.SetCurrentLanguage(1);
    EXPECT_EQ(ErrorText(missing, table), "File a.dat missing in /tmp.");
    // An empty text falls back to the default language, as every fetch does.
    EXPECT_EQ(ErrorText(EKorvaneError("Test", "OnlyGerman", {"x"}), table), "Nur deutsch x");
    // Unknown group or key: the detail text, and no "not found" box.
    ScriptedResponder ui;
    EXPECT_EQ(ErrorText(EKorvaneError("Test", "Nothing", {}, "the detail"), table), "the detail");
    EXPECT_EQ(ErrorText(EKorvaneError("Nowhere", "Missing", {}, "other detail"), table), "other detail");
    EXPECT_TRUE(ui.plainErrors.empty());
}

TEST(ErrorText, ArgumentMarksWithoutAnArgumentStay)
{
    EXPECT_EQ(FillArguments("%1 and %2, 100%", {"one"}), "one and %2, 100%");
    EXPECT_EQ(FillArguments("%%1", {"x"}), "%x");
}

} // namespace ErrorTextTest
} // namespace kv::test
