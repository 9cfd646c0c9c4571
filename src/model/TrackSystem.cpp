/*
 * Holds the piece kinds of one track system. Track kinds sit in fixed lists chosen by kind and
 * radius class, and curb kinds sit in curb lists plus a left and a right curb-end slot; starter
 * packs are kept too. Lookups by id go through caches of raw pointers that fill on first hit; code
 * that removes or replaces kinds clears them. Adding a kind picks its list, takes the lowest free
 * id and gives it one default style per current display configuration. Border and run helpers
 * choose the piece that best fits a length, angle or diameter. Parts-list and style-wide
 * operations run the same per-kind call through ForEachKind.
 */
#include "model/TrackSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "model/CatalogueObserver.h"

namespace kv {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kMaxRunDiameterDifference = 10000;
constexpr double kBorderAngleTolerance = 0.1;
constexpr double kAngleTolerance = 1e-3;

void ShowNoAddRecords()
{
    ShowMessage(GMA().GetMessage("Cars", "NoAddRecords"), TMsgDlgType::Error, MsgButtons::OK);
}

bool RadiusInRange(uint8_t r)
{
    // Radius classes are 1-based; 0 and anything above kMaxRadiusNumber are rejected.
    return r >= 1 && r <= kMaxRadiusNumber;
}

} // namespace

int CurrentConfigCount()
{
    return TEStyles().GetCount();
}

int SectionListFor(uint8_t kind, uint8_t radiusNumber)
{
    // The radius class is checked only for the three curve kinds; every other kind ignores it.
    // Example: kind 4 with radius 2 maps to BankedCurve1 + 1.
    const bool curve = kind == 3 || kind == 4 || kind == 6;
    if (curve && !RadiusInRange(radiusNumber))
        throw ERangeError("radius class " + std::to_string(radiusNumber));
    switch (kind) {
    case 1: return SectionList::Straight;
    case 2: return SectionList::PowerTerminal;
    case 3: return SectionList::Curve1 + radiusNumber - 1;
    case 4: return SectionList::BankedCurve1 + radiusNumber - 1;
    case 5: return SectionList::StraightChangeover;
    case 6: return SectionList::CurvedChangeover1 + radiusNumber - 1;
    case 7: return SectionList::Shunt;
    case 8: return SectionList::Bridge;
    case 9: return SectionList::Chicane;
    case 10: return SectionList::Looping;
    case 11: return SectionList::Concave;
    case 12: return SectionList::OtherStraight;
    default: throw ERangeError("section kind " + std::to_string(kind));
    }
}

uint8_t KindOfSectionList(int list)
{
    // The inverse of SectionListFor: the five lists of each curve kind all map back to that one
    // kind.
    static constexpr uint8_t kinds[kSectionListCount] = {1, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4,
                                                         5, 6, 6, 6, 6, 6, 7, 8, 9, 10, 11, 12};
    if (list < 0 || list >= kSectionListCount)
        throw ERangeError("section list " + std::to_string(list));
    return kinds[list];
}

uint8_t RadiusOfSectionList(int list)
{
    // Example: BankedCurve1 + 2 gives class 3. Lists without a radius give 0.
    if (list >= SectionList::Curve1 && list < SectionList::Curve1 + 5)
        return static_cast<uint8_t>(list - SectionList::Curve1 + 1);
    if (list >= SectionList::BankedCurve1 && list < SectionList::BankedCurve1 + 5)
        return static_cast<uint8_t>(list - SectionList::BankedCurve1 + 1);
    if (list >= SectionList::CurvedChangeover1 && list < SectionList::CurvedChangeover1 + 5)
        return static_cast<uint8_t>(list - SectionList::CurvedChangeover1 + 1);
    return 0;
}

int CurbListFor(uint8_t kind, uint8_t radiusNumber)
{
    if (kind == 1)
        return CurbList::StraightBorder;
    if (kind == 2 || kind == 3) {
        if (!RadiusInRange(radiusNumber))
            throw ERangeError("radius class " + std::to_string(radiusNumber));
        return (kind == 2 ? CurbList::CurveBorder1 : CurbList::BankedBorder1) + radiusNumber - 1;
    }
    // Curb ends have no list and throw here. AddCurbSectionKind handles them before calling this.
    throw ERangeError("curb kind " + std::to_string(kind));
}

TTrackSystem::TTrackSystem() = default;

// ---- set-up and lookup ---------------------------------------------------

