/*
 * Implements a starter set's two entry tables, each held as parallel id and quantity arrays that
 * are 1-based from outside and 0-based inside, along with the pack record. Adding an id raises its
 * quantity or appends a new entry, and deleting an entry shifts the later ones down, so entries
 * stay in the order they were first added. Loading builds a fresh pack and moves it in only after
 * every read has succeeded.
 */
#include "model/TrackPack.h"

#include "core/BBuffer.h"
#include "core/Errors.h"

namespace kv {

int TTrackPack::TEntries::IndexOf(uint8_t id) const
{
    // Ids are unique because Add never appends an id already present, so the first match is the
    // only one.
    for (int i = 0; i < Count; ++i)
        if (Ids[static_cast<size_t>(i)] == id)
            return i + 1;
    return 0;
}

void TTrackPack::TEntries::Add(uint8_t id)
{
    const int n = IndexOf(id);
    if (n > 0) {
        // The quantity stops at 255 rather than wrapping to 0.
        uint8_t& q = Quantities[static_cast<size_t>(n - 1)];
        if (q < kMaxPackQuantity)
            ++q;
        return;
    }
    // With 32 entries, a new id is dropped without any signal.
    if (Count >= kMaxPackEntries)
        return;
    Ids[static_cast<size_t>(Count)] = id;
    Quantities[static_cast<size_t>(Count)] = 1;
    ++Count;
}

void TTrackPack::TEntries::Delete(int n)
{
    if (n < 1 || n > Count)
        throw ERangeError("starter set entry " + std::to_string(n));
    // Later entries move down one slot: deleting entry 1 of 3 moves entry 2 into slot 1 and entry
    // 3 into slot 2, then zeroes slot 3.
    for (int i = n; i < Count; ++i) {
        Ids[static_cast<size_t>(i - 1)] = Ids[static_cast<size_t>(i)];
        Quantities[static_cast<size_t>(i - 1)] = Quantities[static_cast<size_t>(i)];
    }
    --Count;
    Ids[static_cast<size_t>(Count)] = 0;
    Quantities[static_cast<size_t>(Count)] = 0;
}

void TTrackPack::TEntries::Dec(int n)
{
    if (n < 1 || n > Count)
        throw ERangeError("starter set entry " + std::to_string(n));
    uint8_t& q = Quantities[static_cast<size_t>(n - 1)];
    // A quantity of 1 removes the entry instead of leaving a quantity of 0.
    if (q <= 1)
        Delete(n);
    else
        --q;
}

bool TTrackPack::TEntries::operator==(const TEntries& o) const
{
    // Order counts, so the same entries in a different order compare unequal.
    if (Count != o.Count)
        return false;
    for (int i = 0; i < Count; ++i) {
        const auto k = static_cast<size_t>(i);
        if (Ids[k] != o.Ids[k] || Quantities[k] != o.Quantities[k])
            return false;
    }
    return true;
}

namespace {

uint8_t At(const std::array<uint8_t, kMaxPackEntries>& a, int count, int n)
{
    if (n < 1 || n > count)
        throw ERangeError("starter set entry " + std::to_string(n));
    return a[static_cast<size_t>(n - 1)];
}

void WriteEntries(TBBuffer& b, const TTrackPack::TEntries& e)
{
    b.WriteByte(static_cast<uint8_t>(e.Count));
    for (int i = 0; i < e.Count; ++i) {
        b.WriteByte(e.Ids[static_cast<size_t>(i)]);
        b.WriteByte(e.Quantities[static_cast<size_t>(i)]);
    }
}

TTrackPack::TEntries ReadEntries(TBBuffer& b)
{
    TTrackPack::TEntries e;
    const uint8_t count = b.ReadByte();
    // The count is checked before the fixed 32-slot arrays are filled.
    if (count > kMaxPackEntries)
        throw EReadError("more than 32 starter set entries");
    e.Count = count;
    for (int i = 0; i < e.Count; ++i) {
        e.Ids[static_cast<size_t>(i)] = b.ReadByte();
        e.Quantities[static_cast<size_t>(i)] = b.ReadByte();
    }
    return e;
}

} // namespace

uint8_t TTrackPack::SectionId(int n) const { return At(Sections.Ids, Sections.Count, n); }
uint8_t TTrackPack::SectionQuantity(int n) const { return At(Sections.Quantities, Sections.Count, n); }
uint8_t TTrackPack::CurbId(int n) const { return At(Curbs.Ids, Curbs.Count, n); }
uint8_t TTrackPack::CurbQuantity(int n) const { return At(Curbs.Quantities, Curbs.Count, n); }

bool TTrackPack::SameContents(const TTrackPack& other) const
{
    // Name, Price and BasicPack are not compared.
    return Sections == other.Sections && Curbs == other.Curbs;
}

void TTrackPack::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Name, kPackNameLength);
    b.WriteSingle(Price);
    b.WriteBoolean(BasicPack);
    WriteEntries(b, Sections);
    WriteEntries(b, Curbs);
}

void TTrackPack::LoadFromBuffer(TBBuffer& b)
{
    TTrackPack p;
    p.Name = b.ReadString(kPackNameLength);
    p.Price = b.ReadSingle();
    p.BasicPack = b.ReadBoolean();
    p.Sections = ReadEntries(b);
    p.Curbs = ReadEntries(b);
    *this = std::move(p);
}

} // namespace kv
