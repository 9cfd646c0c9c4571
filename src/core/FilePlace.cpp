#include "core/FilePlace.h"

#include "core/FileNames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace kv {

namespace {

// As many links as the system itself follows in a path.
constexpr int kMaxLinkHops = 40;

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

// Where a way stopped, as `stoppedAt` names it.
struct TStop {
    std::string& Blocked;    // another member's link on the way
    uid_t& BlockedOwner;     // whose it is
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
            stop.BlockedOwner = st.st_uid;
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
    // The folder walked to is what could not be opened, not the file in it.
    if (fd < 0 && stop.StoppedAt.empty())
        stop.StoppedAt = JoinedFolder(shownFrom, path);
    return fd;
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
    const int fd = OpenFolder(AT_FDCWD, folder, ".", {place.m_blockedBy, place.m_blockedOwner, place.m_stoppedAt}, place.m_error);
    if (fd >= 0)
        place.m_folder = std::make_shared<const TFd>(fd);
    return place;
}

TFilePlace TFilePlace::Within(TFd folder, const std::string& folderPath, const std::string& name)
{
    TFilePlace place;
    place.m_folderPath = folderPath;
    place.m_name = name;
    place.m_chosen = place.Path();
    if (folder)
        place.m_folder = std::make_shared<const TFd>(std::move(folder));
    else
        place.m_error = EBADF;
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
        const int fd = OpenFolder(Folder(), folder, m_folderPath, {m_blockedBy, m_blockedOwner, m_stoppedAt}, m_error);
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

namespace {

constexpr int kLooks = 3;

} // namespace

int LookAgain(const TFilePlace& place, struct stat& st)
{
    int err = 0;
    for (int look = 0; look < kLooks; ++look) {
        err = Look(place, st);
        if (err == 0 || err == ENOENT)
            break;
    }
    return err;
}

int LookAtOpenAgain(int fd, struct stat& st)
{
    int err = 0;
    for (int look = 0; look < kLooks; ++look) {
        if (::fstat(fd, &st) == 0)
            return 0;
        err = errno;
    }
    return err;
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

bool RemoveAt(const TFilePlace& place)
{
    return place.Reached() && (::unlinkat(place.Folder(), place.Name().c_str(), 0) == 0 || errno == ENOENT);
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

bool IsNamedBy(int fd, const TFilePlace& place)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && LookAt(place, named) && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

TStands WhatStands(int fd, const TFilePlace& place, int& err, struct stat* seen)
{
    for (int look = 0; look < kLooks; ++look) {
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) != 0) {
            err = errno;
            continue;
        }
        err = Look(place, named);
        if (err == ENOENT)
            return TStands::Nothing;
        if (err != 0)
            continue;
        if (seen)
            *seen = named;
        return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino ? TStands::Same : TStands::Other;
    }
    return TStands::Untold;
}

std::string OpenFilePath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

bool OpenFilesReachable()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

TFd ReopenOpenFile(int fd, int flags)
{
    return TFd(::open(OpenFilePath(fd).c_str(), flags | O_CLOEXEC));
}

int LinkOpenFile(int fd, const TFilePlace& to)
{
    if (!to.Reached()) {
        errno = to.Error() != 0 ? to.Error() : EBADF;
        return -1;
    }
    // Through the descriptor's own entry, so what is linked is the open file, never what stands at a name.
    if (::linkat(AT_FDCWD, OpenFilePath(fd).c_str(), to.Folder(), to.Name().c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    // Without /proc: the descriptor itself, where the system lets this user link it so.
    if (errno == ENOENT && !OpenFilesReachable())
        return ::linkat(fd, "", to.Folder(), to.Name().c_str(), AT_EMPTY_PATH);
    return -1;
}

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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int Exchange(const TFilePlace& a, const TFilePlace& b)
{
    return ::renameat2(a.Folder(), a.Name().c_str(), b.Folder(), b.Name().c_str(), RENAME_EXCHANGE);
}

bool CanNotExchange(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

std::string SetAside(const TFilePlace& from, const TFilePlace& place)
{
    constexpr int kNames = 100;
    for (int n = 1; n <= kNames && place.Reached(); ++n) {
        const TFilePlace to = place.Beside(place.Name() + ".found" + (n > 1 ? "-" + std::to_string(n) : ""));
        if (RenameNoReplace(from, to) == 0) {
            SyncFolder(to);
            return to.Path();
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

namespace {

// Puts what stands at `inside` back at `at` where it is not the own file
// (looked at as `mine`): in exchange for the own file while that stands
// there, else only where nothing stands; set aside beside `at` where it
// can go to neither, never removed.
void SendBack(const TFilePlace& inside, int own, const struct stat& mine, const TFilePlace& at, TExchanged& done)
{
    constexpr int kTries = 4;
    for (int tried = 0; tried < kTries; ++tried) {
        struct stat in {};
        const int looked = LookAgain(inside, in);
        if (looked == ENOENT || (looked == 0 && SameFile(in, mine)))
            return;
        if (looked != 0)
            break;
        if (IsNamedBy(own, at)) {
            (void)Exchange(inside, at);
            continue;  // what came in is looked at again: the own file, or another's
        }
        if (RenameNoReplace(inside, at) == 0)
            return;
        if (errno == EEXIST)
            break;
    }
    struct stat in {};
    if (LookAgain(inside, in) == 0 && !SameFile(in, mine))
        done.SetAside = SetAside(inside, at);
}

} // namespace

TExchanged ExchangeJudged(const TFilePlace& inside, int own, const TFilePlace& at, const TReplaceable& replaceable)
{
    TExchanged done;
    struct stat mine {};
    if (::fstat(own, &mine) != 0 || Exchange(inside, at) != 0) {
        done.Error = errno;
        return done;
    }
    // Nobody else can rename anything onto `inside`: what stands there now
    // is what stood at `at` the moment the names were exchanged.
    struct stat was {};
    const int looked = LookAgain(inside, was);
    if (looked == ENOENT || (looked == 0 && replaceable(inside, was))) {
        struct stat now {};
        if (looked == 0 && LookAgain(inside, now) == 0 && SameFile(now, was))
            ::unlinkat(inside.Folder(), inside.Name().c_str(), 0);
        done.Replaced = true;
        return done;
    }
    // What could not be looked at is sent back all the same.
    done.Unjudged = looked;
    SendBack(inside, own, mine, at, done);
    done.Stuck = IsNamedBy(own, at);
    return done;
}

int RenameOverHeld(const TFilePlace& from, int moving, const TFilePlace& to, const TReplaceable& replaceable,
                   bool fromPrivate, TExchanged* outcome)
{
    TExchanged local;
    TExchanged& done = outcome ? *outcome : local;
    done = {};
    struct stat there {};
    if (const int looked = LookAgain(to, there); looked == ENOENT) {
        return RenameNoReplace(from, to);
    } else if (looked != 0) {
        errno = looked;
        return -1;
    }
    if (!replaceable(to, there)) {
        errno = EEXIST;
        return -1;
    }
    if (fromPrivate) {
        done = ExchangeJudged(from, moving, to, replaceable);
        if (done.Error == 0) {
            errno = done.Unjudged != 0 ? done.Unjudged : EEXIST;
            return done.Replaced ? 0 : -1;
        }
        if (!CanNotExchange(done.Error)) {
            errno = done.Error;
            return -1;
        }
        done.Error = 0;
    }
    // No exchange here: the look above is all the check there is.
    return ::renameat(from.Folder(), from.Name().c_str(), to.Folder(), to.Name().c_str());
}

bool OthersMayWrite(const struct stat& st)
{
    return st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool OpenToOthers(const TFilePlace& place)
{
    struct stat st {};
    return place.Folder() < 0 || ::fstat(place.Folder(), &st) != 0 || OthersMayWrite(st);
}

bool MayWriteByMode(const struct stat& st)
{
    const uid_t me = ::geteuid();
    if (me == 0)
        return true;
    if (st.st_uid == me)
        return (st.st_mode & S_IWUSR) != 0;
    bool member = st.st_gid == ::getegid();
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int n = groups.empty() ? 0 : ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < n && !member; ++i)
        member = groups[static_cast<size_t>(i)] == st.st_gid;
    return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

bool MayReplaceIn(const TFilePlace& place, const struct stat& st)
{
    struct stat folder {};
    if (place.Folder() < 0 || ::fstat(place.Folder(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
        return true;
    const uid_t me = ::geteuid();
    return me == 0 || st.st_uid == me || folder.st_uid == me;
}

int MayWriteIn(const TFilePlace& place)
{
    if (place.Folder() < 0)
        return place.Error() != 0 ? place.Error() : EBADF;
    return ::faccessat(place.Folder(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

} // namespace kv
