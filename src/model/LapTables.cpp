/*
 * Holds lap tables and keeps two lists of them for a track. A TLapTable carries descriptive
 * fields, a lap-time array and up to three sector arrays, all addressed 1-based. It answers min,
 * max and average lap queries and has a binary form written and read through TBBuffer. TLapTables
 * owns tables by unique_ptr in two lists: a stored list, the only one saved, and a shown list.
 * ShowStored and StoreShown copy tables between them. The Saved flag is kept only in memory: it is
 * set on loading and storing and drives HasUnsavedShown, and every load builds a fresh object that
 * replaces the target only after all reads succeed.
 */
#include "model/LapTables.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Byte capacities used for TBBuffer string writes and reads and for CutToCapacity; saving, loading
// and AddShown must agree per field or every later field shifts in the buffer.
constexpr size_t kVoltageCapacity = 10;
constexpr size_t kMaterialCapacity = 20;
constexpr size_t kTyreCapacity = 48;

} // namespace

void TLapTable::SetExtraCount(int n)
{
    // Any call, even with the current count, empties all three sector arrays, not only the ones
    // still in use; n of 0 leaves none in use.
    if (n < 0 || n > kMaxLapTableExtras)
        throw ERangeError("sector array count");
    for (TGenericDynamicArray& a : m_extras)
        a.FreeItems();
    m_extraCount = n;
}

void TLapTable::AddExtra(int k, int32_t v)
{
    if (k < 1 || k > m_extraCount)
        throw ERangeError("sector array");
    m_extras[static_cast<size_t>(k - 1)].Add(v);
}

const TGenericDynamicArray& TLapTable::Extra(int k) const
{
    if (k < 1 || k > m_extraCount)
        throw ERangeError("sector array");
    return m_extras[static_cast<size_t>(k - 1)];
}

int32_t TLapTable::GetExtra(int k, int32_t i) const
{
    return Extra(k).Get(i).Value;
}

int32_t TLapTable::ExtraLength(int k) const
{
    return Extra(k).Count();
}

int32_t TLapTable::MinLap() const
{
    // An empty table returns kNoMinLap, whereas MaxLap and AverageLap return 0, so callers test
    // LapCount before showing the minimum.
    int32_t m = kNoMinLap;
    for (int32_t i = 1; i <= LapCount(); ++i)
        m = std::min(m, GetLap(i));
    return m;
}

int32_t TLapTable::MaxLap() const
{
    int32_t m = 0;
    for (int32_t i = 1; i <= LapCount(); ++i)
        m = std::max(m, GetLap(i));
    return m;
}

int32_t TLapTable::AverageLap() const
{
    if (LapCount() == 0)
        return 0;
    // Summed in 64 bits: 1000 laps of 3,000,000 ms reach 3,000,000,000, past int32, yet the
    // quotient 3,000,000 fits.
    int64_t sum = 0;
    for (int32_t i = 1; i <= LapCount(); ++i)
        sum += GetLap(i);
    return static_cast<int32_t>(sum / LapCount());
}

std::string TLapTable::GetCaption() const
{
    // With lane 2, driver X and a Date whose text is D, the caption reads "2 X D".
    return std::to_string(Lane) + " " + Driver + " " + DayNumberToDateText(Date);
}

void TLapTable::Assign(const TLapTable& source)
{
    if (this == &source)
        return;
    Date = source.Date;
    Time = source.Time;
    Voltage = source.Voltage;
    Car = source.Car;
    Driver = source.Driver;
    Magnet = source.Magnet;
    Weight = source.Weight;
    Tyre = source.Tyre;
    Controller = source.Controller;
    Gear = source.Gear;
    Lane = source.Lane;
    Mode = source.Mode;
    StartTime = source.StartTime;
    m_laps = source.m_laps;
    m_extras = source.m_extras;
    m_extraCount = source.m_extraCount;
}

