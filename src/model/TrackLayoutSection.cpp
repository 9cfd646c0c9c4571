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

bool LaneCodeHas(uint8_t code, int lane)
{
    if (code == LaneCode::Both)
        return true;
    if (code == LaneCode::None)
        return false;
    return lane == 1 ? code == LaneCode::Lane1 : code == LaneCode::Lane2;
}

uint8_t LaneCodeSet(uint8_t code, int lane)
{
    if (lane == 1) {
        if (code == LaneCode::None)
            return LaneCode::Lane1;
        if (code == LaneCode::Lane2)
            return LaneCode::Both;
    } else {
        if (code == LaneCode::None)
            return LaneCode::Lane2;
        if (code == LaneCode::Lane1)
            return LaneCode::Both;
    }
    return code;
}

uint8_t LaneCodeClear(uint8_t code, int lane)
{
    if (lane == 1) {
        if (code == LaneCode::Both)
            return LaneCode::Lane2;
        if (code == LaneCode::Lane1)
            return LaneCode::None;
    } else {
        if (code == LaneCode::Both)
            return LaneCode::Lane1;
        if (code == LaneCode::Lane2)
            return LaneCode::None;
    }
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
    b.WriteByte(SystemId);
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
    if (id < 0 || id > 255)
        throw EReadError("piece id " + std::to_string(id));
    return static_cast<uint8_t>(id);
}

} // namespace

void TTrackLayoutSection::LoadFromFile(TBBuffer& b)
{
    const uint8_t systemId = b.ReadByte();
    const uint8_t sectionId = ReadSectionId(b);
    bool flags[9];
    for (bool& f : flags)
        f = b.ReadBoolean();
    const uint8_t terminal = b.ReadByte();
    const uint8_t addPower = b.ReadByte();
    const uint8_t priority = b.ReadByte();
    SystemId = systemId;
    SectionId = sectionId;
    CurbLeft = flags[0];
    CurbRight = flags[1];
    CurbEndLeftAtEnd = flags[2];
    CurbEndLeftAtStart = flags[3];
    CurbEndRightAtEnd = flags[4];
    CurbEndRightAtStart = flags[5];
    FenceLeft = flags[6];
    FenceRight = flags[7];
    Direction = flags[8];
    PowerTerminal = terminal;
    AddPower = addPower;
    Priority = priority;
}

void TTrackLayoutSection::LoadFromFileOld(TBBuffer& b)
{
    const uint8_t systemId = b.ReadByte();
    const uint8_t sectionId = ReadSectionId(b);
    bool flags[5];
    for (bool& f : flags)
        f = b.ReadBoolean();
    const uint8_t terminal = b.ReadByte();
    const uint8_t addPower = b.ReadByte();
    const uint8_t priority = b.ReadByte();
    SystemId = systemId;
    SectionId = sectionId;
    CurbLeft = flags[0];
    CurbRight = flags[1];
    CurbEndLeftAtEnd = CurbEndLeftAtStart = CurbEndRightAtEnd = CurbEndRightAtStart = false;
    FenceLeft = flags[2];
    FenceRight = flags[3];
    Direction = flags[4];
    PowerTerminal = terminal;
    AddPower = addPower;
    Priority = priority;
}

// ---- copy, compare, mirror --------------------------------------------------

void TTrackLayoutSection::CopyFrom(const TTrackLayoutSection& o)
{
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
    if (SystemId != o.SystemId || SectionId != o.SectionId || CurbLeft != o.CurbLeft || CurbRight != o.CurbRight
        || CurbEndLeftAtEnd != o.CurbEndLeftAtEnd || CurbEndLeftAtStart != o.CurbEndLeftAtStart
        || CurbEndRightAtEnd != o.CurbEndRightAtEnd || CurbEndRightAtStart != o.CurbEndRightAtStart
        || Priority != o.Priority)
        return false;
    const TTrackSection* kind = GetTrackSection(catalogue);
    if (kind && kind->HasDirection())
        return Direction == o.Direction;
    return true;
}

void TTrackLayoutSection::Mirror(const TTrackSystems& catalogue)
{
    std::swap(CurbLeft, CurbRight);
    std::swap(FenceLeft, FenceRight);
    std::swap(CurbEndLeftAtEnd, CurbEndRightAtEnd);
    std::swap(CurbEndLeftAtStart, CurbEndRightAtStart);
    Direction = !Direction;
    const TTrackSection* kind = GetTrackSection(catalogue);
    if (!kind || kind->Kind != SectionKind::Looping)
        return;
    const TTrackSystem* system = catalogue.FindById(SystemId);
    if (const TTrackSection* other = system ? system->FindMirroredLooping(kind) : nullptr)
        SectionId = other->Id;
}

// ---- list -------------------------------------------------------------------

TTrackLayoutSection* TTrackLayoutSectionList::GetSection(int i) const
{
    if (i < 1 || i > GetCount())
        throw ERangeError("placed piece " + std::to_string(i));
    return m_sections[static_cast<size_t>(i - 1)].get();
}

TTrackLayoutSection* TTrackLayoutSectionList::AddSection(uint8_t systemId, uint8_t sectionId, uint8_t priority,
                                                         bool direction, bool fenceRight, bool fenceLeft,
                                                         bool curbRight, bool curbLeft)
{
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
    if (!m_sections.empty())
        m_sections.pop_back();
}

void TTrackLayoutSectionList::ClearSections()
{
    m_sections.clear();
}

void TTrackLayoutSectionList::DeleteRange(int first, int last)
{
    if (first < 1 || last > GetCount() || first > last)
        throw ERangeError("placed pieces " + std::to_string(first) + ".." + std::to_string(last));
    m_sections.erase(m_sections.begin() + (first - 1), m_sections.begin() + last);
}

} // namespace kv
