/*
 * Builds a report and writes it out as a text file or as drawn pages. Cells go in row by row:
 * CurrentColumn cycles over the columns, so each Add call fills the next column of the current
 * row. TextFileBytes turns headers, titles and rows into ";"-separated lines. RenderPages drives
 * the page loop, and RenderPage draws one page while sharing a PageState with the pages before it.
 * The first page fixes the font size and the column slices through LayOutColumns, and every later
 * page reuses them; pages for the included pictures follow the table pages.
 */
#include "core/GenericReport.h"

#include <algorithm>
#include <cstdlib>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/SafeFile.h"
#include "core/Win1252.h"

namespace kv {

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

// These are the characters that would split a field or a line when the file is read back.
bool NeedsQuotes(std::string_view field)
{
    return field.find_first_of(";\"\r\n") != std::string_view::npos;
}

// For example, a;"b becomes "a;""b": the ";" forces the quotes and the inner quote is doubled.
std::string CsvField(std::string_view field)
{
    if (!NeedsQuotes(field))
        return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

// ---------------------------------------------------------------- column

TGenericReportColumn::TGenericReportColumn(uint8_t kind, std::string title, uint8_t titleStyle, uint8_t alignment,
                                           uint8_t format)
    : Title(std::move(title)), TitleStyle(titleStyle), Kind(kind), Format(format), Alignment(alignment)
{
    // A text column starts with one empty entry so that cell r is Strings[r]; that is why
    // CellCount subtracts one.
    if (Kind == ReportColumnKind::Text)
        Strings.emplace_back();
}

int TGenericReportColumn::CellCount() const
{
    if (Kind == ReportColumnKind::Text)
        return static_cast<int>(Strings.size()) - 1;
    return static_cast<int>(Values.size());
}

std::string TGenericReportColumn::GetIntegerText(int r) const
{
    // Cell numbers are 1-based, so cell r is Values[r - 1], and r runs from 1 to the number of
    // values.
    if (r < 1 || r > static_cast<int>(Values.size()))
        throw ERangeError("report cell " + IntToText(r));
    const int32_t v = Values[static_cast<size_t>(r - 1)];
    return Format == ReportFormat::LongTime ? MsToLongTimeText(v) : IntToText(v);
}

std::string TGenericReportColumn::CellText(int r) const
{
    // Rows are counted by the first column, so another column may be shorter; a row it lacks shows
    // as "" instead of throwing.
    if (r < 1 || r > CellCount())
        return {};
    if (Kind != ReportColumnKind::Text)
        return GetIntegerText(r);
    if (r < 1 || r >= static_cast<int>(Strings.size()))
        return {};
    return Strings[static_cast<size_t>(r)];
}

// ---------------------------------------------------------------- building

TGenericReport::TGenericReport(uint8_t outputKind, std::string fileName)
    : OutputKind(outputKind), FileName(std::move(fileName))
{
    Font.name = "Arial";
    Font.size = 8;
}

void TGenericReport::AddHeaderLine(std::string_view text, uint8_t style)
{
    // The check comes before the push, so a refused line leaves Header and HeaderStyles unchanged
    // and of equal length.
    if (static_cast<int>(Header.size()) >= kMaxReportHeaderLines)
        throw ERangeError("too many report header lines");
    Header.emplace_back(text);
    HeaderStyles.push_back(style);
}

void TGenericReport::AddColumn(uint8_t kind, std::string_view title, uint8_t titleStyle, uint8_t alignment,
                               uint8_t format)
{
    if (ColumnCount() >= kMaxReportColumns)
        throw ERangeError("too many report columns");
    Columns.emplace_back(kind, std::string(title), titleStyle, alignment, format);
}

TGenericReportColumn& TGenericReport::Column(int i)
{
    if (i < 1 || i > ColumnCount())
        throw ERangeError("report column " + IntToText(i));
    return Columns[static_cast<size_t>(i - 1)];
}

const TGenericReportColumn& TGenericReport::Column(int i) const
{
    if (i < 1 || i > ColumnCount())
        throw ERangeError("report column " + IntToText(i));
    return Columns[static_cast<size_t>(i - 1)];
}

void TGenericReport::AddStringCell(std::string_view text)
{
    // With no columns this throws from Column, because CurrentColumn 1 is out of range.
    TGenericReportColumn& c = Column(CurrentColumn);
    if (c.Kind != ReportColumnKind::Text)
        throw ERangeError("text cell in an integer column");
    c.Strings.emplace_back(text);
    // The cursor wraps to the next row: with 3 columns, 3 % 3 + 1 gives 1, and 1 % 3 + 1 gives 2.
    CurrentColumn = CurrentColumn % ColumnCount() + 1;
}

void TGenericReport::AddIntegerCell(int32_t value)
{
    TGenericReportColumn& c = Column(CurrentColumn);
    if (c.Kind != ReportColumnKind::Integer)
        throw ERangeError("integer cell in a text column");
    c.Values.push_back(value);
    CurrentColumn = CurrentColumn % ColumnCount() + 1;
}

void TGenericReport::AddGraphic(TPixelImage picture, std::string_view caption)
{
    if (GraphicCount() >= kMaxReportGraphics)
        throw ERangeError("too many report pictures");
    Graphics.push_back(std::move(picture));
    // The caption is cut to the capacity, and a new picture starts out included.
    GraphicCaptions.push_back(CutToCapacity(caption, kReportGraphicCaptionCapacity));
    GraphicInclude.push_back(1);
}

int TGenericReport::RowCount() const
{
    if (Columns.empty())
        return 0;
    // The first column is filled first in every row, so its count includes a partly filled last
    // row.
    return Columns.front().CellCount();
}

void TGenericReport::SetColumnInclude(int i, bool flag)
{
    Column(i).Include = flag ? 1 : 0;
}

void TGenericReport::SetGraphicInclude(int i, bool flag)
{
    if (i < 1 || i > GraphicCount())
        throw ERangeError("report picture " + IntToText(i));
    GraphicInclude[static_cast<size_t>(i - 1)] = flag ? 1 : 0;
}

bool TGenericReport::SetFontSize(int size)
{
    // Sizes from 4 to 72 are accepted; anything else leaves the font as it was.
    if (size < kMinReportFontSize || size > kMaxReportFontSize)
        return false;
    Font.size = size;
    return true;
}

// ---------------------------------------------------------------- text file

std::vector<uint8_t> TGenericReport::TextFileBytes() const
{
    std::string text;
    // Header lines go out as they are, without quoting.
    for (const std::string& line : Header) {
        text += line;
        text += "\r\n";
    }
    // The lambda takes the cell getter, skips excluded columns, puts ";" only between the fields
    // it writes, and ends each line with CRLF.
    auto appendRow = [&](auto cellOf) {
        bool first = true;
        for (const TGenericReportColumn& c : Columns) {
            if (!c.Include)
                continue;
            if (!first)
                text += ';';
            first = false;
            text += CsvField(cellOf(c));
        }
        text += "\r\n";
    };
    appendRow([](const TGenericReportColumn& c) { return c.Title; });
    const int rows = RowCount();
    for (int r = 1; r <= rows; ++r)
        appendRow([r](const TGenericReportColumn& c) { return c.CellText(r); });
    // The whole text is converted to Windows-1252 in one step, after the CSV quoting is done.
    const std::string bytes = ToWin1252(text);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void TGenericReport::WriteTextFile() const
{
    // An empty name is refused before any bytes are produced.
    if (FileName.empty())
        throw EInOutError("No file name given for the report");
    WriteFileBytes(FileName, TextFileBytes());
}

// ---------------------------------------------------------------- pages

// The columns printed side by side on one page; a table wider than the
// page is printed in several such slices, page by page across.
struct TReportSlice {
    std::vector<int> columns;   // 1-based column numbers
    // This is the x position of each column's text on the page; widths are the measured text
    // widths.
    std::vector<int32_t> lefts;
    std::vector<int32_t> widths;
};

// One state object serves every page of a RenderPages call: the next header line and row carry
// over between pages, and the layout is computed once.
struct TGenericReport::PageState {
    int32_t width = 0;
    int32_t height = 0;
    double border = 0;
    int page = 0;
    size_t nextHeader = 0;   // 0-based
    int nextRow = 1;
    int rows = 0;
    std::string pageWord;
    bool columnsKnown = false;
    TFontSpec font;                   // the report's font at the size the columns are printed in
    std::vector<TReportSlice> slices;
    size_t slice = 0;                 // the one on the page at hand

    bool Remains() const { return nextRow <= rows; }
};

TFontSpec TGenericReport::StyledFont(const TFontSpec& font, uint8_t style)
{
    TFontSpec f = font;
    // Each bit of the style mask switches its attribute on or off, and the colour is always black.
    f.bold = style & ReportStyle::Bold;
    f.italic = style & ReportStyle::Italic;
    f.underline = style & ReportStyle::Underline;
    f.strikeOut = style & ReportStyle::StrikeOut;
    f.color = kBlack;
    return f;
}

void TGenericReport::DrawText(ICanvas& canvas, int32_t x, int32_t y, const std::string& text) const
{
    // The preview draws a grey block of the text's size in place of the text.
    if (OutputKind == ReportOutput::Preview) {
        const int32_t w = canvas.TextWidth(text);
        const int32_t h = canvas.TextHeight(text);
        canvas.SetBrush(kReportPreviewGrey, TBrushStyle::Solid);
        canvas.FillRect({x, y, x + w, y + h});
    } else {
        canvas.TextOut(x, y, text);
    }
}

// A column's width is the widest of its title, measured in the title style, and its cells,
// measured in the plain font; the canvas is left in the plain font.
std::vector<int32_t> TGenericReport::MeasureColumns(ICanvas& canvas, const TFontSpec& font,
                                                    const std::vector<int>& columns) const
{
    std::vector<int32_t> widths;
    const TFontSpec plain = StyledFont(font, 0);
    for (int i : columns) {
        const TGenericReportColumn& c = Column(i);
        canvas.SetFont(StyledFont(font, c.TitleStyle));
        int32_t w = canvas.TextWidth(c.Title);
        canvas.SetFont(plain);
        const int n = c.CellCount();
        for (int r = 1; r <= n; ++r)
            w = std::max(w, canvas.TextWidth(c.CellText(r)));
        widths.push_back(w);
    }
    return widths;
}

// Column widths depend only on the font and the cells, so they are measured
// once per drawing; every page gets the same layout. No column is left
// out: a table wider than the page is printed smaller, down to a size
// still readable, and what is still too wide goes on further pages across,
// each beginning with the first column again so that its rows can be told.
void TGenericReport::LayOutColumns(ICanvas& canvas, PageState& st) const
{
    // The layout is fixed after the first page, so every page and slice lines up the same way.
    if (st.columnsKnown)
        return;
    st.columnsKnown = true;
    st.font = Font;
    std::vector<int> included;
    for (int i = 1; i <= ColumnCount(); ++i)
        if (Column(i).Include)
            included.push_back(i);
    if (included.empty())
        return;

    // The table's frame stands as far into the right border as into the left.
    const int32_t firstLeft = RoundHalfEven(st.width * st.border) - ColumnGap;
    const int32_t frameLeft = std::max(firstLeft - ColumnGap / 2, 0);
    const int32_t room = st.width - frameLeft - ColumnGap / 2 - firstLeft;
    // Gaps fall only between included columns: n columns have n - 1 gaps.
    const int64_t gaps = static_cast<int64_t>(ColumnGap) * static_cast<int64_t>(included.size() - 1);
    const auto needed = [gaps](const std::vector<int32_t>& widths) {
        int64_t sum = gaps;
        for (int32_t w : widths)
            sum += w;
        return sum;
    };
    std::vector<int32_t> widths = MeasureColumns(canvas, st.font, included);
    // The font shrinks only when it is given in points (pixelHeight 0), is above the readable
    // minimum, and the page has room at all.
    if (needed(widths) > room && st.font.pixelHeight == 0 && st.font.size > kMinReadableReportFontSize && room > 0) {
        // Text widths follow the size closely, the gaps stay: one guess, then
        // down a point at a time.
        const int64_t text = needed(widths) - gaps;
        // For example, text 2000, gaps 40 and room 1840 give a share of 1800 / 2000 = 0.9, so size
        // 10 first tries 9.
        const double share = text > 0 ? std::max(static_cast<double>(room - gaps) / static_cast<double>(text), 0.0) : 0.0;
        // The upper bound of size - 1 makes the first try at least one point smaller.
        int size = std::clamp(static_cast<int>(st.font.size * share), kMinReadableReportFontSize, st.font.size - 1);
        for (;; --size) {
            st.font.size = size;
            widths = MeasureColumns(canvas, st.font, included);
            if (needed(widths) <= room || size == kMinReadableReportFontSize)
                break;
        }
    }

    size_t k = 0;
    while (k < included.size()) {
        TReportSlice slice;
        // Starting at -ColumnGap places the first column added exactly at firstLeft.
        int64_t used = -ColumnGap;
        const auto add = [&](size_t at) {
            slice.columns.push_back(included[at]);
            slice.lefts.push_back(firstLeft + static_cast<int32_t>(used + ColumnGap));
            slice.widths.push_back(widths[at]);
            used += ColumnGap + widths[at];
        };
        // A slice after the first repeats the first column when it fits beside column k, so the
        // rows can still be told apart.
        if (k > 0 && widths[0] + ColumnGap + widths[k] <= room)
            add(0);
        // Column k is always added, so every slice takes at least one new column and the loop
        // ends.
        add(k++);   // alone, when even that one is wider than the page
        while (k < included.size() && used + ColumnGap + widths[k] <= room)
            add(k++);
        st.slices.push_back(std::move(slice));
    }
    canvas.SetFont(StyledFont(st.font, 0));
}

void TGenericReport::RenderPage(ICanvas& canvas, PageState& st)
{
    const bool preview = OutputKind == ReportOutput::Preview;
    // Preview lines are twice as thick as printed ones.
    const int32_t thin = preview ? 2 : 1;
    const int32_t medium = preview ? 8 : 4;
    const int32_t thick = preview ? 16 : 8;

    LayOutColumns(canvas, st);
    const TFontSpec plain = StyledFont(st.font, 0);
    canvas.SetFont(plain);
    const int32_t lh = canvas.TextHeight("Ag");
    const int32_t x0 = RoundHalfEven(st.width * st.border);
    const int32_t edge = RoundHalfEven(st.height * st.border);
    int32_t y = edge;
    // The header stops three lines above the bottom edge.
    const int32_t headerLimit = st.height - edge - 3 * lh;

    canvas.SetBrush(kWhite, TBrushStyle::Solid);
    canvas.FillRect({0, 0, st.width, st.height});

    // Something is printed on every page, even when it does not fit.
    bool printed = false;
    // Each page prints at least its first remaining header line even past the limit, so the page
    // loop always moves forward.
    while (st.nextHeader < Header.size()) {
        y += lh;
        if (y > headerLimit && printed)
            break;
        canvas.SetFont(StyledFont(st.font, HeaderStyles[st.nextHeader]));
        DrawText(canvas, x0, y, Header[st.nextHeader]);
        ++st.nextHeader;
        printed = true;
    }
    canvas.SetFont(plain);

    // The table stops five lines above the bottom edge; the page number goes three lines below
    // that limit.
    const int32_t tableLimit = st.height - edge - 5 * lh;
    DrawText(canvas, x0, tableLimit + 3 * lh, st.pageWord + " " + IntToText(st.page));

    // While header lines remain, the table waits for a later page.
    if (st.nextHeader < Header.size())
        return;
    y += lh + RowGap;
    if (y > tableLimit && printed)
        return;

    // With no included column there are no slices: rows still advance, but nothing of the table is
    // drawn.
    const TReportSlice none;
    const TReportSlice& slice = st.slice < st.slices.size() ? st.slices[st.slice] : none;
    const bool haveColumns = !slice.columns.empty();
    const int32_t tableLeft = x0 - ColumnGap - ColumnGap / 2;
    const int32_t lastRight = haveColumns ? slice.lefts.back() + slice.widths.back() : 0;
    const int32_t tableRight = lastRight + ColumnGap / 2;

    for (size_t k = 0; k < slice.columns.size(); ++k) {
        canvas.SetFont(StyledFont(st.font, Column(slice.columns[k]).TitleStyle));
        DrawText(canvas, slice.lefts[k], y, Column(slice.columns[k]).Title);
    }
    canvas.SetFont(plain);
    const int32_t top = y - RowGap / 2;
    if (haveColumns) {
        canvas.SetPen(kBlack, medium);
        const int32_t ly = y + lh + RowGap / 2;
        canvas.MoveTo(tableLeft + 1, ly);
        canvas.LineTo(tableRight - 1, ly);
    }

    while (st.Remains()) {
        y += lh + RowGap;
        if (y > tableLimit && printed)
            break;
        if (haveColumns) {
            canvas.SetPen(kBlack, thin);
            canvas.MoveTo(tableLeft + 1, y - RowGap / 2);
            canvas.LineTo(tableRight - 1, y - RowGap / 2);
        }
        for (size_t k = 0; k < slice.columns.size(); ++k) {
            const TGenericReportColumn& c = Column(slice.columns[k]);
            const std::string text = c.CellText(st.nextRow);
            int32_t x = slice.lefts[k];
            if (c.Alignment == ReportAlign::Center)
                x += (slice.widths[k] - canvas.TextWidth(text)) / 2;
            else if (c.Alignment == ReportAlign::Right)
                x += slice.widths[k] - canvas.TextWidth(text);
            DrawText(canvas, x, y, text);
        }
        ++st.nextRow;
        printed = true;
    }

    // When the last row has been printed, y is still that row's top, so one line height is added
    // to close the frame below it.
    int32_t bottom = y + RowGap / 2;
    if (!st.Remains())
        bottom += lh;
    // The frame is drawn only when the report has rows and the slice has columns.
    if (st.rows > 0 && haveColumns) {
        canvas.SetPen(kBlack, medium);
        for (size_t k = 1; k < slice.lefts.size(); ++k) {
            // Column rules sit halfway into the gap before each column after the first.
            const int32_t x = slice.lefts[k] - ColumnGap / 2;
            canvas.MoveTo(x, top);
            canvas.LineTo(x, bottom);
        }
        canvas.SetPen(kBlack, thick);
        canvas.MoveTo(tableLeft, top);
        canvas.LineTo(tableLeft, bottom);
        canvas.LineTo(tableRight, bottom);
        canvas.LineTo(tableRight, top);
        canvas.LineTo(tableLeft, top);
    }
}

int TGenericReport::RenderPages(IReportPages& pages, int32_t height, int32_t width, double border)
{
    PageState st;
    st.width = width;
    st.height = height;
    st.border = border;
    st.rows = RowCount();
    // The "Page" text comes from the program's message table.
    st.pageWord = GMA().GetMessage("GenericReport", "Page");

    while (st.nextHeader < Header.size() || st.Remains()) {
        // The same lines and rows once for every slice of the columns.
        const size_t header = st.nextHeader;
        const int row = st.nextRow;
        // Before the first page, slices is still empty; the slice == 0 clause draws that page, and
        // the layout it makes sets how many slices follow.
        for (st.slice = 0; st.slice == 0 || st.slice < st.slices.size(); ++st.slice) {
            st.nextHeader = header;
            st.nextRow = row;
            ++st.page;
            ICanvas& canvas = pages.BeginPage(st.page);
            RenderPage(canvas, st);
            pages.EndPage();
        }
    }
    for (int i = 0; i < GraphicCount(); ++i) {
        if (!GraphicInclude[static_cast<size_t>(i)])
            continue;
        ++st.page;
        pages.BeginPage(st.page);
        const TPixelImage& p = Graphics[static_cast<size_t>(i)];
        // A picture with no width or height still gets its page, left blank.
        if (p.Width() > 0 && p.Height() > 0)
            pages.DrawPicture(p, PicturePlace(p.Width(), p.Height(), width, height, border));
        pages.EndPage();
    }
    return st.page;
}

TRect PicturePlace(int32_t pictureWidth, int32_t pictureHeight, int32_t pageWidth, int32_t pageHeight, double border)
{
    // The free area is the page less the border on both sides.
    const int32_t freeW = pageWidth - 2 * RoundHalfEven(pageWidth * border);
    const int32_t freeH = pageHeight - 2 * RoundHalfEven(pageHeight * border);
    int32_t w = freeW;
    // The picture is fitted to the width first. A 400x300 picture in a 1800x2600 area becomes
    // 1800x1350; a 300x600 one would need 3600, so it becomes 1300x2600.
    int32_t h = RoundHalfEven(static_cast<double>(w) / pictureWidth * pictureHeight);
    if (h > freeH) {
        h = freeH;
        w = RoundHalfEven(static_cast<double>(h) / pictureHeight * pictureWidth);
    }
    const int32_t left = (pageWidth - w) / 2;
    const int32_t top = (pageHeight - h) / 2;
    return {left, top, left + w, top + h};
}

} // namespace kv
