#include "core/ErrorText.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "support/ScopedMessageTable.h"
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

// A file's refusal is a clause that the data file's message holds in
// parentheses; shown on its own (a print, an export) it is a sentence with
// one full stop, in German and in English.
TEST(ErrorText, AFilesRefusalShownOnItsOwnEndsWithAFullStop)
{
    TGMA builtIn;
    BuildBuiltInCatalogue(builtIn);
    ScopedMessageTable table(std::move(builtIn));
    ScriptedResponder ui;
    const TMessageGroup& files = GMA().Group(GMA().GetMessageGroupIndexForName("Files"));
    ASSERT_GT(files.MessageCount(), 0);
    for (const int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        for (const TMessage& m : files.Messages) {
            SCOPED_TRACE(m.name + (language == 0 ? ", German" : ", English"));
            const EInOutError e("Files", m.name, {"/club/Bericht.pdf", "/club/Bericht.pdf.tmp"}, "detail");
            const std::string clause = ErrorText(e);
            ASSERT_FALSE(clause.empty());
            EXPECT_NE(clause.back(), '.');
            EXPECT_EQ(ErrorSentence(e), clause + ".");
            ui.Clear();
            ReportError(e);
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{clause + "."});
            const std::string saved = FillArguments(GMA().GetMessage("DatFile", "SaveFailed"), {clause});
            EXPECT_NE(saved.find("(" + clause + ")."), std::string::npos) << saved;
        }
    }
}

// Only a file's refusal is closed: other messages, and one a translation
// closed itself, are shown as written.
TEST(ErrorText, OtherMessagesAreShownAsWritten)
{
    ScopedMessageTable table(GermanEnglishTable({{"Files", "Closed", "Schon beendet %1.", "Already closed %1."},
                                                 {"Test", "Clause", "ohne Punkt %1", "no full stop %1"},
                                                 {"Test", "Question", "Ersetzen %1?", "Replace %1?"}}));
    const struct {
        const char* group;
        const char* key;
        const char* english;
    } cases[] = {
        {"Files", "Closed", "Already closed a."},
        {"Test", "Clause", "no full stop a"},
        {"Test", "Question", "Replace a?"},
    };
    GMA().SetCurrentLanguage(1);
    for (const auto& c : cases)
        EXPECT_EQ(ErrorSentence(EKorvaneError(c.group, c.key, {"a"})), c.english) << c.key;
}

TEST(ErrorText, ArgumentMarksWithoutAnArgumentStay)
{
    EXPECT_EQ(FillArguments("%1 and %2, 100%", {"one"}), "one and %2, 100%");
    EXPECT_EQ(FillArguments("%%1", {"x"}), "%x");
}

} // namespace ErrorTextTest
} // namespace kv::test
