#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Canvas.h"
#include "core/PixelImage.h"

namespace kv {

// A report of header lines, typed columns filled row by row and pictures,
// written as a ";"-separated text file or drawn page by page as a ruled
// table. Columns, cells and pictures are 1-based.

constexpr int kMaxReportHeaderLines = 999;
constexpr int kMaxReportColumns = 255;
constexpr int kMaxReportGraphics = 999;
constexpr size_t kReportGraphicCaptionCapacity = 32;
// Report font sizes outside this range are refused: a size for which not a
// line fits on a page would only produce one page per line.
constexpr int kMinReportFontSize = 4;
constexpr int kMaxReportFontSize = 72;
// A table wider than the page is printed smaller, but not below this size;
// what is still too wide goes on further pages across.
constexpr int kMinReadableReportFontSize = 7;
constexpr TColor kReportPreviewGrey = 0x808080;

// Font style bits of header lines and column titles.
namespace ReportStyle {
constexpr uint8_t Bold = 1;
constexpr uint8_t Italic = 2;
constexpr uint8_t Underline = 4;
constexpr uint8_t StrikeOut = 8;
} // namespace ReportStyle

namespace ReportOutput {
constexpr uint8_t File = 0;
constexpr uint8_t Printer = 1;
constexpr uint8_t Preview = 2;
} // namespace ReportOutput

namespace ReportColumnKind {
constexpr uint8_t Text = 0;
constexpr uint8_t Integer = 1;
} // namespace ReportColumnKind

namespace ReportFormat {
constexpr uint8_t Plain = 0;
constexpr uint8_t LongTime = 1;   // milliseconds as [hh:]mm:ss:zzz
} // namespace ReportFormat

namespace ReportAlign {
constexpr uint8_t Left = 0;
constexpr uint8_t Center = 1;
constexpr uint8_t Right = 2;
} // namespace ReportAlign

class TGenericReportColumn {
public:
    TGenericReportColumn(uint8_t kind, std::string title, uint8_t titleStyle, uint8_t alignment, uint8_t format);

    std::string Title;
    uint8_t TitleStyle = 0;
    uint8_t Kind = ReportColumnKind::Text;
    uint8_t Format = ReportFormat::Plain;
    uint8_t Alignment = ReportAlign::Left;
    // Text cells; entry 0 stays empty so that cell r is entry r.
    std::vector<std::string> Strings;
    // Integer cells; cell r is Values[r - 1].
    std::vector<int32_t> Values;
    uint8_t Include = 1;

    int CellCount() const;
    // Text of integer cell r by Format.
    std::string GetIntegerText(int r) const;
    // Text of cell r whatever the kind.
    std::string CellText(int r) const;
};

class IReportPages;

class TGenericReport {
public:
    TGenericReport(uint8_t outputKind, std::string fileName);

    // Building. Each throws ERangeError (and changes nothing) beyond its
    // capacity, or for a cell whose kind does not match its column.
    void AddHeaderLine(std::string_view text, uint8_t style);
    void AddColumn(uint8_t kind, std::string_view title, uint8_t titleStyle, uint8_t alignment, uint8_t format);
    void AddStringCell(std::string_view text);
    void AddIntegerCell(int32_t value);
    void AddGraphic(TPixelImage picture, std::string_view caption);

    int RowCount() const;
    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    int GraphicCount() const { return static_cast<int>(Graphics.size()); }
    TGenericReportColumn& Column(int i);
    const TGenericReportColumn& Column(int i) const;
    void SetColumnInclude(int i, bool flag);
    void SetGraphicInclude(int i, bool flag);
    // Sets the report font's size; false (and no change) outside the sane range.
    bool SetFontSize(int size);

    // The text file's bytes: Windows-1252, CRLF line ends, fields joined by
    // ";". A field holding ";", a double quote, CR or LF is put in double
    // quotes with its quotes doubled, so it reads back as one field.
    std::vector<uint8_t> TextFileBytes() const;
    // Writes them to FileName crash-safely; throws EInOutError when the name
    // is empty or the file can't be written (an old file then stays).
    void WriteTextFile() const;

    // Draws every page (table pages, then one page per included picture)
    // of width x height device pixels with the given blank border share of
    // each edge; returns the number of pages. Every page prints at least one
    // header line or row, so it always ends. Every included column is
    // printed: columns wider than the page together get a smaller font
    // (down to kMinReadableReportFontSize), then further pages across, each
    // with the header lines and the same rows, led by the first column.
    int RenderPages(IReportPages& pages, int32_t height, int32_t width, double border);

    std::vector<std::string> Header;
    std::vector<uint8_t> HeaderStyles;
    TFontSpec Font;
    int32_t ColumnGap = 20;
    int32_t RowGap = 8;
    std::vector<TGenericReportColumn> Columns;
    uint8_t OutputKind = ReportOutput::Printer;
    std::string FileName;
    int CurrentColumn = 1;
    std::vector<TPixelImage> Graphics;
    std::vector<std::string> GraphicCaptions;
    std::vector<uint8_t> GraphicInclude;

private:
    struct PageState;
    void RenderPage(ICanvas& canvas, PageState& st);
    void DrawText(ICanvas& canvas, int32_t x, int32_t y, const std::string& text) const;
    void LayOutColumns(ICanvas& canvas, PageState& st) const;
    std::vector<int32_t> MeasureColumns(ICanvas& canvas, const TFontSpec& font, const std::vector<int>& columns) const;
    static TFontSpec StyledFont(const TFontSpec& font, uint8_t style);
};

// Where report pages go: the printer, the preview picture, a test recorder.
class IReportPages {
public:
    virtual ~IReportPages() = default;
    // Starts page `page` (1-based) and returns the canvas it is drawn on.
    virtual ICanvas& BeginPage(int page) = 0;
    // Draws a picture stretched into `r` on the page begun last.
    virtual void DrawPicture(const TPixelImage& picture, const TRect& r) = 0;
    virtual void EndPage() = 0;
};

// Forwards fonts and text measures to another canvas and draws nothing:
// pages that are only counted, not shown.
class TMeasuringCanvas final : public TBlankCanvas {
public:
    explicit TMeasuringCanvas(ICanvas& metrics) : m_metrics(metrics) {}

    int32_t Width() const override { return m_metrics.Width(); }
    int32_t Height() const override { return m_metrics.Height(); }
    void SetFont(const TFontSpec& font) override { m_metrics.SetFont(font); }
    int32_t TextWidth(const std::string& utf8) override { return m_metrics.TextWidth(utf8); }
    int32_t TextHeight(const std::string& utf8) override { return m_metrics.TextHeight(utf8); }

private:
    ICanvas& m_metrics;
};

// Rectangle of a picture scaled into the free area of a page (the page less
// the border), keeping its proportions, centred on the page.
TRect PicturePlace(int32_t pictureWidth, int32_t pictureHeight, int32_t pageWidth, int32_t pageHeight, double border);

} // namespace kv
