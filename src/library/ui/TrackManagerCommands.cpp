/*
 * Registers the three Tracks-menu commands (batch export, library save, track editor) on a command
 * table, and implements the track manager that runs its dialog modally. The batch command captures
 * the program folder, and the editor command captures the shared manager. After the dialog closes,
 * ShowModal passes the dialog's Tag on to the layout editor. SetDialog and SetEditor must be
 * called before the editor command runs; otherwise the modal run or the opening silently does
 * nothing.
 */
#include "library/ui/TrackManagerCommands.h"

#include <QFileDialog>

#include "core/ui/Commands.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "library/ui/EditTrack.h"
#include "library/ui/TrackLibraryCommands.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/ui/LayoutEditor.h"

namespace kv {

namespace {

// Help-context ids for the two library save commands; the editor command uses TEditTrack's own id.
constexpr int kHelpContextSaveTrackLib = 22030;
constexpr int kHelpContextSaveTrackLibBatch = 24060;

} // namespace

void TTrackManager::ShowModal()
{
    // Without a dialog set, nothing runs and nothing opens.
    if (!m_dialog)
        return;
    RunModal(*m_dialog);
    // A Tag of 0 opens nothing; any other value is passed to the editor as the track to open.
    if (m_dialog->Tag() != 0)
        OpenInEditor(m_dialog->Tag());
}

void TTrackManager::OpenInEditor(int32_t track)
{
    // Without an editor wired in, the request is dropped.
    if (m_editor)
        m_editor->OpenTrackInEditor(track);
}

void RegisterTrackLibraryCommands(TCommandTable& commands, const std::shared_ptr<TTrackManager>& manager,
                                  const std::string& folder)
{
    // The folder is captured by copy, so the lambda stays valid after the caller's string is gone.
    commands.Register(DialogCommand("SaveTrackLibBatch", "Main", "BatchSaveTrackLibs", kHelpContextSaveTrackLibBatch,
                                    0, [folder](QWidget& owner) {
                                        SaveTrackLibraryBatch(owner, Tracks(), TrackSystems(), TEStyles(), folder);
                                    },
                                    TMenuPlace{TMenu::Tracks, 30}));
    commands.Register(DialogCommand("SaveTrackLib", "Main", "SaveTrackLib", kHelpContextSaveTrackLib, 0,
                                    [](QWidget& owner) {
                                        // The save-file callback is the Qt save dialog with the
                                        // library filter; getSaveFileName returns an empty string
                                        // on cancel, which becomes the "" that cancels the save.
                                        SaveTrackLibrary(owner, Tracks(), TrackSystems(), [](QWidget& o) {
                                            return StdText(QFileDialog::getSaveFileName(&o, QString(), QString(),
                                                                                        TrackLibraryFileFilter()));
                                        });
                                    },
                                    TMenuPlace{TMenu::Tracks, 20}));
    // Capturing the shared_ptr keeps the manager alive for as long as the command table holds this
    // command.
    commands.Register(DialogCommand("EditTrackItem", "Main", "TrackEditor", TEditTrack::kHelpContext, 8,
                                    [manager](QWidget&) { manager->ShowModal(); }, TMenuPlace{TMenu::Tracks, 10}));
}

} // namespace kv
