#include "support/PrintDialogInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "support/ModalDriver.h"
#include "support/RealInput.h"

namespace kv::test {

namespace {

constexpr int kQuestionPollMs = 20;
constexpr int kDialogWaitMs = 5000;

// Fills the dialog and clicks OK; false when a part of it is missing or OK
// does not close it.
bool Answer(QPrintDialog& print, const PrintDialogAnswer& answer, int& questions)
{
    auto* printers = print.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = print.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = print.findChild<QDialogButtonBox*>();
    if (!printers || !file || !buttons)
        return false;
    // The print to a PDF file is the dialog's last printer.
    if (printers->currentIndex() != printers->count() - 1 && !ChooseInCombo(printers, printers->count() - 1))
        return false;
    if (!file->isEnabled())
        return false;
    TypeOver(file, QString::fromStdString(answer.pdf));
    if (answer.grayscale) {
        // The colour mode is among the options the dialog shows on demand.
        auto* grey = print.findChild<QRadioButton*>(QStringLiteral("grayscale"));
        if (!grey)
            return false;
        if (!grey->isVisible()) {
            // "Options >>" stands among the dialog's buttons.
            for (QAbstractButton* b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::ResetRole)
                    ClickAt(b);
        }
        // On its page of the options' tabs.
        for (QWidget* w = grey; w && !grey->isVisible(); w = w->parentWidget()) {
            auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            if (tabs && tabs->indexOf(w) >= 0)
                ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(tabs->indexOf(w)).center());
        }
        if (!grey->isVisible() || !grey->isEnabled())
            return false;
        ClickAt(grey);
        if (!grey->isChecked())
            return false;
    }
    // Qt asks on its own before it takes a file that exists.
    QTimer yes;
    yes.setInterval(kQuestionPollMs);
    QObject::connect(&yes, &QTimer::timeout, [&questions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->button(QMessageBox::Yes)) {
            ++questions;
            ClickAt(box->button(QMessageBox::Yes));
        }
    });
    yes.start();
    // The file name's completer reads folders on a thread of its own,
    // starting from the home folder, and may open its list under the name
    // a moment after the typing, in time for the click where the file lies
    // near that folder (a home in /tmp, the test's files in /tmp). A click
    // while the list is open only closes it, and a user clicks OK again.
    // Only OK's own run checks the file and asks about it, so the dialog is
    // answered once OK has closed it.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    return QTest::qWaitFor(
        [&] {
            if (print.isVisible())
                ClickAt(ok);
            return !print.isVisible();
        },
        kDialogWaitMs);
}

} // namespace

int ChoosePdfInPrintDialog(QWidget* button, const PrintDialogAnswer& answer)
{
    bool seen = false;
    bool answered = false;
    int questions = 0;
    ModalDriver driver([&](QDialog& d) {
        auto* print = qobject_cast<QPrintDialog*>(&d);
        if (!print)
            return static_cast<int>(QDialog::Rejected);
        seen = true;
        answered = Answer(*print, answer, questions);
        return static_cast<int>(answered ? QDialog::Accepted : QDialog::Rejected);
    });
    ClickAt(button);
    (void)QTest::qWaitFor([&seen] { return seen; }, kDialogWaitMs);
    driver.End();
    return seen && answered ? questions : -1;
}

} // namespace kv::test
