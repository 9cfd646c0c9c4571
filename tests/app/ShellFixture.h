#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/ProgramParts.h"
#include "core/Preferences.h"
#include "core/ScreenSaver.h"
#include "planner/ui/TrackManager.h"
#include "shell/ui/HostedEditor.h"
#include "shell/ui/MainForm.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"
#include "timing/ui/TimingCommands.h"
#include "timing/ui/TimingLaneSetupDlg.h"

namespace kv::test {

// A program started in a temporary folder against a fake screen, with the
// scripted responder answering, German as the user's language.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the program in the folder.
    TProgram& Start(QSize screen = QSize(1000, 700));
    void Stop();
    bool FileExists(const std::string& name) const;

    struct FakeScreenSaver final : IScreenSaverInhibitor {
        void Inhibit() override { ++inhibited; }
        void Release() override { ++released; }
        int inhibited = 0;
        int released = 0;
    };

    TempDir dir;
    // The folder the program starts in: `dir` unless a test names another.
    std::string folder;
    FakeScreenSaver screenSaver;
    // Lets a test add its own hooks before the start.
    std::function<void(TStartupHooks&)> adjustHooks;
    bool showSplash = false;
    // The first start runs its wizard (left out unless a test asks).
    bool runFirstStartWizard = false;
    // Ending a layout edit shows the track manager again; the tests count
    // that instead of meeting the modal window.
    bool programShowsTrackManager = false;
    int trackManagerShown = 0;
    struct CountingTrackManager final : ITrackManager {
        explicit CountingTrackManager(int& shown) : shown(shown) {}
        void ShowModal() override { ++shown; }
        int& shown;
    };
    CountingTrackManager countingTrackManager{trackManagerShown};
    // Stands in for the layout editor as the main window's editor mode.
    struct FakeEditor final : IHostedEditor {
        bool IsOpen() const override { return open; }
        void CancelEdit() override
        {
            ++cancelled;
            open = false;
        }
        void ConfirmEdit() override { open = false; }
        std::string EditedTrackName() const override { return trackName; }
        void HideControls() override {}
        void TranslateCaptions() override {}
        bool open = false;
        std::string trackName;
        int cancelled = 0;
    };
    FakeEditor fakeEditor;
    // Stands in for the language dialog: `run` answers whether a language
    // was applied.
    struct ScriptedLanguageDialog final : ILanguageDialog {
        bool Run(QWidget&) override { return run(); }
        std::function<bool()> run;
    };
    ScriptedLanguageDialog languageDialog;
    ScriptedResponder responder;
    TMemoryPreferenceStore preferences;
    // Where the program's timing commands find their sessions' parts: a
    // test may run them on its own platform or wizard.
    std::shared_ptr<TTimingCommandsPlace> timing = std::make_shared<TTimingCommandsPlace>();
    // The program's lane set-up, as the wiring handed it to the commands.
    TTimingLaneSetupDlg& LaneSetup() const { return *timing->LaneSetup; }
    // The machine main() would hand the program (none: no ports, no sound).
    TProgramPlatform platform;
    std::unique_ptr<TProgram> program;
    bool started = false;  // what the last Start's program said
    int closeGoesAheadCalls = 0;
};

} // namespace kv::test
