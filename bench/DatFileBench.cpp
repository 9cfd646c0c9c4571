// A data file at the capacities, written by the program's own writer: 250
// tracks of 1500 fast laps and 250 stored sessions of 80 competitors each,
// 300 lap tables of 15000 laps (three sector arrays each), master data at
// its largest, 32 championships of 200 races. Prints:
//   the start-up read (a fresh process reads the file into the lists) against
//   a plain read of the same bytes into fresh memory in 2 MB pages, as the
//   lists' bulk records take it, each in a fresh process of its own, for
//   kReadRounds rounds of these two alone; each side goes first in half the
//   rounds (every round, the medians, the median of the rounds' ratios and
//   that median for each order), floor 1.5x; the processor time of each side
//   in the program's code and in the kernel and its page faults, which say
//   where the read's time goes;
//   once the rounds are over, for reference only, the plain read into 4 kB
//   pages, whose page faults make it slower than either;
//   the peak memory while reading (VmHWM) against the memory held once the
//   lists are in force (VmRSS), floor 1.3x;
//   the save against a plain write + fsync + rename of the same bytes, floor
//   1.5x, median of kRounds.
// Usage: kv_bench_datfile [folder]   (a folder given is kept, with the file)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchTiming.h"
#include "ChildRun.h"
#include "shell/DatFile.h"
#include "shell/MainFunctionDefs.h"
#include "app/ProgramLists.h"
#include "shell/WindowSetups.h"
#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/HeapPages.h"
#include "core/MessageCatalogue.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/Championships.h"

using namespace kv;
using namespace kv::bench;

