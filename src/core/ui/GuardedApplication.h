#pragma once

#include <QApplication>

#include <exception>

namespace kv {

// The program's application object. Every entry from Qt into our code is
// guarded (GuardedCall.h); an exception that still escapes one is a fault,
// and this last resort reports it like any other error and drops the event
// instead of letting it end the program.
class TGuardedApplication final : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

// Reports an exception caught outside every guarded entry (main's own
// last resort uses it too).
void ReportEscapedException(std::exception_ptr error);

} // namespace kv
