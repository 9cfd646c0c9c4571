// The program: picks the real platform backends and runs the start-up.
#include <QDir>

#include <exception>

#include "app/ui/MainForm.h"
#include "app/ui/ProgramParts.h"
#include "app/ui/Startup.h"
#include "core/ui/GuardedApplication.h"
#include "core/ui/GuardedCall.h"
#include "platform/HelpStandIn.h"
#include "platform/QSettingsPreferenceStore.h"
#include "platform/ScreenSaverInhibitor.h"

int main(int argc, char* argv[])
{
    // The last resort reports what escaped every guarded entry.
    kv::TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setQuitOnLastWindowClosed(false);

    kv::QSettingsPreferenceStore preferences;
    kv::TDBusScreenSaverInhibitor screenSaver;
    kv::THelpStandIn help;

    kv::TStartupInterfaces ui;
    ui.preferences = &preferences;
    ui.screenSaver = &screenSaver;
    ui.help = &help;

    try {
        // "Korvane.dat" lives in the folder that is current now.
        kv::TProgram program(QDir::currentPath().toStdString(), ui, kv::ProgramStartupHooks());
        if (!kv::GuardedCall([&program] { program.Start(); }))
            return 1;
        QObject::connect(&program.MainForm(), &kv::TMainForm::closedForGood, &app, &QApplication::quit);
        return QApplication::exec();
    } catch (...) {
        kv::ReportEscapedException(std::current_exception());
        return 1;
    }
}
