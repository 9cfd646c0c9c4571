#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "planner/LayoutDrawingContext.h"

// Printing the drawn layout: on one page (picture, part list or both), as
// a raster of pages that together show the layout larger, or page by page
// in parts of consecutive pieces.

namespace kv {

// What the one-page print holds.
enum TOnePageContent : uint8_t { GraphicsOnly = 0, PartListOnly = 1, GraphicsAndPartList = 2 };

constexpr int kMaxRasterColumns = 8;
constexpr int kMaxRasterRows = 8;
constexpr int kMinPrintParts = 2;
constexpr int kMaxPrintParts = 16;
// The font of the printed texts.
constexpr const char* kPrintFontName = "Courier New";
constexpr int kPrintFontSize = 9;

// The printer the layout is printed on. Each print job holds one page; a
// printer that collects several jobs in one document (a PDF file) makes
// each job a page of it.
class ILayoutPrinter {
public:
    virtual ~ILayoutPrinter() = default;
    // The page in printer pixels, and its orientation.
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;
    virtual bool Landscape() const = 0;
    // Pixels per inch, for the size of the printed font.
    virtual int32_t PixelsPerInch() const = 0;
    // A job with one page begins; its page is drawn on the canvas returned.
    virtual ICanvas& BeginJob() = 0;
    virtual void EndJob() = 0;
};

// The margins of the page: round(PW x border), round(PH x border).
TPoint PrintMargins(const ILayoutPrinter& printer, float border);

// The drawn track of `context` on one page: the picture in its part of
// the page and/or the text block (name, space needed, the eight lane
// lengths, the pieces used) as `content` says. Every line of the block is
// on the paper inside the margins: the lane lengths wrap between lanes, the
// piece lines are padded only to their longest name, below a portrait
// picture the block takes the room it needs (down to a quarter of the page
// for the picture), and the font shrinks when that is not enough. The
// block uses the counts and lengths of the kept measure. One print job.
void PrintLayoutOnePage(TLayoutDrawingContext& context, ILayoutPrinter& printer, int content, float border,
                        const TLayoutVisibility& show);
// The text block's lines, as the one-page print writes them.
std::vector<std::string> PrintedPartList(const TLayoutDrawingContext& context);

// The layout over columns x rows pages (1..8 each), column by column, each
// row from the bottom of the layout up; every page its own job, labelled
// by RasterPageLabel.
void PrintLayoutRaster(TLayoutDrawingContext& context, ILayoutPrinter& printer, int columns, int rows, float border,
                       const TLayoutVisibility& show);
// The view fractions of raster page (column, row), both 1-based, row 1 at
// the bottom: offsets x and y and the extent (the same in x and y). The
// columns take the view's width unless the rows need more to hold the
// layout's height; the pages together show the whole layout with its
// margin, centred over them.
struct TRasterPage {
    float XOffset = 0.0f;
    float YOffset = 0.0f;
    float Extent = 1.0f;
};
TRasterPage RasterPageView(const TLayoutDrawingContext& context, const ILayoutPrinter& printer, int columns,
                           int rows, float border, int column, int row);
// The column letter (A..H) and the row number counted from the top (the
// top row 1, the bottom row `rows`), whatever the number of columns.
std::string RasterPageLabel(int column, int row, int rows);

// The layout in `parts` parts of consecutive pieces of chain 1, one page
// (and job) each, labelled with the part number, each part measured as
// it shows and drawn with the free annotations' texts whole; every piece
// visible and the whole layout measured again afterwards. Nothing is printed when chain 1 has fewer pieces than parts;
// returns whether it printed.
bool PrintLayoutSections(TLayoutDrawingContext& context, ILayoutPrinter& printer, int parts, float border,
                         const TLayoutVisibility& show);
// The first and last piece of each part: part k ends at round(count / parts x k).
std::vector<std::pair<int32_t, int32_t>> PrintPartRanges(int32_t count, int parts);

// The rows the raster needs for `columns` columns so that the layout (its
// box in the context) keeps its aspect on the pages: trunc(page aspect /
// layout aspect x columns) + 1; none when more than 8 rows would be needed.
std::optional<int> SuggestRowCount(const TLayoutDrawingContext& context, int32_t pageWidth, int32_t pageHeight,
                                   float border, int columns);
// The suggestion with the columns lowered one by one until the rows fit,
// stopping at one column. The columns and rows found; at one column with
// no fit the rows are the most the raster holds.
std::pair<int, int> SuggestColumnsAndRows(const TLayoutDrawingContext& context, int32_t pageWidth,
                                          int32_t pageHeight, float border, int columns);

} // namespace kv
