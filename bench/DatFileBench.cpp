// Writes and reads a large data file and prints MB/s beside plain file I/O
// of the same bytes. Track results have no lists yet, so the tracks slot is
// filled by a stand-in of the same shape and size: 50 tracks, each with 1000
// fast laps, 100 events of 8 competitors and 20 lap tables of 500 laps,
// written with the same record stream. Window arrangements and main
// functions are at their largest; the master-data tables hold 200 records
// each or as many as they take, the lane configurations 90; the three
// built-in track systems carry 8 display configurations.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchTiming.h"
#include "app/DatFile.h"
#include "app/MainFunctionDefs.h"
#include "app/ProgramLists.h"
#include "app/WindowSetups.h"
#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"

using namespace kv;
using namespace kv::bench;

namespace {

constexpr int kTracks = 50;
constexpr int kFastLaps = 1000;
constexpr int kEvents = 100;
constexpr int kCompetitors = 8;
constexpr int kLapTables = 20;
constexpr int kLapsPerTable = 500;

struct FastLap {
    int32_t time, date, dayMs;
    uint8_t lane, driver, car, magnet, weight, voltage, tyre, controller, gear;
    std::string remark;
};
struct Competitor {
    std::string driver;
    int32_t laps, best, total;
    uint8_t lane, car;
    bool finished;
};
struct Track {
    std::string name;
    std::vector<FastLap> fastLaps;
    std::vector<std::vector<Competitor>> events;
    std::vector<std::vector<int32_t>> lapTables;
};
using Tracks = std::vector<Track>;

Tracks gTracks;

Tracks MakeTracks()
{
    Tracks ts(kTracks);
    for (int t = 0; t < kTracks; ++t) {
        Track& tr = ts[static_cast<size_t>(t)];
        tr.name = "Track " + std::to_string(t);
        for (int i = 0; i < kFastLaps; ++i)
            tr.fastLaps.push_back({4000 + i, 45000 + i, i * 1000, 1, 2, 3, 4, 5, 6, 7, 8, 9, "lap"});
        for (int e = 0; e < kEvents; ++e) {
            std::vector<Competitor> ev;
            for (int c = 0; c < kCompetitors; ++c)
                ev.push_back({"Driver " + std::to_string(c), 50 + c, 4000 + c, 200000 + c, uint8_t(c), 1, true});
            tr.events.push_back(ev);
        }
        for (int l = 0; l < kLapTables; ++l)
            tr.lapTables.emplace_back(kLapsPerTable, 4321 + l);
    }
    return ts;
}

void SaveTracks(TBBuffer& b)
{
    b.WriteInteger(static_cast<int32_t>(gTracks.size()));
    for (const Track& t : gTracks) {
        b.WriteString(t.name, 40);
        b.WriteInteger(static_cast<int32_t>(t.fastLaps.size()));
        for (const FastLap& f : t.fastLaps) {
            b.WriteInteger(f.time);
            b.WriteInteger(f.date);
            b.WriteInteger(f.dayMs);
            for (uint8_t v : {f.lane, f.driver, f.car, f.magnet, f.weight, f.voltage, f.tyre, f.controller, f.gear})
                b.WriteByte(v);
            b.WriteString(f.remark, 20);
        }
        b.WriteInteger(static_cast<int32_t>(t.events.size()));
        for (const auto& ev : t.events) {
            b.WriteByte(static_cast<uint8_t>(ev.size()));
            for (const Competitor& c : ev) {
                b.WriteString(c.driver, 20);
                b.WriteInteger(c.laps);
                b.WriteInteger(c.best);
                b.WriteInteger(c.total);
                b.WriteByte(c.lane);
                b.WriteByte(c.car);
                b.WriteBoolean(c.finished);
            }
        }
        b.WriteInteger(static_cast<int32_t>(t.lapTables.size()));
        for (const auto& lt : t.lapTables) {
            b.WriteInteger(static_cast<int32_t>(lt.size()));
            for (int32_t v : lt)
                b.WriteInteger(v);
        }
    }
}

int32_t ReadCount(TBBuffer& b, int32_t cap)
{
    const int32_t n = b.ReadInteger();
    if (n < 0 || n > cap)
        throw EReadError("count over capacity");
    return n;
}

TDatCommit LoadTracks(TBBuffer& b, TDatLoadContext&)
{
    auto fresh = std::make_shared<Tracks>(static_cast<size_t>(ReadCount(b, 250)));
    for (Track& t : *fresh) {
        t.name = b.ReadString(40);
        t.fastLaps.resize(static_cast<size_t>(ReadCount(b, 1500)));
        for (FastLap& f : t.fastLaps) {
            f.time = b.ReadInteger();
            f.date = b.ReadInteger();
            f.dayMs = b.ReadInteger();
            for (uint8_t* v : {&f.lane, &f.driver, &f.car, &f.magnet, &f.weight, &f.voltage, &f.tyre,
                               &f.controller, &f.gear})
                *v = b.ReadByte();
            f.remark = b.ReadString(20);
        }
        t.events.resize(static_cast<size_t>(ReadCount(b, 250)));
        for (auto& ev : t.events) {
            ev.resize(b.ReadByte());
            for (Competitor& c : ev) {
                c.driver = b.ReadString(20);
                c.laps = b.ReadInteger();
                c.best = b.ReadInteger();
                c.total = b.ReadInteger();
                c.lane = b.ReadByte();
                c.car = b.ReadByte();
                c.finished = b.ReadBoolean();
            }
        }
        t.lapTables.resize(static_cast<size_t>(ReadCount(b, 310)));
        for (auto& lt : t.lapTables) {
            lt.resize(static_cast<size_t>(ReadCount(b, 15000)));
            for (int32_t& v : lt)
                v = b.ReadInteger();
        }
    }
    return [fresh] { gTracks = std::move(*fresh); };
}

void PlainWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string tmp = path + ".plain";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    char templ[] = "/tmp/kvbench.XXXXXX";
    const std::string folder = argc > 1 ? argv[1] : ::mkdtemp(templ);
    const int rounds = 5;

