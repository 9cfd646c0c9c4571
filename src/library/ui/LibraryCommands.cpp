#include "library/ui/LibraryCommands.h"

#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "library/ui/ManageTrackSystemsDialog.h"

namespace kv {

namespace {
constexpr uint8_t kManageSystemsFunction = 9;
} // namespace

void RegisterLibraryCommands(TCommandTable& commands, const std::string& folder)
{
    commands.Register(DialogCommand("ManageSystemsItem", "Main", "TrackSystems", TManageTrackSystemsDialog::kHelpContext,
                                    kManageSystemsFunction, [folder](QWidget& owner) {
                                        TManageTrackSystemsDialog dlg(folder, &owner);
                                        RunModal(dlg);
                                    },
                                    TMenuPlace{TMenu::Manage, 10}));
}

} // namespace kv