void TTrackSystem::SetData(const TSystemHeader& h)
{
    // The name is cut to the stored capacity so it survives a save.
    Name = CutToCapacity(h.Name, kSystemNameLength);
    TrackWidth = h.TrackWidth;
    LaneSpacing = h.LaneSpacing;
    BorderWidth = h.BorderWidth;
    TightestDiameter = h.TightestDiameter;
    Banking = h.Banking;
    CurbEndStartLength = h.CurbEndStartLength;
    CurbEndMainLength = h.CurbEndMainLength;
    CurbEndType = h.CurbEndType;
    Scale = h.Scale;
}

TSystemHeader TTrackSystem::GetHeader() const
{
    return {Name, TrackWidth, LaneSpacing, BorderWidth, TightestDiameter, Banking,
            CurbEndStartLength, CurbEndMainLength, CurbEndType, Scale};
}

TTrackSystem::TSectionPtrs& TTrackSystem::ListRef(int list)
{
    // Both the list accessors and the const lookups come through here, so a bad list index always
    // throws ERangeError rather than returning empty.
    if (list < 0 || list >= kSectionListCount)
        throw ERangeError("section list " + std::to_string(list));
    return m_sections[static_cast<size_t>(list)];
}

TTrackSystem::TCurbPtrs& TTrackSystem::CurbListRef(int list)
{
    if (list < 0 || list >= kCurbListCount)
        throw ERangeError("curb list " + std::to_string(list));
    return m_curbs[static_cast<size_t>(list)];
}

const TTrackSystem::TSectionPtrs& TTrackSystem::SectionListAt(int list) const
{
    return const_cast<TTrackSystem*>(this)->ListRef(list);
}

const TTrackSystem::TCurbPtrs& TTrackSystem::CurbListAt(int list) const
{
    return const_cast<TTrackSystem*>(this)->CurbListRef(list);
}

TTrackSection* TTrackSystem::FindSectionById(uint8_t id) const
{
    // The cache is indexed by id and keeps a pointer to the object owned by its unique_ptr. That
    // pointer survives vector growth, and TakeSection and ClearCaches drop it. A miss is not
    // cached, so an unknown id is searched again on each call.
    if (TTrackSection* cached = m_sectionCache[id])
        return cached;
    for (const TSectionPtrs& list : m_sections)
        for (const auto& s : list)
            if (s->Id == id) {
                m_sectionCache[id] = s.get();
                return s.get();
            }
    return nullptr;
}

TCurbSection* TTrackSystem::FindCurbById(uint8_t id) const
{
    if (TCurbSection* cached = m_curbCache[id])
        return cached;
    // Goes through GetAllCurbs, so the two curb ends are found by id as well.
    std::vector<TCurbSection*> all;
    GetAllCurbs(all);
    for (TCurbSection* c : all)
        if (c->Id == id) {
            m_curbCache[id] = c;
            return c;
        }
    return nullptr;
}

int TTrackSystem::IndexOfSectionId(uint8_t id) const
{
    // The index is a position in GetAllSections order, list after list, not an index within one
    // list.
    std::vector<TTrackSection*> all;
    GetAllSections(all);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->Id == id)
            return static_cast<int>(i);
    return -1;
}

int TTrackSystem::IndexOfCurbId(uint8_t id) const
{
    std::vector<TCurbSection*> all;
    GetAllCurbs(all);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->Id == id)
            return static_cast<int>(i);
    return -1;
}

TTrackSection* TTrackSystem::FindSectionByName(const std::string& name, int list) const
{
    for (const auto& s : SectionListAt(list))
        if (s->Name == name)
            return s.get();
    return nullptr;
}

TCurbSection* TTrackSystem::FindCurbByName(const std::string& name, int list) const
{
    for (const auto& c : CurbListAt(list))
        if (c->Name == name)
            return c.get();
    return nullptr;
}

TTrackPack* TTrackSystem::FindPackByName(const std::string& name) const
{
    for (const auto& p : m_packs)
        if (p->Name == name)
            return p.get();
    return nullptr;
}

int TTrackSystem::NextFreeSectionId() const
{
    // Marks every id in use and returns the lowest free one, or -1 when all kIdCount ids are
    // taken.
    std::array<bool, kIdCount> used{};
    for (const TSectionPtrs& list : m_sections)
        for (const auto& s : list)
            used[s->Id] = true;
    for (int id = 0; id < kIdCount; ++id)
        if (!used[static_cast<size_t>(id)])
            return id;
    return -1;
}

