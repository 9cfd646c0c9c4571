// The layout editor through real input on its picture and controls: piece
// selection by clicking, the zoom modes and scroll bars, moving the layout
// with Escape taking it back, curbs and power from the popup, and the
// annotation commands.
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

#include <optional>

#include "LayoutEditorFixture.h"
#include "controls/FlatButton.h"
#include "core/Numbers.h"
#include "core/ui/GuardedCall.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "planner/LayoutOperations.h"
#include "planner/ViewMath.h"
#include "planner/ui/PickDialogs.h"
#include "planner/ui/TrackAnnotationDialog.h"

namespace EditorInputTest {

using namespace kv;
using namespace kv::test;

class EditorInputTest : public LayoutEditorTest {
protected:
    // m_modal is reset before the base teardown, so the dialog handler, which captures this and
    // the test's step, is gone before the fixture it uses is taken down.
    void TearDown() override
    {
        m_modal.reset();
        LayoutEditorTest::TearDown();
    }
    // The pixel of the picture showing a layout point.
    QPoint PixelOf(float x, float y)
    {
        // The window is built from the current XOffset/XExtent and YOffset/YExtent, so after a
        // zoom or scroll the same layout point maps to a different pixel.
        const TLayoutDrawingContext& c = editor->Session().Context();
        const TPoint p = MapLayoutPoint(LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent), x, y);
        return {p.x, p.y};
    }
    const TLayoutDrawingContext& View() { return editor->Session().Context(); }
    // Modal dialogs the editor opens are shown and handed to `step`, which
    // works them with real input; the dialog's result is returned.
    void OnDialog(std::function<void(QDialog&)> step)
    {
        // emplace destroys any earlier ModalDriver, so a second OnDialog call replaces the first
        // step, and later dialogs go to the newer one.
        m_modal.emplace([step = std::move(step), this](QDialog& dlg) {
            // Counted before the dialog is shown, so a dialog that fails to show still counts and
            // tests can check that exactly one was opened.
            ++dialogs;
            // A dialog that cannot be shown and activated is answered with 0, and step is never
            // run on it.
            if (!ShowActive(&dlg))
                return 0;
            step(dlg);
            // The result is whatever the step's input left, for example ModalResult::OK after a
            // click on OKBtn.
            return dlg.result();
        });
    }

    // The number of modal dialogs the handler has received since the fixture was set up.
    int dialogs = 0;

private:
    std::optional<ModalDriver> m_modal;
};

TEST_F(EditorInputTest, AClickOnThePictureSelectsTheNearestPiece)
{
    // BuildOval gives 14 pieces: terminal 1, curves 2 to 7, straight 8, curves 9 to 14, so piece 4
    // is an r1 curve and piece 8 the straight.
    BuildOval();
    OpenOval();
    const TTrackLayoutSection& p = P(4);
    // Clicking exactly on a piece's label point must pick that piece over its neighbours.
    ClickAt(editor->TLLayoutImg, PixelOf(p.LabelX, p.LabelY));
    EXPECT_EQ(editor->Session().CurrentSection(), 4);
    EXPECT_TRUE(editor->TLSectionsCombo->currentText().contains(QStringLiteral("C1/30")));
    EXPECT_TRUE(Enabled("TLLeftBtn"));
    const TTrackLayoutSection& s = P(8);
    ClickAt(editor->TLLayoutImg, PixelOf(s.LabelX, s.LabelY));
    EXPECT_EQ(editor->Session().CurrentSection(), 8);
}

