// Printing a layout on a recording printer: the rectangles of the one-page
// print per orientation and content, its text block, the raster's view
// fractions, order and labels, the parts' split, and the row suggestion.
#include "planner/LayoutPrinting.h"

#include <gtest/gtest.h>

#include <deque>

#include "EditorFixture.h"
#include "core/Numbers.h"
#include "model/TrackLayout.h"
#include "planner/EditorState.h"

namespace kv::test {
namespace {

// A page that records the first filled rectangle (the drawing's target)
// and every text written on it.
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
    void TextOut(int32_t x, int32_t y, const std::string& text) override { texts.push_back({x, y, text}); }
    int32_t TextWidth(const std::string& text) override { return static_cast<int32_t>(text.size()) * 10; }
    int32_t TextHeight(const std::string&) override { return 20; }

    struct TText {
        int32_t x;
        int32_t y;
        std::string text;
    };
    std::optional<TRect> target;
    std::vector<TText> texts;
    // Chain 1's visible pieces when the job began ("1" each, else ".").
    std::string visible;

private:
    int32_t m_width;
    int32_t m_height;
};

// Records jobs and their pages; a job holds exactly one page.
class FakePrinter final : public ILayoutPrinter {
public:
    int32_t PageWidth() const override { return landscape ? 2970 : 2100; }
    int32_t PageHeight() const override { return landscape ? 2100 : 2970; }
    bool Landscape() const override { return landscape; }
    int32_t PixelsPerInch() const override { return 300; }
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
constexpr int32_t kLine = 21;  // round(1.05 x 20)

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

TEST_F(LayoutPrintingTest, OnePageRectanglesFollowOrientationAndContent)
{
    struct Case {
        bool landscape;
        int content;
        std::optional<TRect> target;
        TPoint text;  // the first line; none for graphics only
    };
    const int32_t pw = 2100;
    const int32_t ph = 2970;
    const int32_t lmx = kMy;  // landscape
    const int32_t lmy = kMx;
    for (const Case& c :
         {Case{false, GraphicsOnly, TRect{kMx, kMy, pw - kMx, ph + kMy}, {}},
          Case{false, PartListOnly, std::nullopt, {kMx, kMy + kLine}},
          Case{false, GraphicsAndPartList, TRect{kMx, kMy, pw - kMx, ph / 2 + kMy / 2},
               {kMx, ph / 2 + kMy / 2 + kMy + kLine}},
          Case{true, GraphicsOnly, TRect{lmx, lmy, ph - lmx, pw + lmy}, {}},
          Case{true, GraphicsAndPartList, TRect{lmx, lmy, ph / 2 - lmx / 2, pw + lmy},
               {ph / 2 - lmx / 2 + lmx, lmy + kLine}}}) {
        FakePrinter p;
        p.landscape = c.landscape;
        PrintLayoutOnePage(C(), p, c.content, kBorder, TLayoutVisibility{});
        ASSERT_EQ(p.jobs, 1);
        const RecordingPage& page = p.pages.at(0);
        EXPECT_EQ(page.target, c.target) << c.landscape << c.content;
        if (c.content == GraphicsOnly) {
            EXPECT_TRUE(page.texts.empty());
            continue;
        }
        ASSERT_FALSE(page.texts.empty());
        EXPECT_EQ(page.texts[0].x, c.text.x) << c.landscape << c.content;
        EXPECT_EQ(page.texts[0].y, c.text.y) << c.landscape << c.content;
        EXPECT_EQ(page.texts[1].y - page.texts[0].y, kLine);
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
    // Too tall for one row of two pages: each page shows more, by Hn / Ht.
    const TLayoutDrawingContext tall = Box(1000, 4000);
    const double wt = 2 * (2100 - 2 * 0.1 * 2100);
    const double ht = 1 * (2970 - 2 * 0.1 * 2970);
    const double hn = wt / 1000 * 4000;
    EXPECT_NEAR(RasterPageView(tall, p, 2, 1, kBorder, 1, 1).Extent, 0.5 / ht * hn, 1e-5);
    // No box: the plain fractions.
    EXPECT_FLOAT_EQ(RasterPageView(Box(0, 0), p, 2, 3, kBorder, 2, 3).Extent, 0.5f);
}

TEST_F(LayoutPrintingTest, RasterPrintsOneJobPerPageLabelledByColumnAndRowFromTheTop)
{
    PrintLayoutRaster(C(), printer, 3, 2, kBorder, TLayoutVisibility{});
    ASSERT_EQ(printer.jobs, 6);
    std::vector<std::string> labels;
    for (const RecordingPage& page : printer.pages) {
        EXPECT_EQ(page.target, (TRect{kMx, kMy, 2100 - kMx, 2970 + kMy}));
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

} // namespace
} // namespace kv::test
