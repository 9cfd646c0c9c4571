/*
 * Tests TGenericReport in three areas: filling columns with cells, the semicolon-separated text
 * file, and drawing pages. Rendering goes through RecordingPages, which hands out one
 * RecordingCanvas for each page begun. Each canvas records every text, line and fill it is given.
 * Because the metrics are fixed, positions can be asserted as exact pixels on a 1000 x 2000 page
 * with a 0.1 border and a 40-pixel line height. Pictures are recorded by RecordingPages itself,
 * together with the page they fell on.
 */
#include "core/GenericReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/SafeFile.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace GenericReportTest {

// A text's width on the recording canvas: 10 pixels a character at the
// report's default size of 8 points, in proportion to the size.
int32_t TestTextWidth(const std::string& text, int size)
{
    // Multiplies before dividing so integer rounding happens once: "Driver 12" at 8 points is
    // 9*8*10/8 = 90, and a 20-character title at 10 points is 20*10*10/8 = 250.
    return static_cast<int32_t>(text.size()) * size * 10 / 8;
}

// Fixed metrics: every text is `lineHeight` high and TestTextWidth wide.
class RecordingCanvas final : public TBlankCanvas {
public:
    // One TextOut call, together with the font that was set when it was made.
    struct Text {
        int32_t x, y;
        std::string text;
        TFontSpec font;
    };
    // One LineTo segment, from the previous pen position, with the pen width current at that
    // moment.
    struct Line {
        int32_t x1, y1, x2, y2, width;
    };

    // lh is returned by TextHeight for every string, whatever its font.
    explicit RecordingCanvas(int32_t lineHeight) : lh(lineHeight) {}

    int32_t Width() const override { return 1000; }
    int32_t Height() const override { return 2000; }
    // Only the width is kept; the tests tell the frame, the title rule and the dividers apart by
    // width alone.
    void SetPen(TColor, int32_t width, TPenStyle) override { penWidth = width; }
    void SetBrush(TColor color, TBrushStyle) override { brush = color; }
    void SetFont(const TFontSpec& f) override { font = f; }
    void MoveTo(int32_t x, int32_t y) override { pos = {x, y}; }
    // Moves the pen like a real canvas does, so LineTo calls in a row record a connected polyline.
    void LineTo(int32_t x, int32_t y) override
    {
        lines.push_back({pos.x, pos.y, x, y, penWidth});
        pos = {x, y};
    }
    // Records the brush current at the call; the preview test counts fills in the preview grey.
    void FillRect(const TRect& r) override { fills.push_back({r, brush}); }
    void TextOut(int32_t x, int32_t y, const std::string& t) override { texts.push_back({x, y, t, font}); }
    // Measures with the last font set, so the report must call SetFont before measuring for widths
    // to match what is drawn.
    int32_t TextWidth(const std::string& t) override { return TestTextWidth(t, font.size); }
    int32_t TextHeight(const std::string&) override { return lh; }

    int32_t lh;
    int32_t penWidth = 1;
    TColor brush = 0;
    TFontSpec font;
    TPoint pos;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<std::pair<TRect, TColor>> fills;
};

// One recording canvas per page.
class RecordingPages final : public IReportPages {
public:
    explicit RecordingPages(int32_t lineHeight) : lh(lineHeight) {}
    ICanvas& BeginPage(int page) override
    {
        // Pages must be begun in order, starting at 1.
        EXPECT_EQ(page, static_cast<int>(pages.size()) + 1);
        pages.emplace_back(lh);
        return pages.back();
    }
    void DrawPicture(const TPixelImage& p, const TRect& r) override
    {
        // The page number recorded is that of the page most recently begun, counted from 1.
        pictures.push_back({static_cast<int>(pages.size()), r, p.Width()});
    }
    // Counts EndPage calls so tests can check that every begun page was ended.
    void EndPage() override { ++ended; }

    struct Placed {
        int page;
        TRect rect;
        int32_t pictureWidth;
    };
    int32_t lh;
    std::vector<RecordingCanvas> pages;
    std::vector<Placed> pictures;
    int ended = 0;
};

