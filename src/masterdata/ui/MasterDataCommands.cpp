/*
 * Registers one main-window command for each master-data dialog; each command builds its dialog on
 * the stack with the main window as owner, runs it modally and frees it on return. RunDialog
 * chooses the construction at compile time: place editors also get the car pictures, other
 * master-data forms get the fast-lap opener and track records, and any other dialog is only
 * constructed. Each command holds the shared parts object and reads it at the moment it runs.
 */
#include "masterdata/ui/MasterDataCommands.h"

#include <type_traits>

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
void RunDialog(QWidget& owner, const TMasterDataFormParts& parts)
{
    if constexpr (std::is_base_of_v<TPlaceEditorDlg, TDialog>) {
        // Without a picture container the editor gets NoPlacePictures instead of a dereferenced
        // null pointer.
        TDialog dlg(&owner, parts.Pictures ? *parts.Pictures : NoPlacePictures());
        dlg.SetFastLapsOpener(parts.FastLaps);
        dlg.SetTrackRecords(parts.TrackRecords.get());
        RunModal(dlg);
    } else if constexpr (std::is_base_of_v<TMasterDataDialog, TDialog>) {
        TDialog dlg(&owner);
        dlg.SetFastLapsOpener(parts.FastLaps);
        dlg.SetTrackRecords(parts.TrackRecords.get());
        RunModal(dlg);
    } else {
        TDialog dlg(&owner);
        RunModal(dlg);
    }
}

} // namespace

void RegisterMasterDataCommands(TCommandTable& commands, const std::shared_ptr<const TMasterDataFormParts>& parts)
{
    // Wraps a type-specific runner into a command whose lambda keeps its own copy of the shared
    // pointer, so parts live as long as the command.
    const auto add = [&commands, &parts](const char* name, const char* group, const char* key, int help,
                                         uint8_t function, TMenuPlace place,
                                         void (*run)(QWidget&, const TMasterDataFormParts&)) {
        commands.Register(DialogCommand(
            name, group, key, help, function, [run, parts](QWidget& owner) { run(owner, *parts); }, place));
    };
    // Places an entry in the Manage menu by rank; only the cars entry passes true, so a separator
    // comes before it.
    const auto manage = [](int rank, bool separatorBefore = false) {
        return TMenuPlace{TMenu::Manage, rank, separatorBefore};
    };
    add("BasicDataUsageItem", "BasicDataUsageDialog", "BasicDataUsage", 0, 0, TMenuPlace{TMenu::File, 60},
        &RunDialog<TBasicDataUsageDialog>);
    // Cars and car types share help context 23030, while the weights and parts entries pass 0.
    add("ManageCarsItem", "Main", "Cars", 23030, 10, manage(40, true), &RunDialog<TManageCarsDlg>);
    add("ManageCarTypesItem", "Main", "CarTypes", 23030, 11, manage(50), &RunDialog<TManageCarTypesDlg>);
    add("ManageDriversItem", "Main", "Drivers", 23040, 12, manage(60), &RunDialog<TManageDriversDlg>);
    add("ManageMagnetsItem", "Main", "Magnets", 23050, 13, manage(70), &RunDialog<TManageMagnetsDlg>);
    add("ManageWeightsItem", "Main", "TrimWeights", 0, 14, manage(80), &RunDialog<TManageWeightsDlg>);
    add("ManageVoltagesItem", "Main", "Voltages", 23060, 15, manage(90), &RunDialog<TManageVoltageDlg>);
    add("ManageTyresItem", "FastLapsDlg", "Tyres", 23080, 16, manage(100), &RunDialog<TManageTyresDlg>);
    add("ManageControllersItem", "Main", "Controllers", 23090, 17, manage(110), &RunDialog<TManageControllersDlg>);
    add("ManageGearsItem", "Main", "GearRatios", 23100, 18, manage(120), &RunDialog<TManageGearsDlg>);
    add("ManagePartsItem", "Main", "SpareParts", 0, 19, manage(130), &RunDialog<TManagePartsDlg>);
}

} // namespace kv
