#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QDialog;

namespace kv::test {

// Drives the dialogs the program runs modally (RunModal) while it lives,
// inside their real modal runs: each is handed to the step once it is shown,
// and its run ends with the result the step returns (a step that closed the
// dialog keeps the dialog closed, with that result). Drivers nest: the
// newest one drives, and ending it hands back to the one before.
using TModalStep = std::function<int(QDialog&)>;

class ModalDriver final : public QObject {
public:
    explicit ModalDriver(TModalStep step);
    ~ModalDriver() override;
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Stops driving before the driver goes.
    void End();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drive(QDialog* dialog);

    TModalStep m_step;
    std::vector<QPointer<QDialog>> m_driving;
    bool m_ended = false;
};

} // namespace kv::test
