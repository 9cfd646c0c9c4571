#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/KVGlobals.h"
#include "planner/EditorMouse.h"
#include "planner/LayoutEditSession.h"
#include "shell/ui/HostedEditor.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QPoint;
class QScrollBar;
class QToolBar;
class QWidget;

namespace kv {

class ITrackManager;
class TLayoutImage;
class TPrintSetupDialog;
class TToolbarControl;
struct TSectionCommandState;
class TTrackSection;

// What one click on a palette slot asks of the editor: the piece list's
// entry, update (else insert), the turn (0 left, 1 right, 2 as it is), the
// borders (0 as the buttons are, 1 left, 2 right, 3 both) and, after an
// update, a move to the next (1) or previous (-1) piece.
struct TPrototypeUse {
    int Entry = -1;
    bool Insert = true;
    uint8_t Direction = 2;
    uint8_t Borders = 0;
    int Move = 0;
};

// What the layout editor needs of the main window it is a mode of.
struct TLayoutEditorHost {
    QMainWindow* Window = nullptr;
    // The client area the editor's picture and status panel fill.
    QWidget* Area = nullptr;
    // The editor's menu (filled here, shown only while editing), and the
    // lock of the other menus while editing (the timing menu stays usable).
    QMenu* EditorMenu = nullptr;
    std::function<void()> LockOtherMenus;
    // The main window's home screen (it hides the editor's controls), its
    // main-function buttons and caption.
    std::function<void()> ShowHomeScreen;
    std::function<void()> HideMainFunctions;
    std::function<void()> RefreshCaption;
    // Keeps the window arrangement (tool bars included) when an edit ends.
    std::function<void()> StoreWindowLayout;
    // Set while a race command ends the edit: no loop check, no track manager.
    std::function<bool()> RaceStartFlag;
    // The program folder: the JPG export writes its picture there.
    std::string Folder;
};

// The layout editor: a mode of the main window in which one track's layout
// is edited. Over the window's client area it lays its control bar of eight
// tool bars (in as many rows as the width needs), the picture the layout is
// drawn on with its scroll bars and the status panel (parts light, lane
// lengths, start-end gap, space needed); it fills the window's editor menu
// and has the picture's popup menu, and runs the commands of the editing
// session on them. Every command's control is enabled by its rule.
//
// The controls carry their names as object names (TLAddBtn, TLItems,
// TLPopupReplaceItem, ...), by which the lookups below find them; tool-bar
// buttons show a glyph and have their text as hint.
class TLayoutEditor final : public QObject, public IHostedEditor {
    Q_OBJECT
public:
    // On the program's lists.
    explicit TLayoutEditor(TLayoutEditorHost host, QObject* parent = nullptr);
    TLayoutEditor(TLayoutEditorHost host, std::unique_ptr<TLayoutEditSession> session, QObject* parent = nullptr);
    ~TLayoutEditor() override;

    TLayoutEditSession& Session() { return *m_session; }
    TEditorMouse& Mouse() { return *m_mouse; }
    bool IsOpen() const override { return m_session->IsOpen(); }
    std::string EditedTrackName() const override;
    void CancelEdit() override { TLCancelBtnClicked(); }
    void ConfirmEdit() override { TLOKBtnClicked(); }
    // Shown again after OK and Cancel (none: nothing is shown).
    void SetTrackManager(ITrackManager* manager) { m_trackManager = manager; }
    ITrackManager* TrackManager() const { return m_trackManager; }

    // ---- the frame
    // Opens track n (at least 2) in the editor; false when it did not open.
    bool OpenTrackInEditor(int32_t trackIndex);
    void ShowLayoutEditor();
    // What the home screen hides of the editor.
    void HideControls() override;
    void LoadEditedTrack();
    void UpdateStatusPanel();
    void UpdateSectionCommands();
    void TLPaintPartButtons();
    void FillSectionsCombo();
    void BuildReplaceMenu();
    // Every caption and hint of the editor's controls.
    void TranslateCaptions() override;

    // ---- the palette: the slot's piece through the editor's own
    // commands, one undo step in all (the turn and borders record none)
    void ApplyPrototype(const TPrototypeUse& use);

