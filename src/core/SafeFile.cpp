#include "core/SafeFile.h"

#include "core/FileNames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// The disk is asked to start on what was written every so often, so the
// closing sync has less left to wait for.
constexpr int64_t kHandOverEvery = 8 << 20;
// As many links as the system itself follows in a path.
constexpr int kMaxLinkHops = 40;
// A copy reads and writes in blocks of this size, never holding the file whole.
constexpr size_t kCopyBlock = 1 << 20;

std::string Quoted(const std::string& what, const std::string& name)
{
    return what + " \"" + name + "\"";
}

// The system's words for the log: what failed and why.
std::string WithReason(const std::string& detail, int err)
{
    return err == 0 ? detail : detail + ": " + std::strerror(err);
}

// Whether a link on the way to a folder may be followed: one of the user's,
// of root's, or of the owner of the folder it stands in (who could change
// that folder as they like anyway). Another member's link in a shared
// folder would move the user's file into a folder of theirs.
bool MayFollowOnTheWay(const struct stat& link, int folder)
{
    struct stat in {};
    const uid_t me = ::geteuid();
    return link.st_uid == me || link.st_uid == 0 || (::fstat(folder, &in) == 0 && link.st_uid == in.st_uid);
}

// What the link opened as `fd` (O_PATH) says, read from that very link;
// "" with errno when it can't be read whole.
std::string LinkTarget(int fd)
{
    std::array<char, PATH_MAX> to{};
    const ssize_t n = ::readlinkat(fd, "", to.data(), to.size());
    if (n > 0 && static_cast<size_t>(n) < to.size())
        return std::string(to.data(), static_cast<size_t>(n));
    if (n >= 0)
        errno = ENAMETOOLONG;
    return {};
}

// Where a walk to a folder ended: the folder, or why not (errno).
struct TWalk {
    TFd Folder;
    int Error = 0;
};

std::string Joined(const std::string& shown, const std::string& name)
{
    return shown.empty() ? name : shown.back() == '/' ? shown + name : shown + "/" + name;
}

// Where a way stopped, as `stoppedAt` names it.
struct TStop {
    std::string& Blocked;    // another member's link on the way
    std::string& StoppedAt;  // what could not be entered, looked at or read
};

