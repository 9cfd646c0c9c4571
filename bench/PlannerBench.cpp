// Draws a 500-piece layout on 8 lanes (4 chains) at 6 degrees of curve
// detail into a 1600 x 1200 picture, as the editor redraws it after every
// command, and prints the median of 50 runs: the whole drawing, what it
// does to the model first (curb ends, lane conversion, geometry), and the
// geometry alone. One screen frame at 60 Hz is 16.7 ms.
#include <cstdio>

#include "BenchKinds.h"
#include "BenchTiming.h"
#include "core/PixelImage.h"
#include "model/LayoutMeasure.h"
#include "model/ModelLists.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/LayoutDrawing.h"

#ifdef KV_BENCH_WITH_QT
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "core/ui/PainterCanvas.h"
#endif

using namespace kv;
using kv::bench::AddKind;

namespace {

constexpr int kRuns = 50;
constexpr int kPieces = 500;
constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1200;
constexpr int32_t kCurveStep = 6;

void AddBorder(TTrackSystem& sys, uint8_t kind, uint8_t radius, bool inner, int32_t length)
{
    TCurbKindValues v;
    v.Name = "b";
    v.Kind = kind;
    v.RadiusNumber = radius;
    v.PiecesPer180 = 6;
    v.Inner = inner;
    v.Length = length;
    sys.AddCurbSectionKind(v);
}

// A square spiral that never crosses itself, so the picture is not one
// small loop painted over and over: side k has 3k straights (with a fence),
// then three 30-degree curves turn left (with a curb outside). Every 50th
// piece lies on top (priority 2), as a bridge would.
void BuildLayout(TTrackLayout& layout, const TTrackSystem& sys, const TTrackSection& straight,
                 const TTrackSection& curve, const TTrackSection& terminal)
{
    layout.Lanes = 8;
    layout.Side = false;
    int placed = 0;
    auto add = [&](const TTrackSection& k, bool isCurve) {
        const uint8_t priority = placed % 50 == 25 ? 2 : 1;
        layout.AddSectionToTrack(1, sys.Id, priority, isCurve, !isCurve, false, isCurve, false, k.Id);
        ++placed;
    };
    add(terminal, false);
    for (int side = 1; placed < kPieces; ++side) {
        for (int i = 0; i < 3 * side && placed < kPieces; ++i)
            add(straight, false);
        for (int i = 0; i < 3 && placed < kPieces; ++i)
            add(curve, true);
    }
}

template <typename Draw>
void Report(const char* what, Draw&& draw)
{
    std::printf("%-44s %8.2f ms\n", what, bench::MedianMs(kRuns, draw));
}

} // namespace

int main(int argc, char* argv[])
{
    kv::bench::MakeProgramGlobals();
#ifdef KV_BENCH_WITH_QT
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    ResetModelLists();
    TEStyles().Add("Bench");
    TTEStyle& style = TEStyles().Get(1);
    style.LineWidth = 2;
    style.FenceWidth = 3;
    style.SlotColors = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080, 0x404040};

    TTrackSystems systems;
    TTrackSystem* sys = systems.AddSystem({"Bench", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    const TTrackSection* straight = AddKind(*sys, 1, 0, 1, 200);
    const TTrackSection* terminal = AddKind(*sys, 2, 0, 1, 200);
    const TTrackSection* curve = AddKind(*sys, 3, 1, 6, 0);
    for (uint8_t r = 2; r <= 5; ++r)
        AddKind(*sys, 3, r, 6, 0);
    AddBorder(*sys, 1, 0, false, 100);
    for (uint8_t r = 1; r <= 5; ++r) {
        AddBorder(*sys, 2, r, true, 1);
        AddBorder(*sys, 2, r, false, 1);
    }

    TTracks tracks(&systems);
    TTrack* track = tracks.AddTrack("Bench", 8);
    BuildLayout(track->Layout, *sys, *straight, *curve, *terminal);
    KVGlobals().CurveStep = kCurveStep;
    KVGlobals().UseRaster = true;

    TLayoutDrawingContext context(tracks, systems, TEStyles());
    TPixelImage image(kWidth, kHeight);
    SetupLayoutDrawing(context, image, 1);
    const TLayoutVisibility show = TLayoutVisibility::FromSettings();
    // Measured and drawn, as the editor does after a change.
    auto measureAndDraw = [&](ICanvas& canvas, bool draw, const TLayoutVisibility& visible) {
        MeasureDrawnLayout(context, MeasureOptionsOf(KVGlobals()));
        DrawMeasuredLayout(context, nullptr, 0, 0, kWidth, kHeight, canvas, draw, 0.0f, 1.0f, 0.0f, 1.0f, visible);
    };
    auto drawOn = [&](ICanvas& canvas) { measureAndDraw(canvas, true, show); };
    drawOn(image);
    int onChains = 0;
    for (int t = 1; t <= track->Layout.TrackCount(); ++t)
        onChains += track->Layout.GetTrack(t).GetCount();
    std::printf("%d pieces, %d on %d chains, %d x %d, %d-degree curve detail, median of %d runs\n", kPieces,
                onChains, track->Layout.TrackCount(), kWidth, kHeight, kCurveStep, kRuns);

#ifdef KV_BENCH_WITH_QT
    QImage screen(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&screen);
    TPainterCanvas screenCanvas(painter, kWidth, kHeight, 96);
    Report("draw on a QImage (the editor's picture)", [&] { drawOn(screenCanvas); });
#endif
    Report("draw on the domain's pixel image", [&] { drawOn(image); });
    Report("lengths and counts only (nothing painted)", [&] {
        measureAndDraw(image, false, TLayoutVisibility::None());
    });
    Report("recalculation: curb ends, lanes, geometry", [&] {
        track->Layout.PrepareForDrawing(systems, KVGlobals().UseAutoCurbEnds, kCurveStep);
    });
    Report("recalculation: geometry alone", [&] { track->Layout.RecalcLayout(systems, kCurveStep); });
    return 0;
}