bool TLapTable::SameContent(const TLapTable& o) const
{
    // Saved is not compared, so a stored copy matches the shown table it came from.
    if (Date != o.Date || Time != o.Time || Voltage != o.Voltage || Car != o.Car || Driver != o.Driver ||
        Magnet != o.Magnet || Weight != o.Weight || Tyre != o.Tyre || Controller != o.Controller || Gear != o.Gear ||
        Lane != o.Lane || Mode != o.Mode || StartTime != o.StartTime || LapCount() != o.LapCount() ||
        m_extraCount != o.m_extraCount)
        return false;
    for (int32_t i = 1; i <= LapCount(); ++i)
        if (GetLap(i) != o.GetLap(i))
            return false;
    // Sector arrays may hold fewer or more values than laps, so lengths are compared before
    // values.
    for (int k = 1; k <= m_extraCount; ++k) {
        if (Extra(k).Count() != o.Extra(k).Count())
            return false;
        for (int32_t i = 1; i <= Extra(k).Count(); ++i)
            if (GetExtra(k, i) != o.GetExtra(k, i))
                return false;
    }
    return true;
}

void TLapTable::SaveToBuffer(TBBuffer& b) const
{
    b.WriteInteger(Date);
    b.WriteInteger(Time);
    b.WriteString(Voltage, kVoltageCapacity);
    b.WriteString(Car, kMaterialCapacity);
    b.WriteString(Driver, kMaterialCapacity);
    b.WriteString(Magnet, kMaterialCapacity);
    b.WriteString(Weight, kMaterialCapacity);
    b.WriteString(Tyre, kTyreCapacity);
    b.WriteString(Controller, kMaterialCapacity);
    b.WriteString(Gear, kMaterialCapacity);
    b.WriteByte(Lane);
    b.WriteByte(Mode);
    b.WriteInteger(StartTime);
    const int32_t n = LapCount();
    b.WriteInteger(n);
    const TIntObj* laps = m_laps.Items();
    b.WriteIntegers(n, [laps](int32_t i) { return laps[i].Value; });
    // Fits one byte because SetExtraCount keeps the count within 0..3.
    b.WriteByte(static_cast<uint8_t>(m_extraCount));
    // One value per lap in every sector array, as the reader expects.
    for (int k = 1; k <= m_extraCount; ++k) {
        const TIntObj* extra = Extra(k).Items();
        const int32_t have = Extra(k).Count();
        // Exactly n values per array: a short array is padded with 0 and values past lap n are
        // dropped, e.g. 5 laps with 3 sector times writes those 3 then two zeros.
        b.WriteIntegers(n, [extra, have](int32_t i) { return i < have ? extra[i].Value : 0; });
    }
}

void TLapTable::LoadFromBuffer(TBBuffer& b)
{
    Load(b, true);
}

void TLapTable::LoadFromBufferOld(TBBuffer& b)
{
    Load(b, false);
}

