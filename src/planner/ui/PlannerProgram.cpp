#include "planner/ui/PlannerProgram.h"

#include <QCheckBox>
#include <QMenu>
#include <QPointer>

#include "shell/WindowSetups.h"
#include "shell/ui/LongLivedForms.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainFunctionPanel.h"
#include "shell/ui/Startup.h"
#include "core/KVGlobals.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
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
#include "planner/ui/TrackPickDialog.h"

namespace kv {

namespace {

constexpr int kHelpContextTrackEditor = 22020;
constexpr uint8_t kTrackEditorFunction = 8;
constexpr uint8_t kPlannerOptionsFunction = 5;

// The two tool windows of the editor, made at start-up.
QPointer<TProEdDialog> g_palette;
QPointer<TPartListDialog> g_partList;

template <typename Dialog, typename... Args>
void RunDialog(QWidget& owner, Args... args)
{
    Dialog dlg(args..., &owner);
    RunModal(dlg);
}

// The places of the tool windows, stored while the editor is open.
TMainWindowState WithToolWindows(TMainWindowState state)
{
    if (g_palette)
        state.Palette = TPaletteState{g_palette->isVisible(), g_palette->x(), g_palette->y()};
    if (g_partList)
        state.PartList = TPartListState{g_partList->isVisible(), g_partList->x(),
                                        g_partList->y(),         g_partList->width(),
                                        g_partList->height(),    g_partList->TitleCheck->isChecked(),
                                        g_partList->CurbsCheck->isChecked()};
    return state;
}

// The tool windows back where the current arrangement has them.
void ApplyToolWindowPlaces()
{
    if (WindowSetups().Current() == 0)
        return;
    const TWindowSetup& setup = WindowSetups().CurrentSetup();
    if (g_palette) {
        if (setup.PaletteVisible) {
            g_palette->show();
            g_palette->raise();
        }
        g_palette->move(setup.PaletteLeft, setup.PaletteTop);
    }
    if (g_partList) {
        if (setup.PartListVisible) {
            g_partList->show();
            g_partList->raise();
        }
        g_partList->resize(setup.PartListWidth, setup.PartListHeight);
        g_partList->move(setup.PartListLeft, setup.PartListTop);
        g_partList->TitleCheck->setChecked(setup.PartListTitles);
        g_partList->CurbsCheck->setChecked(setup.PartListCurbs);
        g_partList->InitList();
    }
}

void MakeToolWindows(TLongLivedForms& forms, TMainForm& main, TLayoutEditor& editor)
{
    auto* palette = new TProEdDialog(editor, &main);
    auto* partList = new TPartListDialog(&main);
    AttachToolWindows(editor, *palette, *partList);
    forms.Register(TFormSlot::PartListDialog, partList, [partList] { partList->TranslateCaptions(); }, false);
    forms.Register(TFormSlot::ProEdDialog, palette, [palette] { palette->SetTexts(); }, false);
    // The print set-up lives from start-up on and keeps its choices between prints.
    TPrintSetupDialog* printSetup = &editor.PrintSetup();
    forms.Register(TFormSlot::PrintSetupDialog, printSetup, [printSetup] { printSetup->SetTexts(); }, false);
    g_palette = palette;
    g_partList = partList;
    ConnectGuarded(&editor, &TLayoutEditor::editedTrackLoaded, &main, [] { ApplyToolWindowPlaces(); });
    ConnectGuarded(&editor, &TLayoutEditor::partListTextRequested, &main, [&editor, &main] {
        ShowPartListText(&main, [&editor](bool basic) { return editor.Session().PartListText(basic); });
    });
}

} // namespace

void AddPlannerToProgram(TStartupHooks& hooks)
{
    hooks.commands.push_back(&RegisterPlannerCommands);
    hooks.lateForms.push_back(
        [](TLongLivedForms& forms, TMainForm& main) { MakeToolWindows(forms, main, AttachLayoutEditor(main)); });
    // The stored stay-on-top states, once the data file is read.
    hooks.applyStayOnTop = [] {
        if (g_palette)
            g_palette->ApplyStayOnTop(KVGlobals().ProEdStayOnTop);
        if (g_partList)
            g_partList->ApplyStayOnTop(KVGlobals().PartListStayOnTop);
    };
}

void RegisterPlannerCommands(TCommandTable& commands)
{
    commands.Register(DialogCommand("EditTrackItem", "Main", "TrackEditor", kHelpContextTrackEditor,
                                    kTrackEditorFunction, [](QWidget& owner) {
                                        if (auto* editor = owner.findChild<TLayoutEditor*>())
                                            EditTrackClicked(*editor, owner);
                                    }));
    commands.Register(DialogCommand("ColorsItem", "Main", "Colors", TManageTEStylesDlg::kHelpContext, 0,
                                    [](QWidget& owner) { RunDialog<TManageTEStylesDlg>(owner); }));
    commands.Register(DialogCommand("ManageGlobalsItem", "Main", "GeneralOptions", TManageGlobalsDlg::kHelpContext,
                                    kPlannerOptionsFunction,
                                    [](QWidget& owner) { RunDialog<TManageGlobalsDlg>(owner); }));
    // From the menu: the first system's kind 0, else its first piece kind.
    commands.Register(DialogCommand("ManageSectionStylesItem", "Main", "SectionStyles", TStyleDialog::kHelpContext,
                                    0, [](QWidget& owner) { RunDialog<TStyleDialog>(owner, TStyleElement{}); }));
    commands.Register(DialogCommand("ManageSectionCountItem", "SectionCountDialog", "SectionAvailable",
                                    TManageSectionCountDialog::kHelpContext, 0,
                                    [](QWidget& owner) { RunDialog<TManageSectionCountDialog>(owner); }));
}

TLayoutEditor& AttachLayoutEditor(TMainForm& main)
{
    TLayoutEditorHost host;
    host.Window = &main;
    host.Area = main.centralWidget();
    host.EditorMenu = main.TLItems;
    host.LockedMenus = {main.FileItem, main.TracksItem, main.ManageItem};
    host.TimingMenu = main.TimingItem;
    host.ShowHomeScreen = [&main] { main.ShowHomeScreen(); };
    host.HideMainFunctions = [&main] { main.HomeScreen->HideAll(); };
    host.RefreshCaption = [&main] { main.SetMainCaption(); };
    host.StoreWindowLayout = [&main] {
        if (WindowSetups().Current() != 0)
            WindowSetups().StoreMainFormLayout(WithToolWindows(main.CurrentWindowState()));
    };
    host.RaceStartFlag = [&main] { return main.RaceStartFlag; };
    host.ShowTrackManager = [&main] {
        if (main.ShowTrackManager)
            main.ShowTrackManager();
    };
    auto* editor = new TLayoutEditor(std::move(host), &main);

    main.IsLayoutEditorOpen = [editor] { return editor->IsOpen(); };
    main.CancelLayoutEdit = [editor] { editor->TLCancelBtnClicked(); };
    main.ConfirmLayoutEdit = [editor] { editor->TLOKBtnClicked(); };
    main.EditedTrackName = [editor] { return editor->EditedTrackName(); };
    main.HideLayoutEditor = [editor] { editor->HideControls(); };
    main.TranslateEditorCaptions = [editor] { editor->TranslateCaptions(); };
    return *editor;
}

void EditTrackClicked(TLayoutEditor& editor, QWidget& owner)
{
    TTrackPickDialog dlg(&owner);
    if (RunModal(dlg) != QDialog::Accepted || dlg.SelectedTrack() == 0)
        return;
    const int32_t track = dlg.SelectedTrack();
    // The track manager marks the systems a layout is planned with; the
    // picker takes those of the layout, or all of them for a new one.
    TTrackSystems& catalogue = TrackSystems();
    MarkSystemsOfLayout(catalogue, Tracks().Items(track).Layout);
    if (!catalogue.UsedSystemsHaveSections())
        for (int i = 0; i < catalogue.GetCount(); ++i)
            catalogue.MarkSystemUsed(i);
    editor.OpenTrackInEditor(track);
}

} // namespace kv
