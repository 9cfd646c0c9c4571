// The lap-table viewer's rules, its save and info dialogs' values, the
// table page and the report, on a track's lap tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GenericReport.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/LapTableFixture.h"
#include "results/LapTableReport.h"
#include "results/LapTableViewer.h"
#include "results/ResultsFixture.h"

namespace kv::test {
namespace LapTableViewerTest {

// Every test runs against the shared track list from Tracks() and the viewer built on it; the base
// fixture also supplies the scripted dialog answers (ui) and the messages shown so far (Shown()).
class LapTableViewer : public ResultsTest {
protected:
    // Two tracks are added and the second is chosen, so the tests work on Items(2) while Items(1)
    // stays available as a track that is not on display.
    LapTableViewer()
    {
        Tracks().Clear();
        EXPECT_NE(Tracks().AddTrack("Default track", 2), nullptr);
        EXPECT_NE(Tracks().AddTrack("Club track", 4), nullptr);
        // viewer is a member and is built before this body runs, so ChooseTrack can be called
        // here.
        viewer.ChooseTrack(2);
    }
    // The track list outlives the fixture, so it is emptied again so that no tables carry over
    // into the next test.
    ~LapTableViewer() override { Tracks().Clear(); }
    TLapTables& Tables() { return Tracks().Items(2).LapTables; }
    std::vector<std::string> StoredDrivers()
    {
        std::vector<std::string> names;
        // Stored and shown tables are indexed from 1 up to and including their count.
        for (int32_t i = 1; i <= Tables().StoredCount(); ++i)
            names.push_back(Tables().Stored(i).Driver);
        return names;
    }
    std::vector<std::string> ShownDrivers()
    {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= Tables().ShownCount(); ++i)
            names.push_back(Tables().Shown(i).Driver);
        return names;
    }
    TLapTableViewer viewer{Tracks()};
};

TEST_F(LapTableViewer, ControlsFollowTheChosenTableAndTheTableCounts)
{
    // Baseline with every control off except Legend. With no tables, the Diagram page shows only
    // Legend, and the Table page hides even that.
    TLapTableControls none;
    none.Legend = true;
    EXPECT_EQ(viewer.Controls(TLapTablePage::Diagram), none);
    EXPECT_FALSE(viewer.Controls(TLapTablePage::Table).Legend);

    AddStoredTable(Tables(), "Stored", {5000});
    // The track is chosen again after each change to the tables, so the viewer picks up the new
    // counts.
    viewer.ChooseTrack(2);
    TLapTableControls stored = none;
    stored.Add = stored.Delete = true;
    EXPECT_EQ(viewer.Controls(TLapTablePage::HeadToHead), stored);

    AddShownTable(Tables(), "Anna", 1, {5000});
    viewer.ChooseTrack(2);
    EXPECT_EQ(viewer.Chosen(), 1);
    TLapTableControls shown = stored;
    shown.TableChoice = shown.Remove = shown.Info = shown.Report = shown.Save = true;
    EXPECT_EQ(viewer.Controls(TLapTablePage::HeadToHead), shown);
    Tables().StoreShown(1);
    // Storing the only shown table leaves nothing unsaved, so Save turns off while the other
    // controls stay on.
    shown.Save = false;
    EXPECT_EQ(viewer.Controls(TLapTablePage::HeadToHead), shown);

    // One table is already shown, so counting from 2 fills the viewer to kMaxShownLapTables, and
    // at that count Add goes off.
    for (int i = 2; i <= kMaxShownLapTables; ++i)
        AddShownTable(Tables(), "Driver", 2, {5000});
    EXPECT_FALSE(viewer.Controls(TLapTablePage::Table).Add) << "ten shown tables";
}

TEST_F(LapTableViewer, RemovingAnUnsavedTableAsksFirst)
{
    AddShownTable(Tables(), "Anna", 1, {5000});
    AddShownTable(Tables(), "Ben", 2, {5000});
    AddShownTable(Tables(), "Cleo", 3, {5000});
    // Only Cleo at position 3 is saved; Ben at position 2 is the unsaved table chosen next.
    Tables().StoreShown(3);
    viewer.ChooseTrack(2);
    viewer.Choose(2);
    // Answering No keeps Ben, but the question is still put exactly once.
    ui.Answer(ModalResult::No);
    EXPECT_FALSE(viewer.RemoveChosen());
    EXPECT_EQ(Shown(), (std::vector<std::string>{GMA().GetMessage("LapTableDlg", "TableNotSaved")}));
    EXPECT_EQ(ShownDrivers(), (std::vector<std::string>{"Anna", "Ben", "Cleo"}));
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(viewer.RemoveChosen());
    EXPECT_EQ(ShownDrivers(), (std::vector<std::string>{"Anna", "Cleo"}));
    // After Ben goes, position 2 now holds Cleo, so the choice keeps its number.
    EXPECT_EQ(viewer.Chosen(), 2) << "the same position again";
    // A saved table goes without a question; the last one is chosen next.
    ui.Clear();
    // Cleo is saved, so she is removed without a message. Only Anna is left, so the choice falls
    // back to 1.
    EXPECT_TRUE(viewer.RemoveChosen());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(viewer.Chosen(), 1);
    EXPECT_EQ(ShownDrivers(), (std::vector<std::string>{"Anna"}));
}

TEST_F(LapTableViewer, DeleteAsksAboutEachSelectedTableAndDeletesExactlyTheConfirmedOnes)
{
    for (const char* name : {"T1", "T2", "T3", "T4", "T5"})
        AddStoredTable(Tables(), name, {5000});
    viewer.ChooseTrack(2);
    // The queued answers are used up in order, one for each selected table: T1 Yes, T2 No, T4 Yes,
    // T5 Yes. That gives three deletions and four questions, and T3 survives because it was never
    // selected.
    ui.Answer(ModalResult::Yes);
    ui.Answer(ModalResult::No);
    ui.Answer(ModalResult::Yes);
    ui.Answer(ModalResult::Yes);
    EXPECT_EQ(viewer.DeleteStored({1, 2, 4, 5}), 3);
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(StoredDrivers(), (std::vector<std::string>{"T2", "T3"}));
}

TEST_F(LapTableViewer, AddShowsTheSelectedStoredTablesAsSavedWhileFewerThanTenAreShown)
{
    for (int i = 1; i <= 4; ++i)
        AddStoredTable(Tables(), "S" + std::to_string(i), {5000});
    for (int i = 1; i <= 8; ++i)
        AddShownTable(Tables(), "Shown", 1, {5000});
    viewer.ChooseTrack(2);
    // With 8 shown there is room for only two more, taken in selection order: S4, then S1. S2 is
    // dropped, and the stored tables stay as they are.
    viewer.ShowStored({4, 1, 2});
    ASSERT_EQ(Tables().ShownCount(), 10);
    EXPECT_EQ(Tables().Shown(9).Driver, "S4");
    EXPECT_EQ(Tables().Shown(10).Driver, "S1");
    EXPECT_TRUE(Tables().Shown(10).Saved);
    EXPECT_EQ(Tables().StoredCount(), 4);
}

TEST_F(LapTableViewer, CloseTakesEveryShownTableOffWithoutAsking)
{
    AddShownTable(Tables(), "Unsaved", 1, {5000});
    AddShownTable(Tables(), "Saved", 2, {5000});
    Tables().StoreShown(2);
    AddShownTable(Tracks().Items(1).LapTables, "Other track", 1, {5000});
    viewer.ChooseTrack(2);
    // Both the unsaved and the saved table leave the display with no question. The saved one stays
    // stored, and track 1's shown table is untouched.
    viewer.Close();
    EXPECT_EQ(Tables().ShownCount(), 0);
    EXPECT_EQ(Tables().StoredCount(), 1);
    EXPECT_EQ(Tracks().Items(1).LapTables.ShownCount(), 1) << "only the track on display";
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LapTableViewer, SaveDialogOffersTheUnsavedTablesInPositionOrder)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        AddShownTable(Tables(), name, 1, {5000});
    // With B (2) and D (4) saved, the unsaved positions 1, 3 and 5 fill the first three pairs,
    // enabled and checked. The remaining pairs are disabled and read "---".
    Tables().StoreShown(2);
    Tables().StoreShown(4);
    TLapTableSaver saver(Tables());
    const auto& pairs = saver.Pairs();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(pairs[k].Enabled);
        EXPECT_TRUE(pairs[k].Checked);
    }
    EXPECT_EQ(pairs[0].Position, 1);
    EXPECT_EQ(pairs[1].Position, 3);
    EXPECT_EQ(pairs[2].Position, 5);
    EXPECT_EQ(pairs[1].Caption, Tables().Shown(3).GetCaption());
    for (size_t k = 3; k < pairs.size(); ++k) {
        EXPECT_FALSE(pairs[k].Enabled);
        EXPECT_EQ(pairs[k].Caption, "---");
    }
    // Pair indices here start at 1, so this unchecks pairs[1], which is C at position 3. Only A
    // and E are then appended to the stored list after B and D.
    saver.SetChecked(2, false);
    saver.Save();
    EXPECT_EQ(StoredDrivers(), (std::vector<std::string>{"B", "D", "A", "E"}));
    // pairs refers to the saver's own list, which Save rebuilds. Only C is still unsaved, so it
    // moves to the first pair and the second pair is disabled.
    EXPECT_TRUE(pairs[0].Enabled);
    EXPECT_EQ(pairs[0].Position, 3) << "the saved ones dropped out";
    EXPECT_FALSE(pairs[1].Enabled);
}