// Returns the first text that exactly equals t, or nullptr; callers that dereference the result
// assert it first.
const RecordingCanvas::Text* FindText(const RecordingCanvas& c, const std::string& t)
{
    for (const auto& x : c.texts)
        if (x.text == t)
            return &x;
    return nullptr;
}

class GenericReportTest : public ::testing::Test {
protected:
    test::ScriptedResponder responder;   // takes the missing-message notices
};

// An italic Text column "Name" and a right-aligned Integer column "Laps"; row i holds "Driver i"
// and i. With rows = 0 the columns exist but hold no cells.
TGenericReport TwoColumnReport(int rows)
{
    TGenericReport r(ReportOutput::Printer, "");
    r.AddColumn(ReportColumnKind::Text, "Name", ReportStyle::Italic, ReportAlign::Left, ReportFormat::Plain);
    r.AddColumn(ReportColumnKind::Integer, "Laps", ReportStyle::Italic, ReportAlign::Right, ReportFormat::Plain);
    for (int i = 1; i <= rows; ++i) {
        r.AddStringCell("Driver " + std::to_string(i));
        r.AddIntegerCell(i);
    }
    return r;
}

// ------------------------------------------------------------ building

TEST_F(GenericReportTest, CellsFillColumnsRowByRowAndWrap)
{
    TGenericReport r = TwoColumnReport(3);
    EXPECT_EQ(r.RowCount(), 3);
    // After three whole rows the cell cursor has wrapped back to column 1; columns and cells are
    // numbered from 1.
    EXPECT_EQ(r.CurrentColumn, 1);
    EXPECT_EQ(r.Column(1).CellText(2), "Driver 2");
    EXPECT_EQ(r.Column(2).CellText(3), "3");
    EXPECT_EQ(r.Font.name, "Arial");
    EXPECT_EQ(r.Font.size, 8);
}

TEST_F(GenericReportTest, RowCountIsZeroWithoutColumnsOrCells)
{
    TGenericReport r(ReportOutput::Printer, "");
    EXPECT_EQ(r.RowCount(), 0);
    r.AddColumn(ReportColumnKind::Text, "A", 0, 0, 0);
    // A column without cells still counts as zero rows.
    EXPECT_EQ(r.RowCount(), 0);
}

TEST_F(GenericReportTest, CapacitiesAndMismatchedCellsAreRefusedUnchanged)
{
    TGenericReport r(ReportOutput::Printer, "");
    for (int i = 0; i < kMaxReportColumns; ++i)
        r.AddColumn(ReportColumnKind::Text, "c", 0, 0, 0);
    // The refused column leaves the count at the maximum.
    EXPECT_THROW(r.AddColumn(ReportColumnKind::Text, "c", 0, 0, 0), ERangeError);
    EXPECT_EQ(r.ColumnCount(), kMaxReportColumns);

    TGenericReport t = TwoColumnReport(0);
    // The refused cell moves neither the cursor nor the row count.
    EXPECT_THROW(t.AddIntegerCell(5), ERangeError);   // column 1 holds text
    EXPECT_EQ(t.CurrentColumn, 1);
    EXPECT_EQ(t.RowCount(), 0);

    for (int i = 0; i < kMaxReportHeaderLines; ++i)
        t.AddHeaderLine("h", 0);
    EXPECT_THROW(t.AddHeaderLine("h", 0), ERangeError);
}

TEST_F(GenericReportTest, GraphicCaptionIsCutTo32Characters)
{
    TGenericReport r(ReportOutput::Printer, "");
    // The 40-character caption keeps its first 32 characters, and a new graphic starts included.
    r.AddGraphic(TPixelImage(2, 1), std::string(40, 'x'));
    EXPECT_EQ(r.GraphicCaptions[0], std::string(32, 'x'));
    EXPECT_EQ(r.GraphicInclude[0], 1);
    EXPECT_EQ(r.GraphicCount(), 1);
}

