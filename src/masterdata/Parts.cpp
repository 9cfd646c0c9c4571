/*
 * Keeps the spare-parts stock and the track categories and stores each as a count followed by its
 * records. Parts sit in positions 1..Count and are cut to their field sizes on every add and
 * change. Categories sit in positions 0..Count-1, each owned through a unique_ptr; deleting or
 * renaming one first passes the old name to the index router so the tracks follow. Both loaders
 * build a fresh vector and swap it in only after every record is read.
 */
#include "masterdata/Parts.h"

#include <limits>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/TypedNames.h"
#include "masterdata/MasterList.h"
#include "masterdata/MasterRecords.h"
#include "model/MasterDataIndexRouter.h"

namespace kv {

// Spare parts.

void TPart::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(PartNo, kPartNoSize);
    b.WriteString(Designation, kPartDesignationSize);
    b.WriteInteger(NumPacks);
    b.WriteInteger(PartsPerPack);
    b.WriteSingle(PackPrice);
    b.WriteByte(Condition);
    b.WriteString(Note, kPartNoteSize);
}

void TPart::LoadFromBuffer(TBBuffer& b)
{
    PartNo = b.ReadString(kPartNoSize);
    Designation = b.ReadString(kPartDesignationSize);
    NumPacks = b.ReadInteger();
    PartsPerPack = b.ReadInteger();
    PackPrice = b.ReadSingle();
    Condition = b.ReadByte();
    Note = b.ReadString(kPartNoteSize);
}

const TPart& TParts::Items(int index) const
{
    // Position k lives at m_items[k - 1], so 0, negatives and anything above Count throw.
    if (index < 1 || index > Count())
        throw ERangeError("part index");
    return m_items[static_cast<size_t>(index - 1)];
}

// Reuses the const overload's range check; the const_cast only removes the const added just
// before.
TPart& TParts::Items(int index) { return const_cast<TPart&>(static_cast<const TParts*>(this)->Items(index)); }

bool TParts::Add(std::string_view partNo, std::string_view designation, std::string_view note, int32_t numPacks,
                 int32_t partsPerPack, float packPrice, uint8_t condition)
{
    // The capacity check runs before the name check, so a full stock refuses even an empty number
    // with the full-stock message.
    if (Count() >= kMaxParts) {
        ShowRefusal("Cars", "NoAddRecords");
        return false;
    }
    if (RefuseMissingName(partNo))
        return false;
    m_items.push_back(TPart{FieldText(partNo, kPartNoSize), FieldText(designation, kPartDesignationSize), numPacks,
                           partsPerPack, packPrice, condition, FieldText(note, kPartNoteSize)});
    return true;
}

void TParts::Delete(int index)
{
    if (index == 0)
        return;
    // Called only for its range check: a position outside 1..Count throws before erase runs,
    // though 0 has already returned quietly.
    Items(index);
    m_items.erase(m_items.begin() + (index - 1));
}

void TParts::Change(int index, std::string_view partNo, std::string_view designation, std::string_view note,
                    int32_t numPacks, int32_t partsPerPack, float packPrice, uint8_t condition)
{
    if (index == 0)
        return;
    // Replaces the whole record, so every field, the note included, must be passed again.
    Items(index) = TPart{FieldText(partNo, kPartNoSize), FieldText(designation, kPartDesignationSize), numPacks,
                         partsPerPack, packPrice, condition, FieldText(note, kPartNoteSize)};
}

void TParts::SaveToBuffer(TBBuffer& b) const
{
    b.WriteInteger(Count());
    for (const auto& p : m_items)
        p.SaveToBuffer(b);
}

void TParts::LoadFromBuffer(TBBuffer& b)
{
    const int32_t count = b.ReadInteger();
    // The count is checked before the vector is sized, so a damaged count such as 1000000 throws
    // instead of allocating that many parts.
    if (count < 0 || count > kMaxParts)
        throw EReadError("stored part count " + std::to_string(count) + " outside 0..250");
    std::vector<TPart> fresh(static_cast<size_t>(count));
    for (auto& p : fresh)
        p.LoadFromBuffer(b);
    // Swapping only after every part has been read leaves the current stock untouched when a read
    // throws.
    m_items.swap(fresh);
}

// Categories.

void TCategory::RemoveFromTracks() const { MasterDataIndexRouters().ReplaceCategory(m_name, std::string()); }

TCategory* TCategories::Add(std::string_view name)
{
    // Cut first: two names that differ only beyond the stored length would
    // be one category once saved.
    std::string cut = FieldText(name, kCategoryNameSize);
    // FindByName compares exactly, so it must get the cut name to catch a clash.
    if (FindByName(cut))
        return nullptr;
    m_items.push_back(std::make_unique<TCategory>(std::move(cut)));
    return m_items.back().get();
}

void TCategories::Delete(int index)
{
    // Negative positions throw, while a position past the end is ignored below, unlike GetItem,
    // which throws for both.
    if (index < 0)
        throw ERangeError("category index");
    if (index > Count() - 1)
        return;
    // The tracks are cleared, given the empty text as category, while the entry still exists to
    // supply its name.
    m_items[static_cast<size_t>(index)]->RemoveFromTracks();
    m_items.erase(m_items.begin() + index);
}

bool TCategories::Rename(int index, std::string_view newName)
{
    if (index < 0)
        throw ERangeError("category index");
    if (index > Count() - 1)
        return false;
    const std::string cut = FieldText(newName, kCategoryNameSize);
    // The category's own position is skipped, so renaming to its current name, after cutting,
    // succeeds and still calls the router.
    for (int k = 0; k < Count(); ++k)
        if (k != index && m_items[static_cast<size_t>(k)]->m_name == cut)
            return false;
    TCategory& c = *m_items[static_cast<size_t>(index)];
    // The router must get the old name before m_name is overwritten; in the reverse order it would
    // receive the new name twice.
    MasterDataIndexRouters().ReplaceCategory(c.m_name, cut);
    c.m_name = cut;
    return true;
}

void TCategories::FillStrings(std::vector<std::string>& strings) const
{
    for (const auto& c : m_items)
        strings.push_back(c->m_name);
}

int TCategories::IndexOfName(std::string_view name) const
{
    for (int k = 0; k < Count(); ++k)
        if (m_items[static_cast<size_t>(k)]->m_name == name)
            return k;
    return -1;
}

TCategory* TCategories::FindByName(std::string_view name) const
{
    const int k = IndexOfName(name);
    return k < 0 ? nullptr : m_items[static_cast<size_t>(k)].get();
}

TCategory& TCategories::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError("category index");
    return *m_items[static_cast<size_t>(index)];
}

void TCategories::SaveToBuffer(TBBuffer& b) const
{
    b.WriteInteger(Count());
    for (const auto& c : m_items)
        b.WriteString(c->m_name, kCategoryNameSize);
}

void TCategories::LoadFromBuffer(TBBuffer& b)
{
    const int32_t count = b.ReadInteger();
    // No capacity, but every name takes at least its length byte.
    if (count < 0)
        throw EReadError("stored category count " + std::to_string(count));
    std::vector<std::unique_ptr<TCategory>> fresh;
    for (int32_t k = 0; k < count; ++k)
        fresh.push_back(std::make_unique<TCategory>(b.ReadString(kCategoryNameSize)));
    // The swap happens only after the loop finishes, so a read that throws leaves the current
    // list.
    m_items.swap(fresh);
}

} // namespace kv