TEST_F(LapTableViewer, SaveDialogListsAllTenUnsavedTables)
{
    for (int i = 1; i <= kMaxShownLapTables; ++i)
        AddShownTable(Tables(), "D" + std::to_string(i), 1, {5000});
    TLapTableSaver saver(Tables());
    // With ten unsaved tables, every pair is used, and the tenth pair holds position 10.
    EXPECT_EQ(saver.Pairs()[9].Position, 10);
    saver.Save();
    EXPECT_EQ(Tables().StoredCount(), 10);
    EXPECT_FALSE(Tables().HasUnsavedShown());
}

TEST_F(LapTableViewer, SaveKeepsTheStoredTablesBelowThreeHundred)
{
    for (int i = 0; i < 298; ++i)
        AddStoredTable(Tables(), "S", {});
    AddShownTable(Tables(), "A", 1, {5000});
    AddShownTable(Tables(), "B", 2, {5000});
    TLapTableSaver saver(Tables());
    // The stored count after saving must stay under 300, and at least one table must be checked.
    // 298 + 2 = 300 fails, 298 + 1 = 299 passes, and 298 + 0 fails because nothing is checked.
    EXPECT_FALSE(saver.CanSave()) << "298 + 2";
    saver.SetChecked(1, false);
    EXPECT_TRUE(saver.CanSave()) << "298 + 1";
    saver.SetChecked(2, false);
    EXPECT_FALSE(saver.CanSave()) << "nothing checked";
}

