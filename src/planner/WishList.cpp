/*
 * Turns the catalogue's piece counts into the part-list text and a wish list of starter sets.
 * NeedTableOf makes one entry per used kind holding how many pieces are missing, and
 * TPackChooser::Run works on its own copy of that table, writing into a shared TWishList. Run
 * first lists the kinds no offered set supplies, then keeps giving each still-missing entry its
 * best-scoring set, taking that set's whole contents off every matching entry, until nothing is
 * missing or the chosen-set table is full. Last it writes one line per chosen set. PartListTextOf
 * puts the title, distance, counted parts, wish lines and sum around it.
 */
#include "planner/WishList.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/Win1252.h"
#include "model/PieceCounting.h"
#include "model/TrackSystems.h"
#include "planner/LoopCheck.h"
#include "planner/PartList.h"

namespace kv {

namespace {

// Column where counts and prices start; kCountWidth is the width of the "Nx" column and the
// narrowest price text.
constexpr size_t kLineWidth = 69;
constexpr size_t kCountWidth = 3;

// At least one blank, then blanks up to `width` characters.
void PadTo(std::string& line, size_t width)
{
    // The do-while always adds one blank, even when the line already reaches `width`, so text and
    // number never touch. Width is counted with Win1252Length, not size().
    do
        line += ' ';
    while (Win1252Length(line) < width);
}

// A price with two decimals, at least three characters wide.
std::string PriceText(double price)
{
    // Pads on the left only below three characters: 9.5 gives "9.50" and is left as it is.
    std::string text = FloatToFixedText(price, 2);
    while (text.size() < kCountWidth)
        text.insert(text.begin(), ' ');
    return text;
}

const TTrackPack::TEntries& EntriesOf(const TTrackPack& pack, bool section)
{
    return section ? pack.Sections : pack.Curbs;
}

// The set supplies the kind: it lists it with a quantity above 0.
bool Supplies(const TTrackPack& pack, const TNeedEntry& e)
{
    const TTrackPack::TEntries& entries = EntriesOf(pack, e.Section);
    // Bounded by both Count and kMaxPackEntries, so a Count above the arrays' size cannot read
    // past them. Entries of quantity 0 are passed over.
    for (int k = 0; k < entries.Count && k < kMaxPackEntries; ++k)
        if (entries.Ids[static_cast<size_t>(k)] == e.KindId && entries.Quantities[static_cast<size_t>(k)] > 0)
            return true;
    return false;
}

bool Offered(const TTrackPack& pack, bool useBasicPacks)
{
    // Basic packs are offered only when the caller allows them; other packs always are.
    return useBasicPacks || !pack.BasicPack;
}

std::string KindDescription(const TTrackSystems& catalogue, const TNeedEntry& e)
{
    // An unknown system or kind gives an empty description, so the line is only blanks and the
    // number.
    const TTrackSystem* system = catalogue.FindById(e.SystemId);
    if (!system)
        return {};
    // The cast gives both branches of the conditional one pointer type.
    const TPieceKind* kind = e.Section ? static_cast<const TPieceKind*>(system->FindSectionById(e.KindId))
                                       : system->FindCurbById(e.KindId);
    return kind ? kind->GetDescription(system->Name) : std::string();
}

std::string MissingLine(const TTrackSystems& catalogue, const TNeedEntry& e)
{
    std::string line = KindDescription(catalogue, e);
    PadTo(line, kLineWidth);
    return line + IntToText(e.Needed);
}

class TPackChooser {
public:
    TPackChooser(const TTrackSystems& catalogue, std::vector<TNeedEntry> need, bool useBasicPacks, TWishList& out)
        : m_catalogue(catalogue), m_basic(useBasicPacks), m_out(out), m_need(std::move(need))
    {
    }

    // ListUnsupplied must run first so that ChooseFor finds a set for every entry it is given. One
    // pass can leave an entry still short, because a set may hold fewer pieces than are missing,
    // so passes repeat. Each choice takes a quantity above 0 off its entry, so the loop ends.
    // `full` stops both loops.
    void Run()
    {
        ListUnsupplied();
        bool full = false;
        while (!full && AnyNeeded())
            for (size_t i = 0; i < m_need.size() && !full; ++i)
                if (m_need[i].Needed > 0)
                    full = !ChooseFor(m_need[i]);
        // Lines for kinds left over when the table is full come after the unsupplied ones and
        // before the set lines that WritePacks adds.
        if (full)
            for (TNeedEntry& e : m_need)
                if (e.Needed > 0) {
                    m_out.Lines.push_back(MissingLine(m_catalogue, e));
                    e.Needed = 0;
                }
        WritePacks();
    }

private:
    // The kinds no set offered supplies, by themselves.
    void ListUnsupplied()
    {
        for (TNeedEntry& e : m_need) {
            if (e.Needed <= 0)
                continue;
            const TTrackSystem* system = m_catalogue.FindById(e.SystemId);
            bool supplied = false;
            // Pack numbers are 1-based. A system not in the catalogue counts as supplying nothing.
            for (int p = 1; system && p <= system->GetPackCount() && !supplied; ++p)
                supplied = Offered(*system->GetPack(p), m_basic) && Supplies(*system->GetPack(p), e);
            if (!supplied) {
                m_out.Lines.push_back(MissingLine(m_catalogue, e));
                e.Needed = 0;
            }
        }
    }

