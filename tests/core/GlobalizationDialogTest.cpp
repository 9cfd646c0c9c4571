/*
 * Tests TGlobalizationDialog, which chooses the current language, the default language and the
 * unit system, exports a language's texts to a file, and applies its choices only on OK. The
 * fixture saves the three GMA() settings, sets each to a known value, installs an in-memory
 * preference store and shows the dialog. TearDown undoes all of this so no test leaks shared
 * state. The dialog is built with a temporary folder as its export target, and the tests read the
 * messages and help requests recorded by a ScriptedResponder.
 */
#include "core/ui/GlobalizationDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>
#include <memory>

#include "FormTexts.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/BBuffer.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/LanguageFiles.h"
#include "core/MessageCatalogue.h"
#include "core/Preferences.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace GlobalizationDialogTest {

class GlobalizationDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::PrepareFormTexts();
        // Restored in TearDown. UnitSystem is cast back to uint8_t there because the array holds
        // ints.
        saved = {GMA().CurrentLanguage(), GMA().DefaultLanguage(), GMA().UnitSystem()};
        GMA().SetCurrentLanguage(1);
        GMA().SetDefaultLanguage(1);
        GMA().SetUnitSystem(0);
        SetPreferenceStore(&store);
        dlg.show();
    }
    void TearDown() override
    {
        SetPreferenceStore(nullptr);
        GMA().SetCurrentLanguage(saved[0]);
        GMA().SetDefaultLanguage(saved[1]);
        GMA().SetUnitSystem(static_cast<uint8_t>(saved[2]));
    }

    // Members are built in declaration order, so dir exists before dlg reads its path. They are
    // destroyed in reverse, so dlg goes before the folder.
    test::ScriptedResponder responder;
    test::TempDir dir;
    TMemoryPreferenceStore store;
    TGlobalizationDialog dlg{dir.Path()};
    std::array<int, 3> saved{};
};

TEST_F(GlobalizationDialogTest, ShowsTheTablesLanguagesAndCurrentChoices)
{
    EXPECT_EQ(dlg.windowTitle(), "Choose Language / Sprachwahl");
    ASSERT_EQ(dlg.LangCombo->count(), GMA().LanguageCount());
    EXPECT_EQ(dlg.LangCombo->itemText(0), "Deutsch");
    EXPECT_EQ(dlg.LangCombo->itemText(1), "English");
    EXPECT_EQ(dlg.LangCombo->currentIndex(), 1);
    EXPECT_EQ(dlg.DefLangRadio->ItemIndex(), 1);
    EXPECT_TRUE(dlg.DefLangRadio->Button(1)->isChecked());
    EXPECT_EQ(dlg.UnitRadio->ItemIndex(), 0);
}

TEST_F(GlobalizationDialogTest, OkAppliesAndStoresTheChoices)
{
    // Changes are made through the controls themselves. OK must then apply all three to GMA() and
    // write them to the store.
    dlg.LangCombo->setCurrentIndex(0);
    dlg.DefLangRadio->Button(0)->click();
    dlg.UnitRadio->Button(1)->click();
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), ModalResult::OK);
    EXPECT_EQ(GMA().CurrentLanguage(), 0);
    EXPECT_EQ(GMA().DefaultLanguage(), 0);
    EXPECT_EQ(GMA().UnitSystem(), 1);
    EXPECT_EQ(store.values.at(std::string(kPrefLanguageId)), 7);
    EXPECT_EQ(store.values.at(std::string(kPrefDefaultLanguage)), 0);
    EXPECT_EQ(store.values.at(std::string(kPrefUnitSystem)), 1);
    // The Yes text now comes back in German, showing that the catalogue answers in the newly
    // applied language.
    EXPECT_EQ(GMA().GetMessage("GlobalMessageDialog", "Yes"), "Ja");
}

TEST_F(GlobalizationDialogTest, CancelEscapeAndCloseChangeNothing)
{
    // Each pass re-shows the dialog closed by the previous pass and makes the same changes. Every
    // way out must report Cancel and leave GMA() and the store untouched.
    for (int way = 0; way < 3; ++way) {
        dlg.show();
        dlg.LangCombo->setCurrentIndex(0);
        dlg.UnitRadio->Button(1)->click();
        if (way == 0)
            dlg.Button1->click();
        else if (way == 1)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        EXPECT_EQ(dlg.result(), ModalResult::Cancel) << way;
        EXPECT_EQ(GMA().CurrentLanguage(), 1);
        EXPECT_EQ(GMA().UnitSystem(), 0);
        EXPECT_TRUE(store.values.empty());
    }
}

