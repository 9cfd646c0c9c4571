// Renaming a driver so that it moves across a full table, with every track
// holding the most fast laps and stored events it can: the sort's fix-ups
// against one plain pass over all the references they renumber.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "masterdata/MasterData.h"
#include "model/MaterialSet.h"
#include "model/MasterDataIndexRouter.h"
#include "model/ModelLists.h"

using namespace kv;

namespace {

constexpr int kTracks = 250;
constexpr int kFastLaps = 1500;
constexpr int kEvents = 250;
constexpr int kCompetitors = 80;

// Shaped like the stored records: eight material bytes among the rest.
struct FastLap {
    uint8_t Type, Mode;
    int32_t Laps, Date, LapTime;
    TMaterialSet Material;
    uint8_t Lane, SplitCount;
    int32_t Splits[3];
};

struct Competitor {
    TMaterialSet Material;
    int32_t Laps, BestLap, TotalTime, Place;
};

struct Track {
    std::vector<FastLap> fastLaps;
    std::vector<std::vector<Competitor>> events;
};

// Holds driver references the way the track list does.
class BenchRouter final : public IMasterDataIndexRouter {
public:
    explicit BenchRouter(int drivers)
    {
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        tracks.resize(kTracks);
        for (Track& t : tracks) {
            t.fastLaps.resize(kFastLaps);
            for (FastLap& f : t.fastLaps)
                f.Material.Driver = static_cast<uint8_t>(1 + (next() >> 8) % static_cast<uint32_t>(drivers));
            t.events.assign(kEvents, std::vector<Competitor>(kCompetitors));
            for (auto& e : t.events)
                for (Competitor& c : e)
                    c.Material.Driver = static_cast<uint8_t>(1 + (next() >> 8) % static_cast<uint32_t>(drivers));
        }
    }

    template <typename Fn>
    void ForEachDriver(Fn fn)
    {
        for (Track& t : tracks) {
            for (FastLap& f : t.fastLaps)
                fn(f.Material.Driver);
            for (auto& e : t.events)
                for (Competitor& c : e)
                    fn(c.Material.Driver);
        }
    }

    void DeleteIndex(TMasterDataKind, int) override {}
    void ExchangeIndex(TMasterDataKind, int a, int b) override
    {
        ++exchanges;
        ForEachDriver([&](uint8_t& v) {
            if (v == a)
                v = static_cast<uint8_t>(b);
            else if (v == b)
                v = static_cast<uint8_t>(a);
        });
    }
    void ApplyIndexMap(TMasterDataKind, const TByteIndexMap& map) override
    {
        ForEachDriver([&](uint8_t& v) { v = map[v]; });
    }
    void ReplaceCategory(const std::string&, const std::string&) override {}

    std::vector<Track> tracks;
    int exchanges = 0;
};

std::string Name(int k)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "Driver %03d", k);
    return buf;
}

// Fills a fresh set with a full table and times renaming driver 1 so that
// it moves to the last place, and back; gives the exchanges of one move.
double RenameAcross(BenchRouter& router, TFixUpMode mode, int runs, int& exchanges)
{
    TMasterData md("n/a");
    for (int k = 1; k <= kMaxDrivers; ++k)
        md.Drivers().Add(Name(k));
    md.Drivers().SetFixUpMode(mode);
    for (int k = 1; k <= kMaxLaneConfigs; ++k) {
        TTimingLaneConfig c;
        c.Name = "Lane " + std::to_string(k);
        c.Material.Driver = static_cast<uint8_t>(k);
        md.TimingLaneConfigs().Add(c);
    }
    router.exchanges = 0;
    const double s = bench::BestSeconds(runs, [&] {
        md.Drivers().Change(1, "~ last of all");            // moves to position 250
        md.Drivers().Change(kMaxDrivers, Name(1));          // and back to position 1
    }) / 2;
    exchanges = router.exchanges / (2 * runs);
    return s;
}

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    ResetModelLists();
    BenchRouter router(kMaxDrivers);
    MasterDataIndexRouters().Add(&router);
    const long long refs = static_cast<long long>(kTracks) * (kFastLaps + kEvents * kCompetitors);

    TByteIndexMap identity{};
    for (int v = 0; v < 256; ++v)
        identity[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    const double plain = bench::BestSeconds(5, [&] { router.ForEachDriver([&](uint8_t& v) { v = identity[v]; }); });

    std::vector<uint8_t> before;
    router.ForEachDriver([&](uint8_t& v) { before.push_back(v); });
    int exchanges = 0;
    const double once = RenameAcross(router, TFixUpMode::IndexMap, 5, exchanges);
    const double stepwise = RenameAcross(router, TFixUpMode::EachExchange, 1, exchanges);
    // Every move went there and back, so each way must give the references
    // back as they were.
    std::vector<uint8_t> after;
    router.ForEachDriver([&](uint8_t& v) { after.push_back(v); });

    std::printf("references held: %lld driver bytes (%d tracks x (%d fast laps + %d events x %d competitors))\n",
                refs, kTracks, kFastLaps, kEvents, kCompetitors);
    std::printf("one plain pass over all references:        %9.3f ms\n", plain * 1e3);
    std::printf("rename across %d drivers, renumbered once: %9.3f ms  (%.2f x the plain pass)\n", kMaxDrivers,
                once * 1e3, once / plain);
    std::printf("the same, renumbered per exchange (%d):    %9.3f ms  (%.1f x)\n", exchanges, stepwise * 1e3,
                stepwise / plain);
    std::printf("references as they were after every move and its return: %s\n", before == after ? "yes" : "NO");
    MasterDataIndexRouters().Remove(&router);
    return before == after ? 0 : 1;
}