TEST_F(GenericReportTest, FontSizeStaysInSaneRange)
{
    TGenericReport r(ReportOutput::Printer, "");
    // Refused sizes leave the font at its default of 8.
    EXPECT_FALSE(r.SetFontSize(3));
    EXPECT_FALSE(r.SetFontSize(500));
    EXPECT_EQ(r.Font.size, 8);
    EXPECT_TRUE(r.SetFontSize(72));
    EXPECT_EQ(r.Font.size, 72);
}

struct IntegerTextCase {
    uint8_t format;
    int32_t value;
    const char* text;
};

class IntegerText : public ::testing::TestWithParam<IntegerTextCase> {};

TEST_P(IntegerText, ShowsByFormat)
{
    const auto& p = GetParam();
    // A standalone column, filled by pushing straight into Values; GetIntegerText reads cell 1.
    TGenericReportColumn c(ReportColumnKind::Integer, "t", 0, 0, p.format);
    c.Values.push_back(p.value);
    EXPECT_EQ(c.GetIntegerText(1), p.text);
}

// The LongTime cases read the value as milliseconds: 83456 = 1*60000 + 23*1000 + 456 gives
// 01:23:456. The hour field shows for 3723004 = 3600000 + 2*60000 + 3*1000 + 4 but not for the
// shorter values.
INSTANTIATE_TEST_SUITE_P(GenericReport, IntegerText,
                         ::testing::Values(IntegerTextCase{ReportFormat::Plain, -42, "-42"},
                                           IntegerTextCase{ReportFormat::LongTime, 83456, "01:23:456"},
                                           IntegerTextCase{ReportFormat::LongTime, 65123, "01:05:123"},
                                           IntegerTextCase{ReportFormat::LongTime, 3723004, "01:02:03:004"},
                                           IntegerTextCase{ReportFormat::LongTime, 0, "00:00:000"}),
                         [](const auto& info) {
                             // The index keeps the generated test names unique.
                             return std::string(info.param.format ? "Time" : "Plain") + std::to_string(info.index);
                         });

// ------------------------------------------------------------ text file

