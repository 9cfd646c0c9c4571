/*
 * Edits the layout of one track of the track list through a drawing context that the session owns.
 * Open sets up the drawing, measures and draws it, starts the undo list and takes working copies
 * of the layout, annotations and floor plan; EndEditKeep, CancelEdit and MoveToTrack compare
 * against those copies, keep or restore, and Close clears the context. Piece commands change chain
 * 1 in place, with 1-based positions around CurrentSection, and most of them end in Done, which
 * remeasures, redraws and pushes an undo step. Palette commands, priority changes and refusals
 * only remeasure and redraw. Free helpers check and adjust how the parallel tracks fit.
 */
#include "planner/LayoutEditSession.h"

#include <algorithm>
#include <cstdlib>

#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "model/SectionStyle.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/LaneLengths.h"
#include "planner/LayoutDrawing.h"
#include "planner/LayoutOperations.h"
#include "planner/LoopCheck.h"
#include "planner/ViewMath.h"
#include "planner/WishList.h"

namespace kv {

namespace {

// Compared with the id of the current language to choose the German text.
constexpr int kGermanLanguageId = 7;

// Texts the message catalogue has no entry for; the catalogue's order is
// fixed by the language files, so they come in German and English here.
std::string NoRoomText()
{
    // German only when at least one language is loaded and the current one has that id; every
    // other case gets English.
    const bool german = GMA().LanguageCount() > 0 && GMA().LanguageId(GMA().CurrentLanguage()) == kGermanLanguageId;
    // The limit in the text is taken from kMaxChainPieces, so the message follows the constant.
    const std::string most = std::to_string(kMaxChainPieces);
    return german ? "Für diese Bahnabschnitte ist kein Platz mehr: eine Strecke hat höchstens " + most +
                        " Bahnabschnitte."
                  : "There is no room for these track sections: a layout holds at most " + most + " sections.";
}

// Looks `key` up in the "Main" section of the message catalogue and shows it as an error with a
// single OK button.
void ShowError(const char* key)
{
    ShowMessage(GMA().GetMessage("Main", key), TMsgDlgType::Error, MsgButtons::OK);
}

// Null-safe: a piece whose kind the catalogue lacks counts as not concave.
bool IsConcave(const TTrackSection* k)
{
    return k && k->Kind == SectionKind::Concave;
}

// Null-safe like IsConcave, for any kind value.
bool IsKind(const TTrackSection* k, uint8_t kind)
{
    return k && k->Kind == kind;
}

// Releases the point block of every piece in chains 1..kMaxLayoutTracks; an empty chain is skipped
// by its zero count.
void FreePointBlocks(const TTrackLayout& layout)
{
    for (int t = 1; t <= kMaxLayoutTracks; ++t) {
        const TTrackLayoutSectionList& chain = layout.GetTrack(t);
        for (int i = 1; i <= chain.GetCount(); ++i)
            chain.GetSection(i)->FreePointBlock();
    }
}

} // namespace

// ---- the parallel tracks' fit --------------------------------------------------------

bool FitParallelDirection(const TTrackLayout& layout, const TTrackSystems& catalogue, bool& turn,
                          const TTrackSection& kind)
{
    // With fewer than 3 lanes there are no further tracks, so any kind passes, a concave one
    // included, and `turn` is left as asked.
    if (layout.Lanes < 3)
        return true;
    // Asks the catalogue whether `kind` can carry the further tracks on the side where they would
    // lie for turn direction t.
    auto fits = [&](bool t) {
        // The further tracks lie outside the turn when they are on its other side.
        const bool outer = layout.Side != t;
        return outer ? catalogue.CanAddOuterTracks(kind.SystemId, kind.Id, layout.Lanes)
                     : catalogue.CanAddInnerTracks(kind.SystemId, kind.Id, layout.Lanes);
    };
    // If the asked direction does not fit, the other one is tried and left in `turn` for the
    // caller. Example: turn true fails and false fits, so the caller continues with false; when
    // both fail, false is returned and `turn` stays flipped.
    if (!fits(turn)) {
        turn = !turn;
        if (!fits(turn))
            return false;
    }
    // With 3 or more lanes a concave kind is refused even when a direction fits.
    return kind.Kind != SectionKind::Concave;
}

// Walks the kind to its parallel kind once per further pair of lanes, each step starting from the
// previous result.
void AdjustParallelPieces(const TTrackLayout& layout, const TTrackSystems& catalogue, bool turn, uint8_t& systemId,
                          uint8_t& sectionId)
{
    // Track 1 lies outside the turn when the further tracks are on its inner side.
    const bool outer = layout.Side == turn;
    // For 6 lanes this runs 6/2 - 1 = 2 steps; a step without a parallel kind keeps the ids, and
    // the next step searches from them again.
    for (int k = 1; k <= layout.Lanes / 2 - 1; ++k) {
        const TParallelSection p = outer ? catalogue.FindOuterParallelSection(systemId, sectionId)
                                         : catalogue.FindInnerParallelSection(systemId, sectionId);
        if (!p.Section)
            continue;
        systemId = p.Section->SystemId;
        sectionId = p.Section->Id;
    }
}

// An empty layout uses no systems and leaves the catalogue's marks as they were; otherwise the
// marks are reset to exactly this layout's systems.
void MarkSystemsOfLayout(TTrackSystems& catalogue, const TTrackLayout& layout)
{
    if (layout.GetUsedSystems(catalogue).empty())
        return;
    catalogue.ClearUsedMarks();
    layout.MarkUsedSystems(catalogue);
}

// ---- session ----------------------------------------------------------------------------

TLayoutEditSession::TLayoutEditSession() = default;

// Binds the context to the given track list, catalogue and styles rather than the program's
// defaults.
TLayoutEditSession::TLayoutEditSession(TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles)
    : m_context(tracks, catalogue, styles)
{
}

TLayoutEditSession::~TLayoutEditSession() = default;

// Reads the track by TrackIndex from the list, not through the context's Track pointer, so it is
// valid only while TrackIndex names an existing track.
TTrack& TLayoutEditSession::Track() const
{
    return m_context.TrackList->Items(m_context.TrackIndex);
}

TTrackLayout& TLayoutEditSession::Layout() const
{
    return Track().Layout;
}

// The context's Track pointer is the test: before SetupLayoutDrawing and after Close the count is
// 0.
int TLayoutEditSession::PieceCount() const
{
    return m_context.Track ? Layout().Track1().GetCount() : 0;
}

// 1-based and unchecked here; callers clamp the position first.
TTrackLayoutSection& TLayoutEditSession::Piece(int i) const
{
    return *Layout().Track1().GetSection(i);
}

// Null when the catalogue has no kind for the piece's ids.
const TTrackSection* TLayoutEditSession::KindAt(int i) const
{
    return Piece(i).GetTrackSection(Catalogue());
}

TTrackLayoutSection* TLayoutEditSession::CurrentLayoutSection() const
{
    const int cur = CurrentPiece();
    // Null when no piece is current, that is, the session is closed or chain 1 is empty.
    return cur == 0 ? nullptr : &Piece(cur);
}

// Clamps without writing back: with 5 pieces a CurrentSection of 0 reads as 1 and one of 9 reads
// as 5. A closed session or an empty chain gives 0, which every command treats as nothing to act
// on.
int TLayoutEditSession::CurrentPiece() const
{
    const int n = m_open ? PieceCount() : 0;
    return n == 0 ? 0 : std::clamp(m_context.CurrentSection, 1, n);
}

// ---- opening and ending --------------------------------------------------------------

bool TLayoutEditSession::Open(ICanvas& canvas, int32_t n)
{
    // Track numbers below 2 are raised to 2, so track 1 is never opened here; a number above the
    // count is refused without a message.
    const int32_t index = std::max(n, 2);
    if (index > m_context.TrackList->Count())
        return false;
    // A catalogue whose used systems have no sections cannot build a layout, so the editor refuses
    // with a message.
    if (!Catalogue().UsedSystemsHaveSections()) {
        ShowError("NoSections");
        return false;
    }
    SetupLayoutDrawing(m_context, canvas, index);
    // The copies are taken after the first measure: what its preparation
    // adds (default power terminals, curb ends, lane copies) is no change
    // of the user's.
    RemeasureAndRedraw();
    // The undo list starts from the layout as the first measure prepared it.
    m_undo.Init(Layout());
    TakeWorkingCopies();
    // Set last: until here CurrentPiece answers 0 and the commands refuse.
    m_open = true;
    return true;
}

// Draws the kept measure on the whole editor canvas with the current view fractions and the
// display switches. It does not remeasure, so a layout change shows only after Remeasure; before
// setup or after Close it does nothing.
void TLayoutEditSession::Redraw()
{
    if (!m_context.Canvas || !m_context.Track)
        return;
    ICanvas& canvas = *m_context.Canvas;
    DrawMeasuredLayout(m_context, nullptr, 0, 0, canvas.Width(), canvas.Height(), canvas, true, m_context.XOffset,
                       m_context.XExtent, m_context.YOffset, m_context.YExtent, TLayoutVisibility::FromSettings());
}

// Records the options the measure used, so that RefreshMeasure can tell when they change, and
// hands the new measure to KeepSpace with the layout.
void TLayoutEditSession::Remeasure()
{
    if (!m_context.Track)
        return;
    m_measuredWith = MeasureOptionsOf(KVGlobals());
    KeepSpace(Layout(), MeasureDrawnLayout(m_context, m_measuredWith));
}

// Only PlaceCurbEnds and CurveStep are compared; other option changes do not trigger a new
// measure. Returns true when it remeasured, but it does not redraw.
bool TLayoutEditSession::RefreshMeasure()
{
    if (!m_open)
        return false;
    const TMeasureOptions now = MeasureOptionsOf(KVGlobals());
    if (now.PlaceCurbEnds == m_measuredWith.PlaceCurbEnds && now.CurveStep == m_measuredWith.CurveStep)
        return false;
    Remeasure();
    return true;
}

void TLayoutEditSession::RemeasureAndRedraw()
{
    Remeasure();
    Redraw();
}

// Taken at Open and at each track move; HasChanges, EndEditKeep and CancelEdit compare against or
// restore from these copies.
void TLayoutEditSession::TakeWorkingCopies()
{
    m_layoutCopy = std::make_unique<TTrackLayout>();
    m_layoutCopy->CopyFrom(Layout());
    m_annotationsCopy.Assign(Track().Annotations);
    m_floorPlanCopy.Assign(Track().FloorPlan);
}

void TLayoutEditSession::FreeWorkingCopies()
{
    m_layoutCopy.reset();
    m_annotationsCopy.Clear();
    m_floorPlanCopy.Clear();
}

// False while closed or once the copies are freed; the layout is compared through SameAs with the
// catalogue, and annotations and floor plan by Equals.
bool TLayoutEditSession::HasChanges() const
{
    if (!m_open || !m_layoutCopy)
        return false;
    const TTrack& t = Track();
    return !t.Layout.SameAs(*m_layoutCopy, Catalogue()) || !t.Annotations.Equals(m_annotationsCopy) ||
           !t.FloorPlan.Equals(m_floorPlanCopy);
}

// Acts only when chain 1 has no pieces. A track that still holds results, annotations or floor
// plan polygons is removed only after OK; a bare empty track goes without a question. After a
// removal TrackIndex no longer names this track, so callers Close next.
bool TLayoutEditSession::RemoveIfEmpty()
{
    TTrack& t = Track();
    if (!t.Layout.Track1().IsEmpty())
        return false;
    // Results, annotations or a room outline are worth a question.
    const bool holdsMore = t.HasRecords() || t.Annotations.Count() > 0 || t.FloorPlan.HasPolygons();
    if (holdsMore && ShowMessage(GMA().GetMessage("EditTrackDlg", "Msg1"), TMsgDlgType::Warning,
                                 MsgButtons::OKCancel) != ModalResult::OK)
        return false;
    m_context.TrackList->Delete(m_context.TrackIndex);
    return true;
}

// Canvas is kept, so a later Open or MoveToTrack can draw on it again; working copies and undo are
// freed by the callers before this.
void TLayoutEditSession::Close()
{
    m_open = false;
    m_context.Track = nullptr;
    m_context.Layout = nullptr;
    m_context.Measure = TLayoutMeasure{};
    m_context.TrackIndex = 0;
    m_context.CurrentSection = 0;
}

// Answering No restores the working copies, and any other answer keeps the edit. The restore comes
// before the parallel tracks and point blocks are stripped, so both paths store a layout without
// drawing data. Returns whether the emptied track was deleted.
bool TLayoutEditSession::EndEditKeep()
{
    if (!m_open)
        return false;
    TTrack& t = Track();
    if (HasChanges() && ShowMessage(GMA().GetMessage("Main", "KeepChanges"), TMsgDlgType::Confirmation,
                                    MsgButtons::YesNo) == ModalResult::No) {
        t.Layout.CopyFrom(*m_layoutCopy);
        t.Annotations.Assign(m_annotationsCopy);
        t.FloorPlan.Assign(m_floorPlanCopy);
    }
    FreeWorkingCopies();
    // The stored track keeps no drawing data.
    t.Layout.ClearParallelTracks();
    FreePointBlocks(t.Layout);
    m_undo.Free();
    // Copied after a possible restore, so the track's lane count matches the layout it keeps.
    t.Lanes = t.Layout.Lanes;
    const bool removed = RemoveIfEmpty();
    Close();
    return removed;
}

// A closed session counts as cancelled and returns true. With changes, any answer but Yes keeps
// the edit open and returns false; without changes the copies are restored unasked, which leaves
// everything as it was.
bool TLayoutEditSession::CancelEdit()
{
    if (!m_open)
        return true;
    if (HasChanges() && ShowMessage(GMA().GetMessage("Main", "RemoveChanges"), TMsgDlgType::Confirmation,
                                    MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    TTrack& t = Track();
    t.Layout.CopyFrom(*m_layoutCopy);
    t.Annotations.Assign(m_annotationsCopy);
    t.FloorPlan.Assign(m_floorPlanCopy);
    FreeWorkingCopies();
    m_undo.Free();
    // The restored layout may itself be empty, so removal is checked here as well; its result is
    // not needed because the session closes either way.
    RemoveIfEmpty();
    Close();
    return true;
}

// Leaving is refused with Stayed while CheckClosed fails. TrackIndex is read before EndEditKeep
// because Close sets it to 0.
TTrackMove TLayoutEditSession::MoveToTrack(int delta)
{
    if (!m_open)
        return TTrackMove::Closed;
    if (!CheckClosed())
        return TTrackMove::Stayed;
    const int32_t index = m_context.TrackIndex;
    ICanvas* canvas = m_context.Canvas;
    const bool removed = EndEditKeep();
    // After a removal the following track has taken this one's place.
    int32_t next = index + delta;
    // Example: editing track 4 of 6, moving forward after track 4 was removed gives 4, which now
    // holds the former track 5; moving back gives 3 either way.
    if (removed && delta > 0)
        next = index;
    const int32_t count = m_context.TrackList->Count();
    // With fewer than 2 tracks nothing is left to edit, since track 1 is never opened; the session
    // stays closed.
    if (count < 2 || !canvas)
        return TTrackMove::Closed;
    // From track 2, moving back gives 1 and is clamped to 2, so the same track opens again.
    next = std::clamp(next, 2, count);
    // The new track's systems are marked before it is set up and measured.
    MarkSystemsOfLayout(Catalogue(), m_context.TrackList->Items(next).Layout);
    SetupLayoutDrawing(m_context, *canvas, next);
    RemeasureAndRedraw();
    m_undo.Init(Layout());
    TakeWorkingCopies();
    m_open = true;
    return TTrackMove::Moved;
}

// A closed session always passes; an open one asks whether its layout forms a closed loop.
bool TLayoutEditSession::CheckClosed()
{
    return !m_open || CheckLayoutClosed(Layout(), Catalogue());
}

// ---- navigation -----------------------------------------------------------------------

bool TLayoutEditSession::GoToFirst()
{
    // Navigation works only while open; the drawing functions redraw only when the current piece
    // moved.
    return m_open && GoToFirstSection(m_context);
}

bool TLayoutEditSession::GoToPrevious()
{
    return m_open && GoToPreviousSection(m_context);
}

bool TLayoutEditSession::GoToNext()
{
    return m_open && GoToNextSection(m_context);
}

bool TLayoutEditSession::GoToLast()
{
    return m_open && GoToLastSection(m_context);
}

// ---- shared steps ------------------------------------------------------------------------

void TLayoutEditSession::Done(const char* undoKey)
{
    RemeasureAndRedraw();
    m_undo.Push(Layout(), GMA().GetMessage("Main", undoKey), m_context.CurrentSection);
}

// `joinIndex` is the piece the new kind follows; outside 1..PieceCount, for example 0 for a new
// first piece, the width and spacing checks are skipped. A width or spacing of 0 at the join
// passes, and a kind fits when either of its ends matches. Each refusal except the parallel-track
// one shows a message, and `turn` may come back flipped.
bool TLayoutEditSession::FitChecks(const TTrackSection& kind, int joinIndex, bool& turn) const
{
    const TTrackLayout& layout = Layout();
    if (joinIndex >= 1 && joinIndex <= PieceCount()) {
        const int32_t w = layout.GetWidthAt(Catalogue(), joinIndex);
        const int32_t s = layout.GetSlotDistanceAt(Catalogue(), joinIndex);
        if (w > 0 && kind.Width != w && kind.OppositeWidth != w) {
            ShowError("WidthsDontFit");
            return false;
        }
        if (s > 0 && kind.LaneSpacing != s && kind.OppositeLaneSpacing != s) {
            ShowError("SlotDistsDontFit");
            return false;
        }
    }
    // More than two lanes accept no kind whose ends differ in width.
    if (layout.Lanes > 2 && kind.HasDifferentWidths()) {
        ShowError("SameWidthMsg");
        return false;
    }
    return FitParallelDirection(layout, Catalogue(), turn, kind);
}

// Chain 1 must stay within kMaxChainPieces after adding `pieces`. Each parallel chain must be
// below its own limit, so one full parallel chain blocks any addition.
bool TLayoutEditSession::HasRoomFor(int pieces) const
{
    const TTrackLayout& layout = Layout();
    if (layout.Track1().GetCount() + pieces > kMaxChainPieces)
        return false;
    for (int k = 2; k <= layout.TrackCount(); ++k)
        if (layout.GetTrack(k).GetCount() >= kMaxParallelChainPieces)
            return false;
    return true;
}

// Returns true when it refused and showed the message. Zero or negative growth, such as a run
// replaced by fewer pieces, is never refused.
bool TLayoutEditSession::RefuseNoRoom(int pieces) const
{
    if (pieces <= 0 || HasRoomFor(pieces))
        return false;
    ShowMessage(NoRoomText(), TMsgDlgType::Error, MsgButtons::OK);
    return true;
}

// A concave kind brings its filling: RadiusNumber names a kind of the same system whose
// PiecesPer180 pieces lie between the two concave pieces. Example: a filling of 4 per half circle
// gives 4 + 2 = 6 pieces; a filling the system lacks gives 2.
int TLayoutEditSession::ConcaveGroupSize(const TTrackSection& kind) const
{
    if (kind.Kind != SectionKind::Concave)
        return 1;
    const TTrackSystem* system = Catalogue().FindById(kind.SystemId);
    const TTrackSection* filling = system ? system->FindSectionById(kind.RadiusNumber) : nullptr;
    return (filling ? filling->PiecesPer180 : 0) + 2;
}

// Leaves Priority and every other field as it was, which Update relies on when it changes a mirror
// piece in place.
void TLayoutEditSession::SetPiece(TTrackLayoutSection& s, const TTrackSection& kind, bool turn,
                                  const TPieceChoice& choice) const
{
    s.SystemId = kind.SystemId;
    s.SectionId = kind.Id;
    s.Direction = turn;
    s.CurbLeft = choice.CurbLeft;
    s.CurbRight = choice.CurbRight;
    s.FenceLeft = choice.FenceLeft;
    s.FenceRight = choice.FenceRight;
}

// Below position 1 the piece goes to the start through AddSectionAtStart, whose arguments list
// right before left, and piece 1 is returned; otherwise it is inserted at after + 1 and returned.
TTrackLayoutSection& TLayoutEditSession::PlaceAfter(int after, const TTrackSection& kind, bool turn,
                                                    const TPieceChoice& choice, uint8_t priority)
{
    if (after < 1) {
        Layout().AddSectionAtStart(Catalogue(), kind.SystemId, priority, turn, choice.FenceRight, choice.FenceLeft,
                                   choice.CurbRight, choice.CurbLeft, kind.Id);
        return Piece(1);
    }
    TTrackLayoutSection& s = *Layout().InsertSectionAfter(after);
    SetPiece(s, kind, turn, choice);
    s.Priority = priority;
    return s;
}

// All the pieces take the priority of piece `after`. Example: after 5 with a filling of 4 puts the
// filling at 6..9 and the closing concave at 10, and returns 10, the closing piece's position;
// without a filling kind only the concave goes in.
int TLayoutEditSession::PlaceConcaveFilling(int after, const TTrackSection& concave, bool turn,
                                            const TPieceChoice& choice)
{
    const uint8_t priority = Piece(after).Priority;
    const TTrackSystem* system = Catalogue().FindById(concave.SystemId);
    int pos = after;
    if (const TTrackSection* filling = system ? system->FindSectionById(concave.RadiusNumber) : nullptr)
        for (int k = 0; k < filling->PiecesPer180; ++k)
            PlaceAfter(pos++, *filling, turn, choice, priority);
    PlaceAfter(pos++, concave, turn, choice, priority);
    return pos;
}

// Works on the first piece of the current group and moves CurrentSection there: current 7 with
// GroupBefore 2 becomes 5. The requested switches are set, then each is dropped when the catalogue
// has no border kind on that side for the lane count.
void TLayoutEditSession::ApplyCurbChecks(bool curbLeft, bool curbRight)
{
    const int n = PieceCount();
    if (n == 0)
        return;
    int32_t& cur = Current();
    cur = std::clamp(cur, 1, n);
    cur = std::max(1, cur - Piece(cur).GroupBefore);
    TTrackLayoutSection& s = Piece(cur);
    s.CurbLeft = curbLeft;
    s.CurbRight = curbRight;
    // A curb needs a border kind beside the outermost track on its side:
    // the outer side of a right turn is its left.
    const TTrackSystems& cat = Catalogue();
    const uint8_t lanes = Layout().Lanes;
    auto hasBorder = [&](bool outer) {
        return outer ? cat.ParallelSectionHasOuterBorder(s.SystemId, s.SectionId, lanes)
                     : cat.ParallelSectionHasInnerBorder(s.SystemId, s.SectionId, lanes);
    };
    if (s.CurbLeft && !hasBorder(!s.Direction))
        s.CurbLeft = false;
    if (s.CurbRight && !hasBorder(s.Direction))
        s.CurbRight = false;
}

// Returns the position that FindRunBoundary gives for `i`, moved one further when `adjustBehind`
// is set and `i` lies behind it, or 0 when that position is outside the chain or is `i` itself.
int TLayoutEditSession::MirrorPosition(int i, bool adjustBehind) const
{
    int m = Layout().FindRunBoundary(Catalogue(), i);
    if (adjustBehind && i > m)
        ++m;
    // The search answers the position itself when it finds nothing.
    if (m < 1 || m > PieceCount() || m == i)
        return 0;
    return m;
}

// ---- section commands --------------------------------------------------------------------

bool TLayoutEditSession::Add(const TPieceChoice& choice)
{
    // Appends at the end of chain 1 and checks the fit against the last piece n, with room for a
    // whole concave group counted in advance.
    if (!m_open || !choice.Kind)
        return false;
    const TTrackSection& kind = *choice.Kind;
    const int n = PieceCount();
    bool turn = choice.Left;
    if (!FitChecks(kind, n, turn) || RefuseNoRoom(ConcaveGroupSize(kind)))
        return false;
    // Reads the current piece's priority through a clamped position without moving CurrentSection;
    // an empty chain starts with kFirstPiecePriority.
    const uint8_t priority = n == 0 ? kFirstPiecePriority : Piece(std::clamp(Current(), 1, n)).Priority;
    Layout().AddSectionToTrack(1, kind.SystemId, priority, turn, choice.FenceRight, choice.FenceLeft,
                               choice.CurbRight, choice.CurbLeft, kind.Id);
    // The opening concave piece is now at n + 1, and its filling and closing piece follow it.
    if (kind.Kind == SectionKind::Concave)
        PlaceConcaveFilling(n + 1, kind, turn, choice);
    // The last piece becomes current, and ApplyCurbChecks then moves it to the start of its group.
    Current() = PieceCount();
    ApplyCurbChecks(choice.CurbLeft, choice.CurbRight);
    Done("AddingSection");
    return true;
}

bool TLayoutEditSession::Insert(const TPieceChoice& choice, bool lanesRight)
{
    if (!m_open || !choice.Kind)
        return false;
    const TTrackSection& kind = *choice.Kind;
    const int n = PieceCount();
    // An empty chain has no place to insert into, so this is an append.
    if (n == 0)
        return Add(choice);
    int cur = std::clamp(Current(), 1, n);
    int second = 0;
    TTrackLayout& layout = Layout();
    if (layout.IsInConcave(Catalogue(), cur) && !layout.IsConcaveEnd(Catalogue(), cur)) {
        // Inside an incline only straights go in, in pairs that keep it symmetric.
        if (kind.Kind != SectionKind::Straight)
            return false;
        // A straight must not split a curve run, so the insertion point moves to the end of the
        // current run; `second` is where its twin goes on the mirrored side.
        if (IsKind(KindAt(cur), SectionKind::Curve))
            cur = layout.FindCurveRunEnd(Catalogue(), cur);
        second = MirrorPosition(cur, false);
    }
    // Inserting after the last piece is an append, so Add handles it with this position as
    // current.
    if (cur == n) {
        Current() = cur;
        return Add(choice);
    }
    bool turn = choice.Left;
    // The room check counts the twin straight when there is one.
    if (!FitChecks(kind, cur, turn) || RefuseNoRoom(ConcaveGroupSize(kind) + (second ? 1 : 0)))
        return false;
    // Back to the group start, then forward by its GroupAfter, so the new piece follows the whole
    // group: current 7 with GroupBefore 1, and GroupAfter 2 at piece 6, inserts at 9.
    cur -= Piece(cur).GroupBefore;
    cur += Piece(cur).GroupAfter;
    PlaceAfter(cur, kind, turn, choice, Piece(cur).Priority);
    ++cur;
    if (second) {
        PlaceAfter(second, kind, turn, choice, Piece(second).Priority);
        // With a twin, the piece after the twin becomes current.
        cur = second + 1;
    }
    if (kind.Kind == SectionKind::Concave)
        cur = PlaceConcaveFilling(cur, kind, turn, choice);
    Current() = cur;
    ApplyCurbChecks(choice.CurbLeft, choice.CurbRight);
    // With further lanes the parallel chains are rebuilt toward the side the caller chose.
    if (layout.Lanes > 2)
        layout.ConvertLanes(Catalogue(), !lanesRight);
    Done("InsertingSection");
    return true;
}

bool TLayoutEditSession::Update(const TPieceChoice& choice)
{
    // Replaces the kind of the current piece; the same kind again changes nothing and returns
    // false.
    int cur = CurrentPiece();
    if (!choice.Kind || cur == 0)
        return false;
    const TTrackSection& kind = *choice.Kind;
    TTrackLayout& layout = Layout();
    const TTrackSystems& cat = Catalogue();
    if (Piece(cur).SystemId == kind.SystemId && Piece(cur).SectionId == kind.Id)
        return false;

    enum class TMode { Piece, Stretch, CurveRun };
    TMode mode = TMode::Piece;
    bool filling = false;
    int second = 0;
    int runFirst = 0;
    int runLast = 0;
    const TTrackSection* old = KindAt(cur);
    // Three cases: a single piece, a whole incline stretch replaced from its start when a concave
    // piece gets a non-concave kind, or a whole curve run inside an incline.
    if (layout.IsInConcave(cat, cur)) {
        if (!IsConcave(old)) {
            // Inside an incline a piece keeps its Kind: a curve run is
            // replaced as a whole, a straight together with its mirror.
            if (!old || kind.Kind != old->Kind)
                return false;
            if (old->Kind == SectionKind::Curve) {
                mode = TMode::CurveRun;
                runFirst = layout.FindCurveRunStart(cat, cur);
                runLast = layout.FindCurveRunEnd(cat, cur);
            } else {
                // The mirror straight changes with it only when it has the same Kind.
                second = MirrorPosition(cur, true);
                if (second && !IsKind(KindAt(second), old->Kind))
                    second = 0;
            }
        } else if (kind.Kind != SectionKind::Concave) {
            mode = TMode::Stretch;
            cur = layout.FindConcaveStart(cat, cur);
        }
    } else {
        // Outside an incline a new concave kind brings its filling and closing piece.
        filling = kind.Kind == SectionKind::Concave;
    }

    bool turn = choice.Left;
    const int first = mode == TMode::CurveRun ? runFirst : cur;
    // The fit is checked against the piece before the first one replaced.
    if (!FitChecks(kind, first - 1, turn))
        return false;
    // Example: a curve run of 3 pieces replaced by a kind with 4 per half circle grows by 4 - 3 =
    // 1.
    int grow = filling ? ConcaveGroupSize(kind) - 1 : 0;
    if (mode == TMode::CurveRun) {
        if (kind.PiecesPer180 == 0)
            return false;
        grow = kind.PiecesPer180 - (runLast - runFirst + 1);
    }
    if (RefuseNoRoom(grow))
        return false;

    // The backup and the old current piece allow a complete rollback when the parallel lanes
    // cannot follow.
    TTrackLayout backup;
    backup.CopyFrom(layout);
    const int32_t oldCurrent = Current();
    if (mode == TMode::CurveRun) {
        const uint8_t priority = Piece(runFirst).Priority;
        layout.Track1().DeleteRange(runFirst, runLast);
        for (int k = 0; k < kind.PiecesPer180; ++k)
            PlaceAfter(runFirst - 1 + k, kind, turn, choice, priority);
        // Keeps current inside the new run: a run of 10..12 with current 12, replaced by 2 pieces,
        // leaves 10 and 11 with current 11.
        cur = std::min(cur, runFirst + kind.PiecesPer180 - 1);
    } else {
        if (mode == TMode::Stretch) {
            // Everything up to and including the closing piece goes.
            while (cur < PieceCount()) {
                // Read before deleting, since deletion shifts the next piece into position cur +
                // 1.
                const bool closing = IsConcave(KindAt(cur + 1));
                layout.Track1().DeleteRange(cur + 1, cur + 1);
                if (closing)
                    break;
            }
        }
        // The replaced group is removed and the new piece is placed at its first position with
        // that group's priority.
        cur = std::max(1, cur - Piece(cur).GroupBefore);
        const uint8_t priority = Piece(cur).Priority;
        layout.DeleteSectionGroup(cur);
        PlaceAfter(cur - 1, kind, turn, choice, priority);
        // The mirror piece changes in place and keeps its priority.
        if (second)
            SetPiece(Piece(second), kind, turn, choice);
        if (filling)
            PlaceConcaveFilling(cur, kind, turn, choice);
    }
    Current() = cur;
    // The rollback remeasures and redraws but pushes no undo step.
    if (!layout.CanConvertLanes(cat, layout.Side, layout.Lanes)) {
        // A change the further lanes can't follow is taken back whole.
        layout.CopyFrom(backup);
        Current() = oldCurrent;
        RemeasureAndRedraw();
        ShowError("ErrorCreatingLanes");
        return false;
    }
    ApplyCurbChecks(choice.CurbLeft, choice.CurbRight);
    Done("UpdatingSection");
    return true;
}

// A transition piece is removed together with its partner and every piece between them; inside an
// incline a straight goes with its straight mirror, any other piece takes the whole incline with
// it; elsewhere the current group goes.
bool TLayoutEditSession::Remove()
{
    const int cur = CurrentPiece();
    if (cur == 0)
        return false;
    TTrackLayout& layout = Layout();
    const TTrackSystems& cat = Catalogue();
    if (layout.IsTransitionSection(cat, cur)) {
        // A change of width or lane spacing goes with its way back.
        const int partner = layout.FindTransitionPartner(cat, cur);
        layout.Track1().DeleteRange(std::min(cur, partner), std::max(cur, partner));
    } else if (layout.IsInConcave(cat, cur)) {
        if (IsKind(KindAt(cur), SectionKind::Straight)) {
            const int m = MirrorPosition(cur, true);
            if (m && IsKind(KindAt(m), SectionKind::Straight)) {
                // The later position goes first, so deleting it leaves the earlier one's index
                // unchanged.
                layout.Track1().DeleteRange(std::max(cur, m), std::max(cur, m));
                layout.Track1().DeleteRange(std::min(cur, m), std::min(cur, m));
            } else {
                layout.Track1().DeleteRange(cur, cur);
            }
        } else {
            layout.Track1().DeleteRange(layout.FindConcaveStart(cat, cur), layout.FindConcaveEnd(cat, cur));
        }
    } else {
        layout.DeleteSectionGroup(cur);
    }
    const int left = PieceCount();
    // Current moves to the piece before, clamped: removing piece 1 leaves piece 1 current, and an
    // empty chain gives 0.
    Current() = left == 0 ? 0 : std::clamp(cur - 1, 1, left);
    Done("DeletingSection");
    return true;
}

// Works on the group start. When it already has direction `left`, nothing changes and false is
// returned, but CurrentSection stays on the group start.
bool TLayoutEditSession::Turn(bool left, const TPieceChoice& buttons, bool fromPalette)
{
    int cur = CurrentPiece();
    if (cur == 0)
        return false;
    TTrackLayout& layout = Layout();
    const TTrackSystems& cat = Catalogue();
    cur = std::max(1, cur - Piece(cur).GroupBefore);
    Current() = cur;
    if (Piece(cur).Direction == left)
        return false;
    // Outside an incline the group is rebuilt as one piece whose kind AdjustParallelPieces fits to
    // the new direction; curbs and fences come from `buttons`, the priority from the old piece.
    if (!layout.IsInConcave(cat, cur)) {
        const TTrackLayoutSection& old = Piece(cur);
        uint8_t systemId = old.SystemId;
        uint8_t sectionId = old.SectionId;
        // A piece keeps the priority it was given.
        const uint8_t priority = old.Priority;
        AdjustParallelPieces(layout, cat, left, systemId, sectionId);
        layout.DeleteSectionGroup(cur);
        // The new piece goes after the group that ends before the deleted one: from piece cur - 1
        // forward by its GroupAfter, capped at the count.
        int after = std::min(cur - 1, PieceCount());
        if (after >= 1)
            after = std::min(PieceCount(), after + Piece(after).GroupAfter);
        if (after < 1) {
            layout.AddSectionAtStart(cat, systemId, priority, left, buttons.FenceRight, buttons.FenceLeft,
                                     buttons.CurbRight, buttons.CurbLeft, sectionId);
            cur = 1;
        } else {
            TTrackLayoutSection& s = *layout.InsertSectionAfter(after);
            s.SystemId = systemId;
            s.SectionId = sectionId;
            s.Direction = left;
            s.CurbLeft = buttons.CurbLeft;
            s.CurbRight = buttons.CurbRight;
            s.FenceLeft = buttons.FenceLeft;
            s.FenceRight = buttons.FenceRight;
            s.Priority = priority;
            cur = after + 1;
        }
    } else {
        // An incline turns as a whole.
        for (int i = layout.FindConcaveStart(cat, cur); i <= layout.FindConcaveEnd(cat, cur); ++i)
            Piece(i).Direction = left;
    }
    Current() = cur;
    ApplyCurbChecks(buttons.CurbLeft, buttons.CurbRight);
    // From the palette the change is redrawn without an undo step.
    if (fromPalette)
        RemeasureAndRedraw();
    else
        Done("ChangeDir");
    return true;
}

bool TLayoutEditSession::SwapNext()
{
    return Swap(+1, "SwapNext");
}

bool TLayoutEditSession::SwapPrev()
{
    return Swap(-1, "SwapPrev");
}

// Current follows the moved piece to its new position `neighbour`.
bool TLayoutEditSession::Swap(int delta, const char* undoKey)
{
    const int cur = CurrentPiece();
    if (cur == 0)
        return false;
    const int neighbour = cur + delta;
    if (neighbour < 1 || neighbour > PieceCount()) {
        ShowError("NoSwap");
        return false;
    }
    // A kind whose ends differ in width or lane spacing must stay where it is, so such a piece on
    // either side refuses the swap.
    auto transition = [](const TTrackSection* k) {
        return k && (k->HasDifferentWidths() || k->HasDifferentLaneSpacings());
    };
    if (transition(KindAt(cur)) || transition(KindAt(neighbour))) {
        ShowError("NoSwapTransitions");
        return false;
    }
    Layout().SwapSections(cur, neighbour);
    Current() = neighbour;
    Done(undoKey);
    return true;
}

bool TLayoutEditSession::Reverse()
{
    // Reversing needs at least two pieces.
    if (!m_open || PieceCount() < 2)
        return false;
    Layout().ReverseDirection(Catalogue());
    Done("ReverseTrack");
    return true;
}

bool TLayoutEditSession::OptimizeSpace()
{
    if (!m_open)
        return false;
    OptimizeSpaceNeeded(Layout(), Catalogue());
    Done("OptimizeSpace");
    return true;
}

// Both failure cases redraw from a fresh measure and push no undo step.
bool TLayoutEditSession::BalanceLengths()
{
    if (!m_open)
        return false;
    const TBalanceResult r = BalanceLaneLengths(Layout(), Catalogue());
    if (r == TBalanceResult::NotEnoughSections || r == TBalanceResult::NotEnoughStraights) {
        ShowMessage(GMA().GetMessage("TLEditFunctions",
                                     r == TBalanceResult::NotEnoughSections ? "NotEnoughSections" : "NotEnoughStraights"),
                    TMsgDlgType::Error, MsgButtons::OK);
        RemeasureAndRedraw();
        return false;
    }
    if (r == TBalanceResult::NoBetterPair) {
        // The layout is as it was: no undo step, but the user learns why.
        ShowMessage(GMA().GetMessage("Planner", "NoBetterBalance"), TMsgDlgType::Information, MsgButtons::OK);
        RemeasureAndRedraw();
        return false;
    }
    Done("BalanceLengths");
    return true;
}

// The source must be another existing track; track 1 is allowed here. Layout and annotations are
// copied, the floor plan is not; the last piece becomes current and the view returns to the full
// box.
bool TLayoutEditSession::CopyLayoutFrom(int32_t track)
{
    if (!m_open || track < 1 || track > m_context.TrackList->Count() || track == TrackIndex())
        return false;
    const TTrack& source = m_context.TrackList->Items(track);
    Layout().CopyFrom(source.Layout);
    Track().Annotations.Assign(source.Annotations);
    Current() = PieceCount();
    m_context.XOffset = 0.0f;
    m_context.XExtent = 1.0f;
    m_context.YOffset = 0.0f;
    m_context.YExtent = 1.0f;
    Done("CopyingTrack");
    return true;
}

// Built from the pieces of the kept measure, so it reflects the last Remeasure; a closed session
// gives an empty list.
std::vector<std::string> TLayoutEditSession::PartListText(bool useBasicPacks) const
{
    if (!m_open)
        return {};
    return kv::PartListText(Catalogue(), Measure().Pieces, Track().Name, GetStartEndDistance(Layout()),
                            useBasicPacks);
}

// Angles in degrees: the result is 180 - a kept within 0..360. Example: 30 gives 150 and 200 gives
// 540 - 200 = 340.
float VerticalFlipAngle(float a)
{
    if (a == 0.0f)
        return 180.0f;
    if (a == 180.0f)
        return 0.0f;
    return a < 180.0f ? 180.0f - a : 540.0f - a;
}

// Example: 30 gives 330, and 90 and 270 swap.
float HorizontalFlipAngle(float a)
{
    if (a == 90.0f)
        return 270.0f;
    if (a == 270.0f)
        return 90.0f;
    return 360.0f - a;
}

bool TLayoutEditSession::FlipVertically()
{
    return Flip(VerticalFlipAngle, "FlipV");
}

bool TLayoutEditSession::FlipHorizontally()
{
    return Flip(HorizontalFlipAngle, "FlipH");
}

// The start angle is mapped first, then the track flips the layout through the catalogue.
bool TLayoutEditSession::Flip(float (*startAngle)(float), const char* undoKey)
{
    if (!m_open)
        return false;
    Layout().StartAngle = startAngle(Layout().StartAngle);
    Track().FlipLayout(Catalogue());
    Done(undoKey);
    return true;
}

bool TLayoutEditSession::ChangeStrand()
{
    const int cur = CurrentPiece();
    // Only a layout with further lanes has another strand.
    if (cur == 0 || Layout().Lanes <= 2)
        return false;
    // The current position is mapped to the outer strand before the change, then clamped to the
    // new count.
    const int outer = Layout().MapToOuterStrand(cur);
    if (!Layout().ChangeStrand())
        return false;
    Current() = std::clamp(outer, 1, PieceCount());
    Done("ChangeStrand");
    return true;
}

bool TLayoutEditSession::SetAsStartSection()
{
    const int cur = CurrentPiece();
    // Piece 1 is already the start, so positions 0 and 1 change nothing.
    if (cur <= 1)
        return false;
    // The current piece becomes piece 1 and stays current.
    Layout().SetStartSection(cur - 1);
    Current() = 1;
    Done("SetStartSection");
    return true;
}

bool TLayoutEditSession::ReplaceCurveRun(const TTrackSection& newKind)
{
    const int cur = CurrentPiece();
    if (cur == 0)
        return false;
    TTrackLayout& layout = Layout();
    const TTrackSystems& cat = Catalogue();
    const int n = PieceCount();
    const TTrackSection* old = KindAt(cur);
    // A kind without a piece count per half circle has no angle to fill.
    if (!old || !old->IsCurve() || old->PiecesPer180 == 0 || !newKind.IsCurve() || newKind.PiecesPer180 == 0)
        return false;
    int first = 0;
    int last = 0;
    layout.GetSameSectionRun(cur, first, last);
    const int runLength = last - first + 1;
    // Integer degrees per old piece times run length. Example: 8 pieces per half circle gives 180
    // / 8 = 22, so a run of 4 spans 88; a new step of 30 counts 0, 30 and 60 below 88, so 3 pieces
    // replace 4.
    const int target = (180 / old->PiecesPer180) * runLength;
    // Here the joins must match the new kind's first width and spacing exactly; the opposite ends
    // are not tried.
    auto fits = [&](int i) {
        if (layout.GetWidthAt(cat, i) != newKind.Width) {
            ShowError("WidthsDontFit");
            return false;
        }
        if (layout.GetSlotDistanceAt(cat, i) != newKind.LaneSpacing) {
            ShowError("SlotDistsDontFit");
            return false;
        }
        return true;
    };
    // The join before the run and the one at its last piece are checked only where they exist.
    if ((first > 1 && !fits(first - 1)) || (last < n && !fits(last)))
        return false;
    const float step = newKind.GetCurveAngle();
    int count = 0;
    for (float sum = 0.0f; sum < static_cast<float>(target); sum += step)
        ++count;
    if (count == 0 || RefuseNoRoom(count - runLength))
        return false;

    TTrackLayout backup;
    backup.CopyFrom(layout);
    // The new pieces take curbs, fences, direction and priority from the current piece.
    const TTrackLayoutSection& model = Piece(cur);
    TPieceChoice fields;
    fields.CurbLeft = model.CurbLeft;
    fields.CurbRight = model.CurbRight;
    fields.FenceLeft = model.FenceLeft;
    fields.FenceRight = model.FenceRight;
    const bool turn = model.Direction;
    const uint8_t priority = model.Priority;
    // Whole groups go until the run's pieces are gone.
    const int before = layout.Track1().GetCount();
    // Whole groups are deleted at `first` until at least the run's length has gone or the chain
    // ends there.
    while (before - layout.Track1().GetCount() < runLength && first <= layout.Track1().GetCount())
        layout.DeleteSectionGroup(first);
    for (int k = 0; k < count; ++k)
        PlaceAfter(first - 1 + k, newKind, turn, fields, priority);
    if (!layout.CanConvertLanes(cat, layout.Side, layout.Lanes)) {
        ShowError("ErrorCreatingLanes");
        layout.CopyFrom(backup);
    }
    Current() = std::clamp(Current(), 1, PieceCount());
    Done("Replace");
    return true;
}

bool TLayoutEditSession::ApplyNumLanes(int comboIndex, bool left)
{
    if (!m_open)
        return false;
    TTrackLayout& layout = Layout();
    // Combo entry 0 means 2 lanes, 1 means 4, 2 means 6; the asked side is tried first, then the
    // other.
    const int lanes = 2 * (comboIndex + 1);
    bool side = left;
    if (!layout.CanConvertLanes(Catalogue(), side, lanes)) {
        side = !side;
        if (!layout.CanConvertLanes(Catalogue(), side, lanes)) {
            ShowError("ErrorCreatingLanes");
            return false;
        }
    }
    // The same count on the same side is no change and pushes no undo step.
    if (layout.Lanes == lanes && layout.Side == side)
        return false;
    layout.Side = side;
    layout.Lanes = static_cast<uint8_t>(lanes);
    Done("4Lanes");
    return true;
}

bool TLayoutEditSession::DecPriority()
{
    return ChangePriority(-1);
}

bool TLayoutEditSession::IncPriority()
{
    return ChangePriority(+1);
}

bool TLayoutEditSession::ChangePriority(int delta)
{
    const int cur = CurrentPiece();
    if (cur == 0)
        return false;
    uint8_t& p = Piece(cur).Priority;
    // Priority stays within kMinPriority..kMaxPriority; a change only redraws and pushes no undo
    // step.
    if ((delta < 0 && p <= kMinPriority) || (delta > 0 && p >= kMaxPriority))
        return false;
    p = static_cast<uint8_t>(p + delta);
    RemeasureAndRedraw();
    return true;
}

bool TLayoutEditSession::UndoStep()
{
    // On success the undo list has written the layout and CurrentSection, and a fresh measure is
    // drawn.
    if (!m_open || !m_undo.UndoStep(Layout(), Current()))
        return false;
    RemeasureAndRedraw();
    return true;
}

bool TLayoutEditSession::RedoStep()
{
    if (!m_open || !m_undo.RedoStep(Layout(), Current()))
        return false;
    RemeasureAndRedraw();
    return true;
}

} // namespace kv

namespace kv {

// ---- the mouse ----------------------------------------------------------------------------

namespace {

// The display switches with fences, lanes and section annotations off, for the redraws during a
// mouse drag.
TLayoutVisibility QuickVisibility()
{
    TLayoutVisibility show = TLayoutVisibility::FromSettings();
    show.Fences = false;
    show.Lanes = false;
    show.SectionAnnotations = false;
    return show;
}

} // namespace

// Like Redraw, but with the reduced switches of QuickVisibility.
void TLayoutEditSession::QuickRedraw()
{
    if (!m_context.Canvas || !m_context.Track)
        return;
    ICanvas& canvas = *m_context.Canvas;
    DrawMeasuredLayout(m_context, nullptr, 0, 0, canvas.Width(), canvas.Height(), canvas, true, m_context.XOffset,
                       m_context.XExtent, m_context.YOffset, m_context.YExtent, QuickVisibility());
}

// Moves the layout's start during a drag: remeasures and quick-redraws without an undo step;
// RestoreStart ends the drag with one.
void TLayoutEditSession::DragStart(int32_t x, int32_t y, float angle)
{
    if (!m_open)
        return;
    TTrackLayout& layout = Layout();
    layout.StartX = x;
    layout.StartY = y;
    layout.StartAngle = angle;
    Remeasure();
    QuickRedraw();
}

void TLayoutEditSession::QuickRedrawShowing(const TFloorPlanView& window)
{
    if (!m_context.Canvas || !m_context.Track)
        return;
    // The target is set to the whole canvas before ComputeLayoutView because the view box is
    // fitted to the target's aspect; the fractions are then chosen to keep `window` in sight and
    // written into the context.
    ICanvas& canvas = *m_context.Canvas;
    // The view box of the kept measure on the whole picture (the room may
    // have widened it), then the fractions that keep `window` in sight.
    m_context.TargetLeft = 0;
    m_context.TargetTop = 0;
    m_context.TargetRight = canvas.Width();
    m_context.TargetBottom = canvas.Height();
    ComputeLayoutView(m_context, m_context.Measure);
    FractionsShowing(m_context, window).ApplyTo(m_context);
    QuickRedraw();
}

void TLayoutEditSession::RestoreStart(int32_t x, int32_t y, float angle)
{
    if (!m_open)
        return;
    TTrackLayout& layout = Layout();
    layout.StartX = x;
    layout.StartY = y;
    layout.StartAngle = angle;
    // The undo step for the moved start uses the "SetStartSection" text.
    Done("SetStartSection");
}

// ---- curbs and fences ---------------------------------------------------------------------

bool TLayoutEditSession::SetCurbs(bool left, bool right, bool fromPalette)
{
    if (CurrentPiece() == 0)
        return false;
    // ApplyCurbChecks moves to the group start and drops curbs without a border kind.
    ApplyCurbChecks(left, right);
    if (fromPalette)
        RemeasureAndRedraw();
    else
        Done("Border");
    return true;
}

bool TLayoutEditSession::SetFences(bool left, bool right, bool fromPalette)
{
    int cur = CurrentPiece();
    if (cur == 0)
        return false;
    // Fences take no border check, only the move to the group start.
    cur = std::max(1, cur - Piece(cur).GroupBefore);
    Current() = cur;
    Piece(cur).FenceLeft = left;
    Piece(cur).FenceRight = right;
    if (fromPalette)
        RemeasureAndRedraw();
    else
        Done("Fences");
    return true;
}

bool TLayoutEditSession::RemoveAllCurbs()
{
    if (!m_open)
        return false;
    // Pushes an undo step even when no piece had curbs.
    for (int i = 1; i <= PieceCount(); ++i)
        Piece(i).CurbLeft = Piece(i).CurbRight = false;
    Done("DelBorders");
    return true;
}

bool TLayoutEditSession::RemoveAllFences()
{
    // Needs pieces, and like RemoveAllCurbs pushes an undo step even when no fence was set.
    if (PieceCount() == 0)
        return false;
    for (int i = 1; i <= PieceCount(); ++i)
        Piece(i).FenceLeft = Piece(i).FenceRight = false;
    Done("DelFences");
    return true;
}

// Pieces after a curve get curbs on its outer side for CurbEndLength, the curve itself gets one,
// and pieces before it get them for CurbStartLength. Lengths are catalogue centre lengths, and a
// system the catalogue lacks counts 0.
bool TLayoutEditSession::SuggestCurbs()
{
    const int n = m_open ? PieceCount() : 0;
    const int32_t before = m_context.CurbCount;
    const TTrackSystems& cat = Catalogue();
    auto length = [&](int i) -> int32_t {
        const TTrackSystem* system = cat.FindById(Piece(i).SystemId);
        return system ? system->GetSectionCenterLength(Piece(i).SectionId) : 0;
    };
    // Records in `changed` whether a curb was newly switched on.
    auto setCurb = [&](int i, bool right, bool& changed) {
        bool& curb = right ? Piece(i).CurbRight : Piece(i).CurbLeft;
        changed = changed || !curb;
        curb = true;
    };
    bool changed = false;
    int64_t afterLeft = 0;
    int64_t afterRight = 0;
    // Once round the loop from piece 1, ending at the first curve met, so
    // that the stretch after the last curve runs on into the first pieces.
    for (int i = 0, stop = 0; n > 0;) {
        // Without any curve the wrap sets stop to 1 and the walk ends after one pass over 1..n.
        // Once a curve at position c has set stop, the walk wraps and ends on reaching c again, so
        // pieces 1..c - 1 are seen again with the run-on lengths still pending.
        if (++i > n) {
            i = 1;
            if (stop == 0)
                stop = 1;
        }
        if (i == stop)
            break;
        const int32_t l = length(i);
        if (afterRight > 0) {
            setCurb(i, true, changed);
            afterRight -= l;
        }
        if (afterLeft > 0) {
            setCurb(i, false, changed);
            afterLeft -= l;
        }
        const TTrackSection* kind = KindAt(i);
        if (!kind || !kind->IsCurve())
            continue;
        // The outer side of a left turn is its right.
        const bool right = Piece(i).Direction;
        setCurb(i, right, changed);
        if (stop == 0)
            stop = i;
        (right ? afterRight : afterLeft) = KVGlobals().CurbEndLength;
        // Example: CurbStartLength 300 with pieces of 200 before the curve gives curbs to two
        // pieces, 300 falling to 100 and then below 0.
        int64_t b = KVGlobals().CurbStartLength;
        // Backwards, each piece counting its own length; at most once round.
        for (int j = i, steps = 1; b > 0 && steps < n; ++steps) {
            j = j > 1 ? j - 1 : n;
            setCurb(j, right, changed);
            b -= length(j);
        }
    }
    if (changed)
        Done("SuggestBorders");
    // CurbCount comes from the measure that Done made; when nothing changed there was no new
    // measure, so the count is the same and the message shows.
    if (m_context.CurbCount == before)
        ShowMessage(GMA().GetMessage("Main", "NoCurbsAdded"), TMsgDlgType::Information, MsgButtons::OK);
    return changed;
}

// Changes the global option and redraws with a fresh measure, without an undo step.
void TLayoutEditSession::SetPlaceCurbEnds(bool on)
{
    KVGlobals().UseAutoCurbEnds = on;
    RemeasureAndRedraw();
}

// ---- power --------------------------------------------------------------------------------

bool TLayoutEditSession::CheckPowerTerminalPiece() const
{
    // True only when the current piece's kind is a power terminal; otherwise, including no current
    // piece, the message shows.
    const int cur = CurrentPiece();
    const TTrackSection* kind = cur == 0 ? nullptr : KindAt(cur);
    if (kind && kind->IsPowerTerminal())
        return true;
    ShowError("NoPower");
    return false;
}

bool TLayoutEditSession::SetPowerTerminal(bool lane1, bool lane2)
{
    const int cur = CurrentPiece();
    if (cur == 0)
        return false;
    TTrackLayout& layout = Layout();
    const bool wanted[] = {lane1, lane2};
    // A wanted lane first loses its terminal anywhere in the layout, then gets it on the current
    // piece; an unwanted lane is cleared only on this piece.
    for (int lane = 1; lane <= 2; ++lane) {
        if (wanted[lane - 1]) {
            // A lane has one terminal.
            layout.ClearPowerTerminals(Catalogue(), lane == 1 ? LaneChoice::Lane1 : LaneChoice::Lane2);
            Piece(cur).SetPowerTerminal(lane);
        } else {
            Piece(cur).ClearPowerTerminal(lane);
        }
    }
    Done("PowerTerminal");
    return true;
}

bool TLayoutEditSession::SetAddPower(bool lane1, bool lane2)
{
    const int cur = CurrentPiece();
    if (cur == 0)
        return false;
    TTrackLayoutSection& s = Piece(cur);
    const bool wanted[] = {lane1, lane2};
    bool refused = false;
    // A lane whose terminal is on this piece cannot take an extra feed there; the other lane is
    // still set, and the undo step is pushed anyway.
    for (int lane = 1; lane <= 2; ++lane) {
        if (!wanted[lane - 1])
            s.ClearAddPower(lane);
        else if (s.HasPowerTerminal(lane))
            refused = true;
        else
            s.SetAddPower(lane);
    }
    if (refused)
        ShowError("AllreadyPower");
    Done("AddPower");
    return true;
}

bool TLayoutEditSession::RemoveAllAddPower()
{
    if (!m_open)
        return false;
    Layout().ClearAddPowerFeeds(LaneChoice::Both);
    Done("DelAddPower");
    return true;
}

std::vector<TLayoutEditSession::TFeedKind> TLayoutEditSession::FeedKinds() const
{
    std::vector<TFeedKind> kinds;
    const TTrackSystems& cat = Catalogue();
    // Every straight of each system the layout uses, in catalogue order, labelled with the
    // system's name and the kind's name.
    for (int n = 0; n < cat.GetCount(); ++n) {
        const TTrackSystem* system = cat.GetSystem(n);
        if (!system->UsedByLayout)
            continue;
        std::vector<TTrackSection*> straights;
        system->GetStraights(straights);
        for (const TTrackSection* k : straights)
            kinds.push_back({k, system->Name + " " + k->Name});
    }
    return kinds;
}

// The first kind with the smallest distance from `length` wins, so ties keep the earlier one; an
// empty list gives 0. Example: lengths 350, 115 and 230 for 200 give index 2.
int TLayoutEditSession::ClosestFeedKind(const std::vector<TFeedKind>& kinds, int32_t length)
{
    int best = 0;
    int64_t bestDiff = -1;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int64_t diff = std::llabs(static_cast<int64_t>(kinds[i].Kind->Length) - length);
        if (bestDiff < 0 || diff < bestDiff) {
            best = static_cast<int>(i);
            bestDiff = diff;
        }
    }
    return best;
}

int32_t TLayoutEditSession::FeedsByDistance(int32_t distance) const
{
    // The displayed distance is converted to metres and the layout length divided by it times
    // 1000, truncated. Example: 25000 over 10 metres gives 2.5, so 2 feeds.
    const double metres = GMA().ShortDistanceFromDisplay(distance);
    if (distance < 1 || !(metres > 0.0))
        return 0;
    return static_cast<int32_t>(static_cast<double>(Layout().GetLength(Catalogue())) / (metres * 1000.0));
}

bool TLayoutEditSession::SuggestAddPower(const TTrackSection& kind, bool byCount, int32_t count, int32_t distance)
{
    if (!m_open)
        return false;
    TTrackLayout& layout = Layout();
    const TTrackSystems& cat = Catalogue();
    const int t1 = layout.FindPowerTerminal(cat, 1);
    const int t2 = layout.FindPowerTerminal(cat, 2);
    // Both lanes need a terminal before feeds can be spread.
    if (t1 == 0 || t2 == 0) {
        ShowError("NoPowerDefined");
        return false;
    }
    // One terminal count when both lanes share a piece, else two, per pair of lanes. Example: 4
    // lanes with separate terminals give 4, so a count of 10 means 2 feeds per lane.
    const int32_t terminals = (t1 == t2 ? 1 : 2) * (layout.Lanes / 2);
    const int32_t n = byCount ? (count < terminals ? 0 : count / terminals) : FeedsByDistance(distance);
    if (n < 1) {
        ShowError("NotEnoughPower");
        return false;
    }
    TTrackLayout backup;
    backup.CopyFrom(layout);
    // All feeds are cleared first; if either lane's distribution fails, the backup returns and the
    // redraw pushes no undo step.
    layout.ClearAddPowerFeeds(LaneChoice::Both);
    if (!layout.DistributePowerFeeds(cat, 1, n, kind.SystemId, kind.Id) ||
        !layout.DistributePowerFeeds(cat, 2, n, kind.SystemId, kind.Id)) {
        layout.CopyFrom(backup);
        RemeasureAndRedraw();
        return false;
    }
    Done("SuggestAddPower");
    return true;
}

// ---- annotations --------------------------------------------------------------------------

TTrackAnnotation* TLayoutEditSession::SelectedAnnotation() const
{
    // The selection is 1-based; 0 or a stale index gives null.
    if (!m_open)
        return nullptr;
    TTrackAnnotations& a = Track().Annotations;
    const int32_t i = m_context.CurrentAnnotation;
    return i >= 1 && i <= a.Count() ? &a.Items(i) : nullptr;
}

bool TLayoutEditSession::AddAnnotation(const TTrackAnnotation& a, int32_t x, int32_t y)
{
    if (!m_open)
        return false;
    TTrackAnnotations& list = Track().Annotations;
    // An empty text or a full list is refused; the new annotation becomes the selected one.
    if (list.Count() >= kMaxAnnotations || a.Text.empty())
        return false;
    list.Add(a.FontName, a.Text, a.FontSize, a.Bold, a.Italic, a.Underline, a.BrushColor, a.FontColor, x, y);
    m_context.CurrentAnnotation = list.Count();
    // Annotations are not in the layout's undo list, so only a redraw follows.
    Redraw();
    return true;
}

bool TLayoutEditSession::EditAnnotation(const TTrackAnnotation& edited)
{
    TTrackAnnotation* a = SelectedAnnotation();
    if (!a)
        return false;
    // Emptying the text means removal, which still asks first.
    if (edited.Text.empty())
        return RemoveAnnotation();
    // Everything but the place.
    const int32_t x = a->X;
    const int32_t y = a->Y;
    *a = edited;
    a->X = x;
    a->Y = y;
    a->FontName = CutToCapacity(edited.FontName, kAnnotationFontNameCapacity);
    a->Text = CutToCapacity(edited.Text, kAnnotationTextCapacity);
    Redraw();
    return true;
}

bool TLayoutEditSession::RemoveAnnotation()
{
    if (!SelectedAnnotation())
        return false;
    // Only Yes removes; the selection is then cleared.
    if (ShowMessage(GMA().GetMessage("Main", "RemoveAnno"), TMsgDlgType::Confirmation, MsgButtons::YesNo) !=
        ModalResult::Yes)
        return false;
    Track().Annotations.Delete(m_context.CurrentAnnotation);
    m_context.CurrentAnnotation = 0;
    Redraw();
    return true;
}

} // namespace kv