TEST_F(LapTableViewer, InfoShowsTheSetUpAndStatisticsOfATable)
{
    TLapTable* t = AddShownTable(Tables(), "Anna", 3, {5123, 4999, 6001});
    t->Mode = 2;
    // Lap times are formatted as m:ss:mmm. Best is 4999 and worst is 6001. The average is (5123 +
    // 4999 + 6001) / 3 = 5374.33, which is shown as 0:05:374.
    const TLapTableInfo info = LapTableInfo(*t);
    EXPECT_EQ(info.Date, "Sat, 8.6.2024");
    EXPECT_EQ(info.Time, "14:05");
    EXPECT_EQ(info.Mode, "Elimination Race");
    EXPECT_EQ(info.Saved, "No");
    EXPECT_EQ(info.Laps, "3");
    EXPECT_EQ(info.BestLap, "0:04:999");
    EXPECT_EQ(info.WorstLap, "0:06:001");
    EXPECT_EQ(info.AverageLap, "0:05:374");
    EXPECT_EQ(info.Lane, "3");
    EXPECT_EQ(info.Material[0], "Anna");
    EXPECT_EQ(info.Material[5], "Ortmann Moosgummi");

    TLapTable* empty = AddShownTable(Tables(), "Ben", 1, {});
    // 9 h 7 min in milliseconds is 32820000. It is shown as 9:07, with the hour unpadded. With no
    // laps, the three lap statistics read "---".
    empty->Time = 9 * 3600000 + 7 * 60000;
    const TLapTableInfo none = LapTableInfo(*empty);
    EXPECT_EQ(none.Time, "9:07");
    EXPECT_EQ(none.Laps, "0");
    EXPECT_EQ(none.BestLap, "---");
    EXPECT_EQ(none.WorstLap, "---");
    EXPECT_EQ(none.AverageLap, "---");
}

TEST_F(LapTableViewer, InfoShowsTheMaterialKindsInUse)
{
    TBasicDataUsage& usage = BasicDataUsage();
    // The usage flags are global, so they are copied first and put back at the end. EXPECT_EQ does
    // not return early, so the restore still runs when the check fails.
    const TBasicDataUsage kept = usage;
    usage = TBasicDataUsage{};
    usage.MagnetsUsed = true;
    usage.GearsUsed = true;
    // With only magnets and gears marked as used, the first three and the last of the eight
    // material entries are shown.
    EXPECT_EQ(LapTableInfoMaterialShown(), (std::array<bool, 8>{true, true, true, false, false, false, false, true}));
    usage = kept;
}