std::string AsString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Splits one line as a spreadsheet reads it: quoted fields may hold ";"
// and doubled quotes.
std::vector<std::string> SplitCsvLine(const std::string& line)
{
    // Starts with one empty field, so an empty line yields one empty field; each ';' outside
    // quotes opens the next field.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one literal quote and a lone quote closes the
            // quoted part; the quote marks themselves are never kept.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

TEST_F(GenericReportTest, TextFileHasHeaderTitlesAndRowsWithCrLf)
{
    TGenericReport r(ReportOutput::File, "");
    // Header lines come before the titles, and the empty header line becomes an empty CRLF line.
    // Neither style nor alignment shows in the file.
    r.AddHeaderLine("Drivers", ReportStyle::Bold);
    r.AddHeaderLine("", 0);
    r.AddColumn(ReportColumnKind::Text, "Name", 2, 0, 0);
    r.AddColumn(ReportColumnKind::Integer, "Laps", 2, 2, 0);
    r.AddStringCell("Anna");
    r.AddIntegerCell(12);
    EXPECT_EQ(AsString(r.TextFileBytes()), "Drivers\r\n\r\nName;Laps\r\nAnna;12\r\n");
}

TEST_F(GenericReportTest, TextFileLeavesOutExcludedColumnsWithoutTrailingSeparator)
{
    TGenericReport r = TwoColumnReport(0);
    r.AddColumn(ReportColumnKind::Integer, "Time", 2, 2, ReportFormat::LongTime);
    r.AddStringCell("Driver 1");
    r.AddIntegerCell(1);
    r.AddIntegerCell(83456);
    // SetColumnInclude counts columns from 1. Excluding the last column leaves no trailing ';',
    // and excluding the first leaves no leading one.
    r.SetColumnInclude(3, false);
    EXPECT_EQ(AsString(r.TextFileBytes()), "Name;Laps\r\nDriver 1;1\r\n");
    r.SetColumnInclude(3, true);
    r.SetColumnInclude(1, false);
    // LongTime formatting applies in the file as well: 83456 is written as 01:23:456.
    EXPECT_EQ(AsString(r.TextFileBytes()), "Laps;Time\r\n1;01:23:456\r\n");
}

TEST_F(GenericReportTest, TextFileIsWindows1252)
{
    TGenericReport r(ReportOutput::File, "");
    r.AddColumn(ReportColumnKind::Text, "Stra\xC3\x9F" "e", 0, 0, 0);   // "Straße"
    r.AddStringCell("M\xC3\xBCller");                                    // "Müller"
    // The UTF-8 input is written as single Windows-1252 bytes: two-byte ß and ü each become one
    // byte.
    EXPECT_EQ(AsString(r.TextFileBytes()), "Stra\xDF" "e\r\nM\xFCller\r\n");
}

TEST_F(GenericReportTest, FieldsWithSeparatorsOrQuotesReadBackAsTheSameColumns)
{
    const std::vector<std::string> cells = {"a;b", "say \"hi\"", "two\r\nlines", "plain"};
    TGenericReport r(ReportOutput::File, "");
    for (size_t i = 0; i < cells.size(); ++i)
        r.AddColumn(ReportColumnKind::Text, "T" + std::to_string(i), 0, 0, 0);
    for (const auto& c : cells)
        r.AddStringCell(c);
    const std::string text = AsString(r.TextFileBytes());
    // A field holding ';' or '"' is wrapped in quotes, with its inner quotes doubled.
    EXPECT_NE(text.find("\"a;b\";\"say \"\"hi\"\"\""), std::string::npos);
    EXPECT_NE(text.find(";plain\r\n"), std::string::npos);   // plain fields stay bare

    // The row is everything after the title line.
    const std::string row = text.substr(text.find("\r\n") + 2);
    // Drops the row's final CRLF before splitting; the parsed fields must equal the original
    // cells, including the embedded line break.
    EXPECT_EQ(SplitCsvLine(row.substr(0, row.size() - 2)), cells);
}

TEST_F(GenericReportTest, WriteTextFileReplacesTheFileAndRefusesAnEmptyName)
{
    test::TempDir dir;
    const std::string name = dir.File("report.txt");
    // Three bytes of old content, so the byte-for-byte check below also shows that nothing of the
    // old file remains.
    WriteFileBytes(name, {'o', 'l', 'd'});
    TGenericReport r = TwoColumnReport(2);
    r.FileName = name;
    r.WriteTextFile();
    EXPECT_EQ(ReadFileBytes(name), r.TextFileBytes());

    r.FileName.clear();
    // With an empty FileName nothing is written, and WriteTextFile throws EInOutError.
    EXPECT_THROW(r.WriteTextFile(), EInOutError);
}

// Said wholly in the user's language, naming the file the user chose, not
// the temporary file it is first written to.
TEST_F(GenericReportTest, WriteIntoMissingFolderIsReportedInTheUsersLanguage)
{
    TGMA table;
    BuildBuiltInCatalogue(table);
    // A relative path with a non-ASCII folder name; the test expects no folder "Berichte" in the
    // working directory.
    const std::string name = "Berichte/\u03c9/x.txt";
    TGenericReport r = TwoColumnReport(2);
    r.FileName = name;
    const struct {
        int language;
        const char* said;
    } cases[] = {{0, "Den Ordner für \"Berichte/\u03c9/x.txt\" gibt es nicht"},
                 {1, "The folder for \"Berichte/\u03c9/x.txt\" does not exist"}};
    for (const auto& one : cases) {
        // Language 0 and language 1 are expected to give the German and the English text below.
        table.SetCurrentLanguage(one.language);
        try {
            r.WriteTextFile();
            ADD_FAILURE() << "written";
        } catch (const EInOutError& e) {
            const std::string text = ErrorText(e, table);
            // rfind at position 0 is a starts-with check. The message must not name the .tmp file
            // or carry the system's own error wording.
            EXPECT_EQ(text.rfind(one.said, 0), 0u) << text;
            EXPECT_EQ(text.find(".tmp"), std::string::npos) << text;
            EXPECT_EQ(text.find("No such file"), std::string::npos) << text;
        }
    }
}

// ------------------------------------------------------------ pages

constexpr double kBorder = 0.1;
// With the 0.1 border, the free area runs from x 100 to 900 and from y 200 to 1800.
constexpr int32_t kPageW = 1000;
constexpr int32_t kPageH = 2000;
constexpr int32_t kLH = 40;

TEST_F(GenericReportTest, HeaderLinesRunDownTo1680AndPageNumberStandsAt1720)
{
    TGenericReport r(ReportOutput::Printer, "");
    // Forty header lines, with only the first one bold.
    for (int i = 0; i < 40; ++i)
        r.AddHeaderLine("H" + std::to_string(i), i == 0 ? ReportStyle::Bold : 0);
    RecordingPages pages(kLH);
    EXPECT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), 2);
    ASSERT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(pages.ended, 2);

    const RecordingCanvas& p1 = pages.pages[0];
    const auto* first = FindText(p1, "H0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 100);
    // One line height below the top border: 200 + 40 = 240.
    EXPECT_EQ(first->y, 240);
    EXPECT_TRUE(first->font.bold);
    const auto* last = FindText(p1, "H36");
    ASSERT_NE(last, nullptr);
    // 240 + 36*40 = 1680, so page 1 holds the 37 lines H0 to H36, and H37 opens page 2 at 240.
    EXPECT_EQ(last->y, 1680);
    EXPECT_EQ(FindText(p1, "H37"), nullptr);
    const auto* pageNo = FindText(p1, " 1");
    ASSERT_NE(pageNo, nullptr);   // the page word is missing from this test's table
    // The page number stands one line below the last header line: 1680 + 40 = 1720.
    EXPECT_EQ(pageNo->y, 1720);
    EXPECT_EQ(pageNo->x, 100);

    const auto* cont = FindText(pages.pages[1], "H37");
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(cont->y, 240);
    EXPECT_NE(FindText(pages.pages[1], " 2"), nullptr);
}

