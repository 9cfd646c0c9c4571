#include "app/ui/MainForm.h"

namespace kv {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Korvane"));
    resize(1024, 720);
}

} // namespace kv
