#include "app/ui/PendingCommands.h"

#include "core/ui/Commands.h"

namespace kv {

namespace {

TCommand Pending(const char* name, const char* group, const char* key, int helpContext, uint8_t function)
{
    return {.Name = name,
            .CaptionGroup = group,
            .CaptionKey = key,
            .Ellipsis = true,
            .HelpContext = helpContext,
            .Function = function,
            .Enabled = {},
            .Run = {}};
}

} // namespace

void RegisterPendingCommands(TCommandTable& commands)
{
    // The planner: display configurations, options, section counts and styles.
    commands.Register(Pending("ColorsItem", "Main", "Colors", 0, 0));
    commands.Register(Pending("ManageGlobalsItem", "Main", "GeneralOptions", 21010, 5));
    commands.Register(Pending("ManageSectionCountItem", "SectionCountDialog", "SectionAvailable", 0, 0));
    commands.Register(Pending("ManageSectionStylesItem", "Main", "SectionStyles", 0, 0));
    // Timing hardware: the timing options.
    commands.Register(Pending("ManageTimingItem", "Main", "TimingOptions", 21030, 6));
    // The track manager, the track libraries and the catalogue editor.
    commands.Register(Pending("EditTrackItem", "Main", "TrackEditor", 22020, 8));
    commands.Register(Pending("SaveTrackLib", "Main", "SaveTrackLib", 22030, 0));
    commands.Register(Pending("SaveTrackLibBatch", "Main", "BatchSaveTrackLibs", 24060, 0));
    commands.Register(Pending("ManageSystemsItem", "Main", "TrackSystems", 23010, 9));
    // Timing sessions and race events.
    commands.Register(Pending("TimingPracticeItem", "FastLapsDlg", "Practice", 25010, 20));
    commands.Register(Pending("TimingSimpleRaceItem", "ChampionshipsDlg", "SimpleRace", 25020, 21));
    commands.Register(Pending("KORaceItem", "ChampionshipsDlg", "EliminationRace", 25050, 22));
    commands.Register(Pending("ClubRaceItem", "ChampionshipsDlg", "Clubrace", 25070, 23));
    // Results and championships.
    commands.Register(Pending("ChampionshipsItem", "ChampionshipsDlg", "Caption", 25060, 24));
    commands.Register(Pending("FastLapsItem", "EditTrackDlg", "FastestLaps", 0, 25));
    commands.Register(Pending("EventsItem", "EditTrackDlg", "Results", 0, 26));
    commands.Register(Pending("LapTablesItem", "EditTrackDlg", "LapTables", 0, 27));
}

} // namespace kv