int TTrackSystem::NextFreeCurbId() const
{
    std::array<bool, kIdCount> used{};
    std::vector<TCurbSection*> all;
    GetAllCurbs(all);
    for (TCurbSection* c : all)
        used[c->Id] = true;
    for (int id = 0; id < kIdCount; ++id)
        if (!used[static_cast<size_t>(id)])
            return id;
    return -1;
}

TTrackSection* TTrackSystem::GetSectionAt(int list, int n) const
{
    const TSectionPtrs& l = SectionListAt(list);
    // n is 0-based here. A bad n gives nullptr, while a bad list still throws.
    if (n < 0 || n >= static_cast<int>(l.size()))
        return nullptr;
    return l[static_cast<size_t>(n)].get();
}

TCurbSection* TTrackSystem::GetCurbAt(int list, int n) const
{
    const TCurbPtrs& l = CurbListAt(list);
    if (n < 0 || n >= static_cast<int>(l.size()))
        return nullptr;
    return l[static_cast<size_t>(n)].get();
}

int TTrackSystem::GetListCount(int list) const
{
    return static_cast<int>(SectionListAt(list).size());
}

int TTrackSystem::GetCurbListCount(int list) const
{
    return static_cast<int>(CurbListAt(list).size());
}

TTrackPack* TTrackSystem::GetPack(int n) const
{
    // Packs are 1-based, unlike the kind lists.
    if (n < 1 || n > GetPackCount())
        return nullptr;
    return m_packs[static_cast<size_t>(n - 1)].get();
}

void TTrackSystem::GetAllSections(std::vector<TTrackSection*>& list) const
{
    // Appends without clearing, so callers can gather several results into one vector.
    for (const TSectionPtrs& l : m_sections)
        for (const auto& s : l)
            list.push_back(s.get());
}

void TTrackSystem::GetStraights(std::vector<TTrackSection*>& list) const
{
    for (const auto& s : m_sections[SectionList::Straight])
        list.push_back(s.get());
}

void TTrackSystem::GetCurves(std::vector<TTrackSection*>& list) const
{
    for (int r = 0; r < kMaxRadiusNumber; ++r)
        for (const auto& s : m_sections[static_cast<size_t>(SectionList::Curve1 + r)])
            list.push_back(s.get());
}

void TTrackSystem::GetBankedCurves(std::vector<TTrackSection*>& list) const
{
    for (int r = 0; r < kMaxRadiusNumber; ++r)
        for (const auto& s : m_sections[static_cast<size_t>(SectionList::BankedCurve1 + r)])
            list.push_back(s.get());
}

void TTrackSystem::GetAllCurbs(std::vector<TCurbSection*>& list) const
{
    for (const TCurbPtrs& l : m_curbs)
        for (const auto& c : l)
            list.push_back(c.get());
    // The curb ends are added after the lists, and only when present.
    if (LeftCurbEnd)
        list.push_back(LeftCurbEnd.get());
    if (RightCurbEnd)
        list.push_back(RightCurbEnd.get());
}

void TTrackSystem::GetSectionNames(std::vector<std::string>& lines, int list) const
{
    for (const auto& s : SectionListAt(list))
        lines.push_back(s->Name);
}

void TTrackSystem::GetCurbNames(std::vector<std::string>& lines, int list) const
{
    for (const auto& c : CurbListAt(list))
        lines.push_back(c->Name);
}

void TTrackSystem::GetPackNames(std::vector<std::string>& lines) const
{
    for (const auto& p : m_packs)
        lines.push_back(p->Name);
}

bool TTrackSystem::HasSections() const
{
    for (const TSectionPtrs& l : m_sections)
        if (!l.empty())
            return true;
    return false;
}

bool TTrackSystem::HasCurbs() const
{
    for (const TCurbPtrs& l : m_curbs)
        if (!l.empty())
            return true;
    // A system that has only curb ends still counts as having curbs.
    return LeftCurbEnd || RightCurbEnd;
}

int TTrackSystem::GetMaxRadiusNumber() const
{
    // Counts up from class 2 and stops at the first class with neither a curve nor a banked curve.
    // With classes 2 and 4 filled but 3 empty, the result is 2. The result is 1 even when there
    // are no curves.
    int r = 1;
    for (int c = 2; c <= 4; ++c) {
        if (m_sections[static_cast<size_t>(SectionList::Curve1 + c - 1)].empty() &&
            m_sections[static_cast<size_t>(SectionList::BankedCurve1 + c - 1)].empty())
            break;
        r = c;
    }
    return r;
}

