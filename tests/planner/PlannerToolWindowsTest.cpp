// The editor's section palette, parts list, visibility switches, floor plan
// and style commands, driven through their controls.
#include <QCheckBox>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

#include "LayoutEditorFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
#include "model/ProedDatas.h"
#include "planner/ui/FloorplanEditDialog.h"
#include "planner/ui/PartListDialog.h"
#include "planner/ui/PlannerToolWindows.h"
#include "planner/ui/ProEdDialog.h"
#include "planner/ui/StyleDialog.h"
#include "planner/ui/ToolbarControl.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"

namespace PlannerToolWindowsTest {

using namespace kv;
using namespace kv::test;

// The frame a window manager draws around the editor's window, as the
// placement assumes it.
const QMargins kAssumedFrame(4, 28, 4, 4);

// Holds a palette over the test's own prototype slots and a parts list over the fixture's systems,
// both attached to the editor before any test step runs.
class ToolWindowsTest : public LayoutEditorTest {
protected:
    void SetUp() override
    {
        LayoutEditorTest::SetUp();
        palette = new TProEdDialog(*editor, prototypes, &window);
        partList = new TPartListDialog(systems, &window);
        // Attached in SetUp so the editor's menu items and commands reach both windows from the
        // first step.
        AttachToolWindows(*editor, *palette, *partList);
    }
    void TearDown() override
    {
        // Stops driving modal dialogs before the windows and the base fixture are torn down.
        m_modal.reset();
        // SetUp made both windows with new. The placement test replaces them, and these deletes
        // then free the replacements.
        delete palette;
        delete partList;
        LayoutEditorTest::TearDown();
    }
    // Modal dialogs the editor opens are shown and handed to `step`.
    void OnDialog(std::function<void(QDialog&)> step)
    {
        // Each call replaces the previous driver, so only the last step given is used, for every
        // later dialog. A dialog that cannot be shown active returns 0 without running the step.
        m_modal.emplace([step = std::move(step)](QDialog& dlg) {
            if (!ShowActive(&dlg))
                return 0;
            step(dlg);
            return dlg.result();
        });
    }
    void FromVisibilityMenu(const char* name)
    {
        // Right-clicking the picture opens the popup, then its visibility submenu is opened by
        // clicking the submenu's entry. Each menu is awaited before the next click, because that
        // click lands on the menu's action geometry.
        ClickAt(editor->TLLayoutImg, std::nullopt, Qt::RightButton);
        ASSERT_TRUE(WaitShown(editor->TLPopup));
        QMenu* vis = editor->TLPopupDrawingVisibility;
        ClickAt(editor->TLPopup, editor->TLPopup->actionGeometry(vis->menuAction()).center());
        ASSERT_TRUE(WaitShown(vis));
        // The item is matched by its object name; a null result fails the test and reports that
        // name.
        QAction* a = editor->FindSubMenuItem(vis, QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ClickAt(vis, vis->actionGeometry(a).center());
    }
    void ShowPalette()
    {
        // The menu item shows the palette; the checks make sure it is visible and active so that
        // clicks reach its controls.
        FromMenu("ProtoTypeItem");
        ASSERT_TRUE(palette->isVisible());
        ASSERT_TRUE(ShowActive(palette));
    }
    int EntryOf(const TTrackSection* kind)
    {
        // The combo keeps each kind's address as item data, so findData gives that kind's entry,
        // or -1 if the kind is not listed.
        return palette->ProEdSectionsCombo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(kind)));
    }
    // Reads the displayed tree item rather than Rows, so a test checks what the user sees.
    QString Cell(int row, int column) { return partList->ListView1->topLevelItem(row)->text(column); }
    // Only rows that have a section and a matching KindId count; returns -1 when none matches.
    int RowOf(const TTrackSection* kind)
    {
        const auto& rows = partList->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Section && rows[i].KindId == kind->Id)
                return static_cast<int>(i);
        return -1;
    }

    TProedDatas prototypes;
    TProEdDialog* palette = nullptr;
    TPartListDialog* partList = nullptr;

private:
    // Stays empty until OnDialog is called.
    std::optional<ModalDriver> m_modal;
};

