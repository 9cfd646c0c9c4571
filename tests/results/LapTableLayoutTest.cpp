// The lap-table viewer and its dialogs open in German and in English with
// their captions whole and no control over another. With KV_SCREENSHOT_DIR
// set, each is also saved as a picture there for a look by eye.
#include <QTabWidget>

#include <functional>
#include <memory>

#include "masterdata/FormFixture.h"
#include "model/Tracks.h"
#include "results/LapTableFixture.h"
#include "results/LayoutCases.h"
#include "results/ui/LapTableDialog.h"
#include "results/ui/LapTableDialogs.h"

namespace kv::test {
namespace LapTableLayoutTest {

TLapTables& Tables() { return Tracks().Items(1).LapTables; }

// The viewer on one of its pages.
std::function<std::unique_ptr<QDialog>()> Viewer(int page)
{
    return [page] {
        auto d = std::make_unique<TLapTableDialog>();
        d->Init(1);
        d->PageControl1->setCurrentIndex(page);
        return std::unique_ptr<QDialog>(std::move(d));
    };
}

const ResultsForm kLapTableForms[] = {
    {"LapTables", Viewer(0)},
    {"LapTablesDiagram", Viewer(1)},
    {"LapTablesHeadToHead", Viewer(2)},
    {"LapTableSave", [] { return std::make_unique<TLapTableSaveDialog>(Tables()); }},
    {"LapTableAdd", [] { return std::make_unique<TLapTableAddDialog>(Tables()); }},
    {"LapTableInfo", [] { return std::make_unique<TLapTableInfoDialog>(Tables(), 1); }},
    {"LapTableLegend",
     [] {
         auto d = std::make_unique<TLapTableLegendDialog>();
         std::vector<std::string> captions;
         Tables().GetShownCaptions(captions);
         d->DrawLegend(captions, {0x0000FF, 0x00FF00, 0xFF0000});
         return std::unique_ptr<QDialog>(std::move(d));
     }},
};

class LapTableLayout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    LapTableLayout()
    {
        Tracks().Clear();
        EXPECT_NE(Tracks().AddTrack("Vereinsbahn Süd mit Brücke", 4), nullptr);
        AddShownTable(Tables(), "Maximilian Mustermann", 1, {5123, 5012, 4987, 5230}, 1200);
        AddShownTable(Tables(), "Anna-Lena Schröder", 2, {5321, 5110, 5002});
        AddShownTable(Tables(), "Ben", 3, {5500, 5400, 5300, 5200, 5100});
        Tables().StoreShown(3);
        AddStoredTable(Tables(), "Cleo", {6000, 5900});
    }
    ~LapTableLayout() override { Tracks().Clear(); }
};

TEST_P(LapTableLayout, OpensWithItsTextsWholeAndNothingOverlapping)
{
    UseLanguage(GetParam().language);
    OpenCleanlyLaidOut(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Forms, LapTableLayout, ::testing::ValuesIn(LayoutCases(kLapTableForms)), LayoutCaseName);

} // namespace LapTableLayoutTest
} // namespace kv::test
