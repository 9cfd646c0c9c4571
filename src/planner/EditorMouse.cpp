/*
 * Turns press, move and release events on the layout picture into changes to the open session.
 * What happens depends on the mouse mode: dragging the floor plan, zooming about the last mouse
 * pixel, moving or rotating the layout's start, or selecting a piece or an annotation. A press
 * records where a drag begins (m_dragPoint, the start position or angle, or an annotation
 * outline). Moves update the session through DragStart or move the floor plan directly, and a
 * release ends the drag with a full Redraw. In move and rotate mode, pressing or moving with only
 * the other button switches between the two modes without ending the drag. Each event returns a
 * TMouseEffect that tells the form what to show and refresh.
 */
#include "planner/EditorMouse.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "model/TrackAnnotations.h"
#include "model/Tracks.h"
#include "planner/LayoutDrawing.h"
#include "planner/LayoutEditSession.h"

namespace kv {

namespace {

// The floor plan's colour while it is dragged.
constexpr TColor kFloorPlanDragColour = 0x0000FF;

// Rounds a float layout coordinate to whole millimetres through RoundHalfEven on a double, as
// every position this class stores is an integer mm value.
int32_t RoundMm(float v)
{
    return RoundHalfEven(static_cast<double>(v));
}

} // namespace

TLayoutDrawingContext& TEditorMouse::Context() const
{
    return m_session.Context();
}

// Any change of mode ends a drag in progress and drops an annotation outline, so a later Move
// event cannot continue the old drag.
void TEditorMouse::SetMode(TMouseMode mode)
{
    m_mode = mode;
    m_dragging = false;
    m_outline.reset();
    if ((mode == TMouseMode::Move || mode == TMouseMode::Rotate) && m_session.IsOpen()) {
        // Escape without a drag goes back to here.
        const TTrackLayout& l = m_session.Layout();
        m_dragStartX = l.StartX;
        m_dragStartY = l.StartY;
        m_dragStartAngle = l.StartAngle;
    }
}

void TEditorMouse::SetLastMouse(int32_t x, int32_t y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
}

// m_dragStartX/Y is what Escape restores in move mode. m_dragPoint is the layout point that Move
// measures the next step from.
void TEditorMouse::BeginMove(const TLayoutPos& at)
{
    const TTrackLayout& l = m_session.Layout();
    m_dragStartX = l.StartX;
    m_dragStartY = l.StartY;
    m_dragPoint = at;
}

// A rotation is worked out from the pixel row where it began, against the angle the layout had at
// that moment.
void TEditorMouse::BeginRotate(int32_t y)
{
    m_dragStartAngle = m_session.Layout().StartAngle;
    m_rotateFromY = y;
}

TMouseEffect TEditorMouse::Press(const TMouseInput& in)
{
    TMouseEffect e;
    if (!m_session.IsOpen())
        return e;
    // The pixel is converted once, before the switch; only the floor-plan, move and select cases
    // use it.
    const TLayoutPos at = PixelToLayout(Context(), in.X, in.Y);
    switch (m_mode) {
    case TMouseMode::MoveFloorPlan:
        m_dragPoint = at;
        m_dragging = true;
        // Keeps the view fractions so that Release can reapply them once the floor plan has moved.
        m_viewBeforeDrag = TViewFractions::Of(Context());
        break;
    case TMouseMode::ZoomIn:
        // The zoom centres on the pixel of the last mouse move; Drawn and Commands are set only
        // when the view actually changed.
        e.Drawn = e.Commands = ZoomIn();
        break;
    case TMouseMode::ZoomOut:
        e.Drawn = e.Commands = ZoomOut();
        break;
    case TMouseMode::Move:
        m_dragging = true;
        // Right button alone turns the move into a rotation from this row. Any other combination,
        // such as left with right or with a key held, starts a move.
        if (in.RightOnly()) {
            m_mode = TMouseMode::Rotate;
            e.ModeChanged = true;
            BeginRotate(in.Y);
        } else {
            BeginMove(at);
        }
        break;
    case TMouseMode::Rotate:
        m_dragging = true;
        if (in.LeftOnly()) {
            m_mode = TMouseMode::Move;
            e.ModeChanged = true;
            BeginMove(at);
        } else {
            BeginRotate(in.Y);
        }
        break;
    case TMouseMode::Select: {
        TLayoutDrawingContext& c = Context();
        const int32_t before = c.CurrentAnnotation;
        // The press picks the nearest annotation; Commands is set only when the selection changed.
        c.CurrentAnnotation = NearestAnnotation(c.Track->Annotations, at.X, at.Y);
        e.Commands = c.CurrentAnnotation != before;
        m_outline.reset();
        // An annotation drag needs a current annotation (index above 0), the left button without
        // the right, and Alt without Shift.
        if (c.CurrentAnnotation > 0 && in.Left && !in.Right && in.AnnotationKeys()) {
            BeginAnnotationDrag();
            e.Drawn = true;
        }
        break;
    }
    }
    return e;
}

void TEditorMouse::BeginAnnotationDrag()
{
    TLayoutDrawingContext& c = Context();
    const TTrackAnnotation& a = c.Track->Annotations.Items(c.CurrentAnnotation);
    ICanvas& canvas = *c.Canvas;
    TFontSpec font;
    font.name = a.FontName;
    font.size = a.FontSize;
    // The height the drawing gives the text, so that the outline fits it.
    const double height =
        c.XExtent > 0.0f ? static_cast<double>(a.FontSize) * kTextHeightPerSize * c.Scale / c.XExtent : 1.0;
    // Clamps the pixel height to 1..32767. With an XExtent of 0 or below, the height falls back to
    // 1 pixel.
    font.pixelHeight = std::max(1, RoundHalfEven(std::min(height, 32767.0)));
    font.bold = a.Bold;
    font.italic = a.Italic;
    font.underline = a.Underline;
    canvas.SetFont(font);
    const int32_t w = canvas.TextWidth(a.Text);
    const int32_t h = canvas.TextHeight(a.Text);
    const TPoint p = MapLayoutPoint(LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent),
                                    static_cast<float>(a.X), static_cast<float>(a.Y));
    // Centres the outline on the annotation's pixel, with right = left + w so odd sizes keep their
    // full width. Example: w 41, h 12 at (100, 50) gives 80..121 by 44..56.
    m_outline = TRect{p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h};
}

