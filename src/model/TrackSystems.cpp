/*
 * Keeps the collection of track systems, each owned through a unique_ptr in a list, and answers
 * lookups by id, name, old number or position. Lookups by id go through a per-id pointer cache
 * that FindById fills only on hits. Every operation that removes or replaces systems clears that
 * cache, so it never points at a destroyed system. Style, piece-count and collection calls are
 * passed on to each system in list order. Searches for layouts consider only systems flagged
 * UsedByLayout, so ClearUsedMarks and MarkSystemUsed must run before those searches. Merging
 * copies pieces and packs into a new system, and parallel-track search walks from a curve to its
 * neighbouring radius.
 */
#include "model/TrackSystems.h"

#include <cmath>
#include <set>
#include <type_traits>
#include <utility>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Shared by AddSystem and AddExisting when no system can be added; it only informs the user, and
// each caller then returns null.
void ShowNoAddRecords()
{
    ShowMessage(GMA().GetMessage("Cars", "NoAddRecords"), TMsgDlgType::Error, MsgButtons::OK);
}

} // namespace

TTrackSystems::TTrackSystems() = default;
TTrackSystems::~TTrackSystems() = default;

// ---- lookup --------------------------------------------------------------

TTrackSystem* TTrackSystems::FindById(uint8_t id) const
{
    // Only hits are ever cached, so a null slot means "not looked up or absent" and falls through
    // to the linear scan.
    if (TTrackSystem* cached = m_idCache[id])
        return cached;
    for (const auto& s : m_systems)
        if (s->Id == id) {
            // The cached pointer targets the system object, not the vector slot; push_back never
            // moves it, so only removal or replacement must clear the cache.
            m_idCache[id] = s.get();
            return s.get();
        }
    return nullptr;
}

TTrackSection* TTrackSystems::GetSection(uint8_t systemId, uint8_t sectionId) const
{
    const TTrackSystem* s = FindById(systemId);
    return s ? s->FindSectionById(sectionId) : nullptr;
}

TCurbSection* TTrackSystems::GetCurbSection(uint8_t systemId, uint8_t curbId) const
{
    const TTrackSystem* s = FindById(systemId);
    return s ? s->FindCurbById(curbId) : nullptr;
}

int TTrackSystems::IndexOfId(uint8_t id) const
{
    for (size_t i = 0; i < m_systems.size(); ++i)
        if (m_systems[i]->Id == id)
            return static_cast<int>(i);
    return -1;
}

TTrackSystem* TTrackSystems::FindByName(const std::string& text) const
{
    // The query is cut the same way stored names are, so an over-long query can still equal a
    // stored name.
    const std::string name = CutToCapacity(text, kSystemNameLength);
    for (const auto& s : m_systems)
        if (s->Name == name)
            return s.get();
    return nullptr;
}

TTrackSystem* TTrackSystems::FindByOldNumber(uint8_t number) const
{
    // Old numbers run 1..3; every other system holds 0.
    if (number == 0)
        return nullptr;
    for (const auto& s : m_systems)
        if (s->OldNumber == number)
            return s.get();
    return nullptr;
}

TTrackSystem* TTrackSystems::GetSystem(int n) const
{
    if (n < 0 || n >= GetCount())
        return nullptr;
    return m_systems[static_cast<size_t>(n)].get();
}

int TTrackSystems::NextFreeId() const
{
    // Returns the lowest unused id; e.g. with ids 0, 1 and 3 taken it returns 2, and -1 once all
    // kIdCount ids are taken.
    for (int id = 0; id < kIdCount; ++id)
        if (!FindById(static_cast<uint8_t>(id)))
            return id;
    return -1;
}

void TTrackSystems::FillNameList(std::vector<std::string>& strings) const
{
    for (const auto& s : m_systems)
        strings.push_back(s->Name);
}

std::vector<TTrackSystem*> TTrackSystems::CreateSystemList() const
{
    std::vector<TTrackSystem*> list;
    for (const auto& s : m_systems)
        list.push_back(s.get());
    return list;
}

