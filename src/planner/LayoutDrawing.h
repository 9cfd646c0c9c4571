#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "model/LayoutMeasure.h"
#include "planner/LayoutDrawingContext.h"

// Drawing a track's layout onto a canvas in the current display
// configuration, and the editor's piece navigation.
//
// Colours: palette white and black are drawn plainly (the palette flag is
// ignored by every canvas).

namespace kv {

constexpr TColor kPaletteWhite = 0x02FFFFFF;
constexpr TColor kPaletteBlack = 0x02000000;
// Half the base and the length of the start mark, mm.
constexpr float kStartMarkHalfBase = 32.0f;
constexpr float kStartMarkLength = 64.0f;
// Power symbols are this many mm of the full view high; texts of size s
// are s x this many mm of the full view high.
constexpr float kPowerSymbolSize = 20.0f;
constexpr float kTextHeightPerSize = 7.5f;
// Pen width of the plus sign of an additional power feed, pixels.
constexpr int32_t kPlusSignWidth = 3;

// Makes track `trackNumber` (1..Count; else ERangeError) the drawn track of
// `context`, on `canvas` (the editor's image, already sized): the target
// becomes the whole canvas, the last piece of chain 1 the current one, the
// view the full view box, and every piece of chain 1 visible.
void SetupLayoutDrawing(TLayoutDrawingContext& context, ICanvas& canvas, int32_t trackNumber);

// What a drawing does before it draws: the target rectangle
// left..right x top..bottom stored in the context; the drawn track's layout
// prepared (default power terminals, numbering, curb ends, parallel chains,
// geometry) and measured (MeasurePreparedLayout: lane lengths, box, the
// layout's SpaceWidth and SpaceHeight, the pieces used); the context's
// lane lengths, box, view and Scale (ComputeLayoutView) and CurbCount; the
// catalogue's working counts set to what the layout uses, as the editor's
// part lists read them. Returns the measure.
TLayoutMeasure PrepareLayoutDrawing(TLayoutDrawingContext& context, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom);

// Draws the drawn track, prepared by PrepareLayoutDrawing, into the
// context's target rectangle of `canvas`, showing the part of the view box
// that the four fractions select. In this order: the target filled white;
// the pieces in priority passes 1..7, each piece unavailable once its kind
// ran out in drawing order (with `draw` off nothing is painted); the free
// annotations; the floor plan on top. `lines`, when given, receives the
// text listing of all pieces. The drawing frees the pieces' point blocks at
// its end, so each preparation serves one drawing.
//
// A target without pixels paints nothing. The start mark and the shunt
// diagonals invert what lies under them; on a canvas that cannot invert
// (printer, PDF) they are black.
void DrawPreparedLayout(TLayoutDrawingContext& context, std::vector<std::string>* lines, ICanvas& canvas,
                        bool draw, float xOffset, float xExtent, float yOffset, float yExtent,
                        const TLayoutVisibility& show);

// PrepareLayoutDrawing, then DrawPreparedLayout: a whole drawing. Callers
// that want only lane lengths, space or counts measure the layout instead
// (MeasureLayout in the model), which draws nothing and leaves the
// catalogue alone.
void DrawTrackLayout(TLayoutDrawingContext& context, std::vector<std::string>* lines, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, ICanvas& canvas, bool draw, float xOffset, float xExtent,
                     float yOffset, float yExtent, const TLayoutVisibility& show);

// The editor's navigation along chain 1: first, previous, next, last. Each
// moves CurrentSection within 1..count and, only when it moved, redraws the
// whole context canvas with the current view and the display options'
// switches. Returns whether it moved.
bool GoToFirstSection(TLayoutDrawingContext& context);
bool GoToPreviousSection(TLayoutDrawingContext& context);
bool GoToNextSection(TLayoutDrawingContext& context);
bool GoToLastSection(TLayoutDrawingContext& context);

// The closed 12-point power symbol of size s (pixels) at pixel (x, y).
std::vector<TPoint> BuildPowerSymbol(int32_t s, int32_t x, int32_t y);

} // namespace kv