TEST_F(EditorInputTest, TheZoomModesAndScrollBarsChangeTheView)
{
    BuildOval();
    OpenOval();
    Click("ZoomInBtn");
    EXPECT_TRUE(editor->Action(QStringLiteral("ZoomInBtn"))->isChecked());
    // In zoom-in mode a click on the left edge halves both extents, and the view is cut at the
    // layout's left side, so XOffset stays 0 and does not go negative.
    ClickAt(editor->TLLayoutImg, QPoint(0, editor->TLLayoutImg->height() / 2));
    EXPECT_FLOAT_EQ(View().XOffset, 0.0f);
    EXPECT_FLOAT_EQ(View().XExtent, 0.5f);
    EXPECT_FLOAT_EQ(View().YExtent, 0.5f);
    ASSERT_TRUE(editor->TLScrollVert->isVisible());
    ASSERT_TRUE(editor->TLScrollHor->isVisible());
    // A click on the bar beside its thumb pages to the right.
    QScrollBar* bar = editor->TLScrollVert;
    // The x position, width minus height minus 4, lies in the trough just left of the end arrow
    // and past the thumb, so the click pages the view. On TLScrollVert this moves XOffset, while
    // the extent stays at 0.5.
    ClickAt(bar, QPoint(bar->width() - bar->height() - 4, bar->height() / 2));
    EXPECT_GT(View().XOffset, 0.0f);
    EXPECT_FLOAT_EQ(View().XExtent, 0.5f);
    // The vertical bar at its top shows the top of the layout.
    const float y = View().YOffset;
    QScrollBar* side = editor->TLScrollHor;
    // The click lands a few pixels below the upper arrow of TLScrollHor, and the test expects
    // YOffset to grow.
    ClickAt(side, QPoint(side->width() / 2, side->width() + 4));
    EXPECT_GT(View().YOffset, y);
    // Zooming out near an edge cuts the view there.
    Click("ZoomOutBtn");
    // In zoom-out mode a click widens the extent past the 0.5 left by zooming in.
    ClickAt(editor->TLLayoutImg);
    EXPECT_GT(View().XExtent, 0.5f);
    Click("ZoomInBtn");
    ClickAt(editor->TLLayoutImg);
    // Zoom-all restores the full view, offset 0 and extent 1, and the scroll bars are hidden
    // again.
    Click("ZoomAllBtn");
    EXPECT_FLOAT_EQ(View().XOffset, 0.0f);
    EXPECT_FLOAT_EQ(View().XExtent, 1.0f);
    EXPECT_FALSE(editor->TLScrollVert->isVisible());
}

// Dragging the room (false: a room beside the layout, true: a room around it).
class RoomDragTest : public EditorInputTest, public ::testing::WithParamInterface<bool> {
protected:
    // Only the minimum corner of the floor plan's bounds is compared, because the drag moves the
    // whole room without changing its size.
    std::pair<int32_t, int32_t> RoomCorner()
    {
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        oval->FloorPlan.GetBounds(minX, minY, maxX, maxY);
        return {minX, minY};
    }
};

// The room widens the view box, yet the view stays still while it is
// dragged: the track keeps its place on the screen and the spot grabbed
// stays under the mouse. After the release the view fits the room again.
TEST_P(RoomDragTest, TheViewStaysStillAndTheGrabbedSpotFollowsTheMouse)
{
    BuildOval();
    TFloorPlanPolygon& room = oval->FloorPlan.AddPolygon(kFloorPlanRect);
    // With true, the rectangle is replaced by a 40000-unit square centred on the origin that
    // encloses the track. With false, it is shifted by (3000, 1000) so that it sits beside the
    // track.
    if (GetParam()) {
        TFloorPlanPolygon around;
        for (const auto& [x, y] : {std::pair{-20000, -20000}, {-20000, 20000}, {20000, 20000}, {20000, -20000}})
            around.AddPoint(x, y);
        room.Assign(around);
    } else {
        room.MoveBy(3000, 1000);
    }
    OpenOval();
    // In MoveFloorplanBtn mode a left drag moves the room, not the layout.
    Click("MoveFloorplanBtn");
    // The view fractions are recorded now; after the release they must match exactly again.
    const TViewFractions before = TViewFractions::Of(View());
    QWidget* picture = editor->TLLayoutImg;
    // The drag starts 125 px left of centre, so ten 25 px steps end 125 px right of centre.
    const QPoint from(picture->width() / 2 - 125, picture->height() / 2);
    // The grabbed layout point is shifted at each step by however far the room's corner has moved.
    // It must then map back to within 1 px of the mouse.
    const TLayoutPos grabbed = PixelToLayout(View(), from.x(), from.y());
    const auto corner = RoomCorner();
    const QPoint track = PixelOf(static_cast<float>(O().StartX), static_cast<float>(O().StartY));
    PressAt(picture, from, Qt::LeftButton);
    QPoint at = from;
    for (int step = 1; step <= 10; ++step) {
        at += QPoint(25, 0);
        MoveHeldTo(picture, at);
        const QPoint trackNow = PixelOf(static_cast<float>(O().StartX), static_cast<float>(O().StartY));
        // A Manhattan distance of at most 1 px allows for rounding between layout units and
        // pixels.
        EXPECT_LE((trackNow - track).manhattanLength(), 1) << "step " << step;
        const auto moved = RoomCorner();
        const QPoint spot = PixelOf(grabbed.X + static_cast<float>(moved.first - corner.first),
                                    grabbed.Y + static_cast<float>(moved.second - corner.second));
        EXPECT_LE((spot - at).manhattanLength(), 1) << "step " << step;
        // Because the mouse moves only horizontally, the room's minimum Y must never change.
        EXPECT_EQ(moved.second, corner.second) << "step " << step;
    }
    ReleaseAt(picture, at, Qt::LeftButton);
    EXPECT_GT(RoomCorner().first, corner.first);
    EXPECT_EQ(TViewFractions::Of(View()), before);
    SaveScreenshotIfAsked(window, std::string("EditorRoomDragged-") + (GetParam() ? "around" : "beside"));
}

