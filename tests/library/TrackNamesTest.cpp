/*
 * Checks the name rules of RenameTrack and AddNamedTrack against a fixture that holds the default
 * track, "Oval" and "Eight". The scripted responder records every message text the functions show.
 * Each check therefore clears it first, then compares what was recorded with texts looked up
 * through GMA. A name is refused for a control character or for matching another track's name. A
 * typed name longer than forty characters is cut to forty before it is compared and stored.
 */
#include "library/TrackNames.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GMA.h"
#include "model/Tracks.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"

namespace kv {
namespace TrackNamesTest {

// The default track, then "Oval" (2) and "Eight" (3).
class TrackNamesTest : public ::testing::Test {
protected:
    TrackNamesTest()
    {
        tracks.AddDefaultTrack();
        tracks.AddTrack("Oval", 4);
        tracks.AddTrack("Eight", 4);
    }
    static std::string TrackNamesMessage(const char* group, const char* key) { return GMA().GetMessage(group, key); }

    test::ProgramListsReset lists;
    test::ScriptedResponder ui;
    TTracks tracks;
};

TEST_F(TrackNamesTest, ARenameIsRefusedForAControlCharacterOrAnotherTracksNameAndChangesNothing)
{
    const std::string taken = TrackNamesMessage("EditTrackDlg", "TrackExists");
    const std::string control = TrackNamesMessage("MasterData", "ControlCharacters");
    struct RenameCase {
        std::string typed;
        bool renamed;
        std::string message;
        std::string stored;
    };
    const RenameCase cases[] = {
        {"Figure Eight", true, "", "Figure Eight"},
        {"Oval", false, taken, "Eight"},
        {"oval", true, "", "oval"},  // case counts
        {"Eight", true, "", "Eight"},
        {"Fig\tEight", false, control, "Eight"},
        {std::string(40, 'x') + "yy", true, "", std::string(40, 'x')},
    };
    // Each case starts from "Eight" again, so a refused rename can be seen to leave the stored
    // name alone. Typing "Eight" for track 3 succeeds, because only another track's name counts as
    // taken.
    for (const RenameCase& c : cases) {
        tracks.Items(3).Name = "Eight";
        ui.Clear();
        EXPECT_EQ(RenameTrack(tracks, 3, c.typed), c.renamed) << c.typed;
        EXPECT_EQ(tracks.Items(3).Name, c.stored) << c.typed;
        EXPECT_EQ(ui.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.typed;
    }
    // A name read with a tab may stay as it is; the cut name of a longer one
    // is taken when another track has it.
    tracks.Items(3).Name = "Read\tName";
    // The typed name equals the stored one, so the control-character check does not refuse it.
    EXPECT_TRUE(RenameTrack(tracks, 3, "Read\tName"));
    tracks.Items(2).Name = std::string(40, 'x');
    ui.Clear();
    // The 42 x's are cut to 40, which now equals track 2's name, so the taken-name message
    // appears.
    EXPECT_FALSE(RenameTrack(tracks, 3, std::string(42, 'x')));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{taken});
}

TEST_F(TrackNamesTest, AnAddIsRefusedForAControlCharacterFirstThenForATakenName)
{
    // Only the control-character message is recorded here, so that check runs before the
    // taken-name one.
    EXPECT_EQ(AddNamedTrack(tracks, "Oval\n", 4), nullptr);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TrackNamesMessage("MasterData", "ControlCharacters")});
    ui.Clear();
    EXPECT_EQ(AddNamedTrack(tracks, "Oval", 4), nullptr);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TrackNamesMessage("EditTrackDlg", "TrackExists")});
    // Both refused adds leave the three tracks of the fixture.
    EXPECT_EQ(tracks.Count(), 3);
    TTrack* added = AddNamedTrack(tracks, "Hill", 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name, "Hill");
    EXPECT_EQ(tracks.Count(), 4);
}

} // namespace TrackNamesTest
} // namespace kv