void TEditorMouse::CentreOutline(int32_t x, int32_t y)
{
    // Called only while m_outline holds a value (Move checks it first); it keeps the outline's
    // size and recentres it on the mouse pixel.
    TRect& r = *m_outline;
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    r = TRect{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
}

TMouseEffect TEditorMouse::Move(const TMouseInput& in)
{
    TMouseEffect e;
    if (!m_session.IsOpen())
        return e;
    const TTrackLayout& layout = m_session.Layout();
    // A floor-plan drag follows the left button alone; other combinations fall through to the
    // later cases.
    if (m_mode == TMouseMode::MoveFloorPlan && m_dragging && in.LeftOnly()) {
        TLayoutDrawingContext& c = Context();
        // The view stays still while the room moves (its box widens the
        // view): the grabbed spot stays under the mouse.
        const TFloorPlanView window = LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent);
        const TLayoutPos at = PixelToLayout(c, in.X, in.Y);
        // The room moves in whole millimetres and m_dragPoint advances by the rounded amount, so
        // the fraction left over carries into the next move. Example: a 2.4 mm step moves 2 mm and
        // leaves 0.4 mm.
        const int32_t dx = RoundMm(at.X - m_dragPoint.X);
        const int32_t dy = RoundMm(at.Y - m_dragPoint.Y);
        c.Track->FloorPlan.MoveBy(dx, dy);
        m_dragPoint.X += static_cast<float>(dx);
        m_dragPoint.Y += static_cast<float>(dy);
        // Redraws quickly using the window taken before the move, then draws the moved plan on top
        // in the drag colour, in a freshly computed window.
        m_session.QuickRedrawShowing(window);
        c.Track->FloorPlan.Draw(*c.Canvas, kFloorPlanDragColour, false, -1,
                                LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent));
        e.Drawn = true;
        return e;
    }
    if (m_mode == TMouseMode::Move && m_dragging && in.LeftOnly()) {
        const TLayoutPos at = PixelToLayout(Context(), in.X, in.Y);
        // The new start is the old start plus the rounded layout distance the mouse travelled
        // since m_dragPoint; the angle is kept.
        m_session.DragStart(layout.StartX + RoundMm(at.X - m_dragPoint.X), layout.StartY + RoundMm(at.Y - m_dragPoint.Y),
                            layout.StartAngle);
        // The picture moved with the layout, so the next step measures anew.
        m_dragPoint = PixelToLayout(Context(), in.X, in.Y);
        e.Drawn = true;
        return e;
    }
    // Switching to the right button mid-drag turns the move into a rotation from the current row,
    // without drawing.
    if (m_mode == TMouseMode::Move && m_dragging && in.RightOnly()) {
        m_mode = TMouseMode::Rotate;
        BeginRotate(in.Y);
        e.ModeChanged = true;
        return e;
    }
    if (m_mode == TMouseMode::Rotate && m_dragging && in.RightOnly()) {
        // The position is kept; RotatedStartAngle derives the angle from the start angle, the
        // start row, the current row and the target's height.
        m_session.DragStart(layout.StartX, layout.StartY,
                            RotatedStartAngle(m_dragStartAngle, m_rotateFromY, in.Y, Context().TargetHeight()));
        e.Drawn = true;
        return e;
    }
    if (m_mode == TMouseMode::Rotate && m_dragging && in.LeftOnly()) {
        m_mode = TMouseMode::Move;
        BeginMove(PixelToLayout(Context(), in.X, in.Y));
        e.ModeChanged = true;
        return e;
    }
    // Only events not taken by a drag get here, so the zoom centre is not updated while dragging.
    SetLastMouse(in.X, in.Y);
    if (m_outline && in.Left && !in.Right && in.AnnotationKeys()) {
        CentreOutline(in.X, in.Y);
        e.Drawn = true;
    }
    return e;
}

