/*
 * Checks that an address is a web or mail link before handing it to the desktop, and shows such an
 * address as a label that opens the text it shows on a left-button release.
 */
#include "core/ui/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include "core/ui/GuardedCall.h"

namespace kv {

bool IsOpenableLinkAddress(const QString& address)
{
    // StrictMode rejects malformed input instead of repairing it; mailto then needs a non-empty
    // path (the recipient), and http or https needs a host.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool OpenLinkAddress(const QString& address)
{
    if (!IsOpenableLinkAddress(address))
        return false;
    return QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}

TLinkLabel::TLinkLabel(const QString& address, QWidget* parent) : QLabel(address, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    setToolTip(address);
    // The caption is taken as plain text, never as a link Qt would follow.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // The release must land inside the label, so pressing and then dragging off it does not open
    // anything.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        GuardedCall([this] { OpenLinkAddress(text()); });
        e->accept();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

} // namespace kv
