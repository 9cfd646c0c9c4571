// The stored-results viewer without its window: navigation, the date
// choice, the deletes and the report.
#include "results/TimingResultViewer.h"

#include <gtest/gtest.h>

#include "core/GenericReport.h"
#include "model/Tracks.h"
#include "ResultsFixture.h"

namespace kv::test {
namespace TimingResultViewerTest {

// Works on its own TTracks rather than the global list, with Anna as the only driver and two
// tracks.
class ResultViewerTest : public ResultsTest {
protected:
    ResultViewerTest()
    {
        EXPECT_TRUE(Drivers().Add("Anna"));
        EXPECT_NE(tracks.AddTrack("Default", 2), nullptr);
        EXPECT_NE(tracks.AddTrack("Club", 4), nullptr);
    }
    void AddEvents(int32_t track, int count) { AddStoredEvents(tracks, track, count, 1); }
    // Builds the expected lines the same way the viewer must: the event's own report at the
    // track's scale.
    std::vector<std::string> ReportOf(int32_t track, int32_t event)
    {
        std::vector<std::string> lines;
        tracks.Items(track).Events.Items(event).BuildReport(lines, tracks.GetScale(track), source);
        return lines;
    }
    // Expected counter text; Entry(2, 5) gives "Entry 2 of 5".
    std::string Entry(int current, int count) const
    {
        return "Entry " + std::to_string(current) + " of " + std::to_string(count);
    }

