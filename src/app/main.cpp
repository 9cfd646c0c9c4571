#include <QApplication>

#include "app/ui/MainForm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    kv::TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
