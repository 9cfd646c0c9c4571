// The track-system catalogue editor through real input: every page whole
// in German and in English, and what typing and clicking does to the
// catalogue.
#include "library/ui/ManageTrackSystemsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../timinghw/CaptionWalk.h"
#include "../timinghw/WhenModalOpens.h"
#include "wizard/ui/WizardForm.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "masterdata/FormFixture.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "planner/ui/ManageSectionCountDlg.h"
#include "planner/ui/StyleDialog.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"
#include "support/TempDir.h"

namespace kv::test {
namespace ManageTrackSystemsDialogTest {

class CatalogueDialogTest : public FormTest {
protected:
    CatalogueDialogTest()
    {
        // Each pass deletes the current first system, so the loop ends only once the catalogue is
        // empty and the club system added below becomes the first one.
        while (TrackSystems().GetCount() > 0)
            TrackSystems().DeleteAt(0);
        Tracks().Clear();
        Tracks().AddDefaultTrack();
        // The dialog opens on this system, showing its 198 as "198.0" in the track-width edit and
        // 30.0f as "30.0" banking; club is kept so that tests can read the stored fields back
        // after typing.
        club = TrackSystems().AddSystem({"Club system 1:32", 198, 99, 100, 795, 30.0f, 0, 139, 1, 32});
        // A second system makes the starting count 2 and gives Delete a neighbour to show once a
        // later system goes.
        TrackSystems().AddSystem({"Wide", 250, 120, 100, 900, 0.0f, 0, 139, 1, 24});
    }

    // Builds the dialog over the temporary folder and data file and expects it shown and active;
    // EXPECT rather than ASSERT lets the test go on, and the caller owns the dialog until the test
    // ends.
    std::unique_ptr<TManageTrackSystemsDialog> Open()
    {
        auto dlg = std::make_unique<TManageTrackSystemsDialog>(folder.Path(), dataFile);
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }
    // The page shown as a user gets there: the expanded view checked, then
    // the page's row clicked in the list of pages.
    static void ShowPage(TManageTrackSystemsDialog& dlg, int index)
    {
        // Only page 0 is reachable until the expanded view is on, and a click toggles the check,
        // so it is clicked only while still unchecked.
        if (index > 0 && !dlg.ExpandedViewCheck->isChecked())
            ClickAt(dlg.ExpandedViewCheck);
        TmxFlatListBox* list = dlg.PageList;
        // The row is scrolled into view first, so that the centre of its rect lies on screen where
        // the click can hit it.
        list->scrollToItem(list->item(index));
        ClickAt(list, list->visualItemRect(list->item(index)).center());
        // An ASSERT in a void helper returns only from the helper, and the calling test carries on
        // with its failure recorded.
        ASSERT_EQ(dlg.PageControl1->currentIndex(), index);
    }
    // Finds the kind page whose Page->Prefix equals prefix and returns a reference into KindPages;
    // an unknown prefix throws runtime_error carrying that prefix, which fails the test.
    static TManageTrackSystemsDialog::TKindPageControls& KindPage(TManageTrackSystemsDialog& dlg, const char* prefix)
    {
        for (auto& c : dlg.KindPages)
            if (std::string(c.Page->Prefix) == prefix)
                return c;
        throw std::runtime_error(prefix);
    }
    static void ShowKindPage(TManageTrackSystemsDialog& dlg, const char* prefix)
    {
        ShowPage(dlg, dlg.PageControl1->indexOf(KindPage(dlg, prefix).Tab));
    }