TEST_F(GlobalizationDialogTest, ExportKeepsThePreviousFileAsBackupAndLoadsBackTheSameTexts)
{
    // Index 1 is English, so the export writes English.glf. A .bak exists only after a second
    // export has moved the first file aside.
    dlg.LangCombo->setCurrentIndex(1);
    dlg.ExportBtn->click();
    const std::string glf = dir.File("English.glf");
    const std::string bak = dir.File("English.bak");
    ASSERT_TRUE(std::filesystem::exists(glf));
    EXPECT_FALSE(std::filesystem::exists(bak));
    const auto first = ReadFileBytes(glf);
    dlg.ExportBtn->click();
    EXPECT_TRUE(std::filesystem::exists(bak));
    // The backup holds exactly the bytes of the first export.
    EXPECT_EQ(ReadFileBytes(bak), first);
    EXPECT_TRUE(dlg.isVisible());            // export does not close the dialog
    EXPECT_EQ(GMA().CurrentLanguage(), 1);   // nor apply the choices

    // A separate TGMA, built from the built-in catalogue, loads the exported file as an added
    // language. Each message must equal the language 1 text, so the export round-trips every group
    // and message.
    TGMA fresh;
    BuildBuiltInCatalogue(fresh);
    const int added = LoadLanguageFile(fresh, glf);
    EXPECT_EQ(fresh.LanguageName(added), "English");
    for (int g = 0; g < fresh.GroupCount(); ++g)
        for (int m = 0; m < static_cast<int>(fresh.Group(g).Messages.size()); ++m)
            ASSERT_EQ(fresh.GetMessageForLanguage(g, m, added), fresh.GetMessageForLanguage(g, m, 1))
                << fresh.Group(g).name << "." << fresh.Group(g).Messages[static_cast<size_t>(m)].name;
}

TEST_F(GlobalizationDialogTest, FailedExportIsReported)
{
    // A folder that does not exist makes the export fail. The failure must produce one Error
    // message and leave the dialog open.
    TGlobalizationDialog nowhere(dir.File("missing-folder"));
    nowhere.show();
    nowhere.ExportBtn->click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    EXPECT_TRUE(nowhere.isVisible());
}

TEST_F(GlobalizationDialogTest, HelpOpensItsTopic)
{
    // Button2 is the help button. It requests topic 10040 and leaves the dialog open.
    dlg.Button2->click();
    EXPECT_EQ(responder.helpShown, std::vector<int>{10040});
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(GlobalizationDialogTest, EveryControlTakesItsClick)
{
    std::unique_ptr<TGlobalizationDialog> form;
    // The first lambda builds a fresh dialog and shows it active, and the second destroys it. The
    // returned faults are printed if the list is not empty.
    const std::vector<std::string> faults = test::ClickEveryControl(
        [&] {
            form = std::make_unique<TGlobalizationDialog>(dir.Path());
            EXPECT_TRUE(test::ShowActive(form.get()));
            return form.get();
        },
        [&] { form.reset(); });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(GlobalizationDialogTest, TabWalksTheDialogAsItIsDrawn)
{
    ASSERT_TRUE(test::ShowActive(&dlg));
    // The expected list starts and ends on the combo, so size minus one Tab presses walk the whole
    // cycle and wrap around.
    dlg.LangCombo->setFocus(Qt::TabFocusReason);
    // A radio group is one stop, entered at its first button.
    const std::vector<QWidget*> expected = {dlg.LangCombo,  dlg.DefLangRadio->Button(0), dlg.UnitRadio->Button(0),
                                            dlg.ExportBtn,  dlg.OKBtn,                  dlg.Button1,
                                            dlg.Button2,    dlg.LangCombo};
    EXPECT_EQ(test::TabWalk(&dlg, expected.size() - 1), expected);
}

} // namespace GlobalizationDialogTest
} // namespace kv