namespace {

constexpr int kTracks = kMaxTracks;
constexpr int kFastLaps = kMaxFastLapRecords;
constexpr int kEvents = kMaxTimingEvents;
constexpr int kCompetitors = kMaxEventCompetitors;
constexpr int kLapTables = kMaxStoredLapTables;
constexpr int kLapsPerTable = 15000;
constexpr int kRounds = 3;
// Even: each side goes first in as many rounds as the other.
constexpr int kReadRounds = 8;

constexpr double kReadFloor = 1.5;
constexpr double kPeakFloor = 1.3;
constexpr double kSaveFloor = 1.5;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Processor time of this process so far, in its own code and in the kernel,
// and the page faults it took.
struct TCpu {
    double user = 0, sys = 0;
    long faults = 0;
};

TCpu CpuNow()
{
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {sec(u.ru_utime), sec(u.ru_stime), u.ru_minflt + u.ru_majflt};
}

// What `fn` took of the processor.
template <typename Fn>
TCpu CpuOf(Fn&& fn)
{
    const TCpu before = CpuNow();
    fn();
    const TCpu after = CpuNow();
    return {after.user - before.user, after.sys - before.sys, after.faults - before.faults};
}

void FillMasterData()
{
    for (int i = 0; i < 250; ++i) {
        const std::string n = std::to_string(1000 + i);
        if (i < kMaxDrivers)
            Drivers().Add("Driver " + n);
        if (i < kMaxCars)
            Cars().Add("Car " + n, "Chassis", "Motor", false);
        if (i < kMaxWeights)
            Weights().Add("Weight " + n, false);
        if (i < kMaxTyres)
            Tyres().Add("Maker", "Rubber " + n, 10, false);
        if (i < kMaxParts)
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
        c.Material.Driver = 1;
        TimingLaneConfigs().Add(c);
    }
    for (int i = 0; i < kMaxWindowSetups; ++i) {
        TScreenState s;
        s.Width = 800 + i;
        s.Height = 600;
        WindowSetups().SelectForScreen(s);
    }
}

void FillTracks()
{
    Tracks().AddDefaultTrack();
    for (int t = Tracks().Count(); t < kTracks; ++t)
        Tracks().AddTrack("Track " + std::to_string(t), 8);
    for (int t = 1; t <= Tracks().Count(); ++t) {
        TTrack& track = Tracks().Items(t);
        for (int i = 0; i < kFastLaps; ++i) {
            TFastLap f;
            f.Laps = 1;
            f.Date = 738000 + i;
            f.LapTime = 4000 + i;
            f.Material.Car = f.Material.Driver = static_cast<uint8_t>(1 + i % 200);
            f.Lane = static_cast<uint8_t>(1 + i % 8);
            f.SplitCount = 3;
            f.Splits = {1300 + i, 1400 + i, 1300};
            track.FastLaps.Append(f);
        }
        for (int e = 0; e < kEvents; ++e) {
            TTimingEvent& ev = track.Events.AddEvent();
            ev.Kind = kEventSimpleRace;
            ev.Date = 738000 + e;
            for (int c = 0; c < kCompetitors; ++c) {
                TTimingEventCompetitor* p = ev.AddCompetitor();
                p->Material.Driver = static_cast<uint8_t>(1 + c);
                p->BestLap = 4000 + c;
                p->Result = 50.0 + c;
                p->TotalTime = 200000 + c;
                ev.FinishOrder[static_cast<size_t>(c)] = static_cast<uint8_t>(c + 1);
                ev.BestLapOrder[static_cast<size_t>(c)] = static_cast<uint8_t>(c + 1);
                ev.BestAverageOrder[static_cast<size_t>(c)] = static_cast<uint8_t>(c + 1);
            }
        }
    }
    TLapTables& tables = Tracks().Items(2).LapTables;
    for (int l = 0; l < kLapTables; ++l) {
        TLapTable* t = tables.AddShown(738000 + l, 3600000, "12.0", "Car", "Driver", "Magnet", "Weight", "Tyre",
                                       "Controller", "Gear", static_cast<uint8_t>(1 + l % 8), 0, 0);
        t->SetExtraCount(3);
        for (int i = 0; i < kLapsPerTable; ++i) {
            t->AddLap(4000 + i % 1000);
            for (int k = 1; k <= 3; ++k)
                t->AddExtra(k, 1300 + i % 100);
        }
        tables.StoreShown(1);
        tables.ClearShown();
    }
}

void FillChampionships()
{
    for (int c = 0; c < kMaxChampionships; ++c) {
        Championships().Add("Championship " + std::to_string(c));
        TChampionship& ch = Championships().Items(Championships().Count());
        for (int r = 0; r < kMaxChampionshipRaces; ++r) {
            ch.AddRace("Race " + std::to_string(r), 738000 + r, "Track 2", kRaceKindSimple);
            TChampionshipRace& race = ch.Races(ch.RaceCount());
            for (int p = 1; p <= kChampionshipPlaces; ++p)
                race.SetPlace(p, "Driver " + std::to_string(1000 + p), static_cast<uint8_t>(16 - p));
        }
    }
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

// Reads the whole file into memory got from `take` (fresh, never touched);
// the bytes read.
template <typename Take>
size_t PlainRead(const std::string& path, Take&& take)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        std::abort();
    const auto size = static_cast<size_t>(st.st_size);
    uint8_t* bytes = take(size);
    size_t have = 0;
    while (have < size) {
        const ssize_t n = ::read(fd, bytes + have, size - have);
        if (n <= 0)
            std::abort();
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    return have;
}

// A fresh process, as at start-up: reads the file into the lists; prints
// "read-s hwm-kB rss-kB user-s sys-s faults".
int ReadRound(const std::string& folder)
{
    ResetProgramLists();
    TDatFile dat(folder);
    double read = 0;
    const TCpu cpu = CpuOf([&] { read = TimeSeconds([&] { dat.ReadFile(dat.DatPath()).Commit(); }); });
    const long hwm = StatusKb("VmHWM");
    const long rss = StatusKb("VmRSS");
    if (Tracks().Count() != kTracks)
        return 1;
    std::printf("%.6f %ld %ld %.6f %.6f %ld\n", read, hwm, rss, cpu.user, cpu.sys, cpu.faults);
    return 0;
}

// A fresh process that only reads the file's bytes into fresh memory, the
// floor for the read above: the first touch of that much memory is most of
// what either costs, and a process that has touched it once would read
// faster the second time. `large` takes the memory in large pages, as the
// lists' bulk records are. Prints "plain-s bytes user-s sys-s faults".
int PlainRound(const std::string& folder, bool large)
{
    // Nothing of the program's is made in this process: only the file's path.
    const std::string path = folder + "/" + kDatFileName;
    size_t size = 0;
    std::vector<uint8_t> small;
    void* bulk = nullptr;
    size_t bulkSize = 0;
    double plain = 0;
    const TCpu cpu = CpuOf([&] {
        plain = TimeSeconds([&] {
            size = PlainRead(path, [&](size_t n) {
                if (!large) {
                    small.resize(n);
                    return small.data();
                }
                bulkSize = n;
                bulk = AllocateBulk(n);
                return static_cast<uint8_t*>(bulk);
            });
        });
    });
    if (bulk)
        FreeBulk(bulk, bulkSize);
    std::printf("%.6f %zu %.6f %.6f %ld\n", plain, size, cpu.user, cpu.sys, cpu.faults);
    return 0;
}

struct Round {
    bool readFirst = false;
    double read = 0, plainLarge = 0;
    TCpu readCpu, floorCpu;
    long hwm = 0, rss = 0;
};

bool RunPlain(const std::string& folder, const char* mode, double& seconds, TCpu* cpu)
{
    const std::optional<std::string> out = kv::bench::RunSelf("kv_bench_datfile", mode, folder);
    size_t size = 0;
    TCpu c;
    if (!out || std::sscanf(out->c_str(), "%lf %zu %lf %lf %ld", &seconds, &size, &c.user, &c.sys, &c.faults) != 5)
        return false;
    if (cpu)
        *cpu = c;
    return true;
}

bool RunRead(const std::string& folder, Round& r)
{
    const std::optional<std::string> line = kv::bench::RunSelf("kv_bench_datfile", "--read", folder);
    return line && std::sscanf(line->c_str(), "%lf %ld %ld %lf %lf %ld", &r.read, &r.hwm, &r.rss, &r.readCpu.user,
                               &r.readCpu.sys, &r.readCpu.faults) == 6;
}

// The floor and the program's read in the round's order, nothing else: a
// process meets the memory as the one before it left it, and one that
// follows a process of the same kind meets what a round always leaves.
// Anything else in a round (the reference read into 4 kB pages once led
// each) would make the first process pay for fresh memory what the second
// does not, and the round's order its figure.
bool RunReadRound(const std::string& folder, Round& r)
{
    if (r.readFirst)
        return RunRead(folder, r) && RunPlain(folder, "--plain-large", r.plainLarge, &r.floorCpu);
    return RunPlain(folder, "--plain-large", r.plainLarge, &r.floorCpu) && RunRead(folder, r);
}

const char* Verdict(double ratio, double floor)
{
    return ratio <= floor ? "within" : "ABOVE";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
        return PlainRound(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--plain-large") == 0)
        return PlainRound(argv[2], true);
    kv::bench::MakeProgramGlobals();
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return ReadRound(argv[2]);

    char templ[] = "/tmp/kvbench.XXXXXX";
    const bool keep = argc > 1;
    const std::string folder = keep ? argv[1] : ::mkdtemp(templ);

    ResetProgramLists();
    FillMasterData();
    FillTracks();
    FillChampionships();

    TDatFile dat(folder);
    std::vector<double> saves, plainWrites;
    for (int r = 0; r < kRounds; ++r) {
        bool written = false;
        saves.push_back(TimeSeconds([&] { written = dat.Write(); }));
        if (!written) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
    }
    // The lists are done with: the reading rounds run beside this process.
    ResetProgramLists();
    double mb = 0;
    {
        const std::vector<uint8_t> bytes = ReadFileBytes(dat.DatPath());
        const std::string plain = folder + "/plain.bin";
        for (int r = 0; r < kRounds; ++r)
            plainWrites.push_back(TimeSeconds([&] { PlainWrite(plain, bytes); }));
        mb = static_cast<double>(bytes.size()) / 1e6;
        std::remove(plain.c_str());
    }

    std::vector<double> reads, plainReads, plainLargeReads, peaks, helds, ratios;
    std::vector<double> readUser, readSys, floorUser, floorSys, readFaults, floorFaults;
    // By the order of the round: [0] the floor first, [1] the read first.
    std::vector<double> orderRatios[2], orderReads[2], orderFloors[2];
    for (int r = 0; r < kReadRounds; ++r) {
        Round round;
        round.readFirst = r % 2 == 1;
        if (!RunReadRound(folder, round)) {
            std::fprintf(stderr, "reading round failed\n");
            return 1;
        }
        const double roundRatio = round.read / round.plainLarge;
        std::printf("round %d (%s first): plain read in 2 MB pages %.3f s, start-up read %.3f s (%.2fx); "
                    "read's processor time %.3f s own code + %.3f s kernel, %ld page faults; "
                    "floor's %.3f + %.3f s, %ld\n",
                    r + 1, round.readFirst ? "read" : "floor", round.plainLarge, round.read, roundRatio,
                    round.readCpu.user, round.readCpu.sys, round.readCpu.faults, round.floorCpu.user,
                    round.floorCpu.sys, round.floorCpu.faults);
        std::fflush(stdout);
        reads.push_back(round.read);
        ratios.push_back(roundRatio);
        plainLargeReads.push_back(round.plainLarge);
        readUser.push_back(round.readCpu.user);
        readSys.push_back(round.readCpu.sys);
        readFaults.push_back(static_cast<double>(round.readCpu.faults));
        floorUser.push_back(round.floorCpu.user);
        floorSys.push_back(round.floorCpu.sys);
        floorFaults.push_back(static_cast<double>(round.floorCpu.faults));
        const int order = round.readFirst ? 1 : 0;
        orderRatios[order].push_back(roundRatio);
        orderReads[order].push_back(round.read);
        orderFloors[order].push_back(round.plainLarge);
        peaks.push_back(static_cast<double>(round.hwm) / 1024.0);
        helds.push_back(static_cast<double>(round.rss) / 1024.0);
    }
    // After the rounds, so that its page faults shape none of them.
    for (int r = 0; r < kRounds; ++r) {
        double seconds = 0;
        if (!RunPlain(folder, "--plain", seconds, nullptr)) {
            std::fprintf(stderr, "reading round failed\n");
            return 1;
        }
        plainReads.push_back(seconds);
    }

    const double save = Median(saves), plainWrite = Median(plainWrites);
    const double read = Median(reads), plainRead = Median(plainReads), plainLarge = Median(plainLargeReads);
    const double peak = Median(peaks), held = Median(helds);
    std::printf("data file at the capacities: %.1f MB (%d tracks x %d fast laps, %d sessions x %d, %d lap tables "
                "x %d laps, %d championships x %d races); reads: median of %d fresh processes each, "
                "each side first in half the rounds; reference read and saves: median of %d\n",
                mb, kTracks, kFastLaps, kEvents, kCompetitors, kLapTables, kLapsPerTable, kMaxChampionships,
                kMaxChampionshipRaces, kReadRounds, kRounds);
    // The fair floor takes its memory as the lists' records do: 4 kB pages
    // would charge the floor ~86,000 page faults the read never pays.
    // Round by round: the reads of a round met the machine as it was then.
    const double ratio = Median(ratios);
    std::printf("start-up read %7.3f s   plain read in 2 MB pages %5.3f s   ratio %.2f round by round, %.2f to %.2f "
                "(floor %.1f, %s)\n",
                read, plainLarge, ratio, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), kReadFloor, Verdict(ratio, kReadFloor));
    // Whether a round's order still sets its figure.
    for (int order = 0; order < 2; ++order) {
        const std::vector<double>& o = orderRatios[order];
        std::printf("  %s first (%zu rounds): start-up read %.3f s, plain read in 2 MB pages %.3f s, ratio %.2f "
                    "(%.2f to %.2f)\n",
                    order ? "read " : "floor", o.size(), Median(orderReads[order]), Median(orderFloors[order]),
                    Median(o), *std::min_element(o.begin(), o.end()), *std::max_element(o.begin(), o.end()));
    }
    // Where the read's time goes: its own code (taking the records apart)
    // against the kernel's share (first touch of memory, copying the bytes),
    // which the floor pays too.
    std::printf("  processor time, medians: start-up read %.3f s own code + %.3f s kernel, %.0f page faults; "
                "plain read in 2 MB pages %.3f s + %.3f s, %.0f\n",
                Median(readUser), Median(readSys), Median(readFaults), Median(floorUser), Median(floorSys),
                Median(floorFaults));
    std::printf("start-up read %7.3f s   plain read in 4 kB pages %5.3f s   ratio %.2f (reference only, after the "
                "rounds)\n",
                read, plainRead, read / plainRead);
    std::printf("peak memory   %7.1f MB  held after the read     %7.1f MB  ratio %.2f (floor %.1f, %s)\n", peak,
                held, peak / held, kPeakFloor, Verdict(peak / held, kPeakFloor));
    std::printf("save          %7.3f s   plain write+fsync+rename %7.3f s  ratio %.2f (floor %.1f, %s)\n", save,
                plainWrite, save / plainWrite, kSaveFloor, Verdict(save / plainWrite, kSaveFloor));
    if (!keep) {
        std::remove(dat.DatPath().c_str());
        std::remove(dat.BackupPath().c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
