#include "model/FastLaps.h"

#include <algorithm>
#include <utility>

#include "core/BBuffer.h"
#include "core/Collections.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"

namespace kv {

// --- Records ---------------------------------------------------------------

TFastLapKey TFastLapKey::Of(const TFastLap& r)
{
    return {r.Type, r.Material, r.Lane};
}

TFastLapExactFilter TFastLapExactFilter::OfKey(const TFastLapKey& key)
{
    TFastLapExactFilter f;
    f.Type = key.Type;
    f.Material = key.Material;
    f.Lane = key.Lane;
    return f;
}

int32_t TFastLapContainer::Items(int32_t i) const
{
    if (i < 1 || i > Count())
        throw ERangeError("fast-lap container index");
    return m_items[static_cast<size_t>(i - 1)];
}

void TFastLapContainer::Add(int32_t index)
{
    m_items.push_back(index);
}

// --- Table -----------------------------------------------------------------

void TFastLaps::Init()
{
    m_records.clear();
    m_sorted = false;
    m_sortedButLast = false;
    Changed();
}

void TFastLaps::CheckIndex(int32_t i) const
{
    if (i < 1 || i > Count())
        throw ERangeError("fast-lap index");
}

const TFastLap& TFastLaps::Records(int32_t i) const
{
    CheckIndex(i);
    return m_records[static_cast<size_t>(i - 1)];
}

TFastLap& TFastLaps::Records(int32_t i)
{
    CheckIndex(i);
    m_sortedButLast = false;   // the caller may change a time
    Changed();
    return m_records[static_cast<size_t>(i - 1)];
}

bool TFastLaps::AddFastLap(const TFastLap& record, int32_t maxRecords)
{
    const int32_t limit = std::min(maxRecords, kMaxFastLapRecords);
    if (Count() >= limit) {
        if (!PruneFastLaps(TFastLapKey::Of(record), record.LapTime))
            return false;
        // Pruning deletes one record at least, but a table loaded above a
        // lowered maximum may still be full.
        if (Count() >= kMaxFastLapRecords)
            return false;
    }
    Append(record);
    return true;
}

bool TFastLaps::AddFastLap(const TFastLap& record)
{
    return AddFastLap(record, KVGlobals().MaxNumFastLaps);
}

void TFastLaps::Append(const TFastLap& record)
{
    if (Count() >= kMaxFastLapRecords)
        throw ERangeError("fast-lap table full");
    TFastLap r = record;
    if (r.SplitCount > kMaxFastLapSplits)
        throw ERangeError("split count");
    for (int k = r.SplitCount; k < kMaxFastLapSplits; ++k)
        r.Splits[static_cast<size_t>(k)] = 0;
    m_sortedButLast = m_sorted || m_records.empty();
    m_records.push_back(r);
    m_sorted = false;
    Changed();
}

void TFastLaps::Sort()
{
    if (m_sorted)
        return;
    Changed();
    // Usually only the newest records are out of order; the passes over
    // the ordered front change nothing and are left out.
    const int count = Count();
    if (m_sortedButLast && count >= 2) {
        PlaceLastRecord();
        m_sorted = true;
        m_sortedButLast = false;
        return;
    }
    int prefix = count > 0 ? 1 : 0;
    while (prefix < count && m_records[static_cast<size_t>(prefix - 1)].LapTime <=
                                 m_records[static_cast<size_t>(prefix)].LapTime)
        ++prefix;
    auto& r = m_records;
    m_sortedButLast = false;
    if (prefix == count - 1) {
        PlaceLastRecord();
        m_sorted = true;
        return;
    }
    const auto at = [](int i) { return static_cast<size_t>(i - 1); };
    ExchangeSortFromSortedPrefix(
        count, prefix, [&](int i, int j) { return r[at(i)].LapTime > r[at(j)].LapTime; },
        [&](int i, int j) { std::swap(r[at(i)], r[at(j)]); });
    m_sorted = true;
}

namespace {

// The end of the run of `time` that starts at `head` (whose record may
// already have been replaced) and goes on at head + 1: doubling steps, then
// a binary search, so a long run costs its logarithm.
template <typename Records>
size_t RunEnd(const Records& records, size_t head, size_t end, int32_t time)
{
    size_t step = 2;
    while (head + step < end && records[head + step].LapTime == time)
        step *= 2;
    const auto byTime = [](int32_t t, const TFastLap& r) { return t < r.LapTime; };
    const auto first = records.begin() + static_cast<std::ptrdiff_t>(head + step / 2 + 1);
    const auto last = records.begin() + static_cast<std::ptrdiff_t>(std::min(head + step, end));
    return static_cast<size_t>(std::upper_bound(first, last, time, byTime) - records.begin());
}

} // namespace

void TFastLaps::PlaceLastRecord()
{
    // What the exchange sort does with one record out of order at the end:
    // each pass compares its place with the record held at the end. The
    // first time greater than the new one takes its place the new record;
    // from there on the end holds the first record of a run of equal
    // times, which changes places only with the next greater time. So the
    // new record goes before the first greater time, and every run of
    // equal times behind it has its first record moved to its end.
    // Within a run only that first record moves: the new record takes the
    // place of the first run's head, that head the place of the next run's
    // head, and so on to the end. A stretch of runs of one record each is
    // one move up by one place; a longer run costs one move and a search.
    auto& r = m_records;
    const size_t last = r.size() - 1;
    const auto byTime = [](int32_t t, const TFastLap& x) { return t < x.LapTime; };
    size_t pos = static_cast<size_t>(
        std::upper_bound(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(last), r[last].LapTime, byTime) -
        r.begin());
    if (pos == last)
        return;
    TFastLap carry = r[last];
    for (;;) {
        // pos is the head of a run; single records up to the next longer run.
        size_t head = pos;
        while (head < last && (head + 1 == last || r[head].LapTime != r[head + 1].LapTime))
            ++head;
        const auto at = [&r](size_t i) { return r.begin() + static_cast<std::ptrdiff_t>(i); };
        if (head == last) {
            std::move_backward(at(pos), at(last), at(last + 1));
            r[pos] = carry;
            return;
        }
        TFastLap next = r[head];
        std::move_backward(at(pos), at(head), at(head + 1));
        r[pos] = carry;
        carry = next;
        pos = RunEnd(r, head, last, carry.LapTime);
        if (pos == last) {
            r[last] = carry;
            return;
        }
    }
}

void TFastLaps::Delete(int32_t i)
{
    CheckIndex(i);
    m_records.erase(m_records.begin() + (i - 1));
    Changed();
}

void TFastLaps::Clear()
{
    m_records.clear();
    Changed();
}

void TFastLaps::DeleteMaterial(TMasterDataKind kind, int k)
{
    // Walking down, as deleting one by one would; removing in one pass.
    std::erase_if(m_records, [kind, k](const TFastLap& r) { return r.Material.Of(kind) == k; });
    Changed();
    for (TFastLap& r : m_records)
        DeleteReference(r.Material.Of(kind), k);
}

void TFastLaps::SwapMaterial(TMasterDataKind kind, int a, int b)
{
    for (TFastLap& r : m_records)
        ExchangeReference(r.Material.Of(kind), a, b);
    Changed();
}

void TFastLaps::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    for (TFastLap& r : m_records) {
        uint8_t& v = r.Material.Of(kind);
        v = newIndexOf[v];
    }
    Changed();
}

