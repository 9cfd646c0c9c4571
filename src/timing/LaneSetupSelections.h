#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/MasterDataKind.h"
#include "timing/TimingSession.h"

namespace kv {

class TBBuffer;
class TDatSections;
class TMasterData;

// The display texts of entries 1..Count of a material table, in table
// order (combo position + 1 = entry).
std::vector<std::string> MaterialTexts(TMasterData& master, TMasterDataKind kind);
// The entry whose display text this is, else the table's default entry.
int MaterialFindOrDefault(TMasterData& master, TMasterDataKind kind, std::string_view text);

// The display texts last chosen in the lane set-up, per kind and lane. They
// are matched back by text, so they survive renumbering of the master data;
// a text that matches nothing falls back to the table's default entry.
class TLaneSetupSelections {
public:
    const std::string& Text(TMasterDataKind kind, int lane) const;
    void SetText(TMasterDataKind kind, int lane, std::string text);

    // For lane 1..8 in turn, the lane's eight texts in kind order: 64
    // strings, no count.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    // The older form: lanes 1 to 4 only; lanes 5 to 8 stay as they were.
    void LoadFromBuffer4(TBBuffer& b);

    bool operator==(const TLaneSetupSelections&) const = default;

private:
    void LoadLanes(TBBuffer& b, int lanes);
    // [kind][lane - 1]
    std::array<std::array<std::string, kSessionLaneCount>, kMasterDataKindCount> m_texts{};
};

// The program's selections (made by the timing sessions' reset).
TLaneSetupSelections& LaneSetupSelections();

// The last lane set-up, section 23, in its current (8 lanes) and old
// (4 lanes, 010015 to 010021) forms.
void RegisterLaneSetupSection(TDatSections& sections);

} // namespace kv
