#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/Canvas.h"
#include "core/KVGlobals.h"
#include "model/FloorPlans.h"
#include "model/LayoutMeasure.h"

// The state of a layout drawing and the mapping from layout millimetres
// (y up) to the pixels of its target rectangle (y down).

namespace kv {

class TTEStyles;
class TTrack;
class TTrackLayout;
class TTracks;
class TTrackSystems;

// The six visibility switches a drawing takes.
struct TLayoutVisibility {
    bool Sections = true;
    bool Curbs = true;
    bool Fences = true;
    bool Lanes = true;
    bool SectionAnnotations = false;
    bool FreeAnnotations = true;

    // The display options' switches (what the editor, printing and export pass).
    static TLayoutVisibility FromSettings();
    // Everything off: lane lengths, box and counts only.
    static TLayoutVisibility None();
};

// One drawing context: which track is drawn where, the visible part of its
// view, the measure of its prepared layout and what the last drawing
// computed from it. The editor keeps one for its image (printing and the
// parts dialogs use that one) and measures it once per command; a drawing
// only draws that measure. A caller that only wants lane lengths, space or
// part counts measures the layout (MeasureLayout) and needs no context.
//
// Field names follow the drawing's description: the target rectangle and
// view fractions as the editor writes them, the results as the drawing
// leaves them.
class TLayoutDrawingContext {
public:
    // On the program's track list, catalogue and display configurations.
    TLayoutDrawingContext();
    TLayoutDrawingContext(TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles);

    // ---- where the model comes from
    TTracks* TrackList;
    TTrackSystems* Catalogue;
    TTEStyles* Styles;

    // ---- set up by SetupLayoutDrawing
    // The editor's image. A drawing on another canvas (a printer page, an
    // export picture) does not replace it.
    ICanvas* Canvas = nullptr;
    int32_t TrackIndex = 0;
    TTrack* Track = nullptr;
    // The highlighted piece of chain 1 (1-based).
    int32_t CurrentSection = 0;
    // The annotation selected in the editor; 0 for none. The drawing never
    // highlights it.
    int32_t CurrentAnnotation = 0;
    // Visible part of the view box, as fractions; written by zoom and scroll.
    float XOffset = 0.0f;
    float XExtent = 1.0f;
    float YOffset = 0.0f;
    float YExtent = 1.0f;
    // Off while a print runs, so that the current piece prints in its own colours.
    bool HighlightCurrentSection = true;

    // ---- set by MeasureDrawnLayout or MeasureDrawnCopy
    // The layout drawn: the drawn track's own, or a working copy of it
    // (held in DrawnCopy) for a picture that leaves the track alone.
    TTrackLayout* Layout = nullptr;
    std::shared_ptr<TTrackLayout> DrawnCopy;
    // The measure of that layout as last prepared: what every drawing draws.
    TLayoutMeasure Measure;

    // ---- stored by every drawing
    int32_t TargetLeft = 0;
    int32_t TargetTop = 0;
    int32_t TargetRight = 0;
    int32_t TargetBottom = 0;

    // ---- computed by the last drawing
    std::array<float, kLaneCount> LaneLengths{};   // lanes 1..8, mm
    float MinX = 0.0f;   // bounding box of the pieces, annotations and floor plan, mm
    float MaxX = 0.0f;
    float MinY = 0.0f;
    float MaxY = 0.0f;
    float ViewMinX = 0.0f;   // the box with its margin, fitted to the target's aspect
    float ViewMaxX = 0.0f;
    float ViewMinY = 0.0f;
    float ViewMaxY = 0.0f;
    // Pixels per mm at full view; 0 after a drawing on an empty target.
    float Scale = 0.0f;
    // Curb pieces placed along the layout (one per side of a piece), as
    // the last measure counted them.
    int32_t CurbCount = 0;

    int32_t TargetWidth() const { return TargetRight - TargetLeft; }
    int32_t TargetHeight() const { return TargetBottom - TargetTop; }
    // False for a target without pixels (a minimised window): such a
    // drawing computes lengths, box and counts but paints nothing.
    bool HasTargetArea() const { return TargetWidth() > 0 && TargetHeight() > 0; }
};

// The world window shown for four view fractions, with the target
// rectangle it fills: x0 = ViewMinX + view width x XOffset, x1 = x0 + view
// width x XExtent, and the same in y.
TFloorPlanView LayoutWindow(const TLayoutDrawingContext& context, float xOffset, float xExtent, float yOffset,
                            float yExtent);
// A layout point in pixels: (x0, y0) maps to (TargetLeft, TargetBottom -
// TargetTop) and (x1, y1) to (TargetRight, 0); larger y is higher up.
TPoint MapLayoutPoint(const TFloorPlanView& window, float x, float y);

} // namespace kv