bool TTrackSystems::GetFirstSection(uint8_t& systemId, uint8_t& sectionId) const
{
    for (const auto& s : m_systems) {
        // A fresh list per system, so `front()` is that system's own first section; systems with
        // no sections are skipped.
        std::vector<TTrackSection*> all;
        s->GetAllSections(all);
        if (!all.empty()) {
            systemId = s->Id;
            sectionId = all.front()->Id;
            return true;
        }
    }
    return false;
}

// ---- changes -------------------------------------------------------------

TTrackSystem* TTrackSystems::AddSystem(const TSystemHeader& header)
{
    const int id = NextFreeId();
    // Both limits are checked: the system count cap, and a free id. Either failure shows the
    // message and adds nothing.
    if (GetCount() >= kMaxTrackSystems || id < 0) {
        ShowNoAddRecords();
        return nullptr;
    }
    auto s = std::make_unique<TTrackSystem>();
    s->SetData(header);
    // Id is set after SetData so the freshly chosen id stands whatever the header carried. No
    // cache clear is needed because misses are never cached.
    s->Id = static_cast<uint8_t>(id);
    s->ClearCaches();
    m_systems.push_back(std::move(s));
    return m_systems.back().get();
}

TTrackSystem* TTrackSystems::AddExisting(std::unique_ptr<TTrackSystem> system)
{
    if (!system)
        return nullptr;
    if (GetCount() >= kMaxTrackSystems) {
        ShowNoAddRecords();
        return nullptr;
    }
    // Keeps the system's own Id. The cache is cleared because a cached entry for that id may refer
    // to another system.
    system->ClearCaches();
    m_systems.push_back(std::move(system));
    ClearIdCache();
    return m_systems.back().get();
}

void TTrackSystems::DeleteAt(int n)
{
    // Out-of-range indices throw rather than being ignored, unlike GetSystem, which returns null.
    if (n < 0 || n >= GetCount())
        throw ERangeError("track system " + std::to_string(n));
    // Contents are freed before erase; erasing destroys the object, so the id cache must be
    // cleared after it.
    m_systems[static_cast<size_t>(n)]->FreeContents();
    m_systems.erase(m_systems.begin() + n);
    ClearIdCache();
}

void TTrackSystems::DeleteById(uint8_t id)
{
    // An unknown id is silently ignored.
    const int n = IndexOfId(id);
    if (n >= 0)
        DeleteAt(n);
}

// ---- styles --------------------------------------------------------------

void TTrackSystems::AddSectionStyles()
{
    for (auto& s : m_systems)
        s->AddStyleToAllKinds();
}

void TTrackSystems::DeleteSectionStyles(int n)
{
    for (auto& s : m_systems)
        s->DeleteStyleForAllKinds(n);
}

void TTrackSystems::CopySectionStyles(int dest, int source)
{
    for (auto& s : m_systems)
        s->CopyStyleForAllKinds(dest, source);
}

// ---- part counts ---------------------------------------------------------

void TTrackSystems::ResetPieceCounts()
{
    for (auto& s : m_systems)
        s->ResetRemainingCounts();
}

void TTrackSystems::ListCountedPieces(std::vector<std::string>& strings) const
{
    // Clears the output first, whereas AddPieceColumns and FillNameList append to what the caller
    // passes.
    strings.clear();
    for (const auto& s : m_systems)
        s->AddPartsListLines(strings);
}

void TTrackSystems::AddPieceColumns(std::vector<std::string>& columns) const
{
    for (const auto& s : m_systems)
        s->AddListColumns(columns);
}

void TTrackSystems::ListPieceCountDifferences(std::vector<std::string>& strings) const
{
    strings.clear();
    for (const auto& s : m_systems)
        s->AddUsedCountTexts(strings);
}

