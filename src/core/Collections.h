#pragma once

#include <cstdint>
#include <vector>

namespace kv {

// Value sets for filters: entries 1..Count() in the order added, duplicates
// allowed, at most kSimpleCollectionCapacity of them (ERangeError beyond).
// Callers use 0 as the wildcard: a record passes a filter when the set
// contains 0 or the record's value.
constexpr int32_t kSimpleCollectionCapacity = 16000;

class TSimpleByteCollection {
public:
    TSimpleByteCollection();

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Entry 1..Count(); ERangeError outside.
    uint8_t Items(int32_t index) const;

    void Clear();
    void Add(uint8_t b);
    void AddUnique(uint8_t b);
    bool Contains(uint8_t b) const;

private:
    std::vector<uint8_t> m_items;
};

class TSimpleIntegerCollection {
public:
    TSimpleIntegerCollection();

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Entry 1..Count(); ERangeError outside.
    int32_t Items(int32_t index) const;

    void Clear();
    void Add(int32_t i);
    bool Contains(int32_t i) const;

private:
    std::vector<int32_t> m_items;
};

// A boxed 32-bit integer, the item of TGenericDynamicArray.
struct TIntObj {
    explicit TIntObj(int32_t value = 0) : Value(value) {}
    int32_t Value;
};

// A growable list of integers addressed 1..Count() (lap and sector times, the
// integer cells of a report column). It owns its items; a reference from
// Get() is valid until the next Add or FreeItems.
class TGenericDynamicArray {
public:
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }

    // Appends at position Count() + 1.
    void Add(TIntObj item);
    void Add(int32_t value) { Add(TIntObj(value)); }
    // The item at 1-based index; ERangeError outside 1..Count().
    TIntObj& Get(int32_t index);
    const TIntObj& Get(int32_t index) const;
    // Removes and frees every item; the list is empty afterwards.
    void FreeItems();

private:
    std::vector<TIntObj> m_items;
};

} // namespace kv
