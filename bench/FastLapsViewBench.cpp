// Filling the fast-lap list: 1500 records in all 21 columns, with speeds on
// a laid-out track (the lane lengths measured once per fill). Prints the
// best of several fills of the list's rows and cells, and with Qt the whole
// UPDATE of the viewer: rows, the table model reset and the columns fitted.
#include <cstdio>
#include <memory>

#include "BenchKinds.h"
#include "BenchTiming.h"
#include "app/ProgramLists.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MessageCatalogue.h"
#include "masterdata/MasterData.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/FastLapsView.h"

#ifdef KV_BENCH_WITH_QT
#include <QApplication>

#include "results/ui/FastLapsDialog.h"
#endif

using namespace kv;

namespace {

constexpr int kRuns = 5;
// Sixty pieces, of which places 3 and 4 of every five are curves (see the loop below), so the
// track has 24 curves and 36 straights.
constexpr int kPieces = 60;

// A track of straights and curves in the program's catalogue, with a full
// fast-lap table on lanes 1..4.
void BuildTrack()
{
    TEStyles().Clear();
    TEStyles().Add("Screen");
    TTrackSystem* sys = TrackSystems().AddSystem({"Bench", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    TrackSystems().AddSectionStyles();
    const TTrackSection* straight = bench::AddKind(*sys, 1, 0, 1, 200);
    const TTrackSection* curve = bench::AddKind(*sys, 3, 1, 6, 0);
    Tracks().Clear();
    // "Default" becomes track 1, so "Bench" is track 2, the number that view.SetTrack and the
    // dialog's preselection use further down.
    Tracks().AddTrack("Default", 2);
    TTrack* track = Tracks().AddTrack("Bench", 4);
    track->Layout.Lanes = 4;
    for (int i = 0; i < kPieces; ++i) {
        // For example, i = 3 and i = 4 give curves and i = 5 gives a straight again, as 5 % 5 = 0.
        const bool isCurve = i % 5 >= 3;
        track->Layout.AddSectionToTrack(1, sys->Id, 0, isCurve, false, false, false, false,
                                        (isCurve ? curve : straight)->Id);
    }
    for (const char* name : {"Anna", "Ben", "Carl"})
        Drivers().Add(name);
    for (int i = 0; i < kMaxFastLapRecords; ++i) {
        TFastLap r;
        // Every tenth record is an average over 20 laps and the rest are single laps with Laps
        // left at 0, so both kinds reach the list's cells.
        r.Type = i % 10 == 0 ? kFastLapAverage : kFastLapSingle;
        r.Laps = r.Type == kFastLapAverage ? 20 : 0;
        r.Mode = static_cast<uint8_t>(1 + i % 4);
        r.Date = 739000 + i % 30;
        // Times rise with i from 5000 to 5000 + kMaxFastLapRecords - 1, so no two records tie on
        // time.
        r.LapTime = 5000 + i;
        r.Material.Car = r.Material.Magnet = r.Material.Weight = r.Material.Voltage = r.Material.Tyre =
            r.Material.Controller = r.Material.Gear = 1;
        // Driver numbers cycle 1..3 to match the three drivers added above, and lanes cycle 1..4
        // to match Layout.Lanes.
        r.Material.Driver = static_cast<uint8_t>(1 + i % 3);
        r.Lane = static_cast<uint8_t>(1 + i % 4);
        r.SplitCount = 3;
        // Three rising splits, all below the smallest lap time of 5000, one for each of
        // SplitCount's three.
        r.Splits = {1200, 2600, 3900};
        track->FastLaps.Append(r);
    }
    track->FastLaps.Sort();
    // The column sequence is emptied, then every column from 1 to kFastLapColumnCount is appended,
    // so the view fills all of them; Cell(0, 20) below reads the last of the 21.
    FastLapTableSeq().ClearAll();
    for (uint8_t c = 1; c <= kFastLapColumnCount; ++c)
        FastLapTableSeq().Append(c);
}

} // namespace

int main(int argc, char** argv)
{
    kv::bench::MakeProgramGlobals();
#ifdef KV_BENCH_WITH_QT
    // Without a platform chosen, Qt is made to use the offscreen one, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    GMA().SetCurrentLanguage(1);
    ResetProgramLists();
    MasterData().AddDefaults();
    BuildTrack();

    TFastLapsView view(Tracks());
    view.SetTrack(2);
    TFastLapFilterInput input;
    // Best of kRuns fills; BestSeconds gives seconds, so the result is multiplied by 1e3 for
    // milliseconds.
    const double rowsMs = bench::BestSeconds(kRuns, [&] { view.Update(input); }) * 1e3;
    std::printf("fast-lap list, %d records x %d columns\n", view.RowCount(), static_cast<int>(view.Columns().size()));
    std::printf("  rows and cells (lane lengths measured): %8.2f ms\n", rowsMs);
    std::printf("  sample: %s | %s | %s\n", view.Cell(0, 0).c_str(), view.Cell(0, 3).c_str(),
                view.Cell(0, 20).c_str());
#ifdef KV_BENCH_WITH_QT
    TFastLapsDialog dialog;
    TFastLapsPreselection p;
    p.Track = 2;
    dialog.Init(p);
    dialog.show();
    // The first show's queued work is processed before timing, so it is not counted in the
    // updates.
    QApplication::processEvents();
    const double updateMs = bench::BestSeconds(kRuns, [&] {
        dialog.UpdateBtnClick();
        // Processing events inside the timed call brings the queued model reset, column fitting
        // and drawing into each measurement.
        QApplication::processEvents();
    }) * 1e3;
    std::printf("  UPDATE of the viewer (rows, model, columns fitted, drawn): %8.2f ms\n", updateMs);
#endif
    return 0;
}
