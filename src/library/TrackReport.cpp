/*
 * Fills a generic report with one row per track, track 1 included. The columns are declared first,
 * and each row must then add its cells in the same order, one cell per column. Every track but
 * track 1 is measured here, and KeepSpace stores that space on the track, so filling the report
 * both reads and updates the tracks.
 */
#include "library/TrackReport.h"

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "model/Tracks.h"
#include "model/LayoutMeasure.h"

namespace kv {

namespace {

constexpr uint8_t kTitleStyle = 1;
constexpr uint8_t kHeaderStyle = 1;

} // namespace

void FillTrackReport(TGenericReport& report, TTracks& tracks, const TTrackSystems& catalogue)
{
    const TGMA& g = GMA();
    report.AddHeaderLine(g.GetMessage("EditTrackDlg", "Tracks"), kHeaderStyle);
    report.AddHeaderLine("", kHeaderStyle);
    // Integer columns are right-aligned and text columns left-aligned; all use the plain format.
    const auto column = [&report](uint8_t kind, const std::string& title) {
        report.AddColumn(kind, title, kTitleStyle,
                         kind == ReportColumnKind::Integer ? ReportAlign::Right : ReportAlign::Left,
                         ReportFormat::Plain);
    };
    column(ReportColumnKind::Text, g.GetMessage("ChampionshipsDlg", "Name"));
    column(ReportColumnKind::Text, g.GetMessage("EditTrackDlg", "Lanes"));
    // One column per lane up to kLaneCount, titled with the Lane message, the lane number and the
    // length unit in brackets.
    for (int lane = 1; lane <= kLaneCount; ++lane)
        column(ReportColumnKind::Text,
               g.GetMessage("EditTrackDlg", "Lane") + std::to_string(lane) + " [" + g.LengthUnitText() + "]");
    column(ReportColumnKind::Integer, g.GetMessage("EditTrackDlg", "LapRecordMS"));
    column(ReportColumnKind::Integer, g.GetMessage("EditTrackDlg", "BestAvgMS"));
    column(ReportColumnKind::Integer, g.GetMessage("EditTrackDlg", "FastestLaps"));
    column(ReportColumnKind::Integer, g.GetMessage("EditTrackDlg", "LapTables"));
    column(ReportColumnKind::Integer, g.GetMessage("EditTrackDlg", "Results"));
    column(ReportColumnKind::Text, g.GetMessage("Main", "SpaceNeeded"));
    column(ReportColumnKind::Text, g.GetMessage("EditTrackDlg", "Category"));
    column(ReportColumnKind::Text, g.GetMessage("ManagePartsDlg", "Note"));

    for (int32_t i = 1; i <= tracks.Count(); ++i) {
        TTrack& t = tracks.Items(i);
        report.AddStringCell(t.Name);
        report.AddStringCell(std::to_string(t.Layout.Lanes));
        // Track 1 runs on the timing options' lengths; every other row
        // shows its layout as measured now, lengths and space alike, and
        // the track keeps that space.
        TLaneLengths lengths = KVGlobals().LaneLengths;
        // Track 1 is not measured; its row keeps the timing options' lengths and shows the Unknown
        // message as its space.
        if (i != 1) {
            const TLayoutMeasure measure = MeasureLayout(t.Layout, catalogue, MeasureOptionsOf(KVGlobals()));
            KeepSpace(t.Layout, measure);
            lengths = RoundedLaneLengths(measure.Extent.LaneLengths);
            // Lanes the track doesn't have show 0: for a 4-lane track, indexes 4 and up (lanes 5
            // onward) are cleared.
            for (int k = t.Layout.Lanes; k < kLaneCount; ++k)
                lengths[static_cast<size_t>(k)] = 0;
        }
        // One cell per entry of the lane lengths, matching the lane columns declared above.
        for (int32_t length : lengths)
            report.AddStringCell(g.LengthToText(length));
        report.AddIntegerCell(t.FastLaps.GetBestLapTime());
        report.AddIntegerCell(t.FastLaps.GetBestAverageTime());
        report.AddIntegerCell(t.FastLaps.Count());
        report.AddIntegerCell(t.LapTables.StoredCount());
        report.AddIntegerCell(t.Events.Count());
        // The space comes from the layout, which KeepSpace has just set for every track but track
        // 1.
        report.AddStringCell(i == 1 ? g.GetMessage("FastLapsDlg", "Unknown")
                                    : g.LengthToText(t.Layout.SpaceWidth) + " x " + g.LengthToText(t.Layout.SpaceHeight));
        report.AddStringCell(t.Category);
        report.AddStringCell(t.Remark);
    }
}

} // namespace kv
