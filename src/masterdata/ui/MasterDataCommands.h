#pragma once

#include <memory>

#include "masterdata/ui/MasterDataDialog.h"

namespace kv {

class IPlacePictures;
class TCommandTable;

// What the program's wiring hands the master-data forms: the fast-lap
// viewer's opener, the track list's record look-up, and the car pictures of the magnet and weight editors
// once the picture container is made (none: empty pictures).
struct TMasterDataFormParts {
    TFastLapsOpener FastLaps;
    const IPlacePictures* Pictures = nullptr;
    // The tracks the reports name for a record's lap records.
    std::shared_ptr<const ITrackRecordLookup> TrackRecords;
};

// The master data's commands of the main window: the switchable kinds, the
// material tables and the spare parts, each opening its dialog modally
// with what `parts` holds then.
void RegisterMasterDataCommands(TCommandTable& commands, const std::shared_ptr<const TMasterDataFormParts>& parts);

} // namespace kv
