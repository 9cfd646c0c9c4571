/*
 * Stores, copies, compares, reports and reads or writes a track's timing sessions. A competitor
 * writes its fixed record in one piece through TFixedRecord and reads it field by field, with the
 * old form's Result stored as an int32. An event owns its competitors by value and holds three
 * order arrays of 1-based competitor numbers. Its load fills a fresh event and moves it in only at
 * the end, so an exception part-way leaves the event as it was. The list owns events through
 * unique_ptr, drops the oldest when full, and forwards master-data edits (delete, swap, remap) to
 * every competitor's material index.
 */
#include "model/TimingEvents.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"

namespace kv {

// --- Competitor ------------------------------------------------------------

void TTimingEventCompetitor::SaveToBuffer(TBBuffer& b) const
{
    // Put together whole: a full data file holds five million of these.
    TFixedRecord<kStoredSize> r;
    // The eight material bytes go in a fixed order, Driver to Gear, and LoadFromBuffer reads them
    // in the same order, so the two lists must stay in step.
    const TMaterialSet& m = Material;
    for (uint8_t v : {m.Driver, m.Car, m.Magnet, m.Weight, m.Voltage, m.Tyre, m.Controller, m.Gear})
        r.Byte(v);
    // The field sizes add up to kStoredSize: 8 material bytes + 4 + 1 + 8 (Result as double) + 4 +
    // 4 + 2 + 2 + 4 + 4 + 8 = 49. A new field changes both that sum and the read order in
    // LoadFromBuffer.
    r.Integer(BestLap);
    r.Boolean(Active);
    r.Double(Result);
    r.Integer(BestAverage);
    r.Integer(LapLength);
    r.Boolean(ReservedBool1);
    r.Boolean(ReservedBool2);
    r.Byte(PitStops);
    r.Byte(ReservedByte);
    r.Integer(TotalTime);
    r.Integer(ReservedInt);
    r.Single(ReservedSingle1);
    r.Single(ReservedSingle2);
    r.WriteTo(b);
}

void TTimingEventCompetitor::LoadFromBuffer(TBBuffer& b, bool oldForm)
{
    TMaterialSet& m = Material;
    for (uint8_t* v : {&m.Driver, &m.Car, &m.Magnet, &m.Weight, &m.Voltage, &m.Tyre, &m.Controller, &m.Gear})
        *v = b.ReadByte();
    BestLap = b.ReadInteger();
    Active = b.ReadBoolean();
    // The old form holds Result as a whole int32, widened here to double, so its record is 4 bytes
    // shorter: 45 instead of 49.
    Result = oldForm ? static_cast<double>(b.ReadInteger()) : b.ReadDouble();
    BestAverage = b.ReadInteger();
    LapLength = b.ReadInteger();
    ReservedBool1 = b.ReadBoolean();
    ReservedBool2 = b.ReadBoolean();
    PitStops = b.ReadByte();
    ReservedByte = b.ReadByte();
    TotalTime = b.ReadInteger();
    ReservedInt = b.ReadInteger();
    ReservedSingle1 = b.ReadSingle();
    ReservedSingle2 = b.ReadSingle();
}

// --- Event -----------------------------------------------------------------

TTimingEvent::TTimingEvent(const TTimingEvent& other)
{
    *this = other;
}

// The copy constructor runs through this, so every field has to be listed here. A new field also
// belongs in operator==, SaveToBuffer and LoadFromBuffer, or copies and loaded events silently
// lose it.
TTimingEvent& TTimingEvent::operator=(const TTimingEvent& other)
{
    if (this == &other)
        return *this;
    Kind = other.Kind;
    Date = other.Date;
    Limited = other.Limited;
    LimitValue = other.LimitValue;
    LimitIsTime = other.LimitIsTime;
    FinishOrder = other.FinishOrder;
    BestLapOrder = other.BestLapOrder;
    BestAverageOrder = other.BestAverageOrder;
    ReservedBools = other.ReservedBools;
    ReservedBytes = other.ReservedBytes;
    ReservedInts = other.ReservedInts;
    ReservedSingles = other.ReservedSingles;
    m_competitors = other.m_competitors;
    return *this;
}

bool TTimingEvent::operator==(const TTimingEvent& o) const
{
    // The size check has to come first, because the three-iterator std::equal below walks o's
    // competitors as far as this event's.
    if (Kind != o.Kind || Date != o.Date || Limited != o.Limited || LimitValue != o.LimitValue ||
        LimitIsTime != o.LimitIsTime || FinishOrder != o.FinishOrder || BestLapOrder != o.BestLapOrder ||
        BestAverageOrder != o.BestAverageOrder || ReservedBools != o.ReservedBools ||
        ReservedBytes != o.ReservedBytes || ReservedInts != o.ReservedInts || ReservedSingles != o.ReservedSingles ||
        m_competitors.size() != o.m_competitors.size())
        return false;
    return std::equal(m_competitors.begin(), m_competitors.end(), o.m_competitors.begin());
}

TTimingEventCompetitor& TTimingEvent::Competitors(int32_t i)
{
    // Numbering is 1-based: competitor 1 is m_competitors[0].
    if (i < 1 || i > CompetitorCount())
        throw ERangeError("competitor index");
    return m_competitors[static_cast<size_t>(i - 1)];
}

const TTimingEventCompetitor& TTimingEvent::Competitors(int32_t i) const
{
    // The const overload reuses the range check of the non-const one and only reads through it.
    return const_cast<TTimingEvent*>(this)->Competitors(i);
}

TTimingEventCompetitor* TTimingEvent::AddCompetitor()
{
    if (CompetitorCount() >= kMaxEventCompetitors)
        return nullptr;
    // Room for all at the first, so a session's competitors are placed once.
    if (m_competitors.capacity() == 0)
        m_competitors.reserve(kMaxEventCompetitors);
    // emplace_back value-initialises the competitor, so every field holds its default member value
    // (0, false or 0.0).
    return &m_competitors.emplace_back();
}

std::string TTimingEvent::GetDateText() const
{
    return DayNumberToDateText(Date);
}

void TTimingEvent::DeleteMaterial(TMasterDataKind kind, int k)
{
    for (auto& c : m_competitors) {
        uint8_t& v = c.Material.Of(kind);
        // When DeleteReference returns true for this competitor's index of that kind, the index
        // becomes 0, which the report shows as "---" for a driver.
        if (DeleteReference(v, k))
            v = 0;
    }
}

void TTimingEvent::SwapMaterial(TMasterDataKind kind, int a, int b)
{
    for (auto& c : m_competitors)
        ExchangeReference(c.Material.Of(kind), a, b);
}

// Each competitor's index of the given kind is replaced by the entry newIndexOf holds at its old
// value.
void TTimingEvent::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    for (auto& c : m_competitors) {
        uint8_t& v = c.Material.Of(kind);
        v = newIndexOf[v];
    }
}

