/*
 * Wires the planner into the main program. It builds the layout editor inside the host window,
 * makes the palette, the parts list and the print set-up into long-lived forms, and adds the
 * planner's dialog commands to the command table. TPlannerPart holds the state these functions
 * share. AttachLayoutEditor reads its Folder, MakePlannerToolWindows needs its Editor already set
 * and fills Palette and PartList, and later callbacks read those windows back from it. The window
 * arrangement is written from the tool windows whenever the editor stores its layout, and it is
 * applied back to them whenever a track is loaded.
 */
#include "planner/ui/PlannerProgram.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include "shell/WindowSetups.h"
#include "shell/ui/EditorHost.h"
#include "shell/ui/LongLivedForms.h"
#include "core/KVGlobals.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "planner/LayoutEditSession.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/ManageSectionCountDlg.h"
#include "planner/ui/ManageTEStylesDlg.h"
#include "planner/ui/PartListDialog.h"
#include "planner/ui/PartListTextWindow.h"
#include "planner/ui/PlannerOptionsDlg.h"
#include "planner/ui/PlannerToolWindows.h"
#include "planner/ui/PrintSetupDlg.h"
#include "planner/ui/ProEdDialog.h"
#include "planner/ui/StyleDialog.h"

namespace kv {

namespace {

// Passed as the function argument of the options command; every other planner command passes 0
// there.
constexpr uint8_t kPlannerOptionsFunction = 5;

// Builds the dialog on the stack from `args` followed by `owner` as its parent, so each command
// opens a fresh dialog that is destroyed when the modal run returns.
template <typename Dialog, typename... Args>
void RunDialog(QWidget& owner, Args... args)
{
    Dialog dlg(args..., &owner);
    RunModal(dlg);
}

// The window arrangement with the places of the tool windows, stored while
// the editor is open.
void StoreWithToolWindows(IEditorHost& host, const TPlannerPart& part)
{
    const QPointer<TProEdDialog>& palette = part.Palette;
    const QPointer<TPartListDialog>& partList = part.PartList;
    // A state stays empty when its window was never made or is gone (the QPointer is then null),
    // and the host stores the arrangement without it.
    std::optional<TPaletteState> paletteState;
    std::optional<TPartListState> partListState;
    if (palette)
        paletteState = TPaletteState{palette->isVisible(), palette->x(), palette->y()};
    if (partList)
        partListState = TPartListState{partList->isVisible(), partList->x(),
                                       partList->y(),         partList->width(),
                                       partList->height(),    partList->TitleCheck->isChecked(),
                                       partList->CurbsCheck->isChecked()};
    host.StoreArrangement(paletteState, partListState);
}

// The tool windows back where the current arrangement has them (places of
// their frames, as stored when the edit ended).
void ApplyToolWindowPlaces(const TPlannerPart& part)
{
    // With current setup 0 or no editor made yet, the tool windows keep the places they have.
    if (WindowSetups().Current() == 0 || !part.Editor)
        return;
    const QPointer<TProEdDialog>& palette = part.Palette;
    const QPointer<TPartListDialog>& partList = part.PartList;
    const TWindowSetup& setup = WindowSetups().CurrentSetup();
    if (palette)
        RestorePalette(*part.Editor, *palette, QPoint(setup.PaletteLeft, setup.PaletteTop), !setup.PaletteAtNewPlace(),
                       setup.PaletteVisible);
    // The part list is placed relative to the palette, so it is restored only when both windows
    // exist.
    if (partList && palette) {
        partList->resize(setup.PartListWidth, setup.PartListHeight);
        partList->TitleCheck->setChecked(setup.PartListTitles);
        partList->CurbsCheck->setChecked(setup.PartListCurbs);
        // Rebuilt only after the title and curbs checks are restored, so the list follows the
        // stored choices.
        partList->InitList();
        RestorePartList(*part.Editor, *palette, *partList, QPoint(setup.PartListLeft, setup.PartListTop),
                        !setup.PartListAtNewPlace(), setup.PartListVisible);
    }
}

} // namespace

// Precondition: `part.Editor` is set, as AttachLayoutEditor returns it. Both tool windows get
// `main` as their parent, so Qt deletes them with it and the QPointers in `part` turn null.
void MakePlannerToolWindows(TLongLivedForms& forms, QWidget& main, TPlannerPart& part)
{
    TLayoutEditor& editor = *part.Editor;
    auto* palette = new TProEdDialog(editor, &main);
    auto* partList = new TPartListDialog(&main);
    AttachToolWindows(editor, *palette, *partList);
    forms.Register(TFormSlot::PartListDialog, partList, [partList] { partList->TranslateCaptions(); }, false);
    forms.Register(TFormSlot::ProEdDialog, palette, [palette] { palette->SetTexts(); }, false);
    // The print set-up lives from start-up on and keeps its choices between prints.
    TPrintSetupDialog* printSetup = &editor.PrintSetup();
    forms.Register(TFormSlot::PrintSetupDialog, printSetup, [printSetup] { printSetup->SetTexts(); }, false);
    part.Palette = palette;
    part.PartList = partList;
    // Captures `part` by reference, so the part must outlive the editor's signal.
    ConnectGuarded(&editor, &TLayoutEditor::editedTrackLoaded, &main, [&part] { ApplyToolWindowPlaces(part); });
    // The text is read from the session each time it is asked for, in the basic or the full form
    // that the text window requests.
    ConnectGuarded(&editor, &TLayoutEditor::partListTextRequested, &main, [&editor, &main] {
        ShowPartListText(&main, [&editor](bool basic) { return editor.Session().PartListText(basic); });
    });
}

// Each tool window that exists gets its own stored flag; a missing window is skipped.
void ApplyPlannerStayOnTop(const TPlannerPart& part)
{
    if (part.Palette)
        part.Palette->ApplyStayOnTop(KVGlobals().ProEdStayOnTop);
    if (part.PartList)
        part.PartList->ApplyStayOnTop(KVGlobals().PartListStayOnTop);
}

void RegisterPlannerCommands(TCommandTable& commands)
{
    commands.Register(DialogCommand("ColorsItem", "Main", "Colors", TManageTEStylesDlg::kHelpContext, 0,
                                    [](QWidget& owner) { RunDialog<TManageTEStylesDlg>(owner); }, TMenuPlace{TMenu::File, 30}));
    commands.Register(DialogCommand("ManageGlobalsItem", "Main", "GeneralOptions", TManageGlobalsDlg::kHelpContext,
                                    kPlannerOptionsFunction,
                                    [](QWidget& owner) { RunDialog<TManageGlobalsDlg>(owner); }, TMenuPlace{TMenu::File, 40}));
    // From the menu: the first system's kind 0, else its first piece kind.
    commands.Register(DialogCommand("ManageSectionStylesItem", "Main", "SectionStyles", TStyleDialog::kHelpContext,
                                    0, [](QWidget& owner) { RunDialog<TStyleDialog>(owner, TStyleElement{}); },
                                    TMenuPlace{TMenu::Manage, 30}));
    commands.Register(DialogCommand("ManageSectionCountItem", "SectionCountDialog", "SectionAvailable",
                                    TManageSectionCountDialog::kHelpContext, 0,
                                    [](QWidget& owner) { RunDialog<TManageSectionCountDialog>(owner); },
                                    TMenuPlace{TMenu::Manage, 20}));
}

// Every callback captures `main`, and the layout-store callback also captures `part`, by
// reference, so both must outlive the editor. Only Folder is copied now. Palette and PartList are
// read at each store, so MakePlannerToolWindows may fill them after this call.
TLayoutEditor& AttachLayoutEditor(IEditorHost& main, const TPlannerPart& part)
{
    TLayoutEditorHost host;
    host.Window = &main.HostWindow();
    host.Area = &main.EditorArea();
    host.EditorMenu = &main.EditorMenu();
    host.LockOtherMenus = [&main] { main.LockOtherMenus(); };
    host.ShowHomeScreen = [&main] { main.ShowHomeScreen(); };
    host.HideMainFunctions = [&main] { main.HideMainFunctions(); };
    host.RefreshCaption = [&main] { main.RefreshCaption(); };
    host.StoreWindowLayout = [&main, &part] { StoreWithToolWindows(main, part); };
    host.RaceStartFlag = [&main] { return main.RaceStartFlag(); };
    host.Folder = part.Folder;
    // Created on the heap with the host window as its Qt parent, which deletes it; the caller gets
    // a reference, not ownership.
    return *new TLayoutEditor(std::move(host), &main.HostWindow());
}

} // namespace kv
