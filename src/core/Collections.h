#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/HeapPages.h"

namespace kv {

// Value sets for filters: entries 1..Count() in the order added, duplicates
// allowed, at most kSimpleCollectionCapacity of them (ERangeError beyond).
// Callers use 0 as the wildcard: a record passes a filter when the set
// contains 0 or the record's value.
constexpr int32_t kSimpleCollectionCapacity = 16000;

namespace detail {
// ERangeError unless 1 <= index <= count.
void CheckSimpleCollectionIndex(int32_t index, size_t count);
// ERangeError when a set of `count` entries has no room for one more.
void CheckSimpleCollectionRoom(size_t count);
} // namespace detail

template <typename T>
class TSimpleCollection {
public:
    TSimpleCollection() { m_items.reserve(256); }

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Entry 1..Count(); ERangeError outside.
    T Items(int32_t index) const
    {
        detail::CheckSimpleCollectionIndex(index, m_items.size());
        return m_items[static_cast<size_t>(index) - 1];
    }

    void Clear() { m_items.clear(); }
    void Add(T value)
    {
        detail::CheckSimpleCollectionRoom(m_items.size());
        m_items.push_back(value);
    }
    bool Contains(T value) const { return std::find(m_items.begin(), m_items.end(), value) != m_items.end(); }

private:
    std::vector<T> m_items;
};

class TSimpleByteCollection : public TSimpleCollection<uint8_t> {
public:
    void AddUnique(uint8_t b)
    {
        if (!Contains(b))
            Add(b);
    }
};

class TSimpleIntegerCollection : public TSimpleCollection<int32_t> {};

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

    // Appends at position Count() + 1. Inline: reading a full data file
    // adds some 18 million lap and sector times one by one.
    void Add(TIntObj item) { m_items.push_back(item); }
    void Add(int32_t value) { Add(TIntObj(value)); }
    // Room for n items in all, made at once.
    void Reserve(size_t n) { m_items.reserve(n); }
    // The item at 1-based index; ERangeError outside 1..Count().
    TIntObj& Get(int32_t index);
    const TIntObj& Get(int32_t index) const;
    // Items 1..Count() in a row, for a pass over all of them.
    const TIntObj* Items() const { return m_items.data(); }
    // Removes and frees every item; the list is empty afterwards.
    void FreeItems();

private:
    // Lap and sector times are the bulk of a full data file after the
    // stored sessions' competitors.
    std::vector<TIntObj, TBulkAllocator<TIntObj>> m_items;
};

} // namespace kv