    // Set in the constructor to the first system added; the tests read its fields to see what the
    // dialog stored.
    TTrackSystem* club = nullptr;
    // The program folder the dialog is handed.
    TempDir folder;
    // Declared after folder, so folder is constructed first and its path already exists when the
    // data file is built from it.
    TDatFile dataFile{folder.Path()};
};

// Each instance runs with one language code as its parameter: kGerman or kEnglish.
class CatalogueDialogLayout : public CatalogueDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(CatalogueDialogLayout, EveryPageIsWholeInBothLanguages)
{
    // The language is chosen before Open, so every caption is built in it.
    UseLanguage(GetParam());
    auto dlg = Open();
    // PageFaults reaches each page the way a user does, through ShowPage, and collects what
    // LayoutFaults finds on it; an empty result means every page was whole.
    const std::vector<std::string> faults = PageFaults(
        *dlg, *dlg->PageControl1, [&](int page) { ShowPage(*dlg, page); },
        [](QWidget& form) { return LayoutFaults(form); }, QStringLiteral("TrackSystems"), GetParam());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // The hidden tab bar's scroll arrows are never seen.
    const std::vector<std::string> empty =
        EmptyCaptions(*dlg, [](QWidget* w) { return qobject_cast<QTabBar*>(w->parentWidget()) != nullptr; });
    EXPECT_TRUE(empty.empty()) << ::testing::PrintToString(empty);
    // Laying out and visiting every page must not have raised any plain error through the
    // responder.
    EXPECT_TRUE(responder.plainErrors.empty()) << ::testing::PrintToString(responder.plainErrors);
    EXPECT_EQ(dlg->PageControl1->count(), 18);
}

// The expanded view shows every page in the list; the window stays on the
// screen, and the list names its pages by their captions.
TEST_P(CatalogueDialogLayout, TheExpandedViewStaysOnTheScreen)
{
    UseLanguage(GetParam());
    auto dlg = Open();
    EXPECT_EQ(WindowFaults(*dlg), std::vector<std::string>{});
    ClickAt(dlg->ExpandedViewCheck);
    ASSERT_TRUE(dlg->ExpandedViewCheck->isChecked());
    // Gives the event loop 50 ms to apply the larger expanded layout before the window is checked
    // a second time.
    QTest::qWait(50);
    EXPECT_EQ(WindowFaults(*dlg), std::vector<std::string>{});
    // Matches a single CamelCase word such as "CurbsStraights", the shape of an untranslated key;
    // a caption such as "Curbs straights" does not match, so a match means the list shows a key
    // instead of a caption.
    const QRegularExpression key(QStringLiteral("^[A-Z][a-z]+([A-Z][a-z]+)+$"));
    for (int i = 0; i < dlg->PageList->count(); ++i) {
        EXPECT_FALSE(dlg->PageList->item(i)->isHidden()) << i;
        EXPECT_FALSE(key.match(dlg->PageList->item(i)->text()).hasMatch()) << dlg->PageList->item(i)->text().toStdString();
    }
    // The screenshot name carries the language, so the German and English runs do not overwrite
    // each other.
    SaveScreenshotIfAsked(*dlg, GetParam() == kGerman ? "CatalogueExpanded-de" : "CatalogueExpanded-en");
    SaveScreenIfAsked(GetParam() == kGerman ? "CatalogueExpandedScreen-de" : "CatalogueExpandedScreen-en");
}

// The name generator gives the two instances readable suffixes, German and English, in place of
// numeric ones.
INSTANTIATE_TEST_SUITE_P(Languages, CatalogueDialogLayout, ::testing::Values(kGerman, kEnglish),
                         [](const auto& info) { return info.param == kGerman ? "German" : "English"; });

TEST_F(CatalogueDialogTest, OpensOnTheFirstSystemWithOnlyItsPageReachable)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->PageControl1->currentWidget(), dlg->TrackSystemTab);
    // Starts at 1: every page except the first must be hidden both as a tab and as a row of the
    // page list.
    for (int i = 1; i < dlg->PageControl1->count(); ++i) {
        EXPECT_FALSE(dlg->PageControl1->isTabVisible(i)) << i;
        EXPECT_TRUE(dlg->PageList->item(i)->isHidden()) << i;
    }
    EXPECT_EQ(dlg->TSysEdit->text(), QStringLiteral("Club system 1:32"));
    EXPECT_EQ(dlg->TrackWidthEdit->text(), QStringLiteral("198.0"));
    EXPECT_EQ(dlg->TSysBankedDegEdit->text(), QStringLiteral("30.0"));
    EXPECT_TRUE(dlg->WizardBtn->isEnabled());
    EXPECT_TRUE(dlg->TSysDeleteBtn->isEnabled());
}