// The parameter is the language index: 0 is German and 1 English, as the -de and -en screenshot
// suffixes show.
class ToolWindowsLayoutTest : public ToolWindowsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ToolWindowsLayoutTest, PaletteAndPartsListShowTheirCaptionsInFull)
{
    // The language is set first and then every window is retranslated, so the layouts are checked
    // with that language's captions.
    GMA().SetCurrentLanguage(GetParam());
    palette->SetTexts();
    partList->TranslateCaptions();
    editor->TranslateCaptions();
    BuildOval();
    // A room around the oval, and three filled slots.
    oval->FloorPlan.AddPolygon(kFloorPlanL);
    const TTrackSection* kinds[] = {r1, straight, terminal};
    for (int n = 1; n <= 3; ++n) {
        prototypes.Slot(n).Used = true;
        prototypes.Slot(n).SystemId = sys->Id;
        prototypes.Slot(n).SectionIndex = kinds[n - 1]->Id;
        prototypes.Slot(n).Direction = static_cast<uint8_t>(n == 1 ? 2 : 1);
    }
    OpenOval();
    // Opened as a user opens them: inside the screen, beside the menu, the
    // tool bar and its Add and Insert buttons, not over them.
    FromMenu("ProtoTypeItem");
    FromMenu("PartListItem");
    // Menu and tool bar rectangles in global coordinates, the same coordinates as the windows'
    // ExpectedFrame.
    const QRect toolBar(editor->ToolbarControl->mapToGlobal(QPoint(0, 0)), editor->ToolbarControl->size());
    const QRect menu(window.menuBar()->mapToGlobal(QPoint(0, 0)), window.menuBar()->size());
    for (QDialog* w : {static_cast<QDialog*>(palette), static_cast<QDialog*>(partList)}) {
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(ShowActive(w));
        EXPECT_FALSE(w->windowTitle().isEmpty());
        // An empty fault list is expected; the streamed object name tells which window failed.
        EXPECT_EQ(LayoutFaults(*w), std::vector<std::string>{}) << w->objectName().toStdString();
        EXPECT_EQ(WindowFaults(*w), std::vector<std::string>{}) << w->objectName().toStdString();
        EXPECT_FALSE(ExpectedFrame(*w).intersects(toolBar)) << w->objectName().toStdString();
        EXPECT_FALSE(ExpectedFrame(*w).intersects(menu)) << w->objectName().toStdString();
        SaveScreenshotIfAsked(*w, w->objectName().toStdString() + (GetParam() == 0 ? "-de" : "-en"));
    }
    // On a real display, the whole screen with the editor and both windows where they first opened.
    SaveScreenIfAsked(std::string("EditorScreen-") + (GetParam() == 0 ? "de" : "en"));
    // The rows name their kinds in full, and at the smallest size the counts
    // are still whole.
    QTreeWidget* list = partList->ListView1;
    ASSERT_GT(list->topLevelItemCount(), 1);
    QApplication::processEvents();
    // Column 0 must fit the icon plus 8 pixels as well as the text.
    const int iconRoom = list->iconSize().width() + 8;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(list->topLevelItem(i)->text(0)) + iconRoom)
            << list->topLevelItem(i)->text(0).toStdString();
    // Shrinks the parts list to its smallest hint; the count columns must still fit their widest
    // text and end inside the viewport.
    partList->resize(partList->minimumSizeHint());
    QApplication::processEvents();
    for (int c = 1; c < list->columnCount(); ++c) {
        int widest = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->topLevelItem(i)->text(c)));
        EXPECT_GE(list->columnWidth(c), widest) << c;
        // A column that starts at its viewport position and ends within the viewport width is not
        // cut off at the right.
        EXPECT_LE(list->header()->sectionViewportPosition(c) + list->columnWidth(c), list->viewport()->width()) << c;
    }
    SaveScreenshotIfAsked(window, std::string("EditorWithToolWindows") + (GetParam() == 0 ? "-de" : "-en"));
    // No error may have been shown to the user during the whole run.
    EXPECT_EQ(ui.plainErrors, std::vector<std::string>{});
}

