#include "core/TemporaryFiles.h"

#include "core/FileLock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

constexpr size_t kRandomEnding = 6;

// Six letters and digits, as the names of earlier versions' temporary
// files ended; "" when the system gives no random bytes.
std::string RandomEnding()
{
    static constexpr char kSigns[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, kRandomEnding> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return {};
    std::string ending;
    for (const unsigned char b : bytes)
        ending += kSigns[b % (sizeof kSigns - 1)];
    return ending;
}

// A folder of this user's, closed to all others. In a folder with the
// set-group-ID bit (a club's shared folder) a new folder inherits that bit:
// it gives nobody else a way in.
bool IsOwnPrivateFolder(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && !OthersMayWrite(st) && (st.st_mode & 0777) == 0700;
}

// Whether a folder just made, open as `fd` and looked at as `st`, shows
// the owner and mode it was made with, once more asked for where a umask
// took bits away. A folder another put at its name meanwhile is NotOurs. A
// disk that keeps no owners or modes shows it as everyone's folder, or as
// its forced owner's, who owns every name there (the place's folder too).
enum class KeepsModes { Yes, No, NotOurs };
KeepsModes ModesKeptFor(int fd, struct stat& st, const TFilePlace& place)
{
    if (IsOwnPrivateFolder(st))
        return KeepsModes::Yes;
    if (!S_ISDIR(st.st_mode))
        return KeepsModes::NotOurs;
    struct stat folder {};
    const bool forcedOwner = ::fstat(place.Folder(), &folder) == 0 && folder.st_uid == st.st_uid;
    if (st.st_uid != ::geteuid() && !forcedOwner)
        return KeepsModes::NotOurs;
    if (st.st_uid == ::geteuid())
        (void)::fchmod(fd, 0700);
    if (LookAtOpenAgain(fd, st) != 0)
        return KeepsModes::NotOurs;
    return IsOwnPrivateFolder(st) ? KeepsModes::Yes : KeepsModes::No;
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
        TFd probed;
        switch (ProbeWrite(temp, &probed)) {
        case TWriteProbe::Busy:
            return TLeftover::Busy;
        case TWriteProbe::Untold:
            return TLeftover::Untold;
        case TWriteProbe::Nothing:
            return TLeftover::Cleared;
        case TWriteProbe::Free:
            break;
        }
        // Only the file that was found free goes; one made meanwhile stays.
        if (probed && !IsNamedBy(probed.Get(), temp))
            return TLeftover::Cleared;
    }
    if (::unlinkat(temp.Folder(), temp.Name().c_str(), 0) != 0 && errno != ENOENT)
        return TLeftover::Stuck;
    return TLeftover::Cleared;
}

} // namespace

std::string TemporaryFileName(const std::string& fileName)
{
    return fileName + ".tmp";
}

