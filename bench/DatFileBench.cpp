// A data file at the capacities, written by the program's own writer: 250
// tracks of 1500 fast laps and 250 stored sessions of 80 competitors each,
// 300 lap tables of 15000 laps (three sector arrays each), master data at
// its largest, 32 championships of 200 races. Prints:
//   the start-up read (a fresh process reads the file into the lists) against
//   a plain read of the same bytes into fresh memory in 2 MB pages, as the
//   lists' bulk records take it, each in a fresh process of its own, for
//   kReadRounds rounds of these two alone; each side goes first in half the
//   rounds. The verdict (goal 1.5x) is the fastest read over the fastest
//   floor: the floor is mostly the kernel clearing fresh pages, which swings
//   with the machine's load, so single rounds and their medians move from
//   run to run more than the fastest of each side does. Every round, the
//   medians and those of each order are printed beside it; so are the
//   processor time of each side in the program's code and in the kernel and
//   their page faults, which say where the read's time goes;
//   the save against its floor, the same way: kSaveRounds rounds of a fresh
//   process that starts on the file as the program does (takes the hold,
//   then the start-up's load, untimed) and saves it, replacing it and
//   keeping the one before as the backup, linked from the file the program
//   holds open, and a fresh process that writes the same bytes from memory
//   in 2 MB pages in the save's blocks, handing them to the disk as often as
//   the save does, fsyncs them, renames the file over the copy it wrote
//   before and syncs the folder, as the save does; goal 1.5x, fastest over
//   fastest, medians beside it, and the save's processor time (the rest is
//   waiting for the disk);
//   once the rounds are over, for reference only, the plain read into 4 kB
//   pages;
//   the peak memory while reading (VmHWM) against the memory held once the
//   lists are in force (VmRSS), goal 1.3x.
// Usage: kv_bench_datfile [folder]   (a folder given is kept, with the files;
// one that is missing is made; --help says so). The folder needs room for
// the data file four times over (the file, its backup, a save's new file
// and the floor's copy): the benchmark looks first and says how much it
// needs where there is less.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchArguments.h"
#include "BenchTiming.h"
#include "ChildRun.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "shell/DatFile.h"
#include "shell/DatFileHold.h"
#include "shell/MainFunctionDefs.h"
#include "app/ProgramLists.h"
#include "shell/WindowSetups.h"
#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/HeapPages.h"
#include "core/MessageCatalogue.h"
#include "core/SafeFile.h"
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
constexpr int kReferenceRounds = 3;
// Even: each side goes first in as many rounds as the other.
constexpr int kReadRounds = 8;
constexpr int kSaveRounds = 8;
// The save's floor replaces this file, next to the data file.
constexpr const char* kPlainName = "plain.bin";
// The floor writes as the save does: in the record stream's blocks, and
// asks the disk to start on what it wrote every 8 MB (TSafeFile::Write's
// hint). One write of the whole file with no hint leaves the kernel to
// write back when it likes, which swings several fold from run to run.
constexpr size_t kSaveBlock = kBBufferBlockSize;
constexpr size_t kSaveHandsOverEvery = 8 << 20;

// The data file at the capacities as the program writes it now is 353 MB;
// the room asked for leaves a margin for a format that grows a little.
constexpr double kFileBytesAtCapacities = 360e6;
// At most this many files of that size stand in the folder at once: the
// data file, its backup and a save's new file, or the floor's copy and the
// one it writes to replace it, beside the data file and its backup.
constexpr int kFilesAtOnce = 4;

constexpr double kReadGoal = 1.5;
constexpr double kPeakGoal = 1.3;
constexpr double kSaveGoal = 1.5;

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

