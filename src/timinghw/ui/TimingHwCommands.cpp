#include "timinghw/ui/TimingHwCommands.h"

#include <utility>

#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

void RegisterTimingHwCommands(TCommandTable& commands, std::function<TTimingLayoutAccess()> layouts)
{
    commands.Register(DialogCommand("ManageTimingItem", "Main", "TimingOptions", 21030, 6,
                                    [layouts = std::move(layouts)](QWidget& owner) {
                                        TManageTimingDlg dlg(&owner, layouts ? layouts() : TTimingLayoutAccess{});
                                        RunModal(dlg);
                                    }));
}

} // namespace kv
