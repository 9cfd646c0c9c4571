/*
 * Tests that the program-wide lists reached through accessors such as Drivers(), Tracks() and
 * TEStyles() stay consistent with one another, and that ResetProgramLists returns them all to
 * their starting state. Each test runs on a fresh ProgramListsTest fixture. The first two tests
 * check that data which refers to a list follows changes in that list. The third fills every list
 * and then resets them.
 */
#include "app/ProgramLists.h"

#include <gtest/gtest.h>

#include "core/DatSections.h"
#include "core/KVGlobals.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/FloorPlans.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/Championships.h"
#include "shell/MainFunctionDefs.h"
#include "shell/WindowSetups.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "timing/TimingSession.h"
#include "timing/TimingWindowLayouts.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv::test {
namespace ProgramListsTest {

class ProgramListsTest : public ::testing::Test {
protected:
    ProgramListsReset lists;
    ScriptedResponder ui;
};

TEST_F(ProgramListsTest, TheTrackListFollowsTheMasterData)
{
    ASSERT_TRUE(Drivers().Add("Anna"));
    ASSERT_TRUE(Drivers().Add("Bert"));
    ASSERT_TRUE(Drivers().Add("Carl"));
    TTrack* track = Tracks().AddTrack("Club", 4);
    ASSERT_NE(track, nullptr);
    TFastLap lap;
    lap.LapTime = 4000;
    lap.Material.Driver = 3;
    track->FastLaps.Append(lap);

    ASSERT_TRUE(Drivers().Delete(1));
    // Driver numbers start at 1. Deleting driver 1 (Anna) leaves Bert at 1 and Carl at 2, so the
    // stored record changes from 3 to 2.
    EXPECT_EQ(track->FastLaps.Records(1).Material.Driver, 2);   // Carl moved up with his record
    ASSERT_TRUE(Drivers().Change(1, "Zoe"));          // Bert sorts behind Carl
    EXPECT_EQ(Drivers().Items(1).Name, "Carl");
    // Renaming Bert to Zoe re-sorts the list to Carl, Zoe, so Carl's record follows him from 2 to
    // 1.
    EXPECT_EQ(track->FastLaps.Records(1).Material.Driver, 1);
}

TEST_F(ProgramListsTest, TheCatalogueFollowsTheDisplayConfigurationsAndTellsItsFollowers)
{
    ASSERT_TRUE(TEStyles().AddDefault());
    BuildDefaultTrackSystems(TrackSystems());
    uint8_t systemId = 0, sectionId = 0;
    ASSERT_TRUE(TrackSystems().GetFirstSection(systemId, sectionId));
    EXPECT_EQ(TrackSystems().GetSection(systemId, sectionId)->GetStyleCount(), 1);
    ASSERT_TRUE(TEStyles().Add("Print"));
    // Adding a style to the catalogue raises the style count of an existing section from 1 to 2
    // without any direct change to that section.
    EXPECT_EQ(TrackSystems().GetSection(systemId, sectionId)->GetStyleCount(), 2);

    ProedDatas().Slot(3) = {true, systemId, sectionId, 0, 0};
    ASSERT_TRUE(TrackSystems().FindById(systemId)->DeleteSection(sectionId));
    // Slot 3 referred to the deleted section, so the deletion clears the slot's Used flag.
    EXPECT_FALSE(ProedDatas().Slot(3).Used);
}

TEST_F(ProgramListsTest, AResetStartsEveryListAfreshAndKeepsTheSectionTable)
{
    const TDatSections* table = &DatSections();
    ASSERT_TRUE(Drivers().Add("Anna"));
    ASSERT_NE(Tracks().AddTrack("Club", 4), nullptr);
    ASSERT_NE(FloorPlans().AddIfNew("Cellar"), nullptr);
    ASSERT_TRUE(TEStyles().AddDefault());
    ProedDatas().Count = 3;
    MainFunctionDefs().ButtonSize = 40;
    KVGlobals().MaxNumFastLaps = 7;
    TScreenState screen;
    screen.Width = 800;
    screen.Height = 600;
    WindowSetups().SelectForScreen(screen);
    ASSERT_TRUE(Championships().Add("Cup"));
    TimingAllInputSetups().AddSetup("Inputs");
    TimingSessionData().Lanes(3).LapCount = 12;
    TimingSoundPatterns().InitDefault();
    AllTimingOutputConfigurations().Add("Lights");
    // Every list gets content first, so the checks below show that the reset cleared or restored
    // each one.
    PortOutputQueue().Add(0x378, 0, 0, 1, 0, 0, 0);

    ResetProgramLists();
    EXPECT_EQ(Drivers().Count(), 0);
    EXPECT_EQ(Tracks().Count(), 0);
    EXPECT_EQ(FloorPlans().Count(), 0);
    EXPECT_EQ(TEStyles().GetCount(), 0);
    // Not every list ends empty. The slot count returns to kProedSlotCount, one input setup, five
    // window layouts and one output configuration remain, and the output configurations point at
    // the port output queue again.
    EXPECT_EQ(ProedDatas().Count, kProedSlotCount);
    EXPECT_EQ(MainFunctionDefs().ButtonSize, kMainFunctionDefaultButtonSize);
    EXPECT_EQ(KVGlobals().MaxNumFastLaps, TKVGlobals{}.MaxNumFastLaps);
    EXPECT_EQ(WindowSetups().Count(), 0);
    EXPECT_EQ(Championships().Count(), 0);
    EXPECT_EQ(TimingAllInputSetups().Count(), 1);
    EXPECT_EQ(TimingSessionData().Lanes(3).LapCount, 0);
    EXPECT_EQ(TimingWindowLayouts().Count(), 5);
    EXPECT_EQ(TimingSoundPatterns().GetCount(), 0);
    EXPECT_EQ(AllTimingOutputConfigurations().GetCount(), 1);
    EXPECT_EQ(PortOutputQueue().Count(), 0);
    EXPECT_EQ(AllTimingOutputConfigurations().OutputQueue(), &PortOutputQueue());
    // The table stays where it is (a data file keeps a reference), with the
    // sections of every part that is built.
    EXPECT_EQ(&DatSections(), table);
    EXPECT_TRUE(DatSections().PlaceholderNames().empty());
}

} // namespace ProgramListsTest
} // namespace kv::test
