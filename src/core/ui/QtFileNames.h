#pragma once

#include <QString>

#include <string>

#include "core/FilePlace.h"

namespace kv {

// File names between the program and Qt. The program names a file by the
// bytes of its name; Qt by text, decoded as UTF-8, and a byte that is no
// UTF-8 (a folder named in Latin-1 on an old stick or share) comes back as
// U+FFFD: Qt's name of such a file names no file. So a file is opened by
// its bytes, and Qt gets a name of its own for it where it must open one.

// A file name Qt gave (a file dialog's choice) as the bytes that name it.
std::string FileNameFromQt(const QString& name);
// The folder a file dialog starts in: none where Qt would lose its name,
// which leaves the dialog where Qt starts it.
QString QtStartFolder(const std::string& folder);

// A file for Qt to read: opened here by its bytes, a regular file only (a
// FIFO at the name is refused at once instead of waiting for a writer), and
// named for Qt as this process's descriptor of it, which holds while this
// object lives; the file Qt reads is the one looked at, whatever comes to
// stand at the name later.
class TQtReadableFile {
public:
    explicit TQtReadableFile(const std::string& path);

    // The name Qt opens the file by (empty where it could not be opened or
    // is no regular file).
    const QString& Name() const { return m_name; }

private:
    TFd m_file;
    QString m_name;
};

} // namespace kv
