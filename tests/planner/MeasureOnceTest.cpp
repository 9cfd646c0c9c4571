// The editor measures its layout once per command and keeps the measure:
// a redraw, a quick redraw and a cursor move only draw it.
#include "planner/LayoutEditSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "core/BBuffer.h"
#include "support/StreamBytes.h"
#include "core/KVGlobals.h"
#include "planner/EditorState.h"

namespace kv::test {
namespace MeasureOnceTest {

// Serialises the whole layout through SaveToFile. Comparing two results detects any change to
// stored state, not just to chosen fields.
std::vector<uint8_t> LayoutBytes(const TTrackLayout& layout)
{
    return Written([&](TBBuffer& b) { layout.SaveToFile(b); });
}

// True when any line contains `part` as a substring.
bool Lists(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

class MeasureOnceTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The globals are reset on both ends, so a setting a test changes (CurveStep below) cannot
        // leak into other tests.
        KVGlobals() = TKVGlobals{};
    }
    void TearDown() override
    {
        KVGlobals() = TKVGlobals{};
        EditorTest::TearDown();
    }
    // Working counts no measure of this layout would give.
    void MarkCatalogueCounts()
    {
        straight->Remaining = 77.0f;
        r1->Remaining = -5.0f;
        terminal->Remaining = 3.5f;
    }
    void ExpectCatalogueCountsMarked()
    {
        EXPECT_FLOAT_EQ(straight->Remaining, 77.0f);
        EXPECT_FLOAT_EQ(r1->Remaining, -5.0f);
        EXPECT_FLOAT_EQ(terminal->Remaining, 3.5f);
    }
};


TEST_F(MeasureOnceTest, RedrawsAndCursorMovesDrawTheKeptMeasureAndChangeNothing)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    // A copy of the measure taken at open, which every redraw below is compared against.
    const TLayoutMeasure kept = s.Measure();
    const float firstStartX = P(1).StartX;
    const float lastEndX = P(s.PieceCount()).EndX;
    ASSERT_GT(kept.Extent.LaneLengths[0], 0.0f);
    MarkCatalogueCounts();
    // Moved behind the session's back: a redraw that recalculated would
    // lay the pieces out from here and measure another box.
    O().StartX += 5000;
    // The bytes are taken after the move, so any later difference means a redraw wrote to the
    // layout.
    const std::vector<uint8_t> bytes = LayoutBytes(O());

    // Each step runs in order on the same session. The cursor moves first, next, last and previous
    // must each succeed on the oval.
    const std::vector<std::pair<const char*, std::function<void()>>> redraws{
        {"redraw", [&] { s.Redraw(); }},
        {"quick redraw", [&] { s.QuickRedraw(); }},
        {"first", [&] { EXPECT_TRUE(s.GoToFirst()); }},
        {"next", [&] { EXPECT_TRUE(s.GoToNext()); }},
        {"last", [&] { EXPECT_TRUE(s.GoToLast()); }},
        {"previous", [&] { EXPECT_TRUE(s.GoToPrevious()); }},
    };
    for (const auto& [name, redraw] : redraws) {
        // Labels any failure with the name of the step that caused it.
        SCOPED_TRACE(name);
        redraw();
        EXPECT_EQ(P(1).StartX, firstStartX);
        EXPECT_EQ(P(s.PieceCount()).EndX, lastEndX);
        EXPECT_EQ(s.Measure().Extent.MinX, kept.Extent.MinX);
        EXPECT_EQ(s.Measure().Extent.LaneLengths, kept.Extent.LaneLengths);
        // The drawing context must carry the kept MinX too, not only the session's own copy.
        EXPECT_EQ(s.Context().MinX, kept.Extent.MinX);
        EXPECT_EQ(LayoutBytes(O()), bytes);
        ExpectCatalogueCountsMarked();
    }
}

