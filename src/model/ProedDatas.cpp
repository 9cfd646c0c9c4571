/*
 * Keeps the twelve prototype slots of the layout editor in a fixed array, with Count limiting
 * which slots are saved, loaded and updated. SaveToBuffer and LoadFromBuffer mirror each other
 * field for field, and loading commits only once every record has been read. The other methods
 * walk slots 1..Count to follow the catalogue: converting old numbers, releasing slots and moving
 * references to another kind.
 */
#include "model/ProedDatas.h"

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "model/TrackSystems.h"

namespace kv {

TProedData& TProedDatas::Slot(int n)
{
    // 1-based, so slot 1 is m_slots[0] and slot 12 is m_slots[11].
    if (n < 1 || n > kProedSlotCount)
        throw ERangeError("prototype slot " + std::to_string(n));
    return m_slots[static_cast<size_t>(n - 1)];
}

const TProedData& TProedDatas::Slot(int n) const
{
    // Reuses the non-const range check; nothing is written through the cast.
    return const_cast<TProedDatas*>(this)->Slot(n);
}

void TProedDatas::SaveToBuffer(TBBuffer& b) const
{
    // Clamped into 0..12 so the loop stays inside the array and the written count is one
    // LoadFromBuffer accepts; a Count of 15 writes 12 records, a Count of -1 writes none.
    const int32_t count = Count < 0 ? 0 : (Count > kProedSlotCount ? kProedSlotCount : Count);
    b.WriteInteger(count);
    for (int i = 0; i < count; ++i) {
        const TProedData& s = m_slots[static_cast<size_t>(i)];
        b.WriteBoolean(s.Used);
        b.WriteByte(s.SystemId);
        b.WriteInteger(s.SectionIndex);
        b.WriteByte(s.Curbs);
        b.WriteByte(s.Direction);
    }
}

void TProedDatas::LoadFromBuffer(TBBuffer& b)
{
    const int32_t count = b.ReadInteger();
    if (count < 0 || count > kProedSlotCount)
        throw EReadError("prototype count " + std::to_string(count));
    // The records are read into a copy, so slots past count keep their values and an exception
    // during the reads leaves m_slots and Count unchanged.
    std::array<TProedData, kProedSlotCount> slots = m_slots;
    for (int i = 0; i < count; ++i) {
        TProedData& s = slots[static_cast<size_t>(i)];
        s.Used = b.ReadBoolean();
        s.SystemId = b.ReadByte();
        s.SectionIndex = b.ReadInteger();
        s.Curbs = b.ReadByte();
        s.Direction = b.ReadByte();
    }
    m_slots = slots;
    Count = count;
}

void TProedDatas::ConvertOldSectionRefs(const TTrackSystems& systems)
{
    for (int i = 0; i < Count; ++i) {
        TProedData& s = m_slots[static_cast<size_t>(i)];
        if (!s.Used)
            continue;
        const TTrackSystem* system = systems.FindByOldNumber(s.SystemId);
        const std::optional<uint8_t> id = system ? system->OldSectionId(s.SectionIndex) : std::nullopt;
        // The ids are replaced only after both lookups succeed; otherwise the slot is released and
        // keeps its old numbers.
        if (!id) {
            s.Used = false;
            continue;
        }
        s.SystemId = system->Id;
        s.SectionIndex = *id;
    }
}

void TProedDatas::UnuseSectionOnDelete(uint8_t systemId, uint8_t sectionId)
{
    for (int i = 0; i < Count; ++i) {
        TProedData& s = m_slots[static_cast<size_t>(i)];
        // A released slot keeps its SystemId and SectionIndex, so it can still be matched here or
        // by RemapSection.
        if (s.SystemId == systemId && s.SectionIndex == sectionId)
            s.Used = false;
    }
}

void TProedDatas::UnuseSystem(uint8_t systemId)
{
    for (int i = 0; i < Count; ++i) {
        TProedData& s = m_slots[static_cast<size_t>(i)];
        if (s.SystemId == systemId)
            s.Used = false;
    }
}

void TProedDatas::RemapSection(uint8_t oldSystemId, uint8_t oldSectionId, uint8_t newSystemId,
                               uint8_t newSectionId)
{
    for (int i = 0; i < Count; ++i) {
        TProedData& s = m_slots[static_cast<size_t>(i)];
        // Slots match whether or not they are used.
        if (s.SystemId == oldSystemId && s.SectionIndex == oldSectionId) {
            s.SystemId = newSystemId;
            s.SectionIndex = newSectionId;
        }
    }
}

} // namespace kv