bool HasRandomEnding(const std::string& name, const std::string& base)
{
    if (name.size() != base.size() + 1 + kRandomEnding || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    return std::all_of(name.end() - kRandomEnding, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

TMadeTemporary MakeTemporary(const TFilePlace& temp, TLockNeed need)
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
        int err = 0;
        const TLockAnswer locked = TryLock(fd, TLockKind::Exclusive, err);
        if (locked == TLockAnswer::Failed && need == TLockNeed::Required) {
            if (IsNamedBy(fd, temp))
                ::unlinkat(temp.Folder(), temp.Name().c_str(), 0);
            ::close(fd);
            return {-1, TLeftover::Cleared, err, true};
        }
        // Another write may have taken it for a leftover and removed it before it was locked.
        if (locked != TLockAnswer::HeldByAnother && IsNamedBy(fd, temp))
            return {fd, TLeftover::Cleared, 0};
        ::close(fd);
    }
    // Something keeps turning up at the name.
    return {-1, TLeftover::Stuck, EEXIST};
}

TPrivateFolder TPrivateFolder::MakeBeside(const TFilePlace& place)
{
    TPrivateFolder made;
    made.m_error = place.Reached() ? EEXIST : place.Error();
    const std::string base = TemporaryFileName(place.Name());
    for (int attempt = 0; attempt < 4 && place.Reached(); ++attempt) {
        const std::string ending = RandomEnding();
        if (ending.empty()) {
            made.m_error = errno;
            break;
        }
        const TFilePlace at = place.Beside(base + "." + ending);
        if (::mkdirat(at.Folder(), at.Name().c_str(), 0700) != 0) {
            made.m_error = errno;
            if (errno == EEXIST)
                continue;
            break;
        }
        // Another may have put a folder of theirs at the name since: only one of this user's, closed to all others, serves.
        TFd fd(::openat(at.Folder(), at.Name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!fd || LookAtOpenAgain(fd.Get(), st) != 0) {
            made.m_error = errno;
            // One that could not be opened or looked at is left empty: it goes again.
            ::unlinkat(at.Folder(), at.Name().c_str(), AT_REMOVEDIR);
            continue;
        }
        const KeepsModes keeps = ModesKeptFor(fd.Get(), st, place);
        if (keeps == KeepsModes::NotOurs)
            continue;
        if (keeps == KeepsModes::No) {
            // Nothing can be closed to others on this disk: the folder serves nobody.
            ::unlinkat(at.Folder(), at.Name().c_str(), AT_REMOVEDIR);
            made.m_privacy = TPrivacy::NotKept;
            made.m_error = 0;
            return made;
        }
        made.m_beside = place;
        made.m_parent = at;
        made.m_inside = TFilePlace::Within(std::move(fd), at.Path(), base);
        made.m_privacy = TPrivacy::Private;
        made.m_error = 0;
        break;
    }
    return made;
}

TPrivateFolder::TPrivateFolder(TPrivateFolder&& other) noexcept
{
    *this = std::move(other);
}

TPrivateFolder& TPrivateFolder::operator=(TPrivateFolder&& other) noexcept
{
    if (this != &other) {
        Remove();
        m_beside = std::move(other.m_beside);
        m_parent = std::move(other.m_parent);
        m_inside = std::move(other.m_inside);
        m_claimed = std::move(other.m_claimed);
        m_privacy = other.m_privacy;
        m_error = other.m_error;
        other.m_beside = {};
        other.m_parent = {};
        other.m_inside = {};
        other.m_claimed.clear();
        other.m_privacy = TPrivacy::Failed;
    }
    return *this;
}

void TPrivateFolder::Claim(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        Claim(st);
}

void TPrivateFolder::Claim(const struct stat& st)
{
    if (!Claimed(st))
        m_claimed.emplace_back(st.st_dev, st.st_ino);
}

bool TPrivateFolder::Claimed(const struct stat& st) const
{
    return std::find(m_claimed.begin(), m_claimed.end(), std::make_pair(st.st_dev, st.st_ino)) != m_claimed.end();
}

void TPrivateFolder::Remove()
{
    if (!m_inside.Reached())
        return;
    struct stat st {};
    if (LookAgain(m_inside, st) == 0) {
        // Only this folder's own file goes; whatever else an exchange brought in goes where its owner finds it.
        if (Claimed(st))
            ::unlinkat(m_inside.Folder(), m_inside.Name().c_str(), 0);
        else
            (void)SetAside(m_inside, m_beside);
    }
    // Only this very folder goes, and only empty: never one another put at its name meanwhile.
    struct stat own {}, named {};
    if (LookAtOpenAgain(m_inside.Folder(), own) == 0 && LookAgain(m_parent, named) == 0 && SameFile(own, named))
        ::unlinkat(m_parent.Folder(), m_parent.Name().c_str(), AT_REMOVEDIR);
    m_inside = {};
    m_parent = {};
    m_claimed.clear();
}

void TPrivateFolder::Leave()
{
    m_inside = {};
    m_parent = {};
    m_claimed.clear();
}

TWriteSpot WriteSpotFor(const TFilePlace& place, TSpotRule rule)
{
    TWriteSpot spot;
    const TFilePlace shared = place.Beside(TemporaryFileName(place.Name()));
    if (rule == TSpotRule::AsTheFolderIs && !OpenToOthers(place)) {
        spot.Temp = shared;
        return spot;
    }
    spot.Own = TPrivateFolder::MakeBeside(place);
    switch (spot.Own.Privacy()) {
    case TPrivacy::Private:
        spot.Temp = spot.Own.Inside();
        break;
    case TPrivacy::NotKept:
        // Nobody's owner or mode is kept there, so nothing is gained by a folder of one's own.
        if (rule == TSpotRule::PrivateOnly)
            spot.Error = EOPNOTSUPP;
        else
            spot.Temp = shared;
        break;
    case TPrivacy::Failed:
        spot.Error = spot.Own.Error() != 0 ? spot.Own.Error() : EIO;
        break;
    }
    return spot;
}

bool TryInWriteSpots(const TFilePlace& place, int tries, TSpotRule first, const std::function<TTry(TWriteSpot& spot)>& step,
                     int* err)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        const TSpotRule rule = attempt == 0 || first == TSpotRule::PrivateOnly ? first : TSpotRule::PrivateWhereItCan;
        TWriteSpot spot = WriteSpotFor(place, rule);
        if (spot.Error != 0) {
            if (err)
                *err = spot.Error;
            return false;
        }
        switch (step(spot)) {
        case TTry::Done:
            return true;
        case TTry::GiveUp:
            return false;
        case TTry::Again:
            break;
        }
    }
    return false;
}