// Runs the drag test once with the room beside the track and once with the room around it.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomDragTest, ::testing::Values(false, true));

TEST_F(EditorInputTest, DraggingMovesTheLayoutAndEscapePutsItBack)
{
    BuildOval();
    // StartX starts at 100, so the drag's effect is measured from a known value.
    O().StartX = 100;
    OpenOval();
    Click("MoveRotateBtn");
    const QPoint from(300, 200);
    const QPoint to(360, 200);
    // The layout points under both pixels give the expected move. If the 60 px were 72.5 units,
    // RoundHalfEven would give 72 and StartX would become 172.
    const TLayoutPos a = PixelToLayout(View(), from.x(), from.y());
    const TLayoutPos b = PixelToLayout(View(), to.x(), to.y());
    PressAt(editor->TLLayoutImg, from, Qt::LeftButton);
    MoveHeldTo(editor->TLLayoutImg, to);
    ReleaseAt(editor->TLLayoutImg, to, Qt::LeftButton);
    EXPECT_EQ(O().StartX, 100 + RoundHalfEven(b.X - a.X));
    // A drag does not leave MoveRotate mode; only Escape returns to select mode.
    EXPECT_TRUE(editor->Action(QStringLiteral("MoveRotateBtn"))->isChecked());
    // The popup belongs to select mode: the right button turns the layout instead.
    PressAt(editor->TLLayoutImg, QPoint(300, 300), Qt::RightButton);
    MoveHeldTo(editor->TLLayoutImg, QPoint(300, 200));
    ReleaseAt(editor->TLLayoutImg, QPoint(300, 200), Qt::RightButton);
    EXPECT_FALSE(editor->TLPopup->isVisible());
    EXPECT_NE(O().StartAngle, kDefaultStartAngle);
    PressKey(&window, Qt::Key_Escape);
    EXPECT_FLOAT_EQ(O().StartAngle, kDefaultStartAngle);
    EXPECT_TRUE(editor->Action(QStringLiteral("SelectBtn"))->isChecked());
    const TUndoRing& undo = editor->Session().UndoRing();
    EXPECT_EQ(undo.Label(undo.Current()), GMA().GetMessage("Main", "SetStartSection"));
    EXPECT_TRUE(Enabled("TLUndoBtn"));
}

TEST_F(EditorInputTest, CurbsAndFencesComeFromThePopupAndTheToolBar)
{
    // Three straights, a left r1 at piece 4, then three more straights.
    PutON(straight, 3);
    PutO(r1, true);
    PutON(straight, 3);
    OpenOval();
    const TTrackLayoutSection& p = P(2);
    ClickAt(editor->TLLayoutImg, PixelOf(p.LabelX, p.LabelY));
    ASSERT_EQ(editor->Session().CurrentSection(), 2);
    // The popup's left-curb item sets CurbLeft on the selected piece and also checks the matching
    // toolbar action TLCLCheck.
    FromPopup("TLPopupLeftCurb");
    EXPECT_TRUE(P(2).CurbLeft);
    EXPECT_TRUE(editor->Action(QStringLiteral("TLCLCheck"))->isChecked());
    Click("TLFRCheck");
    EXPECT_TRUE(P(2).FenceRight);
    // SetCurbsBtn places curbs over the whole layout. Here the outer side of the left curve, piece
    // 4, gets CurbRight.
    Click("SetCurbsBtn");
    EXPECT_TRUE(P(4).CurbRight);  // outside the left curve
    // This command is reached through the main menu, not a toolbar button.
    editor->FindMainMenuItem(QStringLiteral("RemoveAllCurbsItem"))->trigger();
    EXPECT_FALSE(P(2).CurbLeft || P(4).CurbRight);
}

