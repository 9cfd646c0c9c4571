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
// view the full view box, and every piece of chain 1 visible. The drawn
// layout is the track's own, not measured yet.
void SetupLayoutDrawing(TLayoutDrawingContext& context, ICanvas& canvas, int32_t trackNumber);

// Prepares the drawn layout in place as a drawing needs it (default power
// terminals, numbering, curb ends with `options`, parallel chains, the
// geometry of every chain) and keeps its measure (MeasurePreparedLayout:
// lane lengths, box, space, the pieces used) in the context, with its
// CurbCount. The catalogue is not touched. The editor does this once per
// command on the edited layout. Returns the measure.
const TLayoutMeasure& MeasureDrawnLayout(TLayoutDrawingContext& context, const TMeasureOptions& options);

// The same on a working copy of the drawn track's layout, which the
// context then draws: the stored track stays as it was.
const TLayoutMeasure& MeasureDrawnCopy(TLayoutDrawingContext& context, const TMeasureOptions& options);

// Draws the context's measured layout into the target rectangle
// left..right x top..bottom of `canvas` (stored in the context), showing
// the part of the view box that the four fractions select: first the view
// from the kept measure (ComputeLayoutView), then in this order the target
// filled white; the pieces in priority passes 1..7, each piece unavailable
// once its kind ran out in drawing order (with `draw` off nothing is
// painted); the free annotations; the floor plan on top. `lines`, when
// given, receives the text listing of all pieces. Neither the layout nor
// the catalogue changes, so a redraw may come as often as the picture
// needs one.
//
// A target without pixels paints nothing. The start mark and the shunt
// diagonals invert what lies under them; on a canvas that cannot invert
// (printer, PDF) they are black.
void DrawMeasuredLayout(TLayoutDrawingContext& context, std::vector<std::string>* lines, int32_t left,
                        int32_t top, int32_t right, int32_t bottom, ICanvas& canvas, bool draw, float xOffset,
                        float xExtent, float yOffset, float yExtent, const TLayoutVisibility& show);

// Widens the box of the kept measure so that the text of every free
// annotation (shown with `show` and the display options), drawn at the full
// view into the target left..right x top..bottom of `canvas`, lies inside
// it; the box otherwise holds only each text's centre. The target is kept
// in the context.
void FitFreeAnnotationTexts(TLayoutDrawingContext& context, ICanvas& canvas, int32_t left, int32_t top,
                            int32_t right, int32_t bottom, const TLayoutVisibility& show);

// The editor's navigation along chain 1: first, previous, next, last. Each
// moves CurrentSection within 1..count and, only when it moved, draws the
// measured layout again on the whole context canvas with the current view
// and the display options' switches. Returns whether it moved.
bool GoToFirstSection(TLayoutDrawingContext& context);
bool GoToPreviousSection(TLayoutDrawingContext& context);
bool GoToNextSection(TLayoutDrawingContext& context);
bool GoToLastSection(TLayoutDrawingContext& context);

// The closed 12-point power symbol of size s (pixels) at pixel (x, y).
std::vector<TPoint> BuildPowerSymbol(int32_t s, int32_t x, int32_t y);

} // namespace kv