    BuildBuiltInCatalogue(GMA());
    ResetProgramLists();
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(1000 + i);
        Drivers().Add("Driver " + n);
        Cars().Add("Car " + n, "Chassis", "Motor", false);
        Weights().Add("Weight " + n, false);
        Tyres().Add("Maker", "Rubber " + n, 10, false);
        Parts().Add(n, "Part " + n, "Note", 1, 2, 3.5f, 0);
        Categories().Add("Category " + n);
        if (i < kMaxCarTypes)
            CarTypes().Add("Type " + n);
        if (i < kMaxMagnets)
            Magnets().Add("Magnet " + n, false);
        if (i < kMaxVoltages)
            Voltages().Add(static_cast<float>(i) / 10.0f + 1.0f, false);
        if (i < kMaxControllers)
            Controllers().Add("Controller " + n, static_cast<uint8_t>(i), false);
        if (i < kMaxGears)
            Gears().Add("Gear " + n, 9, static_cast<uint8_t>(i), false);
    }
    for (int i = 0; i < 8; ++i)
        TEStyles().Add("Configuration " + std::to_string(i));
    BuildDefaultTrackSystems(TrackSystems());
    for (int i = 0; i < kMaxLaneConfigs; ++i) {
        TTimingLaneConfig c;
        c.Name = "Config " + std::to_string(i);
        c.Driver = 1;
        TimingLaneConfigs().Add(c);
    }

    TDatSections sections = DatSections();
    sections.Register(TDatSlot::Tracks, {"tracks (stand-in)", SaveTracks, LoadTracks});
    gTracks = MakeTracks();
    for (int i = 0; i < kMaxWindowSetups; ++i) {
        TScreenState s;
        s.Width = 800 + i;
        s.Height = 600;
        WindowSetups().SelectForScreen(s);
    }

    TDatFile dat(folder, sections);
    double writeDat = 0, readDat = 0, writePlain = 0, readPlain = 0;
    size_t size = 0;
    for (int r = 0; r < rounds; ++r) {
        bool written = false;
        writeDat += TimeSeconds([&] { written = dat.Write(); });
        if (!written)
            return 1;
        readDat += TimeSeconds([&] { dat.ReadFile(dat.DatPath()).Commit(); });

        const std::vector<uint8_t> bytes = ReadFileBytes(dat.DatPath());
        size = bytes.size();
        const std::string plain = folder + "/plain.bin";
        writePlain += TimeSeconds([&] { PlainWrite(plain, bytes); });
        std::vector<uint8_t> back;
        readPlain += TimeSeconds([&] { back = ReadFileBytes(plain); });
        if (back.size() != size)
            return 1;
    }
    const double mb = static_cast<double>(size) * rounds / 1e6;
    std::printf("data file: %.2f MB, %d rounds, folder %s\n", static_cast<double>(size) / 1e6, rounds, folder.c_str());
    std::printf("write  Korvane.dat %8.1f MB/s   plain write+fsync+rename %8.1f MB/s   ratio %.2f\n",
                mb / writeDat, mb / writePlain, writeDat / writePlain);
    std::printf("read   Korvane.dat %8.1f MB/s   plain read               %8.1f MB/s   ratio %.2f\n",
                mb / readDat, mb / readPlain, readDat / readPlain);
    if (argc <= 1) {
        std::remove(dat.DatPath().c_str());
        std::remove(dat.BackupPath().c_str());
        std::remove((folder + "/plain.bin").c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