int32_t TTrackSystem::GetCurbEndLength() const
{
    // A curb end length exists only when both ends are defined.
    if (!(LeftCurbEnd && RightCurbEnd))
        return 0;
    // Lengths from a file may be anything: their sum stops at the ends of the range.
    const int64_t sum = static_cast<int64_t>(CurbEndStartLength) + CurbEndMainLength;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void TTrackSystem::ClearCaches() const
{
    // Needed whenever kinds are freed, so that no cached pointer outlives its kind.
    m_sectionCache.fill(nullptr);
    m_curbCache.fill(nullptr);
}

// ---- kinds ---------------------------------------------------------------

namespace {

// Computes every value of SetSectionData for `kind` of `system` before
// anything changes, so an overflow leaves the kind as it was.
void ApplySectionData(TTrackSection& s, uint8_t kind, const TSectionKindValues& v, const TTrackSystem& sys)
{
    // Works on a copy, so s keeps its id, system id, styles and Remaining, and stays unchanged if
    // a check or a checked operation throws.
    TTrackSection n = s;
    n.RadiusNumber = v.RadiusNumber;
    n.UseSystemNameInDescription = v.UseSystemNameInDescription;
    // Only special parts (12) may carry their own widths and spacings. Curves and banked curves
    // take the given lane spacing, and every other kind takes the system's.
    if (kind == 12 && !v.UseSystemDimensions) {
        n.Width = v.Width;
        n.OppositeWidth = v.OppositeWidth;
        n.LaneSpacing = v.LaneSpacing;
        n.OppositeLaneSpacing = v.OppositeLaneSpacing;
    } else {
        n.Width = n.OppositeWidth = sys.TrackWidth;
        n.LaneSpacing = n.OppositeLaneSpacing = (kind == 3 || kind == 4) ? v.LaneSpacing : sys.LaneSpacing;
    }
    n.ShapeClass = ShapeClassForKind(kind);
    // A looping keeps its given diameter. Other kinds step up from the tightest diameter by two
    // track widths per radius class: 600 + 2·(3 - 1)·100 = 1000 for class 3 with width 100.
    if (kind == 10)
        n.Diameter = v.Diameter;
    else
        n.Diameter = CheckedAdd(sys.TightestDiameter,
                                CheckedMul(CheckedMul(2, static_cast<int32_t>(v.RadiusNumber) - 1), sys.TrackWidth));
    n.PiecesPer180 = v.PiecesPer180;
    n.Length = v.Length;
    const double w = sys.TrackWidth;
    const double d = n.Diameter;
    const double pieces = v.PiecesPer180;
    // The check comes before the switch, which divides by pieces.
    if ((kind == 3 || kind == 4 || kind == 6) && v.PiecesPer180 == 0)
        throw ERangeError("curve without pieces per 180 degrees");
    switch (kind) {
    case 1:
    case 2:
    case 7:
        // Straight-like kinds have lanes as long as the piece.
        n.LaneLength1 = n.LaneLength2 = v.Length;
        break;
    case 3:
        // The lanes lie a quarter width either side of the centre. With w = 100, d = 600 and 4
        // pieces, lane 1 is 275·π/4, which rounds to 216, and lane 2 is 225·π/4, which rounds to
        // 177.
        n.LaneLength1 = RoundHalfEven((d / 2 - w / 2 + w / 4) * kPi / pieces);
        n.LaneLength2 = RoundHalfEven((d / 2 - w / 2 - w / 4) * kPi / pieces);
        break;
    case 4: {
        // Banking shortens the horizontal reach of the width part only. At 0 degrees the result
        // equals the flat curve: 216 and 177 in the example above.
        const double c = std::cos(static_cast<double>(sys.Banking) * kPi / 180.0);
        n.LaneLength1 = RoundHalfEven((c * (w / 2 + w / 4) + d / 2 - w) * kPi / pieces);
        n.LaneLength2 = RoundHalfEven((c * (w / 2 - w / 4) + d / 2 - w) * kPi / pieces);
        break;
    }
    default:
        // Curved changeovers, loopings, concaves, bridges and the rest take the lane lengths as
        // given.
        n.LaneLength1 = v.LaneLength1;
        n.LaneLength2 = v.LaneLength2;
        break;
    }
    n.OwnedCount = v.OwnedCount;
    n.Name = CutToCapacity(v.Name, kSectionNameLength);
    s = std::move(n);
}

} // namespace

TTrackSection* TTrackSystem::AddTrackSectionKind(const TSectionKindValues& values)
{
    // Throws for an unknown kind or a bad radius class before anything is added.
    const int list = SectionListFor(values.Kind, values.RadiusNumber);
    const int id = NextFreeSectionId();
    // When there is no free id or the list is full, the user sees a message and nothing is added.
    if (id < 0 || GetListCount(list) >= kMaxKindsPerList) {
        ShowNoAddRecords();
        return nullptr;
    }
    auto s = std::make_unique<TTrackSection>();
    s->Kind = values.Kind;
    s->Id = static_cast<uint8_t>(id);
    s->SystemId = Id;
    // If this throws, the new kind is freed with its local unique_ptr and the system stays
    // unchanged.
    ApplySectionData(*s, values.Kind, values, *this);
    // One style per display configuration, so GetStyle(config) works for every existing
    // configuration.
    for (int i = 0; i < CurrentConfigCount(); ++i)
        s->AddStyle();
    TTrackSection* result = s.get();
    ListRef(list).push_back(std::move(s));
    return result;
}

bool TTrackSystem::SetSectionData(uint8_t id, const TSectionKindValues& values)
{
    TTrackSection* s = FindSectionById(id);
    if (!s)
        return false;
    // The kind keeps its own Kind. values.Kind is ignored, so the kind never moves to another list
    // here.
    ApplySectionData(*s, s->Kind, values, *this);
    return true;
}

std::unique_ptr<TTrackSection> TTrackSystem::TakeSection(uint8_t id)
{
    // The cache is cleared before removal, so no cached pointer to the returned kind remains. The
    // caller owns the result.
    m_sectionCache.fill(nullptr);
    for (TSectionPtrs& list : m_sections)
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->Id == id) {
                std::unique_ptr<TTrackSection> s = std::move(*it);
                list.erase(it);
                return s;
            }
    return nullptr;
}

