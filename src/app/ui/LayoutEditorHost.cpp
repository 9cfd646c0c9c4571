/*
 * Joins the layout editor to the main window in both directions. AttachLayoutEditor fills a
 * TLayoutEditorHost with the window's menus, central widget and callbacks into the window. It then
 * gives the window hooks that call back into the new editor. The editor is created with the window
 * as its Qt parent, so the window owns it, and the hook lambdas capture its raw pointer.
 * EditTrackClicked runs when the Track Editor item fires: it asks for a track, marks the track
 * systems to plan with, then opens the track.
 */
#include "app/ui/LayoutEditorHost.h"

#include <QAction>
#include <QMenu>

#include "app/WindowSetups.h"
#include "app/ui/MainForm.h"
#include "core/ui/GuardedCall.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/TrackPickDialog.h"

namespace kv {

TLayoutEditor& AttachLayoutEditor(TMainForm& main)
{
    TLayoutEditorHost host;
    host.Window = &main;
    host.Area = main.centralWidget();
    host.EditorMenu = main.TLItems;
    host.LockedMenus = {main.FileItem, main.TracksItem, main.ManageItem};
    host.TimingMenu = main.TimingItem;
    host.ShowHomeScreen = [&main] { main.ShowHomeScreen(); };
    host.HideMainFunctions = [&main] { main.HideMainFunctions(); };
    host.RefreshCaption = [&main] { main.SetMainCaption(); };
    host.StoreWindowLayout = [&main] {
        // The layout is stored only while the current window setup is not 0.
        if (WindowSetups().Current() != 0)
            WindowSetups().StoreMainFormLayout(main.CurrentWindowState());
    };
    host.RaceStartFlag = [&main] { return main.RaceStartFlag; };
    auto* editor = new TLayoutEditor(std::move(host), &main);

    main.IsLayoutEditorOpen = [editor] { return editor->IsOpen(); };
    main.CancelLayoutEdit = [editor] { editor->TLCancelBtnClicked(); };
    main.EditedTrackName = [editor] { return editor->EditedTrackName(); };
    main.HideLayoutEditor = [editor] { editor->HideControls(); };
    main.TranslateEditorCaptions = [editor] { editor->TranslateCaptions(); };
    // BuildMenus leaves this item disabled because it has no handler there; it becomes usable only
    // once an editor is attached.
    main.EditTrackItem->setEnabled(true);
    QObject::connect(main.EditTrackItem, &QAction::triggered, editor,
                     [editor, &main] { GuardedCall([editor, &main] { EditTrackClicked(*editor, main); }); });
    // The main-function button of the command follows its item.
    main.SetMainFunctionLabels();
    return *editor;
}

void AddLayoutEditor(TLongLivedForms&, TMainForm& main)
{
    AttachLayoutEditor(main);
}

void EditTrackClicked(TLayoutEditor& editor, TMainForm& main)
{
    TTrackPickDialog dlg(&main);
    // Cancelling, or accepting with no track (0), opens nothing.
    if (dlg.exec() != QDialog::Accepted || dlg.SelectedTrack() == 0)
        return;
    const int32_t track = dlg.SelectedTrack();
    // The picker stands in for the track manager, which marks the systems
    // a new layout is planned with: those of the layout, or all of them.
    MarkSystemsOfLayout(TrackSystems(), Tracks().Items(track).Layout);
    // If the marked systems have no sections, every system is marked instead.
    if (!TrackSystems().UsedSystemsHaveSections())
        for (int i = 0; i < TrackSystems().GetCount(); ++i)
            TrackSystems().MarkSystemUsed(i);
    editor.OpenTrackInEditor(track);
}

} // namespace kv