void TTrackSystems::CollectAllSectionsAndCurbs(std::vector<TTrackSection*>& sections,
                                               std::vector<TCurbSection*>& curbs) const
{
    for (const auto& s : m_systems) {
        s->GetAllSections(sections);
        s->GetAllCurbs(curbs);
    }
}

void TTrackSystems::CollectSections(std::vector<TTrackSection*>& list, bool usedOnly) const
{
    // With usedOnly false every system contributes, whatever its used mark.
    for (const auto& s : m_systems)
        if (!usedOnly || s->UsedByLayout)
            s->GetAllSections(list);
}

// ---- used marks ----------------------------------------------------------

void TTrackSystems::ClearUsedMarks()
{
    for (auto& s : m_systems)
        s->UsedByLayout = 0;
}

void TTrackSystems::MarkSystemUsed(int n)
{
    if (TTrackSystem* s = GetSystem(n))
        s->MarkUsed();
}

bool TTrackSystems::UsedSystemsHaveSections() const
{
    for (const auto& s : m_systems)
        if (s->UsedByLayout && s->HasSections())
            return true;
    return false;
}

bool TTrackSystems::UsedSystemsHaveCurbs() const
{
    for (const auto& s : m_systems)
        if (s->UsedByLayout && s->HasCurbs())
            return true;
    return false;
}

std::vector<TTrackSection*> TTrackSystems::CollectUsedCurves() const
{
    std::vector<TTrackSection*> list;
    for (const auto& s : m_systems)
        if (s->UsedByLayout) {
            s->GetCurves(list);
            s->GetBankedCurves(list);
        }
    return list;
}

int TTrackSystems::GetMaxUsedRadius() const
{
    // Starts at 1, so with no used systems, or only smaller results, the answer is 1.
    int result = 1;
    for (const auto& s : m_systems)
        if (s->UsedByLayout)
            result = std::max(result, s->GetMaxRadiusNumber());
    return result;
}

TTrackSection* TTrackSystems::FindInUsedSystems(TSystemFinder find, int32_t width, int32_t laneSpacing,
                                                int32_t length, uint8_t& systemId) const
{
    // The first used system in list order with a non-null result wins; systemId is written only on
    // success.
    for (const auto& s : m_systems)
        if (s->UsedByLayout)
            if (TTrackSection* k = ((*s).*find)(width, laneSpacing, length)) {
                systemId = s->Id;
                return k;
            }
    return nullptr;
}

TTrackSection* TTrackSystems::FindStraightByDimensions(int32_t width, int32_t laneSpacing, int32_t length,
                                                       uint8_t& systemId) const
{
    // Passes TTrackSystem's own method as the per-system search, so both dimension lookups share
    // one loop.
    return FindInUsedSystems(&TTrackSystem::FindStraightByDimensions, width, laneSpacing, length, systemId);
}

TTrackSection* TTrackSystems::FindChangeoverByDimensions(int32_t width, int32_t laneSpacing, int32_t length,
                                                         uint8_t& systemId) const
{
    return FindInUsedSystems(&TTrackSystem::FindChangeoverByDimensions, width, laneSpacing, length, systemId);
}

// ---- data file -----------------------------------------------------------

void TTrackSystems::SaveToDataFile(TBBuffer& b, bool allStyles) const
{
    // The count is written as a single byte, so it has to fit before it is cast.
    if (GetCount() > kMaxTrackSystems)
        throw ERangeError("more than 255 track systems");
    b.WriteByte(static_cast<uint8_t>(GetCount()));
    for (const auto& s : m_systems)
        s->SaveToBuffer(b, allStyles);
}

void TTrackSystems::LoadFromDataFile(TBBuffer& b, bool allStyles, int configCount)
{
    // Systems are read into a separate list, so a duplicate id or a read error thrown midway
    // leaves the current systems untouched.
    std::vector<std::unique_ptr<TTrackSystem>> fresh;
    std::set<uint8_t> ids;
    const uint8_t count = b.ReadByte();
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<TTrackSystem>();
        s->LoadFromBuffer(b, allStyles, configCount);
        if (!ids.insert(s->Id).second)
            throw EReadError("track system id " + std::to_string(s->Id) + " twice");
        fresh.push_back(std::move(s));
    }
    // Replacing the list destroys the old systems, so the id cache is cleared straight after.
    m_systems = std::move(fresh);
    ClearIdCache();
}

