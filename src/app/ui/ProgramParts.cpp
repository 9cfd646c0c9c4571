#include "app/ui/ProgramParts.h"

#include "app/ProgramLists.h"

#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ui/GuardedCall.h"
#include "library/ui/LibraryCommands.h"
#include "library/ui/EditTrack.h"
#include "library/ui/TrackManagerCommands.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/MasterDataCommands.h"
#include "model/EditedTrack.h"
#include "model/Tracks.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/ManageTEStylesDlg.h"
#include "planner/ui/PlannerProgram.h"
#include "results/ChampionshipRaces.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/ResultsCommands.h"
#include "shell/DatFile.h"
#include "shell/ProgramFolder.h"
#include "shell/TrackRecords.h"
#include "shell/ui/LongLivedForms.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/PictureContainerForm.h"
#include "timing/SessionExport.h"
#include "timing/ui/RaceUiAdapter.h"
#include "timing/ui/TimingCommands.h"
#include "timing/ui/TimingLaneConfigDialog.h"
#include "timing/ui/TimingLaneForms.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/WindowLayoutAccess.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/SerialLines.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "timinghw/ui/PortOutputQueueTimer.h"
#include "timinghw/ui/TimingHwCommands.h"
#include "wizard/ui/Wizards.h"

namespace kv {

namespace {

// What sessions export to when main() hands no export: nothing.
const TSessionDatabaseExport kNoDatabaseExport;

// The program's built-in pictures, once the start-up made them.
struct TProgramPictures {
    const TPictureContainerForm* Form = nullptr;
};

const IStartingLightPictures& StartingLightsOf(const TProgramPictures& pictures)
{
    if (pictures.Form)
        return *pictures.Form;
    return DrawnStartingLights();
}

// Timing hardware: port access decided at start-up on the machine's port
// backend, the program-start signals fired after it; when the close goes
// ahead, pending resets written, the program-end signals fired and port
// access released. The sound patterns get their default only on a first
// start.
void AddTimingHwToProgram(TStartupHooks& hooks, IPortIo* ports)
{
    hooks.initPortAccess = [ports] {
        InitPortAccess(ports);
        return PortAccessGranted();
    };
    hooks.donePortAccess = &DonePortAccess;
    hooks.fireProgramStart = [] { AllTimingOutputConfigurations().FireProgramStart(); };
    hooks.fireProgramEnd = [] {
        PortOutputQueue().Flush();
        AllTimingOutputConfigurations().FireProgramEnd();
    };
    hooks.addDefaults.push_back([] { TimingSoundPatterns().InitDefault(); });
    // The resets of signals fired outside a session reach the pins too.
    hooks.earlyForms.push_back([](TLongLivedForms&, TMainForm& main) {
        new TPortOutputQueueTimer([]() -> TPortOutputQueue& { return PortOutputQueue(); }, &main);
    });
}

// Timing: the lane set-up and its configuration dialog live for the whole
// run, re-captioned in their slots; so does the session window (a window of
// its own, so that disabling the main window during a session leaves it
// usable). The practice and race commands on the program's lists, sound
// output and the machine's timing hardware; championship races.
void AddTimingToProgram(TStartupHooks& hooks, const std::shared_ptr<TChampionshipRunnerPlace>& championshipRunner,
                        const std::shared_ptr<TTimingCommandsPlace>& timing,
                        const std::shared_ptr<const TProgramPictures>& pictures, const TProgramPlatform& machine,
                        const std::shared_ptr<TSoundOutput>& sound, const std::string& folder,
                        const std::shared_ptr<TDatFile>& dataFile)
{
    // Without one from main(), sessions export nowhere.
    const TSessionDatabaseExport* exportTo = machine.DatabaseExport ? machine.DatabaseExport : &kNoDatabaseExport;
    ISerialPorts* serialLines = machine.TimingHw.SerialLines;
    if (!timing->Platform)
        timing->Platform = [trackPower = machine.TrackPower, serialLines] {
            TSessionPlatform platform{ProgramTimeBase(), serialLines, PortAccess()};
            if (trackPower)
                platform.SignalWatch = TrackPowerWatch(trackPower);
            return platform;
        };
    hooks.commands.push_back([timing](TCommandTable& commands) { RegisterTimingCommands(commands, timing); });
    hooks.lateForms.push_back([championshipRunner, timing, pictures, exportTo, sound, serialLines, folder, dataFile](
                                  TLongLivedForms& forms, TMainForm& main) {
        // The lists and pictures are made by now: sessions work on them.
        const IStartingLightPictures& lights = StartingLightsOf(*pictures);
        timing->Sources.emplace(TProgramSessionSources{TimingAllInputSetups(), AllTimingOutputConfigurations(),
                                                       TimingSoundPatterns(), *sound, MasterData(), KVGlobals(),
                                                       GMA(), *exportTo, Tracks(), lights, serialLines});
        const TTimingLaneForms lane = CreateTimingLaneForms(&main);
        forms.Register(TFormSlot::TimingLaneConfigDialog, lane.ConfigDialog,
                       [d = lane.ConfigDialog] { d->TranslateCaptions(); });
        forms.Register(TFormSlot::TimingLaneSetupDlg, lane.LaneSetup, [d = lane.LaneSetup] { d->TranslateCaptions(); });
        auto* window = new TTimingSessionDialog(*timing->Sources, nullptr);
        window->SetDataFileWriter([dataFile] { dataFile->WriteAndReport(); });
        window->SetDisplayConfigDialog([](QWidget& parent) {
            TManageTEStylesDlg dialog(&parent);
            RunModal(dialog);
        });
        window->SetPracticeLaneSetup(lane.LaneSetup);
        timing->LaneSetup = lane.LaneSetup;
        window->SetStartingLightPictures(&lights);
        timing->Window = window;
        forms.Register(TFormSlot::TimingSessionDialog, window, [window] { window->TranslateCaptions(); });
        // Championship races run through the race runners on that window.
        championshipRunner->Runner = &MakeChampionshipRaceRunner(main, timing);
        // While switched on, the timing wizard sets up practices and simple races.
        timing->Wizard = [folder, dataFile, serialLines](QWidget& owner, int mode, TTimingWizardResult& result) {
            return RunSessionTimingWizard(owner, folder, *dataFile, TWizardHardware{serialLines}, mode, result);
        };
    });
}

// The planner: its commands, the layout editor as a mode of the main
// window (which hosts it), the tool windows beside it.
void AddPlannerToProgram(TStartupHooks& hooks, const std::shared_ptr<TPlannerPart>& part)
{
    hooks.commands.push_back([](TCommandTable& commands) { RegisterPlannerCommands(commands); });
    hooks.lateForms.push_back([part](TLongLivedForms& forms, TMainForm& main) {
        part->Editor = &AttachLayoutEditor(main, *part);
        MakePlannerToolWindows(forms, main, *part);
    });
    hooks.applyStayOnTop = [part] { ApplyPlannerStayOnTop(*part); };
}

// The track manager's command and long-lived form (made into `manager`),
// the library commands.
void AddTrackLibrariesToProgram(TStartupHooks& hooks, const std::shared_ptr<TTrackManager>& manager,
                                const std::string& folder)
{
    hooks.commands.push_back(
        [manager, folder](TCommandTable& commands) { RegisterTrackLibraryCommands(commands, manager, folder); });
    hooks.lateForms.push_back([manager](TLongLivedForms& forms, TMainForm& main) {
        auto* dialog = new TEditTrack(&main);
        dialog->OpenTrackInEditor = [manager](int32_t track) { manager->OpenInEditor(track); };
        manager->SetDialog(dialog);
        forms.Register(TFormSlot::EditTrack, dialog, [dialog] { dialog->TranslateCaptions(); }, false);
    });
}

// The commands on "the current track" and the practice and race commands
// ask the main window which track the layout editor has open.
void AddEditedTrackToProgram(TStartupHooks& hooks, const std::shared_ptr<TEditedTrackPlace>& editedTrack)
{
    hooks.earlyForms.push_back([editedTrack](TLongLivedForms&, TMainForm& main) { editedTrack->Track = &main; });
}

// The parts meet here, once all their forms are made: the layout editor
// becomes the main window's editor mode and shows the track manager after
// an edit; the track manager opens its tracks in the editor.
void WirePlannerAndLibrary(TStartupHooks& hooks, const std::shared_ptr<TPlannerPart>& planner,
                           const std::shared_ptr<TTrackManager>& trackManager)
{
    hooks.lateForms.push_back([planner, trackManager](TLongLivedForms&, TMainForm& main) {
        main.SetHostedEditor(planner->Editor);
        if (planner->Editor)
            planner->Editor->SetTrackManager(trackManager.get());
        trackManager->SetEditor(planner->Editor);
    });
}

} // namespace

TStartupHooks ProgramStartupHooks(const std::string& folder, std::shared_ptr<TTimingCommandsPlace> timing,
                                  TProgramPlatform platform)
{
    if (!timing)
        timing = std::make_shared<TTimingCommandsPlace>();
    auto editedTrack = std::make_shared<TEditedTrackPlace>();
    timing->EditedTrack = editedTrack;
    TStartupHooks hooks;
    hooks.resetLists = &ResetProgramLists;
    // One data file for the whole run, resolved and held once.
    hooks.dataFile = std::make_shared<TDatFile>(AbsoluteProgramFolder(folder));
    const std::shared_ptr<TDatFile> dataFile = hooks.dataFile;
    // The program's sound output on the machine's audio device.
    auto sound = std::make_shared<TSoundOutput>(platform.TimingHw.Audio, platform.TimingHw.WaveFolder);
    AddEditedTrackToProgram(hooks, editedTrack);
    auto pictures = std::make_shared<TProgramPictures>();
    hooks.usePictures.push_back([pictures](const TPictureContainerForm& form) { pictures->Form = &form; });
    // The master-data forms' fast-lap button opens the results' viewer; the
    // magnet and weight editors show the program's car picture.
    // The reports name the tracks whose lap record a record holds.
    auto masterDataParts = std::make_shared<TMasterDataFormParts>();
    masterDataParts->FastLaps = &OpenFastLapsViewer;
    masterDataParts->TrackRecords = std::make_shared<TTrackListRecordLookup>();
    hooks.usePictures.push_back(
        [masterDataParts](const TPictureContainerForm& form) { masterDataParts->Pictures = &form; });
    hooks.commands.push_back(
        [masterDataParts](TCommandTable& commands) { RegisterMasterDataCommands(commands, masterDataParts); });
    // The championships run their races through the timing's runner.
    auto championshipRunner = std::make_shared<TChampionshipRunnerPlace>();
    hooks.commands.push_back([championshipRunner, editedTrack](TCommandTable& commands) {
        RegisterResultsCommands(commands, championshipRunner, editedTrack);
    });
    // The timing options edit the session window's layouts with the window
    // as their live preview, and preview the program's starting lights.
    hooks.commands.push_back([timing](TCommandTable& commands) {
        RegisterTimingHwCommands(commands, [timing] {
            return TimingOptionsLinks(timing->Window.data(), timing->Sources ? &*timing->Sources : nullptr);
        });
    });
    // A first start guides through the track systems and the Racecontrol box.
    hooks.firstStartWizard = [folder, dataFile, serialLines = platform.TimingHw.SerialLines](QWidget& owner) {
        TkvWizard wizard(&owner, folder, *dataFile, TWizardHardware{serialLines});
        wizard.RunFirstStartWizard();
    };
    AddTimingHwToProgram(hooks, platform.TimingHw.Ports);
    // The planner: the track editor and the layout editor in the main window.
    auto planner = std::make_shared<TPlannerPart>();
    planner->Folder = folder;
    AddPlannerToProgram(hooks, planner);
    AddTimingToProgram(hooks, championshipRunner, timing, pictures, platform, sound, folder, dataFile);
    // The track-system catalogue editor.
    hooks.commands.push_back(
        [folder, dataFile](TCommandTable& commands) { RegisterLibraryCommands(commands, folder, dataFile); });
    // The track manager and the track libraries.
    auto trackManager = std::make_shared<TTrackManager>();
    AddTrackLibrariesToProgram(hooks, trackManager, folder);
    WirePlannerAndLibrary(hooks, planner, trackManager);
    return hooks;
}

} // namespace kv