// Kinds whose names differ only after a long system name: opened from the
// editor, the parts list shows every name, title and count whole, the
// widest title ("Additionally needed") taking no room the names need.
TEST_P(ToolWindowsLayoutTest, EveryPartsListCellShowsItsTextWhole)
{
    GMA().SetCurrentLanguage(GetParam());
    palette->SetTexts();
    partList->TranslateCaptions();
    editor->TranslateCaptions();
    // A long system name, so kind names that differ only near their end need the full column
    // width.
    sys->Name = "Grand Prix Digital 1:32";
    std::vector<TTrackSection*> sections;
    std::vector<TCurbSection*> curbs;
    systems.CollectAllSectionsAndCurbs(sections, curbs);
    // The count n carries on from the piece kinds into the borders, so no two names are equal.
    int n = 0;
    for (TTrackSection* k : sections)
        k->Name = "Kurve " + std::to_string(++n) + " mit Randstreifen";
    for (TCurbSection* k : curbs)
        k->Name = "Randstreifen " + std::to_string(++n) + " außen";
    BuildOval();
    OpenOval();
    FromMenu("PartListItem");
    ASSERT_TRUE(partList->isVisible());
    ASSERT_TRUE(ShowActive(partList));
    QApplication::processEvents();
    QTreeWidget* list = partList->ListView1;
    ASSERT_GT(list->topLevelItemCount(), 7);
    const QFontMetrics cells(list->font());
    const QFontMetrics titles(list->header()->font());
    // Cell padding is the focus frame margin plus 1 on each side, doubled for both sides.
    const int textMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // Header text gets the header margin on both sides.
    const int titleMargins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list);
    for (int c = 0; c < list->columnCount(); ++c) {
        const int width = list->columnWidth(c);
        EXPECT_LE(list->header()->sectionViewportPosition(c) + width, list->viewport()->width()) << "column " << c;
        const QString title = list->headerItem()->text(c);
        EXPECT_LE(titles.horizontalAdvance(title) + titleMargins, width) << title.toStdString();
        // Column 0 also holds the icon, so its text needs the icon's width plus 4 more.
        const int icon = c == 0 ? list->iconSize().width() + 4 : 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QString text = list->topLevelItem(i)->text(c);
            EXPECT_LE(cells.horizontalAdvance(text) + icon + textMargins, width)
                << "row " << i << " column " << c << ": " << text.toStdString();
        }
    }
    // The parts list window must lie wholly inside the available screen area.
    EXPECT_TRUE(AvailableArea(*partList).contains(partList->geometry()));
    SaveScreenshotIfAsked(*partList, std::string("PartListLongNames") + (GetParam() == 0 ? "-de" : "-en"));
}

// Values 0 and 1 run every layout test in German and in English.
INSTANTIATE_TEST_SUITE_P(Languages, ToolWindowsLayoutTest, ::testing::Values(0, 1));

// The name goes into the test name and the screenshot name.
struct EditorSize {
    const char* name;
    int width;   // of the editor's window, as parts of the free area
    int height;  // in per cent
};

class ToolWindowsPlacementTest : public ToolWindowsTest,
                                 public ::testing::WithParamInterface<std::tuple<EditorSize, int>> {};