TEST_F(CatalogueDialogTest, TheWizardImportsFromTheKtsFolderAndTheListsShowIt)
{
    // The club system is exported under the name "Imported" into a KTS folder in the program
    // folder, then renamed back, so the catalogue's own entry is unchanged and only the file
    // carries the new name; an empty returned path means the export failed.
    std::filesystem::create_directory(folder.File("KTS"));
    const std::string name = club->Name;
    club->Name = "Imported";
    ASSERT_FALSE(club->ExportTrackSystemFile(folder.File("KTS")).empty());
    club->Name = name;
    auto dlg = Open();
    QStringList pages;
    // The wizard is left to the clicks below until it closes.
    modal.Then([](QDialog& wizard) {
        // Waits up to 60000 ms for the clicks below to close the wizard, then hands back its
        // result as the modal's outcome.
        EXPECT_TRUE(QTest::qWaitFor([&wizard] { return !wizard.isVisible(); }, 60000));
        return wizard.result();
    });
    // The timer drives WhenModalOpens, which polls for the wizard once it is shown and then runs
    // the clicks.
    QTimer poll;
    WhenModalOpens<TWizardForm>(poll, [&](TWizardForm& wizard) {
        for (int i = 0; i < 3; ++i) {
            // Each of the first three pages is recorded by its page title when that is visible,
            // and by the caption label otherwise.
            pages << (wizard.PageTitle->isVisible() ? wizard.PageTitle->text() : wizard.CaptionLabel->text());
            ClickAt(wizard.NextBtn);
        }
        // Straight to the closing page, without the removal pages.
        pages << wizard.CaptionLabel->text();
        ClickAt(wizard.CheckBox1);
        ClickAt(wizard.CompleteBtn);
    });
    // The clicks and page captures happen while the wizard is open, so pages holds all four
    // entries once this click has returned.
    ClickAt(dlg->WizardBtn);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_EQ(pages[2], QMsg("kvWizards", "ImportOfTrackLibs"));
    EXPECT_EQ(pages[3], QMsg("kvWizards", "TrackSystemConfigDone"));
    // The two starting systems plus the imported one at index 2; its Id differs from club's even
    // though the file was exported from club.
    ASSERT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(TrackSystems().GetSystem(2)->Name, "Imported");
    EXPECT_NE(TrackSystems().GetSystem(2)->Id, club->Id);
    EXPECT_NE(dlg->TSysCombo->findText(QStringLiteral("Imported")), -1);
    // "Save changes ?" unticked: no data file.
    EXPECT_FALSE(std::filesystem::exists(folder.File("Korvane.dat")));
}

TEST_F(CatalogueDialogTest, TypedFieldsAreStoredRoundedOnUpdate)
{
    auto dlg = Open();
    // A comma is taken as the decimal mark: 12.6 is stored rounded as 13, and "13.5" below becomes
    // 14.
    TypeOver(dlg->TrackWidthEdit, QStringLiteral("12,6"));
    TypeOver(dlg->TSysCurbWidthEdit, QStringLiteral("13.5"));
    // 90 is still accepted as banking; the 90.1 further down is refused.
    TypeOver(dlg->TSysBankedDegEdit, QStringLiteral("90"));
    ClickAt(dlg->TSysUpdateBtn);
    EXPECT_TRUE(responder.messages.empty()) << ::testing::PrintToString(Shown());
    EXPECT_EQ(club->TrackWidth, 13);
    EXPECT_EQ(club->BorderWidth, 14);
    EXPECT_FLOAT_EQ(club->Banking, 90.0f);
    EXPECT_EQ(dlg->TrackWidthEdit->text(), QStringLiteral("13.0"));

    // The refused 90.1 leaves the stored banking at 90, and the edits are not reloaded from the
    // system.
    TypeOver(dlg->TSysBankedDegEdit, QStringLiteral("90.1"));
    ClickAt(dlg->TSysUpdateBtn);
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_FLOAT_EQ(club->Banking, 90.0f);
    // The typing stays to be corrected.
    EXPECT_EQ(dlg->TSysBankedDegEdit->text(), QStringLiteral("90.1"));
    EXPECT_EQ(dlg->TrackWidthEdit->text(), QStringLiteral("13.0"));
}