void TFastLaps::DeleteLane(int lane)
{
    std::erase_if(m_records, [lane](const TFastLap& r) { return r.Lane == lane; });
    Changed();
}

void TFastLaps::ChangeAll(int32_t car, int32_t driver, int32_t magnet, int32_t weight, int32_t voltage,
                          int32_t tyres, int32_t controller, int32_t gear, int32_t lane)
{
    const auto set = [](uint8_t& field, int32_t value) {
        if (value > 0)
            field = static_cast<uint8_t>(value);
    };
    for (TFastLap& r : m_records) {
        set(r.Material.Car, car);
        set(r.Material.Driver, driver);
        set(r.Material.Magnet, magnet);
        set(r.Material.Weight, weight);
        set(r.Material.Voltage, voltage);
        set(r.Material.Tyre, tyres);
        set(r.Material.Controller, controller);
        set(r.Material.Gear, gear);
        set(r.Lane, lane);
    }
    Changed();
}

int32_t TFastLaps::GetBestLapTime() const
{
    return m_records.empty() ? 0 : m_records.front().LapTime;
}

int32_t TFastLaps::GetBestAverageTime() const
{
    for (const TFastLap& r : m_records)
        if (r.Type == kFastLapAverage)
            return r.LapTime;
    return 0;
}

