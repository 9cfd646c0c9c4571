/*
 * Tests batch export of track libraries and the track manager's report and filter against a small
 * catalogue. The fixture resets KVGlobals, loads the message texts the index and report print,
 * keeps the default track at index 1 and adds one system "M" with a single 345 mm straight. Track
 * then adds tracks of that many straights, so test tracks start at index 2. The export tests run
 * ExportTrackLibraries into a temporary folder and check the .KTL files, the picture callbacks,
 * the progress steps and the index text. The report and filter tests check FillTrackReport cells
 * and the indexes FilterTracks returns.
 */
#include "library/TrackLibraryBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/BBuffer.h"
#include "core/FileRead.h"
#include "core/KVGlobals.h"
#include "library/TrackFilter.h"
#include "library/TrackLibrary.h"
#include "library/TrackReport.h"
#include "core/GenericReport.h"
#include "model/LayoutMeasure.h"
#include "model/ModelFixture.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"

namespace kv {
namespace TrackLibraryBatchTest {

class TrackLibraryBatchTest : public test::ModelTest {
protected:
    TrackLibraryBatchTest() : tracks(&systems) {}
    void SetUp() override
    {
        ModelTest::SetUp();
        // KVGlobals is shared program state; resetting it here and in the destructor keeps lane
        // lengths or scale set by one test from reaching the next.
        KVGlobals() = TKVGlobals{};
        msgs.Set("ChampionshipsDlg", "Name", "Name");
        msgs.Set("Main", "NumLanes", "# of lanes");
        msgs.Set("Main", "SpaceNeeded", "Space needed");
        msgs.Set("Main", "Length", "Length");
        msgs.Set("Main", "Record", "Record");
        msgs.Set("Main", "NoLaptimes", "no laptimes");
        tracks.AddTrack("Default-Track", 2);
        m = systems.AddSystem({"M", 198, 99, 100, 795, 30.0f, 0, 139, 1, 24});
        // The straight's id is kept so Track can lay pieces of this kind.
        straight = AddKind(*m, SectionKind::Straight, 0, 1, 345, "S")->Id;
    }
    ~TrackLibraryBatchTest() override { KVGlobals() = TKVGlobals{}; }

    // Adds a two-lane track with the given number of M straights. Zero gives an empty layout,
    // which the index shows as 1.00m x 1.00m with length 0.00m.
    TTrack& Track(const std::string& name, int straights)
    {
        TTrack* t = tracks.AddTrack(name, 2);
        for (int i = 0; i < straights; ++i)
            t->Layout.AddSectionToTrack(1, m->Id, 0, false, false, false, false, false, straight);
        return *t;
    }