void TTrackSystems::SwapSystems(TTrackSystems& other)
{
    // Each object's cache now refers to systems the other owns, so both are cleared.
    m_systems.swap(other.m_systems);
    ClearIdCache();
    other.ClearIdCache();
}

void TTrackSystems::LoadFromDataFileOldest(TBBuffer& b)
{
    std::vector<std::unique_ptr<TTrackSystem>> fresh;
    // The oldest format has a fixed number of systems with no stored ids; they get ids 0, 1, … in
    // file order.
    for (int i = 0; i < kOldSystemCount; ++i) {
        auto s = std::make_unique<TTrackSystem>();
        s->Id = static_cast<uint8_t>(i);
        s->LoadHeaderOld(b);
        fresh.push_back(std::move(s));
    }
    m_systems = std::move(fresh);
    ClearIdCache();
}

TTrackSystem* TTrackSystems::MergeCompatibleIntoNewSystem()
{
    // The count is taken before AddSystem, so the loop covers only the systems that existed
    // before; the new one sits at index n and is never merged into itself.
    const int n = GetCount();
    if (n == 0)
        return nullptr;
    // The reference targets the system object, which stays valid after AddSystem grows the vector.
    const TTrackSystem& first = *m_systems.front();
    TSystemHeader header = first.GetHeader();
    header.Name = first.Name + " " + GMA().GetMessage("ChampionshipsDlg", "New");
    TTrackSystem* added = AddSystem(header);
    if (!added)
        return nullptr;
    for (int i = 0; i < n; ++i) {
        const TTrackSystem& source = *m_systems[static_cast<size_t>(i)];
        // Only systems with the same dimensions as the new one are merged; the rest are skipped.
        if (!source.SameDimensions(*added))
            continue;
        added->MergeTrackSystem(source, true);

        // Maps a source curb id to the matching id in the new system, with -1 where no match
        // exists; sectionMap does the same for sections.
        std::array<int, kIdCount> curbMap;
        curbMap.fill(-1);
        std::vector<TCurbSection*> curbs;
        source.GetAllCurbs(curbs);
        for (const TCurbSection* c : curbs)
            if (const TCurbSection* m = FindMatchingCurb(source, c->Id, added))
                curbMap[c->Id] = m->Id;
        std::array<int, kIdCount> sectionMap;
        sectionMap.fill(-1);
        std::vector<TTrackSection*> sections;
        source.GetAllSections(sections);
        for (const TTrackSection* s : sections)
            if (const TTrackSection* m = FindMatchingSection(source, s->Id, added))
                sectionMap[s->Id] = m->Id;

        // Packs are numbered from 1. If AddPack fails, pack copying for this source stops, but
        // later sources are still merged.
        for (int p = 1; p <= source.GetPackCount(); ++p) {
            const TTrackPack* from = source.GetPack(p);
            TTrackPack* to = added->AddPack(from->Name);
            if (!to)
                break;
            to->Price = from->Price;
            to->BasicPack = from->BasicPack;
            // Each entry is expanded into single adds, one per unit of quantity; e.g. section 5 ×
            // 3, mapped to 9, becomes three AddSection(9) calls. Entries with no mapped id are
            // dropped.
            for (int e = 1; e <= from->SectionCount(); ++e)
                if (const int id = sectionMap[from->SectionId(e)]; id >= 0)
                    for (int q = 0; q < from->SectionQuantity(e); ++q)
                        to->AddSection(static_cast<uint8_t>(id));
            for (int e = 1; e <= from->CurbCount(); ++e)
                if (const int id = curbMap[from->CurbId(e)]; id >= 0)
                    for (int q = 0; q < from->CurbQuantity(e); ++q)
                        to->AddCurb(static_cast<uint8_t>(id));
        }
    }
    return added;
}

