// The editor's whole-layout operations on a 500-piece layout: the start
// angle of least room (361 recalculations of the whole geometry) and
// balancing the lane lengths on 2, 4 and 8 lanes (one measurement per
// straight that a changeover could replace; the pairs are searched on those
// effects), with the spread of the lane lengths before and after. More
// lanes must cost at most 8 times the two-lane balance of the same run, and
// every balance less than half a second.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchKinds.h"
#include "BenchTiming.h"
#include "model/LayoutMeasure.h"
#include "model/ModelLists.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"
#include "planner/LayoutOperations.h"

using namespace kv;
using kv::bench::AddKind;

namespace {

constexpr int kPieces = 500;
// What a club member may wait for a whole-layout operation.
constexpr double kBalanceGoalMs = 500.0;
// What more lanes may cost against two.
constexpr double kLanesGoalRatio = 8.0;
// Odd, for a median: a balance on 2 lanes takes a few milliseconds, which a
// busy machine easily doubles once.
constexpr int kRuns = 5;

const char* Verdict(double value, double goal)
{
    return value <= goal ? "within" : "MISSED";
}

// A square spiral: side k has `perSide` x k straights, then three
// 30-degree curves turn right.
void BuildLayout(TTrackLayout& layout, const TTrackSystem& sys, const TTrackSection& straight,
                 const TTrackSection& curve, int perSide)
{
    int placed = 0;
    for (int side = 1; placed < kPieces; ++side) {
        for (int i = 0; i < perSide * side && placed < kPieces; ++i, ++placed)
            layout.AddSectionToTrack(1, sys.Id, 1, false, false, false, false, false, straight.Id);
        for (int i = 0; i < 3 && placed < kPieces; ++i, ++placed)
            layout.AddSectionToTrack(1, sys.Id, 1, false, false, false, false, false, curve.Id);
    }
}

int CountStraights(const TTrackLayout& layout, uint8_t straightId)
{
    int n = 0;
    for (int i = 1; i <= layout.Track1().GetCount(); ++i)
        n += layout.Track1().GetSection(i)->SectionId == straightId ? 1 : 0;
    return n;
}

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    ResetModelLists();
    TTrackSystems systems;
    TTrackSystem* sys = systems.AddSystem({"Bench", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    const TTrackSection* straight = AddKind(*sys, 1, 0, 1, 200);
    AddKind(*sys, 5, 0, 1, 200);  // the changeover of the straight's size
    const TTrackSection* curve = AddKind(*sys, 3, 1, 6, 0);
    // The further chains of 4 and 8 lanes lie outside: curves of the next classes.
    for (uint8_t r = 2; r <= 4; ++r)
        AddKind(*sys, 3, r, 6, 0);
    sys->MarkUsed();

    TTrackLayout layout;
    BuildLayout(layout, *sys, *straight, *curve, 3);
    layout.RecalcLayout(systems);
    const int straights = CountStraights(layout, straight->Id);
    std::printf("500 pieces, %d straights (%d pairs)\n", straights, straights * (straights - 1) / 2);
    std::printf("  %-40s %10.1f ms\n", "optimise space (361 recalculations)",
                bench::TimeMs([&] { OptimizeSpaceNeeded(layout, systems); }));

    const TMeasureOptions options = MeasureOptionsOf(KVGlobals());
    double twoLanesMs = 0;
    for (const uint8_t lanes : {2, 4, 8}) {
        TTrackLayout original;
        original.CopyFrom(layout);
        original.Lanes = lanes;
        if (lanes > 2) {
            const bool side = original.CanConvertLanes(systems, true, lanes);
            if (!original.ConvertLanes(systems, side)) {
                std::printf("  %d lanes: the further chains cannot be laid\n", lanes);
                return 1;
            }
        }
        original.RecalcLayout(systems);
        TTrackLayout work;
        TBalanceResult result = TBalanceResult::NoBetterPair;
        float before = 0, after = 0;
        // Each run starts from the same layout (a balanced one has nothing
        // left to do), prepared as the editor's measure leaves it before a
        // balance: the copy takes chain 1 only, the preparing lays the
        // further chains of 4 and 8 lanes.
        std::vector<double> times;
        for (int r = 0; r < kRuns; ++r) {
            work.CopyFrom(original);
            work.PrepareForDrawing(systems, options.PlaceCurbEnds, options.CurveStep);
            before = LaneLengthSpread(work, systems);
            times.push_back(bench::TimeMs([&] { result = BalanceLaneLengths(work, systems); }));
            // What the editor shows afterwards: the layout prepared anew.
            work.PrepareForDrawing(systems, options.PlaceCurbEnds, options.CurveStep);
            after = LaneLengthSpread(work, systems);
        }
        std::sort(times.begin(), times.end());
        const double ms = times[kRuns / 2];
        if (lanes == 2)
            twoLanesMs = ms;
        char label[64];
        std::snprintf(label, sizeof label, "balance lane lengths, %d lanes", lanes);
        std::printf("  %-40s %10.1f ms (median of %d, %.1f to %.1f; goal %.0f ms: %s)\n", label, ms, kRuns,
                    times.front(), times.back(), kBalanceGoalMs, Verdict(ms, kBalanceGoalMs));
        if (lanes > 2)
            std::printf("  %-40s %10.2f x (goal %.0f x: %s)\n", "  against the 2-lane balance of this run",
                        ms / twoLanesMs, kLanesGoalRatio, Verdict(ms / twoLanesMs, kLanesGoalRatio));
        std::printf("  %-40s %10.0f mm before, %.0f mm after (%s)\n", "  spread of the lane lengths", before, after,
                    result == TBalanceResult::Balanced ? "balanced" : "no better pair");
    }
    return 0;
}