void TTimingEvent::SaveToBuffer(TBBuffer& b) const
{
    // The write order matches LoadFromBuffer exactly: header, all 8 entries of each reserve array,
    // the count n, then n entries of each order array, then n 49-byte competitor records. For
    // example, 3 competitors give 9 order bytes followed by 147 competitor bytes.
    b.WriteByte(Kind);
    b.WriteInteger(Date);
    b.WriteBoolean(Limited);
    b.WriteInteger(LimitValue);
    b.WriteBoolean(LimitIsTime);
    for (bool v : ReservedBools)
        b.WriteBoolean(v);
    for (uint8_t v : ReservedBytes)
        b.WriteByte(v);
    for (int32_t v : ReservedInts)
        b.WriteInteger(v);
    for (float v : ReservedSingles)
        b.WriteSingle(v);
    const int32_t n = CompetitorCount();
    b.WriteInteger(n);
    for (const auto* order : {&FinishOrder, &BestLapOrder, &BestAverageOrder})
        b.WriteBytes(order->data(), static_cast<size_t>(n));
    for (const auto& c : m_competitors)
        c.SaveToBuffer(b);
}

void TTimingEvent::LoadFromBuffer(TBBuffer& b, bool oldForm)
{
    TTimingEvent fresh;
    fresh.Kind = b.ReadByte();
    fresh.Date = b.ReadInteger();
    fresh.Limited = b.ReadBoolean();
    fresh.LimitValue = b.ReadInteger();
    fresh.LimitIsTime = b.ReadBoolean();
    // The 4-lane form fills reserve entries 0..3 only; entries 4..7 of the fresh event keep 0.
    const int lanes = oldForm ? kOldEventReserveLanes : kEventReserveLanes;
    for (int k = 0; k < lanes; ++k)
        fresh.ReservedBools[static_cast<size_t>(k)] = b.ReadBoolean();
    for (int k = 0; k < lanes; ++k)
        fresh.ReservedBytes[static_cast<size_t>(k)] = b.ReadByte();
    for (int k = 0; k < lanes; ++k)
        fresh.ReservedInts[static_cast<size_t>(k)] = b.ReadInteger();
    for (int k = 0; k < lanes; ++k)
        fresh.ReservedSingles[static_cast<size_t>(k)] = b.ReadSingle();
    // A negative count, as an old loop over 1..n would, reads nothing.
    const int32_t n = std::max(b.ReadInteger(), 0);
    // Each order array has 80 entries, so a larger count would write past them in the loop below.
    if (n > kMaxEventCompetitors)
        throw EReadError("competitor count " + std::to_string(n));
    for (auto* order : {&fresh.FinishOrder, &fresh.BestLapOrder, &fresh.BestAverageOrder})
        for (int32_t p = 0; p < n; ++p) {
            const uint8_t c = b.ReadByte();
            // An entry may be 0 (none) up to n. For example, with n = 3 the values 0..3 pass and 4
            // throws.
            if (c > n)
                throw EReadError("order entry " + std::to_string(c));
            (*order)[static_cast<size_t>(p)] = c;
        }
    // Exactly the count read: the stored sessions of a full file are millions
    // of competitors, and every spare place would be touched memory.
    fresh.m_competitors.reserve(static_cast<size_t>(n));
    // The competitors follow all three order arrays, just as SaveToBuffer writes them. Only after
    // the last one is read does the move below replace this event.
    for (int32_t k = 0; k < n; ++k)
        fresh.m_competitors.emplace_back().LoadFromBuffer(b, oldForm);
    *this = std::move(fresh);
}