TEST_F(CatalogueDialogTest, ARefusedAddKeepsTheTypingAndTheCorrectedOneIsAdded)
{
    auto dlg = Open();
    TypeOver(dlg->TSysEdit, QStringLiteral("Mini"));
    TypeOver(dlg->TrackWidthEdit, QStringLiteral("60"));
    // 95 is over the limit that still accepts 90, so this Add is refused.
    TypeOver(dlg->TSysBankedDegEdit, QStringLiteral("95"));
    ClickAt(dlg->TSysAddBtn);
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_EQ(TrackSystems().GetCount(), 2);
    EXPECT_EQ(dlg->TSysEdit->text(), QStringLiteral("Mini"));
    EXPECT_EQ(dlg->TrackWidthEdit->text(), QStringLiteral("60"));
    EXPECT_EQ(dlg->TSysBankedDegEdit->text(), QStringLiteral("95"));
    // A refused Add neither creates a system nor changes the system currently shown.
    EXPECT_EQ(club->Name, "Club system 1:32");

    // Cleared so that the empty check below sees only the second Add.
    responder.messages.clear();
    TypeOver(dlg->TSysBankedDegEdit, QStringLiteral("45"));
    ClickAt(dlg->TSysAddBtn);
    EXPECT_TRUE(responder.messages.empty()) << ::testing::PrintToString(Shown());
    ASSERT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(TrackSystems().GetSystem(2)->Name, "Mini");
    EXPECT_EQ(TrackSystems().GetSystem(2)->TrackWidth, 60);
    EXPECT_FLOAT_EQ(TrackSystems().GetSystem(2)->Banking, 45.0f);
    EXPECT_EQ(dlg->TSysCombo->currentText(), QStringLiteral("Mini"));
}

TEST_F(CatalogueDialogTest, AddSelectsTheNewSystemAndDeleteTheNextOne)
{
    auto dlg = Open();
    TypeOver(dlg->TSysEdit, QStringLiteral("Mini"));
    // Only the name is typed; the Add goes through with the other edits as they stand.
    ClickAt(dlg->TSysAddBtn);
    ASSERT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(dlg->TSysCombo->currentText(), QStringLiteral("Mini"));
    // The new system is appended, so it sits at index 2, after the two from the fixture.
    EXPECT_EQ(dlg->CurrentSystemIndex(), 2);

    // The last one goes: the new last one is shown. An unused system with a
    // fitting one still goes through the choice of the system to keep.
    ClickAt(dlg->TSysDeleteBtn);
    EXPECT_EQ(TrackSystems().GetCount(), 2);
    EXPECT_EQ(dlg->CurrentSystemIndex(), 1);
    EXPECT_EQ(dlg->TSysCombo->currentText(), QStringLiteral("Wide"));
    // Deleting Wide leaves only the club system, and Delete is then disabled, so the last system
    // cannot be removed from the dialog.
    ClickAt(dlg->TSysDeleteBtn);
    EXPECT_EQ(TrackSystems().GetCount(), 1);
    EXPECT_FALSE(dlg->TSysDeleteBtn->isEnabled());
}

TEST_F(CatalogueDialogTest, ImportAddsTheChosenFileAndKeepsTheSystemShown)
{
    TempDir dir;
    // A separate catalogue makes the file to import without adding anything to the one the dialog
    // edits.
    TTrackSystems other;
    const std::string file =
        other.AddSystem({"Imported", 170, 85, 10, 600, 0.0f, 0, 139, 1, 32})->ExportTrackSystemFile(dir.Path());
    auto dlg = Open();
    QString folderSeen;
    QString filterSeen;
    // Replaces the file dialog: it records the start folder and the filter it is handed and
    // returns the exported path as if the user had chosen it.
    dlg->SetFileChooser([&](const QString& start, const QString& filter) {
        folderSeen = start;
        filterSeen = filter;
        return QString::fromStdString(file);
    });
    ClickAt(dlg->TSysImportBtn);
    EXPECT_EQ(folderSeen.toStdString(), folder.Path()) << "the choice starts in the program folder";
    // The filter is the translated caption followed by both the lower-case and upper-case
    // extension patterns.
    EXPECT_EQ(filterSeen, QMsg("ManageSectionsDlg", "TrackSystem") + QStringLiteral(" (*.kts *.KTS)"));
    ASSERT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(dlg->TSysCombo->count(), 3);
    // Importing adds the system to the combo, but the combo stays on the system that was shown
    // before.
    EXPECT_EQ(dlg->TSysCombo->currentText(), QStringLiteral("Club system 1:32"));

    // An empty path stands for a cancelled choice, and nothing is imported.
    dlg->SetFileChooser([](const QString&, const QString&) { return QString(); });
    ClickAt(dlg->TSysImportBtn);
    EXPECT_EQ(TrackSystems().GetCount(), 3);
}

