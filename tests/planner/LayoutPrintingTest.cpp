// Printing a layout on a recording printer: the rectangles of the one-page
// print per orientation and content, its text block, the raster's view
// fractions, order and labels, the parts' split, and the row suggestion.
#include "planner/LayoutPrinting.h"

#include <gtest/gtest.h>

#include <deque>

#include "EditorFixture.h"
#include "core/Numbers.h"
#include "core/Win1252.h"
#include "model/TrackLayout.h"
#include "planner/EditorState.h"

namespace kv::test {
namespace LayoutPrintingTest {

constexpr int32_t kPixelsPerInch = 300;

// A page that records the first filled rectangle (the drawing's target)
// and every text written on it, with its size in a monospaced font of the
// size set: a character 0.6 of the size wide, a line the size high.
class RecordingPage final : public TBlankCanvas {
public:
    RecordingPage(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    void FillRect(const TRect& r) override
    {
        if (!target)
            target = r;
    }
    void SetFont(const TFontSpec& font) override { m_fontSize = font.size; }
    void TextOut(int32_t x, int32_t y, const std::string& text) override
    {
        texts.push_back({x, y, text, TextWidth(text), TextHeight(text)});
    }
    int32_t TextWidth(const std::string& text) override
    {
        return RoundHalfEven(static_cast<double>(Win1252Length(text)) * 0.6 * m_fontSize * kPixelsPerInch / 72.0);
    }
    int32_t TextHeight(const std::string&) override
    {
        return RoundHalfEven(static_cast<double>(m_fontSize) * kPixelsPerInch / 72.0);
    }

    struct TText {
        int32_t x;
        int32_t y;
        std::string text;
        int32_t width;
        int32_t height;
    };
    std::optional<TRect> target;
    std::vector<TText> texts;
    // Chain 1's visible pieces when the job began ("1" each, else ".").
    std::string visible;

private:
    int32_t m_width;
    int32_t m_height;
    int m_fontSize = TFontSpec{}.size;
};

// Records jobs and their pages; a job holds exactly one page.
class FakePrinter final : public ILayoutPrinter {
public:
    int32_t PageWidth() const override { return landscape ? 2970 : 2100; }
    int32_t PageHeight() const override { return landscape ? 2100 : 2970; }
    bool Landscape() const override { return landscape; }
    int32_t PixelsPerInch() const override { return kPixelsPerInch; }
    ICanvas& BeginJob() override
    {
        EXPECT_FALSE(open) << "a job began inside another";
        open = true;
        pages.emplace_back(PageWidth(), PageHeight());
        if (layout)
            for (int i = 1; i <= layout->Track1().GetCount(); ++i)
                pages.back().visible += layout->Track1().GetSection(i)->Visible ? '1' : '.';
        return pages.back();
    }
    void EndJob() override
    {
        EXPECT_TRUE(open);
        open = false;
        ++jobs;
    }

