// Output signals and beeps on the simulated backends: a session pass's
// share of signal work (one start/finish pulse fired and the queue's due
// check with 100 pending resets), and the tone mixer's speed against real
// time with five beep jobs sounding at once.
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "platform/SimulatedPortBank.h"
#include "platform/ToneMixer.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/TimingOutputSetupData.h"

using namespace kv;

namespace {

constexpr int kPasses = 200000;
constexpr int kPending = 100;
constexpr int kRate = 48000;
constexpr int kSeconds = 20;

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    TTimeBase time;
    TSimulatedPortBank bank(time.Clock());
    TPortAccess ports;
    ports.Init(&bank);
    TPortOutputQueue queue(ports, time);
    TTimingOutputConfiguration config;
    config.Signal(TOutputGroup::SF, 1).SetValues(true, 0x378, 60000, 0x01, 0, 0, 0);

    for (int i = 0; i < kPending; ++i)
        config.FireSF(queue, 1);
    const double fireSeconds = bench::TimeSeconds([&] {
        for (int pass = 0; pass < kPasses; ++pass) {
            config.FireSF(queue, 1);
            queue.ProcessDue();
            queue.Clear();
            for (int i = 0; i < kPending; ++i)
                queue.Add(0x378, 1 << 30, 0, 0, 0, 0x01, 0);
        }
    });
    std::printf("signal passes: %d in %.3f s = %.0f passes/s (one pulse fired, %d pending checked)\n", kPasses,
                fireSeconds, kPasses / fireSeconds, kPending);

    TToneMixer mixer(kRate);
    for (int job = 0; job < 5; ++job)
        mixer.Add({500 + 300 * job, 1000, 5, 1000});
    std::vector<int16_t> block(1024);
    const size_t blocks = static_cast<size_t>(kRate) * kSeconds / block.size();
    const double mixSeconds = bench::TimeSeconds([&] {
        for (size_t b = 0; b < blocks; ++b)
            mixer.Render(block.data(), block.size());
    });
    std::printf("tone mixer: %d s of sound at %d Hz in %.3f s = %.0f times real time\n", kSeconds, kRate,
                mixSeconds, kSeconds / mixSeconds);
    return 0;
}