TEST_F(CatalogueDialogTest, AStraightIsAddedUpdatedAndItsUsedDeleteAsksFirst)
{
    auto dlg = Open();
    ShowKindPage(*dlg, "Straights");
    auto& page = KindPage(*dlg, "Straights");
    // An empty list: the check box is checked and disabled.
    EXPECT_TRUE(page.UseTrackSystemNameCheck->isChecked());
    EXPECT_FALSE(page.UseTrackSystemNameCheck->isEnabled());
    EXPECT_FALSE(page.DeleteBtn->isEnabled());

    TypeOver(page.NameEdit, QStringLiteral("Standard"));
    // "225,5" is read with a comma decimal and stored rounded up as 226.
    TypeOver(static_cast<TmxFlatEdit*>(page.Edits[0]), QStringLiteral("225,5"));
    ClickAt(page.AddBtn);
    const TTrackSection* added = club->GetSectionAt(SectionList::Straight, 0);
    ASSERT_NE(added, nullptr);
    const uint8_t id = added->Id;
    EXPECT_EQ(added->Length, 226);
    EXPECT_TRUE(added->UseSystemNameInDescription);
    EXPECT_EQ(page.Combo->currentText(), QStringLiteral("Standard"));
    EXPECT_TRUE(page.DeleteBtn->isEnabled());

    TTrack* t = Tracks().AddTrack("Club", 2);
    // Places the new straight, by club's Id and the section's Id, on the track, so the section
    // counts as used.
    t->Layout.AddSectionToTrack(1, club->Id, 0, false, false, false, false, false, id);
    // The event is there to show that deleting a used section also clears the track's events.
    t->Events.AddEvent();
    // The question about the used section is answered Cancel, so the straight stays.
    responder.Answer(ModalResult::Cancel);
    ClickAt(page.DeleteBtn);
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "SectionUsedDeleting"));
    EXPECT_EQ(club->GetListCount(SectionList::Straight), 1);

    // This time the question is not cancelled: the straight goes, it is taken off the track, and
    // the track's events are cleared.
    ClickAt(page.DeleteBtn);
    EXPECT_EQ(club->GetListCount(SectionList::Straight), 0);
    EXPECT_EQ(page.Combo->count(), 0);
    EXPECT_FALSE(Tracks().IsSectionUsed(club->Id, id));
    EXPECT_EQ(t->Events.Count(), 0);
}

TEST_F(CatalogueDialogTest, CurvesAreListedByRadiusClass)
{
    auto dlg = Open();
    ShowKindPage(*dlg, "Curves");
    auto& page = KindPage(*dlg, "Curves");
    // Radius class index 2 holds its sections in list Curve1 + 2, and the section stores
    // RadiusNumber 3, one more than the index.
    ASSERT_TRUE(ChooseInCombo(page.RadiusCombo, 2));
    TypeOver(page.NameEdit, QStringLiteral("R3"));
    TypeOver(static_cast<TmxFlatEdit*>(page.Edits[0]), QStringLiteral("99"));
    TypeOver(static_cast<TmxFlatEdit*>(page.Edits[1]), QStringLiteral("16"));
    ClickAt(page.AddBtn);
    ASSERT_EQ(club->GetListCount(SectionList::Curve1 + 2), 1);
    EXPECT_EQ(club->GetSectionAt(SectionList::Curve1 + 2, 0)->RadiusNumber, 3);
    // The combo lists only the chosen radius class, so class 0, which has no sections, shows an
    // empty list.
    ASSERT_TRUE(ChooseInCombo(page.RadiusCombo, 0));
    EXPECT_EQ(page.Combo->count(), 0);
}

TEST_F(CatalogueDialogTest, CurbEndCheckGoesBackOffWhenTheInputIsInvalid)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->PageControl1->indexOf(dlg->CurbsEndsTab));
    TypeOver(dlg->CurbEndLeftStartNameEdit, QStringLiteral("End"));
    TypeOver(dlg->CurbEndRightStartNameEdit, QStringLiteral("End"));
    // With the same name on both ends the check is refused: it goes back off and no curb end is
    // created.
    ClickAt(dlg->CurbEndUseCheck);
    EXPECT_TRUE(WasShown("ManageTrackSystemsDlg", "InputInvalid"));
    EXPECT_FALSE(dlg->CurbEndUseCheck->isChecked());
    EXPECT_EQ(club->LeftCurbEnd, nullptr);

    TypeOver(dlg->CurbEndLeftStartNameEdit, QStringLiteral("Left end"));
    TypeOver(dlg->CurbEndRightStartNameEdit, QStringLiteral("Right end"));
    // With distinct names the same check creates both curb ends and enables their Update button.
    ClickAt(dlg->CurbEndUseCheck);
    ASSERT_NE(club->LeftCurbEnd, nullptr);
    EXPECT_EQ(club->RightCurbEnd->Name, "Right end");
    EXPECT_TRUE(dlg->CurbsEndsUpdateBtn->isEnabled());
}