TEST_F(LapTableViewer, TablePageCellsShowLapsWithTheirSectorTimes)
{
    TLapTable* plain = AddShownTable(Tables(), "Anna", 1, {5123, 4999}, 1500);
    TLapTable* sectors = AddShownTable(Tables(), "Ben", 2, {5123}, 0);
    sectors->SetExtraCount(3);
    sectors->AddExtra(1, 1500);
    sectors->AddExtra(2, 2000);
    sectors->AddExtra(3, 1623);
    const TLapTableList shown = ShownTables(Tables());
    // The rows are one start row plus the longest lap count, 1 + 2 = 3. Row 0 is "Start", and row
    // r carries lap number r.
    EXPECT_EQ(LapTablePageRowCount(shown), 3);
    EXPECT_EQ(LapTableRowCaption(0), "Start");
    EXPECT_EQ(LapTableRowCaption(2), "2");
    EXPECT_EQ(LapTableCellText(*plain, 0), "0:01:500");
    EXPECT_EQ(LapTableCellText(*plain, 2), "0:04:999");
    // Sector times follow the lap in parentheses, separated by "/". Here 1500 + 2000 + 1623 add up
    // to the lap's 5123. Ben has a single lap, so his row 2 is empty.
    EXPECT_EQ(LapTableCellText(*sectors, 1), "0:05:123 (0:01:500/0:02:000/0:01:623)");
    EXPECT_EQ(LapTableCellText(*sectors, 2), "");
}

TEST_F(LapTableViewer, ReportHasTwoColumnsPerTableWithTheMillisecondsReadBack)
{
    AddShownTable(Tables(), "Anna", 1, {5123, 4999}, 1500);
    TLapTable* sectors = AddShownTable(Tables(), "Ben", 2, {65123}, 0);
    sectors->SetExtraCount(1);
    sectors->AddExtra(1, 1500);
    const TLapTableList shown = ShownTables(Tables());
    TGenericReport report(ReportOutput::Printer, "");
    TLapTableReportPictures pictures{TPixelImage(30, 20), TPixelImage(30, 20), TPixelImage(10, 10)};
    BuildLapTableReport(report, shown, "Club track", std::move(pictures));

    EXPECT_EQ(report.Header, (std::vector<std::string>{"Lap Table for Track Club track", ""}));
    EXPECT_EQ(report.HeaderStyles, (std::vector<uint8_t>{ReportStyle::Bold, ReportStyle::Bold}));
    // One "Lap" column plus two per table gives 1 + 2 × 2 = 5 columns. A table's second column is
    // titled with its caption plus "[ms]".
    ASSERT_EQ(report.ColumnCount(), 5);
    const std::string anna = shown[0]->GetCaption();
    EXPECT_EQ(report.Column(1).Title, "Lap");
    EXPECT_EQ(report.Column(2).Title, anna);
    EXPECT_EQ(report.Column(3).Title, anna + "[ms]");
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(report.Column(c).Kind, ReportColumnKind::Text);
        EXPECT_EQ(report.Column(c).Alignment, ReportAlign::Right);
        EXPECT_EQ(report.Column(c).TitleStyle, 0);
    }
    ASSERT_EQ(report.RowCount(), 3);
    // The [ms] columns hold the raw milliseconds without sector times. Ben's 65123 reads as
    // 1:05:123, and his start of 0 reads as 0:00:000 and 0.
    const std::vector<std::vector<std::string>> rows{
        {"Start", "0:01:500", "1500", "0:00:000", "0"},
        {"1", "0:05:123", "5123", "1:05:123 (0:01:500)", "65123"},
        {"2", "0:04:999", "4999", "", ""},
    };
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(report.Column(c).CellText(r), rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)])
                << "row " << r << " column " << c;
    // The pictures handed in come back as the report's three graphics in this order, keeping their
    // pixel sizes.
    EXPECT_EQ(report.GraphicCaptions, (std::vector<std::string>{"Diagram", "Head to Head", "Legend"}));
    EXPECT_EQ(report.Graphics[0].Width(), 30);
}

TEST_F(LapTableViewer, ReportPicturesArePageSizedLessTheBorderAndAlwaysLandscape)
{
    struct Case {
        int32_t width, height;
        bool landscape;
        double border;
        TPictureSize size;
    };
    // The border is taken off both sides, so each side is scaled by 1 − 2 × border. For example,
    // 3508 × 0.6 = 2104.8, which rounds to 2105. A portrait page has its sides swapped first, so
    // it gives the same size.
    const Case cases[] = {
        {3508, 2480, true, 0.2, {2105, 1488}},
        {2480, 3508, false, 0.2, {2105, 1488}},
        {1000, 500, true, 0.1, {800, 400}},
        {1001, 501, true, 0.25, {500, 250}},   // 500.5 and 250.5 rounded half to even
        {100, 50, true, 0.0, {100, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LapTableReportPictureSize(c.width, c.height, c.landscape, c.border), c.size)
            << c.width << " x " << c.height;
}

} // namespace LapTableViewerTest
} // namespace kv::test