// --- Filters ---------------------------------------------------------------

namespace {

bool TypeAndLapsPass(const TFastLap& r, uint8_t type, int32_t relation, int32_t value)
{
    if (type != kFastLapAnyType && r.Type != type)
        return false;
    if (type != kFastLapAverage)
        return true;
    switch (relation) {
    case kLapsAny: return true;
    case kLapsAtMost: return r.Laps <= value;
    case kLapsEqual: return r.Laps == value;
    case kLapsAtLeast: return r.Laps >= value;
    default: return false;
    }
}

// A criterion that was not given passes everything.
bool ListPasses(const TSimpleByteCollection* list, uint8_t v)
{
    return list == nullptr || list->Contains(0) || list->Contains(v);
}

bool ListPasses(const TSimpleIntegerCollection* list, int32_t v)
{
    return list == nullptr || list->Contains(0) || list->Contains(v);
}

bool ListFilterPasses(const TFastLap& r, const TFastLapListFilter& f)
{
    return TypeAndLapsPass(r, f.Type, f.LapsRelation, f.LapsValue) && ListPasses(f.Mode, r.Mode) &&
           ListPasses(f.Date, r.Date) && ListPasses(f.Car, r.Material.Car) && ListPasses(f.Driver, r.Material.Driver) &&
           ListPasses(f.Magnet, r.Material.Magnet) && ListPasses(f.Weight, r.Material.Weight) &&
           ListPasses(f.Voltage, r.Material.Voltage) && ListPasses(f.Tyre, r.Material.Tyre) &&
           ListPasses(f.Controller, r.Material.Controller) && ListPasses(f.Gear, r.Material.Gear) &&
           ListPasses(f.Lane, r.Lane);
}

bool ValuePasses(uint8_t wanted, uint8_t v)
{
    return wanted == 0 || wanted == v;
}

bool ExactFilterPasses(const TFastLap& r, const TFastLapExactFilter& f)
{
    return TypeAndLapsPass(r, f.Type, f.LapsRelation, f.LapsValue) && ValuePasses(f.Mode, r.Mode) &&
           ValuePasses(f.Material.Car, r.Material.Car) && ValuePasses(f.Material.Driver, r.Material.Driver) &&
           ValuePasses(f.Material.Magnet, r.Material.Magnet) && ValuePasses(f.Material.Weight, r.Material.Weight) &&
           ValuePasses(f.Material.Voltage, r.Material.Voltage) && ValuePasses(f.Material.Tyre, r.Material.Tyre) &&
           ValuePasses(f.Material.Controller, r.Material.Controller) && ValuePasses(f.Material.Gear, r.Material.Gear) &&
           ValuePasses(f.Lane, r.Lane);
}

} // namespace

int32_t TFastLaps::FindNext(int32_t& cursor, const TFastLapListFilter& f) const
{
    for (cursor = std::max(cursor, 0) + 1; cursor <= Count(); ++cursor)
        if (ListFilterPasses(m_records[static_cast<size_t>(cursor - 1)], f))
            return cursor;
    return 0;
}

TFastLapContainer TFastLaps::Filter(const TFastLapListFilter& f) const
{
    TFastLapContainer c;
    for (int32_t i = 1; i <= Count(); ++i)
        if (ListFilterPasses(m_records[static_cast<size_t>(i - 1)], f))
            c.Add(i);
    return c;
}

int32_t TFastLaps::FindNextExact(int32_t& cursor, const TFastLapExactFilter& f) const
{
    for (cursor = std::max(cursor, 0) + 1; cursor <= Count(); ++cursor)
        if (ExactFilterPasses(m_records[static_cast<size_t>(cursor - 1)], f))
            return cursor;
    return 0;
}

int32_t TFastLaps::FindPrevExact(int32_t& cursor, const TFastLapExactFilter& f) const
{
    for (cursor = std::min(cursor, Count() + 1) - 1; cursor >= 1; --cursor)
        if (ExactFilterPasses(m_records[static_cast<size_t>(cursor - 1)], f))
            return cursor;
    return 0;
}

// --- Pruning ---------------------------------------------------------------

