/*
 * Catches any exception that escapes Qt's event dispatch, reports it through GuardedCall's error
 * handling, and treats the event as unhandled.
 */
#include "core/ui/GuardedApplication.h"

#include <exception>

#include "core/ui/GuardedCall.h"

namespace kv {

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportEscapedException(std::current_exception());
    }
    return false;
}

void ReportEscapedException(std::exception_ptr error)
{
    // Rethrowing inside GuardedCall reuses its catch clauses, so an escaped error is shown the
    // same way as a guarded one.
    GuardedCall([&error] { std::rethrow_exception(error); });
}

} // namespace kv
