// The session's input pass on the simulated backends: one Racecontrol poll
// (four boxes sending events all the time) plus the port reads of eight
// lanes with three splits, two refuel inputs and a track call each. Prints
// passes per second; the session needs well over 500 to keep up with a
// box at 4800 baud.
#include <cstdio>

#include "BenchTiming.h"
#include "core/Clock.h"
#include "platform/SimulatedPortBank.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

using namespace kv;

namespace {

constexpr int kPasses = 200000;

// Every lane's inputs on port bits, so that every pass reads all of them.
void WireEveryInputToAPort(TTimingAllInputSetups& setups)
{
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        for (int split = 1; split <= kSplitInputs; ++split) {
            setups.SetSplitKind(split, lane, kInputKindParallelPort);
            setups.SetSplitPortInput(split, lane, 0x379, true, static_cast<uint8_t>(0x08 << (lane % 5)));
        }
        for (int refuel = 1; refuel <= kRefuelInputs; ++refuel) {
            setups.SetRefuelKind(refuel, lane, kInputKindGamePort);
            setups.SetRefuelPortInput(refuel, lane, kGamePort, false, 0x10);
        }
        setups.SetTrackCallKind(lane, kInputKindParallelPort);
        setups.SetTrackCallPortInput(lane, 0x279, false, 0x40);
    }
}

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    SystemClock clock;
    TSimulatedPortBank bank(clock);
    TPortAccess ports;
    ports.Init(&bank);
    TTimingAllInputSetups setups("Bench");
    WireEveryInputToAPort(setups);
    TDemoRacecontrolBoxes boxes(clock);
    TRacecontrolConnection rc(setups, &boxes.Ports(), clock);
    rc.OpenRacecontrolPorts();
    const TTimingInputSetup& s = setups.GetCurrentSetup();

    int active = 0;
    const double seconds = bench::TimeSeconds([&] {
        for (int pass = 0; pass < kPasses; ++pass) {
            rc.PollRacecontrolPorts();
            for (int lane = 1; lane <= kLaneCount; ++lane) {
                for (int split = 1; split <= kSplitInputs; ++split)
                    active += s.IsSplitPortActive(ports, split, lane);
                for (int refuel = 1; refuel <= kRefuelInputs; ++refuel)
                    active += s.IsRefuelPortActive(ports, refuel, lane);
                active += s.IsTrackCallPortActive(ports, lane);
            }
        }
    });
    std::printf("input passes: %d in %.3f s = %.0f passes/s (48 port reads and 4 line reads each; %d active)\n",
                kPasses, seconds, kPasses / seconds, active);
    return 0;
}