TEST_F(GenericReportTest, TableRowsRunDownTo1600)
{
    TGenericReport r = TwoColumnReport(50);
    // With RowGap 0 the rows are exactly one line height apart.
    r.RowGap = 0;
    RecordingPages pages(kLH);
    EXPECT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), 2);

    const RecordingCanvas& p1 = pages.pages[0];
    // Titles one line below the top border, then rows every line height.
    EXPECT_EQ(FindText(p1, "Name")->y, 240);
    EXPECT_EQ(FindText(p1, "Driver 1")->y, 280);
    const auto* lastRow = FindText(p1, "Driver 34");
    ASSERT_NE(lastRow, nullptr);
    // 280 + 33*40 = 1600, so 34 rows fit on a page and the 50 rows take 2 pages (34 + 16).
    EXPECT_EQ(lastRow->y, 1600);
    EXPECT_EQ(FindText(p1, "Driver 35"), nullptr);
    // Titles take their column's style, which is Italic in TwoColumnReport.
    EXPECT_FALSE(FindText(p1, "Name")->font.bold);
    EXPECT_TRUE(FindText(p1, "Name")->font.italic);

    // Every page has the same column layout and repeats the titles.
    const RecordingCanvas& p2 = pages.pages[1];
    EXPECT_EQ(FindText(p2, "Driver 35")->y, 280);
    EXPECT_NE(FindText(p2, "Driver 50"), nullptr);
    // The column x positions are the same on both pages.
    EXPECT_EQ(FindText(p2, "Laps")->x, FindText(p1, "Laps")->x);
}

TEST_F(GenericReportTest, WithTheRowGapRowsStillStopAtTheTableLimit)
{
    TGenericReport r = TwoColumnReport(100);
    RecordingPages pages(kLH);
    // Uses the default RowGap, whatever its value; 100 rows must spread over at least three pages.
    const int count = r.RenderPages(pages, kPageH, kPageW, kBorder);
    ASSERT_GE(count, 3);
    // The last page is skipped because it may be only partly filled.
    for (int p = 0; p + 1 < count; ++p) {   // every full page
        int32_t lastRow = 0;
        for (const auto& t : pages.pages[static_cast<size_t>(p)].texts)
            if (t.text.rfind("Driver", 0) == 0)
                lastRow = std::max(lastRow, t.y);
        EXPECT_LE(lastRow, 1600);
        // One more row would pass 1600, so each full page is filled as far as the limit allows.
        EXPECT_GT(lastRow + kLH + r.RowGap, 1600);
    }
}

