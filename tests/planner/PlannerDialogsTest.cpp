// The planner's option and style dialogs and the floor-plan editor: captions
// in both languages without cut-off or overlapping controls, and what each
// stores after real input.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/Numbers.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "model/TrackSystems.h"
#include "planner/FloorPlanView.h"
#include "planner/ui/FloorplanEditDialog.h"
#include "planner/ui/ManageTEStylesDlg.h"
#include "planner/ui/PlannerForms.h"
#include "planner/ui/PlannerOptionsDlg.h"
#include "planner/ui/StyleDialog.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"

namespace PlannerDialogsTest {

using namespace kv;
using namespace kv::test;

// This is the colour that the colour dialog handler installed in SetUp confirms each time it runs.
constexpr TColor kChosen = 0x123456;

// A check box takes clicks on its box and text only: a click on its box.
// The editor fixture with a colour dialog that confirms kChosen.
class DialogTest : public EditorTest {
protected:
    // Every modal dialog opened during a test goes to the handler. It checks that the dialog is a
    // colour dialog, counts it, sets kChosen, accepts and returns the result; any other dialog
    // fails the expectation and gets 0. SetRipple points the style list at the test systems, so
    // adding or deleting a configuration also adds or deletes the kinds' styles there.
    void SetUp() override
    {
        EditorTest::SetUp();
        m_colourDialog.emplace([this](QDialog& d) {
            auto* dialog = qobject_cast<QColorDialog*>(&d);
            EXPECT_NE(dialog, nullptr) << d.metaObject()->className();
            if (!dialog)
                return 0;
            ++colourDialogs;
            dialog->setCurrentColor(QColor::fromRgb(QRgbFromColor(kChosen)));
            dialog->accept();
            return dialog->result();
        });
        TEStyles().SetRipple(&systems);
    }
    void TearDown() override
    {
        // The handler is dropped first, then the style list is pointed back at the program's
        // systems. This happens before the base fixture tears the editor down.
        m_colourDialog.reset();
        TEStyles().SetRipple(&TrackSystems());
        EditorTest::TearDown();
    }

