// The layout editor's frame driven through its controls: which commands a
// layout allows, the popup menu on the picture, the lane count, ending the
// edit.
#include "planner/ui/LayoutEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include "LayoutEditorFixture.h"
#include "controls/FlatButton.h"
#include "planner/EditorState.h"
#include "planner/ui/LayoutImage.h"
#include "support/RealInput.h"

namespace LayoutEditorTest {

using namespace kv;
using namespace kv::test;

TEST_F(LayoutEditorTest, OnAnEmptyLayoutOnlyAddingAndTheFrameWork)
{
    // After opening, the panel shows, File is locked and the editor's menu is visible.
    OpenOval();
    EXPECT_TRUE(editor->EditorPanel->isVisible());
    EXPECT_FALSE(file->menuAction()->isEnabled());
    EXPECT_TRUE(items->menuAction()->isVisible());
    for (const char* on : {"TLAddBtn", "TLOKBtn", "TLCancelBtn", "TLHelpBtn", "TLFLCheck", "TLCLCheck",
                           "tlnexttrackitem", "FlipVerticallyItem", "FloorplanBtn", "LoadFloorplanBtn",
                           "TLPopupVisSections", "ProtoTypeItem", "PartListItem", "StylesItem",
                           "ExportTrackJPGItem", "PrintBtn"})
        EXPECT_TRUE(Enabled(on)) << on;
    for (const char* off : {"PowerItem", "AddPowerItem", "RemoveFloorplanBtn", "TLInsertBtn", "TLUpdateBtn", "TLRemoveBtn", "TLStartBtn", "TLNextBtn", "TLLeftBtn",
                            "TLUndoBtn", "TLRedoBtn", "TLDecPriorityBtn", "RemoveSectionItem", "TLPopupAddItem",
                            "TLLanesLeftCheck", "TLChangeStrandItem"})
        EXPECT_FALSE(Enabled(off)) << off;
    // No other track to copy a layout from.
    EXPECT_FALSE(Enabled("TLCopyTrackItem"));
    // A new layout starts at two lanes and, with no pieces, needs zero room each way.
    EXPECT_EQ(editor->TLNumLanesCombo->currentText(), QStringLiteral("2"));
    EXPECT_EQ(editor->TLSpaceLabel->text(), QString::fromStdString(GMA().LengthToText(0) + " x " +
                                                                   GMA().LengthToText(0)));
}

TEST_F(LayoutEditorTest, PiecesAddedWithTheToolBarSetTheCommandsInTurn)
{
    OpenOval();
    // One terminal then two r1 curves, giving the chain T200, C1/30, C1/30.
    Choose(terminal);
    Click("TLAddBtn");
    Choose(r1);
    Click("TLAddBtn");
    Click("TLAddBtn");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"T200", "C1/30", "C1/30"}));
    // One letter per piece, R or L, for the way it turns.
    EXPECT_EQ(Turns(), "RRR");
    // The turn buttons turn the current piece.
    ASSERT_TRUE(Enabled("TLLeftBtn"));
    // Only the last piece, which is the current one, turns, so RRR becomes RRL.
    Click("TLLeftBtn");
    EXPECT_EQ(Turns(), "RRL");
    EXPECT_TRUE(editor->Action(QStringLiteral("TLLeftBtn"))->isChecked());
    EXPECT_TRUE(Enabled("TLUndoBtn"));
    EXPECT_FALSE(Enabled("TLNextBtn"));
    // Start jumps to piece 1. There is no previous piece, and the Left button is off because that
    // piece is the terminal.
    Click("TLStartBtn");
    EXPECT_EQ(editor->Session().CurrentSection(), 1);
    EXPECT_FALSE(Enabled("TLPrevBtn"));
    EXPECT_TRUE(Enabled("TLEndBtn"));
    EXPECT_FALSE(Enabled("TLLeftBtn"));  // a terminal has no direction
    // The section combo follows the current piece and shows the terminal's entry.
    EXPECT_EQ(editor->TLSectionsCombo->currentText(), editor->TLSectionsCombo->itemText(
                                                          editor->TLSectionsCombo->findData(QVariant::fromValue(
                                                              reinterpret_cast<quintptr>(terminal)))));
    // Priority 3 goes down to 1 and no further.
    Click("TLDecPriorityBtn");
    Click("TLDecPriorityBtn");
    EXPECT_EQ(P(1).Priority, 1);
    EXPECT_FALSE(Enabled("TLDecPriorityBtn"));
    // With pieces laid, the first TLLL label no longer reads as a zero length.
    EXPECT_NE(editor->TLLL[0]->text(), QString::fromStdString(GMA().LengthToText(0)));
}

