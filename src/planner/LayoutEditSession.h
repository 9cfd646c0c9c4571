#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/FloorPlans.h"
#include "model/TrackAnnotations.h"
#include "planner/LayoutDrawingContext.h"
#include "planner/UndoRing.h"

namespace kv {

class ICanvas;
class TTEStyles;
class TTrack;
class TTrackLayout;
class TTrackSection;
class TTrackSystems;
class TTracks;

// Pieces chain 1 can hold, and the pieces a parallel chain may already have
// for the editor to add one more.
constexpr int kMaxChainPieces = 500;
constexpr int kMaxParallelChainPieces = 496;
// Priority of the first piece of a layout; the range of priorities.
constexpr uint8_t kFirstPiecePriority = 3;
constexpr uint8_t kMinPriority = 1;
constexpr uint8_t kMaxPriority = 7;

// What the editor's tool bar says the next piece is: the kind chosen in the
// piece list and the turn, curb and fence buttons.
struct TPieceChoice {
    const TTrackSection* Kind = nullptr;
    bool Left = false;  // the left-turn button is down: Direction 1
    bool CurbLeft = false;
    bool CurbRight = false;
    bool FenceLeft = false;
    bool FenceRight = false;
};

// Where an attempt to move to another track ended.
enum class TTrackMove {
    Stayed,    // the loop check was cancelled: the edit goes on where it was
    Moved,     // the editor shows the other track
    Closed,    // no track to edit is left (the last one was removed)
};

// Turn is the wanted direction of a piece of `kind` (in: the button, out:
// the turn that fits). With more than two lanes the parallel tracks must
// fit on the side the turn asks for, else the turn flips to the other
// side; false when neither fits or the kind is a concave piece.
bool FitParallelDirection(const TTrackLayout& layout, const TTrackSystems& catalogue, bool& turn,
                          const TTrackSection& kind);
// The kind track 1 needs for a piece of (systemId, sectionId) turning
// `turn` when its neighbours lie on the layout's side: the outer or inner
// parallel kind, once per further track. Unchanged with two lanes.
void AdjustParallelPieces(const TTrackLayout& layout, const TTrackSystems& catalogue, bool turn, uint8_t& systemId,
                          uint8_t& sectionId);

// One edit of one track's layout in the editor: the drawing context of the
// editor's picture with the measure of the edited layout, the copies of
// layout, annotations and floor plan that Cancel goes back to, and the undo
// ring. Every command works on chain 1 and the context's current piece and
// follows one pattern: its checks (a refusal shows its message and changes
// nothing), the change, one recalculation and measure of the layout (kept
// in the context until the next change), a redraw of the whole picture, an
// undo step with the change's label. A redraw only draws the kept measure.
// A command returns true when it changed the layout; the form then
// refreshes the status panel and the command states.
//
// The commands ask and tell the user through the program's message sink.
class TLayoutEditSession {
public:
    // On the program's track list, catalogue and display configurations.
    TLayoutEditSession();
    TLayoutEditSession(TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles);
    ~TLayoutEditSession();
    TLayoutEditSession(const TLayoutEditSession&) = delete;
    TLayoutEditSession& operator=(const TLayoutEditSession&) = delete;

    // The context of the editor's picture: printing, export and the parts
    // dialogs of the editor draw through it.
    TLayoutDrawingContext& Context() { return m_context; }
    const TLayoutDrawingContext& Context() const { return m_context; }
    const TUndoRing& UndoRing() const { return m_undo; }
    bool IsOpen() const { return m_open; }
    // The edited track and its position in the list (valid while open).
    TTrack& Track() const;
    int32_t TrackIndex() const { return m_context.TrackIndex; }
    TTrackLayout& Layout() const;
    int32_t CurrentSection() const { return m_context.CurrentSection; }
    int PieceCount() const;
    // The current piece of chain 1; none on an empty layout.
    TTrackLayoutSection* CurrentLayoutSection() const;

