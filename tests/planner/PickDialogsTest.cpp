// The planner's small pick dialogs and the annotation dialog: captions in
// both languages without cut-off or overlapping controls, and what each
// reports after real input.
#include "planner/ui/PickDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatListBox.h"
#include "planner/ui/TrackAnnotationDialog.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"

namespace PickDialogsTest {

using namespace kv;
using namespace kv::test;

// The parameter is the language index passed to SetCurrentLanguage.
class PickDialogsLayoutTest : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(PickDialogsLayoutTest, EveryDialogShowsItsCaptionsInFull)
{
    GMA().SetCurrentLanguage(GetParam());
    {
        TPowerDialog dlg;
        // The lane 2 box reads the Lane message followed by " 2".
        EXPECT_EQ(dlg.LaneCheck2->text(), QString::fromStdString(GMA().GetMessage("EditTrackDlg", "Lane") + " 2"));
        CheckFormLayout(dlg, "PowerDialog", GetParam());
    }
    {
        TTEAddPowerAutoDialog dlg;
        // A long entry, so the combo is checked for layout with real-sized content.
        dlg.SectionCombo->addItem(QStringLiteral("Test-System Gerade 200 mm"));
        CheckFormLayout(dlg, "AddPowerAutoDialog", GetParam());
    }
    {
        TTLCopyTrackDialog dlg(tracks, systems, 2);
        CheckFormLayout(dlg, "CopyTrackDialog", GetParam());
    }
    {
        TTrackSystemMergeDialog dlg;
        dlg.Label1->setText(QString::fromStdString(GMA().GetMessage("TrackSystemMergeDlg", "SystemsExistFit")));
        dlg.Label2->setText(QString::fromStdString(GMA().GetMessage("TrackSystemMergeDlg", "UseWhichSystem")));
        dlg.Label3->setText(QString::fromStdString(GMA().GetMessage("TrackSystemMergeDlg", "CancelExits")));
        // The labels get their real messages before the layout check, and the first of the two
        // systems is selected by default.
        dlg.SetSystems({"Alpha", "Beta"});
        CheckFormLayout(dlg, "TrackSystemMergeDialog", GetParam());
        EXPECT_EQ(dlg.SelectedIndex(), 0);
    }
    {
        TRenameTrackDlg dlg;
        CheckFormLayout(dlg, "RenameTrackDlg", GetParam());
    }
    {
        TSaveFastlapsDialog dlg;
        CheckFormLayout(dlg, "SaveFastlapsDialog", GetParam());
    }
    {
        TTrackAnnotationDialog dlg;
        CheckFormLayout(dlg, "TrackAnnotationDialog", GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PickDialogsLayoutTest, ::testing::Values(0, 1));

class PickDialogsTest : public EditorTest {};

TEST_F(PickDialogsTest, TheFeedDialogReadsUnreadableNumbersAsTheirDefaults)
{
    TTEAddPowerAutoDialog dlg;
    dlg.SectionCombo->addItem(QStringLiteral("A"));
    dlg.SectionCombo->addItem(QStringLiteral("B"));
    // The first three values come back below as the section index 1, by distance rather than by
    // count, and the distance 7.
    dlg.Setup(1, false, 7, 4);
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.SectionIndex(), 1);
    EXPECT_FALSE(dlg.ByCount());
    EXPECT_FALSE(dlg.NumEdit->isEnabled());
    EXPECT_TRUE(dlg.DistEdit->isEnabled());
    EXPECT_EQ(dlg.Distance(), 7);
    // An emptied distance reads as 5, and "x" in the count field reads as 0.
    TypeOver(dlg.DistEdit, QString());
    PressFocusedKey(Qt::Key_Delete);
    EXPECT_EQ(dlg.Distance(), 5);
    ClickAt(dlg.NumRadio);
    EXPECT_TRUE(dlg.ByCount());
    EXPECT_TRUE(dlg.NumEdit->isEnabled());
    // Choosing by count enables the count field and disables the distance unit.
    EXPECT_FALSE(dlg.DistUnitLitLabel->isEnabled());
    TypeOver(dlg.NumEdit, QStringLiteral("x"));
    EXPECT_EQ(dlg.Count(), 0);
    ASSERT_TRUE(ChooseInCombo(dlg.SectionCombo, 0));
    EXPECT_EQ(dlg.SectionIndex(), 0);
    ClickAt(dlg.OKBtn);
    EXPECT_EQ(dlg.result(), ModalResult::OK);
}

TEST_F(PickDialogsTest, CopyIsOfferedOnlyForATrackOfTheSameSystems)
{
    {
        TTLCopyTrackDialog dlg(tracks, systems, 2);
        // With no other track, the combo holds only its bracketed entry and stays disabled, as
        // does Copy.
        ASSERT_EQ(dlg.TLCopyTrackCombo->count(), 1);
        EXPECT_FALSE(dlg.TLCopyTrackCombo->isEnabled());
        EXPECT_FALSE(dlg.CopyBtn->isEnabled());
    }
    TTrack* other = tracks.AddTrack("Other", 3);
    other->Layout.AddSectionToTrack(1, straight->SystemId, 3, false, false, false, false, false, straight->Id);
    TTrack* foreign = tracks.AddTrack("Foreign", 4);
    // System 99 is not among the loaded systems, so this track is left out of the combo.
    foreign->Layout.AddSectionToTrack(1, 99, 3, false, false, false, false, false, 1);
    TTLCopyTrackDialog dlg(tracks, systems, 2);
    ASSERT_TRUE(ShowActive(&dlg));
    ASSERT_EQ(dlg.TLCopyTrackCombo->count(), 2);
    EXPECT_EQ(dlg.TLCopyTrackCombo->itemText(1), QStringLiteral("Other"));
    // The bracketed first entry holds no track: no copying while it is chosen.
    EXPECT_FALSE(dlg.CopyBtn->isEnabled());
    ASSERT_TRUE(ChooseInCombo(dlg.TLCopyTrackCombo, 1));
    EXPECT_TRUE(dlg.CopyBtn->isEnabled());
    // SelectedTrack returns the number Other was added with (3); the bracketed entry gives 0.
    EXPECT_EQ(dlg.SelectedTrack(), 3);
    ASSERT_TRUE(ChooseInCombo(dlg.TLCopyTrackCombo, 0));
    EXPECT_FALSE(dlg.CopyBtn->isEnabled());
    EXPECT_EQ(dlg.SelectedTrack(), 0);
}

TEST_F(PickDialogsTest, TheRenameDialogReportsTheTypedName)
{
    TRenameTrackDlg dlg;
    dlg.Edit1->setText(QStringLiteral("Oval"));
    ASSERT_TRUE(ShowActive(&dlg));
    TypeOver(dlg.Edit1, QStringLiteral("Club track"));
    ClickAt(dlg.OKBtn);
    EXPECT_EQ(dlg.result(), ModalResult::OK);
    EXPECT_EQ(dlg.Edit1->text(), QStringLiteral("Club track"));
}

TEST(AnnotationFontSizeTest, OnlyWholeNumbersFromOneTo250)
{
    // Text outside 1 to 250, or not a whole number, falls back to 15.
    for (const char* bad : {"0", "251", "abc", "", "12.5", "-3"})
        EXPECT_EQ(AnnotationFontSize(QString::fromLatin1(bad)), 15) << bad;
    for (const int good : {1, 40, 250})
        EXPECT_EQ(AnnotationFontSize(QString::number(good)), good);
}

TEST_F(PickDialogsTest, CancelPutsTheAnnotationColoursBack)
{
    TTrackAnnotationDialog dlg;
    dlg.Annotation.BrushColor = 0x112233;
    dlg.Annotation.FontColor = 0x445566;
    dlg.Annotation.FontName = "No Such Font Here";
    // Both colour buttons get green from this function instead of opening a colour dialog.
    dlg.PickColor = [](TColor) { return std::optional<TColor>(0x00FF00); };
    ASSERT_TRUE(ShowActive(&dlg));
    // A font that is not installed is listed and chosen.
    EXPECT_EQ(dlg.FontCombo->currentText(), QStringLiteral("No Such Font Here"));
    ClickAt(dlg.AnnotationBrushColorBtn);
    ClickAt(dlg.AnnotationFontColorBtn);
    EXPECT_EQ(dlg.Annotation.BrushColor, 0x00FF00u);
    EXPECT_EQ(dlg.Annotation.FontColor, 0x00FF00u);
    TypeOver(dlg.TextEdit, QStringLiteral("Changed"));
    // Cancel puts back the colours the dialog started with and keeps the typed text out of
    // Annotation.
    ClickAt(dlg.CancelBtn);
    EXPECT_EQ(dlg.result(), ModalResult::Cancel);
    EXPECT_EQ(dlg.Annotation.BrushColor, 0x112233u);
    EXPECT_EQ(dlg.Annotation.FontColor, 0x445566u);
    EXPECT_TRUE(dlg.Annotation.Text.empty());
}

} // namespace PickDialogsTest
