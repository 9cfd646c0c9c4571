/*
 * Keeps one process-wide runner in a function-local static; RunModal calls it when set and the
 * dialog's own exec() otherwise.
 */
#include "masterdata/ui/ModalRunner.h"

#include <QDialog>

#include <utility>

namespace kv {

namespace {
TModalRunner& Slot()
{
    static TModalRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog)
{
    if (Slot())
        return Slot()(dialog);
    return dialog.exec();
}

TModalRunner SetModalRunner(TModalRunner runner) { return std::exchange(Slot(), std::move(runner)); }

} // namespace kv
