// The championship standings window at the capacities: 200 races of 15
// places, once with 20 drivers who meet in every race and once with a
// different driver in every place (3000 drivers, 609,000 cells). Each
// measurement is a user's first opening of the window in a fresh process of
// its own: the window is made, shown and painted, timed until its list has
// been painted. The process has shown a window before, as the program has its
// main window when the standings are asked for. The floor is a plain view of
// Qt's with as many rows and columns over a model that holds nothing and
// makes a cell's text when asked, nothing computed or sized, likewise in
// fresh processes; the two take turns.
// Smaller fields of different drivers show how the time grows with the cells.
// Usage: kv_bench_standings [runs, default 5]
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchTiming.h"
#include "ChildRun.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "model/ModelLists.h"
#include "results/Championships.h"
#include "results/ResultsLists.h"
#include "results/ui/ChampionshipResultDialog.h"

using namespace kv;

namespace {

constexpr int kRaces = 200;
constexpr double kGoalSeconds = 1.0;
// Longer than any opening: a child that never paints gives up.
constexpr qint64 kGiveUpMs = 60000;

// Championship 1 afresh: `races` races, place p of race r held by one of
// `drivers` names in turn.
void MakeChampionship(int races, int drivers)
{
    ResetResultsLists();
    Championships().Add("Cup");
    TChampionship& cup = Championships().Items(1);
    int next = 0;
    for (int r = 1; r <= races; ++r) {
        cup.AddRace("Race " + std::to_string(r), 739000 + r, "Track", kRaceKindSimple);
        for (int p = 1; p <= kChampionshipPlaces; ++p) {
            cup.Races(r).SetPlace(p, "Driver " + std::to_string(next % drivers + 1),
                                  cup.Points[static_cast<size_t>(p - 1)]);
            ++next;
        }
    }
}

// Notes when a widget has been painted.
class TPaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Events until `watch` saw its paint (delivered, so done with it).
bool WaitForPaint(const TPaintWatch& watch)
{
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < kGiveUpMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    return watch.painted;
}

// The floor's model: as many rows and columns, each cell's text made when
// the view asks for it, nothing held.
class TPlainModel final : public QAbstractTableModel {
public:
    TPlainModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QString::number(index.column() % 26);
    }

private:
    int m_rows, m_columns;
};

// The child's side: "program" or "floor" at `races` races of `drivers`
// drivers; prints the seconds until the list was painted.
int RunChild(int argc, char** argv, const std::string& mode, int races, int drivers)
{
    QApplication app(argc, argv);
    bench::MakeProgramGlobals();
    ResetModelLists();
    MakeChampionship(races, drivers);
    {
        // The window the program shows before the standings are asked for.
        QLabel main(QStringLiteral("Korvane"));
        TPaintWatch watch;
        main.installEventFilter(&watch);
        main.show();
        if (!WaitForPaint(watch))
            return 1;
    }
    bool painted = false;
    const double seconds = bench::TimeSeconds([&] {
        TPaintWatch watch;
        if (mode == "floor") {
            const int rows = std::min(drivers, races * kChampionshipPlaces);
            QTableView view;
            TPlainModel model(rows, races + 3);
            view.setModel(&model);
            view.viewport()->installEventFilter(&watch);
            view.resize(563, 386);
            view.show();
            painted = WaitForPaint(watch);
        } else {
            TChampionshipResultDialog dlg(1);
            dlg.ListView1->viewport()->installEventFilter(&watch);
            dlg.show();
            painted = WaitForPaint(watch);
        }
    });
    if (!painted)
        return 1;
    std::printf("%.6f\n", seconds);
    return 0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// One fresh process's opening, or a negative time when it failed.
double FirstOpening(const char* mode, int races, int drivers)
{
    const std::string arg = std::to_string(races) + " " + std::to_string(drivers);
    const auto printed = bench::RunSelf("kv_bench_standings", mode, arg);
    return printed ? std::atof(printed->c_str()) : -1.0;
}

bool Measure(const char* what, int races, int drivers, int runs)
{
    std::vector<double> window, floor;
    for (int run = 0; run < runs; ++run) {
        window.push_back(FirstOpening("program", races, drivers));
        floor.push_back(FirstOpening("floor", races, drivers));
        if (window.back() < 0 || floor.back() < 0) {
            std::printf("  %s: a child failed\n", what);
            return false;
        }
    }
    const int rows = std::min(drivers, races * kChampionshipPlaces);
    const double cells = static_cast<double>(rows) * (races + 3);
    const double w = Median(window), f = Median(floor);
    const auto [lo, hi] = std::minmax_element(window.begin(), window.end());
    std::printf("  %-34s %5d x %3d races %9.0f cells: %7.3f s (%.3f..%.3f; %.2f us a cell); floor %6.3f s; "
                "%5.2f x the floor; %.2f x the %.0f s goal\n",
                what, drivers, races, cells, w, *lo, *hi, w * 1e6 / cells, f, w / f, w / kGoalSeconds, kGoalSeconds);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Here, before the children are started: they inherit it.
    bench::FallBackToOffscreenWithoutDisplay();
    if (argc == 3 && (std::strcmp(argv[1], "program") == 0 || std::strcmp(argv[1], "floor") == 0)) {
        int races = 0, drivers = 0;
        if (std::sscanf(argv[2], "%d %d", &races, &drivers) != 2)
            return 2;
        return RunChild(argc, argv, argv[1], races, drivers);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("Championship standings window, first opening in a fresh process until painted (median of %d "
                "processes, the range in brackets)\n",
                runs);
    bool ok = Measure("20 drivers in every race", kRaces, 20, runs);
    for (const int races : {50, 100})
        ok = Measure("a different driver in every place", races, races * kChampionshipPlaces, runs) && ok;
    ok = Measure("a different driver in every place", kRaces, kRaces * kChampionshipPlaces, runs) && ok;
    std::printf("(linear growth keeps the time a cell about the same)\n");
    return ok ? 0 : 1;
}
