// The program: picks the platform backends (the real ones, or simulated
// ones where the preferences ask for them) and runs the start-up.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/ui/ProgramParts.h"
#include "core/GMA.h"
#include "core/SafeFile.h"
#include "core/ui/GuardedApplication.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/QtTranslations.h"
#include "library/ui/MergeDialogChooser.h"
#include "platform/qt/HelpBackend.h"
#include "platform/qt/QSettingsPreferenceStore.h"
#include "platform/qt/QtAudioOutput.h"
#include "platform/qt/ScreenSaverInhibitor.h"
#include "platform/qt/SqlSessionDatabase.h"
#include "platform/qt/TimingHwBackends.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "timing/SessionExport.h"

int main(int argc, char* argv[])
{
    kv::RefuseWritesPastTheFileSizeLimit();
    // The last resort reports what escaped every guarded entry.
    kv::TGuardedApplication app(argc, argv);
    // Qt asks the program's translations from its first event on; the
    // start-up fills the table from the language files.
    kv::ResetGMA();
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    kv::TQtTranslations qtTranslations;
    QCoreApplication::installTranslator(&qtTranslations);
    QApplication::setQuitOnLastWindowClosed(false);

    kv::QSettingsPreferenceStore preferences;
    kv::TDBusScreenSaverInhibitor screenSaver;
    kv::THelpBackend help;
    // "Korvane.dat" lives in the folder that is current now, by its own
    // bytes (Qt's name of it loses those that are no UTF-8); every part
    // that needs the folder is handed it.
    const std::string folder = kv::CurrentProgramFolder();
    kv::TProgramPlatform platform;
    // Ports and serial lines as this machine's preferences choose them.
    kv::TTimingHwBackends timingHw(preferences);
    platform.TimingHw.Ports = timingHw.Ports();
    platform.TimingHw.SerialLines = &timingHw.SerialLines();
    // Sounds on the machine's audio device; wave files beside "Korvane.dat".
    kv::TQtAudioOutput audio;
    platform.TimingHw.Audio = &audio;
    platform.TimingHw.WaveFolder = folder;
    // "+msdbm" <database> [<table>]: every session end appends its laps there.
    kv::TSqlSessionDatabase sessionDatabase;
    // The database's name as given, by its bytes.
    std::vector<std::string> parameters(argv + std::min(argc, 1), argv + argc);
    const kv::TSessionDatabaseExport databaseExport(&sessionDatabase, std::move(parameters));
    platform.DatabaseExport = &databaseExport;
    platform.TrackPower = [&timingHw](bool on) { timingHw.SetTrackPower(on); };

    // Which track system, where several fit: the merge dialog.
    kv::TMergeDialogChooser chooser;
    kv::TStartupInterfaces ui;
    ui.chooser = &chooser;
    ui.preferences = &preferences;
    ui.screenSaver = &screenSaver;
    ui.help = &help;

    int result = 1;
    try {
        kv::TProgram program(folder, ui, kv::ProgramStartupHooks(folder, nullptr, platform));
        bool started = false;
        if (kv::GuardedCall([&program, &started] { started = program.Start(); }) && started) {
            QObject::connect(&program.MainForm(), &kv::TMainForm::closedForGood, &app, &QApplication::quit);
            result = QApplication::exec();
        }
    } catch (...) {
        kv::ReportEscapedException(std::current_exception());
    }
    return result;
}
