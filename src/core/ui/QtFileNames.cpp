#include "core/ui/QtFileNames.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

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
    // Non-blocking, so a FIFO without a writer opens at once and is refused.
    TFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    m_file = std::move(file);
    // Even a name Qt keeps goes by the descriptor: by the name, Qt would open
    // whatever stands there by then. Without /proc the name is all there is.
    m_name = OpenFilesReachable() ? QString::fromStdString(OpenFilePath(m_file.Get())) : QtFileName(path);
}

} // namespace kv