TEST_F(EditorInputTest, ThePowerDialogMovesALaneToTheCurrentTerminal)
{
    BuildOval();
    // A second terminal is appended as piece 15, so the layout has terminals at 1 and 15.
    PutO(terminal);
    OpenOval();
    // The step is set before FromPopup, because the dialog opens modally inside the popup command
    // and only the handler can work it.
    OnDialog([](QDialog& dlg) {
        auto& power = static_cast<TPowerDialog&>(dlg);
        EXPECT_FALSE(power.LaneCheck1->isChecked());
        // x = 8 clicks near the left edge of the check box, where its indicator is.
        ClickAt(power.LaneCheck1, QPoint(8, power.LaneCheck1->height() / 2));
        EXPECT_TRUE(power.LaneCheck1->isChecked());
        ClickAt(power.OKBtn);
        EXPECT_EQ(power.result(), ModalResult::OK);
    });
    FromPopup("PowerItem");
    EXPECT_EQ(dialogs, 1);
    // Lane 1's terminal has moved to piece 15 and is no longer on piece 1.
    EXPECT_TRUE(P(15).HasPowerTerminal(1));
    EXPECT_FALSE(P(1).HasPowerTerminal(1));
}

TEST_F(EditorInputTest, AnnotationsAreAddedEditedAndRemovedFromThePopup)
{
    BuildOval();
    OpenOval();
    ClickAt(editor->TLLayoutImg, QPoint(200, 150));
    // The layout position of the last click is where the new annotation must be placed.
    const int32_t x = editor->Mouse().LastClickX();
    const int32_t y = editor->Mouse().LastClickY();
    OnDialog([](QDialog& dlg) {
        auto& d = static_cast<TTrackAnnotationDialog&>(dlg);
        TypeOver(d.TextEdit, QStringLiteral("Pits"));
        TypeOver(d.FontHeightEdit, QStringLiteral("300"));
        ClickAt(d.OKBtn);
    });
    FromPopup("TLPopupAddAnnotation");
    ASSERT_EQ(oval->Annotations.Count(), 1);
    const TTrackAnnotation& a = oval->Annotations.Items(1);
    EXPECT_EQ(a.Text, "Pits");
    EXPECT_EQ(a.FontSize, 15);  // 300 is no size
    EXPECT_EQ(a.X, x);
    EXPECT_EQ(a.Y, y);
    // A right click next to it selects it for editing.
    OnDialog([](QDialog& dlg) {
        auto& d = static_cast<TTrackAnnotationDialog&>(dlg);
        EXPECT_EQ(d.TextEdit->text(), QStringLiteral("Pits"));
        ClickAt(d.UseBoldCheck);
        ClickAt(d.OKBtn);
    });
    // The popup is opened at the annotation's own pixel, so the edit command finds that
    // annotation.
    FromPopupAt("TLPopupEditAnnotation", PixelOf(static_cast<float>(x), static_cast<float>(y)));
    EXPECT_TRUE(oval->Annotations.Items(1).Bold);
    // The Yes answer is queued before the command so that its confirmation is accepted; the
    // question's text is checked afterwards.
    ui.Answer(ModalResult::Yes);
    FromPopupAt("TLPopupRemoveAnnotation", PixelOf(static_cast<float>(x), static_cast<float>(y)));
    EXPECT_EQ(oval->Annotations.Count(), 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "RemoveAnno")});
}