    // ---- ending and switching the edit
    void TLOKBtnClicked();
    void TLCancelBtnClicked();
    void tlprevtrackitemClick();
    void tlnexttrackitemClick();

    // The print set-up the print command shows; made on first use, owned
    // by the editor's window.
    TPrintSetupDialog& PrintSetup();

    // ---- lookups by name (nullptr when no item has it)
    QAction* FindMainMenuItem(const QString& name) const;
    QAction* FindPopupItem(const QString& name) const;
    static QAction* FindSubMenuItem(const QMenu* menu, const QString& name);
    // Every command's action and tool-bar button by its name.
    QAction* Action(const QString& name) const;
    QWidget* Button(const QString& name) const;

    // ---- controls
    // The tool bars, picture, scroll bars and status panel, over the host's area.
    QWidget* EditorPanel = nullptr;
    TToolbarControl* ToolbarControl = nullptr;
    TLayoutImage* TLLayoutImg = nullptr;
    QScrollBar* TLScrollVert = nullptr;  // the horizontal bar under the picture
    QScrollBar* TLScrollHor = nullptr;   // the vertical bar beside it
    QToolBar* EditTrackToolbar = nullptr;
    QToolBar* FunctionsToolbar = nullptr;
    QToolBar* FenceToolbar = nullptr;
    QToolBar* CurbToolbar = nullptr;
    QToolBar* NumLanesToolbar = nullptr;
    QToolBar* NavigationToolbar = nullptr;
    QToolBar* FloorplanToolbar = nullptr;
    QToolBar* ModeToolbar = nullptr;
    QComboBox* TLSectionsCombo = nullptr;
    QComboBox* TLNumLanesCombo = nullptr;
    QMenu* TLItems = nullptr;
    QMenu* TLPopup = nullptr;
    QMenu* TLPopupReplaceItem = nullptr;
    QMenu* TLPopupDrawingVisibility = nullptr;
    QFrame* LightBevel = nullptr;
    QFrame* LengthBevel = nullptr;
    QFrame* DifBevel = nullptr;
    QFrame* SpaceBevel = nullptr;
    QLabel* LightImage = nullptr;
    std::array<QLabel*, kLaneCount> TLLL{};
    QLabel* TLDifLabel = nullptr;
    QLabel* TLSpaceLabel = nullptr;