    // Counts the colour dialogs that the handler has confirmed.
    int colourDialogs = 0;

private:
    std::optional<ModalDriver> m_colourDialog;
};

// The parameter is the language index handed to SetCurrentLanguage and CheckFormLayout.
class DialogLayoutTest : public DialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(DialogLayoutTest, EveryDialogShowsItsCaptionsInFull)
{
    // The language is set before any dialog is built, so every caption is created in it. Each
    // dialog lives in its own block and is destroyed before the next one is made.
    GMA().SetCurrentLanguage(GetParam());
    {
        TManageTEStylesDlg dlg;
        CheckFormLayout(dlg, "ManageTEStylesDlg", GetParam());
    }
    {
        TManageGlobalStylesDlg dlg;
        CheckFormLayout(dlg, "ManageGlobalStylesDlg", GetParam());
    }
    {
        TManageGlobalsDlg dlg;
        CheckFormLayout(dlg, "ManageGlobalsDlg", GetParam());
    }
    {
        TStyleDialog dlg(systems, {sys->Id, r1->Id, false});
        CheckFormLayout(dlg, "StyleDialog", GetParam());
    }
    {
        TFloorPlans library;
        library.AddIfNew("Keller");
        TFloorPlan plan;
        plan.AddPolygon(kFloorPlanU);
        TFloorplanEditDialog dlg(plan, library);
        // The plan editor is shown and a U corner is clicked, so its edge rows are visible when
        // the layout is checked. Rows hidden at check time would not be measured.
        ASSERT_TRUE(ShowActive(&dlg));
        // The edge rows of a selected outline lie on the picture.
        ClickAt(dlg.Image1, dlg.PixelOf(plan.GetPolygon(0)->Point(1).x, plan.GetPolygon(0)->Point(1).y));
        EXPECT_EQ(dlg.Selected(), 0);
        EXPECT_TRUE(dlg.EdgeEdit[5]->isVisible());
        CheckFormLayout(dlg, "FloorplanEditDialog", GetParam());
    }
    {
        TFloorPlans library;
        library.AddIfNew("Keller");
        TFloorplanLoadDialog dlg(library);
        CheckFormLayout(dlg, "FloorplanLoadDialog", GetParam());
    }
    // None of the dialogs may have reported a plain error while being built, shown or checked.
    EXPECT_EQ(ui.plainErrors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest, ::testing::Values(0, 1));

// ---- display configurations -------------------------------------------------------------------

TEST_F(DialogTest, ConfigurationsAreAddedAsCopiesRenamedAndDeletedWithTheirKindStyles)
{
    // This height is set on configuration 1's style to show that the new configuration's style is
    // a copy of it.
    r1->GetStyle(1).FontHeight = 33;
    TManageTEStylesDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    TypeOver(dlg.NameEdit, QStringLiteral("Print"));
    // New adds configuration 2 under the typed name and makes it current.
    ClickAt(dlg.NewBtn);
    ASSERT_EQ(TEStyles().GetCount(), 2);
    EXPECT_EQ(KVGlobals().CurrentDisplayConfig, 2);
    EXPECT_EQ(TEStyles().Get(2).Name, "Print");
    EXPECT_EQ(TEStyles().Get(2).NormalColor, TEStyles().Get(1).NormalColor);
    // Every kind got a copy of its style.
    ASSERT_EQ(r1->GetStyleCount(), 2);
    EXPECT_EQ(r1->GetStyle(2).FontHeight, 33);
    // A colour is stored the moment the dialog confirms it.
    ClickAt(dlg.TLCurb);
    EXPECT_EQ(colourDialogs, 1);
    EXPECT_EQ(TEStyles().Get(2).CurbColor, static_cast<int32_t>(kChosen));
    EXPECT_NE(TEStyles().Get(1).CurbColor, static_cast<int32_t>(kChosen));
    // The dialog is shown active again before more typing.
    ASSERT_TRUE(ShowActive(&dlg));
    TypeOver(dlg.NameEdit, QStringLiteral("Paper"));
    ClickAt(dlg.ChangeNameBtn);
    EXPECT_EQ(TEStyles().Get(2).Name, "Paper");
    EXPECT_EQ(dlg.SelectCombo->itemText(1), QStringLiteral("Paper"));
    // Closing the question (Cancel) keeps the configuration; Yes deletes it.
    ui.Answer(ModalResult::Cancel);
    ClickAt(dlg.DelBtn);
    EXPECT_EQ(TEStyles().GetCount(), 2);
    ui.Answer(ModalResult::Yes);
    ClickAt(dlg.DelBtn);
    EXPECT_EQ(TEStyles().GetCount(), 1);
    EXPECT_EQ(r1->GetStyleCount(), 1);
    EXPECT_EQ(KVGlobals().CurrentDisplayConfig, 1);
    // Once only one configuration is left, Delete is disabled.
    EXPECT_FALSE(dlg.DelBtn->isEnabled());
    // An empty name is refused.
    ui.Clear();
    TypeOver(dlg.NameEdit, QStringLiteral("x"));
    // The name is emptied by a real key press rather than by setting the text, so the dialog sees
    // an edited, empty field.
    PressFocusedKey(Qt::Key_Backspace);
    ASSERT_TRUE(dlg.NameEdit->text().isEmpty());
    ClickAt(dlg.NewBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName")});
    EXPECT_EQ(TEStyles().GetCount(), 1);
}

TEST_F(DialogTest, AnEmptyNameIsNotGivenToTheConfiguration)
{
    const std::string before = TEStyles().Get(1).Name;
    TManageTEStylesDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    TypeOver(dlg.NameEdit, QStringLiteral("x"));
    PressFocusedKey(Qt::Key_Backspace);
    ASSERT_TRUE(dlg.NameEdit->text().isEmpty());
    ui.Clear();
    ClickAt(dlg.ChangeNameBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName")});
    EXPECT_EQ(TEStyles().Get(1).Name, before);
    EXPECT_EQ(dlg.SelectCombo->itemText(0), QString::fromStdString(before));
}

TEST_F(DialogTest, DeletingTheThirdOfFiveMakesTheLastCurrent)
{
    // Adds C2 to C5, giving five configurations.
    for (int i = 2; i <= 5; ++i)
        ASSERT_TRUE(TEStyles().Add("C" + std::to_string(i)));
    KVGlobals().CurrentDisplayConfig = 3;
    TManageTEStylesDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    // The combo is zero-based, so configuration 3 is index 2.
    EXPECT_EQ(dlg.SelectCombo->currentIndex(), 2);
    ui.Answer(ModalResult::Yes);
    ClickAt(dlg.DelBtn);
    EXPECT_EQ(TEStyles().GetCount(), 4);
    // Deleting configuration 3 shifts C4 and C5 down to 3 and 4, and the last one, now 4, becomes
    // current.
    EXPECT_EQ(KVGlobals().CurrentDisplayConfig, 4);
    EXPECT_EQ(TEStyles().Get(4).Name, "C5");
    // Brings the count to eight. FormActivate refreshes the buttons, and with eight configurations
    // New is disabled.
    for (int i = 5; i <= 8; ++i)
        ASSERT_TRUE(TEStyles().Add("D" + std::to_string(i)));
    dlg.FormActivate();
    EXPECT_FALSE(dlg.NewBtn->isEnabled());
}

TEST_F(DialogTest, WidthsOutsideOneToTenAreIgnoredOnOK)
{
    // Each case starts from width 2. 0 and 11 lie outside 1 to 10 and leave 2; 7 is stored.
    for (const auto& [typed, stored] : {std::pair<const char*, int>{"0", 2}, {"11", 2}, {"7", 7}}) {
        TEStyles().Get(1).LineWidth = 2;
        TManageTEStylesDlg dlg;
        ASSERT_TRUE(ShowActive(&dlg));
        TypeOver(dlg.TLLineWidthEdit, QString::fromLatin1(typed));
        ClickAt(dlg.OKBtn);
        EXPECT_EQ(TEStyles().Get(1).LineWidth, stored) << typed;
    }
}

// ---- display and planner options ---------------------------------------------------------------

TEST_F(DialogTest, GridNumbersOutsideTheirRangesAreIgnored)
{
    struct Case {
        const char* step;
        const char* offset;
        int32_t storedStep;
        int32_t storedOffset;
    };
    // Each case starts from a step of 1000 and an offset of 0. A step of 5, the text "abc", and
    // offsets of ±100000 are not taken. The text "12,5" uses a decimal comma and is stored as 13;
    // an offset of 99999 or −5 is taken.
    for (const Case& c : {Case{"5", "-100000", 1000, 0}, Case{"10", "99999", 10, 99999},
                          Case{"abc", "100000", 1000, 0}, Case{"12,5", "-5", 13, -5}}) {
        KVGlobals().RasterWidthX = 1000;
        KVGlobals().RasterOffsetX = 0;
        KVGlobals().UseRaster = true;
        TManageGlobalStylesDlg dlg;
        ASSERT_TRUE(ShowActive(&dlg));
        TypeOver(dlg.RasterEditX, QString::fromLatin1(c.step));
        TypeOver(dlg.RasterOffsetEditX, QString::fromLatin1(c.offset));
        ClickAt(dlg.OKBtn);
        EXPECT_EQ(KVGlobals().RasterWidthX, c.storedStep) << c.step;
        EXPECT_EQ(KVGlobals().RasterOffsetX, c.storedOffset) << c.offset;
    }
}

TEST_F(DialogTest, ClearingAllFourDrawnElementsKeepsTheSections)
{
    TManageGlobalStylesDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    // Tick clicks each of the four boxes once, clearing them all.
    for (QCheckBox* c : {dlg.DrawingSectionsCheck, dlg.DrawingCurbsCheck, dlg.DrawingFencesCheck, dlg.DrawingLanesCheck})
        Tick(c);
    ClickAt(dlg.DetailLowRadio);
    ClickAt(dlg.OKBtn);
    // Clearing all four brings up the message, and Sections is kept while Curbs stays cleared.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "OneVis")});
    EXPECT_TRUE(KVGlobals().DrawingSections);
    EXPECT_FALSE(KVGlobals().DrawingCurbs);
    // The low detail choice is stored as curve step 12.
    EXPECT_EQ(KVGlobals().CurveStep, 12);
}

TEST_F(DialogTest, TheBorderAndGridColourActAtOnceTheRestOnlyOnOK)
{
    TManageGlobalStylesDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    // UseRaster is ticked but the dialog is closed without OK, so the tick is not stored.
    Tick(dlg.UseRasterCheck);
    ClickAt(dlg.RasterColorBtn);
    // 20 % is the bar's end; a click left of the handle moves it a page back.
    ClickAt(dlg.BorderBar, QPoint(3, dlg.BorderBar->height() / 2));
    const int border = dlg.BorderBar->value();
    EXPECT_LT(border, 20);
    EXPECT_EQ(dlg.BorderPercentLabel->text(), QString::number(border));
    // The dialog is closed without OK. The grid colour and the border share still changed, because
    // both act at once.
    dlg.close();
    EXPECT_EQ(KVGlobals().RasterColor, kChosen);
    // The bar shows percent, and the stored border is that value divided by 100.
    EXPECT_FLOAT_EQ(KVGlobals().DrawingBorder, static_cast<float>(border) / 100.0f);
    EXPECT_FALSE(KVGlobals().UseRaster);
}

TEST_F(DialogTest, PlannerOptionsTakeLengthsOfZeroOrMore)
{
    // Each case starts from 150. "-1" and "x" leave 150, 0 is taken, and "200,4" is stored as 200.
    for (const auto& [typed, stored] :
         {std::pair<const char*, int32_t>{"-1", 150}, {"0", 0}, {"200,4", 200}, {"x", 150}}) {
        KVGlobals().CurbStartLength = 150;
        TManageGlobalsDlg dlg;
        ASSERT_TRUE(ShowActive(&dlg));
        TypeOver(dlg.CurbStartLengthEdit, QString::fromLatin1(typed));
        ASSERT_TRUE(ChooseInCombo(dlg.SelectCurvedSectionsCombo, 1));
        ClickAt(dlg.OKBtn);
        EXPECT_EQ(KVGlobals().CurbStartLength, stored) << typed;
        // The combo choice is stored on OK in every case, even when the typed length is not taken.
        EXPECT_EQ(KVGlobals().SelectCurvedSections, 1);
    }
}

// ---- the style dialog --------------------------------------------------------------------------

TEST_F(DialogTest, AKindWithAnIdOfAHundredOrMoreIsTheOneEdited)
{
    // Ids up to 255: a packed "system x 100 + kind" code would name another kind.
    TSectionKindValues v;
    v.Name = "S300";
    v.Kind = SectionKind::Straight;
    v.Length = 300;
    v.LaneLength1 = v.LaneLength2 = 300;
    v.LaneSpacing = sys->LaneSpacing;
    TTrackSection* high = nullptr;
    // Kinds are added until one has an id of 101 or more. high->Id % 100 then names a different,
    // lower kind.
    while (!high || high->Id < 101)
        high = sys->AddTrackSectionKind(v);
    TStyleDialog dlg(systems, {sys->Id, high->Id, false});
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.Kind(), high);
    EXPECT_EQ(dlg.TrackSectionCombo->currentText(), QStringLiteral("S300"));
    TypeOver(dlg.MoreTextEdit, QStringLiteral("xx"));
    // Only the text is expected to be taken; a font height of 251 must not be stored.
    TypeOver(dlg.FontHeightEdit, QStringLiteral("251"));
    ClickAt(dlg.OKBtn);
    EXPECT_EQ(high->GetStyle(1).MoreText, "xx");
    EXPECT_NE(high->GetStyle(1).FontHeight, 251);
    // For example, id 101 gives 1. That lower kind must keep its own text.
    const TTrackSection* low = systems.GetSection(sys->Id, static_cast<uint8_t>(high->Id % 100));
    ASSERT_NE(low, nullptr);
    EXPECT_NE(low->GetStyle(1).MoreText, "xx");
}

TEST_F(DialogTest, AnUnknownElementShowsTheFirstKindAndCurbsFollowTheKinds)
{
    // Element 240 stands for an id given as unknown; the dialog falls back to the system's first
    // kind.
    TStyleDialog dlg(systems, {sys->Id, 240, false});
    ASSERT_TRUE(ShowActive(&dlg));
    std::vector<TTrackSection*> kinds;
    sys->GetAllSections(kinds);
    EXPECT_EQ(dlg.Kind(), kinds.front());
    // The first curb kind follows the piece kinds.
    std::vector<TCurbSection*> curbs;
    sys->GetAllCurbs(curbs);
    // The combo lists the piece kinds first, so index kinds.size() is the first curb kind.
    ASSERT_TRUE(ChooseInCombo(dlg.TrackSectionCombo, static_cast<int>(kinds.size())));
    EXPECT_TRUE(dlg.Element().Curb);
    EXPECT_EQ(dlg.Element().KindId, curbs.front()->Id);
    EXPECT_EQ(dlg.Kind(), curbs.front());
    // A colour is kept without OK.
    ClickAt(dlg.TLNormal);
    EXPECT_EQ(curbs.front()->GetStyle(1).NormalColor, static_cast<int32_t>(kChosen));
}

TEST_F(DialogTest, ChangingTheConfigurationKeepsTheEditsOfThePreviousOne)
{
    // Configuration 2 is set up with its own colours before the dialog opens on configuration 1.
    SetConfiguration(2, Colours::SecondConfig);
    KVGlobals().CurrentDisplayConfig = 1;
    TStyleDialog dlg(systems, {sys->Id, straight->Id, false});
    ASSERT_TRUE(ShowActive(&dlg));
    Tick(dlg.UseBoldCheck);
    // Switching to configuration 2 makes it current. The bold tick stays stored in configuration
    // 1, and configuration 2's unticked state is loaded into the box.
    ASSERT_TRUE(ChooseInCombo(dlg.SelectStyleCombo, 1));
    EXPECT_EQ(KVGlobals().CurrentDisplayConfig, 2);
    EXPECT_TRUE(straight->GetStyle(1).Bold);
    EXPECT_FALSE(straight->GetStyle(2).Bold);
    EXPECT_FALSE(dlg.UseBoldCheck->isChecked());
}

// ---- the floor-plan editor ----------------------------------------------------------------------

class FloorplanEditTest : public DialogTest {
protected:
    // The editor is kept in the fixture so that each test can reach its buttons and plan after
    // opening it.
    void Open(const TFloorPlan& plan)
    {
        dlg = std::make_unique<TFloorplanEditDialog>(plan, library);
        ASSERT_TRUE(ShowActive(dlg.get()));
    }
    // The dialog's plan is exposed only as const, and the cast gives the tests a writable
    // reference to the selected outline. The editor must have one selected (an index of 0 or
    // more).
    TFloorPlanPolygon& Selected() { return *const_cast<TFloorPlan&>(dlg->Plan()).GetPolygon(dlg->Selected()); }

    TFloorPlans library;
    std::unique_ptr<TFloorplanEditDialog> dlg;
};

TEST_F(FloorplanEditTest, ShapesAreAddedFlippedTurnedAndDeleted)
{
    Open(TFloorPlan{});
    EXPECT_FALSE(dlg->RotateAllBtn->isEnabled());
    // Each button adds one shape and selects it, so the fourth shape added, the U, ends up at
    // index 3.
    for (QToolButton* b : {dlg->AddRectBtn, dlg->AddLBtn, dlg->AddTBtn, dlg->AddUBtn})
        ClickAt(b);
    ASSERT_EQ(dlg->Plan().Count(), 4);
    EXPECT_EQ(dlg->Selected(), 3);
    EXPECT_EQ(dlg->Plan().GetPolygon(3)->Kind, kFloorPlanU);
    // The six settable edges of a U each have their row.
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(dlg->EdgeEdit[static_cast<size_t>(n)]->isVisible()) << n;
    EXPECT_FALSE(dlg->EdgeEdit[6]->isVisible());
    // A copy is flipped by hand, and the editor's flip must match it exactly.
    TFloorPlanPolygon before = Selected();
    ClickAt(dlg->VFlipBtn);
    TFloorPlanPolygon flipped = before;
    flipped.VFlip();
    EXPECT_TRUE(Selected().Equals(flipped));
    // After the selected outline is deleted nothing is selected (index −1), and Delete is
    // disabled.
    ClickAt(dlg->DeleteCompBtn);
    EXPECT_EQ(dlg->Plan().Count(), 3);
    EXPECT_EQ(dlg->Selected(), -1);
    EXPECT_FALSE(dlg->DeleteCompBtn->isEnabled());
}

TEST_F(FloorplanEditTest, EdgesTakeAHundredMillimetresOrMore)
{
    Open(TFloorPlan{});
    ClickAt(dlg->AddRectBtn);
    const int32_t before = EdgeLength(Selected(), 1);
    // Edges are typed in metres and stored in millimetres. 0.05 (50 mm) and "x" leave the edge
    // unchanged, 0.1 gives 100 and "2,5" gives 2500.
    for (const auto& [typed, stored] : {std::pair<const char*, int32_t>{"0.05", before}, {"x", before},
                                        {"0.1", 100}, {"2,5", 2500}}) {
        TypeOver(dlg->EdgeEdit[0], QString::fromLatin1(typed));
        ClickAt(dlg->EdgeBtn[0]);
        EXPECT_EQ(EdgeLength(Selected(), 1), stored) << typed;
    }
}

TEST_F(FloorplanEditTest, TheGridStepIsFiftyMillimetresOrMore)
{
    KVGlobals().FloorPlanGrid = 50;
    Open(TFloorPlan{});
    // The cases run in order on one editor, so each starts from the grid the previous one left.
    // 0.04 (40 mm) is below 50 and keeps 50, 0.25 gives 250, and −1 keeps 250.
    for (const auto& [typed, stored] : {std::pair<const char*, int32_t>{"0.04", 50}, {"0.25", 250}, {"-1", 250}}) {
        TypeOver(dlg->GridEdit, QString::fromLatin1(typed));
        ClickAt(dlg->SetGridBtn);
        EXPECT_EQ(KVGlobals().FloorPlanGrid, stored) << typed;
        // The field is rewritten from the stored value in metres with two decimals, even when the
        // typing was not taken.
        EXPECT_EQ(dlg->GridEdit->text(), QString::fromStdString(FloatToFixedText(stored / 1000.0, 2)));
    }
}

// A grid step typed and left without its button is checked by OK: one that
// is none is refused with a message and the editor stays open with the
// typing; one that is a step is taken.
TEST_F(FloorplanEditTest, OKRefusesAGridStepThatIsNone)
{
    struct Case {
        const char* typed;
        bool refused;
        int32_t stored;
    };
    // Each case starts from a grid of 100. "abc" is no number and 0.01 is 10 mm, below 50; only
    // 0.25 is taken, as 250.
    for (const Case& c : {Case{"abc", true, 100}, Case{"0.01", true, 100}, Case{"0.25", false, 250}}) {
        SCOPED_TRACE(c.typed);
        KVGlobals().FloorPlanGrid = 100;
        ui.Clear();
        Open(TFloorPlan{});
        TypeOver(dlg->GridEdit, QString::fromLatin1(c.typed));
        ClickAt(dlg->OKBtn);
        if (c.refused) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTrackSystemsDlg", "InputInvalid")});
            EXPECT_TRUE(dlg->isVisible());
            // A refused OK leaves the editor open with no Accepted result, keeps the typed text
            // and puts focus back on the field.
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(dlg->GridEdit->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(dlg->GridEdit->hasFocus());
        } else {
            EXPECT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
        }
        EXPECT_EQ(KVGlobals().FloorPlanGrid, c.stored);
    }
}

TEST_F(FloorplanEditTest, ACornerWithinReachIsDraggedOntoTheGrid)
{
    // The grid is 500 mm; the outline is moved far into the negative so that the corner snaps at
    // negative coordinates.
    KVGlobals().FloorPlanGrid = 500;
    TFloorPlan plan;
    plan.AddPolygon(kFloorPlanRect).MoveBy(-3000, -3000);  // far into the negative
    Open(plan);
    // Clicking the corner selects the outline before point mode is switched on.
    ClickAt(dlg->Image1, dlg->PixelOf(plan.GetPolygon(0)->Point(1).x, plan.GetPolygon(0)->Point(1).y));
    ClickAt(dlg->MoveByPointBtn);
    ASSERT_TRUE(dlg->PointMode());
    const TPoint corner = Selected().Point(1);
    // A press further than 100 mm from every corner grabs none.
    PressAt(dlg->Image1, dlg->PixelOf(corner.x + 400, corner.y + 400), Qt::LeftButton);
    MoveHeldTo(dlg->Image1, dlg->PixelOf(corner.x - 1700, corner.y - 1700));
    ReleaseAt(dlg->Image1, dlg->PixelOf(corner.x - 1700, corner.y - 1700), Qt::LeftButton);
    EXPECT_EQ(Selected().Point(1).x, corner.x);
    // Grabbed at the corner and moved: the corner lands on the grid below the mouse.
    PressAt(dlg->Image1, dlg->PixelOf(corner.x, corner.y), Qt::LeftButton);
    // The offsets −1260 and −740 are not multiples of 500, so the snap is visible.
    const QPoint to = dlg->PixelOf(corner.x - 1260, corner.y - 740);
    // The window follows the plan at every redraw: the point under the
    // mouse is the one of the window before the move.
    const TFloorPlanView before = dlg->View();
    MoveHeldTo(dlg->Image1, to);
    ReleaseAt(dlg->Image1, to, Qt::LeftButton);
    float x = 0, y = 0;
    // The mouse pixel is converted with the view from before the move, since that view placed the
    // point under the mouse.
    FloorPlanPixelToWorld(before, to.x(), to.y(), x, y);
    // For example, a corner dropped at x = −4260 snaps down to −4500, a multiple of 500.
    EXPECT_EQ(Selected().Point(1).x, SnapDown(static_cast<int32_t>(std::lround(x)), 500));
    EXPECT_EQ(Selected().Point(1).y, SnapDown(static_cast<int32_t>(std::lround(y)), 500));
    EXPECT_EQ(Selected().Point(1).x % 500, 0);
    EXPECT_LT(Selected().Point(1).x, 0);
}

TEST_F(FloorplanEditTest, TheLibraryStoresRenamesAndDeletesOnlyOnYes)
{
    TFloorPlan plan;
    plan.AddPolygon(kFloorPlanL);
    Open(plan);
    // Add stays disabled until a name is typed.
    EXPECT_FALSE(dlg->AddBtn->isEnabled());
    TypeOver(dlg->FloorplanNameEdit, QStringLiteral("Keller"));
    ClickAt(dlg->AddBtn);
    ASSERT_EQ(library.Count(), 1);
    EXPECT_TRUE(library.Get(0).Equals(plan));
    // Storing under the same name asks; No leaves the library as it was.
    ClickAt(dlg->AddRectBtn);
    ui.Answer(ModalResult::No);
    ClickAt(dlg->AddBtn);
    EXPECT_EQ(library.Get(0).Count(), 1);
    ui.Answer(ModalResult::Yes);
    ClickAt(dlg->AddBtn);
    EXPECT_EQ(library.Get(0).Count(), 2);
    EXPECT_EQ(library.Count(), 1);
    TypeOver(dlg->FloorplanNameEdit, QStringLiteral("Dachboden"));
    ClickAt(dlg->RenameBtn);
    EXPECT_EQ(library.Get(0).Name, "Dachboden");
    ui.Answer(ModalResult::Cancel);
    ClickAt(dlg->DeleteBtn);
    EXPECT_EQ(library.Count(), 1);
    ui.Answer(ModalResult::Yes);
    ClickAt(dlg->DeleteBtn);
    EXPECT_EQ(library.Count(), 0);
    EXPECT_FALSE(dlg->DeleteBtn->isEnabled());
}

TEST_F(FloorplanEditTest, ARenameToANameTheLibraryHasIsRefusedAndChangesNothing)
{
    // "Keller" is at index 0, so the plan added under "Dachboden" becomes index 1.
    library.AddIfNew("Keller");
    Open(TFloorPlan{});
    TypeOver(dlg->FloorplanNameEdit, QStringLiteral("Dachboden"));
    ClickAt(dlg->AddBtn);
    ASSERT_EQ(library.Count(), 2);
    TypeOver(dlg->FloorplanNameEdit, QStringLiteral("Keller"));
    ui.Clear();
    ClickAt(dlg->RenameBtn);
    // The rename is refused with the "record exists" message. Both library names and the combo
    // entry stay as they were.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Cars", "RecExists")});
    EXPECT_EQ(library.Get(0).Name, "Keller");
    EXPECT_EQ(library.Get(1).Name, "Dachboden");
    EXPECT_EQ(dlg->FloorplansCombo->itemText(1), QStringLiteral("Dachboden"));
}

TEST_F(DialogTest, WithoutLibraryPlansTheLoadDialogCannotConfirm)
{
    TFloorPlans library;
    {
        TFloorplanLoadDialog dlg(library);
        // With an empty library the combo holds one entry, and OK stays disabled.
        EXPECT_EQ(dlg.FloorplanCombo->count(), 1);
        EXPECT_FALSE(dlg.OKBtn->isEnabled());
    }
    library.AddIfNew("Keller");
    TFloorplanLoadDialog dlg(library);
    ASSERT_TRUE(ShowActive(&dlg));
    // Combo index 1 is the first library plan, so the dialog's chosen index is 0.
    ASSERT_TRUE(ChooseInCombo(dlg.FloorplanCombo, 1));
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    EXPECT_EQ(dlg.Chosen(), 0);
}

} // namespace PlannerDialogsTest
