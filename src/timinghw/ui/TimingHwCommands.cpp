/*
 * Registers the timing options menu command, which, when run, builds TManageTimingDlg with the
 * links the callback returns at that moment and shows it modally.
 */
#include "timinghw/ui/TimingHwCommands.h"

#include <utility>

#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

void RegisterTimingHwCommands(TCommandTable& commands, std::function<TTimingOptionsLinks()> links)
{
    commands.Register(DialogCommand("ManageTimingItem", "Main", "TimingOptions", 21030, 6,
                                    [links = std::move(links)](QWidget& owner) {
                                        // An empty callback yields default-constructed links, so
                                        // the dialog still opens.
                                        TManageTimingDlg dlg(&owner, links ? links() : TTimingOptionsLinks{});
                                        RunModal(dlg);
                                    },
                                    TMenuPlace{TMenu::File, 50}));
}

} // namespace kv
