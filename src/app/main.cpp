// The program: picks the real platform backends and runs the start-up.
#include <QApplication>
#include <QDir>

#include "app/ui/MainForm.h"
#include "app/ui/Startup.h"
#include "core/ui/GuardedCall.h"
#include "platform/HelpStandIn.h"
#include "platform/QSettingsPreferenceStore.h"
#include "platform/ScreenSaverInhibitor.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    kv::QSettingsPreferenceStore preferences;
    kv::TDBusScreenSaverInhibitor screenSaver;
    kv::THelpStandIn help;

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
    return QApplication::exec();
}
