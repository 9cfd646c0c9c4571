// The program: picks the platform backends (the real ones, or simulated
// ones where the preferences ask for them) and runs the start-up.
#include <QApplication>
#include <QDir>

#include "app/ui/MainForm.h"
#include "app/ui/Startup.h"
#include "core/ui/GuardedCall.h"
#include "platform/HelpStandIn.h"
#include "platform/QtAudioOutput.h"
#include "platform/QSettingsPreferenceStore.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/TimingHwBackends.h"
#include "timinghw/PortAccess.h"
#include "timinghw/SerialLines.h"
#include "timinghw/SoundOutput.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    kv::QSettingsPreferenceStore preferences;
    kv::TDBusScreenSaverInhibitor screenSaver;
    kv::THelpStandIn help;
    // Ports and serial lines as this machine's preferences choose them.
    kv::TTimingHwBackends timingHw(preferences);
    kv::PortAccess().Install(timingHw.Ports());
    kv::SetSerialPorts(&timingHw.SerialLines());
    kv::TQtAudioOutput audio;
    kv::SoundOutput().Install(&audio);

    kv::TStartupInterfaces ui;
    ui.preferences = &preferences;
    ui.screenSaver = &screenSaver;
    ui.help = &help;

    // "Korvane.dat" lives in the folder that is current now.
    kv::TProgram program(QDir::currentPath().toStdString(), ui);
    bool started = kv::GuardedCall([&program] { program.Start(); });
    if (!started)
        return 1;
    QObject::connect(&program.MainForm(), &kv::TMainForm::closedForGood, &app, &QApplication::quit);
    const int result = QApplication::exec();
    kv::SoundOutput().Install(nullptr);
    kv::SetSerialPorts(nullptr);
    kv::PortAccess().Install(nullptr);
    return result;
}