    bool landscape = false;
    const TTrackLayout* layout = nullptr;
    std::deque<RecordingPage> pages;
    int jobs = 0;
    bool open = false;
};

constexpr float kBorder = 0.1f;
constexpr int32_t kMx = 210;
constexpr int32_t kMy = 297;

class LayoutPrintingTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        BuildOval();
        Open();
        printer.layout = &O();
    }
    TLayoutDrawingContext& C() { return session->Context(); }
    // A context of its own with a bounding box of w x h mm.
    TLayoutDrawingContext Box(float w, float h)
    {
        TLayoutDrawingContext c(tracks, systems, TEStyles());
        c.MaxX = w;
        c.MaxY = h;
        return c;
    }
    FakePrinter printer;
};

// Every kind of the catalogue used a few times, with long names: more
// piece lines, wider, than a page beside or below the picture holds at the
// print font's size.
void UseEveryKind(TTrackSystems& systems, TPieceTally& tally)
{
    std::vector<TTrackSection*> sections;
    std::vector<TCurbSection*> curbs;
    systems.CollectAllSectionsAndCurbs(sections, curbs);
    int n = 0;
    tally = TPieceTally{};
    auto use = [&n, &tally](TPieceKind& k) {
        k.Name = "Kind number " + std::to_string(++n) + " of the club's own long-named track";
        k.OwnedCount = 40;
        tally.Take(k, static_cast<float>(n));
    };
    for (TTrackSection* k : sections)
        use(*k);
    for (TCurbSection* k : curbs)
        use(*k);
}

TEST_F(LayoutPrintingTest, OnePagePrintKeepsEveryLineOnThePaper)
{
    struct Case {
        bool landscape;
        int content;
        float border;
    };
    for (const Case c : {Case{false, GraphicsOnly, kBorder}, Case{false, PartListOnly, kBorder},
                         Case{false, GraphicsAndPartList, kBorder}, Case{true, GraphicsOnly, kBorder},
                         Case{true, PartListOnly, kBorder}, Case{true, GraphicsAndPartList, kBorder},
                         Case{false, GraphicsAndPartList, 0.2f}, Case{true, GraphicsAndPartList, 0.2f}}) {
        const std::string name = std::to_string(c.landscape) + "/" + std::to_string(c.content) + "/" +
                                 std::to_string(c.border);
        // The counts and lengths of the kept measure.
        session->Remeasure();
        UseEveryKind(systems, C().Measure.Pieces);
        auto& lengths = C().Measure.Extent.LaneLengths;
        for (size_t lane = 0; lane < lengths.size(); ++lane)
            lengths[lane] = 1000.0f * static_cast<float>(lane + 1) + 234.0f;
        const std::vector<std::string> lines = PrintedPartList(C());
        ASSERT_GE(lines.size(), 15u);
        FakePrinter p;
        p.landscape = c.landscape;
        PrintLayoutOnePage(C(), p, c.content, c.border, TLayoutVisibility{});
        ASSERT_EQ(p.jobs, 1) << name;
        const RecordingPage& page = p.pages.at(0);
        const int32_t pw = p.PageWidth();
        const int32_t ph = p.PageHeight();
        const TPoint m = PrintMargins(p, c.border);
        if (c.content == PartListOnly) {
            EXPECT_FALSE(page.target) << name;
        } else {
            ASSERT_TRUE(page.target) << name;
            EXPECT_EQ(page.target->left, m.x) << name;
            EXPECT_EQ(page.target->top, m.y) << name;
        }
        if (c.content == GraphicsOnly) {
            // The picture fills the page inside the margins.
            EXPECT_EQ(page.target, (TRect{m.x, m.y, pw - m.x, ph - m.y})) << name;
            EXPECT_TRUE(page.texts.empty()) << name;
            continue;
        }
        // Every text inside the margins, and beside or below the picture.
        std::string printed;
        for (const RecordingPage::TText& t : page.texts) {
            EXPECT_GE(t.x, m.x) << name << " " << t.text;
            EXPECT_LE(t.x + t.width, pw - m.x) << name << " " << t.text;
            EXPECT_GE(t.y, m.y) << name << " " << t.text;
            EXPECT_LE(t.y + t.height, ph - m.y) << name << " " << t.text;
            if (c.content == GraphicsAndPartList && c.landscape) {
                EXPECT_GE(t.x, page.target->right) << name;
            }
            if (c.content == GraphicsAndPartList && !c.landscape) {
                EXPECT_GE(t.y, page.target->bottom) << name;
            }
            printed += t.text + "\n";
        }
        // Every line, the lanes maybe over more lines but each whole, the
        // piece lines with their names and numbers.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i == 3) {
                for (int lane = 1; lane <= 8; ++lane) {
                    const std::string slot = "Slot " + std::to_string(lane) + ":" +
                                             GMA().LengthToText(1000 * lane + 234);
                    EXPECT_NE(printed.find(slot), std::string::npos) << name << " " << slot;
                }
            } else if (i >= 5) {
                const size_t blank = lines[i].find_last_of(' ');
                const std::string kind = lines[i].substr(0, lines[i].find_last_not_of(' ', blank) + 1);
                const std::string count = lines[i].substr(blank + 1);
                EXPECT_NE(printed.find(kind + " "), std::string::npos) << name << " " << kind;
                EXPECT_NE(printed.find(" " + count + "\n", printed.find(kind)), std::string::npos) << name;
            } else if (!lines[i].empty()) {
                EXPECT_NE(printed.find(lines[i] + "\n"), std::string::npos) << name << " " << lines[i];
            }
        }
        // Line after line from the top of the text block.
        for (size_t i = 1; i < page.texts.size(); ++i)
            EXPECT_GE(page.texts[i].y, page.texts[i - 1].y + page.texts[i - 1].height) << name;
    }
}

