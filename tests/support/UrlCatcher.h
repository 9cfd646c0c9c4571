#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kv::test {

// While it lives, the addresses the program hands to the desktop
// (QDesktopServices::openUrl) for these schemes are taken here instead, so
// a test sees what a click opens and no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("mailto"), QStringLiteral("file")});
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url);

private:
    QStringList m_schemes;
};

} // namespace kv::test
