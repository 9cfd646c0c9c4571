#include "masterdata/ui/MasterDataCommands.h"

#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "masterdata/ui/ManageCarsDlg.h"
#include "masterdata/ui/ManagePartsDlg.h"
#include "masterdata/ui/MaterialDialogs.h"
#include "masterdata/ui/PlaceEditors.h"

namespace kv {

namespace {

// Made for the one showing, shown modally, freed.
template <typename TDialog>
void RunDialog(QWidget& owner)
{
    TDialog dlg(&owner);
    RunModal(dlg);
}

template <typename TDialog>
TCommand DialogCommand(const char* name, const char* group, const char* key, int helpContext, uint8_t function)
{
    return {.Name = name,
            .CaptionGroup = group,
            .CaptionKey = key,
            .Ellipsis = true,
            .HelpContext = helpContext,
            .Function = function,
            .Enabled = {},
            .Run = &RunDialog<TDialog>};
}

} // namespace

void RegisterMasterDataCommands(TCommandTable& commands)
{
    commands.Register(DialogCommand<TBasicDataUsageDialog>("BasicDataUsageItem", "BasicDataUsageDialog",
                                                           "BasicDataUsage", 0, 0));
    commands.Register(DialogCommand<TManageCarsDlg>("ManageCarsItem", "Main", "Cars", 23030, 10));
    commands.Register(DialogCommand<TManageCarTypesDlg>("ManageCarTypesItem", "Main", "CarTypes", 23030, 11));
    commands.Register(DialogCommand<TManageDriversDlg>("ManageDriversItem", "Main", "Drivers", 23040, 12));
    commands.Register(DialogCommand<TManageMagnetsDlg>("ManageMagnetsItem", "Main", "Magnets", 23050, 13));
    commands.Register(DialogCommand<TManageWeightsDlg>("ManageWeightsItem", "Main", "TrimWeights", 0, 14));
    commands.Register(DialogCommand<TManageVoltageDlg>("ManageVoltagesItem", "Main", "Voltages", 23060, 15));
    commands.Register(DialogCommand<TManageTyresDlg>("ManageTyresItem", "FastLapsDlg", "Tyres", 23080, 16));
    commands.Register(DialogCommand<TManageControllersDlg>("ManageControllersItem", "Main", "Controllers", 23090, 17));
    commands.Register(DialogCommand<TManageGearsDlg>("ManageGearsItem", "Main", "GearRatios", 23100, 18));
    commands.Register(DialogCommand<TManagePartsDlg>("ManagePartsItem", "Main", "SpareParts", 0, 19));
}

} // namespace kv
