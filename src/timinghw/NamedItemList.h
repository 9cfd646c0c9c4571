#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BBuffer.h"

namespace kv {

// ERangeError unless low <= value <= high; `what` names the value.
void CheckRange(int value, int low, int high, const char* what);

// Element 1..size of a fixed table, range-checked.
template <typename Table>
auto& ItemAt(Table& table, int index, const char* what)
{
    CheckRange(index, 1, static_cast<int>(table.size()), what);
    return table[static_cast<size_t>(index - 1)];
}

// The named entries of a program-wide list of the timing hardware
// (output configurations, sound patterns): positions 1..Count, at most
// Capacity, one of them current (0 only while the list is empty).
template <typename T, int Capacity>
class TNamedItemList {
public:
    static constexpr int kCapacity = Capacity;

    explicit TNamedItemList(const char* what) : m_what(what) {}

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Full() const { return Count() >= Capacity; }
    const T& Item(int index) const { return ItemAt(m_items, index, m_what); }
    T& Item(int index) { return ItemAt(m_items, index, m_what); }
    int Current() const { return m_current; }
    // ERangeError outside 1..Count.
    void SetCurrent(int index)
    {
        CheckRange(index, 1, Count(), m_what);
        m_current = index;
    }

    // A new last entry; the caller checks Full first.
    T& Append() { return m_items.emplace_back(); }
    // The entries after it move down; the current index stays.
    void Delete(int index)
    {
        CheckRange(index, 1, Count(), m_what);
        m_items.erase(m_items.begin() + (index - 1));
    }
    void Clear()
    {
        m_items.clear();
        m_current = 0;
    }
    void GetNames(std::vector<std::string>& list) const
    {
        for (const T& item : m_items)
            list.push_back(item.Name);
    }

    // The section frame: Count and Current (bytes), then the entries.
    template <typename Save>
    void SaveSection(TBBuffer& b, Save save) const
    {
        b.WriteByte(static_cast<uint8_t>(Count()));
        b.WriteByte(static_cast<uint8_t>(m_current));
        for (const T& item : m_items)
            save(item, b);
    }
    // Reads the frame into fresh entries and keeps the list usable:
    // entries beyond Capacity are read and dropped, none gives
    // `makeDefault(entry)`, Current is kept within 1..Count.
    template <typename Read, typename MakeDefault>
    void LoadSection(TBBuffer& b, Read read, MakeDefault makeDefault)
    {
        const int count = b.ReadByte();
        const int current = b.ReadByte();
        std::vector<T> items;
        for (int i = 0; i < count; ++i) {
            T item;
            read(item, b);
            if (i < Capacity)
                items.push_back(std::move(item));
        }
        if (items.empty())
            makeDefault(items.emplace_back());
        m_items = std::move(items);
        m_current = std::clamp(current, 1, Count());
    }

    bool operator==(const TNamedItemList& o) const { return m_items == o.m_items && m_current == o.m_current; }

private:
    const char* m_what;
    std::vector<T> m_items;   // position k at [k - 1]
    int m_current = 0;
};

} // namespace kv