// At their first opening, in either order, both windows show at the size
// they were made with, inside the screen and the picture's right side,
// stacked where the picture is high enough, else side by side; never one
// over the other.
TEST_P(ToolWindowsPlacementTest, BothOpenWholeBesideEachOther)
{
    // Each run combines one editor size with one language index.
    const auto& [size, language] = GetParam();
    GMA().SetCurrentLanguage(language);
    palette->SetTexts();
    partList->TranslateCaptions();
    editor->TranslateCaptions();
    const QRect area = AvailableArea(window);
    // The test's own ctest entry gives it a desktop's screen.
    if (area.width() < 1200 || area.height() < 900)
        GTEST_SKIP() << "the screen is too small for both windows beside the editor's controls";
    // For a 1920 by 1040 area at "wide" (100, 75), the window is 1920-8 = 1912 wide and 780-32 =
    // 748 high, placed at x+4, y+28, so the framed window fills the top 75 per cent.
    window.setGeometry(area.x() + kAssumedFrame.left(), area.y() + kAssumedFrame.top(),
                       area.width() * size.width / 100 - kAssumedFrame.left() - kAssumedFrame.right(),
                       area.height() * size.height / 100 - kAssumedFrame.top() - kAssumedFrame.bottom());
    BuildOval();
    OpenOval();
    QApplication::processEvents();
    const QRect picture(editor->TLLayoutImg->mapToGlobal(QPoint(0, 0)), editor->TLLayoutImg->size());
    // Both opening orders run in one test, each with fresh windows, so neither order inherits a
    // placement from the other.
    for (const bool paletteFirst : {true, false}) {
        SCOPED_TRACE(paletteFirst ? "palette first" : "parts list first");
        // Both as new, never placed.
        delete palette;
        delete partList;
        palette = new TProEdDialog(*editor, prototypes, &window);
        partList = new TPartListDialog(systems, &window);
        AttachToolWindows(*editor, *palette, *partList);
        palette->SetTexts();
        partList->TranslateCaptions();
        // The parts list's size before its first show; opening may grow the list but must not
        // shrink it.
        const QSize partListMade = partList->size();
        FromMenu(paletteFirst ? "ProtoTypeItem" : "PartListItem");
        FromMenu(paletteFirst ? "PartListItem" : "ProtoTypeItem");
        ASSERT_TRUE(ShowActive(palette));
        ASSERT_TRUE(ShowActive(partList));
        QApplication::processEvents();
        // The palette is expected to open exactly at its size hint.
        EXPECT_EQ(palette->size(), palette->sizeHint());
        EXPECT_GE(partList->height(), partListMade.height());
        EXPECT_GE(partList->width(), partListMade.width());
        // The list takes most of its window, not a few rows at its top.
        EXPECT_GE(partList->ListView1->viewport()->height(), partList->height() / 2);
        // Frames in global coordinates, compared with the picture's global rectangle.
        const QRect p = ExpectedFrame(*palette);
        const QRect l = ExpectedFrame(*partList);
        EXPECT_FALSE(p.intersects(l)) << "palette " << p.x() << "," << p.y() << " " << p.width() << "x" << p.height()
                                      << ", parts list " << l.x() << "," << l.y() << " " << l.width() << "x" << l.height();
        EXPECT_EQ(WindowFaults(*palette), std::vector<std::string>{});
        EXPECT_EQ(WindowFaults(*partList), std::vector<std::string>{});
        // Over the picture's right side, clear of the editor's menu and bars.
        EXPECT_GE(std::min(p.top(), l.top()), picture.top());
        // (the window manager's frame may be a little narrower than assumed)
        EXPECT_NEAR(p.right(), picture.right(), 8);
        // If the list starts below the palette's bottom the two are stacked, and the list must end
        // within the picture; otherwise the list must lie wholly left of the palette.
        if (l.top() > p.bottom())
            EXPECT_LE(l.bottom(), picture.bottom()) << "stacked only where the picture is high enough";
        else
            EXPECT_LT(l.right(), p.left()) << "else side by side";
    }
    SaveScreenIfAsked(std::string("ToolWindows-") + size.name + (language == 0 ? "-de" : "-en"));
}

INSTANTIATE_TEST_SUITE_P(EditorSizes, ToolWindowsPlacementTest,
                         ::testing::Combine(::testing::Values(EditorSize{"full", 100, 100},
                                                              EditorSize{"wide", 100, 75},
                                                              EditorSize{"tall", 70, 100}),
                                            ::testing::Values(0, 1)),
                         [](const auto& info) {
                             // Gives test names such as fullGerman or tallEnglish, from the size
                             // name and the language.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 0 ? "German" : "English");
                         });

// ---- the palette -------------------------------------------------------------------------------