TEST_F(EditorInputTest, AnAltOrCtrlAltDragMovesAnAnnotation)
{
    BuildOval();
    // The annotation is placed at layout point (0, 0).
    oval->Annotations.Add("Arial", "Start", 15, false, false, false, 0xFFFFFF, 0, 0, 0);
    OpenOval();
    // The same drag is run with Alt and with Ctrl+Alt. The second run starts from wherever the
    // first left the annotation, because a is read again each time.
    for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::AltModifier),
                                             Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier)}) {
        const TTrackAnnotation& a = oval->Annotations.Items(1);
        const QPoint from = PixelOf(static_cast<float>(a.X), static_cast<float>(a.Y));
        const QPoint to = from + QPoint(40, 30);
        const TLayoutPos target = PixelToLayout(View(), to.x(), to.y());
        PressAt(editor->TLLayoutImg, from, Qt::LeftButton, keys);
        // Pressing on the annotation shows an outline that follows the mouse and is gone after the
        // release.
        ASSERT_TRUE(editor->TLLayoutImg->Outline().has_value());
        MoveHeldTo(editor->TLLayoutImg, to, keys);
        EXPECT_NEAR(editor->TLLayoutImg->Outline()->center().x(), to.x(), 1);
        SaveScreenshotIfAsked(window, "EditorAnnotationDrag");
        ReleaseAt(editor->TLLayoutImg, to, Qt::LeftButton, keys);
        EXPECT_FALSE(editor->TLLayoutImg->Outline().has_value());
        // a refers to the stored annotation, so it shows the new position, rounded half-to-even
        // like StartX.
        EXPECT_EQ(a.X, RoundHalfEven(target.X));
        EXPECT_EQ(a.Y, RoundHalfEven(target.Y));
    }
}

// ---- whole-layout operations ----------------------------------------------------------

TEST_F(EditorInputTest, OptimiseSpaceFromTheMenuTurnsTheLayoutToTheAngleOfLeastRoom)
{
    // Four long straights turned to 30 degrees; optimising space brings StartAngle back to 0.
    PutON(straight500, 4);
    O().StartAngle = 30.0f;
    OpenOval();
    FromMenu("TLStartDirItem");
    EXPECT_EQ(O().StartAngle, 0.0f);
    EXPECT_TRUE(Enabled("TLUndoBtn"));
}

TEST_F(EditorInputTest, TheBalanceButtonMakesAPairOfStraightsChangeovers)
{
    const TTrackSection* x200 = Kind(SectionKind::StraightChangeover, 0, 1, 200, "X200");
    // Called again after Kind, just as SetUp does after creating the incline.
    SetConfiguration(1, 0);
    // 16 pieces: straight, six curves, two straights, six curves, straight. The balance turns
    // pieces 1 and 8 into X200, and piece 9 stays a straight.
    PutO(straight);
    PutON(r1, 6);
    PutON(straight, 2);
    PutON(r1, 6);
    PutO(straight);
    OpenOval();
    Click("EvenBtn");
    EXPECT_EQ(P(1).SectionId, x200->Id);
    EXPECT_EQ(P(8).SectionId, x200->Id);
    EXPECT_EQ(P(9).SectionId, straight->Id);
    EXPECT_TRUE(ui.messages.empty());
}

// Changeovers placed before and after the bends put both bends on the
// same lane: the balance keeps what it measured, those changeovers made
// straights and the pair placed, and the lanes lie closer than before.
TEST_F(EditorInputTest, BalancingBesideChangeoversKeepsWhatItMeasured)
{
    const TTrackSection* x200 = Kind(SectionKind::StraightChangeover, 0, 1, 200, "X200");
    PutO(straight);
    PutO(x200);
    PutON(r1, 6);
    PutON(straight, 2);
    PutON(r1, 6);
    PutO(x200);
    PutO(straight);
    // The lane length spread is measured before the editor opens, so the balanced layout can be
    // compared with it.
    const float before = DrawnLaneLengthSpread(O(), systems);
    OpenOval();
    const int undoSteps = editor->Session().UndoRing().Last();
    Click("EvenBtn");
    EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.Texts());
    // Before the balance, the changeovers sit at 2 and 17. After it they sit at 1 and 9, and the
    // old 2 and 17 have become S200.
    std::vector<std::string> expected{"X200", "S200"};
    expected.insert(expected.end(), 6, "C1/30");
    expected.insert(expected.end(), {"X200", "S200"});
    expected.insert(expected.end(), 6, "C1/30");
    expected.insert(expected.end(), {"S200", "S200"});
    EXPECT_EQ(Chain(), expected);
    EXPECT_LT(DrawnLaneLengthSpread(O(), systems), before);
    // The whole balance adds exactly one undo step.
    EXPECT_EQ(editor->Session().UndoRing().Last(), undoSteps + 1);
    SaveScreenshotIfAsked(window, "BalanceBesideChangeovers");
}

