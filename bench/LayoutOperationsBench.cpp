// The editor's whole-layout operations on a 500-piece two-lane layout: the
// start angle of least room (361 recalculations of the whole geometry) and
// balancing the lane lengths (one recalculation per straight that a
// changeover could replace; the pairs are searched on those effects).
#include <cstdio>

#include "BenchKinds.h"
#include "BenchTiming.h"
#include "model/ModelLists.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"
#include "planner/LayoutOperations.h"

using namespace kv;
using kv::bench::AddKind;

namespace {

constexpr int kPieces = 500;
// What a club member may wait for a whole-layout operation.
constexpr double kBalanceFloorMs = 500.0;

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
    sys->MarkUsed();

    for (const int perSide : {3}) {
        TTrackLayout layout;
        BuildLayout(layout, *sys, *straight, *curve, perSide);
        layout.RecalcLayout(systems);
        const int straights = CountStraights(layout, straight->Id);
        std::printf("500 pieces, %d straights (%d pairs)\n", straights, straights * (straights - 1) / 2);
        std::printf("  %-40s %10.1f ms\n", "optimise space (361 recalculations)",
                    bench::TimeMs([&] { OptimizeSpaceNeeded(layout, systems); }));
        TBalanceResult result = TBalanceResult::NoBetterPair;
        // Each run starts from the same layout: a balanced one has nothing left to do.
        TTrackLayout original;
        original.CopyFrom(layout);
        const double balanceMs = bench::MedianMs(3, [&] {
            layout.CopyFrom(original);
            result = BalanceLaneLengths(layout, systems);
        });
        std::printf("  %-40s %10.1f ms (median of 3; %.3f x the %.0f ms floor)\n", "balance lane lengths", balanceMs,
                    balanceMs / kBalanceFloorMs, kBalanceFloorMs);
        std::printf("  %-40s %10s\n", "balanced", result == TBalanceResult::Balanced ? "yes" : "no");
    }
    return 0;
}