TEST_F(ToolWindowsTest, ASlotIsFilledInEditModeAndAppliedInOneClickAsOneUndoStep)
{
    PutON(straight, 3);
    OpenOval();
    ShowPalette();
    // Edit: slot 3 becomes a left curve with a left border.
    ClickAt(palette->ProtoUseGroup->Button(1));
    // SpeedButton is zero-based, so index 2 is slot 3.
    ClickAt(palette->SpeedButton[2]);
    EXPECT_EQ(palette->CurrentSlot(), 3);
    ASSERT_TRUE(ChooseInCombo(palette->ProEdSectionsCombo, EntryOf(r1)));
    // Direction button 0 stores Direction 0, a left turn, shown below as the L of Turns.
    ClickAt(palette->DirGroup->Button(0));
    ClickAt(palette->ProEdCLCheck);
    const TProedData& slot = prototypes.Slot(3);
    EXPECT_TRUE(slot.Used);
    EXPECT_EQ(slot.SystemId, sys->Id);
    EXPECT_EQ(slot.SectionIndex, r1->Id);
    EXPECT_EQ(slot.Direction, 0);
    EXPECT_EQ(slot.Curbs, 1);
    // Only the left border is ticked, so "equal" is off and Curbs is 1.
    EXPECT_FALSE(palette->ProEdSameCheck->isChecked());
    // Use: update the first piece and move on.
    ClickAt(palette->ProtoUseGroup->Button(0));
    EXPECT_FALSE(palette->ChangeGroup->isEnabled());  // insert is the default
    ClickAt(palette->UseGroup->Button(0));
    EXPECT_TRUE(palette->ChangeGroup->isEnabled());
    // Button 0 of ChangeGroup replaces the current piece.
    ClickAt(palette->ChangeGroup->Button(0));
    // Makes the first piece current.
    Click("TLStartBtn");
    const int undoBefore = editor->Session().UndoRing().Current();
    // One click replaces piece 1 with slot 3's curve and left border and moves on to piece 2, all
    // as one undo step.
    ClickAt(palette->SpeedButton[2]);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"C1/30", "S200", "S200"}));
    EXPECT_EQ(Turns(), "LRR");
    EXPECT_TRUE(P(1).CurbLeft);
    EXPECT_FALSE(P(1).CurbRight);
    EXPECT_EQ(editor->Session().UndoRing().Current(), undoBefore + 1);
    EXPECT_EQ(editor->Session().CurrentSection(), 2);
    // Insert: the piece goes in after the current one, no move follows.
    ClickAt(palette->UseGroup->Button(1));
    // The curve goes in as piece 3, after current piece 2, and the new piece becomes current.
    ClickAt(palette->SpeedButton[2]);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"C1/30", "S200", "C1/30", "S200"}));
    EXPECT_EQ(editor->Session().CurrentSection(), 3);
}

TEST_F(ToolWindowsTest, TheBorderBoxesStayConsistent)
{
    OpenOval();
    ShowPalette();
    ClickAt(palette->ProtoUseGroup->Button(1));
    ClickAt(palette->SpeedButton[0]);
    // Curbs holds one bit per side: left is 1, right 2, both 3. Unticking left from 3 leaves 2,
    // and unticking right then leaves 0.
    EXPECT_TRUE(palette->ProEdSameCheck->isChecked());
    // Unticking "equal" ticks left and right.
    ClickAt(palette->ProEdSameCheck);
    EXPECT_TRUE(palette->ProEdCLCheck->isChecked());
    EXPECT_TRUE(palette->ProEdCRCheck->isChecked());
    EXPECT_EQ(prototypes.Slot(1).Curbs, 3);
    // Unticking both ticks "equal" again.
    ClickAt(palette->ProEdCLCheck);
    EXPECT_EQ(prototypes.Slot(1).Curbs, 2);
    ClickAt(palette->ProEdCRCheck);
    EXPECT_TRUE(palette->ProEdSameCheck->isChecked());
    EXPECT_EQ(prototypes.Slot(1).Curbs, 0);
}

TEST_F(ToolWindowsTest, TheSelectedPieceIsTakenOverWithADirectionNeverEqual)
{
    PutO(straight);
    PutO(r1, true);
    OpenOval();
    ShowPalette();
    ClickAt(palette->ProtoUseGroup->Button(1));
    ClickAt(palette->SpeedButton[4]);
    Click("TLStartBtn");
    // Copies the current piece's kind and direction into slot 5, the one SpeedButton[4] selected.
    ClickAt(palette->GetPrototypeBtn);
    EXPECT_EQ(prototypes.Slot(5).SectionIndex, straight->Id);
    EXPECT_EQ(prototypes.Slot(5).Direction, 1);  // a straight's flag is off: right
    Click("TLEndBtn");
    ClickAt(palette->GetPrototypeBtn);
    EXPECT_EQ(prototypes.Slot(5).SectionIndex, r1->Id);
    EXPECT_EQ(prototypes.Slot(5).Direction, 0);
    // The last entry of the list empties the slot.
    ASSERT_TRUE(ChooseInCombo(palette->ProEdSectionsCombo, palette->ProEdSectionsCombo->count() - 1));
    EXPECT_FALSE(prototypes.Slot(5).Used);
}