bool TTrackSystem::DeleteSection(uint8_t id)
{
    std::unique_ptr<TTrackSection> gone = TakeSection(id);
    if (!gone)
        return false;
    CatalogueObservers().SectionKindReleased(Id, id);
    RemoveSectionFromPacks(id);

    // Merged concave kinds may sit in the special-parts list: look at every list.
    std::vector<uint8_t> concaves;
    // Ids are gathered first because the recursive DeleteSection erases from these same lists.
    // Each such delete also removes concaves tied to the concave itself.
    for (const TSectionPtrs& list : m_sections)
        for (const auto& s : list)
            if (s->Kind == SectionKind::Concave && s->RadiusNumber == id)
                concaves.push_back(s->Id);
    for (uint8_t concave : concaves) {
        // The tracks are found before their pieces go, so their results can
        // still be cleared afterwards.
        const std::vector<int> tracks = CatalogueObservers().TracksUsingSection(Id, concave);
        DeleteSection(concave);
        CatalogueObservers().DeleteSectionFromLayouts(Id, concave);
        if (!tracks.empty())
            CatalogueObservers().ClearTrackResults(tracks);
    }
    return true;
}

TCurbSection* TTrackSystem::AddCurbSectionKind(const TCurbKindValues& v)
{
    // A curb end has no list (-1), so only the free-id check applies to it.
    const int list = v.Kind == CurbKind::CurbEnd ? -1 : CurbListFor(v.Kind, v.RadiusNumber);
    const int id = NextFreeCurbId();
    if (id < 0 || (list >= 0 && GetCurbListCount(list) >= kMaxKindsPerList)) {
        ShowNoAddRecords();
        return nullptr;
    }
    auto c = std::make_unique<TCurbSection>();
    c->Name = CutToCapacity(v.Name, kSectionNameLength);
    c->Id = static_cast<uint8_t>(id);
    c->SystemId = Id;
    c->Length = v.Length;
    c->Kind = v.Kind;
    c->PiecesPer180 = v.PiecesPer180;
    c->Inner = v.Inner;
    c->OwnedCount = v.OwnedCount;
    c->RadiusNumber = v.RadiusNumber;
    c->UseSystemNameInDescription = v.UseSystemNameInDescription;
    for (int i = 0; i < CurrentConfigCount(); ++i)
        c->AddStyle();
    TCurbSection* result = c.get();
    // The cache is cleared because a curb end assigned below replaces any end in its slot, whose
    // pointer may be cached.
    m_curbCache.fill(nullptr);
    if (list >= 0)
        CurbListRef(list).push_back(std::move(c));
    else if (v.RadiusNumber == 0)
        LeftCurbEnd = std::move(c);
    else
        RightCurbEnd = std::move(c);
    return result;
}

