#include "support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QVariant>

#include <algorithm>

#include "core/ui/GuardedCall.h"

namespace kv::test {

namespace {

// The drivers alive, the newest last: only it drives.
std::vector<ModalDriver*>& Drivers()
{
    static std::vector<ModalDriver*> drivers;
    return drivers;
}

} // namespace

ModalDriver::ModalDriver(TModalStep step) : m_step(std::move(step))
{
    Drivers().push_back(this);
    qApp->installEventFilter(this);
}

ModalDriver::~ModalDriver() { End(); }

void ModalDriver::End()
{
    if (m_ended)
        return;
    m_ended = true;
    qApp->removeEventFilter(this);
    std::erase(Drivers(), this);
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || m_ended || Drivers().back() != this)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->property(kModalRunProperty).toBool())
        return false;
    if (std::find(m_driving.begin(), m_driving.end(), dialog) != m_driving.end())
        return false;
    // Inside the dialog's own event loop, which starts once it is shown.
    QTimer::singleShot(0, this, [this, d = QPointer<QDialog>(dialog)] {
        if (d)
            Drive(d);
    });
    return false;
}

void ModalDriver::Drive(QDialog* dialog)
{
    if (!dialog->isVisible() || !dialog->property(kModalRunProperty).toBool())
        return;
    QPointer<QDialog> guard(dialog);
    m_driving.push_back(guard);
    const int result = m_step ? m_step(*dialog) : QDialog::Rejected;
    std::erase(m_driving, guard);
    std::erase_if(m_driving, [](const QPointer<QDialog>& d) { return d.isNull(); });
    if (!guard)
        return;
    if (dialog->isVisible())
        dialog->done(result);
    if (!guard)
        return;
    // Closed by the step, or refusing to close on the result: the run ends
    // with the step's result either way.
    dialog->hide();
    dialog->setResult(result);
}

} // namespace kv::test
