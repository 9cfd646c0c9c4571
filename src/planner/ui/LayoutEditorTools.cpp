// The layout editor's commands around the section commands: the palette's
// slots, the visibility switches, the floor plan, the display styles and
// the tool windows.
#include <QAction>
#include <QComboBox>
#include <QMainWindow>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "model/FloorPlans.h"
#include "model/TrackLayout.h"
#include "model/Tracks.h"
#include "planner/ui/FloorplanEditDialog.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/PickDialogs.h"
#include "planner/ui/PlannerOptionsDlg.h"
#include "planner/ui/StyleDialog.h"

namespace kv {

namespace {

// Codes for TPrototypeUse's Direction and Borders. ApplyPrototype leaves the turn buttons alone
// for any other Direction (such as the default 2), and the border buttons alone for any other
// Borders (such as the default 0).
constexpr uint8_t kTurnLeft = 0;
constexpr uint8_t kTurnRight = 1;
constexpr uint8_t kBordersLeft = 1;
constexpr uint8_t kBordersRight = 2;
constexpr uint8_t kBordersBoth = 3;

} // namespace

// ---- the palette ------------------------------------------------------------------------------

void TLayoutEditor::ApplyPrototype(const TPrototypeUse& use)
{
    // An entry outside the sections combo, including the default -1, does nothing at all: no
    // button changes and no edit. The same happens when no track is open.
    if (!IsOpen() || use.Entry < 0 || use.Entry >= TLSectionsCombo->count())
        return;
    TLSectionsCombo->setCurrentIndex(use.Entry);
    // The turn and border buttons are set first, so that the update or
    // insert places the piece with them; turn and borders then apply also
    // to a piece that was already of the slot's kind.
    if (use.Direction == kTurnLeft || use.Direction == kTurnRight)
        Action(use.Direction == kTurnLeft ? QStringLiteral("TLLeftBtn") : QStringLiteral("TLRightBtn"))
            ->setChecked(true);
    // For example, Borders 1 (left) checks TLCLCheck (1 != 2) and unchecks TLCRCheck (1 == 1).
    // Borders 3 checks both.
    if (use.Borders >= kBordersLeft && use.Borders <= kBordersBoth) {
        Action(QStringLiteral("TLCLCheck"))->setChecked(use.Borders != kBordersRight);
        Action(QStringLiteral("TLCRCheck"))->setChecked(use.Borders != kBordersLeft);
    }
    // The mouse goes back to selecting pieces before the edit, whatever mode it was in.
    SelectMode();
    // Only an insert reads the lanes-right button; an update places the piece with Choice() alone.
    if (use.Insert)
        m_session->Insert(Choice(), Action(QStringLiteral("TLLanesRightCheck"))->isChecked());
    else
        m_session->Update(Choice());
    if (use.Direction == kTurnLeft || use.Direction == kTurnRight)
        m_session->Turn(use.Direction == kTurnLeft, Choice(), true);
    // SetCurbs runs even when Borders left the buttons untouched, so the piece takes whatever
    // borders the buttons already showed.
    m_session->SetCurbs(Action(QStringLiteral("TLCLCheck"))->isChecked(),
                        Action(QStringLiteral("TLCRCheck"))->isChecked(), true);
    // The status panel and command states are refreshed for the placed piece before any move to a
    // neighbour.
    UpdateStatusPanel();
    UpdateSectionCommands();
    // Move is honoured only after an update; after an insert it is ignored.
    if (!use.Insert && use.Move > 0)
        TLNextBtnClicked();
    else if (!use.Insert && use.Move < 0)
        TLPrevBtnClicked();
}

// ---- visibility -------------------------------------------------------------------------------

void TLayoutEditor::ToggleVisibility(bool TKVGlobals::*setting)
{
    // The pointer to member lets one routine flip any of the six drawing switches. TLPopupVisCheck
    // then checks the combination, syncs the menu checks and redraws.
    KVGlobals().*setting = !(KVGlobals().*setting);
    TLPopupVisCheck();
}

void TLayoutEditor::TLPopupVisSectionsClick()
{
    ToggleVisibility(&TKVGlobals::DrawingSections);
}

void TLayoutEditor::TLPopupVisCurbsClick()
{
    ToggleVisibility(&TKVGlobals::DrawingCurbs);
}

void TLayoutEditor::TLPopupVisFencesClick()
{
    ToggleVisibility(&TKVGlobals::DrawingFences);
}

void TLayoutEditor::TLPopupVisLanesClick()
{
    ToggleVisibility(&TKVGlobals::DrawingLanes);
}

void TLayoutEditor::TLPopupVisSectionAnnotationsClick()
{
    ToggleVisibility(&TKVGlobals::SectionAnnotation);
}

void TLayoutEditor::TLPopupVisFreeAnnotationsClick()
{
    ToggleVisibility(&TKVGlobals::FreeAnnotation);
}

void TLayoutEditor::TLPopupVisCheck()
{
    TKVGlobals& g = KVGlobals();
    // The annotations alone cannot be all that is drawn.
    if (!g.DrawingSections && !g.DrawingCurbs && !g.DrawingFences && !g.DrawingLanes) {
        ShowMessage(GMA().GetMessage("Main", "OneVis"), TMsgDlgType::Error, MsgButtons::OK);
        g.DrawingSections = true;
    }
    // The switches and names arrays must stay in the same order, because index i pairs each
    // setting with its menu item.
    const bool switches[] = {g.DrawingSections, g.DrawingCurbs,      g.DrawingFences,
                             g.DrawingLanes,    g.SectionAnnotation, g.FreeAnnotation};
    const char* names[] = {"TLPopupVisSections", "TLPopupVisCurbs", "TLPopupVisFences", "TLPopupVisLanes",
                           "TLPopupVisSectionAnnotations", "TLPopupVisFreeAnnotations"};
    for (size_t i = 0; i < std::size(names); ++i)
        Action(QString::fromLatin1(names[i]))->setChecked(switches[i]);
    // With no track open, RedrawAll returns at once, so only the menu checks change.
    RedrawAll();
}

void TLayoutEditor::RedrawAll()
{
    if (!IsOpen())
        return;
    // A dialog may have changed the detail or the place-ends switch, which
    // shape the layout; anything else needs no new measure.
    m_session->RefreshMeasure();
    Redrawn();
    UpdateSectionCommands();
}

// ---- the floor plan ---------------------------------------------------------------------------

void TLayoutEditor::FloorplanBtnClick()
{
    if (!IsOpen())
        return;
    SelectMode();
    TFloorPlan& plan = m_session->Track().FloorPlan;
    TFloorplanEditDialog dlg(plan, m_host.Window);
    // Only an accepted dialog replaces the track's plan, and the mouse moves the plan only if the
    // new plan has polygons. A cancelled dialog still leaves the mouse in select mode and redraws.
    if (RunModal(dlg) == QDialog::Accepted) {
        plan.Clear();
        plan.Assign(dlg.Plan());
        if (plan.HasPolygons())
            SetMode(TMouseMode::MoveFloorPlan);
    }
    RedrawAll();
}

void TLayoutEditor::LoadFloorplanBtnClick()
{
    if (!IsOpen())
        return;
    TFloorplanLoadDialog dlg(m_host.Window);
    // A negative Chosen() means no stored plan was picked, so nothing changes.
    if (RunModal(dlg) != QDialog::Accepted || dlg.Chosen() < 0)
        return;
    TFloorPlan& plan = m_session->Track().FloorPlan;
    // Confirmation is asked only when the track already has polygons; answering No keeps the
    // current plan.
    if (plan.HasPolygons() && ShowMessage(GMA().GetMessage("Main", "ReallyOverwriteFloorplan"),
                                          TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return;
    plan.Assign(FloorPlans().Get(dlg.Chosen()));
    // After a load the mouse is set to move the new plan into place.
    SetMode(TMouseMode::MoveFloorPlan);
    RedrawAll();
}

void TLayoutEditor::RemoveFloorplanBtnClick()
{
    if (!IsOpen())
        return;
    TFloorPlan& plan = m_session->Track().FloorPlan;
    // An empty plan is cleared without asking.
    if (plan.HasPolygons() && ShowMessage(GMA().GetMessage("SetupFloorplanEditDialog", "ReallyDeleteFloorplan"),
                                          TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return;
    plan.Clear();
    // With no plan left to move, the mouse is set back to selecting pieces.
    SelectMode();
    RedrawAll();
}

// ---- styles and tool windows --------------------------------------------------------------------

void TLayoutEditor::StylesItemClick()
{
    // The global styles dialog runs even with no track open. The redraw and ShowLayoutEditor then
    // act only when a track is open.
    TManageGlobalStylesDlg dlg(m_host.Window);
    RunModal(dlg);
    RedrawAll();
    if (IsOpen())
        ShowLayoutEditor();
}

void TLayoutEditor::SectionStylesItemClick()
{
    TStyleElement element;
    if (IsOpen()) {
        const TTrackLayoutSectionList& chain = m_session->Layout().Track1();
        const int i = m_session->CurrentSection();
        // Sections of Track1 are numbered from 1 to GetCount(). For any other current index,
        // element stays as constructed and no piece's style is preselected.
        if (i >= 1 && i <= chain.GetCount()) {
            element.SystemId = chain.GetSection(i)->SystemId;
            element.KindId = chain.GetSection(i)->SectionId;
        }
    }
    TStyleDialog dlg(*m_session->Context().Catalogue, element, m_host.Window);
    RunModal(dlg);
    RedrawAll();
    if (IsOpen())
        ShowLayoutEditor();
}

void TLayoutEditor::ProtoTypeItemClick()
{
    emit paletteRequested();
}

void TLayoutEditor::PartListItemClick()
{
    emit partListRequested();
}

// ---- whole-layout operations -----------------------------------------------------------

void TLayoutEditor::TLAutoBtnClicked()
{
    // Changed receives whether the optimisation altered the layout, so the status and command
    // states are refreshed accordingly.
    Changed(m_session->OptimizeSpace());
}

void TLayoutEditor::TLEvenBtnClicked()
{
    SelectMode();
    Changed(m_session->BalanceLengths());
}

void TLayoutEditor::TLCopyTrackBtnClicked()
{
    TLayoutDrawingContext& c = m_session->Context();
    TTLCopyTrackDialog dlg(*c.TrackList, *c.Catalogue, m_session->TrackIndex(), m_host.Window);
    // A SelectedTrack() of 0 counts as no choice, like a cancel, and leaves the layout and mouse
    // mode untouched.
    if (RunModal(dlg) != QDialog::Accepted || dlg.SelectedTrack() == 0)
        return;
    SelectMode();
    Changed(m_session->CopyLayoutFrom(dlg.SelectedTrack()));
}

void TLayoutEditor::TLPartListBtnClicked()
{
    // The signal is handled before the redraw, so anything its receiver changed shows in the
    // picture.
    emit partListTextRequested();
    RedrawAll();
}

} // namespace kv
