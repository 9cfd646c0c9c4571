#pragma once

#include <cstdint>

namespace kv {

class TTrackSection;
class TTrackSystem;

// What a layout needs from the track-system catalogue. Placed pieces name
// their kind by (system id, piece id); every lookup answers nullptr for a
// pair the catalogue does not hold, and layouts must cope with that (a
// layout may outlive a kind, or come from a file that names unknown ones).
class ILayoutCatalogue {
public:
    virtual ~ILayoutCatalogue() = default;

    virtual TTrackSystem* FindById(uint8_t id) const = 0;
    // The system that an old data file numbered `number` (1..3).
    virtual TTrackSystem* FindByOldNumber(uint8_t number) const = 0;
    // The kind that lies beside (systemId, sectionId) one track further
    // towards `side`, with the number of its pieces beside one given piece
    // and the system that holds it; nullptr when there is none.
    virtual TTrackSection* FindParallelSectionForSide(uint8_t side, uint8_t direction, uint8_t systemId,
                                                      uint8_t sectionId, float& ratio,
                                                      uint8_t& foundSystemId) const = 0;
    // The kind of `target` that corresponds to kind `sectionId` of `source`.
    virtual TTrackSection* FindMatchingSection(const TTrackSystem* source, uint8_t sectionId,
                                               const TTrackSystem* target) const = 0;

    // FindById, then the system's own lookup by piece id.
    TTrackSection* GetSection(uint8_t systemId, uint8_t sectionId) const;
};

} // namespace kv
