// The championship standings window at the capacities: 200 races of 15
// places, once with 20 drivers who meet in every race and once with a
// different driver in every place (3000 drivers, 609,000 cells). The window
// is opened and shown; its floor is the same number of cells put into a
// plain table of Qt's without any sizing, in the same run. Smaller fields of
// different drivers show how the time grows with the cells.
#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "model/ModelLists.h"
#include "results/Championships.h"
#include "results/ResultsLists.h"
#include "results/ui/ChampionshipResultDialog.h"

using namespace kv;

namespace {

constexpr int kRuns = 3;
constexpr int kRaces = 200;
constexpr double kGoalSeconds = 1.0;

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

double OpenWindowSeconds()
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        runs.push_back(bench::TimeSeconds([] {
            TChampionshipResultDialog dlg(1);
            dlg.show();
            QApplication::processEvents();
        }));
    }
    std::sort(runs.begin(), runs.end());
    return runs[kRuns / 2];
}

// The floor: the cells as items of a plain table, nothing sized.
double PlainTableSeconds(int rows, int columns)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        runs.push_back(bench::TimeSeconds([&] {
            QTableWidget table;
            table.setColumnCount(columns);
            table.setRowCount(rows);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    table.setItem(r, c, new QTableWidgetItem(QString::number(c % 26)));
            table.show();
            QApplication::processEvents();
        }));
    }
    std::sort(runs.begin(), runs.end());
    return runs[kRuns / 2];
}

void Measure(const char* what, int races, int drivers)
{
    MakeChampionship(races, drivers);
    const int rows = std::min(drivers, races * kChampionshipPlaces);
    const int columns = races + 3;
    const double window = OpenWindowSeconds();
    const double floor = PlainTableSeconds(rows, columns);
    const double cells = static_cast<double>(rows) * columns;
    std::printf("  %-34s %5d x %3d races %9.0f cells: %7.3f s (%.2f us a cell); floor %6.3f s; %5.2f x the floor; "
                "%.2f x the %.0f s goal\n",
                what, drivers, races, cells, window, window * 1e6 / cells, floor, window / floor,
                window / kGoalSeconds, kGoalSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::MakeProgramGlobals();
    ResetModelLists();
    std::printf("Championship standings window, opened and shown (median of %d)\n", kRuns);
    Measure("20 drivers in every race", kRaces, 20);
    for (const int races : {50, 100})
        Measure("a different driver in every place", races, races * kChampionshipPlaces);
    Measure("a different driver in every place", kRaces, kRaces * kChampionshipPlaces);
    std::printf("(linear growth keeps the time a cell about the same)\n");
    return 0;
}
