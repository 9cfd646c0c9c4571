#pragma once

#include "masterdata/MasterDataReports.h"

namespace kv {

// Answers the master-data reports from the program's track list.
class TTrackListRecordLookup final : public ITrackRecordLookup {
public:
    std::vector<std::string> TracksWithRecordOf(TMasterDataKind kind, int index) const override;
};

} // namespace kv