    // ---- opening and ending
    // Opens track n (raised to 2: the Default-Track has no layout) on
    // `canvas`, the editor's picture. "NoSections" and false when no used
    // track system has a piece kind; false for a track that does not exist.
    bool Open(ICanvas& canvas, int32_t n);
    // The standard redraw: the kept measure drawn on the whole picture, with
    // the current view and the display options' visibility switches. The
    // layout is not recalculated and the catalogue not touched.
    void Redraw();
    // The measure of the edited layout from its last change: lane lengths,
    // space, the pieces used (the part lists read these).
    const TLayoutMeasure& Measure() const { return m_context.Measure; }
    // Recalculates and measures the edited layout once, with the display
    // options' curb ends and detail, and keeps the space on the layout
    // where the data file stores it. Every change of the layout ends so.
    void Remeasure();
    // Remeasure, when the display options that shape the layout (curb ends,
    // detail) are no longer those of the kept measure; true when it did.
    bool RefreshMeasure();
    // Layout, annotations or floor plan differ from the copies.
    bool HasChanges() const;
    // Ends the edit keeping its changes (asking "KeepChanges" when there
    // are some; only No goes back to the copies). A track left without
    // pieces is removed: silently when nothing else is stored for it, else
    // after the warning "EditTrackDlg"/"Msg1" (Cancel keeps it). True when
    // the track was removed.
    bool EndEditKeep();
    // Ends the edit dropping its changes. With changes, "RemoveChanges" is
    // asked first and only Yes goes on; false means the edit goes on.
    bool CancelEdit();
    // Previous (-1) or next (+1) track: the loop check, the edit ended as
    // with OK, then the neighbour opened (the index kept within 2..Count;
    // after a removal the track that took its place counts as the next).
    // The used systems become those of the new track's layout.
    TTrackMove MoveToTrack(int delta);

    // ---- navigation (no undo step): true when the current piece moved
    bool GoToFirst();
    bool GoToPrevious();
    bool GoToNext();
    bool GoToLast();

    // ---- section commands
    bool Add(const TPieceChoice& choice);
    // `lanesRight`: the further lanes are rebuilt on the right (the right
    // lanes button is down).
    bool Insert(const TPieceChoice& choice, bool lanesRight);
    bool Update(const TPieceChoice& choice);
    bool Remove();
    // Turns the current piece left (true) or right; `fromPalette` records
    // no undo step (the palette records its own).
    bool Turn(bool left, const TPieceChoice& buttons, bool fromPalette = false);
    bool SwapNext();
    bool SwapPrev();
    bool Reverse();
    bool FlipVertically();
    bool FlipHorizontally();
    bool ChangeStrand();
    bool SetAsStartSection();
    // Replaces the run of like curves around the current piece by pieces of
    // `newKind` covering at least the same angle.
    bool ReplaceCurveRun(const TTrackSection& newKind);
    // Lanes 2 x (comboIndex + 1), added on the left when `left`; the other
    // side when only that fits, else "ErrorCreatingLanes".
    bool ApplyNumLanes(int comboIndex, bool left);
    // Drawing priority of the current piece, within 1..7; no undo step.
    bool DecPriority();
    bool IncPriority();
    bool UndoStep();
    bool RedoStep();
    // The loop-closing check of the edited layout.
    bool CheckClosed();

    // ---- whole-layout operations
    // The start angle that needs the least room (undo "OptimizeSpace").
    bool OptimizeSpace();
    // A pair of straights made changeovers for the most equal lanes (undo
    // "BalanceLengths"); "NotEnoughSections" or "NotEnoughStraights" leave
    // the layout as it was.
    bool BalanceLengths();
    // The layout and annotations of stored track n (not the floor plan)
    // replace the edited ones; the last piece becomes the current one and
    // the whole layout is shown (undo "CopyingTrack"). False for the edited
    // track itself or one that does not exist.
    bool CopyLayoutFrom(int32_t track);
    // The part list and wish list of the edited layout, from the kept measure.
    std::vector<std::string> PartListText(bool useBasicPacks) const;

    // ---- the mouse
    // What a drag shows on every move: sections, curbs and free annotations
    // as the display options set them, fences, lanes and piece labels off.
    // Draws the kept measure, as Redraw does.
    void QuickRedraw();
    // A step of a move or rotation drag: the layout starts at (x, y) with
    // `angle`, is measured again and drawn quickly; no undo step.
    void DragStart(int32_t x, int32_t y, float angle);
    // The quick redraw with the view pinned to `window` (mm), whatever the
    // layout's box became: the view fractions are set so that they show it.
    void QuickRedrawShowing(const TFloorPlanView& window);
    // Escape after a move or rotation: the start goes back, with the undo
    // step "SetStartSection".
    void RestoreStart(int32_t x, int32_t y, float angle);