void TLapTable::Load(TBBuffer& b, bool withExtras)
{
    // Reading into a local table means a throw from the buffer leaves this table unchanged; only
    // the final move replaces it.
    TLapTable fresh;
    fresh.Date = b.ReadInteger();
    fresh.Time = b.ReadInteger();
    fresh.Voltage = b.ReadString(kVoltageCapacity);
    fresh.Car = b.ReadString(kMaterialCapacity);
    fresh.Driver = b.ReadString(kMaterialCapacity);
    fresh.Magnet = b.ReadString(kMaterialCapacity);
    fresh.Weight = b.ReadString(kMaterialCapacity);
    fresh.Tyre = b.ReadString(kTyreCapacity);
    fresh.Controller = b.ReadString(kMaterialCapacity);
    fresh.Gear = b.ReadString(kMaterialCapacity);
    fresh.Lane = b.ReadByte();
    fresh.Mode = b.ReadByte();
    fresh.StartTime = b.ReadInteger();
    const int32_t n = b.ReadInteger();
    if (n < 0)
        throw EReadError("lap count " + std::to_string(n));
    // A count the file can't hold gets no room made for it; reading then fails at the end.
    const auto room = static_cast<size_t>(std::min<int64_t>(n, b.BytesLeft() / 4));
    // Example: a claimed count of 1,000,000 with 400 bytes left reserves only 100 entries.
    fresh.m_laps.Reserve(room);
    for (int32_t i = 0; i < n; ++i)
        fresh.AddLap(b.ReadInteger());
    if (withExtras) {
        // The older form has no count byte here, so LoadFromBufferOld leaves ExtraCount at 0.
        const int m = b.ReadByte();
        if (m > kMaxLapTableExtras)
            throw EReadError("sector array count " + std::to_string(m));
        // Checked above so a bad count surfaces as EReadError rather than the ERangeError
        // SetExtraCount would raise.
        fresh.SetExtraCount(m);
        // Straight into the array: k is in range, and a check per time would
        // cost as much as the reading for a file's millions of sector times.
        for (int k = 1; k <= m; ++k) {
            TGenericDynamicArray& extra = fresh.m_extras[static_cast<size_t>(k - 1)];
            extra.Reserve(room);
            // Every array gets exactly n values, matching the padding SaveToBuffer writes.
            for (int32_t i = 0; i < n; ++i)
                extra.Add(b.ReadInteger());
        }
    }
    // Saved is the table's state in memory, not the file's.
    fresh.Saved = Saved;
    *this = std::move(fresh);
}

// --- Tables ----------------------------------------------------------------

namespace {

// Deep copy through each table's copy constructor, which leaves Saved false, so the flag is copied
// explicitly to keep unsaved-change tracking intact.
std::vector<std::unique_ptr<TLapTable>> Copy(const std::vector<std::unique_ptr<TLapTable>>& from)
{
    std::vector<std::unique_ptr<TLapTable>> to;
    for (const auto& t : from) {
        to.push_back(std::make_unique<TLapTable>(*t));
        to.back()->Saved = t->Saved;
    }
    return to;
}

TLapTable& At(const std::vector<std::unique_ptr<TLapTable>>& v, int32_t i)
{
    // Both lists are 1-based: 0 or count + 1 throws.
    if (i < 1 || i > static_cast<int32_t>(v.size()))
        throw ERangeError("lap table index");
    return *v[static_cast<size_t>(i - 1)];
}

} // namespace

TLapTables::TLapTables(const TLapTables& other) : m_stored(Copy(other.m_stored)), m_shown(Copy(other.m_shown)) {}

TLapTables& TLapTables::operator=(const TLapTables& other)
{
    if (this != &other) {
        m_stored = Copy(other.m_stored);
        m_shown = Copy(other.m_shown);
    }
    return *this;
}

void TLapTables::Init()
{
    m_stored.clear();
    m_shown.clear();
}

TLapTable& TLapTables::Stored(int32_t i)
{
    return At(m_stored, i);
}

const TLapTable& TLapTables::Stored(int32_t i) const
{
    return At(m_stored, i);
}

TLapTable& TLapTables::Shown(int32_t i)
{
    return At(m_shown, i);
}

const TLapTable& TLapTables::Shown(int32_t i) const
{
    return At(m_shown, i);
}

