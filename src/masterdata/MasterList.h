#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/ExchangeSort.h"
#include "core/TypedNames.h"
#include "core/Win1252.h"

namespace kv {

// Shows a refusal of a master-data table: the keyed text as an error with
// the OK button only.
void ShowRefusal(std::string_view group, std::string_view key);


// How a sort passes its exchanges on: as one renumbering table before the
// records move (the normal way, one pass over the references), or each
// exchange as it is made, before the two records change places. Both give
// the same references.
enum class TFixUpMode { IndexMap, EachExchange };

class TMasterListBase {
public:
    virtual ~TMasterListBase() = default;
    virtual int GetCount() const = 0;
};

// A fixed table of records in positions 1..Count, sorted by the record's key
// with the exchange sort; position 0 holds the built-in entry (a missing
// choice), which is never saved, loaded, sorted, deleted or listed. Other
// records hold one-byte positions into the table, so every delete and every
// exchange is reported to them before the table changes.
//
// TRecord provides kCapacity, kHasDefault, kKeepsOneRecord, SortKey(),
// NameMissing(), SameKey(), DisplayText(), SaveToBuffer(), LoadFromBuffer()
// and, with a default flag, IsDefault()/SetDefault().
template <class TRecord>
class TMasterList : public TMasterListBase {
public:
    static constexpr int kCapacity = TRecord::kCapacity;

    explicit TMasterList(TRecord entry0) { m_items.push_back(std::move(entry0)); }
    TMasterList(const TMasterList&) = delete;
    TMasterList& operator=(const TMasterList&) = delete;

    int Count() const { return static_cast<int>(m_items.size()) - 1; }
    int GetCount() const override { return Count(); }

    // Positions 0..Count; anything else is a range error.
    const TRecord& Items(int index) const { return m_items[Checked(index, 0)]; }
    TRecord& Items(int index) { return m_items[Checked(index, 0)]; }

    // Removes record `index` after reporting it. The last record is kept
    // ("OneRec") where the table must not become empty.
    bool Delete(int index)
    {
        if constexpr (TRecord::kKeepsOneRecord) {
            if (Count() <= 1) {
                ShowRefusal("Cars", "OneRec");
                return false;
            }
        }
        const size_t at = Checked(index, 1);
        ReportDeleted(index);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    // The exchange sort by the record's key; equal keys are never exchanged.
    void Sort()
    {
        const int n = Count();
        if (n < 2)
            return;
        using Key = decltype(m_items[0].SortKey());
        std::vector<Key> keys;
        keys.reserve(m_items.size());
        for (const TRecord& r : m_items)
            keys.push_back(r.SortKey());
        TIndexPermutation perm(n);
        const bool eachExchange = m_fixUpMode == TFixUpMode::EachExchange;
        ExchangeSort(
            n, [&](int i, int j) { return keys[static_cast<size_t>(j)] < keys[static_cast<size_t>(i)]; },
            [&](int i, int j) {
                if (eachExchange) {
                    ReportExchange(i, j);
                    std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(j)]);
                }
                std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
                perm.Exchange(i, j);
            });
        if (eachExchange || perm.ExchangeCount() == 0)
            return;
        // The records move only after every holder has renumbered.
        ReportIndexMap(perm.ByteMap());
        std::vector<TRecord> sorted;
        sorted.reserve(m_items.size());
        sorted.push_back(std::move(m_items[0]));
        for (int pos = 1; pos <= n; ++pos)
            sorted.push_back(std::move(m_items[static_cast<size_t>(perm.OldIndexAt(pos))]));
        m_items.swap(sorted);
    }

    void SetFixUpMode(TFixUpMode mode) { m_fixUpMode = mode; }

    // The first record with the default flag set; 1 when none is (or the
    // table has no flag, or is empty).
    int DefaultIndex() const
    {
        const int k = FirstDefault();
        return k != 0 ? k : 1;
    }

    // Exact, case-sensitive; 0 when no record shows that text.
    int FindByDisplayText(std::string_view text) const
    {
        return FindFirst([&](const TRecord& r) { return r.DisplayText() == text; });
    }

    // Maps a text a set-up screen stored back to a record.
    int FindOrDefault(std::string_view text) const
    {
        const int k = FindByDisplayText(text);
        return k != 0 ? k : DefaultIndex();
    }

    // Appends the display texts of records 1..Count: item k-1 is record k.
    void FillStrings(std::vector<std::string>& strings) const
    {
        for (int k = 1; k <= Count(); ++k)
            strings.push_back(m_items[static_cast<size_t>(k)].DisplayText());
    }

    void ClearOtherDefaults(int index)
    {
        if constexpr (TRecord::kHasDefault) {
            for (int k = 1; k <= Count(); ++k)
                if (k != index)
                    m_items[static_cast<size_t>(k)].SetDefault(false);
        }
    }

