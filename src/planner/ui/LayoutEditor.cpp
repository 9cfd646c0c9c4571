/*
 * Builds the track layout editor's panel over the host window's client area: a picture with two
 * scroll bars, a status row, eight tool bars, the editor menu and the picture's popup. One static
 * command table drives all of it, with each row becoming a QAction that is placed, wired to a
 * handler and enabled by a rule. Editing is done by a TLayoutEditSession, and mouse, zoom and
 * scrolling by a TEditorMouse built on that same session. A session call returns whether the
 * layout changed, and Changed then refreshes the status panel and UpdateSectionCommands.
 * UpdateSectionCommands rereads the command state to enable, check and select the controls and set
 * the scroll bars, then presents the picture. Opening, OK, Cancel and moving between tracks call
 * back into the host through optional callbacks.
 */
#include "planner/ui/LayoutEditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatComboBox.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "model/SectionStyle.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"
#include "model/Tracks.h"
#include "planner/EditorState.h"
#include "planner/ui/EditorGlyphs.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/PickDialogs.h"
#include "planner/ui/ToolbarControl.h"
#include "planner/ui/TrackAnnotationDialog.h"
#include "planner/ui/TrackManager.h"

namespace kv {

namespace {

constexpr int kHelpContextEditor = 30010;
// Background of the lane-length labels.
const QColor kLaneLabelBack(0x80, 0x80, 0x80);
// Height of the parts light; its label is four pixels wider than this.
constexpr int kLightSize = 14;
constexpr int kStatusSpacing = 2;
// Characters of a piece description the piece list is wide enough for.
constexpr int kPieceListChars = 30;

// A literal "&" in a menu text would become an accelerator mark.
QString MenuText(QString text)
{
    // Each & is doubled, so a menu shows it as one literal &; "A&B" becomes "A&&B".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Where a command's control lives.
enum TPlace : int {
    // Values below ToolbarCount index the tool bar arrays in the same order as kToolbarNames,
    // kToolbarCaptions and the arrays in BuildToolbars and Toolbar.
    EditTrackBar,
    FunctionsBar,
    FenceBar,
    CurbBar,
    NumLanesBar,
    NavigationBar,
    FloorplanBar,
    ModeBar,
    ToolbarCount,
    // EditorMenu reuses ToolbarCount's value, so "Place < ToolbarCount" tells tool bar rows from
    // menu rows.
    EditorMenu = ToolbarCount,
    Popup,
    VisibilityMenu,
};

constexpr const char* kToolbarNames[ToolbarCount] = {
    "EditTrackToolbar", "FunctionsToolbar", "FenceToolbar", "CurbToolbar",
    "NumLanesToolbar", "NavigationToolbar", "FloorplanToolbar", "ModeToolbar",
};

// Captions of the tool bars (group, key).
constexpr const char* kToolbarCaptions[ToolbarCount][2] = {
    {"Main", "EditLayout"}, {"Main", "Functions"}, {"Main", "Fences"},
    {"Main", "TrackBorders"}, {"EditTrackDlg", "Lanes"}, {"Main", "Navigation"},
    {"SetupFloorplanEditDialog", "Floorplans"}, {"FastLapsDlg", "Mode"},
};

// The rule that enables a command's controls.
enum class TRule {
    Always, HasCurbKinds, HasFloorPlan, MoreThanTwoLanes, HasPiece, HasDirection, NotFirst, NotLast, CanUndo,
    CanRedo, CanTakePowerFeed, IsPowerTerminal, SwapNext, SwapPrev, CanAdd, CanInsert, CanDecPriority,
    CanIncPriority, IsCurve, FreeAnnotations, CanCopyLayout,
};

// Maps each rule to the flag of the same name in the command state; Always holds with no state at
// all.
bool Holds(TRule rule, const TSectionCommandState& s)
{
    switch (rule) {
    case TRule::Always: return true;
    case TRule::HasCurbKinds: return s.HasCurbKinds;
    case TRule::HasFloorPlan: return s.HasFloorPlan;
    case TRule::MoreThanTwoLanes: return s.MoreThanTwoLanes;
    case TRule::HasPiece: return s.HasPiece;
    case TRule::HasDirection: return s.HasDirection;
    case TRule::NotFirst: return s.NotFirst;
    case TRule::NotLast: return s.NotLast;
    case TRule::CanUndo: return s.CanUndo;
    case TRule::CanRedo: return s.CanRedo;
    case TRule::CanTakePowerFeed: return s.CanTakePowerFeed;
    case TRule::IsPowerTerminal: return s.IsPowerTerminal;
    case TRule::SwapNext: return s.SwapNext;
    case TRule::SwapPrev: return s.SwapPrev;
    case TRule::CanAdd: return s.CanAdd;
    case TRule::CanInsert: return s.CanInsert;
    case TRule::CanDecPriority: return s.CanDecPriority;
    case TRule::CanIncPriority: return s.CanIncPriority;
    case TRule::IsCurve: return s.IsCurve;
    case TRule::FreeAnnotations: return s.FreeAnnotations;
    case TRule::CanCopyLayout: return s.CanCopyLayout;
    }
    // Reached only for a value outside the enum, which leaves its control disabled.
    return false;
}

// Flags of a command.
constexpr unsigned kSeparator = 1;  // a separator before it
constexpr unsigned kCheckable = 4;  // shows a check mark

} // namespace

// One control of the editor: its name, where it is, its caption (menus) or
// hint (buttons), the rule that enables it and its handler.
struct TLayoutEditor::TCommand {
    // Also becomes the QAction's objectName, its key in m_actions and, on a tool bar, its button's
    // objectName.
    const char* Name;
    // A TPlace value that picks the tool bar or menu the action is added to.
    int Place;
    const char* Group;  // nullptr: no text
    // Looked up together with Group through Msg.
    const char* Key;
    // When set, the text comes from MsgEllipsis instead of Msg.
    bool Ellipsis;
    // Evaluated by Holds in UpdateSectionCommands to enable or disable the action.
    TRule Rule;
    // Connected to the action's triggered signal; several rows share one handler, for example a
    // tool button and its menu item.
    void (TLayoutEditor::*Handler)();
    // A bit set of kSeparator and kCheckable.
    unsigned Flags;
};

const std::vector<TLayoutEditor::TCommand>& TLayoutEditor::CommandTable()
{
    using E = TLayoutEditor;
    using R = TRule;
    // A function-local static built once, so the row addresses kept in m_commands stay valid. Row
    // order is the order in which controls are added to each bar or menu. ShowLayoutEditor depends
    // on the six VisibilityMenu rows staying in the order Sections, Curbs, Fences, Lanes,
    // SectionAnnotations, FreeAnnotations.
    static const std::vector<TCommand> commands{
        // ---- tool bars (their hints)
        {"TLAddBtn", EditTrackBar, "Main", "AddSection", false, R::CanAdd, &E::TLAddBtnClicked, 0},
        {"TLInsertBtn", EditTrackBar, "Main", "InsertSection", false, R::CanInsert, &E::LTInsertBtnClicked, 0},
        {"TLUpdateBtn", EditTrackBar, "Main", "UpdateSection", false, R::HasPiece, &E::TLUpdateBtnClicked, 0},
        {"TLRemoveBtn", EditTrackBar, "Main", "RemoveSection", false, R::HasPiece, &E::TLRemoveBtnClicked, 0},
        {"TLLeftBtn", EditTrackBar, "Main", "Left", false, R::HasDirection, &E::TLLeftBtnClick, kSeparator | kCheckable},
        {"TLRightBtn", EditTrackBar, "Main", "Right", false, R::HasDirection, &E::TLRightBtnClick, kCheckable},
        {"TLDecPriorityBtn", EditTrackBar, "Main", "sendtoback", false, R::CanDecPriority, &E::TLDecPriorityBtnClick,
         kSeparator},
        {"TLIncPriorityBtn", EditTrackBar, "Main", "bringtofront", false, R::CanIncPriority, &E::TLIncPriorityBtnClick,
         0},
        {"TLUndoBtn", FunctionsBar, "Main", "Undo", false, R::CanUndo, &E::TLUndoClicked, 0},
        {"TLRedoBtn", FunctionsBar, "Main", "Redo", false, R::CanRedo, &E::TLRedoClicked, 0},
        {"PartListBtn", FunctionsBar, "ListView", "PartList", true, R::Always, &E::TLPartListBtnClicked, kSeparator},
        {"EvenBtn", FunctionsBar, "Main", "Balance", true, R::Always, &E::TLEvenBtnClicked, 0},
        {"PrintBtn", FunctionsBar, "Main", "Print", true, R::Always, &E::TLPrintBtnClick, 0},
        {"TLHelpBtn", FunctionsBar, "ChampionshipsDlg", "Help", false, R::Always, &E::TLHelpBtnClick, kSeparator},
        {"TLOKBtn", FunctionsBar, "Main", "SaveLayout", false, R::Always, &E::TLOKBtnClicked, kSeparator},
        {"TLCancelBtn", FunctionsBar, "DeleteEventsDlg", "Cancel", false, R::Always, &E::TLCancelBtnClicked, 0},
        {"TLFLCheck", FenceBar, "Main", "FenceLeft", false, R::Always, &E::TLFenceClicked, kCheckable},
        {"TLFRCheck", FenceBar, "Main", "FenceRight", false, R::Always, &E::TLFenceClicked, kCheckable},
        {"TLCLCheck", CurbBar, "Main", "BorderLeft", false, R::HasCurbKinds, &E::TLCurbClicked, kCheckable},
        {"TLCRCheck", CurbBar, "Main", "BorderRight", false, R::HasCurbKinds, &E::TLCurbClicked, kCheckable},
        {"SetEndCurbsBtn", CurbBar, "Main", "placeends", false, R::HasCurbKinds, &E::SetEndCurbsItemClick, kCheckable},
        {"SetCurbsBtn", CurbBar, "Main", "Suggest", false, R::HasCurbKinds, &E::SetCurbsItemClick, 0},
        {"TLLanesLeftCheck", NumLanesBar, "Main", "4LanesLeft", false, R::MoreThanTwoLanes, &E::TLLanesLeftClicked,
         kCheckable},
        {"TLLanesRightCheck", NumLanesBar, "Main", "4LanesRight", false, R::MoreThanTwoLanes,
         &E::TLLanesRightClicked, kCheckable},
        {"TLStartBtn", NavigationBar, nullptr, nullptr, false, R::NotFirst, &E::TLStartBtnClicked, 0},
        {"TLPrevBtn", NavigationBar, nullptr, nullptr, false, R::NotFirst, &E::TLPrevBtnClicked, 0},
        {"TLNextBtn", NavigationBar, nullptr, nullptr, false, R::NotLast, &E::TLNextBtnClicked, 0},
        {"TLEndBtn", NavigationBar, nullptr, nullptr, false, R::NotLast, &E::TLEndBtnClicked, 0},
        {"FloorplanBtn", FloorplanBar, "SetupFloorplanEditDialog", "Floorplans", false, R::Always,
         &E::FloorplanBtnClick, 0},
        {"RemoveFloorplanBtn", FloorplanBar, "Main", "RemoveFloorplan", false, R::HasFloorPlan,
         &E::RemoveFloorplanBtnClick, 0},
        {"LoadFloorplanBtn", FloorplanBar, "Main", "ChooseFloorplan", false, R::Always, &E::LoadFloorplanBtnClick,
         0},
        {"SelectBtn", ModeBar, "Main", "Select", false, R::Always, &E::SelectBtnClick, kCheckable},
        {"MoveRotateBtn", ModeBar, "Main", "MoveRotateLayout", false, R::Always, &E::MoveRotateBtnClick, kCheckable},
        {"MoveFloorplanBtn", ModeBar, "Main", "MoveFloorplan", false, R::HasFloorPlan, &E::MoveFloorplanBtnClick,
         kCheckable},
        {"ZoomInBtn", ModeBar, "Main", "ZoomIn", false, R::Always, &E::ZoomInBtnClick, kSeparator | kCheckable},
        {"ZoomOutBtn", ModeBar, "Main", "ZoomOut", false, R::Always, &E::ZoomOutBtnClick, kCheckable},
        {"ZoomAllBtn", ModeBar, "Main", "ZoomAll", false, R::Always, &E::ZoomAllBtnClick, 0},
        // ---- the editor's menu
        {"TLUndoItem", EditorMenu, "Main", "Undo", false, R::CanUndo, &E::TLUndoClicked, 0},
        {"TLRedoItem", EditorMenu, "Main", "Redo", false, R::CanRedo, &E::TLRedoClicked, 0},
        {"ExportTrackJPGItem", EditorMenu, "Main", "ExportTrackJPG", false, R::Always, &E::ExportTrackJPGItemClick,
         kSeparator},
        {"RemoveSectionItem", EditorMenu, "Main", "DeleteSection", false, R::HasPiece, &E::TLRemoveBtnClicked,
         kSeparator},
        {"tlnexttrackitem", EditorMenu, "Main", "NextLayout", false, R::Always, &E::tlnexttrackitemClick, kSeparator},
        {"tlprevtrackitem", EditorMenu, "Main", "PrevLayout", false, R::Always, &E::tlprevtrackitemClick, 0},
        {"TLCopyTrackItem", EditorMenu, "Main", "ChooseLayoutToCopy", false, R::CanCopyLayout, &E::TLCopyTrackBtnClicked,
         0},
        {"RemoveAllAddPowerItem", EditorMenu, "Main", "DelAddPower", false, R::Always, &E::RemoveAllAddPowerItemClick,
         kSeparator},
        {"CalcAddPowerItem", EditorMenu, "Main", "SugAddPower", false, R::Always, &E::CalcAddPowerItemClick, 0},
        {"RemoveAllCurbsItem", EditorMenu, "Main", "DelBorders", false, R::HasCurbKinds, &E::RemoveAllCurbsItemClick,
         0},
        {"RemoveFencesItem", EditorMenu, "Main", "DelFences", false, R::Always, &E::RemoveFencesItemClick, 0},
        {"FlipVerticallyItem", EditorMenu, "Main", "FlipV", false, R::Always, &E::FlipVerticallyItemClick,
         kSeparator},
        {"FlipHorizontallyItem", EditorMenu, "Main", "FlipH", false, R::Always, &E::FlipHorizontallyItemClick, 0},
        {"ReverseItem", EditorMenu, "Main", "ReverseTrack", false, R::Always, &E::ReverseItemClick, 0},
        {"TLStartDirItem", EditorMenu, "Main", "OptimizeSpace", false, R::Always, &E::TLAutoBtnClicked, 0},
        {"TLEvenItem", EditorMenu, "Main", "Balance", true, R::Always, &E::TLEvenBtnClicked, 0},
        {"SwapNextItem", EditorMenu, "Main", "SwapNextShort", false, R::SwapNext, &E::SwapNextItemClick, kSeparator},
        {"SwapPrevItem", EditorMenu, "Main", "SwapPrevShort", false, R::SwapPrev, &E::SwapPrevItemClick, 0},
        {"ChangeDirItem", EditorMenu, "Main", "ChangeDirection", false, R::HasDirection, &E::TLPopupChangeDirClicked,
         0},
        {"TLChangeStrandItem", EditorMenu, "Main", "ChangeStrand", false, R::MoreThanTwoLanes,
         &E::TLChangeStrandItemClick, 0},
        {"AsStartSectionItem", EditorMenu, "Main", "SetStartSection", false, R::NotFirst, &E::AsStartSectionItemClick,
         0},
        {"ProtoTypeItem", EditorMenu, "Main", "Proed", true, R::Always, &E::ProtoTypeItemClick, kSeparator},
        {"PartListItem", EditorMenu, "Main", "SectionList", true, R::Always, &E::PartListItemClick, 0},
        {"StylesItem", EditorMenu, "Main", "Display", true, R::Always, &E::StylesItemClick, 0},
        {"SectionStylesItem", EditorMenu, "Main", "SectionStyles", true, R::Always, &E::SectionStylesItemClick,
         0},
        // ---- the picture's popup menu
        {"TLPopupZoomInItem", Popup, "Main", "ZoomIn", false, R::Always, &E::TLPopupZoomInItemClick, 0},
        {"TLPopupZoomOutItem", Popup, "Main", "ZoomOut", false, R::Always, &E::TLPopupZoomOutItemClick, 0},
        {"TLPopupZoomExtentsItem", Popup, "Main", "ZoomAll", false, R::Always, &E::ZoomAllBtnClick, 0},
        {"TLPopupAddItem", Popup, "Main", "AddShort", false, R::CanInsert, &E::TLAddBtnClicked, kSeparator},
        {"TLPopupUpdateItem", Popup, "ChampionshipsDlg", "Update", false, R::HasPiece, &E::TLUpdateBtnClicked, 0},
        {"TLPopupInsertItem", Popup, "Main", "Insert", false, R::CanInsert, &E::LTInsertBtnClicked, 0},
        {"TLPopupRemoveItem", Popup, "ChampionshipsDlg", "Delete", false, R::HasPiece, &E::TLRemoveBtnClicked, 0},
        {"TLPopupChangeDir", Popup, "Main", "ChangeDirection", false, R::HasDirection, &E::TLPopupChangeDirClicked,
         0},
        {"TLPopupLeftCurb", Popup, "Main", "BorderLeft", false, R::HasCurbKinds, &E::TLPopupLeftCurbClicked,
         kSeparator | kCheckable},
        {"TLPopupRightCurb", Popup, "Main", "BorderRight", false, R::HasCurbKinds, &E::TLPopupRightCurbClicked,
         kCheckable},
        {"TLPopupLeftFence", Popup, "Main", "FenceLeft", false, R::Always, &E::TLPopupLeftFenceClicked, kCheckable},
        {"TLPopupRightFence", Popup, "Main", "FenceRight", false, R::Always, &E::TLPopupRightFenceClicked, kCheckable},
        {"PowerItem", Popup, "Main", "PowerTerminal", true, R::IsPowerTerminal, &E::PowerItemClick, kSeparator},
        {"AddPowerItem", Popup, "Main", "AddPower", true, R::CanTakePowerFeed, &E::AddPowerItemClick, 0},
        {"SwapNextPopupItem", Popup, "Main", "SwapNextShort", false, R::SwapNext, &E::SwapNextItemClick, kSeparator},
        {"SwapPrevPopupItem", Popup, "Main", "SwapPrevShort", false, R::SwapPrev, &E::SwapPrevItemClick, 0},
        {"AsStartSectionPopupItem", Popup, "Main", "SetStartSection", false, R::NotFirst, &E::AsStartSectionItemClick,
         0},
        {"IncPriorityPopupItem", Popup, "Main", "bringtofront", false, R::CanIncPriority, &E::TLIncPriorityBtnClick,
         0},
        {"DecPriorityPopupItem", Popup, "Main", "sendtoback", false, R::CanDecPriority, &E::TLDecPriorityBtnClick, 0},
        {"TLPopupStylesItem", Popup, "Main", "Display", true, R::Always, &E::StylesItemClick, kSeparator},
        {"TLPopupSectionStyles", Popup, "Main", "SectionStyles", true, R::Always, &E::SectionStylesItemClick,
         0},
        {"TLPopupAddAnnotation", Popup, "Main", "AddAnno", true, R::FreeAnnotations, &E::TLPopupAddAnnotationClick,
         kSeparator},
        {"TLPopupEditAnnotation", Popup, "Main", "EditAnno", true, R::FreeAnnotations, &E::TLPopupEditAnnotationClick,
         0},
        {"TLPopupRemoveAnnotation", Popup, "Main", "DelAnno", true, R::FreeAnnotations,
         &E::TLPopupRemoveAnnotationClick, 0},
        {"TLPopupVisSections", VisibilityMenu, "Main", "TrackSections", false, R::Always,
         &E::TLPopupVisSectionsClick, kCheckable},
        {"TLPopupVisCurbs", VisibilityMenu, "Main", "TrackBorders", false, R::Always, &E::TLPopupVisCurbsClick,
         kCheckable},
        {"TLPopupVisFences", VisibilityMenu, "Main", "Fences", false, R::Always, &E::TLPopupVisFencesClick,
         kCheckable},
        {"TLPopupVisLanes", VisibilityMenu, "EditTrackDlg", "Lanes", false, R::Always, &E::TLPopupVisLanesClick,
         kCheckable},
        {"TLPopupVisSectionAnnotations", VisibilityMenu, "Main", "SectionAnno", false, R::Always,
         &E::TLPopupVisSectionAnnotationsClick, kCheckable},
        {"TLPopupVisFreeAnnotations", VisibilityMenu, "Main", "FreeAnnos", false, R::Always,
         &E::TLPopupVisFreeAnnotationsClick, kCheckable},
    };
    return commands;
}

// ---- building --------------------------------------------------------------------------

TLayoutEditor::TLayoutEditor(TLayoutEditorHost host, QObject* parent)
    : TLayoutEditor(std::move(host), std::make_unique<TLayoutEditSession>(), parent)
{
}

// m_mouse is handed *m_session, so it depends on m_session being initialised first.
TLayoutEditor::TLayoutEditor(TLayoutEditorHost host, std::unique_ptr<TLayoutEditSession> session, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_session(std::move(session)),
      m_mouse(std::make_unique<TEditorMouse>(*m_session))
{
    setObjectName(QStringLiteral("LayoutEditor"));
    // Captions need m_commands to be filled, and hiding at the end leaves the editor closed (and
    // emits editorHidden) until a track is opened.
    BuildControls();
    TranslateCaptions();
    HideControls();
}

TLayoutEditor::~TLayoutEditor() = default;

void TLayoutEditor::BuildControls()
{
    // This comes first because it creates EditorPanel, whose layout BuildToolbars inserts into,
    // and TLLayoutImg, which becomes the popup's parent in BuildMenus.
    BuildStatusPanel();
    BuildToolbars();
    BuildMenus();
    // Each row becomes one action in its place; m_commands pairs the row with the action for
    // captions and enabling, and m_actions finds the action by name.
    for (const TCommand& c : CommandTable()) {
        // VisibilityMenu rows, the only places above Popup, fall through to the visibility
        // submenu.
        QWidget* owner = c.Place < ToolbarCount ? static_cast<QWidget*>(Toolbar(c.Place))
                         : c.Place == EditorMenu ? static_cast<QWidget*>(TLItems)
                         : c.Place == Popup      ? static_cast<QWidget*>(TLPopup)
                                                 : static_cast<QWidget*>(TLPopupDrawingVisibility);
        QAction* a = MakeAction(c, owner);
        m_commands.emplace_back(&c, a);
        m_actions[a->objectName()] = a;
    }
    // The two submenus close the popup.
    TLPopup->addSeparator();
    TLPopup->addMenu(TLPopupDrawingVisibility);
    TLPopup->addMenu(TLPopupReplaceItem);

    // An exclusive group lets only one of its actions stay checked: the two turn sides, the two
    // lane sides, and the five mouse-mode buttons.
    m_turnGroup = new QActionGroup(this);
    m_turnGroup->addAction(Action(QStringLiteral("TLLeftBtn")));
    m_turnGroup->addAction(Action(QStringLiteral("TLRightBtn")));
    m_lanesGroup = new QActionGroup(this);
    m_lanesGroup->addAction(Action(QStringLiteral("TLLanesLeftCheck")));
    m_lanesGroup->addAction(Action(QStringLiteral("TLLanesRightCheck")));
    auto* modes = new QActionGroup(this);
    for (const char* name : {"SelectBtn", "MoveRotateBtn", "MoveFloorplanBtn", "ZoomInBtn", "ZoomOutBtn"})
        modes->addAction(Action(QString::fromLatin1(name)));
    // The editor starts in Select mode with a right-hand turn chosen.
    Action(QStringLiteral("SelectBtn"))->setChecked(true);
    Action(QStringLiteral("TLRightBtn"))->setChecked(true);

    // activated fires only on a user's choice, so the setCurrentIndex calls in
    // UpdateSectionCommands don't apply the lane count again.
    ConnectGuarded(TLNumLanesCombo, &QComboBox::activated, this, [this] { TLNumLanesComboChange(); });
    // Resizing the picture redraws the layout at the new size.
    ConnectGuarded(TLLayoutImg, &TLayoutImage::resized, this, [this] { Redrawn(); });
    ConnectGuarded(TLLayoutImg, &TLayoutImage::popupRequested, this,
                   [this](const QPoint& globalPos) { ShowPopup(globalPos); });
    ConnectGuarded(TLLayoutImg, &TLayoutImage::mouseInput, this,
                   [this](int kind, const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
                       ImageMouse(kind, pos, buttons, keys);
                   });
    // TLScrollVert is the horizontal bar and TLScrollHor the vertical one, as created in
    // BuildStatusPanel.
    ConnectGuarded(TLScrollVert, &QScrollBar::actionTriggered, this, [this](int a) { TLScrollVertScroll(a); });
    ConnectGuarded(TLScrollHor, &QScrollBar::actionTriggered, this, [this](int a) { TLScrollHorScroll(a); });
    // Letting go of a dragged thumb applies where it was left.
    ConnectGuarded(TLScrollVert, &QScrollBar::sliderReleased, this,
                   [this] { TLScrollVertScroll(QAbstractSlider::SliderNoAction); });
    ConnectGuarded(TLScrollHor, &QScrollBar::sliderReleased, this,
                   [this] { TLScrollHorScroll(QAbstractSlider::SliderNoAction); });
    // Area resizes keep the panel covering it; key presses on the window reach FormKeyDown for
    // Escape.
    if (m_host.Area)
        m_host.Area->installEventFilter(this);
    if (m_host.Window)
        m_host.Window->installEventFilter(this);
}

// A tool bar row gets its glyph icon and a button named like the action, which Button() relies on;
// a menu row gets only its place in the menu. A separator flag adds the separator before the
// control.
QAction* TLayoutEditor::MakeAction(const TCommand& c, QWidget* owner)
{
    auto* a = new QAction(owner);
    a->setObjectName(QString::fromLatin1(c.Name));
    a->setCheckable((c.Flags & kCheckable) != 0);
    if (c.Place < ToolbarCount) {
        auto* bar = static_cast<QToolBar*>(owner);
        if (c.Flags & kSeparator)
            bar->addSeparator();
        a->setIcon(EditorGlyph(a->objectName()));
        bar->addAction(a);
        if (QWidget* button = bar->widgetForAction(a))
            button->setObjectName(a->objectName());
    } else {
        auto* menu = static_cast<QMenu*>(owner);
        if (c.Flags & kSeparator)
            menu->addSeparator();
        menu->addAction(a);
    }
    // The member pointer is copied into the lambda, so the handler runs on this editor whenever
    // the action is triggered.
    if (c.Handler) {
        const auto handler = c.Handler;
        ConnectGuarded(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    return a;
}

// Eight bars are created in TPlace order inside ToolbarControl, which goes at the top of the
// panel's column, above the picture. The static_cast depends on BuildStatusPanel having given
// EditorPanel a QVBoxLayout.
void TLayoutEditor::BuildToolbars()
{
    QToolBar** bars[ToolbarCount] = {&EditTrackToolbar, &FunctionsToolbar,  &FenceToolbar,     &CurbToolbar,
                                     &NumLanesToolbar,  &NavigationToolbar, &FloorplanToolbar, &ModeToolbar};
    ToolbarControl = new TToolbarControl(EditorPanel);
    static_cast<QVBoxLayout*>(EditorPanel->layout())->insertWidget(0, ToolbarControl);
    for (int i = 0; i < ToolbarCount; ++i) {
        auto* bar = new QToolBar(ToolbarControl);
        bar->setObjectName(QString::fromLatin1(kToolbarNames[i]));
        bar->setIconSize(QSize(kEditorGlyphSize, kEditorGlyphSize));
        ToolbarControl->AddToolbar(bar);
        *bars[i] = bar;
    }
    // Added before the command loop runs, so the piece list comes before the Add and Insert
    // buttons on its bar; the lane count combo likewise comes before the lane side checks.
    TLSectionsCombo = new TmxFlatComboBox(EditTrackToolbar);
    TLSectionsCombo->setObjectName(QStringLiteral("TLSectionsCombo"));
    // Sized for kPieceListChars characters whatever the entries are; FillSectionsCombo widens only
    // the drop-down list.
    TLSectionsCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TLSectionsCombo->setMinimumContentsLength(kPieceListChars);
    EditTrackToolbar->addWidget(TLSectionsCombo);
    TLNumLanesCombo = new TmxFlatComboBox(NumLanesToolbar);
    TLNumLanesCombo->setObjectName(QStringLiteral("TLNumLanesCombo"));
    TLNumLanesCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    NumLanesToolbar->addWidget(TLNumLanesCombo);
}

void TLayoutEditor::BuildMenus()
{
    // The host's editor menu is used when there is one; otherwise the editor gets its own menu
    // owned by the window.
    TLItems = m_host.EditorMenu ? m_host.EditorMenu : new QMenu(m_host.Window);
    // The popup is owned by the picture it pops up over.
    TLPopup = new QMenu(TLLayoutImg);
    TLPopup->setObjectName(QStringLiteral("TLPopup"));
    TLPopupDrawingVisibility = new QMenu(TLPopup);
    TLPopupDrawingVisibility->setObjectName(QStringLiteral("TLPopupDrawingVisibility"));
    TLPopupReplaceItem = new QMenu(TLPopup);
    TLPopupReplaceItem->setObjectName(QStringLiteral("TLPopupReplaceItem"));
}

void TLayoutEditor::BuildStatusPanel()
{
    // A child of the host's area, positioned by FitAreaToHost rather than by a layout and hidden
    // until ShowLayoutEditor.
    EditorPanel = new QWidget(m_host.Area);
    EditorPanel->setObjectName(QStringLiteral("EditorPanel"));
    EditorPanel->setAutoFillBackground(true);
    EditorPanel->hide();
    auto* column = new QVBoxLayout(EditorPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(kStatusSpacing);

    auto* picture = new QGridLayout;
    picture->setSpacing(0);
    TLLayoutImg = new TLayoutImage(EditorPanel);
    // Grid: picture at (0,0), the vertical TLScrollHor to its right and the horizontal
    // TLScrollVert below it.
    TLScrollHor = new QScrollBar(Qt::Vertical, EditorPanel);
    TLScrollHor->setObjectName(QStringLiteral("TLScrollHor"));
    TLScrollVert = new QScrollBar(Qt::Horizontal, EditorPanel);
    TLScrollVert->setObjectName(QStringLiteral("TLScrollVert"));
    for (QScrollBar* bar : {TLScrollHor, TLScrollVert}) {
        // Both bars start hidden; UpdateSectionCommands shows each one according to the command
        // state.
        bar->setRange(kScrollBarMin, kScrollBarMax);
        bar->hide();
    }
    picture->addWidget(TLLayoutImg, 0, 0);
    picture->addWidget(TLScrollHor, 0, 1);
    picture->addWidget(TLScrollVert, 1, 0);
    column->addLayout(picture, 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(kStatusSpacing);
    // Each bevel is a sunken frame with its own row layout; only SpaceBevel has a stretch (1), so
    // it takes all spare width in the status row.
    auto bevel = [this, row](const char* name, int stretch) {
        auto* f = new QFrame(EditorPanel);
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* inner = new QHBoxLayout(f);
        inner->setContentsMargins(3, 1, 3, 1);
        inner->setSpacing(3);
        row->addWidget(f, stretch);
        return f;
    };
    auto label = [](QFrame* bevel, const QString& name) {
        auto* l = new QLabel(bevel);
        l->setObjectName(name);
        bevel->layout()->addWidget(l);
        return l;
    };
    LightBevel = bevel("LightBevel", 0);
    LightImage = label(LightBevel, QStringLiteral("LightImage"));
    // 18 by 14 pixels with kLightSize 14; TLPaintPartButtons paints at this size.
    LightImage->setFixedSize(kLightSize + 4, kLightSize);
    LengthBevel = bevel("LengthBevel", 0);
    // One label per lane, named TLLL1 upward; auto-fill lets the grey back from
    // ApplyLaneLabelColours show.
    for (int k = 0; k < kLaneCount; ++k) {
        TLLL[static_cast<size_t>(k)] = label(LengthBevel, QStringLiteral("TLLL%1").arg(k + 1));
        TLLL[static_cast<size_t>(k)]->setAutoFillBackground(true);
        TLLL[static_cast<size_t>(k)]->setContentsMargins(2, 0, 2, 0);
        TLLL[static_cast<size_t>(k)]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    }
    DifBevel = bevel("DifBevel", 0);
    TLDifLabel = label(DifBevel, QStringLiteral("TLDifLabel"));
    TLDifLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    SpaceBevel = bevel("SpaceBevel", 1);
    TLSpaceLabel = label(SpaceBevel, QStringLiteral("TLSpaceLabel"));
    TLSpaceLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    column->addLayout(row);
}

QToolBar* TLayoutEditor::Toolbar(int place) const
{
    QToolBar* const bars[ToolbarCount] = {EditTrackToolbar,  FunctionsToolbar, FenceToolbar,     CurbToolbar,
                                          NumLanesToolbar,   NavigationToolbar, FloorplanToolbar, ModeToolbar};
    // Any place outside the eight bars, menus included, gives nullptr.
    return place >= 0 && place < ToolbarCount ? bars[place] : nullptr;
}

// ---- captions ---------------------------------------------------------------------------

void TLayoutEditor::TranslateCaptions()
{
    // Rows with no Group, the navigation buttons, keep only their icon.
    for (const auto& [c, a] : m_commands) {
        if (!c->Group)
            continue;
        QString text = c->Ellipsis ? MsgEllipsis(c->Group, c->Key) : Msg(c->Group, c->Key);
        // The turn buttons read as the Curve caption, a space and then their own Left or Right
        // caption.
        if (c->Place == EditTrackBar && (a->objectName() == QLatin1String("TLLeftBtn") ||
                                         a->objectName() == QLatin1String("TLRightBtn")))
            text = Msg("ManageSectionsDlg", "Curve") + QLatin1Char(' ') + text;
        // The text is escaped for menus, while the tooltip shown on tool bars keeps the plain
        // text.
        a->setText(MenuText(text));
        if (c->Place < ToolbarCount)
            a->setToolTip(text);
    }
    for (int i = 0; i < ToolbarCount; ++i)
        Toolbar(i)->setWindowTitle(Msg(kToolbarCaptions[i][0], kToolbarCaptions[i][1]));
    TLItems->setTitle(MenuText(Msg("Main", "TrackEditorFuncs")));
    TLPopupDrawingVisibility->setTitle(MenuText(Msg("Main", "Visibility")));
    TLPopupReplaceItem->setTitle(MenuText(Msg("Main", "Replace")));
    TLNumLanesCombo->setToolTip(Msg("Main", "NumLanes"));
}

// ---- lookups ----------------------------------------------------------------------------

namespace {

bool Named(const QAction* a, const QString& name)
{
    // Also matches an action that opens a submenu by the submenu's objectName, so the visibility
    // and replace submenus can be found by name.
    return a->objectName() == name || (a->menu() && a->menu()->objectName() == name);
}

} // namespace

QAction* TLayoutEditor::FindMainMenuItem(const QString& name) const
{
    if (!m_host.Window)
        return nullptr;
    // Searches the menu bar's top entries and one level below them; FindSubMenuItem doesn't go
    // deeper.
    for (QAction* top : m_host.Window->menuBar()->actions()) {
        if (Named(top, name))
            return top;
        if (QAction* a = top->menu() ? FindSubMenuItem(top->menu(), name) : nullptr)
            return a;
    }
    return nullptr;
}

QAction* TLayoutEditor::FindPopupItem(const QString& name) const
{
    return FindSubMenuItem(TLPopup, name);
}

QAction* TLayoutEditor::FindSubMenuItem(const QMenu* menu, const QString& name)
{
    if (!menu)
        return nullptr;
    for (QAction* a : menu->actions())
        if (Named(a, name))
            return a;
    return nullptr;
}

QAction* TLayoutEditor::Action(const QString& name) const
{
    const auto it = m_actions.find(name);
    // Unknown names give nullptr; every name passed to this within the file is a row of the
    // command table.
    return it == m_actions.end() ? nullptr : it->second;
}

QWidget* TLayoutEditor::Button(const QString& name) const
{
    QAction* a = Action(name);
    if (!a)
        return nullptr;
    // Finds the tool button of a tool bar action; actions that only live in menus give nullptr.
    for (int i = 0; i < ToolbarCount; ++i)
        if (QWidget* w = Toolbar(i)->widgetForAction(a))
            return w;
    return nullptr;
}

// ---- the frame ------------------------------------------------------------------------------

std::string TLayoutEditor::EditedTrackName() const
{
    // Empty while no track is open.
    return IsOpen() ? m_session->Track().Name : std::string();
}

bool TLayoutEditor::OpenTrackInEditor(int32_t trackIndex)
{
    // The home screen is shown first; if the session can't open the track on the picture's canvas,
    // the editor stays hidden and nothing is loaded.
    if (m_host.ShowHomeScreen)
        m_host.ShowHomeScreen();
    if (!m_session->Open(TLLayoutImg->Canvas(), trackIndex))
        return false;
    LoadEditedTrack();
    ShowLayoutEditor();
    SelectMode();
    UpdateSectionCommands();
    if (m_host.RefreshCaption)
        m_host.RefreshCaption();
    return true;
}

void TLayoutEditor::ShowLayoutEditor()
{
    FitAreaToHost();
    // The window's minimum is remembered only when the panel goes from hidden to shown, so showing
    // it again while already open doesn't capture the larger minimum that KeepWindowRoom set.
    if (EditorPanel->isHidden() && m_host.Window)
        m_windowMinimum = m_host.Window->minimumSize();
    EditorPanel->show();
    EditorPanel->raise();
    KeepWindowRoom();
    if (m_host.LockOtherMenus)
        m_host.LockOtherMenus();
    TLItems->menuAction()->setVisible(true);
    // The visibility checks are set by position from the settings: the first six submenu actions,
    // or fewer if there are fewer.
    const TLayoutVisibility show = TLayoutVisibility::FromSettings();
    const bool switches[] = {show.Sections, show.Curbs, show.Fences, show.Lanes, show.SectionAnnotations,
                             show.FreeAnnotations};
    const QList<QAction*> items = TLPopupDrawingVisibility->actions();
    for (qsizetype i = 0; i < items.size() && i < 6; ++i)
        items[i]->setChecked(switches[i]);
    ApplyLaneLabelColours();
    if (m_host.HideMainFunctions)
        m_host.HideMainFunctions();
    if (m_host.RefreshCaption)
        m_host.RefreshCaption();
}

void TLayoutEditor::ApplyLaneLabelColours()
{
    const TLayoutDrawingContext& c = m_session->Context();
    const int config = KVGlobals().CurrentDisplayConfig;
    // Text colours come from the current display style only when CurrentDisplayConfig lies in
    // 1..GetCount; otherwise only the grey background is set.
    const bool known = config >= 1 && config <= c.Styles->GetCount();
    for (int k = 0; k < kLaneCount; ++k) {
        QLabel* l = TLLL[static_cast<size_t>(k)];
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, kLaneLabelBack);
        // Lane k takes slot colour k modulo kSlotColorCount, so lanes beyond the last colour begin
        // again at the first.
        if (known)
            pal.setColor(QPalette::WindowText,
                         QColor::fromRgb(QRgbFromColor(static_cast<TColor>(
                             c.Styles->Get(config).SlotColors[static_cast<size_t>(k % kSlotColorCount)]))));
        l->setPalette(pal);
    }
}

void TLayoutEditor::HideControls()
{
    // The window's minimum is restored only if the panel was showing and a minimum was stored;
    // editorHidden is emitted on every call, including the one in the constructor.
    if (!EditorPanel->isHidden() && m_host.Window && m_windowMinimum.isValid())
        m_host.Window->setMinimumSize(m_windowMinimum);
    EditorPanel->hide();
    TLPopup->hide();
    emit editorHidden();
}

void TLayoutEditor::FitAreaToHost()
{
    if (m_host.Area)
        EditorPanel->setGeometry(m_host.Area->rect());
}

void TLayoutEditor::KeepWindowRoom()
{
    if (!m_host.Window || !m_host.Area || EditorPanel->isHidden())
        return;
    // The panel lies over the client area outside any layout, so the
    // window is told what it needs.
    const QSize around = m_host.Window->size() - m_host.Area->size();
    // For example, a 1000x700 window around a 980x620 area leaves 20x80; with a panel hint of
    // 700x500 the minimum becomes 720x580, and never less than the stored minimum.
    m_host.Window->setMinimumSize(m_windowMinimum.expandedTo(EditorPanel->minimumSizeHint() + around));
}

bool TLayoutEditor::eventFilter(QObject* watched, QEvent* e)
{
    // The event is always passed on, so the host still handles resizes and key presses itself.
    if (watched == m_host.Area && e->type() == QEvent::Resize)
        FitAreaToHost();
    if (watched == m_host.Window && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        GuardedCall([this, key] { FormKeyDown(key); });
    }
    return QObject::eventFilter(watched, e);
}

// Refills the piece list and the replace submenu for the newly opened track and clears the curb
// checks so that carried-over choices don't apply to it.
void TLayoutEditor::LoadEditedTrack()
{
    FillSectionsCombo();
    BuildReplaceMenu();
    TLSectionsCombo->setCurrentIndex(TLSectionsCombo->count() > 0 ? 0 : -1);
    Action(QStringLiteral("TLCLCheck"))->setChecked(false);
    Action(QStringLiteral("TLCRCheck"))->setChecked(false);
    UpdateStatusPanel();
    UpdateSectionCommands();
    emit editedTrackLoaded();
}

void TLayoutEditor::FillSectionsCombo()
{
    const TLayoutDrawingContext& c = m_session->Context();
    TLSectionsCombo->clear();
    // Without a track the piece list stays empty, but the lane counts are still filled from the
    // catalogue.
    if (c.Track)
        for (const TPieceListEntry& e : PieceListEntries(*c.Catalogue, c.Track->Layout))
            TLSectionsCombo->addItem(QString::fromStdString(e.Text),
                                     QVariant::fromValue(reinterpret_cast<quintptr>(e.Kind)));
    // The list opens as wide as its longest description.
    TLSectionsCombo->view()->setMinimumWidth(TLSectionsCombo->view()->sizeHintForColumn(0) +
                                             TLSectionsCombo->view()->verticalScrollBar()->sizeHint().width());
    TLNumLanesCombo->clear();
    for (const std::string& n : LaneCountEntries(*c.Catalogue))
        TLNumLanesCombo->addItem(QString::fromStdString(n));
}

void TLayoutEditor::BuildReplaceMenu()
{
    TLPopupReplaceItem->clear();
    // The list is kept so that ReplaceCurveRunClick can check an entry's range and use the curve
    // it names.
    m_replaceCurves = ReplacementCurves(*m_session->Context().Catalogue);
    for (size_t i = 0; i < m_replaceCurves.size(); ++i) {
        QAction* a = TLPopupReplaceItem->addAction(MenuText(QString::fromStdString(m_replaceCurves[i]->Name)));
        a->setObjectName(QStringLiteral("ReplaceCurve%1").arg(i));
        a->setData(static_cast<int>(i));
        const int entry = static_cast<int>(i);
        // Each action captures its own index into m_replaceCurves.
        ConnectGuarded(a, &QAction::triggered, this, [this, entry] { ReplaceCurveRunClick(entry); });
    }
}

void TLayoutEditor::UpdateStatusPanel()
{
    const TEditorStatus s = EditorStatus(m_session->Context());
    TLSpaceLabel->setText(QString::fromStdString(s.Space));
    for (int k = 0; k < kLaneCount; ++k)
        TLLL[static_cast<size_t>(k)]->setText(QString::fromStdString(s.LaneLengths[static_cast<size_t>(k)]));
    TLDifLabel->setText(QString::fromStdString(s.StartEndGap));
    // The window's minimum is recomputed because longer status texts can widen the panel.
    TLPaintPartButtons();
    KeepWindowRoom();
}

void TLayoutEditor::TLPaintPartButtons()
{
    const TColor light = PartsLight(*m_session->Context().Catalogue, m_session->Measure().Pieces);
    QPixmap pixmap(LightImage->size());
    pixmap.fill(LightImage->palette().color(QPalette::Button));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(QRgbFromColor(light)));
    // The circle is inset one pixel with a black outline; on the 18x14 label it sits at (1,1) and
    // measures 15x11.
    p.drawEllipse(QRect(1, 1, pixmap.width() - 3, pixmap.height() - 3));
    p.end();
    LightImage->setPixmap(pixmap);
    // The light's colour is also kept as the label's kvLight property.
    LightImage->setProperty("kvLight", static_cast<uint>(light));
}

void TLayoutEditor::UpdateSectionCommands()
{
    TLayoutDrawingContext& c = m_session->Context();
    const TSectionCommandState s = SectionCommandState(c, m_session->UndoRing());
    // The context's current section is updated only when a piece is selected.
    if (s.HasPiece)
        c.CurrentSection = s.CurrentSection;
    for (const auto& [cmd, a] : m_commands) {
        a->setEnabled(Holds(cmd->Rule, s));
    }
    // Without curb kinds the whole curb bar is disabled and its four curb actions are hidden.
    CurbToolbar->setEnabled(s.HasCurbKinds);
    for (const char* name : {"SetEndCurbsBtn", "SetCurbsBtn", "TLCLCheck", "TLCRCheck"})
        Action(QString::fromLatin1(name))->setVisible(s.HasCurbKinds);
    // The lane index is clamped to the last entry; with LanesIndex 5 and three entries, entry 2 is
    // chosen, and an empty combo gets -1.
    TLNumLanesCombo->setCurrentIndex(std::min(s.LanesIndex, TLNumLanesCombo->count() - 1));
    // Checking one side of the exclusive lanes group unchecks the other.
    Action(s.LanesLeftDown ? QStringLiteral("TLLanesLeftCheck") : QStringLiteral("TLLanesRightCheck"))
        ->setChecked(true);
    if (s.HasPiece) {
        if (s.HasDirection)
            Action(s.LeftDown ? QStringLiteral("TLLeftBtn") : QStringLiteral("TLRightBtn"))->setChecked(true);
        // Each tool bar check and its popup twin get the same state, which keeps them in step
        // after either one is used.
        const std::pair<const char*, bool> downs[] = {
            {"TLCLCheck", s.CurbLeftDown},        {"TLPopupLeftCurb", s.CurbLeftDown},
            {"TLCRCheck", s.CurbRightDown},       {"TLPopupRightCurb", s.CurbRightDown},
            {"TLFLCheck", s.FenceLeftDown},       {"TLPopupLeftFence", s.FenceLeftDown},
            {"TLFRCheck", s.FenceRightDown},      {"TLPopupRightFence", s.FenceRightDown},
        };
        for (const auto& [name, down] : downs)
            Action(QString::fromLatin1(name))->setChecked(down);
        const int entry = TLSectionsCombo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(s.Kind)));
        // A kind that isn't in the list leaves the current selection unchanged.
        if (entry >= 0)
            TLSectionsCombo->setCurrentIndex(entry);
    } else if (TLSectionsCombo->count() > 0) {
        TLSectionsCombo->setCurrentIndex(0);
    }
    // Replacing applies only to a curve, and only if some replacement curves exist.
    TLPopupReplaceItem->menuAction()->setEnabled(s.IsCurve && !m_replaceCurves.empty());
    Action(QStringLiteral("SetEndCurbsBtn"))->setChecked(KVGlobals().UseAutoCurbEnds);
    // The horizontal bar TLScrollVert takes the horizontal state, and the vertical TLScrollHor
    // takes the vertical one.
    const std::pair<QScrollBar*, const TScrollBarState*> bars[] = {{TLScrollVert, &s.Horizontal},
                                                                    {TLScrollHor, &s.Vertical}};
    for (const auto& [bar, st] : bars) {
        bar->setVisible(st->Visible);
        if (st->Visible) {
            // Hidden bars keep their old values.
            bar->setValue(st->Position);
            bar->setPageStep(st->LargeChange);
            bar->setSingleStep(st->SmallChange);
        }
    }
    TLLayoutImg->Present();
    emit sectionCommandsUpdated();
}

void TLayoutEditor::Redrawn()
{
    if (!IsOpen())
        return;
    // Runs on every picture resize, but only while a track is open.
    m_session->Redraw();
    UpdateStatusPanel();
    TLLayoutImg->Present();
}

void TLayoutEditor::ShowPopup(const QPoint& globalPos)
{
    // The popup shows only while a track is open and the mouse handler allows it.
    if (IsOpen() && m_mouse->PopupAllowed())
        TLPopup->popup(globalPos);
}

// ---- commands ---------------------------------------------------------------------------------

const TTrackSection* TLayoutEditor::SelectedKind() const
{
    const int i = TLSectionsCombo->currentIndex();
    // -1 means nothing is selected, which gives a null kind.
    if (i < 0)
        return nullptr;
    return reinterpret_cast<const TTrackSection*>(TLSectionsCombo->itemData(i).value<quintptr>());
}

TPieceChoice TLayoutEditor::Choice() const
{
    TPieceChoice c;
    c.Kind = SelectedKind();
    // A right turn is recorded as Left false; curb and fence choices come from the tool bar
    // checks.
    c.Left = Action(QStringLiteral("TLLeftBtn"))->isChecked();
    c.CurbLeft = Action(QStringLiteral("TLCLCheck"))->isChecked();
    c.CurbRight = Action(QStringLiteral("TLCRCheck"))->isChecked();
    c.FenceLeft = Action(QStringLiteral("TLFLCheck"))->isChecked();
    c.FenceRight = Action(QStringLiteral("TLFRCheck"))->isChecked();
    return c;
}

void TLayoutEditor::SelectMode()
{
    SetMode(TMouseMode::Select);
}

void TLayoutEditor::Changed(bool changed)
{
    // The panels are refreshed only after a real change; the picture is presented either way.
    if (changed) {
        UpdateStatusPanel();
        UpdateSectionCommands();
    }
    TLLayoutImg->Present();
}

void TLayoutEditor::TLAddBtnClicked()
{
    // Each editing command first returns the mouse to Select mode.
    SelectMode();
    Changed(m_session->Add(Choice()));
}

void TLayoutEditor::LTInsertBtnClicked()
{
    SelectMode();
    // The state of the right lane side check is also passed to Insert.
    Changed(m_session->Insert(Choice(), Action(QStringLiteral("TLLanesRightCheck"))->isChecked()));
}

void TLayoutEditor::TLUpdateBtnClicked()
{
    SelectMode();
    Changed(m_session->Update(Choice()));
}

void TLayoutEditor::TLRemoveBtnClicked()
{
    SelectMode();
    Changed(m_session->Remove());
}

void TLayoutEditor::TLLeftBtnClick()
{
    // triggered also fires when a click leaves this button unchecked, so the turn is applied only
    // when it ends up checked.
    if (Action(QStringLiteral("TLLeftBtn"))->isChecked())
        Changed(m_session->Turn(true, Choice()));
}

void TLayoutEditor::TLRightBtnClick()
{
    if (Action(QStringLiteral("TLRightBtn"))->isChecked())
        Changed(m_session->Turn(false, Choice()));
}

void TLayoutEditor::TLPopupChangeDirClicked()
{
    // The side opposite the current check: with Right checked, Left gets checked and Turn(true)
    // runs.
    const bool left = !Action(QStringLiteral("TLLeftBtn"))->isChecked();
    Action(left ? QStringLiteral("TLLeftBtn") : QStringLiteral("TLRightBtn"))->setChecked(true);
    Changed(m_session->Turn(left, Choice()));
}

void TLayoutEditor::TLDecPriorityBtnClick()
{
    SelectMode();
    Changed(m_session->DecPriority());
}

void TLayoutEditor::TLIncPriorityBtnClick()
{
    SelectMode();
    Changed(m_session->IncPriority());
}

void TLayoutEditor::TLUndoClicked()
{
    SelectMode();
    // The piece list is refilled only when the step reports true; the picture and commands are
    // refreshed after every undo.
    if (m_session->UndoStep())
        FillSectionsCombo();
    Changed(true);
}

void TLayoutEditor::TLRedoClicked()
{
    SelectMode();
    if (m_session->RedoStep())
        FillSectionsCombo();
    Changed(true);
}

void TLayoutEditor::TLHelpBtnClick()
{
    Help().ShowHelp(kHelpContextEditor);
}

void TLayoutEditor::TLStartBtnClicked()
{
    SelectMode();
    // Moving between pieces doesn't change the layout, so only the commands are refreshed, and
    // that also presents the picture.
    m_session->GoToFirst();
    UpdateSectionCommands();
}

void TLayoutEditor::TLPrevBtnClicked()
{
    SelectMode();
    m_session->GoToPrevious();
    UpdateSectionCommands();
}

void TLayoutEditor::TLNextBtnClicked()
{
    SelectMode();
    m_session->GoToNext();
    UpdateSectionCommands();
}

void TLayoutEditor::TLEndBtnClicked()
{
    SelectMode();
    m_session->GoToLast();
    UpdateSectionCommands();
}

void TLayoutEditor::SwapNextItemClick()
{
    Changed(m_session->SwapNext());
}

void TLayoutEditor::SwapPrevItemClick()
{
    Changed(m_session->SwapPrev());
}

void TLayoutEditor::ReverseItemClick()
{
    Changed(m_session->Reverse());
}

void TLayoutEditor::FlipVerticallyItemClick()
{
    Changed(m_session->FlipVertically());
}

void TLayoutEditor::FlipHorizontallyItemClick()
{
    Changed(m_session->FlipHorizontally());
}

void TLayoutEditor::TLChangeStrandItemClick()
{
    Changed(m_session->ChangeStrand());
}

void TLayoutEditor::AsStartSectionItemClick()
{
    Changed(m_session->SetAsStartSection());
}

void TLayoutEditor::ReplaceCurveRunClick(int entry)
{
    // The index is checked against the list the menu was built from; the replacement runs before
    // the mode resets.
    if (entry < 0 || entry >= static_cast<int>(m_replaceCurves.size()))
        return;
    const bool changed = m_session->ReplaceCurveRun(*m_replaceCurves[static_cast<size_t>(entry)]);
    SelectMode();
    Changed(changed);
}

void TLayoutEditor::TLLanesLeftClicked()
{
    ApplyNumLanes();
}

void TLayoutEditor::TLLanesRightClicked()
{
    ApplyNumLanes();
}

void TLayoutEditor::TLNumLanesComboChange()
{
    ApplyNumLanes();
}

void TLayoutEditor::ApplyNumLanes()
{
    SelectMode();
    const bool left = Action(QStringLiteral("TLLanesLeftCheck"))->isChecked();
    // An empty combo's -1 is clamped to 0; on a change the status and the piece list are
    // refreshed.
    if (m_session->ApplyNumLanes(std::max(0, TLNumLanesCombo->currentIndex()), left)) {
        UpdateStatusPanel();
        FillSectionsCombo();
    }
    // Either way the combo and the side buttons show the layout again.
    UpdateSectionCommands();
}

// ---- mouse, zoom and scrolling -------------------------------------------------------------

namespace {

constexpr int kHelpContextPowerTerminal = 24080;
constexpr int kHelpContextAddPower = 24090;

// The button of each mouse mode (0..5).
constexpr const char* kModeButtons[] = {"SelectBtn", "MoveFloorplanBtn", "ZoomInBtn",
                                        "ZoomOutBtn", "MoveRotateBtn", "MoveRotateBtn"};

// Both zoom cursors use their button's glyph, with the hotspot at (8,8).
QCursor ModeCursor(TMouseMode mode)
{
    switch (mode) {
    case TMouseMode::Select: return QCursor(Qt::ArrowCursor);
    case TMouseMode::MoveFloorPlan:
    case TMouseMode::Move: return QCursor(Qt::SizeAllCursor);
    case TMouseMode::ZoomIn:
        return QCursor(EditorGlyph(QStringLiteral("ZoomInBtn")).pixmap(kEditorGlyphSize), 8, 8);
    case TMouseMode::ZoomOut:
        return QCursor(EditorGlyph(QStringLiteral("ZoomOutBtn")).pixmap(kEditorGlyphSize), 8, 8);
    case TMouseMode::Rotate: return QCursor(Qt::SizeVerCursor);  // up and down turn the layout
    }
    // Reached only for values outside the enum.
    return QCursor(Qt::ArrowCursor);
}

} // namespace

void TLayoutEditor::SetMode(TMouseMode mode)
{
    m_mouse->SetMode(mode);
    ShowMode();
}

void TLayoutEditor::ShowMode()
{
    const TMouseMode mode = m_mouse->Mode();
    // The table is indexed by the mode's numeric value, so its order must follow TMouseMode.
    // Checking one button of the exclusive mode group unchecks the others.
    Action(QString::fromLatin1(kModeButtons[static_cast<int>(mode)]))->setChecked(true);
    TLLayoutImg->setCursor(ModeCursor(mode));
    // Changing mode removes any annotation outline.
    TLLayoutImg->SetOutline(std::nullopt);
}

void TLayoutEditor::ImageMouse(int kind, const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    if (!IsOpen())
        return;
    TMouseInput in;
    in.X = pos.x();
    in.Y = pos.y();
    in.Left = buttons.testFlag(Qt::LeftButton);
    in.Right = buttons.testFlag(Qt::RightButton);
    in.Alt = keys.testFlag(Qt::AltModifier);
    in.Ctrl = keys.testFlag(Qt::ControlModifier);
    in.Shift = keys.testFlag(Qt::ShiftModifier);
    // Any kind other than Press or Move counts as a release, which refreshes the status panel
    // before the effect is applied.
    switch (kind) {
    case TLayoutImage::Press:
        Apply(m_mouse->Press(in));
        return;
    case TLayoutImage::Move:
        Apply(m_mouse->Move(in));
        return;
    default:
        UpdateStatusPanel();
        Apply(m_mouse->Release(in));
        return;
    }
}

void TLayoutEditor::Apply(const TMouseEffect& e)
{
    if (e.ModeChanged)
        ShowMode();
    if (e.Commands) {
        UpdateStatusPanel();
        UpdateSectionCommands();
    }
    const std::optional<TRect>& box = m_mouse->AnnotationOutline();
    // TRect's right and bottom are exclusive and QRect's corners inclusive: left 10, top 20, right
    // 50, bottom 40 becomes QRect (10,20)-(49,39), which is 40x20.
    TLLayoutImg->SetOutline(box ? std::optional<QRect>(QRect(QPoint(box->left, box->top),
                                                             QPoint(box->right - 1, box->bottom - 1)))
                                : std::nullopt);
    if (e.Drawn)
        TLLayoutImg->Present();
}

void TLayoutEditor::FormKeyDown(int key)
{
    // Only Escape is handled, and only while a track is open and the panel is visible.
    if (key != Qt::Key_Escape || !IsOpen() || EditorPanel->isHidden())
        return;
    Apply(m_mouse->Escape());
}

void TLayoutEditor::TLScrollVertScroll(int action)
{
    // The thumb being dragged: applied when it is let go.
    if (!IsOpen() || action == QAbstractSlider::SliderMove)
        return;
    // When actionTriggered fires, sliderPosition already holds the result of the step or page; a
    // released thumb arrives here as SliderNoAction.
    m_mouse->ScrollHorizontal(TLScrollVert->minimum(), TLScrollVert->maximum(), TLScrollVert->sliderPosition());
    UpdateSectionCommands();
}

void TLayoutEditor::TLScrollHorScroll(int action)
{
    if (!IsOpen() || action == QAbstractSlider::SliderMove)
        return;
    m_mouse->ScrollVertical(TLScrollHor->minimum(), TLScrollHor->maximum(), TLScrollHor->sliderPosition());
    UpdateSectionCommands();
}

void TLayoutEditor::SelectBtnClick()
{
    SetMode(TMouseMode::Select);
}

void TLayoutEditor::MoveRotateBtnClick()
{
    SetMode(TMouseMode::Move);
}

void TLayoutEditor::MoveFloorplanBtnClick()
{
    SetMode(TMouseMode::MoveFloorPlan);
}

void TLayoutEditor::ZoomInBtnClick()
{
    SetMode(TMouseMode::ZoomIn);
}

void TLayoutEditor::ZoomOutBtnClick()
{
    SetMode(TMouseMode::ZoomOut);
}

void TLayoutEditor::ZoomAllBtnClick()
{
    // The zoom commands change only the view, so UpdateSectionCommands resets the scroll bars and
    // presents the picture.
    m_mouse->ZoomExtents();
    UpdateSectionCommands();
}

void TLayoutEditor::TLPopupZoomInItemClick()
{
    m_mouse->ZoomIn();
    UpdateSectionCommands();
}

void TLayoutEditor::TLPopupZoomOutItemClick()
{
    m_mouse->ZoomOut();
    UpdateSectionCommands();
}

// ---- curbs, fences and power --------------------------------------------------------------------

void TLayoutEditor::TLCurbClicked()
{
    SelectMode();
    // Both sides are sent from the tool bar checks, which is why the popup handlers below toggle
    // those checks first.
    Changed(m_session->SetCurbs(Action(QStringLiteral("TLCLCheck"))->isChecked(),
                                Action(QStringLiteral("TLCRCheck"))->isChecked()));
}

void TLayoutEditor::TLFenceClicked()
{
    SelectMode();
    Changed(m_session->SetFences(Action(QStringLiteral("TLFLCheck"))->isChecked(),
                                 Action(QStringLiteral("TLFRCheck"))->isChecked()));
}

namespace {

void Toggle(QAction* a)
{
    a->setChecked(!a->isChecked());
}

} // namespace

void TLayoutEditor::TLPopupLeftCurbClicked()
{
    // The popup item is checkable, so Qt has already toggled it; its tool bar twin is toggled
    // here, and UpdateSectionCommands then sets both from the layout.
    Toggle(Action(QStringLiteral("TLCLCheck")));
    TLCurbClicked();
}

void TLayoutEditor::TLPopupRightCurbClicked()
{
    Toggle(Action(QStringLiteral("TLCRCheck")));
    TLCurbClicked();
}

void TLayoutEditor::TLPopupLeftFenceClicked()
{
    Toggle(Action(QStringLiteral("TLFLCheck")));
    TLFenceClicked();
}

void TLayoutEditor::TLPopupRightFenceClicked()
{
    Toggle(Action(QStringLiteral("TLFRCheck")));
    TLFenceClicked();
}

void TLayoutEditor::RemoveAllCurbsItemClick()
{
    SelectMode();
    Changed(m_session->RemoveAllCurbs());
}

void TLayoutEditor::RemoveFencesItemClick()
{
    SelectMode();
    Changed(m_session->RemoveAllFences());
}

void TLayoutEditor::SetCurbsItemClick()
{
    SelectMode();
    Changed(m_session->SuggestCurbs());
}

void TLayoutEditor::SetEndCurbsItemClick()
{
    SelectMode();
    // The automatic curb ends setting follows the check, and the picture is redrawn whatever the
    // session did.
    m_session->SetPlaceCurbEnds(Action(QStringLiteral("SetEndCurbsBtn"))->isChecked());
    Changed(true);
}

std::optional<std::pair<bool, bool>> TLayoutEditor::AskPowerLanes(const char* captionKey, int helpContext,
                                                                 bool terminal)
{
    // Returns nullopt when no piece is selected or the dialog isn't confirmed; otherwise it
    // returns the lane 1 and lane 2 checks, which start from the piece's terminals or added feeds
    // as chosen by terminal.
    const TTrackLayoutSection* piece = m_session->CurrentLayoutSection();
    if (!piece)
        return std::nullopt;
    TPowerDialog dlg(m_host.Window);
    dlg.setWindowTitle(Msg("Main", captionKey));
    dlg.SetHelpContext(helpContext);
    dlg.LaneCheck1->setChecked(terminal ? piece->HasPowerTerminal(1) : piece->HasAddPower(1));
    dlg.LaneCheck2->setChecked(terminal ? piece->HasPowerTerminal(2) : piece->HasAddPower(2));
    if (RunModal(dlg) != ModalResult::OK)
        return std::nullopt;
    return std::make_pair(dlg.LaneCheck1->isChecked(), dlg.LaneCheck2->isChecked());
}

void TLayoutEditor::PowerItemClick()
{
    SelectMode();
    // The session checks the piece first and stops the command when it refuses.
    if (!m_session->CheckPowerTerminalPiece())
        return;
    if (const auto lanes = AskPowerLanes("PowerTerminal", kHelpContextPowerTerminal, true))
        Changed(m_session->SetPowerTerminal(lanes->first, lanes->second));
}

void TLayoutEditor::AddPowerItemClick()
{
    SelectMode();
    if (const auto lanes = AskPowerLanes("AddPower", kHelpContextAddPower, false))
        Changed(m_session->SetAddPower(lanes->first, lanes->second));
}

void TLayoutEditor::RemoveAllAddPowerItemClick()
{
    SelectMode();
    Changed(m_session->RemoveAllAddPower());
}

void TLayoutEditor::CalcAddPowerItemClick()
{
    SelectMode();
    const std::vector<TLayoutEditSession::TFeedKind> kinds = m_session->FeedKinds();
    // With no feed kinds there is nothing to suggest and no dialog.
    if (kinds.empty())
        return;
    TAddPowerValues& remembered = KVGlobals().AddPowerValues;
    TTEAddPowerAutoDialog dlg(m_host.Window);
    for (const TLayoutEditSession::TFeedKind& k : kinds)
        dlg.SectionCombo->addItem(QString::fromStdString(k.Text));
    // The dialog starts from the remembered values, with the kind whose length is closest to the
    // remembered length selected.
    dlg.Setup(TLayoutEditSession::ClosestFeedKind(kinds, remembered.SectionLength), remembered.ByCount,
              remembered.Distance, remembered.Count);
    if (RunModal(dlg) != ModalResult::OK)
        return;
    // The chosen index is clamped into the list, so -1 becomes 0.
    const int entry = std::clamp(dlg.SectionIndex(), 0, static_cast<int>(kinds.size()) - 1);
    const TTrackSection& kind = *kinds[static_cast<size_t>(entry)].Kind;
    // The choices are remembered before the suggestion runs, so they are kept even if it changes
    // nothing.
    remembered.ByCount = dlg.ByCount();
    remembered.SectionLength = kind.Length;
    remembered.Count = dlg.Count();
    remembered.Distance = dlg.Distance();
    Changed(m_session->SuggestAddPower(kind, remembered.ByCount, remembered.Count, remembered.Distance));
}

// ---- annotations ------------------------------------------------------------------------------

void TLayoutEditor::TLPopupAddAnnotationClick()
{
    TTrackAnnotationDialog dlg(m_host.Window);
    if (RunModal(dlg) != ModalResult::OK)
        return;
    // The new annotation goes where the mouse last clicked.
    Changed(m_session->AddAnnotation(dlg.Annotation, m_mouse->LastClickX(), m_mouse->LastClickY()));
}

void TLayoutEditor::TLPopupEditAnnotationClick()
{
    const TTrackAnnotation* selected = m_session->SelectedAnnotation();
    if (!selected)
        return;
    TTrackAnnotationDialog dlg(m_host.Window);
    dlg.Annotation = *selected;
    if (RunModal(dlg) != ModalResult::OK)
        return;
    m_session->EditAnnotation(dlg.Annotation);
    // Redrawn either way (a kept annotation after No included).
    Changed(true);
}

void TLayoutEditor::TLPopupRemoveAnnotationClick()
{
    // Nothing happens without a selected annotation.
    if (!m_session->SelectedAnnotation())
        return;
    m_session->RemoveAnnotation();
    Changed(true);
}

// ---- ending ----------------------------------------------------------------------------------

void TLayoutEditor::StoreWindowLayout()
{
    if (m_host.StoreWindowLayout)
        m_host.StoreWindowLayout();
}

void TLayoutEditor::TLOKBtnClicked()
{
    if (!IsOpen())
        return;
    // At a race start the closed-layout check and the track manager are both skipped.
    const bool raceStart = m_host.RaceStartFlag && m_host.RaceStartFlag();
    if (!raceStart && !m_session->CheckClosed())
        return;
    // The window layout is stored before the session ends the edit and the home screen returns.
    StoreWindowLayout();
    m_session->EndEditKeep();
    if (m_host.ShowHomeScreen)
        m_host.ShowHomeScreen();
    if (!raceStart && m_trackManager)
        m_trackManager->ShowModal();
}

void TLayoutEditor::TLCancelBtnClicked()
{
    if (!IsOpen())
        return;
    StoreWindowLayout();
    // If the session refuses to cancel, the editor stays open.
    if (!m_session->CancelEdit())
        return;
    if (m_host.ShowHomeScreen)
        m_host.ShowHomeScreen();
    if (m_trackManager)
        m_trackManager->ShowModal();
}

void TLayoutEditor::tlprevtrackitemClick()
{
    MoveToTrack(-1);
}

void TLayoutEditor::tlnexttrackitemClick()
{
    MoveToTrack(+1);
}

void TLayoutEditor::MoveToTrack(int delta)
{
    if (!IsOpen())
        return;
    StoreWindowLayout();
    // Stayed changes nothing, Closed returns to the home screen, and Moved loads and shows the new
    // track.
    switch (m_session->MoveToTrack(delta)) {
    case TTrackMove::Stayed:
        return;
    case TTrackMove::Closed:
        if (m_host.ShowHomeScreen)
            m_host.ShowHomeScreen();
        return;
    case TTrackMove::Moved:
        LoadEditedTrack();
        ShowLayoutEditor();
        UpdateSectionCommands();
        return;
    }
}

} // namespace kv