TEST_F(GenericReportTest, ColumnsArePlacedAndAlignedFromTheBorder)
{
    TGenericReport r = TwoColumnReport(12);
    RecordingPages pages(kLH);
    r.RenderPages(pages, kPageH, kPageW, kBorder);
    const RecordingCanvas& p = pages.pages[0];
    // Column 1: "Driver 12" is 90 wide, starts at X0 - gap = 80; column 2 starts 20 after it.
    EXPECT_EQ(FindText(p, "Name")->x, 80);
    EXPECT_EQ(FindText(p, "Laps")->x, 190);
    // Right-aligned integer cells end at the column's right edge (190 + 40).
    EXPECT_EQ(FindText(p, "7")->x, 220);
    EXPECT_EQ(FindText(p, "12")->x, 210);

    // Thick frame from X0 - gap - gap/2 = 70 to the last right edge + gap/2 = 240.
    std::vector<RecordingCanvas::Line> thick;
    for (const auto& l : p.lines)
        if (l.width == 8)
            thick.push_back(l);
    // The pen width of 8 picks out the four frame lines; the first starts at the left edge and the
    // second ends at the right edge.
    ASSERT_EQ(thick.size(), 4u);
    EXPECT_EQ(thick[0].x1, 70);
    EXPECT_EQ(thick[1].x2, 240);
    // Medium rule under the titles and one divider between the two columns.
    int medium = 0;
    for (const auto& l : p.lines)
        medium += l.width == 4;
    // Pen width 4: the rule under the titles plus one divider, since two columns have one
    // boundary.
    EXPECT_EQ(medium, 2);
}

TEST_F(GenericReportTest, ReportWithoutColumnsPrintsHeaderAndPageNumberOnly)
{
    TGenericReport r(ReportOutput::Printer, "");
    r.AddHeaderLine("Only a title", ReportStyle::Bold);
    RecordingPages pages(kLH);
    EXPECT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), 1);
    // Two texts, the header line and the page number; no frame or rules are drawn when there are
    // no columns.
    EXPECT_EQ(pages.pages[0].texts.size(), 2u);
    EXPECT_TRUE(pages.pages[0].lines.empty());
}

TEST_F(GenericReportTest, PicturesGetAPageEachAfterTheTable)
{
    TGenericReport r = TwoColumnReport(3);
    for (int i = 0; i < 3; ++i)
        r.AddGraphic(TPixelImage(100, 50), "Lap table " + std::to_string(i));
    RecordingPages pages(kLH);
    // The table fits on page 1, and each of the three pictures gets a page of its own, pages 2 to
    // 4.
    EXPECT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), 4);
    ASSERT_EQ(pages.pictures.size(), 3u);
    EXPECT_EQ(pages.pictures[0].page, 2);
    EXPECT_EQ(pages.pictures[2].page, 4);
    // Free area 800 x 1600; the picture is scaled to the free width and centred.
    EXPECT_EQ(pages.pictures[0].rect, (TRect{100, 800, 900, 1200}));

    r.SetGraphicInclude(2, false);
    RecordingPages fewer(kLH);
    // Excluding one picture removes its page.
    EXPECT_EQ(r.RenderPages(fewer, kPageH, kPageW, kBorder), 3);
}

TEST_F(GenericReportTest, TallPictureIsScaledToTheFreeHeight)
{
    // For 100 x 400, the height scale 1600/400 = 4 is smaller than the width scale 800/100 = 8.
    // That gives 400 x 1600, centred across the width at 100 + (800 - 400)/2 = 300.
    EXPECT_EQ(PicturePlace(100, 400, kPageW, kPageH, kBorder), (TRect{300, 200, 700, 1800}));
}