// ---- matching and parallel sections --------------------------------------

namespace {

// True when one count divides the other: 16 and 8 pass, 12 and 8 do not. Zero fails first, which
// also prevents division by zero.
bool WholeRatio(uint8_t candidatePieces, uint8_t piecePieces)
{
    if (candidatePieces == 0 || piecePieces == 0)
        return false;
    return candidatePieces % piecePieces == 0 || piecePieces % candidatePieces == 0;
}

// The choice among qualifying candidates, fed one at a time in search order.
class ParallelChoice {
public:
    // select chooses the rule, and inward is used by the border rule to pick the side.
    ParallelChoice(uint8_t select, bool inward) : m_select(select), m_inward(inward) {}

    void Offer(const TTrackSystem& system, TTrackSection* candidate, const TTrackSection& piece)
    {
        // Any other select value leaves the result empty, so the search finds nothing.
        if (m_select != SelectCurved::ByArc && m_select != SelectCurved::ByCurbAvailability)
            return;
        if (!WholeRatio(candidate->PiecesPer180, piece.PiecesPer180))
            return;
        const float ratio = static_cast<float>(candidate->PiecesPer180) / static_cast<float>(piece.PiecesPer180);
        // The first qualifying candidate is always taken; later ones can replace it only under the
        // active rule.
        bool take = !m_result.Section;
        if (!take && m_select == SelectCurved::ByArc)
            take = std::fabs(ratio - 1.0f) < std::fabs(m_result.Ratio - 1.0f);
        if (!take && m_select == SelectCurved::ByCurbAvailability)
            take = system.HasBorder(candidate->Id, m_inward, candidate->GetCurveAngle());
        if (take)
            m_result = {candidate, ratio, system.Id};
    }
    const TParallelSection& Result() const { return m_result; }

private:
    uint8_t m_select;
    bool m_inward;
    TParallelSection m_result;
};

} // namespace

TParallelSection TTrackSystems::FindParallelSection(uint8_t systemId, uint8_t sectionId, bool inward,
                                                    uint8_t select) const
{
    // The "not found" result still carries the asked system id and a ratio of 1.
    TParallelSection none{nullptr, 1.0f, systemId};
    const TTrackSystem* own = FindById(systemId);
    TTrackSection* p = own ? own->FindSectionById(sectionId) : nullptr;
    if (!p)
        return none;
    if (!p->IsCurve()) {
        // A straight is its own parallel, except an other-straight whose two ends differ in width.
        if (p->Kind == SectionKind::OtherStraight && p->Width != p->OppositeWidth)
            return none;
        return {p, 1.0f, systemId};
    }

    ParallelChoice choice(select, inward);
    // Inward means the next smaller radius number and outward the next larger; a result outside
    // 1..kMaxRadiusNumber skips the own-system step.
    const int neighbour = p->RadiusNumber + (inward ? -1 : 1);
    if (neighbour >= 1 && neighbour <= kMaxRadiusNumber) {
        for (const auto& c : own->SectionListAt(SectionListFor(p->Kind, static_cast<uint8_t>(neighbour))))
            choice.Offer(*own, c.get(), *p);
        if (choice.Result().Section)
            return choice.Result();
    }

    // The parallel curve's diameter differs by twice the width; e.g. 600 with width 100 gives 400
    // inward and 800 outward. Computed in 64 bits so the sum cannot overflow.
    const int64_t diameter = static_cast<int64_t>(p->Diameter) + (inward ? -2LL : 2LL) * p->Width;
    for (const auto& sys : m_systems) {
        // The own system was searched already and unused systems are never considered. Candidates
        // must also share width and lane spacing.
        if (sys->Id == systemId || !sys->UsedByLayout)
            continue;
        for (uint8_t r = 1; r <= kMaxRadiusNumber; ++r)
            for (const auto& c : sys->SectionListAt(SectionListFor(p->Kind, r)))
                if (c->Diameter == diameter && c->Width == p->Width && c->LaneSpacing == p->LaneSpacing)
                    choice.Offer(*sys, c.get(), *p);
    }
    if (choice.Result().Section)
        return choice.Result();
    return none;
}