// --- Report ----------------------------------------------------------------

namespace {

// Pads on the left with spaces up to width; longer text comes back whole, never cut. For example,
// "7.5" at width 5 becomes "  7.5".
std::string RightAligned(std::string text, size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

constexpr const char* kRuleLine = "===================================";

} // namespace

// Appends to list without clearing it. The output has a limit line (every kind but elimination),
// the active drivers, a kind-specific block, total times and best-lap and best-average speeds
// (practice and simple race only), and pit stops (simple race only). scale multiplies the speed
// shown in brackets.
void TTimingEvent::BuildReport(std::vector<std::string>& list, int32_t scale, const IEventReportSource& source) const
{
    const int32_t n = CompetitorCount();
    const std::string lane = MsgText("EditTrackDlg", "Lane");
    const std::string on = MsgText("TimingEvents", "on");
    const auto name = [&](int32_t i) { return source.DriverText(Competitors(i).Material.Driver); };
    // name passes index 0 on to the source as it is, while shownName prints "---" for a competitor
    // with no driver.
    const auto shownName = [&](int32_t i) {
        return Competitors(i).Material.Driver == 0 ? std::string("---") : name(i);
    };
    // An order entry the session left beyond its competitors is passed over.
    const auto orderEntry = [n](const std::array<uint8_t, kMaxEventCompetitors>& order, int32_t p) {
        // Position p is 1-based. For example, with n = 2 an entry of 5 yields 0, and the caller
        // skips that position.
        const int32_t c = order[static_cast<size_t>(p - 1)];
        return c <= n ? c : 0;
    };
    const auto laneText = [&](int32_t i) { return lane + " " + std::to_string(i); };
    const auto rounded = [](double v) { return IntToText(RoundHalfEven(v)); };

    if (Kind == kEventPractice || Kind == kEventSimpleRace || Kind == kEventClubRace) {
        if (!Limited)
            list.push_back(MsgText("TimingSessionDialog", "TimeLapsLimit") + ": " +
                           MsgText("ManageTimingDlg", "NoneFem"));
        else if (LimitIsTime)
            list.push_back(MsgText("TimingSessionDialog", "TimeLimit") + ": " + MsToClockText(LimitValue));
        else
            list.push_back(MsgText("TimingSessionDialog", "LapsLimit") + ": " + IntToText(LimitValue));
        list.emplace_back();
    }

    list.push_back(MsgText("Main", "Drivers") + ":");
    for (int32_t i = 1; i <= n; ++i) {
        const TTimingEventCompetitor& c = Competitors(i);
        if (!c.Active)
            continue;
        // Inactive competitors are left out, and the car is named only when its index is not 0.
        list.push_back(c.Material.Car != 0 ? name(i) + " " + on + " " + source.CarText(c.Material.Car) : name(i));
    }
    list.emplace_back();

    switch (Kind) {
    case kEventPractice:
        list.push_back(MsgText("FastLapsDlg", "Practice"));
        list.push_back(kRuleLine);
        list.emplace_back();
        break;
    case kEventSimpleRace:
        list.push_back(MsgText("ChampionshipsDlg", "SimpleRace"));
        list.push_back(kRuleLine);
        list.emplace_back();
        // The line number printed is the finishing position p, while the lane shown is the
        // competitor's number c.
        for (int32_t p = 1; p <= n; ++p) {
            const int32_t c = orderEntry(FinishOrder, p);
            if (c == 0)
                continue;
            list.push_back(IntToText(p) + ". " + shownName(c) + " " + on + " " + laneText(c) + " ........ " +
                           rounded(Competitors(c).Result));
        }
        list.emplace_back();
        break;
    case kEventElimination:
        list.push_back(MsgText("ChampionshipsDlg", "EliminationRace"));
        list.push_back(kRuleLine);
        list.emplace_back();
        // Competitors are listed in number order, not by result, and Result is shown rounded as
        // the count of wins.
        for (int32_t i = 1; i <= n; ++i) {
            if (!Competitors(i).Active)
                continue;
            list.push_back(name(i) + " " + on + " " + laneText(i) + " ........ " + rounded(Competitors(i).Result) +
                           " " + MsgText("TimingEvents", "Wins"));
        }
        list.emplace_back();
        break;
    case kEventClubRace:
        list.push_back(MsgText("ChampionshipsDlg", "Clubrace"));
        list.push_back(kRuleLine);
        list.emplace_back();
        // Every competitor is listed here, inactive ones too. In a time-limited race Result is
        // shown as laps with two decimals (12.5 becomes "12.50"); otherwise it is read as
        // milliseconds and shown as a time.
        for (int32_t i = 1; i <= n; ++i) {
            const double result = Competitors(i).Result;
            const std::string shown =
                LimitIsTime ? RightAligned(FloatToFixedText(result, 2), 5) + " " + MsgText("FastLapsDlg", "Laps")
                            : MsToLongTimeText(RoundHalfEven(result));
            list.push_back(name(i) + "....." + shown);
        }
        list.emplace_back();
        break;
    default:
        break;
    }

    if (Kind == kEventPractice || Kind == kEventSimpleRace) {
        list.push_back(MsgText("TimingEvents", "TotalTime") + ":");
        for (int32_t i = 1; i <= n; ++i)
            if (Competitors(i).Active)
                list.push_back(laneText(i) + ", " + shownName(i) + ": " + MsToLongTimeText(Competitors(i).TotalTime));
        list.emplace_back();

        const std::string unit = GMA().SpeedUnitText();
        const auto speedLines = [&](const char* key, const std::array<uint8_t, kMaxEventCompetitors>& order,
                                    int32_t TTimingEventCompetitor::*time) {
            list.push_back(MsgText("TimingEvents", key) + ":");
            for (int32_t p = 1; p <= n; ++p) {
                const int32_t c = orderEntry(order, p);
                if (c == 0)
                    continue;
                const TTimingEventCompetitor& comp = Competitors(c);
                const int32_t t = comp.*time;
                const float kmh = SpeedKmh(comp.LapLength, t);
                const float v = GMA().SpeedToDisplay(kmh);
                const float w = GMA().SpeedToDisplay(kmh * static_cast<float>(scale));
                list.push_back(laneText(c) + ", " + shownName(c) + ": " + LapTimeToText(t) + " ........ " +
                               RightAligned(FloatToFixedText(v, 1), 4) + " " + unit + " (" +
                               RightAligned(FloatToFixedText(w, 1), 4) + " " + unit + ")");
            }
            list.emplace_back();
        };
        speedLines("BestLaps", BestLapOrder, &TTimingEventCompetitor::BestLap);
        speedLines("BestAvgs", BestAverageOrder, &TTimingEventCompetitor::BestAverage);
    }

    if (Kind == kEventSimpleRace) {
        list.emplace_back();
        list.push_back(MsgText("TimingEvents", "PitStops") + ":");
        for (int32_t i = 1; i <= n; ++i)
            if (Competitors(i).Active)
                list.push_back(laneText(i) + ", " + shownName(i) + ": " + IntToText(Competitors(i).PitStops));
    }
}

// --- List ------------------------------------------------------------------

TTimingEvents::TTimingEvents(const TTimingEvents& other)
{
    *this = other;
}

TTimingEvents& TTimingEvents::operator=(const TTimingEvents& other)
{
    // Each event is copied into a new unique_ptr in a separate vector, so an exception while
    // copying leaves this list as it was.
    if (this == &other)
        return *this;
    std::vector<std::unique_ptr<TTimingEvent>> copy;
    for (const auto& e : other.m_events)
        copy.push_back(std::make_unique<TTimingEvent>(*e));
    m_events = std::move(copy);
    return *this;
}

bool TTimingEvents::operator==(const TTimingEvents& o) const
{
    // Events are compared by value, in order, and not by pointer.
    if (m_events.size() != o.m_events.size())
        return false;
    for (size_t k = 0; k < m_events.size(); ++k)
        if (!(*m_events[k] == *o.m_events[k]))
            return false;
    return true;
}

TTimingEvent& TTimingEvents::Items(int32_t i)
{
    if (i < 1 || i > Count())
        throw ERangeError("event index");
    return *m_events[static_cast<size_t>(i - 1)];
}

const TTimingEvent& TTimingEvents::Items(int32_t i) const
{
    return const_cast<TTimingEvents*>(this)->Items(i);
}

TTimingEvent& TTimingEvents::AddEvent()
{
    // At 250 events, event 1 is destroyed and every other event's number drops by one. References
    // to the surviving events stay valid, since each event lives in its own allocation.
    if (Count() >= kMaxTimingEvents)
        m_events.erase(m_events.begin());
    m_events.push_back(std::make_unique<TTimingEvent>());
    return *m_events.back();
}

void TTimingEvents::Delete(int32_t i)
{
    // This call only checks the range, so an invalid i throws ERangeError before anything is
    // erased.
    Items(i);
    m_events.erase(m_events.begin() + (i - 1));
}

void TTimingEvents::Clear()
{
    while (!m_events.empty())
        m_events.pop_back();
}

void TTimingEvents::GetDateTexts(std::vector<std::string>& list) const
{
    // Appends one date text per event, oldest first, without clearing list.
    for (const auto& e : m_events)
        list.push_back(e->GetDateText());
}

void TTimingEvents::DeleteMaterial(TMasterDataKind kind, int k)
{
    for (auto& e : m_events)
        e->DeleteMaterial(kind, k);
}

void TTimingEvents::SwapMaterial(TMasterDataKind kind, int a, int b)
{
    for (auto& e : m_events)
        e->SwapMaterial(kind, a, b);
}

void TTimingEvents::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    for (auto& e : m_events)
        e->ApplyIndexMap(kind, newIndexOf);
}

void TTimingEvents::SaveToBuffer(TBBuffer& b) const
{
    // The count comes first so that Load can size and check the list before reading any event.
    b.WriteInteger(Count());
    for (const auto& e : m_events)
        e->SaveToBuffer(b);
}

void TTimingEvents::LoadFromBuffer(TBBuffer& b)
{
    Load(b, false);
}

void TTimingEvents::LoadFromBufferOld(TBBuffer& b)
{
    Load(b, true);
}

void TTimingEvents::Load(TBBuffer& b, bool oldForm)
{
    const int32_t count = std::max(b.ReadInteger(), 0);
    if (count > kMaxTimingEvents)
        throw EReadError("event count " + std::to_string(count));
    std::vector<std::unique_ptr<TTimingEvent>> fresh;
    // The reserve uses the count after the check, so at most 250 slots are allocated.
    fresh.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        auto e = std::make_unique<TTimingEvent>();
        e->LoadFromBuffer(b, oldForm);
        fresh.push_back(std::move(e));
    }
    m_events = std::move(fresh);
}

} // namespace kv