TEST_F(GenericReportTest, PreviewDrawsGreyBoxesAndWiderPens)
{
    TGenericReport r = TwoColumnReport(2);
    r.OutputKind = ReportOutput::Preview;
    RecordingPages pages(kLH);
    r.RenderPages(pages, kPageH, kPageW, kBorder);
    const RecordingCanvas& p = pages.pages[0];
    // In preview no text is drawn; each text becomes a box filled in the preview grey.
    EXPECT_TRUE(p.texts.empty());
    const auto grey = std::count_if(p.fills.begin(), p.fills.end(),
                                    [](const auto& f) { return f.second == kReportPreviewGrey; });
    // Two titles, 2 rows x 2 columns of cells and one page number: seven boxes.
    EXPECT_EQ(grey, 2 + 4 + 1);   // titles, cells, page number
    // At least one line uses width 16, twice the printed frame's 8.
    EXPECT_TRUE(std::any_of(p.lines.begin(), p.lines.end(), [](const auto& l) { return l.width == 16; }));
}

TEST_F(GenericReportTest, FontTooLargeForThePageStillEndsWithOneLinePerPage)
{
    TGenericReport r = TwoColumnReport(2);
    r.AddHeaderLine("one", 0);
    r.AddHeaderLine("two", 0);
    // 200 + 1500 already passes every limit, so without forcing one line per page the report could
    // never finish.
    RecordingPages pages(1500);   // not one line fits between the borders
    // Two header lines, then the titles with one row each time, for four pages.
    EXPECT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), 4);
    EXPECT_NE(FindText(pages.pages[0], "one"), nullptr);
    EXPECT_NE(FindText(pages.pages[1], "two"), nullptr);
    EXPECT_NE(FindText(pages.pages[2], "Driver 1"), nullptr);
    EXPECT_NE(FindText(pages.pages[3], "Driver 2"), nullptr);
}

// At 10 points, a lap number and `tables` columns with 20-character titles
// (250 pixels at that size), four rows.
TGenericReport WideReport(int tables)
{
    TGenericReport r(ReportOutput::Printer, "");
    EXPECT_TRUE(r.SetFontSize(10));
    r.AddHeaderLine("Lap tables", ReportStyle::Bold);
    r.AddColumn(ReportColumnKind::Text, "Lap", 0, ReportAlign::Right, ReportFormat::Plain);
    for (int t = 1; t <= tables; ++t)
        r.AddColumn(ReportColumnKind::Text, "Table " + std::to_string(t) + std::string(13 - (t > 9), '.'), 0,
                    ReportAlign::Right, ReportFormat::Plain);
    for (int row = 1; row <= 4; ++row) {
        r.AddStringCell(std::to_string(row));
        for (int t = 1; t <= tables; ++t)
            r.AddStringCell(std::to_string(row * 100 + t));
    }
    return r;
}

// Where a page's texts end on the right, and the sizes they were drawn in.
int32_t RightmostInk(const RecordingCanvas& page)
{
    // The largest right end of any text, measured at its own font size, and of any line end.
    int32_t right = 0;
    for (const auto& t : page.texts)
        right = std::max(right, t.x + TestTextWidth(t.text, t.font.size));
    for (const auto& l : page.lines)
        right = std::max({right, l.x1, l.x2});
    return right;
}