TEST_F(ToolWindowsTest, ASlotWhoseKindIsGoneIsMarkedUnused)
{
    // Kind id 250 is taken here as a kind the system does not have.
    prototypes.Slot(7).Used = true;
    prototypes.Slot(7).SystemId = sys->Id;
    prototypes.Slot(7).SectionIndex = 250;
    OpenOval();
    ShowPalette();
    EXPECT_FALSE(prototypes.Slot(7).Used);
    EXPECT_FALSE(palette->SpeedButton[6]->isEnabled());
    // The disabled button's tooltip is the palette's "unused" message.
    EXPECT_EQ(palette->SpeedButton[6]->toolTip(), QString::fromStdString(GMA().GetMessage("ProEdDialog", "unused")));
}

TEST_F(ToolWindowsTest, LeavingTheEditorHidesBothWindows)
{
    OpenOval();
    ShowPalette();
    FromMenu("PartListItem");
    EXPECT_TRUE(partList->isVisible());
    // The answer to the question asked on Cancel is Yes, so the editor is left.
    ui.Answer(ModalResult::Yes);
    Click("TLCancelBtn");
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(partList->isVisible());
}

// ---- the parts list -----------------------------------------------------------------------------

TEST_F(ToolWindowsTest, ThePartsListFollowsEveryCommandRewritingOnlyWhatChanged)
{
    PutON(straight, 3);
    // Two straights are owned for the three placed, and ten curves are owned for none placed.
    straight->OwnedCount = 2;
    r1->OwnedCount = 10;
    OpenOval();
    const int s = RowOf(straight);
    const int c = RowOf(r1);
    ASSERT_GE(s, 0);
    ASSERT_GE(c, 0);
    // With 3 placed and 2 owned, column 1 shows 0 unused, columns 2 and 3 show 3, and column 4
    // shows 1 more needed.
    EXPECT_EQ(Cell(s, 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(s, 2), QStringLiteral("3"));
    EXPECT_EQ(Cell(s, 3), QStringLiteral("3"));
    EXPECT_EQ(Cell(s, 4), QStringLiteral("1"));
    EXPECT_EQ(Cell(c, 1), QStringLiteral("10"));
    Choose(straight);
    Click("TLAddBtn");
    EXPECT_EQ(Cell(s, 2), QStringLiteral("4"));
    EXPECT_EQ(Cell(s, 4), QStringLiteral("2"));
    EXPECT_EQ(partList->CellWrites(), 2);  // used and total of one row
    Choose(r1);
    Click("TLAddBtn");
    EXPECT_EQ(Cell(c, 1), QStringLiteral("9"));
    EXPECT_EQ(Cell(c, 2), QStringLiteral("1"));
    EXPECT_EQ(partList->CellWrites(), 2);  // unused and used; the total stays 10
    // Without borders the list has only the piece kinds.
    FromMenu("PartListItem");
    ASSERT_TRUE(ShowActive(partList));
    const size_t all = partList->Rows().size();
    // Clicks near the box's left edge, on its indicator, to untick borders.
    ClickAt(partList->CurbsCheck, QPoint(8, partList->CurbsCheck->height() / 2));
    EXPECT_LT(partList->Rows().size(), all);
    // The tree is rebuilt to hold exactly as many items as Rows.
    EXPECT_EQ(partList->ListView1->topLevelItemCount(), static_cast<int>(partList->Rows().size()));
}

// ---- visibility -------------------------------------------------------------------------------

TEST_F(ToolWindowsTest, TurningOffTheFourDrawnElementsBringsBackTheSections)
{
    BuildOval();
    OpenOval();
    // Free annotations are on, so switching off the four other elements would still leave
    // something drawn.
    ASSERT_TRUE(KVGlobals().FreeAnnotation);
    FromVisibilityMenu("TLPopupVisSections");
    EXPECT_FALSE(KVGlobals().DrawingSections);
    EXPECT_FALSE(editor->Action(QStringLiteral("TLPopupVisSections"))->isChecked());
    FromVisibilityMenu("TLPopupVisCurbs");
    FromVisibilityMenu("TLPopupVisFences");
    // Turning off three of the four elements shows no message.
    EXPECT_TRUE(ui.messages.empty());
    // The annotations alone may not stay: the fourth switch brings the pieces back.
    FromVisibilityMenu("TLPopupVisLanes");
    // Exactly one message, the OneVis text, is shown; sections are back on in both the setting and
    // the menu tick.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "OneVis")});
    EXPECT_TRUE(KVGlobals().DrawingSections);
    EXPECT_TRUE(editor->Action(QStringLiteral("TLPopupVisSections"))->isChecked());
    EXPECT_FALSE(KVGlobals().DrawingLanes);
    // Annotations can still be turned off on their own while sections are shown.
    FromVisibilityMenu("TLPopupVisFreeAnnotations");
    EXPECT_FALSE(KVGlobals().FreeAnnotation);
}

// ---- floor plan and styles ----------------------------------------------------------------------

TEST_F(ToolWindowsTest, TheFloorPlanIsEditedLoadedAndRemovedFromTheToolBar)
{
    OpenOval();
    EXPECT_FALSE(Enabled("RemoveFloorplanBtn"));
    // Queued before the click, so the modal dialog the tool bar button opens is driven by this
    // step.
    OnDialog([](QDialog& dlg) {
        auto& edit = dynamic_cast<TFloorplanEditDialog&>(dlg);
        ClickAt(edit.AddRectBtn);
        ClickAt(edit.OKBtn);
    });
    Click("FloorplanBtn");
    EXPECT_EQ(oval->FloorPlan.Count(), 1);
    // After the edit, the move-floorplan action is checked.
    EXPECT_TRUE(editor->Action(QStringLiteral("MoveFloorplanBtn"))->isChecked());
    EXPECT_TRUE(Enabled("RemoveFloorplanBtn"));
    // Loading over a plan asks first; No keeps it.
    TFloorPlan* stored = FloorPlans().AddIfNew("Keller");
    stored->AddPolygon(kFloorPlanL);
    stored->AddPolygon(kFloorPlanT);
    OnDialog([](QDialog& dlg) {
        auto& load = dynamic_cast<TFloorplanLoadDialog&>(dlg);
        ASSERT_TRUE(ChooseInCombo(load.FloorplanCombo, 1));
        ClickAt(load.OKBtn);
    });
    // The same queued load step drives both load clicks; answering No keeps the one polygon.
    ui.Answer(ModalResult::No);
    Click("LoadFloorplanBtn");
    EXPECT_EQ(oval->FloorPlan.Count(), 1);
    ui.Answer(ModalResult::Yes);
    Click("LoadFloorplanBtn");
    EXPECT_EQ(oval->FloorPlan.Count(), 2);
    ui.Answer(ModalResult::No);
    Click("RemoveFloorplanBtn");
    EXPECT_EQ(oval->FloorPlan.Count(), 2);
    // Yes removes every polygon and disables the remove button again.
    ui.Answer(ModalResult::Yes);
    Click("RemoveFloorplanBtn");
    EXPECT_FALSE(oval->FloorPlan.HasPolygons());
    EXPECT_FALSE(Enabled("RemoveFloorplanBtn"));
    // Cancel of the edit brings back the plan the track had.
    OnDialog([](QDialog& dlg) {
        ClickAt(dynamic_cast<TFloorplanEditDialog&>(dlg).AddUBtn);
        ClickAt(dynamic_cast<TFloorplanEditDialog&>(dlg).CancelBtn);
    });
    Click("FloorplanBtn");
    EXPECT_FALSE(oval->FloorPlan.HasPolygons());
}

TEST_F(ToolWindowsTest, TheStylesOfThePieceAtTheCursorAreEdited)
{
    PutO(straight);
    PutO(r2);
    OpenOval();
    const TPieceKind* shown = nullptr;
    // The dialog's kind is captured to check which piece the dialog shows.
    OnDialog([&shown](QDialog& dlg) {
        auto& style = dynamic_cast<TStyleDialog&>(dlg);
        shown = style.Kind();
        ClickAt(style.OKBtn);
    });
    // The dialog must show r2, the piece at the cursor after opening.
    FromPopup("TLPopupSectionStyles");
    EXPECT_EQ(shown, r2);
}

} // namespace PlannerToolWindowsTest