TEST_F(CatalogueDialogTest, AStarterSetIsFilledFromTheListOfKinds)
{
    // The kind is added before the dialog opens, so it appears in the list of all sections on the
    // starter-set page.
    TSectionKindValues standard;
    standard.Name = "Standard";
    standard.Length = standard.LaneLength1 = standard.LaneLength2 = 180;
    ASSERT_NE(club->AddTrackSectionKind(standard), nullptr);
    auto dlg = Open();
    ShowPage(*dlg, dlg->PageControl1->indexOf(dlg->PacksTab));
    // Adding a section needs both a pack and a chosen section, and neither exists yet.
    EXPECT_FALSE(dlg->PacksAddSectionBtn->isEnabled());
    TypeOver(dlg->PacksNameEdit, QStringLiteral("Starter"));
    TypeOver(dlg->PacksCostEdit, QStringLiteral("49.90"));
    ClickAt(dlg->PacksAddBtn);
    ASSERT_EQ(club->GetPackCount(), 1);
    // Packs are fetched from 1 upwards, and "49.90" is stored as 49.9.
    EXPECT_FLOAT_EQ(club->GetPack(1)->Price, 49.9f);

    ClickAt(dlg->PacksAllSectionsList, dlg->PacksAllSectionsList->visualItemRect(dlg->PacksAllSectionsList->item(0)).center());
    ASSERT_TRUE(dlg->PacksAddSectionBtn->isEnabled());
    ClickAt(dlg->PacksAddSectionBtn);
    // A second click on the same kind raises its quantity instead of adding a second row, so the
    // list shows "2 x Standard".
    ClickAt(dlg->PacksAddSectionBtn);
    ASSERT_EQ(dlg->CurrentPackList->count(), 1);
    EXPECT_EQ(dlg->CurrentPackList->item(0)->text(), QStringLiteral("2 x Standard"));
    ClickAt(dlg->CurrentPackList, dlg->CurrentPackList->visualItemRect(dlg->CurrentPackList->item(0)).center());
    ClickAt(dlg->PacksRemoveOneBtn);
    // Remove One lowers the count from 2 to 1 without taking the row away.
    EXPECT_EQ(club->GetPack(1)->SectionQuantity(1), 1);
}

// A refused Add or Update on the starter-set page keeps what was typed, so
// that only the fault needs correcting; the corrected typing is stored.
TEST_F(CatalogueDialogTest, ARefusedStarterSetKeepsTheTyping)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->PageControl1->indexOf(dlg->PacksTab));
    struct Step {
        QPushButton* button;
        QString name;
        QString price;
        const char* group;  // the refusal, or none
        const char* key;
    };
    // In order: a non-numeric price, then a missing name, then a valid Add; after that "1,5" is
    // refused on Update, although a comma is accepted in the track-system edits, and finally a
    // valid Update.
    const Step steps[] = {
        {dlg->PacksAddBtn, QStringLiteral("Startset A"), QStringLiteral("abc"), "ManageTrackSystemsDlg", "InputInvalid"},
        {dlg->PacksAddBtn, QString(), QStringLiteral("19.90"), "ManageTEStylesDlg", "PleaseEnterName"},
        {dlg->PacksAddBtn, QStringLiteral("Startset A"), QStringLiteral("19.90"), nullptr, nullptr},
        {dlg->PacksUpdateBtn, QStringLiteral("Startset B"), QStringLiteral("1,5"), "ManageTrackSystemsDlg", "InputInvalid"},
        {dlg->PacksUpdateBtn, QStringLiteral("Startset B"), QStringLiteral("24.50"), nullptr, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name.toStdString() + " / " + step.price.toStdString());
        responder.messages.clear();
        // Only what differs is typed, as a user corrects one field.
        for (auto [edit, text] : {std::pair{dlg->PacksNameEdit, step.name}, std::pair{dlg->PacksCostEdit, step.price}}) {
            // Unchanged fields are left alone, so each step changes only what differs from the
            // step before.
            if (edit->text() == text)
                continue;
            TypeOver(edit, text);
            // When the field should end up empty, a Delete press follows the typing, and the
            // ASSERT checks the edit really is empty.
            if (text.isEmpty())
                PressKey(dlg.get(), Qt::Key_Delete);
            ASSERT_EQ(edit->text(), text);
        }
        ClickAt(step.button);
        if (step.group) {
            // Exactly one message must have been shown, and it must be the one expected for this
            // refusal.
            EXPECT_EQ(Shown(), std::vector<std::string>{GMA().GetMessage(step.group, step.key)});
            EXPECT_EQ(dlg->PacksNameEdit->text(), step.name);
            EXPECT_EQ(dlg->PacksCostEdit->text(), step.price);
            // step.key is a const char*, so it is compared as a std::string and not by pointer.
            if (step.key == std::string("InputInvalid") && step.button == dlg->PacksAddBtn)
                SaveScreenshotIfAsked(*dlg, "StarterSetAfterRefusedAdd");
        } else {
            EXPECT_TRUE(responder.messages.empty()) << ::testing::PrintToString(Shown());
        }
    }
    // The refused Adds created no pack, and the Update renamed the one valid pack instead of
    // adding another.
    ASSERT_EQ(club->GetPackCount(), 1);
    EXPECT_EQ(club->GetPack(1)->Name, "Startset B");
    EXPECT_FLOAT_EQ(club->GetPack(1)->Price, 24.5f);
    EXPECT_EQ(dlg->PacksCombo->currentText(), QStringLiteral("Startset B"));
}

