#include "core/ui/GuardedCall.h"

#include <QDialog>

#include <exception>

#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

TModalRunner& Runner()
{
    static TModalRunner runner;
    return runner;
}

} // namespace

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
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

TModalRunner SetModalRunner(TModalRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

} // namespace kv