bool TTrackSystem::SetCurbData(uint8_t id, const TCurbKindValues& v)
{
    TCurbSection* c = FindCurbById(id);
    if (!c)
        return false;
    // Fields are changed in place. Kind and the list the curb sits in stay as they were.
    c->Name = CutToCapacity(v.Name, kSectionNameLength);
    c->Length = v.Length;
    c->PiecesPer180 = v.PiecesPer180;
    c->Inner = v.Inner;
    c->OwnedCount = v.OwnedCount;
    c->RadiusNumber = v.RadiusNumber;
    c->UseSystemNameInDescription = v.UseSystemNameInDescription;
    return true;
}

bool TTrackSystem::DeleteCurb(uint8_t id)
{
    // Searches the curb lists, and after an erase also drops the kind from every pack.
    m_curbCache.fill(nullptr);
    for (TCurbPtrs& list : m_curbs)
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)->Id == id) {
                list.erase(it);
                RemoveCurbFromPacks(id);
                return true;
            }
    return false;
}

TTrackSection* TTrackSystem::FindMirroredLooping(const TTrackSection* kind) const
{
    const TSectionPtrs& loopings = m_sections[SectionList::Looping];
    // Returns the first other looping whose RadiusNumber differs, or nullptr when fewer than two
    // loopings exist.
    if (!kind || kind->Kind != SectionKind::Looping || loopings.size() < 2)
        return nullptr;
    for (const auto& s : loopings)
        if (s->Id != kind->Id && s->RadiusNumber != kind->RadiusNumber)
            return s.get();
    return nullptr;
}

// ---- borders -------------------------------------------------------------

TCurbSection* TTrackSystem::FindBestBorder(uint8_t id, bool inner, float size) const
{
    const TTrackSection* s = FindSectionById(id);
    if (!s || s->ShapeClass == 5)
        return nullptr;
    TCurbSection* best = nullptr;
    // Non-curves take the longest straight border that is not longer than size. Ties keep the
    // first found.
    if (!s->IsCurve()) {
        for (const auto& c : m_curbs[CurbList::StraightBorder])
            if (c->Length <= size && (!best || c->Length > best->Length))
                best = c.get();
        return best;
    }
    if (!RadiusInRange(s->RadiusNumber))
        return nullptr;
    // Banked curves (shape class 3) use banked borders, and the other curves use curve borders of
    // the same radius class.
    const int first = s->ShapeClass == 3 ? CurbList::BankedBorder1 : CurbList::CurveBorder1;
    for (const auto& c : m_curbs[static_cast<size_t>(first + s->RadiusNumber - 1)]) {
        if (c->Inner != inner)
            continue;
        // The angle may exceed size by 0.1 degree. For a 45-degree curve with borders of 22.5 and
        // 45 degrees on the requested side, the 45-degree border wins.
        if (c->GetAngle() <= size + kBorderAngleTolerance && (!best || c->GetAngle() > best->GetAngle()))
            best = c.get();
    }
    return best;
}

TBorderChoice TTrackSystem::GetBorderForSection(uint8_t id, bool inner) const
{
    TBorderChoice choice;
    const TTrackSection* s = FindSectionById(id);
    if (!s)
        return choice;
    choice.Border = FindBestBorder(id, inner, s->GetLengthOrAngle());
    if (!choice.Border)
        return choice;
    if (s->IsCurve()) {
        // Ratio is the number of borders per piece. A border with 8 pieces per 180 degrees on a
        // curve with 4 gives 2.0. A 340 straight with a 170 border also gives 2.0. A zero divisor
        // leaves the ratio as TBorderChoice sets it.
        if (s->PiecesPer180 > 0)
            choice.Ratio = static_cast<float>(choice.Border->PiecesPer180) / static_cast<float>(s->PiecesPer180);
    } else if (choice.Border->Length > 0) {
        choice.Ratio = static_cast<float>(s->Length) / static_cast<float>(choice.Border->Length);
    }
    return choice;
}

