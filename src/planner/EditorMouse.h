#pragma once

#include <cstdint>
#include <optional>

#include "core/Canvas.h"
#include "planner/ViewMath.h"

// The layout editor's mouse: six modes, what a press, a move and a release
// on the picture do in each, the zoom and scroll commands, and Escape. Qt
// free, so that tests drive it with made-up events; the form passes the
// events of its picture and shows what the editor drew.

namespace kv {

class TLayoutEditSession;

enum class TMouseMode : uint8_t {
    Select = 0,
    MoveFloorPlan = 1,
    ZoomIn = 2,
    ZoomOut = 3,
    Move = 4,
    Rotate = 5,
};

// One mouse event: the pixel on the picture, the buttons held (at a press
// including the pressed one, at a release without the released one) and
// the keys held.
struct TMouseInput {
    int32_t X = 0;
    int32_t Y = 0;
    bool Left = false;
    bool Right = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Shift = false;

    // Exactly the left button, no key.
    bool LeftOnly() const { return Left && !Right && !Alt && !Ctrl && !Shift; }
    bool RightOnly() const { return Right && !Left && !Alt && !Ctrl && !Shift; }
    // The keys that drag an annotation: Alt, or Ctrl+Alt (desktops keep
    // Alt with the mouse for moving windows), nothing else.
    bool AnnotationKeys() const { return Alt && !Shift; }
};

// What the form has to do after an event.
struct TMouseEffect {
    bool Drawn = false;     // the picture changed: show it
    bool Commands = false;  // status panel and command states to refresh
    bool ModeChanged = false;
};

class TEditorMouse {
public:
    explicit TEditorMouse(TLayoutEditSession& session) : m_session(session) {}

    TMouseMode Mode() const { return m_mode; }
    // Sets the mode. Entering move or rotate keeps where the layout lies
    // then, which Escape goes back to when no drag follows.
    void SetMode(TMouseMode mode);
    // The popup menu belongs to select mode.
    bool PopupAllowed() const { return m_mode == TMouseMode::Select; }

    TMouseEffect Press(const TMouseInput& in);
    TMouseEffect Move(const TMouseInput& in);
    TMouseEffect Release(const TMouseInput& in);
    // Escape in move or rotate mode puts the layout back where the last
    // drag (or the mode) began, with an undo step; select mode follows.
    TMouseEffect Escape();

    // ---- zoom and scroll: each redraws; false when the view stayed
    bool ZoomIn();
    bool ZoomOut();
    void ZoomExtents();
    void ScrollHorizontal(int32_t min, int32_t max, int32_t position);
    void ScrollVertical(int32_t min, int32_t max, int32_t position);

    // The pixel of the last mouse move (the zoom centre).
    int32_t LastMouseX() const { return m_lastMouseX; }
    int32_t LastMouseY() const { return m_lastMouseY; }
    void SetLastMouse(int32_t x, int32_t y);
    // The layout position (mm) of the last select click: new annotations go there.
    int32_t LastClickX() const { return m_lastClickX; }
    int32_t LastClickY() const { return m_lastClickY; }
    // The outline of an annotation being dragged, in pixels.
    const std::optional<TRect>& AnnotationOutline() const { return m_outline; }

private:
    TLayoutDrawingContext& Context() const;
    void BeginMove(const TLayoutPos& at);
    void BeginRotate(int32_t y);
    void BeginAnnotationDrag();
    void CentreOutline(int32_t x, int32_t y);
    void ApplyView(const TViewFractions& v);

    TLayoutEditSession& m_session;
    TMouseMode m_mode = TMouseMode::Select;
    TLayoutPos m_dragPoint;
    TViewFractions m_viewBeforeDrag;  // the view a floor-plan drag began with
    int32_t m_dragStartX = 0;
    int32_t m_dragStartY = 0;
    float m_dragStartAngle = 0.0f;
    int32_t m_rotateFromY = 0;
    bool m_dragging = false;  // a button went down in move, rotate or floor-plan mode
    int32_t m_lastMouseX = 0;
    int32_t m_lastMouseY = 0;
    int32_t m_lastClickX = 0;
    int32_t m_lastClickY = 0;
    std::optional<TRect> m_outline;
};

} // namespace kv