    bool AnyNeeded() const
    {
        for (const TNeedEntry& e : m_need)
            if (e.Needed > 0)
                return true;
        return false;
    }

    TNeedEntry* Find(uint8_t systemId, uint8_t kindId, bool section)
    {
        for (TNeedEntry& e : m_need)
            if (e.SystemId == systemId && e.KindId == kindId && e.Section == section)
                return &e;
        return nullptr;
    }

    // Per pack entry: a kind with no need entry scores -q; a kind needing less than q scores
    // needed minus surplus (2*needed - q); otherwise +q. For needed 3 and q 5: 2*3-5 = 1. A Needed
    // of 0 or below (surplus already bought) makes the score negative. The sum is kept in int64_t.
    int64_t Score(const TTrackPack& pack, uint8_t systemId)
    {
        int64_t score = 0;
        for (const bool section : {true, false}) {
            const TTrackPack::TEntries& entries = EntriesOf(pack, section);
            for (int k = 0; k < entries.Count && k < kMaxPackEntries; ++k) {
                const int32_t q = entries.Quantities[static_cast<size_t>(k)];
                const TNeedEntry* e = Find(systemId, entries.Ids[static_cast<size_t>(k)], section);
                if (!e)
                    score -= q;
                else if (e->Needed < q)
                    score += 2 * static_cast<int64_t>(e->Needed) - q;
                else
                    score += q;
            }
        }
        return score;
    }

