#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/KVGlobals.h"

// What the layout editor's controls show, as pure functions of the edited
// layout, its current piece and the undo ring: the enabled, down and chosen
// states of the commands, the status panel's texts and the parts light,
// and the entries of the piece, lane and curve lists.

namespace kv {

class TLayoutDrawingContext;
class TTrackLayout;
class TTrackSection;
class TPieceTally;
class TTrackSystems;
class TUndoRing;

// The range of the view's scroll bars.
constexpr int32_t kScrollBarMin = 0;
constexpr int32_t kScrollBarMax = 100;

struct TScrollBarState {
    bool Visible = false;
    int32_t Position = 0;
    int32_t LargeChange = 1;
    int32_t SmallChange = 1;
};

// One scroll bar for a view axis: hidden at full extent, else its thumb
// on the centre of the visible part; `inverted` maps the start of the axis
// to the bar's end (the vertical bar shows the top of the layout on top).
TScrollBarState ScrollBarFor(float offset, float extent, bool inverted);

// The states of the editor's commands. Each field is one rule; the form
// applies it to every control that follows that rule.
struct TSectionCommandState {
    // ---- whatever the layout holds
    bool HasCurbKinds = false;     // curb tool bar, curb buttons and items
    bool HasFloorPlan = false;     // remove and move the floor plan
    int LanesIndex = 0;            // entry of the lanes list: Lanes / 2 - 1
    bool LanesLeftDown = false;    // further lanes on the left (Side 1)
    bool MoreThanTwoLanes = false; // lane side buttons, change strand
    bool CanUndo = false;
    bool CanRedo = false;
    bool FreeAnnotations = false;  // the free-annotation switch: annotation commands
    bool CanCopyLayout = false;    // another stored layout uses exactly the used systems
    TScrollBarState Horizontal;
    TScrollBarState Vertical;

    // ---- the current piece; all false on an empty layout
    int32_t CurrentSection = 0;    // clamped to the pieces
    bool HasPiece = false;         // update, remove
    const TTrackSection* Kind = nullptr;  // entry of the piece list; none: the first
    bool HasDirection = false;     // turn buttons and items
    bool LeftDown = false;         // with a direction: Direction 1
    bool CurbLeftDown = false;
    bool CurbRightDown = false;
    bool FenceLeftDown = false;
    bool FenceRightDown = false;
    bool NotFirst = false;         // first, previous, start piece
    bool NotLast = false;          // next, last
    bool CanTakePowerFeed = false;
    bool IsPowerTerminal = false;
    bool SwapNext = false;
    bool SwapPrev = false;
    bool CanAdd = true;            // the add button (also on an empty layout)
    bool CanInsert = false;        // insert, and add from the drawing's menu
    bool CanDecPriority = false;
    bool CanIncPriority = false;
    bool IsCurve = false;          // replace a curve run
};

// The command states of the edited track of `context` (its current piece
// clamped to chain 1) with `undo`.
TSectionCommandState SectionCommandState(const TLayoutDrawingContext& context, const TUndoRing& undo);

// The status panel after a drawing of the edited track.
struct TEditorStatus {
    std::string Space;                             // "width x height"
    std::array<std::string, kLaneCount> LaneLengths;
    std::string StartEndGap;
    TColor Light = 0;
};

// The parts light: red when a kind of the used systems is used more often
// than owned, yellow when every one is used exactly as often (and with no
// kind at all), else green.
constexpr TColor kLightRed = 0x0000FF;
constexpr TColor kLightYellow = 0x00FFFF;
constexpr TColor kLightGreen = 0x008000;
TColor PartsLight(const TTrackSystems& catalogue);
// The same from the counts of a measure (TLayoutMeasure::Pieces).
TColor PartsLight(const TTrackSystems& catalogue, const TPieceTally& tally);

TEditorStatus EditorStatus(const TLayoutDrawingContext& context);

// "width x height" of the space the drawn track's layout itself needs, as
// its kept measure has it: the status panel's figure, which the printout
// repeats; 0 x 0 while there is no piece.
std::string SpaceNeededText(const TLayoutDrawingContext& context);

// The piece list: every kind of every used system in list order, with its
// description. With two lanes and the option to show only owned kinds, a
// kind the layout doesn't use and none of which is owned is left out.
struct TPieceListEntry {
    const TTrackSection* Kind = nullptr;
    std::string Text;
};
std::vector<TPieceListEntry> PieceListEntries(const TTrackSystems& catalogue, const TTrackLayout& layout,
                                              bool onlyOwned = KVGlobals().ShowOnlyOwnedSections);
// The lanes list: "2", "4", ... up to twice the largest used radius number.
std::vector<std::string> LaneCountEntries(const TTrackSystems& catalogue);
// The curves a curve run can be replaced by: curves and banked curves of
// the used systems that have a piece count per half circle.
std::vector<const TTrackSection*> ReplacementCurves(const TTrackSystems& catalogue);

} // namespace kv
