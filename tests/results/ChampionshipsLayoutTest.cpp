// The championship forms open in German and in English with their captions
// whole and no control over another. With KV_SCREENSHOT_DIR set, each is
// also saved as a picture there for a look by eye.
#include <functional>
#include <memory>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/CoreLists.h"
#include "core/ui/FormTexts.h"
#include "core/ui/ListView.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/ChampionshipRaces.h"
#include "results/Championships.h"
#include "results/LayoutCases.h"
#include "results/ui/ChampionshipResultDialog.h"
#include "results/ui/ChampionshipsDialog.h"

namespace kv::test {
namespace ChampionshipsLayoutTest {

// A runner that is never asked to run: it only makes the run buttons show.
class IdleRunner final : public IChampionshipRaceRunner {
public:
    bool CanRun(uint8_t) const override { return true; }
    TRaceRunOutcome Run(uint8_t, int32_t) override { return {}; }
};

IdleRunner& Idle()
{
    static IdleRunner runner;
    return runner;
}

const ResultsForm kChampionshipForms[] = {
    {"Championships",
     [] {
         auto d = std::make_unique<TChampionshipsDialog>(ProgramTimeBase(), &Idle());
         d->Setup();
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"Standings", [] { return std::make_unique<TChampionshipResultDialog>(1); }},
    {"RaceResult",
     [] {
         auto d = std::make_unique<TListViewDlg>();
         d->setWindowTitle(Msg("ChampionshipsDlg", "RaceResult"));   // as the championships dialog does
         d->SetLines(RaceResultLines(Championships().Items(1).Races(1)));
         return std::unique_ptr<QDialog>(std::move(d));
     }},
};

class ChampionshipLayout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    ChampionshipLayout()
    {
        Tracks().Clear();
        Championships().Clear();
        EXPECT_NE(Tracks().AddTrack("Vereinsbahn Süd mit Brücke", 4), nullptr);
        EXPECT_TRUE(Championships().Add("Langstreckenpokal 24"));
        TChampionship& c = Championships().Items(1);
        for (int i = 1; i <= 12; ++i) {
            EXPECT_TRUE(c.AddRace("Lauf am Wochenende " + std::to_string(i), 738000 + i,
                                  "Vereinsbahn Süd mit Brücke", static_cast<uint8_t>(1 + i % 3)));
            c.Races(i).SetPlace(1, "Maximilian Mustermann", 10);
            c.Races(i).SetPlace(2, "Anna-Lena Schröder", 8);
        }
    }
    ~ChampionshipLayout() override
    {
        Championships().Clear();
        Tracks().Clear();
    }
};

TEST_P(ChampionshipLayout, OpensWithItsTextsWholeAndNothingOverlapping)
{
    UseLanguage(GetParam().language);
    std::unique_ptr<QDialog> form = OpenCleanlyLaidOut(GetParam());
    if (auto* championships = dynamic_cast<TChampionshipsDialog*>(form.get())) {
        // The radio group's items and group captions are children of the group.
        EXPECT_TRUE(LayoutFaults(*championships->RaceTypeGroup).empty());
        EXPECT_TRUE(championships->RaceBtn->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ChampionshipLayout, ::testing::ValuesIn(LayoutCases(kChampionshipForms)), LayoutCaseName);

} // namespace ChampionshipsLayoutTest
} // namespace kv::test