namespace {

// Counts the records of each set-up in one pass. An open-addressed table
// kept between calls; a generation stamp empties it without clearing.
class TGroupCounter {
public:
    // Adds one record of the key; true when the key is new in this round.
    bool Add(const TFastLapKey& key)
    {
        const uint64_t material = Pack(key);
        const uint16_t typeLane = static_cast<uint16_t>(key.Type << 8 | key.Lane);
        size_t slot = Hash(material, typeLane) & kMask;
        for (;;) {
            Entry& e = m_entries[slot];
            if (e.generation != m_generation) {
                e = {material, typeLane, 1, m_generation};
                return true;
            }
            if (e.material == material && e.typeLane == typeLane) {
                ++e.size;
                return false;
            }
            slot = (slot + 1) & kMask;
        }
    }
    int32_t Size(const TFastLapKey& key) const
    {
        const uint64_t material = Pack(key);
        const uint16_t typeLane = static_cast<uint16_t>(key.Type << 8 | key.Lane);
        for (size_t slot = Hash(material, typeLane) & kMask;; slot = (slot + 1) & kMask) {
            const Entry& e = m_entries[slot];
            if (e.generation != m_generation)
                return 0;
            if (e.material == material && e.typeLane == typeLane)
                return e.size;
        }
    }
    void NextRound()
    {
        if (++m_generation == 0) {   // wrapped: stamps of old rounds could match again
            for (Entry& e : m_entries)
                e.generation = 0;
            m_generation = 1;
        }
    }

private:
    static constexpr size_t kSlots = 4096;   // more than twice the largest table
    static constexpr size_t kMask = kSlots - 1;
    static_assert(kSlots >= 2 * static_cast<size_t>(kMaxFastLapRecords));

    struct Entry {
        uint64_t material = 0;
        uint16_t typeLane = 0;
        int32_t size = 0;
        uint32_t generation = 0;
    };

    static uint64_t Pack(const TFastLapKey& k)
    {
        uint64_t m = 0;
        for (uint8_t v : {k.Material.Car, k.Material.Driver, k.Material.Magnet, k.Material.Weight, k.Material.Voltage,
                          k.Material.Tyre, k.Material.Controller, k.Material.Gear})
            m = m << 8 | v;
        return m;
    }
    static size_t Hash(uint64_t material, uint16_t typeLane)
    {
        uint64_t h = (material ^ (uint64_t{typeLane} << 48) ^ typeLane) * 0x9E3779B97F4A7C15ULL;
        return static_cast<size_t>(h >> 40);
    }

    std::vector<Entry> m_entries = std::vector<Entry>(kSlots);
    uint32_t m_generation = 1;
};

} // namespace

bool TFastLaps::PruneFastLaps(const TFastLapKey& newKey, int32_t newLapTime)
{
    Sort();
    if (m_records.empty())
        return false;

    if (!m_pruned.Valid) {
        // Groups in the order they open; the first of the largest wins.
        static thread_local TGroupCounter groups;
        groups.NextRound();
        std::vector<TFastLapKey> opened;
        for (const TFastLap& r : m_records) {
            const TFastLapKey key = TFastLapKey::Of(r);
            if (groups.Add(key))
                opened.push_back(key);
        }
        TFastLapKey winner = opened.front();
        int32_t largest = groups.Size(winner);
        for (const TFastLapKey& key : opened) {
            const int32_t size = groups.Size(key);
            if (size > largest) {
                largest = size;
                winner = key;
            }
        }
        // The search treats a 0 in the winning key as "any", so a set-up
        // with an unknown material also thins its neighbours.
        const TFastLapExactFilter criteria = TFastLapExactFilter::OfKey(winner);
        const int32_t steps = std::max(largest / 2, 1);
        m_pruned.Found.clear();
        m_pruned.SlowestSoFar.clear();
        int32_t cursor = Count() + 1;
        for (int32_t step = 0; step < steps; ++step) {
            const int32_t found = FindPrevExact(cursor, criteria);
            if (found == 0)
                break;
            const int32_t time = m_records[static_cast<size_t>(found - 1)].LapTime;
            m_pruned.Found.push_back(found);
            m_pruned.SlowestSoFar.push_back(step == 0 ? time : std::max(time, m_pruned.SlowestSoFar.back()));
        }
        m_pruned.Winner = winner;
        m_pruned.Valid = true;
    }

    std::vector<int32_t> doomed;
    if (m_pruned.Winner == newKey) {
        // Only a slower record may go: the first found one slower than the
        // new lap, which is where the slowest so far first exceeds it.
        const auto& slowest = m_pruned.SlowestSoFar;
        const auto first = std::upper_bound(slowest.begin(), slowest.end(), newLapTime);
        if (first != slowest.end())
            doomed.push_back(m_pruned.Found[static_cast<size_t>(first - slowest.begin())]);
    } else {
        doomed = m_pruned.Found;
    }
    if (doomed.empty())
        return false;
    // Found walking down, so deleting them together equals deleting one by one.
    std::vector<bool> gone(m_records.size(), false);
    for (int32_t i : doomed)
        gone[static_cast<size_t>(i - 1)] = true;
    size_t out = 0;
    for (size_t in = 0; in < m_records.size(); ++in)
        if (!gone[in])
            m_records[out++] = m_records[in];
    m_records.resize(out);
    Changed();
    return true;
}