    TTracks tracks;
    TMasterDataEventSource source;
    // Declared after tracks and source, so both exist before the viewer is constructed with them.
    TTimingResultViewer viewer{tracks, source};
};

TEST_F(ResultViewerTest, ATrackWithoutEventsShowsZeroOfZeroAndNoWayToMove)
{
    viewer.Open(2);
    EXPECT_EQ(viewer.Track(), 2);
    EXPECT_EQ(viewer.EntryText(), Entry(0, 0));
    EXPECT_FALSE(viewer.HasEvent());
    EXPECT_FALSE(viewer.CanGoBack());
    EXPECT_FALSE(viewer.CanGoForward());
    EXPECT_TRUE(viewer.ReportLines().empty());
}

TEST_F(ResultViewerTest, OpensOnTheNewestEventAndSteps)
{
    AddEvents(2, 4);
    viewer.Open(2);
    EXPECT_EQ(viewer.Current(), 4);
    EXPECT_TRUE(viewer.CanGoBack());
    EXPECT_FALSE(viewer.CanGoForward());
    EXPECT_EQ(viewer.ReportLines(), ReportOf(2, 4));
    viewer.Prev();
    EXPECT_EQ(viewer.Current(), 3);
    EXPECT_TRUE(viewer.CanGoForward());
    viewer.First();
    EXPECT_EQ(viewer.Current(), 1);
    EXPECT_FALSE(viewer.CanGoBack());
    // Prev at the first event goes on to 0, no event; two Nexts then reach 1 and 2, while Next at
    // the last stays at 4.
    viewer.Prev();
    EXPECT_EQ(viewer.Current(), 0);
    viewer.Next();
    viewer.Next();
    EXPECT_EQ(viewer.Current(), 2);
    viewer.Last();
    viewer.Next();
    EXPECT_EQ(viewer.Current(), 4);
    EXPECT_EQ(viewer.EntryText(), Entry(4, 4));
}

TEST_F(ResultViewerTest, TheSecondDateRowShowsEventTwo)
{
    AddEvents(1, 3);
    viewer.Open(1);
    EXPECT_EQ(viewer.DateTexts().size(), 3u);
    // Date row i holds event i + 1, so row 1 shows event 2.
    viewer.ChooseDate(1);
    EXPECT_EQ(viewer.Current(), 2);
    EXPECT_EQ(viewer.ReportLines(), ReportOf(1, 2));
}

TEST_F(ResultViewerTest, AnOpeningTrackOutsideTheListIsTrackOne)
{
    AddEvents(1, 1);
    // Track numbers 0, 3 and -5 lie outside the two tracks, and each falls back to track 1 and its
    // newest event.
    for (int32_t track : {0, 3, -5}) {
        viewer.Open(track);
        EXPECT_EQ(viewer.Track(), 1) << track;
        EXPECT_EQ(viewer.Current(), 1) << track;
    }
}

TEST_F(ResultViewerTest, ChoosingATrackShowsItsNewestEvent)
{
    AddEvents(1, 2);
    AddEvents(2, 5);
    viewer.Open(1);
    // Choosing a track jumps to its newest event, 5 of 5, not to the old position.
    viewer.ChooseTrack(2);
    EXPECT_EQ(viewer.Current(), 5);
    EXPECT_EQ(viewer.ReportLines(), ReportOf(2, 5));
}

TEST_F(ResultViewerTest, DeletingTheNewestShownEventShowsTheNewNewest)
{
    AddEvents(2, 3);
    viewer.Open(2);
    // The Yes is queued before Delete, which asks its question inside the call.
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(viewer.Delete(EventDeleteScope::Current));
    EXPECT_EQ(tracks.Items(2).Events.Count(), 2);
    EXPECT_EQ(viewer.Current(), 2);
    EXPECT_EQ(viewer.ReportLines(), ReportOf(2, 2));
    EXPECT_EQ(ui.messages.back().text, GMA().GetMessage("TimingResultViewerDlg", "DelCurRec"));
}

TEST_F(ResultViewerTest, DeletingAnOlderEventKeepsThePlace)
{
    AddEvents(2, 3);
    viewer.Open(2);
    viewer.First();
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(viewer.Delete(EventDeleteScope::Current));
    // Deleting event 1 shifts the later events down: the place stays 1, now holding the event
    // dated firstDay + 2, 739002.
    EXPECT_EQ(viewer.Current(), 1);
    EXPECT_EQ(tracks.Items(2).Events.Items(1).Date, 739002);
}

TEST_F(ResultViewerTest, DeletingEveryEventOfEveryTrackLeavesEventZero)
{
    AddEvents(1, 2);
    AddEvents(2, 3);
    viewer.Open(2);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(viewer.Delete(EventDeleteScope::AllTracks));
    EXPECT_EQ(tracks.Items(1).Events.Count(), 0);
    EXPECT_EQ(tracks.Items(2).Events.Count(), 0);
    // With every track empty the position drops to 0.
    EXPECT_EQ(viewer.Current(), 0);
    EXPECT_EQ(viewer.EntryText(), Entry(0, 0));
}

TEST_F(ResultViewerTest, DeletingATracksEventsLeavesTheOthers)
{
    AddEvents(1, 2);
    AddEvents(2, 3);
    viewer.Open(2);
    ui.Answer(ModalResult::Yes);
    // Track scope empties only the shown track 2.
    EXPECT_TRUE(viewer.Delete(EventDeleteScope::Track));
    EXPECT_EQ(tracks.Items(2).Events.Count(), 0);
    EXPECT_EQ(tracks.Items(1).Events.Count(), 2);
    EXPECT_EQ(viewer.Current(), 0);
}

TEST_F(ResultViewerTest, NoOrCancelDeletesNothing)
{
    AddEvents(2, 3);
    viewer.Open(2);
    // No is answered to each scope's question and Delete reports false; the events and position
    // stay as they were.
    for (int scope : {EventDeleteScope::Current, EventDeleteScope::Track, EventDeleteScope::AllTracks}) {
        ui.Answer(ModalResult::No);
        EXPECT_FALSE(viewer.Delete(scope));
    }
    EXPECT_FALSE(viewer.Delete(ModalResult::Cancel));
    EXPECT_EQ(tracks.Items(2).Events.Count(), 3);
    EXPECT_EQ(viewer.Current(), 3);
}

TEST_F(ResultViewerTest, TheReportHasTheTrackAndDateThenTheLines)
{
    TGenericReport report(ReportOutput::Printer, "");
    // The header starts with track and date joined by a space and a blank line, both in style 1,
    // then the event lines in style 0, with no columns.
    TTimingResultViewer::BuildReport(report, "Club", "Mon, 1.1.2024", {"line 1", "line 2"});
    EXPECT_EQ(report.Header, (std::vector<std::string>{"Club Mon, 1.1.2024", "", "line 1", "line 2"}));
    EXPECT_EQ(report.HeaderStyles, (std::vector<uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(report.ColumnCount(), 0);
}

TEST_F(ResultViewerTest, TheFullestEventFitsInAReport)
{
    TTimingEvent& e = tracks.Items(2).Events.AddEvent();
    e.Kind = kEventClubRace;
    // Every competitor slot up to kMaxEventCompetitors is filled, with each finish, best-lap and
    // best-average order set, to give the longest report.
    for (int i = 1; i <= kMaxEventCompetitors; ++i) {
        TTimingEventCompetitor* c = e.AddCompetitor();
        c->Material.Driver = 1;
        c->BestLap = 5000 + i;
        c->BestAverage = 5500 + i;
        c->Active = true;
        c->Result = i;
        e.FinishOrder[static_cast<size_t>(i - 1)] = static_cast<uint8_t>(i);
        e.BestLapOrder[static_cast<size_t>(i - 1)] = static_cast<uint8_t>(i);
        e.BestAverageOrder[static_cast<size_t>(i - 1)] = static_cast<uint8_t>(i);
    }
    viewer.Open(2);
    TGenericReport report(ReportOutput::Printer, "");
    TTimingResultViewer::BuildReport(report, "Club", "", viewer.ReportLines());
    // The header holds every report line plus the title and blank line, so none is dropped.
    EXPECT_EQ(report.Header.size(), viewer.ReportLines().size() + 2);
}

} // namespace TimingResultViewerTest
} // namespace kv::test
