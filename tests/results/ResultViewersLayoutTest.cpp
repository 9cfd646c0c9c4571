// The result viewers and their small dialogs open in German and in English
// with their captions whole and no control over another. With
// KV_SCREENSHOT_DIR set, each is also saved as a picture there.
#include <QCoreApplication>

#include <functional>
#include <memory>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/FastLapsDialogs.h"
#include "results/ui/TimingResultViewerDlg.h"
#include "StoredEvents.h"

namespace kv::test {
namespace ResultViewersLayoutTest {

// One form to lay out: its name for test and picture names, whether every material kind is in use,
// and the factory that builds it.
struct ViewerCase {
    const char* name;
    // Every material kind in use, or only drivers and cars.
    bool allKinds;
    std::function<std::unique_ptr<QDialog>()> make;
};

// Opens on track 2, the one the fixture fills, with its long name.
std::unique_ptr<QDialog> FastLaps()
{
    auto d = std::make_unique<TFastLapsDialog>();
    TFastLapsPreselection p;
    p.Track = 2;
    d->Init(p);
    return d;
}

// The fast-lap viewer appears twice, once with every material kind in use and once with only
// drivers and cars, so it is checked in both settings.
const ViewerCase kForms[] = {
    {"FastLaps", true, FastLaps},
    {"FastLapsDriversAndCars", false, FastLaps},
    {"Columns", true, [] { return std::make_unique<TFastLapsConfigDialog>(); }},
    {"Change", true,
     [] {
         auto d = std::make_unique<TFastLapsChangeDialog>();
         d->Fill({});
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"DeleteFastLaps", true, [] { return std::make_unique<TDeleteFastLapsDialog>(); }},
    {"Results",
     true,
     [] {
         auto d = std::make_unique<TTimingResultViewerDlg>();
         d->SetTrack(2);
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"DeleteEvents", true, [] { return std::make_unique<TDeleteEventsDialog>(); }},
};

struct LayoutCase {
    int language;
    const ViewerCase* form;
};

class ViewerLayout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // Long track and driver names plus 40 laps and 40 events on track 2 load the forms with wide
    // texts and full lists: laps cycle through modes and lanes 1 to 4 and five days, with times
    // 5000, 5037 and so on up to 6443 ms.
    ViewerLayout()
    {
        Tracks().Clear();
        FastLapTableSeq().SetDefault();
        EXPECT_NE(Tracks().AddTrack("Default track", 2), nullptr);
        EXPECT_NE(Tracks().AddTrack("Vereinsbahn Süd mit Brücke", 4), nullptr);
        EXPECT_TRUE(Drivers().Add("Maximilian Mustermann"));
        TTrack& track = Tracks().Items(2);
        for (int i = 0; i < 40; ++i) {
            TFastLap r;
            r.Mode = static_cast<uint8_t>(1 + i % 4);
            r.Date = 739000 + i % 5;
            r.LapTime = 5000 + 37 * i;
            r.Material.Car = r.Material.Driver = r.Material.Magnet = r.Material.Weight = r.Material.Voltage =
                r.Material.Tyre = r.Material.Controller = r.Material.Gear = 1;
            r.Lane = static_cast<uint8_t>(1 + i % 4);
            track.FastLaps.Append(r);
        }
        AddStoredEvents(Tracks(), 2, 40, 1);
        track.FastLaps.Sort();
        // GetParam is available in the constructor, so the drivers-and-cars case switches off the
        // other six kinds before any form is built.
        if (!GetParam().form->allKinds)
            for (TMasterDataKind k : {TMasterDataKind::Magnet, TMasterDataKind::Weight, TMasterDataKind::Voltage,
                                      TMasterDataKind::Tyre, TMasterDataKind::Controller, TMasterDataKind::Gear})
                BasicDataUsage().SetUsed(k, false);
    }
    ~ViewerLayout() override
    {
        Tracks().Clear();
        FastLapTableSeq().SetDefault();
    }
};

TEST_P(ViewerLayout, OpensWithItsTextsWholeAndNothingOverlapping)
{
    UseLanguage(GetParam().language);
    std::unique_ptr<QDialog> form = GetParam().form->make();
    form->show();
    QCoreApplication::processEvents();
    // The fast-lap viewer is filled by its update handler first, so rows are laid out too; its
    // race-flag group and lap-relation control are also checked on their own.
    if (auto* fastLaps = dynamic_cast<TFastLapsDialog*>(form.get())) {
        fastLaps->UpdateBtnClick();
        QCoreApplication::processEvents();
        for (QWidget* group : {static_cast<QWidget*>(fastLaps->RaceFlagGroup),
                               static_cast<QWidget*>(fastLaps->NumEqRadio)})
            EXPECT_TRUE(LayoutFaults(*group).empty()) << group->objectName().toStdString();
    }
    const std::vector<std::string> faults = LayoutFaults(*form);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // The picture name is the form's name with -de or -en, for example FastLaps-de.
    SaveScreenshotIfAsked(*form, std::string(GetParam().form->name) + (GetParam().language == kGerman ? "-de" : "-en"));
}

// German cases first, then English, each over all seven forms: 14 cases.
std::vector<LayoutCase> Cases()
{
    std::vector<LayoutCase> cases;
    for (int language : {kGerman, kEnglish})
        for (const ViewerCase& f : kForms)
            cases.push_back({language, &f});
    return cases;
}

// Test names join form name and language, for example FastLapsGerman, so a failing case points at
// its form.
INSTANTIATE_TEST_SUITE_P(Forms, ViewerLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.form->name) +
                                    (info.param.language == kGerman ? "German" : "English");
                         });

} // namespace ResultViewersLayoutTest
} // namespace kv::test