// Curb 0 and section 0 of system 0 are told apart: the style dialog gets
// both ids and the kind of list, never one packed number.
TEST_F(CatalogueDialogTest, DisplayStyleOpensOnTheKindOfItsOwnPage)
{
    // The club system, its straight kind and its border curb all have Id 0, so only the Curb flag
    // and the kind's name can tell the two dialogs apart.
    ASSERT_EQ(club->Id, 0);
    TSectionKindValues straight;
    straight.Name = "Straight";
    straight.Length = straight.LaneLength1 = straight.LaneLength2 = 180;
    ASSERT_EQ(club->AddTrackSectionKind(straight)->Id, 0);
    TCurbKindValues border;
    border.Name = "Border";
    border.Length = 180;
    ASSERT_EQ(club->AddCurbSectionKind(border)->Id, 0);
    std::vector<std::pair<TStyleElement, std::string>> opened;
    // Records the element and the kind name each style dialog opens with, then accepts it; it is
    // queued twice, once for each of the two clicks below.
    const auto record = [&opened](QDialog& d) {
        auto& style = dynamic_cast<TStyleDialog&>(d);
        opened.emplace_back(style.Element(), style.Kind() ? style.Kind()->Name : "");
        return QDialog::Accepted;
    };
    modal.Then(record);
    modal.Then(record);
    auto dlg = Open();
    ShowKindPage(*dlg, "CurbsStraights");
    ClickAt(KindPage(*dlg, "CurbsStraights").DisplayBtn);
    ShowKindPage(*dlg, "Straights");
    ClickAt(KindPage(*dlg, "Straights").DisplayBtn);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].first.Curb);
    EXPECT_EQ(opened[0].first.KindId, 0);
    EXPECT_EQ(opened[0].second, "Border");
    EXPECT_FALSE(opened[1].first.Curb);
    EXPECT_EQ(opened[1].second, "Straight");
}

TEST_F(CatalogueDialogTest, SectionsAvailableOpensTheOwnedCounts)
{
    std::vector<std::string> shown;
    // Records the class name of whatever modal opens and rejects it, so the catalogue dialog stays
    // unchanged.
    modal.Then([&shown](QDialog& d) {
        shown.push_back(d.metaObject()->className());
        return QDialog::Rejected;
    });
    auto dlg = Open();
    ASSERT_TRUE(dlg->SectionAvailabilityBtn->isEnabled());
    ClickAt(dlg->SectionAvailabilityBtn);
    // Exactly one modal, the section-count dialog, must have opened from the click.
    EXPECT_EQ(shown, std::vector<std::string>{"kv::TManageSectionCountDialog"});
}

} // namespace ManageTrackSystemsDialogTest
} // namespace kv::test
