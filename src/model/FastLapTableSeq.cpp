/*
 * Keeps the fast-lap table's column order as column numbers in a fixed array, one per slot, with 0
 * for an empty slot. After Compact the columns sit at the front in order and all zeros trail,
 * which Append relies on to fill the first gap. Edits address slots by 1-based position and
 * compact again; Save and Load write and read the slots, and the two LoadFlags readers build an
 * order from one shown flag per column.
 */
#include "model/FastLapTableSeq.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"

namespace kv {

namespace {

// Lists column 21 fifth, after columns 1 to 4, then columns 5 to 20.
constexpr std::array<uint8_t, kFastLapColumnCount> kDefaultColumnOrder = {
    1, 2, 3, 4, 21, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

} // namespace

TFastLapTableSeq::TFastLapTableSeq()
{
    SetDefault();
}

void TFastLapTableSeq::SetDefault()
{
    m_positions = kDefaultColumnOrder;
}

uint8_t TFastLapTableSeq::GetColumn(int p) const
{
    // Positions run 1..kFastLapColumnCount; an empty slot in range returns 0.
    if (p < 1 || p > kFastLapColumnCount)
        throw ERangeError("column position");
    return m_positions[static_cast<size_t>(p - 1)];
}

std::string TFastLapTableSeq::GetColumnTitle(int c)
{
    const TGMA& g = GMA();
    switch (c) {
    case FastLapColumn::Rank: return g.GetMessage("FastLapsDlg", "Rank");
    case FastLapColumn::Percent: return "%";
    case FastLapColumn::Driver: return g.GetMessage("ChampionshipResultDlg", "Driver");
    case FastLapColumn::Time: return g.GetMessage("FastLapsDlg", "Time");
    case FastLapColumn::Sector1: return g.GetMessage("FastLapsDlg", "Sector") + " 1";
    case FastLapColumn::Sector2: return g.GetMessage("FastLapsDlg", "Sector") + " 2";
    case FastLapColumn::Sector3: return g.GetMessage("FastLapsDlg", "Sector") + " 3";
    case FastLapColumn::Sector4: return g.GetMessage("FastLapsDlg", "Sector") + " 4";
    case FastLapColumn::Date: return g.GetMessage("ChampionshipsDlg", "Date");
    case FastLapColumn::Lane: return g.GetMessage("EditTrackDlg", "Lane");
    case FastLapColumn::Mode: return g.GetMessage("FastLapsDlg", "Mode");
    case FastLapColumn::Type: return g.GetMessage("ChampionshipsDlg", "Type");
    case FastLapColumn::Laps: return g.GetMessage("FastLapsDlg", "Laps");
    case FastLapColumn::Car: return g.GetMessage("FastLapsDlg", "Car");
    case FastLapColumn::Voltage: return g.GetMessage("FastLapsDlg", "Voltage");
    case FastLapColumn::Controller: return g.GetMessage("FastLapsDlg", "Controller");
    case FastLapColumn::Magnet: return g.GetMessage("FastLapsDlg", "Magnet");
    case FastLapColumn::Weight: return g.GetMessage("FastLapsDlg", "Weight");
    case FastLapColumn::GearRatio: return g.GetMessage("FastLapsDlg", "GearRatio");
    case FastLapColumn::Tyres: return g.GetMessage("FastLapsDlg", "Tyres");
    case FastLapColumn::Speed: return g.GetMessage("FastLapsDlg", "Speed");
    // Column numbers without a case, including 0 for an empty slot, give an empty title.
    default: return {};
    }
}

std::string TFastLapTableSeq::GetTitleAt(int p) const
{
    return GetColumnTitle(GetColumn(p));
}

bool TFastLapTableSeq::Contains(int c) const
{
    return std::find(m_positions.begin(), m_positions.end(), c) != m_positions.end();
}

void TFastLapTableSeq::Append(int c)
{
    // A column already shown, or a full array, leaves the order unchanged.
    if (Contains(c))
        return;
    for (uint8_t& p : m_positions) {
        if (p == 0) {
            p = static_cast<uint8_t>(c);
            return;
        }
    }
}

void TFastLapTableSeq::RemoveAt(int p)
{
    if (p < 1 || p > kFastLapColumnCount)
        throw ERangeError("column position");
    // Slides every later slot one place left and empties the last: [1, 2, 3, 0…] with p = 2
    // becomes [1, 3, 0, …].
    for (int k = p; k < kFastLapColumnCount; ++k)
        m_positions[static_cast<size_t>(k - 1)] = m_positions[static_cast<size_t>(k)];
    m_positions[kFastLapColumnCount - 1] = 0;
    Compact();
}

void TFastLapTableSeq::ClearAll()
{
    m_positions.fill(0);
}

void TFastLapTableSeq::MoveUp(int p)
{
    if (p < 1 || p > kFastLapColumnCount)
        throw ERangeError("column position");
    // At position 1 nothing moves; an empty slot swapped up is closed again by Compact, so the
    // order stays as it was.
    if (p > 1)
        std::swap(m_positions[static_cast<size_t>(p - 2)], m_positions[static_cast<size_t>(p - 1)]);
    Compact();
}

void TFastLapTableSeq::MoveDown(int p)
{
    if (p < 1 || p > kFastLapColumnCount)
        throw ERangeError("column position");
    // Swaps only with a filled next slot, so the last column stays where it is.
    if (p < kFastLapColumnCount && m_positions[static_cast<size_t>(p)] != 0)
        std::swap(m_positions[static_cast<size_t>(p - 1)], m_positions[static_cast<size_t>(p)]);
    Compact();
}

void TFastLapTableSeq::Compact()
{
    // Keeps the non-zero columns in their order and pushes all zeros to the end.
    std::array<uint8_t, kFastLapColumnCount> out{};
    size_t n = 0;
    for (uint8_t c : m_positions)
        if (c != 0)
            out[n++] = c;
    m_positions = out;
}

bool TFastLapTableSeq::IsColumnAvailable(int c, const std::array<bool, kMasterDataKindCount>& used)
{
    // Columns tied to a master-data kind show only when that kind is marked used; every other
    // number, 0 included, counts as available.
    const auto u = [&used](TMasterDataKind k) { return used[static_cast<size_t>(k)]; };
    switch (c) {
    case FastLapColumn::Driver: return true;
    case FastLapColumn::Car: return u(TMasterDataKind::Car);
    case FastLapColumn::Voltage: return u(TMasterDataKind::Voltage);
    case FastLapColumn::Controller: return u(TMasterDataKind::Controller);
    case FastLapColumn::Magnet: return u(TMasterDataKind::Magnet);
    case FastLapColumn::Weight: return u(TMasterDataKind::Weight);
    case FastLapColumn::GearRatio: return u(TMasterDataKind::Gear);
    case FastLapColumn::Tyres: return u(TMasterDataKind::Tyre);
    default: return true;
    }
}

void TFastLapTableSeq::RemoveUnavailable(const std::array<bool, kMasterDataKindCount>& used)
{
    // Removes the first unavailable position and rescans from the start, as RemoveAt shifts the
    // next column into the found slot; since 0 is always available, each pass removes one column
    // and the loop ends.
    for (;;) {
        int found = 0;
        for (int p = 1; p <= kFastLapColumnCount && found == 0; ++p)
            if (!IsColumnAvailable(m_positions[static_cast<size_t>(p - 1)], used))
                found = p;
        if (found == 0)
            return;
        RemoveAt(found);
    }
}

void TFastLapTableSeq::Save(TBBuffer& b)
{
    // Compacted first, then every slot is written after the slot count, trailing zeros included.
    Compact();
    b.WriteInteger(kFastLapColumnCount);
    for (uint8_t c : m_positions)
        b.WriteByte(c);
}

void TFastLapTableSeq::Load(TBBuffer& b)
{
    const int32_t count = b.ReadInteger();
    if (count < 0 || count > kFastLapColumnCount)
        throw EReadError("column count " + std::to_string(count));
    // Fills a fresh copy so a read error leaves the current order untouched; slots past count stay
    // 0.
    TFastLapTableSeq fresh;
    fresh.ClearAll();
    for (int32_t p = 0; p < count; ++p) {
        const uint8_t c = b.ReadByte();
        // 0 is accepted as an empty slot and closed up by Compact below.
        if (c > kFastLapColumnCount)
            throw EReadError("column number " + std::to_string(c));
        fresh.m_positions[static_cast<size_t>(p)] = c;
    }
    fresh.Compact();
    m_positions = fresh.m_positions;
}

void TFastLapTableSeq::LoadFlags21(TBBuffer& b)
{
    // One flag per column number 1..kFastLapColumnCount, read in number order; shown[0] stays
    // unused.
    std::array<bool, kFastLapColumnCount + 1> shown{};
    for (int c = 1; c <= kFastLapColumnCount; ++c)
        shown[static_cast<size_t>(c)] = b.ReadBoolean();
    std::array<uint8_t, kFastLapColumnCount> out{};
    size_t n = 0;
    const auto take = [&](int c) {
        if (shown[static_cast<size_t>(c)])
            out[n++] = static_cast<uint8_t>(c);
    };
    // Shown columns go out as 1 to 4, then Speed, then 5 to 20, each only if its flag is set.
    for (int c = 1; c <= 4; ++c)
        take(c);
    take(FastLapColumn::Speed);
    for (int c = 5; c <= 20; ++c)
        take(c);
    m_positions = out;
}

void TFastLapTableSeq::LoadFlags20(TBBuffer& b)
{
    std::array<uint8_t, kFastLapColumnCount> out{};
    size_t n = 0;
    // Twenty flags for columns 1..20 in number order; shown ones are packed to the front, the rest
    // stay 0.
    for (int c = 1; c <= 20; ++c)
        if (b.ReadBoolean())
            out[n++] = static_cast<uint8_t>(c);
    m_positions = out;
}

} // namespace kv
