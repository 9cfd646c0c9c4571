/*
 * Holds off the desktop screen saver through the freedesktop ScreenSaver D-Bus service. Inhibit
 * stores the cookie the service returns, Release hands it back with UnInhibit and clears it, and
 * the destructor releases. Without KV_HAVE_DBUS both calls do nothing.
 */
#include "platform/qt/ScreenSaverInhibitor.h"

#ifdef KV_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

namespace kv {

#ifdef KV_HAVE_DBUS
namespace {
constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
} // namespace
#endif

TDBusScreenSaverInhibitor::~TDBusScreenSaverInhibitor()
{
    Release();
}

void TDBusScreenSaverInhibitor::Inhibit()
{
#ifdef KV_HAVE_DBUS
    // A nonzero cookie marks an inhibit already held, so repeated calls ask the service only once.
    if (m_cookie != 0)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusInterface saver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                         QString::fromLatin1(kService), bus);
    if (!saver.isValid())
        return;
    QDBusReply<uint> reply = saver.call(QStringLiteral("Inhibit"), QStringLiteral("Korvane"),
                                        QStringLiteral("Track planning and timing"));
    if (reply.isValid())
        m_cookie = reply.value();
#endif
}

void TDBusScreenSaverInhibitor::Release()
{
#ifdef KV_HAVE_DBUS
    if (m_cookie == 0)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusInterface saver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                             QString::fromLatin1(kService), bus);
        if (saver.isValid())
            saver.call(QStringLiteral("UnInhibit"), m_cookie);
    }
    // The cookie is cleared even when the bus or the service is gone, so a later Inhibit can ask
    // afresh.
    m_cookie = 0;
#endif
}

} // namespace kv