TEST_F(LayoutEditorTest, ThePopupOnThePictureWorksOnTheCurrentPiece)
{
    // After opening, the current piece is one of the curves, so removing it leaves S200 and two
    // curves.
    PutO(straight);
    PutON(r1, 3);
    OpenOval();
    FromPopup("TLPopupRemoveItem");
    EXPECT_EQ(Chain(), (std::vector<std::string>{"S200", "C1/30", "C1/30"}));
    // A curve run is replaced from the submenu of the popup.
    ClickAt(editor->TLLayoutImg, std::nullopt, Qt::RightButton);
    ASSERT_TRUE(editor->TLPopupReplaceItem->menuAction()->isEnabled());
    ClickAt(editor->TLPopup, editor->TLPopup->actionGeometry(editor->TLPopupReplaceItem->menuAction()).center());
    ASSERT_TRUE(editor->TLPopupReplaceItem->isVisible());
    QAction* c4 = nullptr;
    for (QAction* a : editor->TLPopupReplaceItem->actions())
        if (a->text() == QStringLiteral("C4/45"))
            c4 = a;
    ASSERT_NE(c4, nullptr);
    // Replacing the curve with C4/45 changes both remaining curves, so the whole run is swapped.
    ClickAt(editor->TLPopupReplaceItem, editor->TLPopupReplaceItem->actionGeometry(c4).center());
    EXPECT_EQ(Chain(), (std::vector<std::string>{"S200", "C4/45", "C4/45"}));
}

TEST_F(LayoutEditorTest, TheLanesListWidensTheLayout)
{
    PutON(straight, 3);
    OpenOval();
    ASSERT_EQ(editor->TLNumLanesCombo->count(), 4);
    // Index 1 of the four-entry lane list is 4 lanes.
    ASSERT_TRUE(ChooseInCombo(editor->TLNumLanesCombo, 1));
    EXPECT_EQ(O().Lanes, 4);
    EXPECT_TRUE(Enabled("TLLanesRightCheck"));
    EXPECT_TRUE(Enabled("TLChangeStrandItem"));
    EXPECT_FALSE(Enabled("SwapPrevItem"));
    EXPECT_TRUE(editor->Action(QStringLiteral("TLLanesLeftCheck"))->isChecked());
    Click("TLLanesRightCheck");
    // Side is true while the further lanes lie to the left; the right check turns it false.
    EXPECT_FALSE(O().Side);
    EXPECT_EQ(editor->Session().UndoRing().Label(editor->Session().UndoRing().Current()),
              GMA().GetMessage("Main", "4Lanes"));
}

TEST_F(LayoutEditorTest, OKChecksTheLoopAndCancelAsksBeforeDroppingChanges)
{
    OpenOval();
    Choose(terminal);
    Click("TLAddBtn");
    // The queued Cancel answers the warning that OK raises for a layout that is not a closed loop,
    // so the editor stays open.
    ui.Answer(ModalResult::Cancel);
    Click("TLOKBtn");
    EXPECT_TRUE(editor->IsOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Warning);
    ui.Clear();
    ui.Answer(ModalResult::Yes);
    // Yes to the drop-changes question closes the edit, returns home and opens the track manager
    // once.
    Click("TLCancelBtn");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "RemoveChanges")});
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_FALSE(editor->EditorPanel->isVisible());
    EXPECT_EQ(homeScreens, 2);  // on opening and on leaving
    EXPECT_EQ(trackManagers, 1);
    EXPECT_EQ(tracks.Count(), 1);  // the track was left empty
}

TEST_F(LayoutEditorTest, ARaceStartEndsTheEditWithoutLoopCheckOrTrackManager)
{
    PutO(terminal);
    OpenOval();
    Choose(r1);
    Click("TLAddBtn");
    // With a race start pending, OK skips the loop check and the track manager, and only asks
    // whether to keep the changes.
    raceStart = true;
    ui.Answer(ModalResult::Yes);  // keep the changes
    // The slot is called directly instead of clicking the button.
    editor->TLOKBtnClicked();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "KeepChanges")});
    EXPECT_EQ(trackManagers, 0);
    // Both pieces are kept: the terminal placed before opening and the curve added in the editor.
    EXPECT_EQ(O().Track1().GetCount(), 2);
}

} // namespace LayoutEditorTest
