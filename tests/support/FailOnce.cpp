#include "support/FailOnce.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t n);
int __real_fsync(int fd);
int __real_close(int fd);
ssize_t __wrap_write(int fd, const void* data, size_t n);
int __wrap_fsync(int fd);
int __wrap_close(int fd);
}

namespace kv::test {

namespace {

struct TPlan {
    std::atomic<bool> armed{false};
    TFileCall call = TFileCall::Write;
    int64_t at = 0;
    int err = 0;
    std::atomic<bool> fired{false};
    std::atomic<bool> measuring{false};
    std::atomic<int64_t> furthest{0};
    std::function<void(const std::string&)> folderSynced;
};

TPlan& Plan()
{
    static TPlan plan;
    return plan;
}

std::string PathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Whether `fd` is a file open for writing at a temporary name.
bool IsTemporaryBeingWritten(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && PathOf(fd).ends_with(".tmp");
}

// Takes the plan's one failure when it is meant for this call.
bool FailsNow(TFileCall call, int fd, int64_t from = 0, int64_t to = 0)
{
    TPlan& plan = Plan();
    if (!plan.armed || plan.call != call || !IsTemporaryBeingWritten(fd))
        return false;
    if (call == TFileCall::Write && !(from <= plan.at && plan.at < to))
        return false;
    plan.armed = false;
    plan.fired = true;
    return true;
}

} // namespace

TFailOnce::TFailOnce(TFileCall call, int64_t at, int err)
{
    TPlan& plan = Plan();
    plan.call = call;
    plan.at = at;
    plan.err = err;
    plan.fired = false;
    plan.armed = true;
}

TFailOnce::~TFailOnce()
{
    Plan().armed = false;
}

bool TFailOnce::Fired() const
{
    return Plan().fired;
}

TWatchFolderSyncs::TWatchFolderSyncs(std::function<void(const std::string&)> seen)
{
    Plan().folderSynced = std::move(seen);
}

TWatchFolderSyncs::~TWatchFolderSyncs()
{
    Plan().folderSynced = nullptr;
}

TMeasureWrites::TMeasureWrites()
{
    Plan().furthest = 0;
    Plan().measuring = true;
}

TMeasureWrites::~TMeasureWrites()
{
    Plan().measuring = false;
}

int64_t TMeasureWrites::Furthest() const
{
    return Plan().furthest;
}

} // namespace kv::test

using kv::test::TFileCall;

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t n)
{
    auto& plan = kv::test::Plan();
    if (!plan.armed && !plan.measuring)
        return __real_write(fd, data, n);
    const off_t from = ::lseek(fd, 0, SEEK_CUR);
    if (from >= 0 && kv::test::FailsNow(TFileCall::Write, fd, from, from + static_cast<int64_t>(n))) {
        errno = plan.err;
        return -1;
    }
    const ssize_t put = __real_write(fd, data, n);
    if (put > 0 && from >= 0 && plan.measuring && kv::test::IsTemporaryBeingWritten(fd) &&
        from + put > plan.furthest)
        plan.furthest = from + put;
    return put;
}

extern "C" int __wrap_fsync(int fd)
{
    struct stat st {};
    if (kv::test::Plan().folderSynced && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        kv::test::Plan().folderSynced(kv::test::PathOf(fd));
    if (kv::test::FailsNow(TFileCall::Sync, fd)) {
        errno = kv::test::Plan().err;
        return -1;
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_close(int fd)
{
    if (kv::test::FailsNow(TFileCall::Close, fd)) {
        // The descriptor is gone all the same, as after any close.
        __real_close(fd);
        errno = kv::test::Plan().err;
        return -1;
    }
    return __real_close(fd);
}
