// Qt's own dialogs follow the program's language: the colour chooser and
// the standard buttons in German while German is current, in English again
// after the switch back, without anything reinstalled.
#include "core/ui/QtTranslations.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "FormTexts.h"
#include "core/GMA.h"
#include "core/Preferences.h"

namespace kv {
namespace QtTranslationsTest {

// Fixture for checking that Qt's built-in texts follow the program's current language. SetUp
// prepares the form texts, saves the current language index and installs a TQtTranslations as an
// application translator; TearDown restores that saved index. Use turns a language id into an
// index and switches to it. CancelText builds a throwaway button box and reads the label Qt gave
// its Cancel button.
class QtTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::PrepareFormTexts();
        m_saved = GMA().CurrentLanguage();
        QCoreApplication::installTranslator(&m_translations);
    }
    void TearDown() override { GMA().SetCurrentLanguage(m_saved); }
    static void Use(int languageId)
    {
        const int index = GMA().IndexOfLanguageId(languageId);
        // An ASSERT failure here leaves only Use, so the test goes on in the previous language but
        // is still marked failed.
        ASSERT_GE(index, 0) << languageId;
        GMA().SetCurrentLanguage(index);
    }
    static QString CancelText()
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }

private:
    int m_saved = 0;
    TQtTranslations m_translations;
};

TEST_F(QtTranslationsTest, QtsDialogsSpeakTheCurrentLanguage)
{
    Use(kGermanLanguageId);
    EXPECT_EQ(QColorDialog().windowTitle(), QStringLiteral("Farbauswahl"));
    EXPECT_EQ(CancelText(), QStringLiteral("Abbrechen"));
    Use(kEnglishLanguageId);
    EXPECT_EQ(QColorDialog().windowTitle(), QStringLiteral("Select Color"));
    EXPECT_EQ(CancelText(), QStringLiteral("Cancel"));
}

TEST(QtTranslationCodes, LanguageIdsOfTheLanguageFilesGiveTheirCodes)
{
    EXPECT_EQ(LanguageCodeOfId(kGermanLanguageId), "de");
    EXPECT_EQ(LanguageCodeOfId(kEnglishLanguageId), "en");
    // Id 12 has no named constant here, yet maps to "fr".
    EXPECT_EQ(LanguageCodeOfId(12), "fr");
    // Ids without a language file, low (0) or high (200), give an empty code rather than failing.
    EXPECT_EQ(LanguageCodeOfId(0), "");
    EXPECT_EQ(LanguageCodeOfId(200), "");
}

} // namespace QtTranslationsTest
} // namespace kv
