#include "core/SafeFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

std::string Describe(const std::string& what, const std::string& name)
{
    return what + " \"" + name + "\": " + std::strerror(errno);
}

// The disk is asked to start on what was written every so often, so the
// closing sync has less left to wait for.
constexpr int64_t kHandOverEvery = 8 << 20;
// As many links as the system itself follows in a path.
constexpr int kMaxLinkHops = 40;

} // namespace

TSafeFile::~TSafeFile()
{
    Drop();
}

void TSafeFile::Open(const std::string& target, const std::string& attributesOf)
{
    Drop();
    const std::string replaced = FileWrittenFor(target);
    if (IsWriteProtected(replaced))
        throw EInOutError("Files", "WriteProtected", {target}, "\"" + target + "\" is write-protected");
    const std::string temp = TemporaryFileName(replaced);
    const TMadeTemporary made = MakeTemporary(temp);
    if (made.Fd < 0) {
        switch (made.InTheWay) {
        case TLeftover::Busy:
            throw EInOutError("Files", "BeingSaved", {target}, "\"" + target + "\" is being saved by another program");
        case TLeftover::Stuck:
            throw EInOutError("Files", "TemporaryBlocked", {target, temp},
                              "Cannot clear \"" + temp + "\": " + std::strerror(made.Error));
        case TLeftover::Cleared:
            break;
        }
        throw FileWriteError(target, made.Error, "Cannot create \"" + temp + "\"");
    }
    TakeOverAttributes(made.Fd, attributesOf.empty() ? replaced : attributesOf);
    m_fd = made.Fd;
    m_error = 0;
    m_finished = false;
    m_target = target;
    m_replaced = replaced;
    m_temp = temp;
    m_written = 0;
    m_handedOver = 0;
}

bool TSafeFile::Write(const void* data, size_t n)
{
    if (m_fd < 0 && m_error == 0)
        m_error = EBADF;
    const auto* p = static_cast<const char*>(data);
    while (m_error == 0 && n > 0) {
        const ssize_t put = ::write(m_fd, p, n);
        if (put > 0) {
            p += put;
            n -= static_cast<size_t>(put);
            m_written += put;
        } else if (put == 0) {
            m_error = EIO;
        } else if (errno != EINTR) {
            m_error = errno;
        }
    }
    // Only a hint, which can't hide an error: the sync at the end decides
    // whether the file is whole.
    if (m_error == 0 && m_written - m_handedOver >= kHandOverEvery) {
        ::sync_file_range(m_fd, m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
        m_handedOver = m_written;
    }
    return m_error == 0;
}

void TSafeFile::ThrowIfFailed()
{
    if (m_error != 0)
        Fail(m_error, "Cannot write");
}

void TSafeFile::Fail(int err, const std::string& what)
{
    const std::string target = m_target;
    Drop();
    throw FileWriteError(target, err, what + " \"" + target + "\"");
}

void TSafeFile::Finish()
{
    if (m_fd < 0)
        throw EInOutError("File not open for writing");
    if (m_finished)
        return;
    ThrowIfFailed();
    if (::fsync(m_fd) != 0)
        Fail(errno, "Cannot write");
    // A network file system says on a close what it could not write. A
    // second descriptor is closed: the first keeps the file locked until
    // it has its place.
    const int check = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (check < 0)
        Fail(errno, "Cannot write");
    if (::close(check) != 0)
        Fail(errno, "Cannot write");
    m_finished = true;
}

void TSafeFile::Commit()
{
    Finish();
    // Renamed while still open, so no other write takes the file in
    // between; only this write's own file goes into place.
    if (!IsNamedBy(m_fd, m_temp)) {
        const std::string target = m_target;
        Abandon();
        throw FileWriteError(target, EEXIST, "Cannot replace \"" + target + "\": its temporary file was taken away");
    }
    if (std::rename(m_temp.c_str(), m_replaced.c_str()) != 0)
        Fail(errno, "Cannot replace");
    const std::string folder = FolderOf(m_replaced);
    m_temp.clear();
    // Synced and its close checked before: what a close says now changes nothing.
    Close();
    SyncFolder(folder);
}

void TSafeFile::Drop()
{
    // Before the close, while the file is still ours; a file another write
    // put at the name meanwhile stays.
    if (m_fd >= 0 && !m_temp.empty() && IsNamedBy(m_fd, m_temp))
        ::unlink(m_temp.c_str());
    Close();
}

void TSafeFile::Abandon()
{
    Close();
}

void TSafeFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_temp.clear();
    m_finished = false;
}

void RefuseWritesPastTheFileSizeLimit()
{
    // Ignored, a write past the limit fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string FileWrittenFor(const std::string& fileName)
{
    std::string path = fileName;
    const uid_t me = ::geteuid();
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid != me)
            return path;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to)
            return path;
        const std::string next(to, static_cast<size_t>(n));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    return path;
}