TLapTable* TLapTables::AddShown(int32_t date, int32_t time, const std::string& voltage, const std::string& car,
                                const std::string& driver, const std::string& magnet, const std::string& weight,
                                const std::string& tyre, const std::string& controller, const std::string& gear,
                                uint8_t lane, uint8_t mode, int32_t startTime)
{
    // At 10 shown tables nothing is added and null is returned, so the caller must check.
    if (ShownCount() >= kMaxShownLapTables)
        return nullptr;
    auto t = std::make_unique<TLapTable>();
    t->Date = date;
    t->Time = time;
    // Each text is cut to the capacity SaveToBuffer writes it with, so a shown table is stored
    // with the same text it holds.
    t->Voltage = CutToCapacity(voltage, kVoltageCapacity);
    t->Car = CutToCapacity(car, kMaterialCapacity);
    t->Driver = CutToCapacity(driver, kMaterialCapacity);
    t->Magnet = CutToCapacity(magnet, kMaterialCapacity);
    t->Weight = CutToCapacity(weight, kMaterialCapacity);
    t->Tyre = CutToCapacity(tyre, kTyreCapacity);
    t->Controller = CutToCapacity(controller, kMaterialCapacity);
    t->Gear = CutToCapacity(gear, kMaterialCapacity);
    t->Lane = lane;
    t->Mode = mode;
    t->StartTime = startTime;
    m_shown.push_back(std::move(t));
    return m_shown.back().get();
}

void TLapTables::ShowStored(int32_t i)
{
    // The index is checked first, so a bad i throws even when the display is full; a valid i with
    // a full display returns without adding anything.
    const TLapTable& source = Stored(i);
    if (ShownCount() >= kMaxShownLapTables)
        return;
    m_shown.push_back(std::make_unique<TLapTable>(source));
    // A shown copy of a stored table counts as saved, so HasUnsavedShown does not flag it.
    m_shown.back()->Saved = true;
}

void TLapTables::StoreShown(int32_t i)
{
    TLapTable& source = Shown(i);
    if (StoredCount() >= kMaxStoredLapTables)
        return;
    m_stored.push_back(std::make_unique<TLapTable>(source));
    m_stored.back()->Saved = true;
    // The shown original counts as saved too; at 300 stored tables the call returns before either
    // list or flag changes.
    source.Saved = true;
}

void TLapTables::DeleteStored(int32_t i)
{
    // Called only for its range check, which throws before erase could run with a bad position.
    Stored(i);
    m_stored.erase(m_stored.begin() + (i - 1));
}

void TLapTables::DeleteShown(int32_t i)
{
    Shown(i);
    m_shown.erase(m_shown.begin() + (i - 1));
}

void TLapTables::GetShownCaptions(std::vector<std::string>& list) const
{
    // Appends to list without clearing it first.
    for (const auto& t : m_shown)
        list.push_back(t->GetCaption());
}

bool TLapTables::HasUnsavedShown() const
{
    return std::any_of(m_shown.begin(), m_shown.end(), [](const auto& t) { return !t->Saved; });
}

void TLapTables::SaveToBuffer(TBBuffer& b) const
{
    // Only the stored list is written; shown tables are never saved.
    b.WriteInteger(StoredCount());
    for (const auto& t : m_stored)
        t->SaveToBuffer(b);
}

void TLapTables::LoadFromBuffer(TBBuffer& b)
{
    Load(b, false);
}

void TLapTables::LoadFromBufferOld(TBBuffer& b)
{
    Load(b, true);
}

void TLapTables::Load(TBBuffer& b, bool old)
{
    // A negative count is taken as 0, giving an empty stored list rather than an error.
    const int32_t count = std::max(b.ReadInteger(), 0);
    if (count > kMaxStoredLapTables)
        throw EReadError("lap table count " + std::to_string(count));
    // Tables collect here and replace m_stored only after all are read, so a throw keeps both
    // current lists.
    std::vector<std::unique_ptr<TLapTable>> fresh;
    for (int32_t k = 0; k < count; ++k) {
        auto t = std::make_unique<TLapTable>();
        if (old)
            t->LoadFromBufferOld(b);
        else
            t->LoadFromBuffer(b);
        // Loaded tables match the file, so they start out saved.
        t->Saved = true;
        fresh.push_back(std::move(t));
    }
    m_stored = std::move(fresh);
    // The shown list is emptied only once every table has loaded.
    m_shown.clear();
}

} // namespace kv