TEST_F(LayoutPrintingTest, PartListNamesTrackSpaceAndAllEightLanes)
{
    const std::vector<std::string> lines = PrintedPartList(C());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Oval");
    EXPECT_EQ(lines[1], "==========================");
    EXPECT_EQ(lines[2], "Space needed " + GMA().LengthToText(RoundHalfEven(C().MaxX - C().MinX)) + " x " +
                            GMA().LengthToText(RoundHalfEven(C().MaxY - C().MinY)));
    EXPECT_EQ(lines[3].rfind("Slot 1:" + GMA().LengthToText(RoundHalfEven(C().LaneLengths[0])) + " / Slot 2:", 0),
              0u)
        << lines[3];
    EXPECT_NE(lines[3].find(" / Slot 8:"), std::string::npos);
    EXPECT_EQ(lines[4], "");
}

TEST_F(LayoutPrintingTest, RasterOffsetsShowEachPartOfTheLayout)
{
    FakePrinter p;
    // Twice as wide as high on two portrait pages side by side: halves, rows from 0.5 - 1/4.
    const TLayoutDrawingContext wide = Box(2000, 1000);
    const TRasterPage left = RasterPageView(wide, p, 2, 1, kBorder, 1, 1);
    const TRasterPage right = RasterPageView(wide, p, 2, 1, kBorder, 2, 1);
    EXPECT_FLOAT_EQ(left.Extent, 0.5f);
    EXPECT_FLOAT_EQ(left.XOffset, 0.0f);
    EXPECT_FLOAT_EQ(right.XOffset, 0.5f);
    EXPECT_FLOAT_EQ(left.YOffset, 0.25f);
    // Too tall for one row of two pages: each page shows the view's whole
    // height, the two pages centred over it.
    const TLayoutDrawingContext tall = Box(1000, 4000);
    EXPECT_FLOAT_EQ(RasterPageView(tall, p, 2, 1, kBorder, 1, 1).Extent, 1.0f);
    EXPECT_FLOAT_EQ(RasterPageView(tall, p, 2, 1, kBorder, 1, 1).XOffset, -0.5f);
    EXPECT_FLOAT_EQ(RasterPageView(tall, p, 2, 1, kBorder, 2, 1).XOffset, 0.5f);
    EXPECT_FLOAT_EQ(RasterPageView(tall, p, 2, 1, kBorder, 1, 1).YOffset, 0.0f);
    // Wide, but too tall for three landscape pages in a row: the row holds
    // the layout's height (with the drawing's margin), the columns lie
    // centred over its width and the row over its height.
    p.landscape = true;
    const TLayoutDrawingContext wide3 = Box(2470, 1690);
    const double kx = 2470.0 / (2970 - 2 * 297);
    const double ky = 1690.0 / (2100 - 2 * 210);
    const TRasterPage a1 = RasterPageView(wide3, p, 3, 1, kBorder, 1, 1);
    EXPECT_NEAR(a1.Extent, ky / kx, 1e-5);
    EXPECT_NEAR(a1.XOffset + 1.5 * a1.Extent, 0.5, 1e-5);
    EXPECT_NEAR(a1.YOffset + 0.5 * a1.Extent, 0.5, 1e-5);
    EXPECT_NEAR(RasterPageView(wide3, p, 3, 1, kBorder, 2, 1).XOffset, a1.XOffset + a1.Extent, 1e-5);
    p.landscape = false;
    // No box: the plain fractions.
    EXPECT_FLOAT_EQ(RasterPageView(Box(0, 0), p, 2, 3, kBorder, 2, 3).Extent, 0.5f);
}

TEST_F(LayoutPrintingTest, RasterPrintsOneJobPerPageLabelledByColumnAndRowFromTheTop)
{
    PrintLayoutRaster(C(), printer, 3, 2, kBorder, TLayoutVisibility{});
    ASSERT_EQ(printer.jobs, 6);
    std::vector<std::string> labels;
    for (const RecordingPage& page : printer.pages) {
        EXPECT_EQ(page.target, (TRect{kMx, kMy, 2100 - kMx, 2970 - kMy}));
        ASSERT_FALSE(page.texts.empty());
        labels.push_back(page.texts.back().text);
        EXPECT_EQ(page.texts.back().x, kMx);
        EXPECT_EQ(page.texts.back().y, kMy + (9 * 300 / 72) * 10);
    }
    // Column by column, each from the bottom row up.
    EXPECT_EQ(labels, (std::vector<std::string>{"A2", "A1", "B2", "B1", "C2", "C1"}));
    EXPECT_EQ(RasterPageLabel(8, 1, 8), "H8");
    EXPECT_EQ(RasterPageLabel(1, 8, 8), "A1");
}

