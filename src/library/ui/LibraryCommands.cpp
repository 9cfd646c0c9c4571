/*
 * Registers the command that opens the track-system catalogue editor as a modal dialog. The lambda
 * copies the folder string and the shared pointer to the data file, so both outlive this call, and
 * each run of the command builds a fresh dialog on the owner widget.
 */
#include "library/ui/LibraryCommands.h"

#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "library/ui/ManageTrackSystemsDialog.h"

namespace kv {

namespace {
constexpr uint8_t kManageSystemsFunction = 9;
} // namespace

void RegisterLibraryCommands(TCommandTable& commands, const std::string& folder,
                             const std::shared_ptr<TDatFile>& dataFile)
{
    commands.Register(DialogCommand("ManageSystemsItem", "Main", "TrackSystems", TManageTrackSystemsDialog::kHelpContext,
                                    kManageSystemsFunction, [folder, dataFile](QWidget& owner) {
                                        // The captured pointer is dereferenced on every run, so
                                        // the data file must be set whenever the command fires.
                                        TManageTrackSystemsDialog dlg(folder, *dataFile, &owner);
                                        RunModal(dlg);
                                    },
                                    TMenuPlace{TMenu::Manage, 10}));
}

} // namespace kv