    // One set for the entry; false when the chosen-set table is full.
    bool ChooseFor(TNeedEntry& entry)
    {
        const TTrackSystem* system = m_catalogue.FindById(entry.SystemId);
        // bestScore starts at the lowest int64_t so the first supplying pack is always taken. On a
        // tie, the earlier pack stays, because the test is strict.
        int best = 0;
        int64_t bestScore = std::numeric_limits<int64_t>::min();
        for (int p = 1; system && p <= system->GetPackCount(); ++p) {
            const TTrackPack& pack = *system->GetPack(p);
            if (!Offered(pack, m_basic) || !Supplies(pack, entry))
                continue;
            const int64_t score = Score(pack, entry.SystemId);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        if (best == 0) {
            // Cannot happen after ListUnsupplied; never loop on it.
            entry.Needed = 0;
            return true;
        }
        // A set chosen again for the same system raises its count. Only a new set can be refused
        // for a full table.
        TChosenPack* chosen = nullptr;
        for (TChosenPack& c : m_out.Packs)
            if (c.SystemId == entry.SystemId && c.Pack == best)
                chosen = &c;
        if (!chosen) {
            if (m_out.Packs.size() >= kMaxChosenPacks)
                return false;
            m_out.Packs.push_back({entry.SystemId, best, 0});
            chosen = &m_out.Packs.back();
        }
        ++chosen->Count;
        const TTrackPack& pack = *system->GetPack(best);
        m_out.Sum += pack.Price;
        // The whole contents are taken off every entry of that system, kind and section, not only
        // the one being served. Needed can go below 0, and Score then treats the kind as surplus.
        for (const bool section : {true, false}) {
            const TTrackPack::TEntries& entries = EntriesOf(pack, section);
            for (int k = 0; k < entries.Count && k < kMaxPackEntries; ++k)
                for (TNeedEntry& e : m_need)
                    if (e.SystemId == entry.SystemId && e.Section == section &&
                        e.KindId == entries.Ids[static_cast<size_t>(k)])
                        e.Needed -= entries.Quantities[static_cast<size_t>(k)];
        }
        return true;
    }

    void WritePacks()
    {
        for (const TChosenPack& c : m_out.Packs) {
            const TTrackSystem* system = m_catalogue.FindById(c.SystemId);
            const TTrackPack* pack = system ? system->GetPack(c.Pack) : nullptr;
            if (!pack)
                continue;
            // PadTo makes "2x" into "2x " and "12x" into "12x ". Names of packs with the same
            // contents follow, joined by " / ".
            std::string line = IntToText(c.Count) + "x";
            PadTo(line, kCountWidth);
            line += system->Name + " " + pack->Name;
            for (const TTrackPack* same : system->FindPacksWithSameContents(pack))
                line += " / " + same->Name;
            PadTo(line, kLineWidth);
            m_out.Lines.push_back(line + " " + PriceText(pack->Price));
        }
    }

    const TTrackSystems& m_catalogue;
    bool m_basic;
    TWishList& m_out;
    std::vector<TNeedEntry> m_need;
};

} // namespace

namespace {

// Entries past kMaxNeedEntries are dropped. Needed is minus the rounded remainder: a Remaining of
// -2.6 gives 3, and -2.5 rounds half-even to -2, giving 2.
std::vector<TNeedEntry> NeedTableOf(const TTrackSystems& catalogue,
                                    const std::function<float(const TPieceKind&)>& remaining)
{
    std::vector<TNeedEntry> need;
    ForEachUsedKind(catalogue, true, [&](const TTrackSystem& system, const TPieceKind& kind, bool section) {
        if (need.size() < kMaxNeedEntries)
            need.push_back({kind.Id, system.Id, section, -RoundHalfEven(remaining(kind))});
    });
    return need;
}

std::vector<std::string> PartListTextOf(const TTrackSystems& catalogue, const std::vector<std::string>& counted,
                                        std::vector<TNeedEntry> need, const std::string& trackName,
                                        float startEndDistance, bool useBasicPacks)
{
    const TGMA& g = GMA();
    std::vector<std::string> lines;
    // The underline of '=' is as many characters wide as the title counted by Win1252Length.
    const std::string title = g.GetMessage("ListView", "PartListForTrack") + " " + trackName;
    lines.push_back(title);
    lines.push_back(std::string(Win1252Length(title), '='));
    lines.emplace_back();
    // The distance is rounded to a whole number before SmallLengthToText formats it.
    lines.push_back(g.GetMessage("ListView", "DistStartEnd") + ":" +
                    g.SmallLengthToText(RoundHalfEven(startEndDistance)));
    lines.emplace_back();
    lines.push_back(g.GetMessage("ListView", "PartList") + ":");
    lines.insert(lines.end(), counted.begin(), counted.end());
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(g.GetMessage("ListView", "WishList") + ":");
    TWishList wish;
    // The chooser works on a fresh TWishList. Its Sum goes padded to the same column as the set
    // prices.
    TPackChooser(catalogue, std::move(need), useBasicPacks, wish).Run();
    lines.insert(lines.end(), wish.Lines.begin(), wish.Lines.end());
    lines.emplace_back();
    std::string sum = g.GetMessage("ListView", "Sum") + ":";
    PadTo(sum, kLineWidth);
    lines.push_back(sum + " " + PriceText(wish.Sum));
    return lines;
}

} // namespace

std::vector<TNeedEntry> NeedTable(const TTrackSystems& catalogue)
{
    // Counts come from each kind's Remaining, as left by the last counting drawing.
    return NeedTableOf(catalogue, [](const TPieceKind& kind) { return kind.Remaining; });
}

std::vector<TNeedEntry> NeedTable(const TTrackSystems& catalogue, const TPieceTally& tally)
{
    // Counts come from the tally of a measure instead.
    return NeedTableOf(catalogue, [&tally](const TPieceKind& kind) { return tally.Remaining(kind); });
}

TWishList BuildWishList(const TTrackSystems& catalogue, bool useBasicPacks)
{
    TWishList list;
    TPackChooser(catalogue, NeedTable(catalogue), useBasicPacks, list).Run();
    return list;
}

TWishList BuildWishList(const TTrackSystems& catalogue, const TPieceTally& tally, bool useBasicPacks)
{
    TWishList list;
    TPackChooser(catalogue, NeedTable(catalogue, tally), useBasicPacks, list).Run();
    return list;
}

std::vector<std::string> PartListText(const TTrackSystems& catalogue, const std::string& trackName,
                                      float startEndDistance, bool useBasicPacks)
{
    std::vector<std::string> counted;
    catalogue.ListCountedPieces(counted);
    // The counted-piece lines come from the catalogue. The overload below builds them from the
    // tally.
    return PartListTextOf(catalogue, counted, NeedTable(catalogue), trackName, startEndDistance, useBasicPacks);
}

std::vector<std::string> PartListText(const TTrackSystems& catalogue, const TPieceTally& tally,
                                      const std::string& trackName, float startEndDistance, bool useBasicPacks)
{
    return PartListTextOf(catalogue, CountedPieceLines(catalogue, tally), NeedTable(catalogue, tally), trackName,
                          startEndDistance, useBasicPacks);
}

} // namespace kv