TParallelSection TTrackSystems::FindParallelSectionForSide(uint8_t side, uint8_t direction, uint8_t systemId,
                                                           uint8_t sectionId, uint8_t select) const
{
    const TTrackSection* p = GetSection(systemId, sectionId);
    bool inward = side == 1;
    // For straights side 1 alone means inward. For curves side and direction must agree: side 1
    // with direction 1 is inward, and side 1 with direction 2 is outward.
    if (p && p->IsCurve())
        inward = (side == 1) == (direction == 1);
    return FindParallelSection(systemId, sectionId, inward, select);
}

bool TTrackSystems::CanAddParallelTracks(uint8_t systemId, uint8_t sectionId, uint8_t lanes, bool inward,
                                         uint8_t select) const
{
    // Needs at least four lanes; then lanes/2 - 1 steps outward are chained, each starting from
    // the previous result. E.g. 6 lanes gives 2 steps and 5 lanes gives 1.
    if (lanes / 2 < 2)
        return false;
    uint8_t sys = systemId;
    uint8_t sec = sectionId;
    for (int step = 0; step < lanes / 2 - 1; ++step) {
        const TParallelSection found = FindParallelSection(sys, sec, inward, select);
        if (!found.Section)
            return false;
        sys = found.SystemId;
        sec = found.Section->Id;
    }
    return true;
}

bool TTrackSystems::ParallelSectionHasBorder(uint8_t systemId, uint8_t sectionId, uint8_t lanes, bool inward,
                                             uint8_t select) const
{
    uint8_t sys = systemId;
    uint8_t sec = sectionId;
    // With fewer than four lanes no step is taken and the given section itself is checked.
    if (lanes >= 4)
        for (int step = 0; step < lanes / 2 - 1; ++step) {
            const TParallelSection found = FindParallelSection(sys, sec, inward, select);
            if (!found.Section)
                return false;
            sys = found.SystemId;
            sec = found.Section->Id;
        }
    const TTrackSystem* system = FindById(sys);
    const TTrackSection* kind = system ? system->FindSectionById(sec) : nullptr;
    if (!kind)
        return false;
    // The border is checked on the outermost section reached, in whichever system the chain ended.
    return system->HasBorder(sec, inward, kind->GetLengthOrAngle());
}

TBorderChoice TTrackSystems::BorderFor(uint8_t systemId, uint8_t sectionId, bool inner) const
{
    const TTrackSystem* system = FindById(systemId);
    // An unknown system gives a default-constructed choice.
    if (!system)
        return {};
    return system->GetBorderForSection(sectionId, inner);
}

TBorderChoice TTrackSystems::GetInnerBorderForSection(uint8_t systemId, uint8_t sectionId) const
{
    return BorderFor(systemId, sectionId, true);
}

TBorderChoice TTrackSystems::GetOuterBorderForSection(uint8_t systemId, uint8_t sectionId) const
{
    return BorderFor(systemId, sectionId, false);
}

