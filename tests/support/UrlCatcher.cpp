/*
 * Registers this object's Open slot as the desktop handler for each scheme, unregisters them all
 * on destruction, and collects every URL handed over in `opened`.
 */
#include "support/UrlCatcher.h"

#include <QDesktopServices>

namespace kv::test {

UrlCatcher::UrlCatcher(QStringList schemes) : m_schemes(std::move(schemes))
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlCatcher::~UrlCatcher()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::Open(const QUrl& url)
{
    opened.push_back(url);
}

} // namespace kv::test