// A second balance finds no pair better than the one placed: the user is
// told so, and the layout and the undo steps stay as they are.
TEST_F(EditorInputTest, BalancingWithNoBetterPairSaysSoAndChangesNothing)
{
    // The changeover kind exists so that the first balance can place a pair.
    Kind(SectionKind::StraightChangeover, 0, 1, 200, "X200");
    PutO(straight);
    PutON(r1, 6);
    PutON(straight, 2);
    PutON(r1, 6);
    PutO(straight);
    OpenOval();
    Click("EvenBtn");
    ASSERT_TRUE(ui.messages.empty());
    const std::vector<std::string> balanced = Chain();
    const int undoSteps = editor->Session().UndoRing().Last();
    // The message is compared with the catalogue text of the current language, so the check holds
    // in language 1 and in language 0.
    for (int language : {1, 0}) {
        GMA().SetCurrentLanguage(language);
        ui.messages.clear();
        Click("EvenBtn");
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Planner", "NoBetterBalance")});
        EXPECT_EQ(Chain(), balanced);
        EXPECT_EQ(editor->Session().UndoRing().Last(), undoSteps);
    }
    // Back in language 1, the fixture's built-in English, to check the exact wording.
    GMA().SetCurrentLanguage(1);
    EXPECT_EQ(GMA().GetMessage("Planner", "NoBetterBalance"),
              "No pair of changeovers makes the lane lengths more equal. The layout stays as it is.");
}

TEST_F(EditorInputTest, BalancingTooFewPiecesFromTheMenuSaysSoAndChangesNothing)
{
    // Three straights are too few to balance, so the message appears, the chain is unchanged and
    // there is nothing to undo.
    PutON(straight, 3);
    OpenOval();
    FromMenu("TLEvenItem");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Not enough track sections."});
    EXPECT_EQ(Chain(), (std::vector<std::string>{"S200", "S200", "S200"}));
    EXPECT_FALSE(Enabled("TLUndoBtn"));
}

TEST_F(EditorInputTest, TheLayoutChosenInTheCopyDialogReplacesTheEditedOne)
{
    PutON(straight, 2);
    OpenOval();
    // While no other track has pieces, copying is disabled.
    EXPECT_FALSE(Enabled("TLCopyTrackItem"));
    // The editor is closed so that a second track can be added and the editor opened again.
    editor->TLCancelBtnClicked();
    TTrack& other = *tracks.AddTrack("Bend", 2);
    for (int i = 0; i < 3; ++i)
        other.Layout.AddSectionToTrack(1, sys->Id, 3, false, false, false, false, false, r1->Id);
    OpenOval();
    ASSERT_TRUE(Enabled("TLCopyTrackItem"));
    OnDialog([](QDialog& dlg) {
        auto& copy = dynamic_cast<TTLCopyTrackDialog&>(dlg);
        // Entry 1 of the combo is expected to be the Bend track.
        ASSERT_TRUE(ChooseInCombo(copy.TLCopyTrackCombo, 1));
        ClickAt(copy.CopyBtn);
    });
    FromMenu("TLCopyTrackItem");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"C1/30", "C1/30", "C1/30"}));
    // The source track keeps its three pieces: the layout is copied, not moved.
    EXPECT_EQ(other.Layout.Track1().GetCount(), 3);
}

TEST_F(EditorInputTest, ThePartListButtonAsksForTheTextOfTheEditedLayout)
{
    PutON(straight, 3);
    OpenOval();
    std::vector<std::string> text;
    // The button only emits partListTextRequested. This slot fills text from the session so the
    // test can see the list it would produce.
    QObject::connect(editor, &TLayoutEditor::partListTextRequested, editor,
                     [&] { text = editor->Session().PartListText(false); });
    ASSERT_TRUE(Enabled("PartListBtn"));
    Click("PartListBtn");
    ASSERT_FALSE(text.empty());
    // The first line is the part-list heading followed by the track's name.
    EXPECT_EQ(text[0], GMA().GetMessage("ListView", "PartListForTrack") + " Oval");
}

} // namespace EditorInputTest
