#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The part list of a layout as plain text, followed by the wish list: the
// pieces still missing and the starter sets that supply them, chosen one
// set at a time by how well its contents fit what is missing, with their
// prices and the sum.

namespace kv {

class TPieceKind;
class TPieceTally;
class TTrackSystems;

// Entries the working tables hold at most.
constexpr size_t kMaxNeedEntries = 4000;
constexpr size_t kMaxChosenPacks = 768;

struct TNeedEntry {
    uint8_t KindId = 0;
    uint8_t SystemId = 0;
    bool Section = true;  // else a curb kind
    int32_t Needed = 0;   // above 0: pieces missing
};

struct TChosenPack {
    uint8_t SystemId = 0;
    int Pack = 0;   // 1-based within its system
    int Count = 0;
};

struct TWishList {
    std::vector<std::string> Lines;  // the missing kinds no set supplies, then the chosen sets
    std::vector<TChosenPack> Packs;  // in the order first chosen
    float Sum = 0;
};

// What is missing of every kind of the systems in use (from the counts of
// the last counting drawing): -(Remaining rounded), in catalogue and kind
// order, at most kMaxNeedEntries entries.
std::vector<TNeedEntry> NeedTable(const TTrackSystems& catalogue);
// The same from the counts of a measure (TLayoutMeasure::Pieces).
std::vector<TNeedEntry> NeedTable(const TTrackSystems& catalogue, const TPieceTally& tally);

// The wish list from the catalogue's current counts. A set entry of
// quantity 0 supplies nothing: a kind only such entries list is reported
// as supplied by no set. When the chosen-set table is full, the kinds
// still missing are listed by themselves as well.
TWishList BuildWishList(const TTrackSystems& catalogue, bool useBasicPacks);
TWishList BuildWishList(const TTrackSystems& catalogue, const TPieceTally& tally, bool useBasicPacks);

// The whole text for a track whose layout was just drawn with counting
// on: title, start-end distance, part list, wish list and sum.
std::vector<std::string> PartListText(const TTrackSystems& catalogue, const std::string& trackName,
                                      float startEndDistance, bool useBasicPacks);
// The same for the pieces a measure of the layout counted.
std::vector<std::string> PartListText(const TTrackSystems& catalogue, const TPieceTally& tally,
                                      const std::string& trackName, float startEndDistance, bool useBasicPacks);

} // namespace kv
