#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TBBuffer;

constexpr int kMaxParts = 250;
constexpr size_t kPartNoSize = 20;
constexpr size_t kPartDesignationSize = 20;
constexpr size_t kPartNoteSize = 64;
constexpr size_t kCategoryNameSize = 24;

// One spare part. Condition: 0 new, 1 used, 2 defective.
struct TPart {
    std::string PartNo;
    std::string Designation;
    int32_t NumPacks = 0;
    int32_t PartsPerPack = 0;
    float PackPrice = 0;
    uint8_t Condition = 0;
    std::string Note;

    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TPart&) const = default;
};

// The stock of spare parts: positions 1..Count (at most 250), unsorted, no
// built-in entry; numbers may repeat and nothing refers to a position.
class TParts {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Positions 1..Count; anything else is a range error.
    const TPart& Items(int index) const;
    TPart& Items(int index);

    // Refuses a full stock ("NoAddRecords") and an empty number.
    bool Add(std::string_view partNo, std::string_view designation, std::string_view note, int32_t numPacks,
             int32_t partsPerPack, float packPrice, uint8_t condition);
    // Index 0 does nothing; the last part may go.
    void Delete(int index);
    // Index 0 does nothing.
    void Change(int index, std::string_view partNo, std::string_view designation, std::string_view note,
                int32_t numPacks, int32_t partsPerPack, float packPrice, uint8_t condition);

    void SaveToBuffer(TBBuffer& b) const;
    // Reads the whole section first; a damaged one leaves the stock as it was.
    void LoadFromBuffer(TBBuffer& b);
    void SwapRecords(TParts& other) { m_items.swap(other.m_items); }

private:
    std::vector<TPart> m_items; // position k at m_items[k - 1]
};

// One track category; tracks name their category by this text.
class TCategory {
public:
    explicit TCategory(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const { return m_name; }
    // Leaves every track of this category without one.
    void RemoveFromTracks() const;

private:
    friend class TCategories;
    std::string m_name;
};

// Track categories in positions 0..Count-1, in the order of adding; names
// are unique after cutting to 24 characters. Renames and deletes reach the
// tracks by name through the index router.
class TCategories {
public:
    int Count() const { return static_cast<int>(m_items.size()); }

    // The new category, or nullptr when the name (cut to 24) is taken.
    TCategory* Add(std::string_view name);
    // A position above Count-1 is ignored; a negative one is a range error.
    void Delete(int index);
    // False when the position is above Count-1 or another category has the
    // name (cut to 24); otherwise the tracks follow the new name.
    bool Rename(int index, std::string_view newName);
    void FillStrings(std::vector<std::string>& strings) const;
    // -1 when no category has exactly that name.
    int IndexOfName(std::string_view name) const;
    TCategory* FindByName(std::string_view name) const;
    // Positions 0..Count-1; anything else is a range error.
    TCategory& GetItem(int index) const;

    void SaveToBuffer(TBBuffer& b) const;
    // Replaces the list with the stored one. The tracks keep their
    // categories: they are loaded with their own.
    void LoadFromBuffer(TBBuffer& b);
    void SwapRecords(TCategories& other) { m_items.swap(other.m_items); }

private:
    std::vector<std::unique_ptr<TCategory>> m_items;
};

} // namespace kv