    // Gives record 1 the flag when no record carries it.
    void EnsureOneDefault()
    {
        if constexpr (TRecord::kHasDefault) {
            if (Count() > 0 && FirstDefault() == 0)
                m_items[1].SetDefault(true);
        }
    }

    // Section: Count (int32), then records 1..Count field by field.
    void SaveToBuffer(TBBuffer& b) const
    {
        b.WriteInteger(Count());
        for (int k = 1; k <= Count(); ++k)
            m_items[static_cast<size_t>(k)].SaveToBuffer(b);
    }

    // Reads a whole section before it replaces the records held, so a
    // damaged section leaves the table as it was. Does not sort.
    void LoadFromBuffer(TBBuffer& b)
    {
        const int32_t count = b.ReadInteger();
        if (count < 0 || count > kCapacity)
            throw EReadError("stored record count " + std::to_string(count) + " outside 0.." +
                             std::to_string(kCapacity));
        std::vector<TRecord> fresh;
        fresh.reserve(static_cast<size_t>(count) + 1);
        fresh.push_back(m_items[0]);
        for (int32_t k = 0; k < count; ++k) {
            TRecord r;
            r.LoadFromBuffer(b);
            fresh.push_back(std::move(r));
        }
        CheckLoaded(fresh);
        m_items.swap(fresh);
    }

    // Exchanges the records with those of another table of the kind; each
    // keeps its own entry 0 and its holders.
    void SwapRecords(TMasterList& other)
    {
        std::swap(m_items[0], other.m_items[0]);
        m_items.swap(other.m_items);
    }

protected:
    // The first of records 1..Count that `pred` holds for; 0 for none.
    template <class Pred>
    int FindFirst(Pred pred) const
    {
        for (int k = 1; k <= Count(); ++k)
            if (pred(m_items[static_cast<size_t>(k)]))
                return k;
        return 0;
    }

    // Checks in the order: full table, missing name, duplicate; the first
    // that fails is shown and nothing changes. Fields come cut to size.
    bool AddRecord(TRecord r)
    {
        if (Count() >= kCapacity) {
            ShowRefusal("Cars", "NoAddRecords");
            return false;
        }
        if (!CheckNameFree(r, 0))
            return false;
        m_items.push_back(std::move(r));
        if constexpr (TRecord::kHasDefault) {
            if (m_items.back().IsDefault())
                ClearOtherDefaults(Count());
        }
        Sort();
        return true;
    }

    // Sessions map stored names back to records, so a change may not empty
    // the name or take another record's: refused like an add.
    bool ChangeRecord(int index, TRecord r)
    {
        const size_t at = Checked(index, 1);
        if (!CheckNameFree(r, index))
            return false;
        m_items[at] = std::move(r);
        if constexpr (TRecord::kHasDefault) {
            if (m_items[at].IsDefault())
                ClearOtherDefaults(index);
            EnsureOneDefault();
        }
        Sort();
        return true;
    }

    bool CheckNameFree(const TRecord& r, int except) const
    {
        if (r.NameMissing()) {
            RefuseMissingName({});
            return false;
        }
        // A record that came with control characters from a file may keep them.
        const bool hadControls = except != 0 && HasControlCharacters(m_items[static_cast<size_t>(except)].DisplayText());
        if (!hadControls && RefuseControlCharacters(r.DisplayText()))
            return false;
        for (int k = 1; k <= Count(); ++k)
            if (k != except && m_items[static_cast<size_t>(k)].SameKey(r)) {
                ShowRefusal("Cars", "RecExists");
                return false;
            }
        return true;
    }

    size_t Checked(int index, int first) const
    {
        if (index < first || index > Count())
            throw ERangeError("record index " + std::to_string(index) + " outside " + std::to_string(first) +
                              ".." + std::to_string(Count()));
        return static_cast<size_t>(index);
    }

    // The holders of positions into this table.
    virtual void ReportDeleted(int index) = 0;
    virtual void ReportExchange(int i, int j) = 0;
    virtual void ReportIndexMap(const TByteIndexMap& newIndexOf) = 0;
    // Refuses a loaded section whose references don't fit (throws EReadError).
    virtual void CheckLoaded(const std::vector<TRecord>& /*fresh*/) const {}

    std::vector<TRecord> m_items;

private:
    // The first record with the default flag set; 0 when none is or the
    // table has no flag.
    int FirstDefault() const
    {
        if constexpr (TRecord::kHasDefault)
            return FindFirst([](const TRecord& r) { return r.IsDefault(); });
        return 0;
    }

    TFixUpMode m_fixUpMode = TFixUpMode::IndexMap;
};

} // namespace kv