std::vector<TPrivateLeftover> PrivateFoldersLeft(const TFilePlace& place, const std::vector<std::string>& names,
                                                 TFilePlace* unlooked, int* err)
{
    std::vector<TPrivateLeftover> left;
    if (!place.Reached())
        return left;
    const std::string base = TemporaryFileName(place.Name());
    // Another's folder, one gone, a file or a link at the name: none of this user's.
    const auto failed = [&](const std::string& name, int error) {
        if (error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR || error == ELOOP)
            return;
        if (unlooked && err && *err == 0) {
            *unlooked = place.Beside(name);
            *err = error;
        }
    };
    for (const std::string& name : names) {
        if (!HasRandomEnding(name, base))
            continue;
        TFd fd(::openat(place.Folder(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd) {
            failed(name, errno);
            continue;
        }
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) {
            failed(name, errno);
            continue;
        }
        if (!IsOwnPrivateFolder(st))
            continue;
        const TFilePlace folder = place.Beside(name);
        left.push_back({folder, TFilePlace::Within(std::move(fd), folder.Path(), base), place});
    }
    return left;
}

void ClearPrivateFolder(const TPrivateLeftover& left)
{
    // What an exchange killed midway left there of another user's goes where they find it.
    struct stat st {};
    if (LookAgain(left.Inside, st) == 0 && S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        (void)SetAside(left.Inside, left.Of);
    // Only an empty folder goes, and only the one looked into: whatever else is in it stays, and so does the folder.
    struct stat own {}, named {};
    if (ClearLeftover(left.Inside) == TLeftover::Cleared && LookAtOpenAgain(left.Inside.Folder(), own) == 0 &&
        LookAgain(left.Folder, named) == 0 && SameFile(own, named))
        ::unlinkat(left.Folder.Folder(), left.Folder.Name().c_str(), AT_REMOVEDIR);
}

void ClearPrivateFoldersOf(const TFilePlace& place)
{
    if (!place.Reached())
        return;
    const std::vector<std::string> names = NamesIn(place);
    for (const TPrivateLeftover& left : PrivateFoldersLeft(place, names))
        ClearPrivateFolder(left);
    // Empty folders that a disk keeping no modes left of earlier writes, which could not be private there.
    const std::string base = TemporaryFileName(place.Name());
    for (const std::string& name : names) {
        if (!HasRandomEnding(name, base))
            continue;
        const TFd fd(::openat(place.Folder(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {}, folder {}, named {};
        if (fd && ::fstat(fd.Get(), &st) == 0 && !IsOwnPrivateFolder(st) && ::fstat(place.Folder(), &folder) == 0 &&
            (st.st_uid == ::geteuid() || st.st_uid == folder.st_uid) && LookAgain(place.Beside(name), named) == 0 &&
            SameFile(st, named))
            ::unlinkat(place.Folder(), name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace kv