    TTrackSystems systems;
    TTracks tracks;
    TTrackSystem* m = nullptr;
    uint8_t straight = 0;
};

TEST_F(TrackLibraryBatchTest, ExportWritesEveryTrackItsPictureAndTheIndex)
{
    TTrack& oval = Track("Oval", 2);
    TFastLap lap;
    lap.LapTime = 65123;
    lap.Lane = 1;
    oval.FastLaps.Append(lap);
    Track("Club/Home 1.5", 0);
    // ".." has no usable file name (BatchFileName gives ""), so the export refuses it.
    Track("..", 1);
    const std::vector<uint8_t> club =
        test::Written([&](TBBuffer& b) { WriteTrackLibrary(b, tracks, systems, {3}, true); });  // gives no file name: refused, the others go on
    test::TempDir dir;
    TBatchExportOptions o;
    o.Folder = dir.Path();
    o.SavePictures = true;
    o.WriteIndex = true;
    o.Separator = 1;
    o.IndexFileName = "index.txt";
    std::vector<std::pair<int32_t, std::string>> pictures;
    int steps = 0;
    // The default track at index 1 gets no picture and no index line. Each of the three others
    // ticks progress once, the refused one included, so steps is 3 while TracksWritten is 2.
    const TBatchExportResult r = ExportTrackLibraries(
        o, tracks, systems, [&](int32_t i, const std::string& file) { pictures.emplace_back(i, file); },
        [&] { ++steps; });

    EXPECT_EQ(r.TracksWritten, 2);
    EXPECT_EQ(r.Refused, std::vector<std::string>{".."});
    EXPECT_EQ(steps, 3);
    const std::string folder = dir.Path() + "/";
    EXPECT_EQ(pictures, (std::vector<std::pair<int32_t, std::string>>{{2, folder + "Oval.jpg"},
                                                                      {3, folder + "Club_Home 1.5.jpg"}}));
    // The whole name is kept, ".KTL" only appended.
    EXPECT_EQ(ReadFileBytes(folder + "Club_Home 1.5.KTL"), club);
    EXPECT_TRUE(std::filesystem::exists(folder + "Oval.KTL"));

    const std::vector<uint8_t> index = ReadFileBytes(folder + "index.txt");
    // The index keeps the raw name "Club/Home 1.5"; only its file name swaps "/" for "_". Oval's
    // length is 2 x 345 = 690 mm, shown as 0.69m, and its space is 690 x 198 mm, shown as 0.69m x
    // 0.20m. The lap time 65123 prints as 1:05:123.
    const std::string expected = "Name;# of lanes;Space needed;Length;Record\r\n"
                                 "Oval;2;0.69m x 0.20m;0.69m;1:05:123\r\n"
                                 "Club/Home 1.5;2;1.00m x 1.00m;0.00m;no laptimes\r\n";
    EXPECT_EQ(std::string(index.begin(), index.end()), expected);
}

TEST_F(TrackLibraryBatchTest, TheIndexGivesTheSpaceTheTrackManagerShowsNotThePicturesBox)
{
    TTrack& oval = Track("Oval", 2);
    // An annotation far out and a room widen the picture, not the space.
    oval.Annotations.Add("Arial", "far", 10, false, false, false, 0xFFFFFF, 0, 9000, 7000);
    oval.FloorPlan.AddPolygon(0).MoveBy(-4000, -3000);
    test::TempDir dir;
    TBatchExportOptions o;
    o.Folder = dir.Path();
    o.WriteIndex = true;
    o.IndexFileName = "index.txt";
    // Separator is left at its default, the tab that the search below looks for. No picture or
    // progress callbacks are given.
    ExportTrackLibraries(o, tracks, systems, {});
    const std::vector<uint8_t> index = ReadFileBytes(dir.Path() + "/index.txt");
    const std::string text(index.begin(), index.end());
    // Two 345 mm straights on a 198 mm wide track, as the track manager
    // shows it; the track keeps the space measured, which the track
    // manager shows and filters by.
    EXPECT_NE(text.find("\r\nOval\t2\t0.69m x 0.20m\t"), std::string::npos) << text;
    // 690 is the two 345 mm straights and 198 is M's width. The annotation and the floor-plan room
    // do not enlarge these values.
    EXPECT_EQ(oval.Layout.SpaceWidth, 690);
    EXPECT_EQ(oval.Layout.SpaceHeight, 198);
}

TEST_F(TrackLibraryBatchTest, SeparatorsAndIndexNames)
{
    EXPECT_EQ(IndexSeparator(0), "\t");
    EXPECT_EQ(IndexSeparator(1), ";");
    EXPECT_EQ(IndexSeparator(2), " ");
    // Both "/" and "\" become "_". The dot inside the name is kept and ".KTL" is appended after
    // it.
    EXPECT_EQ(BatchFileName("a/b\\c.d", ".KTL"), "a_b_c.d.KTL");
    for (const char* bad : {"", ".", "..", "/"})
        EXPECT_EQ(BatchFileName(bad, ".KTL"), bad == std::string("/") ? "_.KTL" : "") << bad;
}

// A tab in a name (read from an older data file or library) would end
// the name's field and shift the line's columns.
TEST_F(TrackLibraryBatchTest, AnIndexLineKeepsItsFieldsWhateverTheName)
{
    // The track lands at index 2.
    Track("Club\tRing\r\n", 1);
    const TLayoutMeasure measure = MeasureLayout(tracks.Items(2).Layout, systems, TMeasureOptions{});
    for (int separator : {0, 1}) {
        // The tab, CR and LF are dropped from the name field, leaving "ClubRing".
        const std::string line = BatchIndexLine(tracks.Items(2), measure, IndexSeparator(separator));
        EXPECT_EQ(line.substr(0, line.find(IndexSeparator(separator))), "ClubRing") << separator;
        // Five fields (name, lanes, space, length, record) mean exactly four separators.
        EXPECT_EQ(std::count(line.begin(), line.end(), IndexSeparator(separator)[0]), 4) << separator;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << separator;
    }
}

// ---- the manager's report -------------------------------------------------------

TEST_F(TrackLibraryBatchTest, ReportHasEighteenColumnsAndTheDefaultTrack)
{
    msgs.Set("FastLapsDlg", "Unknown", "n/a");
    msgs.Set("EditTrackDlg", "Lane", "Lane");
    // The timing options' first lane length of 12340 mm becomes 12.34m in the default track's row.
    // The drawn track instead shows its own measured 0.69m.
    KVGlobals().LaneLengths[0] = 12340;
    TTrack& oval = Track("Oval", 2);
    // These stored values are overwritten by the report's measurement, as the checks below show.
    oval.Layout.SpaceWidth = 1500;
    oval.Layout.SpaceHeight = 900;
    oval.Category = "Club";
    oval.Remark = "note";
    TGenericReport report(ReportOutput::Printer, "");
    FillTrackReport(report, tracks, systems);
    // Columns are numbered from 1: 1 is the name, 3 is lane 1, 16 is the space, 17 the category
    // and 18 the remark. Rows follow track order, with the default track first.
    ASSERT_EQ(report.ColumnCount(), kTrackReportColumns);
    ASSERT_EQ(report.RowCount(), 2);
    EXPECT_EQ(report.Column(3).Title, "Lane1 [m]");
    EXPECT_EQ(report.Column(1).CellText(1), "Default-Track");
    EXPECT_EQ(report.Column(3).CellText(1), "12.34m");  // the timing options' lane length
    EXPECT_EQ(report.Column(16).CellText(1), "n/a");
    EXPECT_EQ(report.Column(1).CellText(2), "Oval");
    EXPECT_EQ(report.Column(3).CellText(2), "0.69m");  // drawn
    EXPECT_EQ(report.Column(5).CellText(2), "0.00m");  // beyond its two lanes
    EXPECT_EQ(report.Column(16).CellText(2), "0.69m x 0.20m");  // the drawing computed the space
    // ... which the track keeps, for the track manager's filter.
    EXPECT_EQ(oval.Layout.SpaceWidth, 690);
    EXPECT_EQ(oval.Layout.SpaceHeight, 198);
    EXPECT_EQ(report.Column(17).CellText(2), "Club");
    EXPECT_EQ(report.Column(18).CellText(2), "note");
}

// ---- the manager's filter ---------------------------------------------------------

class TrackFilterTest : public TrackLibraryBatchTest {
protected:
    // The stored space and lane count are set directly, so the filter works on these values and
    // not on the single straight's measured size.
    TTrack& Sized(const std::string& name, int32_t w, int32_t h, uint8_t lanes = 2, const std::string& category = {})
    {
        TTrack& t = Track(name, 1);
        t.Layout.SpaceWidth = w;
        t.Layout.SpaceHeight = h;
        t.Layout.Lanes = lanes;
        t.Category = category;
        return t;
    }
};

TEST_F(TrackFilterTest, SpaceFilterTakesTheRoomTurned)
{
    Sized("fits", 2500, 1800);
    Sized("turned", 1800, 2500);
    Sized("too wide", 3200, 1500);
    TTrackFilter f;
    f.On = true;
    f.BySpace = true;
    f.SpaceWidthText = FilterSpaceText(kDefaultFilterSpaceWidth);
    f.SpaceHeightText = FilterSpaceText(kDefaultFilterSpaceHeight);
    EXPECT_EQ(f.SpaceWidthText, "3.00");
    // Against 3.00 m by the default height, "turned" (1800 x 2500) passes because the room may be
    // turned. "too wide" (3200 wide) fails both ways. The default track is in none of these lists.
    EXPECT_EQ(FilterTracks(tracks, f), (std::vector<int32_t>{2, 3}));
    // Text that does not parse as a number turns the space filter off rather than rejecting every
    // track.
    f.SpaceHeightText = "two";  // no number: the space filter is off
    EXPECT_EQ(FilterTracks(tracks, f), (std::vector<int32_t>{2, 3, 4}));
    f.SpaceHeightText = "2.00";
    f.On = false;  // the master switch lists everything
    EXPECT_EQ(FilterTracks(tracks, f), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(TrackFilterTest, LanesSystemAndCategory)
{
    Sized("two", 1, 1, 2, "Club");
    Sized("four", 1, 1, 4, "club");
    // This track starts with no straights; its only piece is one straight of system O, added
    // below.
    TTrack& other = Track("other system", 0);
    TTrackSystem* o = systems.AddSystem({"O", 100, 50, 20, 600, 30.0f, 0, 1, 0, 24});
    other.Layout.AddSectionToTrack(1, o->Id, 0, false, false, false, false, false,
                                   AddKind(*o, SectionKind::Straight, 0, 1, 100, "S")->Id);
    TTrackFilter f;
    f.On = true;
    f.ByLanes = true;
    // LanesIndex 1 leaves only "four", the 4-lane track at index 3.
    f.LanesIndex = 1;
    EXPECT_EQ(FilterTracks(tracks, f), std::vector<int32_t>{3});
    f.ByLanes = false;
    f.BySystem = true;
    f.SystemId = o->Id;
    EXPECT_EQ(FilterTracks(tracks, f), std::vector<int32_t>{4});
    // -1 matches no system, so the system filter passes all three tracks.
    f.SystemId = -1;  // none chosen
    EXPECT_EQ(FilterTracks(tracks, f).size(), 3u);
    f.BySystem = false;
    f.ByCategory = true;
    f.Category = "Club";  // exact, case-sensitive
    // "four" has category "club", so the lowercase spelling does not match.
    EXPECT_EQ(FilterTracks(tracks, f), std::vector<int32_t>{2});
}

} // namespace TrackLibraryBatchTest
} // namespace kv
