/*
 * Builds a layout's drawing order, chooses what goes along each piece, and counts the pieces a
 * layout uses against owned stock. TDrawingOrder looks each placed piece's system and kind up
 * once. SelectPieceParts gathers the curbs, curb ends and fences for one piece. CountPiece takes
 * the piece and its parts from a TPieceTally, which holds remaining counts apart from the
 * catalogue. CountLayoutPieces runs the passes in order, so stock is used up in the order the
 * pieces are drawn.
 */
#include "model/PieceCounting.h"

#include <algorithm>

#include "core/Numbers.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"

namespace kv {

namespace {

// Whether a curb on that side may be drawn on this chain.
bool CurbSideOnChain(const TTrackLayout& layout, int chain, bool leftSide)
{
    // With 1 lane outer is 0, but chain 1 still passes the test below.
    const int outer = layout.Lanes / 2;
    if (chain != 1 && chain != outer)
        return false;
    if (layout.Lanes <= 2)
        return true;
    // The further chains lie on the left of chain 1 with Side 1.
    const bool skipOnFirst = leftSide ? layout.Side : !layout.Side;
    // Example with 6 lanes: outer is 3. With Side true and leftSide true, skipOnFirst is true, so
    // the left curb goes on chain 3, not chain 1. The right curb gets skipOnFirst false, so it
    // goes on chain 1 only.
    return chain == 1 ? !skipOnFirst : skipOnFirst;
}

// Maps a curb-end flag 1..4 to the section's own setting; any other flag gives no curb end.
bool CurbEndFlag(const TTrackLayoutSection& s, int flag)
{
    switch (flag) {
    case 1: return s.CurbEndLeftAtEnd;
    case 2: return s.CurbEndLeftAtStart;
    case 3: return s.CurbEndRightAtEnd;
    case 4: return s.CurbEndRightAtStart;
    default: return false;
    }
}

} // namespace

TDrawingOrder::TDrawingOrder(const TTrackLayout& layout, const TTrackSystems& catalogue) : m_layout(layout)
{
    const int chains = layout.TrackCount();
    m_chains.resize(static_cast<size_t>(chains));
    for (int t = 1; t <= chains; ++t) {
        const TTrackLayoutSectionList& list = layout.GetTrack(t);
        // crossed is read at the piece's 1-based index i, not at i - 1.
        const std::vector<bool> crossed = layout.GetLaneOrderSwaps(catalogue, t);
        std::vector<TDrawnPiece>& pieces = m_chains[static_cast<size_t>(t - 1)];
        pieces.reserve(static_cast<size_t>(list.GetCount()));
        for (int i = 1; i <= list.GetCount(); ++i) {
            TDrawnPiece p;
            p.Chain = t;
            p.Index = i;
            p.Section = list.GetSection(i);
            p.System = catalogue.FindById(p.Section->SystemId);
            // Kind stays null when the system id or the section id is not found. Such a piece
            // keeps its place in the chain, but ForEachInPass never visits it.
            p.Kind = p.System ? p.System->FindSectionById(p.Section->SectionId) : nullptr;
            p.Crossed = crossed[static_cast<size_t>(i)];
            pieces.push_back(p);
        }
        // The longest chain bounds the interleaved index loop in ForEachInPass.
        m_longest = std::max(m_longest, list.GetCount());
    }
}

int TDrawingOrder::PriorityOf(const TDrawnPiece& piece)
{
    // The priority is not clamped, so a value outside 1..7 is never matched by passes 2..7.
    return piece.Section->Priority;
}

TBorderChoice SelectCurb(const TTrackLayout& layout, const TTrackSystems& catalogue, const TDrawnPiece& p,
                         bool leftSide)
{
    const TTrackLayoutSection& s = *p.Section;
    if (!(leftSide ? s.CurbLeft : s.CurbRight) || !CurbSideOnChain(layout, p.Chain, leftSide))
        return {};
    // Direction 1 turns left, so its left side is the inside of the turn.
    const bool inner = leftSide == s.Direction;
    return inner ? catalogue.GetInnerBorderForSection(s.SystemId, s.SectionId)
                 : catalogue.GetOuterBorderForSection(s.SystemId, s.SectionId);
}

TCurbSection* SelectCurbEnd(const TTrackLayout& layout, const TDrawnPiece& p, int flag)
{
    // A curb end needs only the flag and a found system; the piece kind may be missing.
    if (!CurbEndFlag(*p.Section, flag) || !p.System)
        return nullptr;
    const bool leftSide = flag <= 2;
    if (!CurbSideOnChain(layout, p.Chain, leftSide))
        return nullptr;
    // Example: flag 3 gives leftSide false and rightKind false, so the system's left curb end is
    // placed on the right-curb chain.
    const bool rightKind = flag == 1 || flag == 4;
    return rightKind ? p.System->RightCurbEnd.get() : p.System->LeftCurbEnd.get();
}

void SelectFenceSides(const TTrackLayout& layout, const TDrawnPiece& p, bool& left, bool& right)
{
    left = right = false;
    if (layout.Lanes <= 2) {
        left = p.Section->FenceLeft;
        right = p.Section->FenceRight;
        return;
    }
    const int outer = layout.Lanes / 2;
    // Example with 4 lanes and Side true: outer is 2, the left fence goes on chain 2 and the right
    // fence on chain 1. With 3 lanes outer is 1, so both fences go on chain 1.
    const int leftChain = layout.Side ? outer : 1;
    const int rightChain = layout.Side ? 1 : outer;
    left = p.Section->FenceLeft && p.Chain == leftChain;
    right = p.Section->FenceRight && p.Chain == rightChain;
}

TPieceParts SelectPieceParts(const TTrackLayout& layout, const TTrackSystems& catalogue, const TDrawnPiece& p)
{
    TPieceParts parts;
    parts.LeftCurb = SelectCurb(layout, catalogue, p, true);
    parts.RightCurb = SelectCurb(layout, catalogue, p, false);
    SelectFenceSides(layout, p, parts.FenceLeft, parts.FenceRight);
    for (int flag = 1; flag <= kCurbEndFlagCount; ++flag)
        parts.CurbEnds[static_cast<size_t>(flag - 1)] = SelectCurbEnd(layout, p, flag);
    return parts;
}

float TPieceTally::Remaining(const TPieceKind& kind) const
{
    // The const_cast only matches the map's non-const key type; find does not change the kind.
    const auto it = m_remaining.find(const_cast<TPieceKind*>(&kind));
    // A kind never taken reports its full owned count, so the tally needs no entries made for it
    // in advance.
    return it == m_remaining.end() ? static_cast<float>(kind.OwnedCount) : it->second;
}

int32_t TPieceTally::Used(const TPieceKind& kind) const
{
    // Example: owned 10 and remaining 7.5 give 2.5 before rounding.
    return RoundHalfEven(static_cast<float>(kind.OwnedCount) - Remaining(kind));
}

void TPieceTally::Take(TPieceKind& kind, float count)
{
    // Counted down from the owned count, as the working count is, so that
    // both give the same figures to the last bit.
    const auto [it, fresh] = m_remaining.try_emplace(&kind, static_cast<float>(kind.OwnedCount));
    // try_emplace seeds the owned count only on the first take; later takes keep subtracting from
    // the stored value.
    it->second -= count;
}

std::vector<std::string> CountedPieceLines(const TTrackSystems& catalogue, const TPieceTally& tally)
{
    std::vector<std::string> lines;
    for (int n = 0; n < catalogue.GetCount(); ++n) {
        const TTrackSystem& system = *catalogue.GetSystem(n);
        auto add = [&](const TPieceKind& kind) {
            // used stays a float, so a curb used only by a fraction, such as 0.5, still gets a
            // line. Kinds with nothing used are left out.
            const float used = static_cast<float>(kind.OwnedCount) - tally.Remaining(kind);
            if (used > 0)
                lines.push_back(PartsListLine(kind.GetDescription(system.Name), used));
        };
        // Piece kinds first, then the curbs, as the catalogue lists them.
        std::vector<TTrackSection*> sections;
        system.GetAllSections(sections);
        for (const TTrackSection* kind : sections)
            add(*kind);
        std::vector<TCurbSection*> curbs;
        system.GetAllCurbs(curbs);
        for (const TCurbSection* kind : curbs)
            add(*kind);
    }
    return lines;
}

int CountPiece(const TDrawnPiece& p, const TPieceParts& parts, TPieceTally& tally)
{
    // p.Kind must not be null; pieces visited by ForEachInPass always have one.
    tally.Take(*p.Kind, 1.0f);
    int curbs = 0;
    for (const TBorderChoice& curb : {parts.LeftCurb, parts.RightCurb})
        if (curb.Border) {
            tally.Take(*curb.Border, curb.Ratio);
            ++curbs;
        }
    for (TCurbSection* end : parts.CurbEnds)
        if (end)
            tally.Take(*end, 1.0f);
    // Counts only the curbs placed (0..2); curb ends are taken but not counted.
    return curbs;
}

int CountLayoutPieces(const TTrackLayout& layout, const TTrackSystems& catalogue, TPieceTally& tally)
{
    const TDrawingOrder order(layout, catalogue);
    int curbs = 0;
    for (int pass = 1; pass <= kDrawingPassCount; ++pass)
        order.ForEachInPass(pass, [&](const TDrawnPiece& p) {
            // Pass 1 visits every piece, so this test keeps each piece to the pass equal to its
            // priority. A priority-3 piece is counted once, in pass 3, after all priority-1 and
            // priority-2 pieces. Pieces whose priority is outside 1..7 are never counted.
            if (TDrawingOrder::PriorityOf(p) == pass)
                curbs += CountPiece(p, SelectPieceParts(layout, catalogue, p), tally);
        });
    return curbs;
}

} // namespace kv
