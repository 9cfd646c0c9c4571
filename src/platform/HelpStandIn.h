#pragma once

#include "core/UserInterface.h"

class QWidget;

namespace kv {

// Context help while no help is installed: the first request tells the user
// so in a box that does not wait, later requests stay silent. The form that
// asked keeps running (a message box's Help leaves the box open).
class THelpStandIn final : public IHelp {
public:
    explicit THelpStandIn(QWidget* parent = nullptr) : m_parent(parent) {}

    void ShowHelp(int context) override;

    bool NoticeShown() const { return m_noticeShown; }
    int LastContext() const { return m_lastContext; }

private:
    QWidget* m_parent;
    bool m_noticeShown = false;
    int m_lastContext = 0;
};

} // namespace kv
