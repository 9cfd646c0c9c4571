#include "shell/DatFileHold.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FileLock.h"
#include "core/FileNames.h"
#include "core/GMA.h"

namespace kv {

namespace {

constexpr const char* kLockSuffix = ".lock";

std::string Text(const char* key)
{
    return GMA().GetMessage("DatFile", key);
}

// The user whose program holds the flock on the file open as `fd`, where
// the system tells it.
std::optional<uid_t> HolderOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return std::nullopt;
    std::optional<uid_t> holder;
    char line[256];
    while (!holder && std::fgets(line, sizeof line, locks)) {
        char type[16] = {}, kind[16] = {}, mode[16] = {};
        long pid = 0;
        unsigned maj = 0, min = 0;
        uintmax_t ino = 0;
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%ju", type, kind, mode, &pid, &maj, &min, &ino) != 7)
            continue;
        if (std::string(type) != "FLOCK" || maj != major(st.st_dev) || min != minor(st.st_dev) || ino != st.st_ino)
            continue;
        struct stat proc {};
        if (::stat(("/proc/" + std::to_string(pid)).c_str(), &proc) == 0)
            holder = proc.st_uid;
    }
    std::fclose(locks);
    return holder;
}

} // namespace

TFilePlace TDatFileHold::LockPlace(const TFilePlace& dataFile)
{
    return dataFile.Beside(dataFile.Name() + kLockSuffix);
}

void TDatFileHold::Refuse(std::string text)
{
    m_taken = true;
    m_held.Reset();
    m_refusal = std::move(text);
}

bool TDatFileHold::Take(const TFilePlace& dataFile)
{
    m_taken = true;
    m_refusal.clear();
    if (m_held)
        return true;
    const std::string shown = PlainPath(dataFile.Chosen());
    const TFilePlace lock = LockPlace(dataFile);
    const auto failed = [&](const EKorvaneError& why) {
        Refuse(FillArguments(Text("HoldFailed"), {ErrorText(why), shown}));
        return false;
    };
    // The data file's place that can't be looked at is said as the start says it.
    const auto unreachable = [&](int err) {
        Refuse(FillArguments(Text("Unreachable"), {ErrorText(FileLookError(dataFile, err))}));
        return false;
    };
    if (!dataFile.Reached())
        return unreachable(dataFile.Error());
    // The lock file gets the data file's mode and group without everyone's
    // bits; before the first save, what a new data file would get, less everyone's.
    struct stat data {};
    const int looked = Look(dataFile, data);
    if (looked != 0 && looked != ENOENT)
        return unreachable(looked);
    const bool fromData = looked == 0 && S_ISREG(data.st_mode);
    const mode_t mode = fromData ? (data.st_mode & (S_IRWXU | S_IRWXG)) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
    // A few tries: a lock file removed between its open and its lock is no hold.
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const char* name = lock.Name().c_str();
        TFd fd(::openat(lock.Folder(), name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        const bool made = fd || errno != EEXIST;
        bool forWriting = static_cast<bool>(fd);
        // Before the first save the umask decides, as it will for the data file.
        if (fd) {
            if (fromData) {
                (void)::fchown(fd.Get(), static_cast<uid_t>(-1), data.st_gid);
                (void)::fchmod(fd.Get(), mode);
            }
        } else if (errno == EEXIST) {
            // Written to where the user may: a share that locks only files open for writing needs it.
            fd = TFd(::openat(lock.Folder(), name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            forWriting = static_cast<bool>(fd);
            if (!fd && errno == EACCES)
                fd = TFd(::openat(lock.Folder(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        }
        if (!fd) {
            const int err = errno;
            if (err == ENOENT && !made)
                continue;  // there when it was made, removed before it was opened
            if (err == ELOOP)
                return failed(EInOutError("Files", "LockNotAFile", {PlainPath(lock.Path())},
                                          "Not a file: \"" + lock.Path() + "\""));
            // Making it is a write into the folder; one that is there and can't be opened is no write.
            if (made)
                return failed(FileWriteError(lock, err, "Cannot make \"" + lock.Path() + "\""));
            return failed(err == EACCES || err == EPERM
                              ? EInOutError("Files", "LockNoPermission", {PlainPath(lock.Path())},
                                            WithReason(Quoted("Cannot open", lock.Path()), err))
                              : LockError(lock.Path(), err));
        }
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0)
            return failed(FileLookError(lock, errno));
        if (!S_ISREG(st.st_mode))
            return failed(EInOutError("Files", "LockNotAFile", {PlainPath(lock.Path())},
                                      "Not a file: \"" + lock.Path() + "\""));
        int err = 0;
        switch (TryLock(fd.Get(), err)) {
        case TLockAnswer::HeldByAnother: {
            const std::optional<uid_t> holder = HolderOf(fd.Get());
            if (holder && *holder != ::geteuid())
                m_refusal = FillArguments(Text("InUseByUser"), {shown, UserName(*holder)});
            else
                m_refusal = FillArguments(Text("InUse"), {shown});
            return false;
        }
        case TLockAnswer::Failed:
            return failed(LockError(lock.Path(), err, forWriting));
        case TLockAnswer::Held:
            break;
        }
        if (IsNamedBy(fd.Get(), lock)) {
            m_held = std::move(fd);
            return true;
        }
    }
    return failed(LockError(lock.Path(), EAGAIN));
}

void TDatFileHold::Release()
{
    m_held.Reset();
    m_taken = false;
}

} // namespace kv
