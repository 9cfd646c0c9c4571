#pragma once

#include <array>
#include <cstdint>

#include "model/CatalogueObserver.h"

namespace kv {

class TBBuffer;
class TTrackSystems;

constexpr int kProedSlotCount = 12;

// Insertion direction of a prototype.
namespace ProedDirection {
constexpr uint8_t Forward = 0;
constexpr uint8_t Reverse = 1;
constexpr uint8_t Stay = 2;
} // namespace ProedDirection

// One prototype slot of the layout editor.
class TProedData {
public:
    bool Used = false;
    uint8_t SystemId = 0;
    int32_t SectionIndex = 0;  // the kind's id
    uint8_t Curbs = 0;         // 0 none, 1 left, 2 right, 3 both
    uint8_t Direction = ProedDirection::Stay;

    bool operator==(const TProedData&) const = default;
};

// The twelve prototype slots, 1-based. Data-file section: Count (int32),
// then Count slot records of 8 bytes: Used (bool), SystemId (byte),
// SectionIndex (int32), Curbs (byte), Direction (byte). Follows the
// catalogue: a deleted piece kind releases the slots that hold it.
class TProedDatas : public ICatalogueObserver {
public:
    int32_t Count = kProedSlotCount;

    // Slot n (1-based); ERangeError outside 1..12.
    TProedData& Slot(int n);
    const TProedData& Slot(int n) const;

    void SaveToBuffer(TBBuffer& b) const;
    // Fills slots 1..Count (later slots keep what they hold); EReadError and
    // nothing changed for a Count outside 0..12 or a cut-short section.
    void LoadFromBuffer(TBBuffer& b);
    // After an old data file: old system number and old piece number become
    // the converted system's id and kind id. A slot whose system or piece
    // has no counterpart is released.
    void ConvertOldSectionRefs(const TTrackSystems& systems);
    void UnuseSectionOnDelete(uint8_t systemId, uint8_t sectionId);
    void UnuseSection(uint8_t systemId, uint8_t sectionId) { UnuseSectionOnDelete(systemId, sectionId); }
    void RemapSection(uint8_t oldSystemId, uint8_t oldSectionId, uint8_t newSystemId, uint8_t newSectionId);
    // A system is gone: every slot that still names it is released, so a
    // system that later takes the freed id is not named by accident.
    void UnuseSystem(uint8_t systemId);

    void SectionKindReleased(uint8_t systemId, uint8_t sectionId) override
    {
        UnuseSectionOnDelete(systemId, sectionId);
    }

private:
    std::array<TProedData, kProedSlotCount> m_slots{};
};

// The program's prototypes (made by the model's reset, which adds them to
// the catalogue observers; see ModelLists.h).
TProedDatas& ProedDatas();

} // namespace kv