// Writes `size` bytes to a new file in `folder` in the save's blocks,
// handing them to the disk as the save does, syncs it and renames it over
// the plain copy there.
void PlainWrite(const std::string& folder, const uint8_t* bytes, size_t size)
{
    const std::string path = folder + "/" + kPlainName;
    const std::string tmp = path + ".new";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        std::abort();
    size_t handedOver = 0;
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, std::min(kSaveBlock, size - done));
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
        if (done - handedOver >= kSaveHandsOverEvery) {
            ::sync_file_range(fd, static_cast<off_t>(handedOver), static_cast<off_t>(done - handedOver),
                              SYNC_FILE_RANGE_WRITE);
            handedOver = done;
        }
    }
    if (::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        std::abort();
    // As the save does: the rename is made durable, and the file it replaced
    // is freed on this writer's account, not on the next one's.
    SyncFolder(TFilePlace::HoldFolder(folder));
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

// A fresh process, as the program is when the user saves: the lists read
// from the file (untimed), then the save, which replaces the file and keeps
// the one before as the backup. Prints "save-s user-s sys-s".
int SaveRound(const std::string& folder)
{
    ResetProgramLists();
    TDatFile dat(folder);
    // The program's own steps, in its order: the hold, the start-up's load
    // (which keeps the file read open, the file the save starts from), then
    // the save.
    if (!dat.TakeHold()) {
        std::fprintf(stderr, "saving round: %s\n", dat.HoldRefusalText().c_str());
        return 1;
    }
    const TDatStartup loaded = dat.StartupLoad();
    if (loaded != TDatStartup::Loaded || Tracks().Count() != kTracks) {
        // Where the start ended, it said why on stderr already.
        std::fprintf(stderr, "saving round: the start did not load the data file at the capacities\n");
        return 1;
    }
    bool written = false;
    std::string error;
    double save = 0;
    const TCpu cpu = CpuOf([&] { save = TimeSeconds([&] { written = dat.Write(&error); }); });
    if (!written) {
        std::fprintf(stderr, "save failed: %s\n", error.c_str());
        return 1;
    }
    std::printf("%.6f %.6f %.6f\n", save, cpu.user, cpu.sys);
    return 0;
}

// A fresh process that reads the file's bytes (untimed) into memory in 2 MB
// pages, as the lists' bulk records are, and then writes them in the save's
// blocks to a new file, syncs it and renames it over the one written
// before: the floor for the save. Prints "write-s user-s sys-s".
int PlainWriteRound(const std::string& folder)
{
    void* bulk = nullptr;
    size_t bulkSize = 0;
    PlainRead(folder + "/" + kDatFileName, [&](size_t n) {
        bulkSize = n;
        bulk = AllocateBulk(n);
        return static_cast<uint8_t*>(bulk);
    });
    double seconds = 0;
    const TCpu cpu = CpuOf([&] {
        seconds = TimeSeconds([&] { PlainWrite(folder, static_cast<uint8_t*>(bulk), bulkSize); });
    });
    FreeBulk(bulk, bulkSize);
    std::printf("%.6f %.6f %.6f\n", seconds, cpu.user, cpu.sys);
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

// A saving child: its seconds and its processor time.
bool RunWrite(const std::string& folder, const char* mode, double& seconds, TCpu& cpu)
{
    const std::optional<std::string> out = kv::bench::RunSelf("kv_bench_datfile", mode, folder);
    return out && std::sscanf(out->c_str(), "%lf %lf %lf", &seconds, &cpu.user, &cpu.sys) == 3;
}

double Fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

double Slowest(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

const char* Verdict(double ratio, double goal)
{
    return ratio <= goal ? "within" : "ABOVE";
}

double FileBytes(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<double>(st.st_size) : 0;
}

// Whether `folder` has room for `files` data files of `fileBytes` beside
// what stands there already; the files of these names that stand there are
// replaced, so their room counts. Says how much is needed where it has not.
bool EnoughRoom(const std::string& folder, double fileBytes, int files)
{
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) {
        std::fprintf(stderr, "cannot tell the free space in %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    const double free = static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
    double replaced = 0;
    for (const std::string& name : {std::string(kDatFileName), std::string(kDatFileName) + kDatBackupSuffix,
                                    std::string(kPlainName)})
        replaced += FileBytes(folder + "/" + name);
    const double need = std::max(0.0, fileBytes * files - replaced);
    if (free >= need)
        return true;
    std::fprintf(stderr,
                 "not enough free space in %s: it needs %.2f GB (the data file at the capacities, %.0f MB, %d times "
                 "over, less the files of the benchmark that stand there already), and has %.2f GB\n",
                 folder.c_str(), need / 1e9, fileBytes / 1e6, files, free / 1e9);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program: a write past the file-size limit is refused, not killed.
    RefuseWritesPastTheFileSizeLimit();
    if (argc == 3 && std::strcmp(argv[1], "--plain") == 0)
        return PlainRound(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--plain-large") == 0)
        return PlainRound(argv[2], true);
    if (argc == 3 && std::strcmp(argv[1], "--plain-write") == 0)
        return PlainWriteRound(argv[2]);
    kv::bench::MakeProgramGlobals();
    // In English, as the benchmark prints: the refusals it passes on, and
    // the lists' default names in the file (the first saves and every round
    // write the same).
    GMA().SetCurrentLanguage(1);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return ReadRound(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--save") == 0)
        return SaveRound(argv[2]);
    // The rounds' own modes are taken above: any other option is a mistake.
    char details[1024];
    std::snprintf(details, sizeof details,
                  "Makes the data file at the capacities with the program's own writer and times reading and\n"
                  "saving it.\n"
                  "  folder      where it works: made where it is missing and kept afterwards with the data\n"
                  "              file, its backup, the hold's lock file and %s; it needs room for\n"
                  "              the data file %d times over, about %.2f GB. Without it, a new folder under\n"
                  "              /tmp, removed at the end.\n"
                  "  -h, --help  this text\n",
                  kPlainName, kFilesAtOnce, kFileBytesAtCapacities * kFilesAtOnce / 1e9);
    const std::vector<std::string> given = kv::bench::ReadArguments(argc, argv, "[folder]", details, 0, 1);

    char templ[] = "/tmp/kvbench.XXXXXX";
    const bool keep = !given.empty();
    if (!keep && !::mkdtemp(templ)) {
        std::fprintf(stderr, "cannot make a folder in /tmp: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string folder = keep ? given[0] : templ;
    if (keep) {
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (made) {
            std::fprintf(stderr, "cannot make the folder %s: %s\n", folder.c_str(), made.message().c_str());
            return 1;
        }
    }
    if (!EnoughRoom(folder, kFileBytesAtCapacities, kFilesAtOnce)) {
        if (!keep)
            ::rmdir(folder.c_str());
        return 1;
    }

    ResetProgramLists();
    FillMasterData();
    FillTracks();
    FillChampionships();

    // Saved twice, so that every timed save finds the file and its backup,
    // as every save but a folder's first does; under the hold, as the
    // program saves. The hold ends before the rounds, which take it each.
    std::string datPath, backupPath, lockPath;
    {
        TDatFile dat(folder);
        if (!dat.TakeHold()) {
            std::fprintf(stderr, "%s\n", dat.HoldRefusalText().c_str());
            return 1;
        }
        for (int r = 0; r < 2; ++r) {
            std::string error;
            if (!dat.Write(&error)) {
                std::fprintf(stderr, "save failed: %s\n", error.c_str());
                return 1;
            }
        }
        datPath = dat.DatPath();
        backupPath = dat.BackupPath();
        lockPath = TDatFileHold::LockPlace(dat.Place()).Path();
    }
    // The lists are done with: the rounds run beside this process.
    ResetProgramLists();
    const std::string plain = folder + "/" + kPlainName;
    double mb = 0;
    {
        // The file the save's floor replaces; the room checked again with
        // the file's own size.
        const std::vector<uint8_t> bytes = ReadFileBytes(datPath);
        if (!EnoughRoom(folder, static_cast<double>(bytes.size()), kFilesAtOnce))
            return 1;
        PlainWrite(folder, bytes.data(), bytes.size());
        mb = static_cast<double>(bytes.size()) / 1e6;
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

    // The save and its floor, each side first in half the rounds.
    std::vector<double> saves, plainWrites, saveRatios, saveUser, saveSys, writeSys;
    std::vector<double> orderSaves[2], orderWrites[2];
    for (int r = 0; r < kSaveRounds; ++r) {
        const bool saveFirst = r % 2 == 1;
        double save = 0, write = 0;
        TCpu saveCpu, writeCpu;
        const bool ran = saveFirst ? RunWrite(folder, "--save", save, saveCpu) &&
                                         RunWrite(folder, "--plain-write", write, writeCpu)
                                   : RunWrite(folder, "--plain-write", write, writeCpu) &&
                                         RunWrite(folder, "--save", save, saveCpu);
        if (!ran) {
            std::fprintf(stderr, "saving round failed\n");
            return 1;
        }
        std::printf("save round %d (%s first): plain write+fsync+rename %.3f s, save %.3f s (%.2fx); save's "
                    "processor time %.3f s own code + %.3f s kernel, floor's %.3f + %.3f s\n",
                    r + 1, saveFirst ? "save" : "floor", write, save, save / write, saveCpu.user, saveCpu.sys,
                    writeCpu.user, writeCpu.sys);
        std::fflush(stdout);
        saves.push_back(save);
        plainWrites.push_back(write);
        saveRatios.push_back(save / write);
        saveUser.push_back(saveCpu.user);
        saveSys.push_back(saveCpu.sys);
        writeSys.push_back(writeCpu.sys);
        orderSaves[saveFirst ? 1 : 0].push_back(save);
        orderWrites[saveFirst ? 1 : 0].push_back(write);
    }

    // After the rounds, so that its page faults shape none of them.
    for (int r = 0; r < kReferenceRounds; ++r) {
        double seconds = 0;
        if (!RunPlain(folder, "--plain", seconds, nullptr)) {
            std::fprintf(stderr, "reading round failed\n");
            return 1;
        }
        plainReads.push_back(seconds);
    }

    const double read = Median(reads), plainRead = Median(plainReads), plainLarge = Median(plainLargeReads);
    const double peak = Median(peaks), held = Median(helds);
    std::printf("data file at the capacities: %.1f MB (%d tracks x %d fast laps, %d sessions x %d, %d lap tables "
                "x %d laps, %d championships x %d races); %d reading and %d saving rounds of fresh processes, "
                "each side first in half of them\n",
                mb, kTracks, kFastLaps, kEvents, kCompetitors, kLapTables, kLapsPerTable, kMaxChampionships,
                kMaxChampionshipRaces, kReadRounds, kSaveRounds);
    // The fair floor takes its memory as the lists' records do: 4 kB pages
    // would charge the floor ~86,000 page faults the read never pays.
    const double readRatio = Fastest(reads) / Fastest(plainLargeReads);
    std::printf("start-up read %7.3f s   plain read in 2 MB pages %5.3f s   fastest over fastest %.2f "
                "(goal %.1fx, %s)\n",
                Fastest(reads), Fastest(plainLargeReads), readRatio, kReadGoal, Verdict(readRatio, kReadGoal));
    // For information: these move with the machine's load from run to run.
    std::printf("  medians: start-up read %.3f s, plain read %.3f s; round by round %.2f (%.2f to %.2f)\n", read,
                plainLarge, Median(ratios), Fastest(ratios), Slowest(ratios));
    for (int order = 0; order < 2; ++order) {
        const std::vector<double>& o = orderRatios[order];
        std::printf("  %s first (%zu rounds): start-up read %.3f s, plain read in 2 MB pages %.3f s, ratio %.2f "
                    "(%.2f to %.2f)\n",
                    order ? "read " : "floor", o.size(), Median(orderReads[order]), Median(orderFloors[order]),
                    Median(o), Fastest(o), Slowest(o));
    }
    // Where the read's time goes: its own code (taking the records apart)
    // against the kernel's share (first touch of memory, copying the bytes),
    // which the floor pays too.
    std::printf("  processor time, medians: start-up read %.3f s own code + %.3f s kernel, %.0f page faults; "
                "plain read in 2 MB pages %.3f s + %.3f s, %.0f\n",
                Median(readUser), Median(readSys), Median(readFaults), Median(floorUser), Median(floorSys),
                Median(floorFaults));
    std::printf("start-up read %7.3f s   plain read in 4 kB pages %5.3f s   ratio %.2f of the medians (reference "
                "only, after the rounds)\n",
                read, plainRead, read / plainRead);
    std::printf("peak memory   %7.1f MB  held after the read     %7.1f MB  ratio %.2f (goal %.1fx, %s)\n", peak,
                held, peak / held, kPeakGoal, Verdict(peak / held, kPeakGoal));
    const double saveRatio = Fastest(saves) / Fastest(plainWrites);
    std::printf("save          %7.3f s   plain write+fsync+rename %5.3f s   fastest over fastest %.2f "
                "(goal %.1fx, %s)\n",
                Fastest(saves), Fastest(plainWrites), saveRatio, kSaveGoal, Verdict(saveRatio, kSaveGoal));
    std::printf("  medians: save %.3f s, plain write %.3f s; round by round %.2f (%.2f to %.2f)\n", Median(saves),
                Median(plainWrites), Median(saveRatios), Fastest(saveRatios), Slowest(saveRatios));
    for (int order = 0; order < 2; ++order)
        std::printf("  %s first (%zu rounds): save %.3f s, plain write %.3f s\n", order ? "save " : "floor",
                    orderSaves[order].size(), Median(orderSaves[order]), Median(orderWrites[order]));
    // What is left of the save's time beyond its processor time is waiting
    // for the disk.
    std::printf("  processor time, medians: save %.3f s own code + %.3f s kernel; plain write %.3f s kernel\n",
                Median(saveUser), Median(saveSys), Median(writeSys));
    if (!keep) {
        std::remove(datPath.c_str());
        std::remove(backupPath.c_str());
        std::remove(lockPath.c_str());
        std::remove(plain.c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
