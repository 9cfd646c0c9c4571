#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Errors.h"

namespace kv {

// The exchange sort of every table whose order becomes stored positions.
// Positions are 1..count. For i from 1 to count-1 and j from count down to
// i+1, the entries now at i and j are exchanged when greater(i, j) holds.
// The exact sequence matters: it decides where equal keys end up, and other
// records follow it through their references. `exchange` must swap what
// `greater` looks at.
template <typename Greater, typename Exchange>
void ExchangeSort(int count, Greater&& greater, Exchange&& exchange)
{
    for (int i = 1; i <= count - 1; ++i)
        for (int j = count; j >= i + 1; --j)
            if (greater(i, j))
                exchange(i, j);
}

// Renumbering table for one-byte references: entry v is the new value of a
// reference that held v. Values outside the table's positions (0 among them)
// map to themselves, so a holder can apply it to any byte without checks.
using TByteIndexMap = std::array<uint8_t, 256>;

// A stored reference follows its record when two positions are exchanged.
inline void ExchangeReference(uint8_t& ref, int a, int b)
{
    if (ref == a)
        ref = static_cast<uint8_t>(b);
    else if (ref == b)
        ref = static_cast<uint8_t>(a);
}

// A stored reference above a deleted position drops by one. True when it
// named the deleted record itself, which each holder treats its own way.
inline bool DeleteReference(uint8_t& ref, int deleted)
{
    if (ref == deleted)
        return true;
    if (ref > deleted)
        --ref;
    return false;
}

// Replays a sequence of exchanges on positions 1..count, so that the holders
// of references can be renumbered once instead of once per exchange. A
// reference that held `old` must end up as NewIndexOf(old): exactly what the
// exchanges applied one by one would have made of it.
class TIndexPermutation {
public:
    explicit TIndexPermutation(int count)
        : m_newOf(static_cast<size_t>(count) + 1), m_oldAt(static_cast<size_t>(count) + 1)
    {
        for (int k = 0; k <= count; ++k)
            m_newOf[static_cast<size_t>(k)] = m_oldAt[static_cast<size_t>(k)] = k;
    }

    int Count() const { return static_cast<int>(m_newOf.size()) - 1; }

    void Exchange(int i, int j)
    {
        Check(i);
        Check(j);
        std::swap(m_oldAt[static_cast<size_t>(i)], m_oldAt[static_cast<size_t>(j)]);
        m_newOf[static_cast<size_t>(m_oldAt[static_cast<size_t>(i)])] = i;
        m_newOf[static_cast<size_t>(m_oldAt[static_cast<size_t>(j)])] = j;
        ++m_exchanges;
    }

    // Where the entry that was at `old` is now.
    int NewIndexOf(int old) const
    {
        Check(old);
        return m_newOf[static_cast<size_t>(old)];
    }
    // Which entry (by its old position) is now at `position`.
    int OldIndexAt(int position) const
    {
        Check(position);
        return m_oldAt[static_cast<size_t>(position)];
    }

    int ExchangeCount() const { return m_exchanges; }
    bool IsIdentity() const
    {
        for (size_t k = 0; k < m_newOf.size(); ++k)
            if (m_newOf[k] != static_cast<int>(k))
                return false;
        return true;
    }

    // For one-byte references; positions above 255 can't be held in a byte.
    TByteIndexMap ByteMap() const
    {
        TByteIndexMap map{};
        for (int v = 0; v < 256; ++v)
            map[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
        for (int k = 1; k <= Count() && k < 256; ++k)
            map[static_cast<size_t>(k)] = static_cast<uint8_t>(m_newOf[static_cast<size_t>(k)]);
        return map;
    }

private:
    void Check(int k) const
    {
        if (k < 0 || k > Count())
            throw ERangeError("permutation index");
    }

    std::vector<int> m_newOf;
    std::vector<int> m_oldAt;
    int m_exchanges = 0;
};

} // namespace kv