TEST_F(MeasureOnceTest, ACommandMeasuresAnewAndThePartListsReadThatMeasure)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    // One straight is owned while the layout will use two, so Remaining reads 1 - 2 = -1 below.
    straight->OwnedCount = 1;
    // The cursor is on the last piece, so Add appends after it.
    ASSERT_EQ(s.CurrentSection(), s.PieceCount());
    MarkCatalogueCounts();
    const float before = s.Measure().Extent.LaneLengths[0];

    ASSERT_TRUE(s.Add(Choice(straight)));

    // Two straights now, one owned: the measure counts them, the catalogue
    // is left alone.
    EXPECT_EQ(s.Measure().Pieces.Used(*straight), 2);
    EXPECT_FLOAT_EQ(s.Measure().Pieces.Remaining(*straight), -1.0f);
    // The added straight lengthens lane 0 by exactly 200 mm.
    EXPECT_FLOAT_EQ(s.Measure().Extent.LaneLengths[0], before + 200.0f);
    ExpectCatalogueCountsMarked();
    // The layout keeps the measured space where the data file stores it,
    // and the status panel shows it.
    EXPECT_EQ(O().SpaceWidth, s.Measure().SpaceWidth);
    EXPECT_EQ(O().SpaceHeight, s.Measure().SpaceHeight);
    EXPECT_EQ(EditorStatus(s.Context()).Space,
              GMA().LengthToText(s.Measure().SpaceWidth) + " x " + GMA().LengthToText(s.Measure().SpaceHeight));
    EXPECT_EQ(EditorStatus(s.Context()).Light, kLightRed);

    // Building the part list reads the kept measure and still leaves the catalogue's working
    // counts alone.
    const std::vector<std::string> text = s.PartListText(false);
    EXPECT_TRUE(Lists(text, straight->Name));
    EXPECT_TRUE(Lists(text, r1->Name));
    ExpectCatalogueCountsMarked();
}

TEST_F(MeasureOnceTest, UndoAndRedoMeasureTheLayoutTheyRestore)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    const TLayoutMeasure opened = s.Measure();
    ASSERT_TRUE(s.Add(Choice(straight)));
    const TLayoutMeasure added = s.Measure();
    ASSERT_NE(added.Extent.LaneLengths[0], opened.Extent.LaneLengths[0]);

    // Queues Yes for the question the undo step asks.
    ui.Answer(ModalResult::Yes);
    ASSERT_TRUE(s.UndoStep());
    EXPECT_EQ(s.Measure().Extent.LaneLengths, opened.Extent.LaneLengths);
    EXPECT_EQ(s.Measure().Pieces.Used(*straight), 1);
    ASSERT_TRUE(s.RedoStep());
    EXPECT_EQ(s.Measure().Extent.LaneLengths, added.Extent.LaneLengths);
    EXPECT_EQ(s.Measure().Pieces.Used(*straight), 2);
}

TEST_F(MeasureOnceTest, AChangedDetailIsMeasuredOnlyWhenAsked)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    // Nothing has changed since the layout was opened, so there is nothing to remeasure.
    EXPECT_FALSE(s.RefreshMeasure());
    // Point count of piece 2 at the default curve step, used as the reference.
    const size_t fineCurvePoints = P(2).PointBlock->Count(1);

    // With a coarser curve step, a redraw alone keeps the old points. RefreshMeasure then detects
    // the change and recomputes with fewer points, and a second call finds nothing new.
    KVGlobals().CurveStep = 12;
    s.Redraw();
    EXPECT_EQ(P(2).PointBlock->Count(1), fineCurvePoints);
    EXPECT_TRUE(s.RefreshMeasure());
    EXPECT_LT(P(2).PointBlock->Count(1), fineCurvePoints);
    EXPECT_FALSE(s.RefreshMeasure());
}

TEST_F(MeasureOnceTest, AMouseDragMeasuresEachStep)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    const float firstStartX = P(1).StartX;
    // Dragging moves the start 300 mm along x. Piece 1 follows at once, and the measure agrees
    // with the context without a separate refresh.
    s.DragStart(O().StartX + 300, O().StartY, O().StartAngle);
    EXPECT_FLOAT_EQ(P(1).StartX, firstStartX + 300.0f);
    EXPECT_FLOAT_EQ(s.Measure().Extent.MinX, s.Context().MinX);
}

TEST_F(MeasureOnceTest, EndingTheEditLeavesNoDrawingDataOnTheTrack)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    ASSERT_NE(P(1).PointBlock, nullptr);
    // Ending the edit drops every piece's point block and leaves the measure zeroed.
    s.EndEditKeep();
    for (int i = 1; i <= O().Track1().GetCount(); ++i)
        EXPECT_EQ(P(i).PointBlock, nullptr) << i;
    EXPECT_EQ(s.Measure().Extent.LaneLengths[0], 0.0f);
}

} // namespace MeasureOnceTest
} // namespace kv::test