void TFastLaps::TrimToMaximum(int32_t newMaximum)
{
    if (Count() < newMaximum)
        return;
    int32_t averages = 0;
    for (const TFastLap& r : m_records)
        if (r.Type == kFastLapAverage)
            ++averages;
    const int32_t target = averages + std::max(newMaximum - averages, 10);
    for (int32_t i = Count(); i >= 1 && Count() > target; --i)
        if (m_records[static_cast<size_t>(i - 1)].Type == kFastLapSingle)
            m_records.erase(m_records.begin() + (i - 1));
    Changed();
}

// --- Record stream ---------------------------------------------------------

void TFastLaps::Save(TBBuffer& b) const
{
    b.WriteInteger(Count());
    for (const TFastLap& r : m_records) {
        b.WriteByte(r.Type);
        b.WriteByte(r.Mode);
        b.WriteInteger(r.Laps);
        b.WriteInteger(r.Date);
        b.WriteInteger(r.LapTime);
        b.WriteByte(r.Material.Car);
        b.WriteByte(r.Material.Driver);
        b.WriteByte(r.Material.Magnet);
        b.WriteByte(r.Material.Weight);
        b.WriteByte(r.Material.Voltage);
        b.WriteByte(r.Material.Tyre);
        b.WriteByte(r.Material.Controller);
        b.WriteByte(r.Material.Gear);
        b.WriteByte(r.Lane);
        b.WriteByte(r.SplitCount);
        for (int k = 0; k < r.SplitCount; ++k)
            b.WriteInteger(r.Splits[static_cast<size_t>(k)]);
    }
}

void TFastLaps::Load(TBBuffer& b)
{
    LoadRecords(b, true);
}

void TFastLaps::LoadNoSectors(TBBuffer& b)
{
    LoadRecords(b, false);
}

void TFastLaps::LoadRecords(TBBuffer& b, bool withSplits)
{
    int32_t count = b.ReadInteger();
    if (count < 0)
        count = 0;
    if (count > kMaxFastLapRecords)
        throw EReadError("fast-lap count " + std::to_string(count));
    // Reserved, not sized: each record is written once, as it is read,
    // rather than cleared first and then overwritten.
    TRecords fresh;
    fresh.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        TFastLap r;
        r.Type = b.ReadByte();
        r.Mode = b.ReadByte();
        r.Laps = b.ReadInteger();
        r.Date = b.ReadInteger();
        r.LapTime = b.ReadInteger();
        r.Material.Car = b.ReadByte();
        r.Material.Driver = b.ReadByte();
        r.Material.Magnet = b.ReadByte();
        r.Material.Weight = b.ReadByte();
        r.Material.Voltage = b.ReadByte();
        r.Material.Tyre = b.ReadByte();
        r.Material.Controller = b.ReadByte();
        r.Material.Gear = b.ReadByte();
        r.Lane = b.ReadByte();
        if (withSplits) {
            r.SplitCount = b.ReadByte();
            if (r.SplitCount > kMaxFastLapSplits)
                throw EReadError("fast-lap split count " + std::to_string(r.SplitCount));
            for (int k = 0; k < r.SplitCount; ++k)
                r.Splits[static_cast<size_t>(k)] = b.ReadInteger();
        }
        fresh.push_back(r);
    }
    m_records = std::move(fresh);
    m_sorted = true;
    m_sortedButLast = false;
    Changed();
}

} // namespace kv
