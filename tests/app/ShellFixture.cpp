/*
 * Builds a TProgram for each test and takes it down again. SetUp seeds the in-memory preferences.
 * Start wires the scripted responder and the fixture's fakes into the start-up interfaces and
 * hooks, then constructs the program and records what its Start returned. Start always stops any
 * earlier program first, so a test can call it again to restart on the same folder.
 */
#include "ShellFixture.h"

#include <filesystem>

#include "planner/ui/LayoutEditor.h"
#include "shell/ui/MainForm.h"

namespace kv::test {

void ShellFixture::SetUp()
{
    preferences.values["DEFLANGID"] = 0;
    preferences.values["LANGID"] = kGermanLanguageId;
    preferences.values["UNITID"] = 0;
}

void ShellFixture::TearDown()
{
    // Runs before the store is unset, so the program is destroyed while its preference store is
    // still set.
    Stop();
    SetPreferenceStore(nullptr);
}

TProgram& ShellFixture::Start(QSize screen)
{
    Stop();
    TStartupInterfaces ui;
    ui.messageSink = &responder;
    ui.chooser = &responder;
    ui.help = &responder;
    ui.preferences = &preferences;
    ui.screenSize = [screen] { return screen; };
    ui.showSplash = showSplash;
    ui.screenSaver = &screenSaver;
    // An empty `folder` means the fixture's temporary directory.
    const std::string& programFolder = folder.empty() ? dir.Path() : folder;
    TStartupHooks hooks = ProgramStartupHooks(programFolder, timing, platform);
    // Replaces the program-end step with a counter that the close tests check; adjustHooks may put
    // the real step back.
    hooks.fireProgramEnd = [this] { ++closeGoesAheadCalls; };
    // Most tests start afresh in an empty folder: the wizard would wait
    // for the user there.
    if (!runFirstStartWizard)
        hooks.firstStartWizard = {};
    // Runs after the fixture's own changes, so a test's hooks win over them.
    if (adjustHooks)
        adjustHooks(hooks);
    program = std::make_unique<TProgram>(programFolder, ui, hooks);
    started = program->Start();
    // Ending an edit shows the counting track manager in place of the program's.
    if (auto* editor = dynamic_cast<TLayoutEditor*>(program->MainForm().HostedEditor())) {
        programShowsTrackManager = editor->TrackManager() != nullptr;
        editor->SetTrackManager(&countingTrackManager);
    }
    return *program;
}

void ShellFixture::Stop()
{
    program.reset();
}

bool ShellFixture::FileExists(const std::string& name) const
{
    return std::filesystem::exists(dir.File(name));
}

} // namespace kv::test