namespace {

bool SameStraightDimensions(const TTrackSection& a, const TTrackSection& b)
{
    // All five measures must agree, including those at the opposite end.
    return a.Length == b.Length && a.Width == b.Width && a.OppositeWidth == b.OppositeWidth &&
           a.LaneSpacing == b.LaneSpacing && a.OppositeLaneSpacing == b.OppositeLaneSpacing;
}

bool SectionMatches(const TTrackSection& s, const TTrackSection& c)
{
    // The match rule depends on the source's kind: some kinds compare straight dimensions, some
    // pieces per 180 and lane spacing, one accepts any candidate, one compares length and radius
    // number, and all others compare length only.
    switch (s.Kind) {
    case 1:
    case 12:
        return SameStraightDimensions(s, c);
    case 3:
    case 4:
        return s.PiecesPer180 == c.PiecesPer180 && s.LaneSpacing == c.LaneSpacing;
    case 6:
        return true;
    case 10:
        return s.Length == c.Length && s.RadiusNumber == c.RadiusNumber;
    default:
        return s.Length == c.Length;
    }
}

// The first match, or a later one of the same name: the last same-named
// match wins.
template <typename Kind, typename List, typename Match>
Kind* ChooseMatch(const Kind& s, const List& list, Match matches)
{
    // E.g. matches A (another name), B and C (both named like s) yield C; with no same-named
    // match, A is kept.
    Kind* best = nullptr;
    for (const auto& c : list)
        if (matches(*c) && (!best || c->Name == s.Name))
            best = c.get();
    return best;
}

// The first kind with `id` in the lists 0..listCount-1 that `listAt` gives,
// and the list it is in; null when there is none.
template <typename ListAt>
auto FindKindById(int listCount, uint8_t id, ListAt listAt)
{
    using Kind = typename std::decay_t<decltype(listAt(0))>::value_type::element_type;
    for (int list = 0; list < listCount; ++list)
        for (const auto& k : listAt(list))
            if (k->Id == id)
                return std::pair<const Kind*, int>{k.get(), list};
    // Without a hit the list index is 0, which callers ignore because they test the pointer first.
    return std::pair<const Kind*, int>{nullptr, 0};
}

} // namespace

TTrackSection* TTrackSystems::FindMatchingSection(const TTrackSystem& source, uint8_t sectionId,
                                                  const TTrackSystem* target)
{
    if (!target)
        return nullptr;
    // Plain names rather than a structured binding: lambdas below capture them.
    const auto found = FindKindById(kSectionListCount, sectionId,
                                    [&](int l) -> const auto& { return source.SectionListAt(l); });
    const TTrackSection* s = found.first;
    const int list = found.second;
    if (!s)
        return nullptr;
    if (TTrackSection* m = ChooseMatch(*s, target->SectionListAt(list),
                                       [&](const TTrackSection& c) { return SectionMatches(*s, c); }))
        return m;
    // A plain straight with no match in its own list may still match an other-straight with
    // identical straight dimensions.
    if (s->Kind == SectionKind::Straight)
        return ChooseMatch(*s, target->SectionListAt(SectionList::OtherStraight),
                           [&](const TTrackSection& c) { return SameStraightDimensions(*s, c); });
    return nullptr;
}

TCurbSection* TTrackSystems::FindMatchingCurb(const TTrackSystem& source, uint8_t curbId,
                                              const TTrackSystem* target)
{
    if (!target)
        return nullptr;
    const auto found =
        FindKindById(kCurbListCount, curbId, [&](int l) -> const auto& { return source.CurbListAt(l); });
    const TCurbSection* s = found.first;
    const int list = found.second;
    if (!s)
        return nullptr;
    return ChooseMatch(*s, target->CurbListAt(list), [&](const TCurbSection& c) {
        // Straight-border curbs match on length; curbs in other lists must share pieces per 180
        // and the inner flag.
        if (list == CurbList::StraightBorder)
            return c.Length == s->Length;
        return c.PiecesPer180 == s->PiecesPer180 && c.Inner == s->Inner;
    });
}

std::vector<TTrackSystem*> TTrackSystems::FindCompatibleSystems(const TTrackSystem& system) const
{
    std::vector<TTrackSystem*> list;
    // Every owned system passing SameDimensions against `system` is listed in list order; if
    // `system` is owned here it is tested like any other.
    for (const auto& s : m_systems)
        if (s->SameDimensions(system))
            list.push_back(s.get());
    return list;
}

} // namespace kv