void KeepBackup(const std::string& file, const std::string& backup)
{
    const std::string source = FileWrittenFor(file);
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0)
        return;
    const std::string into = FileWrittenFor(backup);
    const std::string temp = TemporaryFileName(into);
    // Linked under a name of its own first, so an older backup is replaced
    // in one step and never missing.
    ::unlink(temp.c_str());
    if (::link(source.c_str(), temp.c_str()) == 0) {
        if (std::rename(temp.c_str(), into.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            throw FileWriteError(backup, err, "Cannot replace \"" + backup + "\"");
        }
        // The backup may already have been this very file (a save that died
        // after this step): then the rename did nothing and the link stays.
        ::unlink(temp.c_str());
        SyncFolder(FolderOf(into));
        return;
    }
    // No hard links here: copied instead.
    WriteFileBytes(backup, ReadFileBytes(source));
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes, const std::string& attributesOf)
{
    TSafeFile out;
    out.Open(fileName, attributesOf);
    out.Write(bytes.data(), bytes.size());
    out.Commit();
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsWriteProtected(const std::string& fileName)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Without a write bit the file is read-only to everyone, even to a user
    // whom the system would let write it anyway (root).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail)
{
    const char* key = "CannotWrite";
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        key = "NoFolder";
        break;
    case EACCES:
    case EPERM:
        key = "NoPermission";
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        key = "DiskFull";
        break;
    case EROFS:
        key = "ReadOnlyDisk";
        break;
    default:
        break;
    }
    return EInOutError("Files", key, {fileName}, err == 0 ? detail : detail + ": " + std::strerror(err));
}

EInOutError RenameError(const std::string& from, const std::string& to, int err)
{
    const std::string detail = "Cannot rename \"" + from + "\" to \"" + to + "\"";
    struct stat st {};
    // Taken away meanwhile, from a folder that is still there.
    if (err == ENOENT && ::lstat(from.c_str(), &st) != 0 && errno == ENOENT &&
        ::stat(FolderOf(to).c_str(), &st) == 0)
        return EInOutError("Files", "SourceGone", {to, from}, detail + ": " + std::strerror(err));
    return FileWriteError(to, err, detail);
}

bool IsNamedBy(int fd, const std::string& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

namespace {

// Clears `temp` of what a write that died left there: a file of anybody's
// that no running write holds locked, a link (never followed), a FIFO or
// anything else (never opened).
TLeftover ClearLeftover(const std::string& temp)
{
    struct stat st {};
    if (::lstat(temp.c_str(), &st) != 0)
        return TLeftover::Cleared;
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            // Only the file that was found free goes; one made meanwhile stays.
            const bool same = IsNamedBy(fd, temp);
            ::close(fd);
            if (busy)
                return TLeftover::Busy;
            if (!same)
                return TLeftover::Cleared;
        }
    }
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return TLeftover::Stuck;
    return TLeftover::Cleared;
}

} // namespace

void TakeOverAttributes(int fd, const std::string& from)
{
    struct stat old {}, made {};
    if (::stat(from.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::fstat(fd, &made) != 0)
        return;
    mode_t mode = old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    // Before the mode: a change of group may clear bits the mode then sets.
    // Under another group than the old file's, that group gets no more of
    // the old group's rights than the new file has, yet at least what
    // everyone may: its members were everyone to the old file.
    if (made.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        const mode_t others = mode & S_IRWXO;
        const mode_t group = (made.st_mode & mode & S_IRWXG) | (others << 3);
        mode = (mode & ~S_IRWXG) | group;
    }
    (void)::fchmod(fd, mode);
}

TMadeTemporary MakeTemporary(const std::string& temp)
{
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (const TLeftover left = ClearLeftover(temp); left != TLeftover::Cleared)
            return {-1, left, errno};
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;  // made by another write meanwhile
            return {-1, TLeftover::Cleared, errno};
        }
        // A file system without locks (ENOLCK) is written unlocked.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        // Another write may have taken it for a leftover and removed it before it was locked.
        if (locked && IsNamedBy(fd, temp))
            return {fd, TLeftover::Cleared, 0};
        ::close(fd);
    }
    // Something keeps turning up at the name.
    return {-1, TLeftover::Stuck, EEXIST};
}

std::string TemporaryFileName(const std::string& fileName)
{
    return fileName + ".tmp";
}

std::FILE* OpenRegularFile(const std::string& fileName)
{
    // Non-blocking, so a FIFO without a writer opens at once and is refused.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(Describe("Cannot open", fileName));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EInOutError("Not a regular file \"" + fileName + "\"");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const std::string msg = Describe("Cannot open", fileName);
        ::close(fd);
        throw EInOutError(msg);
    }
    return f;
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName)
{
    std::FILE* f = OpenRegularFile(fileName);
    const int fd = fileno(f);
    struct stat st {};
    std::vector<uint8_t> bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.resize(static_cast<size_t>(st.st_size));
    // One buffer of the size the file has; a file that grows meanwhile is read to its end all the same.
    size_t have = 0;
    bool failed = false;
    uint8_t more[4096];
    for (;;) {
        // At the size the file had, only a small read tells whether it ends there.
        const bool full = have == bytes.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        if (full) {
            bytes.insert(bytes.end(), more, more + n);
            bytes.resize(std::max(bytes.size(), have + static_cast<size_t>(n) + 65536));
        }
        have += static_cast<size_t>(n);
    }
    const int err = errno;
    std::fclose(f);
    if (failed) {
        errno = err;
        throw EInOutError(Describe("Cannot read", fileName));
    }
    bytes.resize(have);
    return bytes;
}

} // namespace kv
