// The port latch: every activation of a watched pin is kept with the time
// it was seen until the session loop takes it, so a pulse between two
// passes is never lost; the reader thread ends when stopped.
#include "timinghw/PortInputLatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"

namespace kv::test {
namespace PortInputLatchTest {

// Port bytes set by the test; counts the reads per address.
struct FakePorts {
    std::map<uint16_t, uint8_t> bytes;
    std::map<uint16_t, int> reads;
    TPortInputLatch::TReadPort Reader()
    {
        return [this](uint16_t port) -> std::optional<uint8_t> {
            ++reads[port];
            const auto it = bytes.find(port);
            if (it == bytes.end())
                return std::nullopt;
            return it->second;
        };
    }
};

constexpr TPortPin kHigh{0x379, 0x08, true};
constexpr TPortPin kLow{0x379, 0x40, false};

std::optional<int64_t> SinceOf(TPortInputLatch& latch, const TPortPin& pin)
{
    const std::optional<TPinActivity> a = latch.Take(pin);
    return a ? std::optional<int64_t>(a->SinceMs) : std::nullopt;
}

TEST(PortInputLatch, APulseBetweenTwoTakesIsTakenOnceWithTheTimeItBegan)
{
    FakePorts ports;
    ports.bytes[0x379] = 0x40;   // both inactive
    TPortInputLatch latch({kHigh, kLow}, ports.Reader());
    latch.Sample(100);
    EXPECT_EQ(SinceOf(latch, kHigh), std::nullopt);
    // 4 ms on, off again before the loop comes back.
    ports.bytes[0x379] = 0x48;
    latch.Sample(102);
    latch.Sample(104);
    ports.bytes[0x379] = 0x40;
    latch.Sample(106);
    EXPECT_EQ(SinceOf(latch, kHigh), 102);
    EXPECT_EQ(SinceOf(latch, kHigh), std::nullopt);
    EXPECT_EQ(SinceOf(latch, kLow), std::nullopt);
    EXPECT_EQ(latch.ActivationsTaken(), 1);
}

TEST(PortInputLatch, PulsesQueuedBetweenTwoTakesComeOnePerTakeInTheirOrder)
{
    FakePorts ports;
    ports.bytes[0x379] = 0x40;
    TPortInputLatch latch({kHigh, kLow}, ports.Reader());
    // kHigh pulses at 10 and 30, kLow (active low) one at 20 that is still on.
    const std::vector<std::pair<int64_t, uint8_t>> script{{10, 0x48}, {14, 0x40}, {20, 0x00}, {30, 0x08}, {34, 0x00}};
    for (const auto& [at, byte] : script) {
        ports.bytes[0x379] = byte;
        latch.Sample(at);
    }
    EXPECT_EQ(SinceOf(latch, kHigh), 10);
    EXPECT_EQ(SinceOf(latch, kLow), 20);
    EXPECT_EQ(SinceOf(latch, kHigh), 30);
    // kLow is still held: taken again with the time it began.
    EXPECT_EQ(SinceOf(latch, kLow), 20);
    EXPECT_EQ(SinceOf(latch, kHigh), std::nullopt);
    EXPECT_EQ(latch.ActivationsTaken(), 3);
}

TEST(PortInputLatch, PinsOnOnePortShareOneReadPerSample)
{
    FakePorts ports;
    ports.bytes[0x379] = 0x00;
    ports.bytes[0x201] = 0x10;
    TPortInputLatch latch({kHigh, kLow, TPortPin{0x201, 0x10, true}}, ports.Reader());
    latch.Sample(1);
    latch.Sample(2);
    EXPECT_EQ(ports.reads[0x379], 2);
    EXPECT_EQ(ports.reads[0x201], 2);
    EXPECT_EQ(SinceOf(latch, kLow), 1);
    EXPECT_EQ(SinceOf(latch, TPortPin{0x201, 0x10, true}), 1);
}

TEST(PortInputLatch, PinsThatNameNoPinOrAreNotWatchedNeverAreActive)
{
    FakePorts ports;
    ports.bytes[0x379] = 0x00;
    const TPortPin noMask{0x379, 0x00, false};
    const TPortPin beyond{0x10000, 0x08, false};
    const TPortPin unserved{0x278, 0x08, false};
    TPortInputLatch latch({noMask, beyond, unserved}, ports.Reader());
    latch.Sample(5);
    for (const TPortPin& pin : {noMask, beyond, unserved, kLow})
        EXPECT_EQ(latch.Take(pin), std::nullopt) << pin.Port << " " << int(pin.Mask);
    EXPECT_EQ(ports.reads.count(0), 0u);   // 0x10000 was never read as port 0
}

TEST(PortInputLatch, ForgetDropsWaitingActivationsButNotTheHeldOne)
{
    FakePorts ports;
    ports.bytes[0x379] = 0x00;
    TPortInputLatch latch({kHigh}, ports.Reader());
    for (int64_t t = 0; t < 10; ++t) {
        ports.bytes[0x379] = t % 2 ? 0x00 : 0x08;
        latch.Sample(t);
    }
    ports.bytes[0x379] = 0x08;
    latch.Sample(20);
    latch.Forget();
    EXPECT_EQ(SinceOf(latch, kHigh), 20);
    EXPECT_EQ(latch.ActivationsTaken(), 0);
}

TEST(PortInputLatch, AnUntakenBacklogKeepsItsNewestActivations)
{
    FakePorts ports;
    TPortInputLatch latch({kHigh}, ports.Reader());
    const auto pulses = static_cast<int64_t>(kMaxPendingActivations) + 5;
    for (int64_t i = 0; i < pulses; ++i) {
        ports.bytes[0x379] = 0x08;
        latch.Sample(2 * i);
        ports.bytes[0x379] = 0x00;
        latch.Sample(2 * i + 1);
    }
    EXPECT_EQ(SinceOf(latch, kHigh), 10);   // the first 5 went
}

// A clock whose reading may be taken from any thread.
class AtomicClock final : public IClock {
public:
    int64_t MonotonicMs() const override { return ms.load(); }
    double WallNow() const override { return 0; }
    std::atomic<int64_t> ms{0};
};

TEST(PortReaderThread, LatchesWhatChangesWhileTheLoopIsAwayAndEndsWhenStopped)
{
    AtomicClock clock;
    std::atomic<uint8_t> byte{0};
    std::atomic<int64_t> samples{0};
    TPortInputLatch latch({kHigh}, [&](uint16_t) -> std::optional<uint8_t> {
        ++samples;
        return byte.load();
    });
    TPortReaderThread reader(latch, clock, {});
    const auto waitSamples = [&] {
        const int64_t from = samples.load();
        while (samples.load() < from + 3)
            std::this_thread::yield();
    };
    // Every change waits for whole samples on both sides, so the stamp is known.
    clock.ms = 500;
    waitSamples();
    byte = 0x08;
    waitSamples();
    clock.ms = 504;
    waitSamples();
    byte = 0x00;
    waitSamples();
    reader.Stop();
    reader.Stop();
    EXPECT_EQ(SinceOf(latch, kHigh), 500);
    EXPECT_EQ(SinceOf(latch, kHigh), std::nullopt);
}

} // namespace PortInputLatchTest
} // namespace kv::test