    // ---- curbs, fences and power feeds (chain 1, the current piece)
    // The curb or fence buttons applied to the current piece (undo "Border",
    // "Fences"; none when the palette sends them).
    bool SetCurbs(bool left, bool right, bool fromPalette = false);
    bool SetFences(bool left, bool right, bool fromPalette = false);
    bool RemoveAllCurbs();
    // Nothing at all on an empty layout.
    bool RemoveAllFences();
    // Curbs on the outer side of every curve, and the border lengths
    // before and after it (the planner options); "NoCurbsAdded" when the
    // drawing counts no more curbs than before.
    bool SuggestCurbs();
    // The drawing places curb ends (a display option).
    void SetPlaceCurbEnds(bool on);
    // "NoPower" (false) when the current piece is not a power terminal.
    bool CheckPowerTerminalPiece() const;
    // The lanes the current terminal feeds; a lane moves here from any
    // other terminal.
    bool SetPowerTerminal(bool lane1, bool lane2);
    // The additional feeds of the current piece; a lane it already feeds
    // as terminal is refused with "AllreadyPower", the other lane applies.
    bool SetAddPower(bool lane1, bool lane2);
    bool RemoveAllAddPower();
    // The kinds a feed suggestion can use: the straights of the used
    // systems, with their entry texts.
    struct TFeedKind {
        const TTrackSection* Kind = nullptr;
        std::string Text;
    };
    std::vector<TFeedKind> FeedKinds() const;
    // The entry whose length is closest to `length` (the first of equals).
    static int ClosestFeedKind(const std::vector<TFeedKind>& kinds, int32_t length);
    // Spreads additional feeds for both lanes over pieces of `kind`: a
    // count spread over the terminals, or one per `distance` (metres, or
    // yards with imperial units). Refused with "NoPowerDefined" or
    // "NotEnoughPower"; the feeds are as before when a lane fails.
    bool SuggestAddPower(const TTrackSection& kind, bool byCount, int32_t count, int32_t distance);

    // ---- free annotations (no undo step)
    // A new annotation at (x, y), which becomes the selected one; nothing
    // with 20 annotations or an empty text.
    bool AddAnnotation(const TTrackAnnotation& a, int32_t x, int32_t y);
    // The selected annotation takes the edited text and look; an emptied
    // text asks "RemoveAnno" and only Yes removes it.
    bool EditAnnotation(const TTrackAnnotation& edited);
    // Asks "RemoveAnno"; Yes removes the selected annotation.
    bool RemoveAnnotation();
    // The selected annotation; none when nothing is selected.
    TTrackAnnotation* SelectedAnnotation() const;

private:
    TTrackLayoutSection& Piece(int i) const;
    const TTrackSection* KindAt(int i) const;
    // The current piece within chain 1; 0 when closed or empty.
    int CurrentPiece() const;
    TTrackSystems& Catalogue() const { return *m_context.Catalogue; }
    int32_t& Current() { return m_context.CurrentSection; }
    void TakeWorkingCopies();
    void FreeWorkingCopies();
    // Removes the edited track when its chain 1 is empty (see EndEditKeep).
    bool RemoveIfEmpty();
    void Close();
    // The end of a command that changed the layout.
    void Done(const char* undoKey);
    // A change without an undo step: Remeasure, then Redraw.
    void RemeasureAndRedraw();
    bool FitChecks(const TTrackSection& kind, int joinIndex, bool& turn) const;
    bool HasRoomFor(int pieces) const;
    bool RefuseNoRoom(int pieces) const;
    void SetPiece(TTrackLayoutSection& s, const TTrackSection& kind, bool turn, const TPieceChoice& choice) const;
    // Places a piece after position `after` (at the start for 0); returns it.
    TTrackLayoutSection& PlaceAfter(int after, const TTrackSection& kind, bool turn, const TPieceChoice& choice,
                                    uint8_t startPriority);
    // The filling and closing pieces of a concave kind, after `after`;
    // returns the position of the closing piece.
    int PlaceConcaveFilling(int after, const TTrackSection& concave, bool turn, const TPieceChoice& choice);
    int ConcaveGroupSize(const TTrackSection& kind) const;
    void ApplyCurbChecks(bool curbLeft, bool curbRight);
    bool Swap(int delta, const char* undoKey);
    bool Flip(float (*startAngle)(float), const char* undoKey);
    bool ChangePriority(int delta);
    // Layout length (mm) of one feed every `distance` display units.
    int32_t FeedsByDistance(int32_t distance) const;
    // The mirror position of a piece inside a concave stretch, or 0 when
    // the search finds none.
    int MirrorPosition(int i, bool adjustBehind) const;

    TLayoutDrawingContext m_context;
    // The options the kept measure was taken with.
    TMeasureOptions m_measuredWith;
    TUndoRing m_undo;
    bool m_open = false;
    std::unique_ptr<TTrackLayout> m_layoutCopy;
    TTrackAnnotations m_annotationsCopy;
    TFloorPlan m_floorPlanCopy;
};

// The start angle of a layout mirrored top to bottom (0 and 180 swap,
// 270 stays) and left to right (90 and 270 swap, 0 becomes 360).
float VerticalFlipAngle(float a);
float HorizontalFlipAngle(float a);

// Marks the systems a layout uses as the used ones (what the piece list
// offers); a layout that uses none leaves the marks as they are.
void MarkSystemsOfLayout(TTrackSystems& catalogue, const TTrackLayout& layout);

} // namespace kv
