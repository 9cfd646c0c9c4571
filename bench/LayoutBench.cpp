// Recalculates layouts converted to 8 lanes 360 times, turning the start
// angle by one degree each time, as the planner's space optimisation does,
// and prints the time per recalculation and per piece for growing layouts
// (the cost per piece should stay flat).
#include <cstdio>

#include "BenchKinds.h"
#include "BenchTiming.h"
#include "model/ModelLists.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"

using namespace kv;
using kv::bench::AddKind;

namespace {

constexpr int kTurns = 360;

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    ResetModelLists();
    TTrackSystems systems;
    TTrackSystem* sys = systems.AddSystem({"Bench", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    const TTrackSection* straight = AddKind(*sys, 1, 0, 1, 200);
    const TTrackSection* curve = AddKind(*sys, 3, 1, 6, 0);
    for (uint8_t r = 2; r <= 5; ++r)
        AddKind(*sys, 3, r, 6, 0);

    std::printf("pieces  on all tracks  convert ms  recalc ms  us/recalc  us/piece\n");
    for (int pieces : {75, 150, 300, 600}) {
        TTrackLayout layout;
        layout.Lanes = 8;
        // Straights and 30-degree curves with borders, turning left.
        for (int i = 0; i < pieces; ++i) {
            const bool isCurve = i % 5 >= 3;
            const TTrackSection* k = isCurve ? curve : straight;
            layout.AddSectionToTrack(1, sys->Id, 0, isCurve, false, false, isCurve, false, k->Id);
        }
        bool converted = false;
        const double convertMs = bench::TimeMs([&] { converted = layout.ConvertLanes(systems, false); });
        if (!converted) {
            std::printf("conversion refused\n");
            return 1;
        }
        int total = 0;
        const double recalcMs = bench::TimeMs([&] {
            for (int k = 1; k <= layout.TrackCount(); ++k)
                total += layout.GetTrack(k).GetCount();
            for (int turn = 0; turn < kTurns; ++turn) {
                layout.StartAngle = static_cast<float>(turn);
                layout.RecalcLayout(systems, 6);
            }
        });
        const double perRecalc = recalcMs * 1000.0 / kTurns;
        std::printf("%6d  %13d  %10.3f  %9.1f  %9.1f  %8.3f\n", pieces, total, convertMs, recalcMs, perRecalc,
                    perRecalc / total);
    }
    return 0;
}
