// The whole program's start-up on a data file: seconds from the start until
// the main window is shown and then until its event loop answers, with the
// loading percentages the splash showed on the way and the peak memory.
// Usage: kv_bench_startup <folder holding Korvane.dat> [runs]
// (kv_bench_datfile <folder> leaves a data file at the capacities there.)
// Each run is a fresh process; the median is printed.
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ChildRun.h"
#include "shell/ui/MainForm.h"
#include "app/ui/ProgramParts.h"
#include "core/HeapPages.h"
#include "shell/ui/Startup.h"
#include "core/Preferences.h"
#include "BenchTiming.h"

using namespace kv;

namespace {

// To a main window that answers events, with the full data file.
constexpr double kGoalSeconds = 3.0;
constexpr double kPeakFloor = 1.3;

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

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One start-up; prints "shown-s responsive-s progress-steps hwm-kB rss-kB".
int OneRun(int argc, char** argv, const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    TMemoryPreferenceStore preferences;
    TStartupInterfaces ui;
    ui.preferences = &preferences;
    TProgram program(folder, ui, ProgramStartupHooks());
    program.Start();
    const double shown = Since(start);
    double responsive = 0;
    // exit(), not quit(): quitting closes the windows, and the main window
    // would ask whether to save.
    QTimer::singleShot(0, &app, [&] {
        responsive = Since(start);
        app.exit(0);
    });
    app.exec();
    if (program.Data() != TStartupData::Loaded)
        return 1;
    std::printf("%.3f %.3f %zu %ld %ld\n", shown, responsive, program.LoadingProgress().size(), StatusKb("VmHWM"),
                StatusKb("VmRSS"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's main() does; the runs inherit the setting.
    RestartWithLargeHeapPages(argv);
    kv::bench::MakeProgramGlobals();
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0)
        return OneRun(argc, argv, argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder holding Korvane.dat> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> shown, responsive, peak, held;
    size_t steps = 0;
    for (int r = 0; r < runs; ++r) {
        const std::optional<std::string> line = kv::bench::RunSelf("kv_bench_startup", "--run", argv[1]);
        double s = 0, rsp = 0;
        long hwm = 0, rss = 0;
        if (!line || std::sscanf(line->c_str(), "%lf %lf %zu %ld %ld", &s, &rsp, &steps, &hwm, &rss) != 5) {
            std::fprintf(stderr, "start-up run failed\n");
            return 1;
        }
        shown.push_back(s);
        responsive.push_back(rsp);
        peak.push_back(static_cast<double>(hwm) / 1024.0);
        held.push_back(static_cast<double>(rss) / 1024.0);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("start-up, median of %d: main window shown %.2f s, answering events %.2f s (%.2f x the %.0f s goal); "
                "the splash's loading text moved %zu times; peak memory %.0f MB, held %.0f MB (ratio %.2f, floor "
                "%.1f)\n",
                runs, median(shown), median(responsive), median(responsive) / kGoalSeconds, kGoalSeconds, steps,
                median(peak), median(held), median(peak) / median(held), kPeakFloor);
    return 0;
}