// ---- run pieces ----------------------------------------------------------

TTrackSection* TTrackSystem::FindLongestFittingStraight(double rest) const
{
    TTrackSection* best = nullptr;
    double bestDiff = 0;
    for (const auto& s : m_sections[SectionList::Straight]) {
        // A zero-length straight would never reduce the rest, so it is skipped.
        if (s->Length == 0)
            continue;
        const double diff = rest - s->Length;
        // Keeps the smallest non-negative leftover, which means the longest straight that still
        // fits. Ties keep the first.
        if (diff >= 0 && (!best || diff < bestDiff)) {
            best = s.get();
            bestDiff = diff;
        }
    }
    return best;
}

namespace {

TTrackSection* Nearest(const TTrackSystem::TSectionPtrs& list, double wanted)
{
    TTrackSection* best = nullptr;
    double bestDiff = 0;
    for (const auto& s : list) {
        // Any list entry may win, even one far from wanted. An empty list gives nullptr.
        const double diff = std::fabs(wanted - s->Length);
        if (!best || diff < bestDiff) {
            best = s.get();
            bestDiff = diff;
        }
    }
    return best;
}

// Whole pieces of the curve make up the angle (within a thousandth of a
// degree, so float sums of odd angles still count).
bool DividesAngle(const TTrackSection& curve, double angle)
{
    if (curve.PiecesPer180 == 0)
        return false;
    const double step = 180.0 / curve.PiecesPer180;
    // With 4 pieces the step is 45 degrees. An angle of 90 gives 2·45 and passes; an angle of 60
    // rounds to one step and misses by 15. An angle of 0 passes for every curve.
    return std::fabs(angle - std::nearbyint(angle / step) * step) <= kAngleTolerance;
}

TTrackSection* ChooseRunCurve(const std::vector<TTrackSection*>& curves, int32_t diameter, double angle)
{
    std::vector<TTrackSection*> dividing;
    for (TTrackSection* c : curves)
        if (DividesAngle(*c, angle))
            dividing.push_back(c);
    // A single curve that divides the angle is taken whatever its diameter.
    if (dividing.size() == 1)
        return dividing.front();
    // Otherwise the nearest diameter wins, among the dividing curves if there are any, else among
    // all. A difference of 10000 or more disqualifies a curve, so the result may be nullptr. int64
    // keeps the subtraction from overflowing.
    const std::vector<TTrackSection*>& pool = dividing.empty() ? curves : dividing;
    TTrackSection* best = nullptr;
    int64_t bestDiff = 0;
    for (TTrackSection* c : pool) {
        const int64_t diff = std::llabs(static_cast<int64_t>(c->Diameter) - diameter);
        if (diff >= kMaxRunDiameterDifference)
            continue;
        if (!best || diff < bestDiff) {
            best = c;
            bestDiff = diff;
        }
    }
    return best;
}

} // namespace

TTrackSection* TTrackSystem::FindNearestChangeover(double wanted) const
{
    return Nearest(m_sections[SectionList::StraightChangeover], wanted);
}

TTrackSection* TTrackSystem::FindNearestChicane(double wanted) const
{
    return Nearest(m_sections[SectionList::Chicane], wanted);
}

TTrackSection* TTrackSystem::FindCurveForRun(bool banked, int32_t diameter, double angle) const
{
    std::vector<TTrackSection*> curves;
    GetCurves(curves);
    TTrackSection* curve = ChooseRunCurve(curves, diameter, angle);
    if (!banked)
        return curve;
    std::vector<TTrackSection*> bankedCurves;
    GetBankedCurves(bankedCurves);
    // When no banked curves exist, a banked request falls back to the flat choice.
    if (bankedCurves.empty())
        return curve;
    return ChooseRunCurve(bankedCurves, diameter, angle);
}

TTrackSection* TTrackSystem::FindStraightByDimensions(int32_t width, int32_t laneSpacing, int32_t length) const
{
    for (const auto& s : m_sections[SectionList::Straight])
        if (s->Width == width && s->LaneSpacing == laneSpacing && s->Length == length)
            return s.get();
    return nullptr;
}

