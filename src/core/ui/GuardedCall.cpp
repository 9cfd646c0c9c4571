/*
 * Runs callbacks under catch clauses that show each error to the user, and marks a dialog with a
 * property while it runs modally.
 */
#include "core/ui/GuardedCall.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <exception>

#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/UserInterface.h"

namespace kv {

bool GuardedCall(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const EKorvaneError& e) {
        ReportError(e);
    } catch (const std::exception& e) {
        MessageSink().ShowPlainError(e.what());
    } catch (...) {
        MessageSink().ShowPlainError("unexpected error");
    }
    return false;
}

int RunModal(QDialog& dialog)
{
    dialog.setProperty(kModalRunProperty, true);
    // The dialog may be deleted during exec(); the QPointer guard keeps the property reset from
    // touching a freed object.
    const QPointer<QDialog> guard(&dialog);
    const int result = dialog.exec();
    if (guard)
        dialog.setProperty(kModalRunProperty, QVariant());
    return result;
}

} // namespace kv
