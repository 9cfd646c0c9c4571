#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/TrackSystem.h"

// The order in which a drawing visits the placed pieces, what it puts
// along each piece (curbs, curb ends, fences) and how it counts the pieces
// a layout uses against the owned stock. Shared by the drawing and by the
// measure that gives the counts without a picture.

namespace kv {

class TTrackLayout;
class TTrackLayoutSection;
class TTrackSystems;

// Drawing priorities run 1..7; a piece of a higher priority covers the
// pieces of lower ones (bridges over the track below).
constexpr int kDrawingPassCount = 7;

// One placed piece as a drawing visits it.
struct TDrawnPiece {
    int Chain = 1;   // 1..4
    int Index = 1;   // 1-based within its chain
    TTrackLayoutSection* Section = nullptr;
    TTrackSection* Kind = nullptr;
    TTrackSystem* System = nullptr;
    // The lane order is crossed here (TTrackLayout::IsLaneOrderSwapped).
    bool Crossed = false;
};

// The pieces of the chains a layout uses (chain t while 2t is not above
// Lanes; chain 1 at least), with their kinds looked up once.
class TDrawingOrder {
public:
    TDrawingOrder(const TTrackLayout& layout, const TTrackSystems& catalogue);

    const TTrackLayout& Layout() const { return m_layout; }
    int ChainCount() const { return static_cast<int>(m_chains.size()); }
    const std::vector<TDrawnPiece>& Chain(int t) const { return m_chains[static_cast<size_t>(t - 1)]; }

    // Calls fn on the pieces of drawing pass `pass` (1..7) in drawing order:
    // by index, the chains interleaved at each index. Pass 1 visits every
    // piece, later passes only the pieces of that priority. Placeholders
    // (a missing kind) are never visited.
    template <typename Fn>
    void ForEachInPass(int pass, Fn&& fn) const
    {
        for (int i = 0; i < m_longest; ++i)
            for (const std::vector<TDrawnPiece>& chain : m_chains) {
                if (i >= static_cast<int>(chain.size()))
                    continue;
                const TDrawnPiece& p = chain[static_cast<size_t>(i)];
                if (p.Kind && (pass == 1 || PriorityOf(p) == pass))
                    fn(p);
            }
    }

    static int PriorityOf(const TDrawnPiece& piece);

private:
    const TTrackLayout& m_layout;
    std::vector<std::vector<TDrawnPiece>> m_chains;
    int m_longest = 0;
};

// Curb-end flags in their numbering: left at end, left at start, right at
// end, right at start.
constexpr int kCurbEndFlagCount = 4;

// What a drawing puts along one piece.
struct TPieceParts {
    TBorderChoice LeftCurb;    // Border null: no curb on that side
    TBorderChoice RightCurb;
    // The curb-end kind of each flag, null where none is placed.
    std::array<TCurbSection*, kCurbEndFlagCount> CurbEnds{};
    bool FenceLeft = false;
    bool FenceRight = false;
};

// A curb is drawn on the outer chains of the lane group only (chain 1 and
// chain Lanes/2); with more than 2 lanes not on the side where the further
// chains lie. It is the outer border of the piece when that side is the
// outside of its turn, else the inner one; no border kind, no curb.
TBorderChoice SelectCurb(const TTrackLayout& layout, const TTrackSystems& catalogue, const TDrawnPiece& piece,
                         bool leftSide);
// Flags 1 and 2 follow the left curb's chain rule, 3 and 4 the right one's;
// flags 1 and 4 take the system's right curb end, 2 and 3 its left one.
TCurbSection* SelectCurbEnd(const TTrackLayout& layout, const TDrawnPiece& piece, int flag);
// Fences lie on the outside of the lane group: both sides with 2 lanes,
// else the left one on the first chain of its side and the right one on
// the last.
void SelectFenceSides(const TTrackLayout& layout, const TDrawnPiece& piece, bool& left, bool& right);
TPieceParts SelectPieceParts(const TTrackLayout& layout, const TTrackSystems& catalogue, const TDrawnPiece& piece);

// The working counts of one count of pieces, kept apart from the
// catalogue: a kind not taken from still has its owned count. Keyed by the
// kinds themselves, so it is read against the catalogue it was counted on.
class TPieceTally {
public:
    // What is left of `kind`: its owned count less what was taken (below
    // 0 when the layout uses more than the user owns).
    float Remaining(const TPieceKind& kind) const;
    // Pieces of `kind` the count took, rounded.
    int32_t Used(const TPieceKind& kind) const;
    void Take(TPieceKind& kind, float count);

private:
    std::unordered_map<TPieceKind*, float> m_remaining;
};

// The part-list lines of what `tally` took, for every system and every
// piece and curb kind of `catalogue` that it used: the kind's description
// padded and the number used, as the catalogue lists its working counts.
std::vector<std::string> CountedPieceLines(const TTrackSystems& catalogue, const TPieceTally& tally);

// Takes one piece from the stock: its kind by 1, each curb's by its border
// ratio, each curb end's by 1. Returns the curbs it placed.
int CountPiece(const TDrawnPiece& piece, const TPieceParts& parts, TPieceTally& tally);
// Every piece of priority 1..7 counted in drawing order, so that the pieces
// drawn after the stock ran out are the unavailable ones. Needs the layout
// prepared (TTrackLayout::PrepareForDrawing). Returns the curbs counted.
int CountLayoutPieces(const TTrackLayout& layout, const TTrackSystems& catalogue, TPieceTally& tally);

} // namespace kv