    struct TCommand;

signals:
    // The command states were brought up to date (after every command).
    void sectionCommandsUpdated();
    // A track was opened or the edited track loaded again.
    void editedTrackLoaded();
    // The editor's controls went away (OK, Cancel, the home screen).
    void editorHidden();
    // The menu asks for the section palette or the parts list.
    void paletteRequested();
    void partListRequested();
    // The part-list button asks for the part list and wish list of the
    // edited layout as text (Session().PartListText gives it).
    void partListTextRequested();

private:
    static const std::vector<TCommand>& CommandTable();
    void BuildControls();
    void BuildToolbars();
    void BuildMenus();
    void BuildStatusPanel();
    QAction* MakeAction(const TCommand& c, QWidget* owner);
    QToolBar* Toolbar(int place) const;
    void FitAreaToHost();
    // The window stays large enough for the panel while the editor shows.
    void KeepWindowRoom();
    bool eventFilter(QObject* watched, QEvent* e) override;
    void ShowPopup(const QPoint& globalPos);
    void Redrawn();
    // What the tool bar says the next piece is.
    TPieceChoice Choice() const;
    const TTrackSection* SelectedKind() const;
    // Switches the mouse to selecting pieces.
    void SelectMode();
    // The mouse mode, its button and its cursor.
    void SetMode(TMouseMode mode);
    void ShowMode();
    // An event of the picture's mouse (0 press, 1 move, 2 release).
    void ImageMouse(int kind, const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void Apply(const TMouseEffect& e);
    void FormKeyDown(int key);
    void TLScrollVertScroll(int action);
    void TLScrollHorScroll(int action);
    // The power dialog for the current piece: its lanes, or none when cancelled.
    std::optional<std::pair<bool, bool>> AskPowerLanes(const char* captionKey, int helpContext, bool terminal);
    // After a command that changed the layout: status and command states.
    void Changed(bool changed);
    void MoveToTrack(int delta);
    void StoreWindowLayout();
    void ApplyLaneLabelColours();

    // ---- command handlers
    void TLAddBtnClicked();
    void LTInsertBtnClicked();
    void TLUpdateBtnClicked();
    void TLRemoveBtnClicked();
    void TLLeftBtnClick();
    void TLRightBtnClick();
    void TLPopupChangeDirClicked();
    void TLDecPriorityBtnClick();
    void TLIncPriorityBtnClick();
    void TLUndoClicked();
    void TLRedoClicked();
    void TLHelpBtnClick();
    void TLStartBtnClicked();
    void TLPrevBtnClicked();
    void TLNextBtnClicked();
    void TLEndBtnClicked();
    void SwapNextItemClick();
    void SwapPrevItemClick();
    void ReverseItemClick();
    void FlipVerticallyItemClick();
    void FlipHorizontallyItemClick();
    void TLChangeStrandItemClick();
    void AsStartSectionItemClick();
    void TLLanesLeftClicked();
    void TLLanesRightClicked();
    void TLNumLanesComboChange();
    void ApplyNumLanes();
    void ReplaceCurveRunClick(int entry);
    // ---- visibility, floor plan, styles and tool windows
    void TLPopupVisSectionsClick();
    void TLPopupVisCurbsClick();
    void TLPopupVisFencesClick();
    void TLPopupVisLanesClick();
    void TLPopupVisSectionAnnotationsClick();
    void TLPopupVisFreeAnnotationsClick();
    void ToggleVisibility(bool TKVGlobals::*setting);
    void TLPopupVisCheck();
    void FloorplanBtnClick();
    void LoadFloorplanBtnClick();
    void RemoveFloorplanBtnClick();
    void StylesItemClick();
    void SectionStylesItemClick();
    void ProtoTypeItemClick();
    void PartListItemClick();
    // whole-layout operations
    void TLAutoBtnClicked();
    void TLEvenBtnClicked();
    void TLCopyTrackBtnClicked();
    void TLPartListBtnClicked();
    // ---- printing and the JPG export (LayoutEditorPrint.cpp)
    void ExportTrackJPGItemClick();
    void TLPrintBtnClick();
    // After a change that needs no undo step: picture, status, commands.
    void RedrawAll();
    // mouse modes, zoom
    void SelectBtnClick();
    void MoveRotateBtnClick();
    void MoveFloorplanBtnClick();
    void ZoomInBtnClick();
    void ZoomOutBtnClick();
    void ZoomAllBtnClick();
    void TLPopupZoomInItemClick();
    void TLPopupZoomOutItemClick();
    // curbs, fences, power
    void TLCurbClicked();
    void TLFenceClicked();
    void TLPopupLeftCurbClicked();
    void TLPopupRightCurbClicked();
    void TLPopupLeftFenceClicked();
    void TLPopupRightFenceClicked();
    void RemoveAllCurbsItemClick();
    void RemoveFencesItemClick();
    void SetCurbsItemClick();
    void SetEndCurbsItemClick();
    void PowerItemClick();
    void AddPowerItemClick();
    void RemoveAllAddPowerItemClick();
    void CalcAddPowerItemClick();
    // annotations
    void TLPopupAddAnnotationClick();
    void TLPopupEditAnnotationClick();
    void TLPopupRemoveAnnotationClick();

    TLayoutEditorHost m_host;
    ITrackManager* m_trackManager = nullptr;
    std::unique_ptr<TLayoutEditSession> m_session;
    std::unique_ptr<TEditorMouse> m_mouse;
    std::map<QString, QAction*> m_actions;
    std::vector<std::pair<const TCommand*, QAction*>> m_commands;
    std::vector<const TTrackSection*> m_replaceCurves;
    QActionGroup* m_turnGroup = nullptr;
    QActionGroup* m_lanesGroup = nullptr;
    QSize m_windowMinimum;
    TPrintSetupDialog* m_printSetup = nullptr;
};

} // namespace kv