TTrackSection* TTrackSystem::FindChangeoverByDimensions(int32_t width, int32_t laneSpacing, int32_t length) const
{
    for (const auto& s : m_sections[SectionList::StraightChangeover])
        if (s->Width == width && s->LaneSpacing == laneSpacing && s->Length == length)
            return s.get();
    return nullptr;
}

int32_t TTrackSystem::GetSectionCenterLength(uint8_t id) const
{
    const TTrackSection* s = FindSectionById(id);
    // The system's Banking is passed, since only banked curves use it. An unknown id gives 0.
    return s ? s->GetCenterLength(Banking) : 0;
}

// ---- starter sets --------------------------------------------------------

TTrackPack* TTrackSystem::AddPack(const std::string& name)
{
    // A full pack list gives nullptr with no message.
    if (GetPackCount() >= kMaxPacks)
        return nullptr;
    auto p = std::make_unique<TTrackPack>();
    p->Name = CutToCapacity(name, kPackNameLength);
    m_packs.push_back(std::move(p));
    return m_packs.back().get();
}

void TTrackSystem::DeletePack(int n)
{
    if (n < 1 || n > GetPackCount())
        throw ERangeError("starter set " + std::to_string(n));
    m_packs.erase(m_packs.begin() + (n - 1));
}

void TTrackSystem::RemoveSectionFromPacks(uint8_t id)
{
    // An index above zero counts as found, and one entry per pack is removed.
    for (auto& p : m_packs)
        if (const int n = p->IndexOfSection(id); n > 0)
            p->DeleteSection(n);
}

void TTrackSystem::RemoveCurbFromPacks(uint8_t id)
{
    for (auto& p : m_packs)
        if (const int n = p->IndexOfCurb(id); n > 0)
            p->DeleteCurb(n);
}

bool TTrackSystem::SectionInPacks(uint8_t id, bool includeBasicPacks) const
{
    for (const auto& p : m_packs)
        if ((includeBasicPacks || !p->BasicPack) && p->ContainsSection(id))
            return true;
    return false;
}

bool TTrackSystem::CurbInPacks(uint8_t id, bool includeBasicPacks) const
{
    for (const auto& p : m_packs)
        if ((includeBasicPacks || !p->BasicPack) && p->ContainsCurb(id))
            return true;
    return false;
}

std::vector<TTrackPack*> TTrackSystem::FindPacksWithSameContents(const TTrackPack* pack) const
{
    std::vector<TTrackPack*> result;
    if (!pack)
        return result;
    for (const auto& p : m_packs)
        if (p.get() != pack && p->SameContents(*pack))
            result.push_back(p.get());
    return result;
}

// ---- parts lists ---------------------------------------------------------

void TTrackSystem::ResetRemainingCounts()
{
    // Must run before a new count. Remaining is never stored, so without a reset it keeps the last
    // count's value and the used figures come out wrong.
    ForEachKind([&](auto& k) { k.ResetRemaining(); });
}

void TTrackSystem::AddPartsListLines(std::vector<std::string>& lines) const
{
    ForEachKind([&](auto& k) { k.GetPartsListLine(Name, lines); });
}

void TTrackSystem::AddListColumns(std::vector<std::string>& columns) const
{
    ForEachKind([&](auto& k) { k.AddListColumn(Name, columns); });
}

void TTrackSystem::AddUsedCountTexts(std::vector<std::string>& lines) const
{
    ForEachKind([&](auto& k) { k.GetUsedCountText(lines); });
}

// ---- display configurations ----------------------------------------------

void TTrackSystem::AddStyleToAllKinds()
{
    // Keeps every kind's style count in step with the display configurations. AddTrackSectionKind
    // and AddCurbSectionKind rely on this count.
    ForEachKind([&](auto& k) { k.AddStyle(); });
}

void TTrackSystem::DeleteStyleForAllKinds(int n)
{
    ForEachKind([&](auto& k) { k.DeleteStyle(n); });
}

void TTrackSystem::CopyStyleForAllKinds(int dest, int source)
{
    ForEachKind([&](auto& k) { k.CopyStyle(dest, source); });
}

void TTrackSystem::FreeContents()
{
    for (TSectionPtrs& l : m_sections)
        l.clear();
    for (TCurbPtrs& l : m_curbs)
        l.clear();
    // Curb ends are freed with the lists. Packs and the header fields stay.
    LeftCurbEnd.reset();
    RightCurbEnd.reset();
    // The caches are cleared last, because every cached pointer now refers to a freed kind.
    ClearCaches();
}

} // namespace kv