// Walks `path` from the folder `at` (or from "/"), one name at a time, each
// looked at without following it; a link on the way is followed where
// MayFollowOnTheWay lets it, else the walk stops with EPERM and `blocked`
// names it. `shownFrom` is how the user knows `at`.
TWalk WalkToFolder(int at, const std::string& path, const std::string& shownFrom, int& hops, TStop stop)
{
    const bool absolute = path.starts_with('/');
    TWalk walk;
    walk.Folder = TFd(::openat(absolute ? AT_FDCWD : at, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string shown = absolute ? "/" : shownFrom == "." ? "" : shownFrom;
    const auto stoppedHere = [&](int err) {
        stop.StoppedAt = PlainPath(shown.empty() ? "." : shown);
        return TWalk{TFd(), err};
    };
    if (!walk.Folder)
        return stoppedHere(errno);
    for (size_t from = 0; walk.Folder && from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        from = slash + 1;
        if (name.empty() || name == ".")
            continue;
        const std::string before = shown;
        shown = Joined(shown, name);
        // As a folder first, which mounts a folder mounted on demand; a link
        // or a file is then looked at as itself.
        TFd next(::openat(walk.Folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        if (!next && (errno == ENOTDIR || errno == ELOOP))
            next = TFd(::openat(walk.Folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!next || ::fstat(next.Get(), &st) != 0) {
            const int err = errno;
            // A folder that can't be entered is what stood in the way, not the name looked for in it.
            if (err == EACCES)
                shown = before;
            return stoppedHere(err);
        }
        if (S_ISDIR(st.st_mode)) {
            walk.Folder = std::move(next);
            continue;
        }
        if (!S_ISLNK(st.st_mode))
            return stoppedHere(ENOTDIR);
        if (!MayFollowOnTheWay(st, walk.Folder.Get())) {
            stop.Blocked = PlainPath(shown);
            return {TFd(), EPERM};
        }
        if (++hops > kMaxLinkHops)
            return stoppedHere(ELOOP);
        const std::string target = LinkTarget(next.Get());
        if (target.empty())
            return stoppedHere(errno);
        TWalk there = WalkToFolder(walk.Folder.Get(), target, before.empty() ? "." : before, hops, stop);
        if (!there.Folder)
            return there;
        walk.Folder = std::move(there.Folder);
    }
    return walk;
}

// A folder opened to be held, walked to as WalkToFolder walks: readable
// where it may be (so it can be synced and listed), else only held. -1
// with `err` when it can't be reached.
int OpenFolder(int at, const std::string& path, const std::string& shownFrom, TStop stop, int& err)
{
    int hops = 0;
    const TWalk walked = WalkToFolder(at, path, shownFrom, hops, stop);
    if (!walked.Folder) {
        err = walked.Error;
        return -1;
    }
    int fd = ::openat(walked.Folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::fcntl(walked.Folder.Get(), F_DUPFD_CLOEXEC, 0);
    err = fd < 0 ? errno : 0;
    return fd;
}

// Six letters and digits, as the names of earlier versions' temporary
// files ended; "" when the system gives no random bytes.
std::string RandomEnding()
{
    static constexpr char kSigns[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 6> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return {};
    std::string ending;
    for (const unsigned char b : bytes)
        ending += kSigns[b % (sizeof kSigns - 1)];
    return ending;
}

std::string JoinedFolder(const std::string& from, const std::string& folder)
{
    return PlainPath(folder.starts_with('/') ? folder : from + "/" + folder);
}

// Renames `from` to `to` only where nothing stands at `to` (EEXIST
// otherwise); a file system that can't refuse to replace gets a look and a
// plain rename.
int RenameNoReplace(const TFilePlace& from, const TFilePlace& to)
{
    const char* a = from.Name().c_str();
    const char* b = to.Name().c_str();
    if (::renameat2(from.Folder(), a, to.Folder(), b, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    struct stat there {};
    if (Look(to, there) != ENOENT) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(from.Folder(), a, to.Folder(), b);
}

// Whether a running write holds the open file `fd` locked (every write
// locks its temporary file while it is open).
bool HeldByAWrite(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// The file at `place` opened for reading, never through a link and never
// waiting on a FIFO; throws the refusal in the user's words.
TFd OpenToRead(const TFilePlace& place)
{
    const std::string& name = place.Chosen();
    if (!place.BlockedBy().empty())
        throw EInOutError("Files", "LinkNotFollowed", {name, place.BlockedBy()}, Quoted("Cannot reach", place.Path()));
    if (!place.Reached())
        throw FileReadError(name, place.Error(), Quoted("Cannot reach", place.Path()));
    TFd fd(::openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd) {
        if (errno != ELOOP)
            throw FileReadError(name, errno, Quoted("Cannot open", place.Path()));
    } else if (::fstat(fd.Get(), &st) != 0) {
        throw FileReadError(name, errno, Quoted("Cannot open", place.Path()));
    }
    if (!fd || !S_ISREG(st.st_mode))
        throw EInOutError("Files", "NotAFile", {name}, Quoted("Not a regular file", place.Path()));
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* StreamOf(TFd fd, const std::string& name)
{
    std::FILE* f = ::fdopen(fd.Get(), "rb");
    if (!f)
        throw FileReadError(name, errno, Quoted("Cannot open", name));
    fd.Release();
    return f;
}

std::vector<uint8_t> ReadAll(int fd, const std::string& name)
{
    struct stat st {};
    std::vector<uint8_t> bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.resize(static_cast<size_t>(st.st_size));
    // One buffer of the size the file has; a file that grows meanwhile is read to its end all the same.
    size_t have = 0;
    uint8_t more[4096];
    for (;;) {
        // At the size the file had, only a small read tells whether it ends there.
        const bool full = have == bytes.size();
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileReadError(name, errno, Quoted("Cannot read", name));
        if (n == 0)
            break;
        if (full) {
            bytes.insert(bytes.end(), more, more + n);
            bytes.resize(std::max(bytes.size(), have + static_cast<size_t>(n) + 65536));
        }
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

// Gives the new file `fd`, before it takes the place of `old`, what the
// user set on `old`: its permission bits and, where the user may set it,
// its group. What can't be carried over is passed over; only a regular
// file gives anything.
void TakeOverAttributes(int fd, const struct stat& old)
{
    struct stat made {};
    if (!S_ISREG(old.st_mode) || ::fstat(fd, &made) != 0)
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

// Whether the file `old` at `place` is one the user may not change (no
// write permission, or none for anybody); a write refuses to replace it.
bool IsWriteProtected(const TFilePlace& place, const struct stat& old)
{
    if (!S_ISREG(old.st_mode))
        return false;
    // Without a write bit the file is read-only to everyone, even to a user
    // whom the system would let write it anyway (root).
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(place.Folder(), place.Name().c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == EACCES;
}

// Clears `temp` of what a write that died left there: a file of anybody's
// that no running write holds locked, a link (never followed), a FIFO or
// anything else (never opened).
TLeftover ClearLeftover(const TFilePlace& temp)
{
    struct stat st {};
    if (!LookAt(temp, st))
        return TLeftover::Cleared;
    if (S_ISREG(st.st_mode)) {
        const TFd fd(::openat(temp.Folder(), temp.Name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd) {
            if (HeldByAWrite(fd.Get()))
                return TLeftover::Busy;
            // Only the file that was found free goes; one made meanwhile stays.
            if (!IsNamedBy(fd.Get(), temp))
                return TLeftover::Cleared;
        }
    }
    if (::unlinkat(temp.Folder(), temp.Name().c_str(), 0) != 0 && errno != ENOENT)
        return TLeftover::Stuck;
    return TLeftover::Cleared;
}

// Writes what `in` holds into `out`, block by block.
void CopyInto(TSafeFile& out, int in, const std::string& name)
{
    std::vector<uint8_t> block(kCopyBlock);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            out.Drop();
            throw FileReadError(name, err, Quoted("Cannot read", name));
        }
        if (n == 0)
            return;
        if (!out.Write(block.data(), static_cast<size_t>(n)))
            out.ThrowIfFailed();
    }
}

} // namespace

TFd& TFd::operator=(TFd&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

int TFd::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void TFd::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

TFilePlace TFilePlace::Resolve(const std::string& fileName)
{
    TFilePlace place = HoldFolder(FolderOf(fileName));
    place.m_name = BaseNameOf(fileName);
    place.m_chosen = fileName;
    if (place.m_error == 0)
        place.FollowOwnLinks();
    return place;
}

TFilePlace TFilePlace::ResolveIn(const TFilePlace& folder, const std::string& name, const std::string& chosen)
{
    TFilePlace place = folder;
    place.m_name = name;
    place.m_chosen = chosen;
    place.m_throughLink = false;
    if (place.m_error == 0)
        place.FollowOwnLinks();
    return place;
}

TFilePlace TFilePlace::HoldFolder(const std::string& folder)
{
    TFilePlace place;
    place.m_folderPath = folder;
    place.m_chosen = folder;
    const int fd = OpenFolder(AT_FDCWD, folder, ".", {place.m_blockedBy, place.m_stoppedAt}, place.m_error);
    if (fd >= 0)
        place.m_folder = std::make_shared<const TFd>(fd);
    return place;
}

TFilePlace TFilePlace::Beside(const std::string& name) const
{
    TFilePlace place = *this;
    place.m_name = name;
    place.m_chosen = place.Path();
    place.m_throughLink = false;
    return place;
}

int TFilePlace::Folder() const
{
    return m_folder ? m_folder->Get() : -1;
}

std::string TFilePlace::Path() const
{
    if (m_folderPath == "/")
        return "/" + m_name;
    return m_folderPath + "/" + m_name;
}

void TFilePlace::FollowOwnLinks()
{
    const uid_t me = ::geteuid();
    m_foreignLink = false;
    const auto stopped = [this](int err) {
        m_error = err;
        // Without leave to enter the folder, the folder is what stood in the way.
        m_stoppedAt = PlainPath(err == EACCES || err == EPERM ? m_folderPath : Path());
    };
    for (int hop = 0;; ++hop) {
        if (m_name.empty() || m_name == "." || m_name == "..") {
            m_error = EISDIR;  // a folder, not a file
            return;
        }
        // Looked at without following, and read from what was looked at: a
        // link swapped in after the look is never the one read.
        const TFd at(::openat(Folder(), m_name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!at) {
            // Nothing there is a place like any other; anything else could not be looked at.
            if (errno != ENOENT)
                stopped(errno);
            return;
        }
        if (::fstat(at.Get(), &st) != 0) {
            stopped(errno);
            return;
        }
        if (!S_ISLNK(st.st_mode))
            return;
        // Root's links are an administrator's set-up; any other user's link at
        // the name would decide which file a save replaces.
        if (st.st_uid != me && st.st_uid != 0) {
            m_foreignLink = true;
            m_foreignOwner = st.st_uid;
            return;
        }
        if (hop == kMaxLinkHops) {
            stopped(ELOOP);
            return;
        }
        const std::string target = LinkTarget(at.Get());
        if (target.empty()) {
            stopped(errno);
            return;
        }
        const std::string folder = FolderOf(target);
        const std::string folderPath = JoinedFolder(m_folderPath, folder);
        m_throughLink = true;
        m_name = BaseNameOf(target);
        if (folder == ".")
            continue;
        const int fd = OpenFolder(Folder(), folder, m_folderPath, {m_blockedBy, m_stoppedAt}, m_error);
        m_folderPath = folderPath;
        if (fd < 0) {
            m_folder.reset();
            return;
        }
        m_folder = std::make_shared<const TFd>(fd);
    }
}

int Look(const TFilePlace& place, struct stat& st)
{
    if (!place.Reached()) {
        // A missing folder on the way is no "nothing at the name".
        const int err = place.Error();
        return err == 0 ? EBADF : err == ENOENT ? ENOTDIR : err;
    }
    if (::fstatat(place.Folder(), place.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    return errno;
}

bool LookAt(const TFilePlace& place, struct stat& st)
{
    return Look(place, st) == 0;
}

bool ExistsAt(const TFilePlace& place)
{
    struct stat st {};
    return LookAt(place, st);
}

bool IsFileAt(const TFilePlace& place)
{
    struct stat st {};
    return LookAt(place, st) && S_ISREG(st.st_mode);
}

TSafeFile::~TSafeFile()
{
    Drop();
}

void TSafeFile::Open(const std::string& target)
{
    Open(TFilePlace::Resolve(target));
}

void TSafeFile::Open(const TFilePlace& target, const struct stat* attributesOf, bool mustBeNew)
{
    Drop();
    const std::string& shown = target.Chosen();
    if (!target.Reached())
        throw FileWriteError(target, target.Error(), Quoted("Cannot reach", target.Path()));
    struct stat old {};
    const int looked = Look(target, old);
    // What could not be looked at is never replaced blind: its mode and group would be lost.
    if (looked != 0 && looked != ENOENT)
        throw FileWriteError(target, looked, Quoted("Cannot look at", target.Path()));
    const bool exists = looked == 0;
    if (exists && mustBeNew)
        throw EInOutError("Files", "MadeMeanwhile", {shown}, Quoted("Not replacing", target.Path()) + ": it is there now");
    if (exists && IsWriteProtected(target, old))
        throw EInOutError("Files", "WriteProtected", {shown}, Quoted("Write-protected", target.Path()));
    const TFilePlace temp = target.Beside(TemporaryFileName(target.Name()));
    const TMadeTemporary made = MakeTemporary(temp);
    if (made.Fd < 0) {
        switch (made.InTheWay) {
        case TLeftover::Busy:
            throw EInOutError("Files", "BeingSaved", {shown}, Quoted("Being saved by another program", shown));
        case TLeftover::Stuck:
            throw EInOutError("Files", "TemporaryBlocked", {shown, temp.Path()},
                              WithReason(Quoted("Cannot clear", temp.Path()), made.Error));
        case TLeftover::Cleared:
            break;
        }
        throw FileWriteError(target, made.Error, Quoted("Cannot create", temp.Path()));
    }
    if (attributesOf)
        TakeOverAttributes(made.Fd, *attributesOf);
    else if (exists)
        TakeOverAttributes(made.Fd, old);
    m_fd = made.Fd;
    m_error = 0;
    m_finished = false;
    m_new = !exists;
    m_place = target;
    m_temp = temp;
    m_hasTemp = true;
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
    const TFilePlace place = m_place;
    Drop();
    throw FileWriteError(place, err, Quoted(what, place.Chosen()));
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
    // Synced and its close checked before: what a close says now changes nothing.
    (void)CommitKeepingIt();
}

TFd TSafeFile::CommitKeepingIt()
{
    Finish();
    // In a folder others may write, another program can rename a file of
    // its own onto the temporary name at any moment, also between the look
    // and the rename: what stands at the name afterwards decides.
    constexpr int kTries = 4;
    // Until a rename of this write's has put something at the name, what
    // stands there is another program's.
    bool mayReplace = !m_new;
    for (int attempt = 1;; ++attempt) {
        // Renamed while still open, so no other write takes the file in between.
        if (IsNamedBy(m_fd, m_temp)) {
            const int renamed =
                mayReplace ? ::renameat(m_temp.Folder(), m_temp.Name().c_str(), m_place.Folder(), m_place.Name().c_str())
                           : RenameNoReplace(m_temp, m_place);
            if (renamed != 0 && errno == EEXIST && !mayReplace) {
                const TFilePlace place = m_place;
                Drop();
                throw EInOutError("Files", "MadeMeanwhile", {place.Chosen()},
                                  Quoted("Not replacing", place.Path()) + ": made meanwhile by another program");
            }
            if (renamed != 0)
                Fail(errno, "Cannot replace");
            mayReplace = true;
            if (IsNamedBy(m_fd, m_place))
                break;
        }
        if (attempt == kTries)
            FailTakenAway();
        WriteAgain();
    }
    m_hasTemp = false;
    SyncFolder(m_place);
    TFd kept(m_fd);
    m_fd = -1;
    Close();
    return kept;
}

void TSafeFile::WriteAgain()
{
    // Under a name nobody can know beforehand: whoever took the fixed one
    // would take it again. A start clears such names beside the data file.
    const std::string ending = RandomEnding();
    if (ending.empty())
        FailTakenAway();
    const TFilePlace temp = m_place.Beside(TemporaryFileName(m_place.Name()) + "." + ending);
    const TMadeTemporary made = MakeTemporary(temp);
    if (made.Fd < 0)
        FailTakenAway();
    struct stat was {};
    const TFd written(m_fd);
    const int64_t size = m_written;
    m_fd = made.Fd;
    m_temp = temp;
    m_error = 0;
    m_finished = false;
    m_written = 0;
    m_handedOver = 0;
    if (::fstat(written.Get(), &was) != 0)
        Fail(errno, "Cannot write");
    TakeOverAttributes(m_fd, was);
    std::vector<char> block(kCopyBlock);
    for (int64_t at = 0; at < size;) {
        const auto want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(block.size()), size - at));
        const ssize_t n = ::pread(written.Get(), block.data(), want, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail(n < 0 ? errno : EIO, "Cannot write");
        Write(block.data(), static_cast<size_t>(n));
        at += n;
    }
    Finish();
}

void TSafeFile::FailTakenAway()
{
    const TFilePlace place = m_place;
    const std::string temp = PlainPath(place.Beside(TemporaryFileName(place.Name())).Path());
    Drop();
    throw EInOutError("Files", "TakenAway", {place.Chosen(), temp},
                      Quoted("Cannot replace", place.Chosen()) + ": its temporary file was taken away");
}

void TSafeFile::Drop()
{
    // Before the close, while the file is still ours; a file another write
    // put at the name meanwhile stays.
    if (m_fd >= 0 && m_hasTemp && IsNamedBy(m_fd, m_temp))
        ::unlinkat(m_temp.Folder(), m_temp.Name().c_str(), 0);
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
    m_hasTemp = false;
    m_temp = {};
    m_finished = false;
}

void RefuseWritesPastTheFileSizeLimit()
{
    // Ignored, a write past the limit fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

void KeepBackup(const TFilePlace& file, const TFilePlace& backup)
{
    struct stat source {};
    if (!LookAt(file, source) || !S_ISREG(source.st_mode))
        return;
    const TFilePlace temp = backup.Beside(TemporaryFileName(backup.Name()));
    // As a write's rename: another program may put a file of its own at the
    // temporary name just before the rename; the backup is done only when
    // the file linked stands at its name.
    constexpr int kTries = 4;
    for (int attempt = 1;; ++attempt) {
        // Linked under a name of its own first, so an older backup is replaced
        // in one step and never missing.
        ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        if (::linkat(file.Folder(), file.Name().c_str(), temp.Folder(), temp.Name().c_str(), 0) != 0)
            break;
        // Only a file is kept: a link put at the name meanwhile is not.
        struct stat linked {};
        if (!LookAt(temp, linked) || !S_ISREG(linked.st_mode)) {
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            return;
        }
        if (::renameat(temp.Folder(), temp.Name().c_str(), backup.Folder(), backup.Name().c_str()) != 0) {
            const int err = errno;
            ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            throw FileWriteError(backup, err, Quoted("Cannot replace", backup.Path()));
        }
        // The backup may already have been this very file (a save that died
        // after this step): then the rename did nothing and the link stays.
        ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
        struct stat kept {};
        if (LookAt(backup, kept) && kept.st_dev == linked.st_dev && kept.st_ino == linked.st_ino) {
            SyncFolder(backup);
            return;
        }
        if (attempt == kTries)
            throw EInOutError("Files", "TakenAway", {backup.Chosen(), PlainPath(temp.Path())},
                              Quoted("Cannot replace", backup.Path()) + ": its temporary file was taken away");
    }
    if (errno == ENOENT)
        return;  // gone meanwhile: nothing to keep
    // No hard link here (another file system, or one that has none): copied,
    // unless what stands there now is no file to keep.
    try {
        CopyFile(file, backup);
    } catch (const EInOutError& e) {
        if (e.Group() != "Files" || (e.Key() != "NotAFile" && e.Key() != "NotFound"))
            throw;
    }
}

void CopyFile(const TFilePlace& source, const TFilePlace& into)
{
    const TFd in = OpenToRead(source);
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0)
        throw FileReadError(source.Chosen(), errno, Quoted("Cannot read", source.Path()));
    TSafeFile out;
    out.Open(into, &st);
    CopyInto(out, in.Get(), source.Chosen());
    out.Commit();
}

bool KeepAs(const TFilePlace& source, const TFilePlace& as, TKeepHow how)
{
    struct stat st {};
    if (!LookAt(source, st) || !as.Reached())
        return false;
    const int done = how == TKeepHow::Move
                         ? RenameNoReplace(source, as)
                         : ::linkat(source.Folder(), source.Name().c_str(), as.Folder(), as.Name().c_str(), 0);
    if (done == 0) {
        SyncFolder(as);
        if (how == TKeepHow::Move)
            SyncFolder(source);
        return true;
    }
    if (errno == EEXIST || errno == ENOENT || !S_ISREG(st.st_mode))
        return false;  // taken meanwhile, gone, or nothing that can be copied
    try {
        CopyFile(source, as);
    } catch (const EKorvaneError&) {
        return false;
    }
    if (how == TKeepHow::Move && RemoveAt(source))
        SyncFolder(source);
    return true;
}

void MoveInto(const TFilePlace& from, const TFilePlace& to)
{
    struct stat moving {};
    const bool looked = LookAt(from, moving);
    if (!from.Reached() || !to.Reached() ||
        ::renameat(from.Folder(), from.Name().c_str(), to.Folder(), to.Name().c_str()) != 0)
        throw RenameError(from, to, !to.Reached() ? to.Error() : !from.Reached() ? from.Error() : errno);
    // Done only when the file looked at is the one that stands at the name now.
    struct stat now {};
    if (looked && (!LookAt(to, now) || now.st_dev != moving.st_dev || now.st_ino != moving.st_ino))
        throw EInOutError("Files", "TakenAway", {to.Chosen(), PlainPath(from.Path())},
                          "Cannot rename \"" + from.Path() + "\": it was taken away");
    SyncFolder(to);
    if (from.Folder() != to.Folder())
        SyncFolder(from);
}

bool RemoveAt(const TFilePlace& place)
{
    return place.Reached() && (::unlinkat(place.Folder(), place.Name().c_str(), 0) == 0 || errno == ENOENT);
}

void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    WriteFileBytes(TFilePlace::Resolve(fileName), bytes);
}

void WriteFileBytes(const TFilePlace& place, const std::vector<uint8_t>& bytes)
{
    TSafeFile out;
    out.Open(place);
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

std::string BaseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const TFilePlace& place)
{
    // A folder held without reading it can't be synced: passed over.
    if (place.Folder() >= 0)
        ::fsync(place.Folder());
}

std::vector<std::string> NamesIn(const TFilePlace& place, int* err)
{
    std::vector<std::string> names;
    int failed = EBADF;
    if (place.Folder() >= 0) {
        const int fd = ::openat(place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
        failed = errno;
        if (dir) {
            // readdir says an error only through errno.
            for (errno = 0; const dirent* entry = ::readdir(dir); errno = 0) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            failed = errno;
            ::closedir(dir);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (err)
        *err = failed;
    return names;
}

EInOutError FileWriteError(const TFilePlace& place, int err, const std::string& detail)
{
    const std::string full = WithReason(detail, err);
    if (!place.BlockedBy().empty())
        return EInOutError("Files", "LinkNotFollowed", {place.Chosen(), place.BlockedBy()}, full);
    // Through a link, the folder that refused is the one the link leads to: it is named.
    if (place.ThroughLink()) {
        switch (err) {
        case ENOENT:
        case ENOTDIR:
            return EInOutError("Files", "NoFolderVia", {place.Chosen(), place.FolderPath()}, full);
        case EACCES:
        case EPERM:
            return EInOutError("Files", "NoPermissionVia", {place.Chosen(), place.FolderPath()}, full);
        default:
            break;
        }
    }
    return FileWriteError(place.Chosen(), err, detail);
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
        key = "DiskFull";
        break;
    case EFBIG:
        key = "FileTooLarge";
        break;
    case EROFS:
        key = "ReadOnlyDisk";
        break;
    default:
        break;
    }
    return EInOutError("Files", key, {fileName}, WithReason(detail, err));
}

EInOutError RenameError(const TFilePlace& from, const TFilePlace& to, int err)
{
    const std::string detail = "Cannot rename \"" + from.Path() + "\" to \"" + to.Path() + "\"";
    // Taken away meanwhile, from a folder that is still there.
    if (err == ENOENT && to.Reached() && !ExistsAt(from))
        return EInOutError("Files", "SourceGone", {to.Chosen(), from.Path()}, WithReason(detail, err));
    return FileWriteError(to, err, detail);
}

std::string UserName(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

EInOutError FileLookError(const TFilePlace& place, int err)
{
    const std::string& name = place.Chosen();
    if (!place.BlockedBy().empty())
        return EInOutError("Files", "LinkNotFollowed", {name, place.BlockedBy()},
                           Quoted("Not following another user's link", place.BlockedBy()));
    if (place.AtForeignLink())
        return EInOutError("Files", "ForeignLink", {PlainPath(place.Path()), UserName(place.ForeignLinkOwner())},
                           Quoted("Not following another user's link", place.Path()));
    std::string at = place.StoppedAt();
    if (at.empty())
        at = PlainPath(err == EACCES || err == EPERM ? place.FolderPath() : place.Path());
    const std::string detail = WithReason(Quoted("Cannot look at", at), err);
    switch (err) {
    case EACCES:
    case EPERM:
        return EInOutError("Files", "NoEntry", {name, at}, detail);
    case ENOENT:
    case ENOTDIR:
        return EInOutError("Files", "NoFolderOnTheWay", {name, at}, detail);
    case ELOOP:
        return EInOutError("Files", "TooManyLinks", {name, at}, detail);
    default:
        return EInOutError("Files", "CannotLookAt", {name, at}, detail);
    }
}

EInOutError FileReadError(const std::string& fileName, int err, const std::string& detail)
{
    const char* key = "CannotRead";
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        key = "NotFound";
        break;
    case EACCES:
    case EPERM:
        key = "NoReadPermission";
        break;
    default:
        break;
    }
    return EInOutError("Files", key, {fileName}, WithReason(detail, err));
}

bool IsNamedBy(int fd, const TFilePlace& place)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && LookAt(place, named) && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

bool IsBeingWritten(const TFilePlace& place)
{
    if (!place.Reached())
        return false;
    const TFd fd(::openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    return fd && HeldByAWrite(fd.Get());
}

TMadeTemporary MakeTemporary(const TFilePlace& temp)
{
    if (!temp.Reached())
        return {-1, TLeftover::Cleared, temp.Error()};
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (const TLeftover left = ClearLeftover(temp); left != TLeftover::Cleared)
            return {-1, left, errno};
        // Readable too, so what was written can be written again (Commit).
        const int fd = ::openat(temp.Folder(), temp.Name().c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666);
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
    TFd fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        throw FileReadError(fileName, errno, Quoted("Cannot open", fileName));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EInOutError("Files", "NotAFile", {fileName}, Quoted("Not a regular file", fileName));
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return StreamOf(std::move(fd), fileName);
}

std::FILE* OpenRegularFile(const TFilePlace& place)
{
    return StreamOf(OpenToRead(place), place.Chosen());
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName)
{
    std::FILE* f = OpenRegularFile(fileName);
    try {
        std::vector<uint8_t> bytes = ReadAll(fileno(f), fileName);
        std::fclose(f);
        return bytes;
    } catch (...) {
        std::fclose(f);
        throw;
    }
}

std::vector<uint8_t> ReadFileBytes(const TFilePlace& place)
{
    const TFd fd = OpenToRead(place);
    return ReadAll(fd.Get(), place.Chosen());
}

} // namespace kv
