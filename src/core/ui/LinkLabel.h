#pragma once

#include <QLabel>

namespace kv {

// Opens a web or mail address in the desktop's program for it; any other
// kind of address is refused (returns false), never handed to a shell.
bool OpenLinkAddress(const QString& address);
bool IsOpenableLinkAddress(const QString& address);

// A label whose caption is a web address: blue, underlined, a hand cursor,
// the address as its hint; a click opens the address it shows.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& address, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace kv
