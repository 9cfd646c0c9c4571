#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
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

// Where ExchangeSort (exchanging when key[i] > key[j]) puts keys[0..count-1],
// without its count^2 / 2 comparisons: for each final position p (entry
// p - 1), the 1-based position the entry came from.
//
// Equal keys do not keep their order, so a plain stable sort will not do.
// Follow one key value v and colour every entry smaller (<), equal (=) or
// greater (>). A pass starting at i carries the entry at i to the right
// and, scanning from the end, exchanges it with every entry smaller than
// all it has met; the entries of value v move only as follows, which
// depends on the colours alone:
//  - while smaller entries remain right of i (passes i < lo, lo the first
//    final place of v), each pass on an = or > entry takes the rightmost
//    remaining <-entry; pass i on an =-entry moves it there, and pass i on
//    a >-entry moves the rightmost =-entry there when that lies further
//    right. A pass on a <-entry moves no v. The colour pass i meets is the
//    entry's first colour: nothing has moved into place i yet.
//  - from lo on, the entry at i stays when it is a v, otherwise the
//    rightmost v comes to i.
// So the v-entries right of every remaining <-entry form a queue ordered
// right to left: the k-th pass on an = or > entry takes the k-th <-entry
// from the right, q(k); an =-pass appends its entry (now at q(k)); a >-pass
// moves the queue's first entry to the back (to q(k)); a v further left
// joins the back once q(k) has passed it. Runs of >-passes are one
// rotation each, and counting < entries left of a place is a Fenwick
// tree over places with the smaller values inserted: O(n log n) in all,
// plus the rotations, which grow only with the sizes of large tie classes.
template <typename Key>
std::vector<int32_t> FastExchangeSortOrder(const Key* keys, int32_t count)
{
    const int32_t n = std::max<int32_t>(count, 0);
    std::vector<int32_t> origin(static_cast<size_t>(n));
    std::vector<int32_t> byKey(static_cast<size_t>(n));
    for (int32_t p = 0; p < n; ++p)
        byKey[static_cast<size_t>(p)] = p + 1;
    const auto keyAt = [&](int32_t pos) -> const Key& { return keys[static_cast<size_t>(pos - 1)]; };
    std::stable_sort(byKey.begin(), byKey.end(), [&](int32_t a, int32_t b) { return keyAt(a) < keyAt(b); });

    // Places holding a smaller key than the class at hand.
    std::vector<int32_t> tree(static_cast<size_t>(n) + 1, 0);
    int32_t smallerCount = 0;
    const auto insert = [&](int32_t pos) {
        for (; pos <= n; pos += pos & -pos)
            ++tree[static_cast<size_t>(pos)];
        ++smallerCount;
    };
    const auto smallerUpTo = [&](int32_t pos) {
        int32_t c = 0;
        for (; pos > 0; pos -= pos & -pos)
            c += tree[static_cast<size_t>(pos)];
        return c;
    };
    int32_t topBit = 1;
    while (topBit * 2 <= n)
        topBit *= 2;
    // The k-th smaller place from the right.
    const auto fromRight = [&](int32_t k) {
        int32_t rank = smallerCount - k + 1;   // 1-based from the left
        int32_t pos = 0;
        for (int32_t step = topBit; step > 0; step /= 2) {
            const int32_t next = pos + step;
            if (next <= n && tree[static_cast<size_t>(next)] < rank) {
                pos = next;
                rank -= tree[static_cast<size_t>(next)];
            }
        }
        return pos + 1;
    };

    struct Event {
        int32_t pass;   // the pass it follows (a join) or is (an =-pass)
        bool join;
        int32_t place;
    };
    // Places given to the queue, in order: one place, or the places
    // q(from)..q(to) of a run of passes.
    struct Push {
        int32_t place;   // 0 for a run
        int32_t from;
        int32_t to;
    };
    std::vector<Event> events;
    std::vector<Push> pushes;
    std::deque<int32_t> queue;
    std::vector<int32_t> ids, places;

    for (int32_t first = 0; first < n;) {
        int32_t last = first + 1;
        while (last < n && !(keyAt(byKey[static_cast<size_t>(first)]) < keyAt(byKey[static_cast<size_t>(last)])))
            ++last;
        const int32_t size = last - first;
        const int32_t lo = first + 1;
        if (size == 1) {
            origin[static_cast<size_t>(first)] = byKey[static_cast<size_t>(first)];
        } else {
            const int32_t passes = smallerCount - smallerUpTo(lo - 1);
            events.clear();
            for (int32_t e = first; e < last; ++e) {
                const int32_t p = byKey[static_cast<size_t>(e)];
                if (p < lo)
                    events.push_back({p - smallerUpTo(p), false, p});
                else
                    events.push_back({smallerCount - smallerUpTo(p), true, p});
            }
            std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
                if (a.pass != b.pass)
                    return a.pass < b.pass;
                if (a.join != b.join)
                    return !a.join;
                return a.place > b.place;
            });
            queue.clear();
            pushes.clear();
            int32_t done = 0;
            // The >-passes done + 1 .. upTo: one turn of the queue each.
            const auto rotateTo = [&](int32_t upTo) {
                const int32_t runs = upTo - done;
                done = upTo;
                const auto t = static_cast<int32_t>(queue.size());
                if (runs <= 0 || t == 0)
                    return;
                pushes.push_back({0, upTo - runs + 1, upTo});
                const int32_t s = runs % t;
                if (s <= t - s) {
                    for (int32_t k = 0; k < s; ++k) {
                        queue.push_back(queue.front());
                        queue.pop_front();
                    }
                } else {
                    for (int32_t k = 0; k < t - s; ++k) {
                        queue.push_front(queue.back());
                        queue.pop_back();
                    }
                }
            };
            for (const Event& e : events) {
                if (e.join) {
                    rotateTo(e.pass);
                    pushes.push_back({e.place, 0, 0});
                } else {
                    rotateTo(e.pass - 1);
                    done = e.pass;
                    pushes.push_back({0, e.pass, e.pass});
                }
                queue.push_back(e.place);
            }
            rotateTo(passes);

            // The queue's places are the last `size` places given to it.
            ids.assign(queue.begin(), queue.end());
            places.assign(static_cast<size_t>(size), 0);
            int32_t fill = size;
            for (auto it = pushes.rbegin(); it != pushes.rend() && fill > 0; ++it) {
                if (it->place != 0) {
                    places[static_cast<size_t>(--fill)] = it->place;
                    continue;
                }
                for (int32_t k = it->to; k >= it->from && fill > 0; --k)
                    places[static_cast<size_t>(--fill)] = fromRight(k);
            }
            // From lo on: a v at i stays, otherwise the rightmost comes.
            size_t front = 0, back = static_cast<size_t>(size);
            for (int32_t i = lo; i < lo + size; ++i) {
                if (places[back - 1] == i)
                    origin[static_cast<size_t>(i - 1)] = ids[--back];
                else
                    origin[static_cast<size_t>(i - 1)] = ids[front++];
            }
        }
        for (int32_t e = first; e < last; ++e)
            insert(byKey[static_cast<size_t>(e)]);
        first = last;
    }
    return origin;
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