TMouseEffect TEditorMouse::Release(const TMouseInput& in)
{
    TMouseEffect e;
    // Commands is set on every release, even with no open session.
    e.Commands = true;
    if (!m_session.IsOpen())
        return e;
    // m_dragging is cleared before the mode switch, so every release ends the drag whichever
    // branch runs.
    const bool dragged = m_dragging;
    m_dragging = false;
    switch (m_mode) {
    case TMouseMode::ZoomIn:
    case TMouseMode::ZoomOut:
        return e;
    case TMouseMode::MoveFloorPlan:
        if (dragged) {
            // The view fits the room where it now lies.
            m_viewBeforeDrag.ApplyTo(Context());
            m_session.Redraw();
            e.Drawn = true;
        }
        return e;
    case TMouseMode::Move:
    case TMouseMode::Rotate:
        if (dragged) {
            m_session.Redraw();
            e.Drawn = true;
        }
        return e;
    case TMouseMode::Select:
        break;
    }
    // Only select mode gets here: remember whether an annotation was being dragged, and drop its
    // outline.
    const bool annotationDrag = m_outline.has_value();
    m_outline.reset();
    e.Drawn = annotationDrag;
    TLayoutDrawingContext& c = Context();
    // With no pieces, the release only drops the outline; Drawn reports whether one was showing.
    if (m_session.PieceCount() == 0)
        return e;
    const TLayoutPos at = PixelToLayout(c, in.X, in.Y);
    const int32_t nearest = NearestPiece(m_session.Layout(), at.X, at.Y);
    // The nearest piece becomes current; a result of 0 or below leaves the current piece as it
    // was.
    if (nearest > 0)
        c.CurrentSection = nearest;
    // The annotation moves to the release point only if Alt is still held without Shift and its
    // index lies in 1..Count. Afterwards no annotation is current.
    if (annotationDrag && in.AnnotationKeys() && c.CurrentAnnotation > 0 &&
        c.CurrentAnnotation <= c.Track->Annotations.Count()) {
        TTrackAnnotation& a = c.Track->Annotations.Items(c.CurrentAnnotation);
        a.X = RoundMm(at.X);
        a.Y = RoundMm(at.Y);
        c.CurrentAnnotation = 0;
    }
    m_session.Redraw();
    e.Drawn = true;
    // Records the release point in whole millimetres on every select release that gets this far.
    m_lastClickX = RoundMm(at.X);
    m_lastClickY = RoundMm(at.Y);
    return e;
}

TMouseEffect TEditorMouse::Escape()
{
    TMouseEffect e;
    // Escape does nothing outside move and rotate mode, or without an open session.
    if (!m_session.IsOpen() || (m_mode != TMouseMode::Move && m_mode != TMouseMode::Rotate))
        return e;
    const TTrackLayout& l = m_session.Layout();
    // Move restores only the position and keeps the current angle; rotate restores only the angle.
    if (m_mode == TMouseMode::Move)
        m_session.RestoreStart(m_dragStartX, m_dragStartY, l.StartAngle);
    else
        m_session.RestoreStart(l.StartX, l.StartY, m_dragStartAngle);
    // Going back to select mode also clears the drag state through SetMode.
    SetMode(TMouseMode::Select);
    e.Drawn = e.Commands = e.ModeChanged = true;
    return e;
}

void TEditorMouse::ApplyView(const TViewFractions& v)
{
    v.ApplyTo(Context());
    m_session.Redraw();
}

bool TEditorMouse::ZoomIn()
{
    TViewFractions v = TViewFractions::Of(Context());
    // Nothing is redrawn, and false is returned, when there is no open session or when kv::ZoomIn
    // reports that the view stays as it was.
    if (!m_session.IsOpen() ||
        !kv::ZoomIn(v, m_lastMouseX, m_lastMouseY, Context().TargetWidth(), Context().TargetHeight()))
        return false;
    ApplyView(v);
    return true;
}

bool TEditorMouse::ZoomOut()
{
    TViewFractions v = TViewFractions::Of(Context());
    if (!m_session.IsOpen() ||
        !kv::ZoomOut(v, m_lastMouseX, m_lastMouseY, Context().TargetWidth(), Context().TargetHeight()))
        return false;
    ApplyView(v);
    return true;
}

void TEditorMouse::ZoomExtents()
{
    if (m_session.IsOpen())
        ApplyView(kv::ZoomExtents());
}

void TEditorMouse::ScrollHorizontal(int32_t min, int32_t max, int32_t position)
{
    TViewFractions v = TViewFractions::Of(Context());
    // ScrollOffset turns the bar position into a view offset; the vertical bar passes true,
    // matching the inverted bar that ScrollBarFor builds.
    v.XOffset = ScrollOffset(min, max, position, v.XExtent, false);
    if (m_session.IsOpen())
        ApplyView(v);
}

void TEditorMouse::ScrollVertical(int32_t min, int32_t max, int32_t position)
{
    TViewFractions v = TViewFractions::Of(Context());
    v.YOffset = ScrollOffset(min, max, position, v.YExtent, true);
    if (m_session.IsOpen())
        ApplyView(v);
}

} // namespace kv
