/*
 * Shows progress for ISessionProgress without a modal loop: Begin sets the bar's range and shows
 * the window, Step moves the bar by one per stored item, End hides it. The storing does not return
 * to the event loop, so painting is forced by hand at Begin and every few steps.
 */
#include "timing/ui/SaveLaptimesWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

#include "core/GMA.h"
#include "core/ui/Named.h"
#include "core/ui/WindowPlacement.h"

namespace kv {

namespace {

constexpr int kBarWidth = 300;
// Repainting after every lap would cost more than the storing itself.
constexpr int kStepsPerRepaint = 25;

} // namespace

TSaveLaptimesWindow::TSaveLaptimesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveFastlapsDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    Label1 = Named(new QLabel(this), "Label1");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // A range of 0 to 0 shows a busy bar until Begin gives the real range.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimumWidth(kBarWidth);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Label1, 0, Qt::AlignHCenter);
    root->addWidget(ProgressBar1);
    root->setSizeConstraint(QLayout::SetFixedSize);
    TranslateCaptions();
    WidenForTitle(*this);
}

void TSaveLaptimesWindow::TranslateCaptions()
{
    setWindowTitle(QString::fromStdString(GMA().GetMessageEllipsis("ManageTimingDlg", "SaveLaptimes")));
    Label1->setText(QString::fromStdString(GMA().GetMessage("SaveFastlapsDialog", "LaptimesAreSaved")));
}

void TSaveLaptimesWindow::Begin(int32_t maximum)
{
    TranslateCaptions();
    // A negative maximum is clamped to 0, which keeps the bar busy.
    ProgressBar1->setRange(0, std::max<int32_t>(maximum, 0));
    ProgressBar1->setValue(0);
    show();
    raise();
    // Painted now: the storing runs without the event loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSaveLaptimesWindow::Step()
{
    // Extra steps stay at the maximum; with a maximum of 100 the bar repaints at 25, 50, 75 and
    // 100, and with a maximum of 0 the value stays 0 and it repaints on every step.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    if (ProgressBar1->value() % kStepsPerRepaint == 0)
        ProgressBar1->repaint();
}

void TSaveLaptimesWindow::End()
{
    hide();
}

} // namespace kv
