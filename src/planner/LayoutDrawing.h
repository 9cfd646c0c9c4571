#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Canvas.h"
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
// The scratch picture the other subsystems measure a layout in.
constexpr int32_t kScratchPictureSize = 100;

// Makes track `trackNumber` (1..Count; else ERangeError) the drawn track of
// `context`, on `canvas` (the editor's image, already sized): the target
// becomes the whole canvas, the last piece of chain 1 the current one, the
// view the full view box, and every piece of chain 1 visible.
void SetupLayoutDrawing(TLayoutDrawingContext& context, ICanvas& canvas, int32_t trackNumber);

// Draws the drawn track into the rectangle left..right x top..bottom of
// `canvas`, showing the part of the view box that the four fractions
// select. In this order: default power terminals; the target filled white;
// curb ends, parallel chains and geometry recomputed; lane lengths, box,
// space and view (ComputeLaneLengthsAndView); the owned counts reset; the
// pieces in priority passes 1..7, counted against the stock as they come
// (with `draw` off they are counted, not drawn); the free annotations; the
// floor plan on top. `lines`, when given, receives the text listing of all
// pieces. The target rectangle is stored in the context; the results are
// read from it afterwards, and SpaceWidth and SpaceHeight from the layout.
//
// A target without pixels paints nothing but still computes lengths, box
// and counts. The start mark and the shunt diagonals invert what lies
// under them; on a canvas that cannot invert (printer, PDF) they are black.
void DrawTrackLayout(TLayoutDrawingContext& context, std::vector<std::string>* lines, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, ICanvas& canvas, bool draw, float xOffset, float xExtent,
                     float yOffset, float yExtent, const TLayoutVisibility& show);

// Lane lengths, box, space needed and part counts of one track, for the
// callers that want no picture (session set-up, fast-lap speeds, parts
// matrix, library export): the drawing runs on a context of its own with
// a scratch target and nothing shown, so no other context changes. The
// catalogue's Remaining counts are left as this drawing counted them.
TLayoutDrawingContext MeasureTrackLayout(int32_t trackNumber);
TLayoutDrawingContext MeasureTrackLayout(int32_t trackNumber, TTracks& tracks, TTrackSystems& catalogue,
                                         TTEStyles& styles);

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