TEST_F(LayoutPrintingTest, PartsSplitThePiecesRoundingHalvesToEven)
{
    using R = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(PrintPartRanges(10, 3), (R{{1, 3}, {4, 7}, {8, 10}}));
    EXPECT_EQ(PrintPartRanges(10, 4), (R{{1, 2}, {3, 5}, {6, 8}, {9, 10}}));  // 2.5 -> 2, 7.5 -> 8
    EXPECT_EQ(PrintPartRanges(10, 11), R{});
    EXPECT_EQ(PrintPartRanges(2, 2), (R{{1, 1}, {2, 2}}));
}

TEST_F(LayoutPrintingTest, PartsPrintEachPartOnItsOwnPageAndShowEveryPieceAfterwards)
{
    ASSERT_EQ(O().Track1().GetCount(), 14);
    ASSERT_TRUE(PrintLayoutSections(C(), printer, 3, kBorder, TLayoutVisibility{}));
    ASSERT_EQ(printer.jobs, 3);
    EXPECT_EQ(printer.pages[0].visible, "11111.........");  // 4.67 -> 5
    EXPECT_EQ(printer.pages[1].visible, ".....1111.....");  // 9.33 -> 9
    EXPECT_EQ(printer.pages[2].visible, ".........11111");
    EXPECT_EQ(printer.pages[2].texts.back().text, "3");
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(O().Track1().GetSection(i)->Visible, 1) << i;

    FakePrinter none;
    EXPECT_FALSE(PrintLayoutSections(C(), none, 15, kBorder, TLayoutVisibility{}));
    EXPECT_EQ(none.jobs, 0);
}

TEST_F(LayoutPrintingTest, RowSuggestionLowersTheColumnsAndStopsAtOne)
{
    // Square on a portrait page: trunc(2 x 210 / 297) + 1, whatever the border.
    for (float border : {0.01f, 0.1f})
        EXPECT_EQ(SuggestRowCount(Box(1000, 1000), 210, 297, border, 2), 2);
    EXPECT_EQ(SuggestRowCount(Box(10000, 100), 210, 297, 0.1f, 3), 1);
    EXPECT_EQ(SuggestRowCount(Box(1000, 4000), 210, 297, 0.1f, 3), std::nullopt);  // 9 rows
    EXPECT_EQ(SuggestColumnsAndRows(Box(1000, 4000), 210, 297, 0.1f, 3), (std::pair{2, 6}));
    EXPECT_EQ(SuggestColumnsAndRows(Box(100, 2000), 210, 297, 0.1f, 8), (std::pair{1, 8}));
    EXPECT_EQ(SuggestColumnsAndRows(Box(0, 0), 210, 297, 0.1f, 8), (std::pair{1, 8}));
}

TEST_F(LayoutPrintingTest, ThePrintedSpaceIsTheStatusPanelsNotThePicturesBox)
{
    // An annotation far out and a room around the oval widen the picture.
    oval->Annotations.Add("Arial", "far", 10, false, false, false, 0xFFFFFF, 0, 9000, 7000);
    TFloorPlanPolygon& room = oval->FloorPlan.AddPolygon(kFloorPlanRect);
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    room.GetBounds(minX, minY, maxX, maxY);
    room.MoveBy(-minX - 4000, -minY - 3000);
    session->Redraw();
    const std::string status = EditorStatus(C()).Space;
    const std::string pictureBox =
        GMA().LengthToText(RoundHalfEven(C().MaxX - C().MinX)) + " x " + GMA().LengthToText(RoundHalfEven(C().MaxY - C().MinY));
    ASSERT_NE(status, pictureBox);
    EXPECT_EQ(status, GMA().LengthToText(O().SpaceWidth) + " x " + GMA().LengthToText(O().SpaceHeight));

    EXPECT_EQ(PrintedPartList(C()).at(2), "Space needed " + status);
    for (const bool landscape : {false, true}) {
        FakePrinter p;
        p.landscape = landscape;
        PrintLayoutOnePage(C(), p, GraphicsAndPartList, kBorder, TLayoutVisibility{});
        ASSERT_EQ(p.jobs, 1);
        bool printed = false;
        for (const RecordingPage::TText& t : p.pages.at(0).texts)
            printed = printed || t.text == "Space needed " + status;
        EXPECT_TRUE(printed) << landscape;
    }
}

} // namespace LayoutPrintingTest
} // namespace kv::test
