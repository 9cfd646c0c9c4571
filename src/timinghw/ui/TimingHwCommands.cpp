#include "timinghw/ui/TimingHwCommands.h"

#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

void RegisterTimingHwCommands(TCommandTable& commands)
{
    commands.Register(DialogCommand("ManageTimingItem", "Main", "TimingOptions", 21030, 6, [](QWidget& owner) {
        TManageTimingDlg dlg(&owner);
        RunModal(dlg);
    }));
}

} // namespace kv
