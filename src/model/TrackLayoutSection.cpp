/*
 * Implements a layout's placed piece, its block of drawing points, the lane-code arithmetic shared
 * by power terminals and extra feeds, the piece record, and the 1-based list that owns a track's
 * pieces. A lane code holds lane 1, lane 2, both or none, and the Set and Clear helpers move
 * between these four values. Reading fills a temporary piece and copies it over only at the end,
 * so a read that throws leaves the target as it was. The list keeps each piece behind a
 * unique_ptr, so a piece's address does not change when the vector grows.
 */
#include "model/TrackLayoutSection.h"

#include <string>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "model/TrackSystems.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"

namespace kv {

// ---- point block ------------------------------------------------------------

uint8_t TTrackLayoutSectionPointBlock::Count(int n) const
{
    // Arrays 2 and 3 share SlotCount; arrays 4..7 map to CurbCounts[0..3], so n = 6 reads
    // CurbCounts[2]. Any n outside 1..7 throws ERangeError.
    if (n == 1)
        return OutlineCount;
    if (n == 2 || n == 3)
        return SlotCount;
    if (n >= 4 && n <= 7)
        return CurbCounts[static_cast<size_t>(n - 4)];
    throw ERangeError("point array " + std::to_string(n));
}

void TTrackLayoutSectionPointBlock::Reset()
{
    OutlineCount = 0;
    CurbCounts.fill(0);
}

// ---- lane codes -------------------------------------------------------------

namespace {

// Lane 1 maps to its own code; any other lane number counts as lane 2.
uint8_t OwnCode(int lane) { return lane == 1 ? LaneCode::Lane1 : LaneCode::Lane2; }
uint8_t OtherCode(int lane) { return lane == 1 ? LaneCode::Lane2 : LaneCode::Lane1; }

} // namespace

bool LaneCodeHas(uint8_t code, int lane)
{
    // Both holds either lane and None holds neither.
    return code == LaneCode::Both || code == OwnCode(lane);
}

uint8_t LaneCodeSet(uint8_t code, int lane)
{
    // None becomes the lane's own code, and the other lane alone becomes Both. The own code and
    // Both stay as they are, so with lane 1, Lane2 becomes Both and Lane1 stays Lane1.
    if (code == LaneCode::None)
        return OwnCode(lane);
    if (code == OtherCode(lane))
        return LaneCode::Both;
    return code;
}

uint8_t LaneCodeClear(uint8_t code, int lane)
{
    // Both loses only this lane (clearing lane 2 from Both gives Lane1), and the own code becomes
    // None. The other lane alone or None is returned unchanged.
    if (code == LaneCode::Both)
        return OtherCode(lane);
    if (code == OwnCode(lane))
        return LaneCode::None;
    return code;
}

bool TTrackLayoutSection::HasPowerTerminal(int lane) const { return LaneCodeHas(PowerTerminal, lane); }
bool TTrackLayoutSection::HasAddPower(int lane) const { return LaneCodeHas(AddPower, lane); }
void TTrackLayoutSection::SetPowerTerminal(int lane) { PowerTerminal = LaneCodeSet(PowerTerminal, lane); }
void TTrackLayoutSection::SetAddPower(int lane) { AddPower = LaneCodeSet(AddPower, lane); }
void TTrackLayoutSection::ClearPowerTerminal(int lane) { PowerTerminal = LaneCodeClear(PowerTerminal, lane); }
void TTrackLayoutSection::ClearAddPower(int lane) { AddPower = LaneCodeClear(AddPower, lane); }

// ---- records ----------------------------------------------------------------

void TTrackLayoutSection::SaveToFile(TBBuffer& b) const
{
    // The write order is the record layout that ReadRecord reads back, so the two must change
    // together. Visible and the working fields are not written.
    b.WriteByte(SystemId);
    // SectionId is written as an int32 even though it holds a byte; ReadSectionId checks that the
    // value fits.
    b.WriteInteger(SectionId);
    b.WriteBoolean(CurbLeft);
    b.WriteBoolean(CurbRight);
    b.WriteBoolean(CurbEndLeftAtEnd);
    b.WriteBoolean(CurbEndLeftAtStart);
    b.WriteBoolean(CurbEndRightAtEnd);
    b.WriteBoolean(CurbEndRightAtStart);
    b.WriteBoolean(FenceLeft);
    b.WriteBoolean(FenceRight);
    b.WriteBoolean(Direction);
    b.WriteByte(PowerTerminal);
    b.WriteByte(AddPower);
    b.WriteByte(Priority);
}

namespace {

uint8_t ReadSectionId(TBBuffer& b)
{
    const int32_t id = b.ReadInteger();
    // Ids outside 0..255 are rejected before the cast, so a stored 256 cannot wrap to 0.
    if (id < 0 || id > 255)
        throw EReadError("piece id " + std::to_string(id));
    return static_cast<uint8_t>(id);
}

// The stored fields of either form (the older one has no curb-end flags),
// taken only when the whole record was read.
void ReadRecord(TBBuffer& b, bool withCurbEnds, TTrackLayoutSection& into)
{
    // The fields go into a temporary and reach `into` only through the final CopyFrom. In the
    // older form the four curb-end flags keep their false defaults, so reading that form clears
    // them in `into`.
    TTrackLayoutSection r;
    r.SystemId = b.ReadByte();
    r.SectionId = ReadSectionId(b);
    r.CurbLeft = b.ReadBoolean();
    r.CurbRight = b.ReadBoolean();
    if (withCurbEnds) {
        r.CurbEndLeftAtEnd = b.ReadBoolean();
        r.CurbEndLeftAtStart = b.ReadBoolean();
        r.CurbEndRightAtEnd = b.ReadBoolean();
        r.CurbEndRightAtStart = b.ReadBoolean();
    }
    r.FenceLeft = b.ReadBoolean();
    r.FenceRight = b.ReadBoolean();
    r.Direction = b.ReadBoolean();
    r.PowerTerminal = b.ReadByte();
    r.AddPower = b.ReadByte();
    r.Priority = b.ReadByte();
    // CopyFrom leaves `into` its own Visible value and working fields.
    into.CopyFrom(r);
}

} // namespace

void TTrackLayoutSection::LoadFromFile(TBBuffer& b)
{
    ReadRecord(b, true, *this);
}

void TTrackLayoutSection::LoadFromFileOld(TBBuffer& b)
{
    ReadRecord(b, false, *this);
}

// ---- copy, compare, mirror --------------------------------------------------

void TTrackLayoutSection::CopyFrom(const TTrackLayoutSection& o)
{
    // Only the stored choices are copied. Visible, the working fields and PointBlock keep their
    // current values.
    SystemId = o.SystemId;
    SectionId = o.SectionId;
    CurbLeft = o.CurbLeft;
    CurbRight = o.CurbRight;
    CurbEndLeftAtEnd = o.CurbEndLeftAtEnd;
    CurbEndLeftAtStart = o.CurbEndLeftAtStart;
    CurbEndRightAtEnd = o.CurbEndRightAtEnd;
    CurbEndRightAtStart = o.CurbEndRightAtStart;
    FenceLeft = o.FenceLeft;
    FenceRight = o.FenceRight;
    Direction = o.Direction;
    PowerTerminal = o.PowerTerminal;
    AddPower = o.AddPower;
    Priority = o.Priority;
}

void TTrackLayoutSection::CopyStoredFrom(const TTrackLayoutSection& o)
{
    CopyFrom(o);
    Visible = o.Visible;
}

TTrackSection* TTrackLayoutSection::GetTrackSection(const TTrackSystems& catalogue) const
{
    return catalogue.GetSection(SystemId, SectionId);
}

bool TTrackLayoutSection::SameAs(const TTrackLayoutSection& o, const TTrackSystems& catalogue) const
{
    // Fences, power codes and Visible are not compared. Two pieces that differ only there count as
    // the same.
    if (SystemId != o.SystemId || SectionId != o.SectionId || CurbLeft != o.CurbLeft || CurbRight != o.CurbRight
        || CurbEndLeftAtEnd != o.CurbEndLeftAtEnd || CurbEndLeftAtStart != o.CurbEndLeftAtStart
        || CurbEndRightAtEnd != o.CurbEndRightAtEnd || CurbEndRightAtStart != o.CurbEndRightAtStart
        || Priority != o.Priority)
        return false;
    const TTrackSection* kind = GetTrackSection(catalogue);
    // Direction is compared only for kinds that have one. For an unknown kind or a kind without
    // direction, the two directions are taken as equal.
    if (kind && kind->HasDirection())
        return Direction == o.Direction;
    return true;
}

void TTrackLayoutSection::Mirror(const TTrackSystems& catalogue)
{
    // Left and right are swapped and the direction is flipped. The kind itself changes only for a
    // looping.
    std::swap(CurbLeft, CurbRight);
    std::swap(FenceLeft, FenceRight);
    std::swap(CurbEndLeftAtEnd, CurbEndRightAtEnd);
    std::swap(CurbEndLeftAtStart, CurbEndRightAtStart);
    Direction = !Direction;
    const TTrackSection* kind = GetTrackSection(catalogue);
    if (!kind || kind->Kind != SectionKind::Looping)
        return;
    const TTrackSystem* system = catalogue.FindById(SystemId);
    // The mirrored looping is looked up in the piece's own system. Without a system or a match,
    // SectionId stays as it was.
    if (const TTrackSection* other = system ? system->FindMirroredLooping(kind) : nullptr)
        SectionId = other->Id;
}

// ---- list -------------------------------------------------------------------

TTrackLayoutSection* TTrackLayoutSectionList::GetSection(int i) const
{
    // Positions are 1-based, so 0 and anything past the count throw.
    if (i < 1 || i > GetCount())
        throw ERangeError("placed piece " + std::to_string(i));
    return m_sections[static_cast<size_t>(i - 1)].get();
}

TTrackLayoutSection* TTrackLayoutSectionList::AddSection(uint8_t systemId, uint8_t sectionId, uint8_t priority,
                                                         bool direction, bool fenceRight, bool fenceLeft,
                                                         bool curbRight, bool curbLeft)
{
    // Fields not passed in keep their defaults: both power codes None, Visible 1, and no point
    // block.
    auto s = std::make_unique<TTrackLayoutSection>();
    s->SystemId = systemId;
    s->SectionId = sectionId;
    s->Priority = priority;
    s->Direction = direction;
    s->FenceRight = fenceRight;
    s->FenceLeft = fenceLeft;
    s->CurbRight = curbRight;
    s->CurbLeft = curbLeft;
    m_sections.push_back(std::move(s));
    return m_sections.back().get();
}

void TTrackLayoutSectionList::DeleteLast()
{
    // An empty list is left as it is without throwing.
    if (!m_sections.empty())
        m_sections.pop_back();
}

void TTrackLayoutSectionList::ClearSections()
{
    m_sections.clear();
}

void TTrackLayoutSectionList::DeleteRange(int first, int last)
{
    // The range is inclusive and 1-based: first = 2 and last = 4 erases vector slots 1..3.
    if (first < 1 || last > GetCount() || first > last)
        throw ERangeError("placed pieces " + std::to_string(first) + ".." + std::to_string(last));
    m_sections.erase(m_sections.begin() + (first - 1), m_sections.begin() + last);
}

} // namespace kv
