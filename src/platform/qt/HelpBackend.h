#pragma once

#include <QPointer>

#include "core/UserInterface.h"

class QMessageBox;
class QWidget;

namespace kv {

// Context help while no help is installed: every request tells the user so,
// in the current language and naming the topic, in a notice that does not
// wait. The form that asked keeps running (a message box's Help leaves the
// box open). A request while the notice is up brings it to the front with
// the new topic instead of piling up notices.
class THelpBackend final : public IHelp {
public:
    // `parent` is the notice's window when no window of the program is
    // active.
    explicit THelpBackend(QWidget* parent = nullptr) : m_parent(parent) {}
    ~THelpBackend() override;
    THelpBackend(const THelpBackend&) = delete;
    THelpBackend& operator=(const THelpBackend&) = delete;

    void ShowHelp(int context) override;

    // The notice on screen, or nullptr.
    QMessageBox* Notice() const;
    int LastContext() const { return m_lastContext; }

private:
    QWidget* m_parent;
    QPointer<QMessageBox> m_notice;
    int m_lastContext = 0;
};

} // namespace kv
