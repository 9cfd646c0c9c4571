#include "support/PdfFiles.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <iterator>
#include <regex>

namespace kv::test {

int PdfPages(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const std::string bytes = f.readAll().toStdString();
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

std::string PdfText(const std::string& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "pdftotext failed: " + p.errorString().toStdString() + " (scripts/setup-deps installs it)";
    return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
}

} // namespace kv::test
