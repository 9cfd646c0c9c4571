// Ten lap tables of 15000 laps each in the lap-table viewer: how long the
// table page (an item model, cell texts made on demand) and both charts
// take to build on screen, and the three page-sized report pictures.
#include <QApplication>
#include <QTabWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/ui/PainterCanvas.h"
#include "model/ModelLists.h"
#include "model/Tracks.h"
#include "results/LapTableCharts.h"
#include "results/ui/ChartImage.h"
#include "results/ui/LapTableDialog.h"

using namespace kv;

namespace {

constexpr int kTables = 10;
constexpr int32_t kLaps = 15000;
constexpr int kRuns = 3;
// An A4 page at 300 dpi less the report border, across.
constexpr int kPictureWidth = 2105;
constexpr int kPictureHeight = 1488;

void FillTables(TLapTables& tables)
{
    // A fixed seed for a linear congruential step, so every run fills the same laps.
    uint32_t seed = 12345;
    for (int t = 1; t <= kTables; ++t) {
        // The value (t - 1) % 8 + 1 cycles 1..8, so tables 9 and 10 get 1 and 2 again.
        TLapTable* table = tables.AddShown(739045, 50730000, "12.0", "Car", "Driver " + std::to_string(t), "", "", "",
                                           "", "", static_cast<uint8_t>((t - 1) % 8 + 1), 0, 0);
        table->SetExtraCount(3);
        for (int32_t k = 0; k < kLaps; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The bits above the lowest eight, taken modulo 1500, give lap times from 4500 to
            // 5999.
            const int32_t lap = 4500 + static_cast<int32_t>((seed >> 8) % 1500);
            table->AddLap(lap);
            // The three sector times always add up to the lap: a lap of 5000 gives 1666, 1666 and
            // 5000 - 3332 = 1668.
            table->AddExtra(1, lap / 3);
            table->AddExtra(2, lap / 3);
            table->AddExtra(3, lap - 2 * (lap / 3));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    kv::bench::MakeProgramGlobals();
    // Without a platform chosen, Qt is made to use the offscreen one, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetModelLists();
    Tracks().Clear();
    Tracks().AddTrack("Bench track", 8);
    FillTables(Tracks().Items(1).LapTables);

    TLapTableDialog dlg;
    // Track 1 is the only track, the one FillTables filled.
    dlg.Init(1);
    dlg.resize(1280, 800);
    dlg.show();
    // The dialog's first build happens here, outside any timing.
    QApplication::processEvents();

    std::printf("lap-table viewer, %d tables of %d laps with 3 sector times each\n", kTables, kLaps);
    const char* pages[] = {"table page", "diagram", "head to head"};
    for (int page : {0, 1, 2}) {
        double best = 1e30;
        for (int r = 0; r < kRuns; ++r) {
            // From another page, so that the page is built anew.
            dlg.PageControl1->setCurrentIndex(page == 0 ? 1 : 0);
            // Only the switch onto the page is timed, and the best of kRuns is kept.
            best = std::min(best, bench::TimeSeconds([&] { dlg.PageControl1->setCurrentIndex(page); }));
        }
        std::printf("  %-13s built on screen:                       %8.1f ms\n", pages[page], best * 1e3);
    }

    // Tables, colours and frame are made once, outside the timings that use them.
    const TLapTableList tables = ShownTables(Tracks().Items(1).LapTables);
    const std::vector<TColor> colours = LapTableColors(tables);
    const TChartFrame frame = ChartFrame(kPictureWidth, kPictureHeight);
    // The plots are built and thrown away, so this measures the chart geometry without any
    // drawing.
    const double geometry = bench::BestSeconds(kRuns, [&] {
        (void)DiagramPlot(tables, frame);
        (void)HeadToHeadPlot(tables, frame);
    });
    std::printf("  geometry of both charts, page-sized:                  %8.1f ms\n", geometry * 1e3);
    const double report = bench::BestSeconds(kRuns, [&] {
        // The diagram first, then the head-to-head chart, each drawn on its own picture and
        // converted.
        for (bool h2h : {false, true})
            (void)ToPixelImage(RenderOnImage(kPictureWidth, kPictureHeight, [&](ICanvas& c) {
                DrawChart(c, h2h ? HeadToHeadPlot(tables, frame) : DiagramPlot(tables, frame), colours, 0,
                          ReportChartStyle());
            }));
    });
    std::printf("  both report charts drawn %dx%d and converted:       %8.1f ms\n", kPictureWidth, kPictureHeight,
                report * 1e3);
    Tracks().Clear();
    return 0;
}