// No column of a table wider than the page is lost: the font gets smaller
// as far as needed while it stays readable, and what is still too wide
// goes on further pages across, each with the header, the same rows and the
// first column again. Within the border on the right as on the left.
TEST_F(GenericReportTest, ColumnsWiderThanThePageAreAllPrinted)
{
    struct Case {
        int tables;
        int size;                               // the font size printed in
        std::vector<std::vector<int>> across;   // the tables on each page across
    };
    // Each case gives the number of tables, the size printed in, and the tables that land on each
    // page across.
    const Case cases[] = {
        {2, 10, {{1, 2}}},                          // fits as it is
        {3, 9, {{1, 2, 3}}},                        // fits a point smaller
        {4, kMinReadableReportFontSize, {{1, 2, 3, 4}}},
        {8, kMinReadableReportFontSize, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {12, kMinReadableReportFontSize, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        TGenericReport r = WideReport(c.tables);
        RecordingPages pages(kLH);
        ASSERT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), static_cast<int>(c.across.size()));
        for (size_t p = 0; p < c.across.size(); ++p) {
            SCOPED_TRACE(p);
            const RecordingCanvas& page = pages.pages[p];
            ASSERT_NE(FindText(page, "Lap tables"), nullptr);
            EXPECT_EQ(FindText(page, "Lap tables")->font.size, c.size);
            // The page word is missing here, so the page number reads as a space and the number.
            EXPECT_NE(FindText(page, " " + std::to_string(p + 1)), nullptr);   // its page number
            ASSERT_NE(FindText(page, "Lap"), nullptr);
            // Every page across starts with the Lap column at x 80.
            EXPECT_EQ(FindText(page, "Lap")->x, 80);
            for (int row = 1; row <= 4; ++row)
                EXPECT_NE(FindText(page, std::to_string(row)), nullptr) << row;
            std::vector<int> tables;
            for (int t = 1; t <= c.tables; ++t) {
                // Row 4's cells, 400 + t, are unique for each table, so the cells found show which
                // tables a page holds.
                const auto* cell = FindText(page, std::to_string(400 + t));
                if (cell) {
                    tables.push_back(t);
                    EXPECT_EQ(cell->font.size, c.size);
                }
            }
            EXPECT_EQ(tables, c.across[p]);
            // 930 is the right border at 900 plus the 30 the frame may reach past it, matching the
            // 70 at which the left frame starts.
            EXPECT_LE(RightmostInk(page), kPageW - 70);
        }
    }
}

// A font below the readable size stays as chosen; a column wider than the
// page alone is printed from its left edge on a page of its own.
TEST_F(GenericReportTest, ASmallFontStaysAndAnOverwideColumnStandsAlone)
{
    TGenericReport r = WideReport(8);
    // 5 points is accepted; the assertions below show it is kept rather than raised to a readable
    // size.
    ASSERT_TRUE(r.SetFontSize(5));
    RecordingPages small(kLH);
    EXPECT_EQ(r.RenderPages(small, kPageH, kPageW, kBorder), 2);
    EXPECT_EQ(FindText(small.pages[0], "Lap")->font.size, 5);

    TGenericReport wide(ReportOutput::Printer, "");
    wide.AddColumn(ReportColumnKind::Text, "Lap", 0, ReportAlign::Left, ReportFormat::Plain);
    wide.AddColumn(ReportColumnKind::Text, "Note", 0, ReportAlign::Left, ReportFormat::Plain);
    wide.AddColumn(ReportColumnKind::Text, "Time", 0, ReportAlign::Left, ReportFormat::Plain);
    wide.AddStringCell("1");
    // 150 characters at 8 points is 1500 pixels, wider than the 800 free width.
    wide.AddStringCell(std::string(150, 'x'));
    wide.AddStringCell("5000");
    RecordingPages pages(kLH);
    EXPECT_EQ(wide.RenderPages(pages, kPageH, kPageW, kBorder), 3);
    EXPECT_NE(FindText(pages.pages[0], "Lap"), nullptr);
    // The overwide column stands alone from x 80, and the first column is not repeated beside it.
    EXPECT_EQ(FindText(pages.pages[1], "Note")->x, 80);
    EXPECT_EQ(FindText(pages.pages[1], "Lap"), nullptr);
    // Columns keep their order, so Time follows on a third page, where Lap is repeated.
    EXPECT_NE(FindText(pages.pages[2], "Lap"), nullptr);
    EXPECT_NE(FindText(pages.pages[2], "5000"), nullptr);
}

TEST_F(GenericReportTest, EmptyReportHasNoPages)
{
    TGenericReport r(ReportOutput::Printer, "");
    RecordingPages pages(kLH);
    // No header, columns or graphics: RenderPages returns 0.
    EXPECT_EQ(r.RenderPages(pages, kPageH, kPageW, kBorder), 0);
}

} // namespace GenericReportTest
} // namespace kv
