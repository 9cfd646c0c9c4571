#include "core/ui/QtFileNames.h"

#include <QFile>

#include <fcntl.h>

namespace kv {

namespace {

QString QtFileName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Whether Qt's name of `path` names it.
bool QtKeepsFileName(const std::string& path)
{
    return FileNameFromQt(QtFileName(path)) == path;
}

} // namespace

std::string FileNameFromQt(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

QString QtStartFolder(const std::string& folder)
{
    return QtKeepsFileName(folder) ? QtFileName(folder) : QString();
}

TQtReadableFile::TQtReadableFile(const std::string& path)
{
    if (QtKeepsFileName(path)) {
        m_name = QtFileName(path);
        return;
    }
    m_file.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (m_file)
        m_name = QStringLiteral("/proc/self/fd/%1").arg(m_file.Get());
}

} // namespace kv
