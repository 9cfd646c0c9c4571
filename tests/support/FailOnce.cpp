#include "support/FailOnce.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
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
int __real_openat(int dir, const char* path, int flags, ...);
int __real_fstatat(int dir, const char* path, struct stat* st, int flags);
int __real_fstat(int fd, struct stat* st);
ssize_t __real_readlinkat(int dir, const char* path, char* buf, size_t n);
struct dirent* __real_readdir(DIR* d);
size_t __real_fread(void* p, size_t size, size_t n, FILE* f);
ssize_t __real_read(int fd, void* p, size_t n);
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
    // TFailLook
    std::atomic<int> lookNth{0};   // 0: not armed
    int lookErr = 0;
    std::atomic<bool> lookFired{false};
    std::string lookWhat;
    // TFailReadsOf
    std::string readsOf;
    int readsErr = 0;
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

// Takes the one failure of TFailLook when this is its call.
template <typename On>
bool LookFailsNow(kv::test::TLookCall call, On on)
{
    TPlan& plan = Plan();
    if (plan.lookNth <= 0 || --plan.lookNth > 0)
        return false;
    plan.lookFired = true;
    plan.lookWhat = std::string(LookCallName(call)) + " " + std::string(on());
    errno = plan.lookErr;
    return true;
}

bool ReadFailsNow(int fd)
{
    TPlan& plan = Plan();
    if (plan.readsOf.empty() || !PathOf(fd).ends_with(plan.readsOf))
        return false;
    errno = plan.readsErr;
    return true;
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

const char* LookCallName(TLookCall call)
{
    switch (call) {
    case TLookCall::Open: return "Open";
    case TLookCall::Look: return "Look";
    case TLookCall::LookOpened: return "LookOpened";
    case TLookCall::ReadLink: return "ReadLink";
    case TLookCall::List: return "List";
    case TLookCall::Read: return "Read";
    }
    return "?";
}

TFailLook::TFailLook(int nth, int err)
{
    TPlan& plan = Plan();
    plan.lookErr = err;
    plan.lookFired = false;
    plan.lookWhat.clear();
    plan.lookNth = nth;
}

TFailLook::~TFailLook()
{
    Plan().lookNth = 0;
}

bool TFailLook::Fired() const
{
    return Plan().lookFired;
}

std::string TFailLook::What() const
{
    return Plan().lookWhat;
}

TFailReadsOf::TFailReadsOf(std::string ending, int err)
{
    Plan().readsErr = err;
    Plan().readsOf = std::move(ending);
}

TFailReadsOf::~TFailReadsOf()
{
    Plan().readsOf.clear();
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
using kv::test::TLookCall;

extern "C" int __wrap_openat(int dir, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (kv::test::LookFailsNow(TLookCall::Open, [&] { return path; }))
        return -1;
    return __real_openat(dir, path, flags, mode);
}

extern "C" int __wrap_fstatat(int dir, const char* path, struct stat* st, int flags)
{
    if (kv::test::LookFailsNow(TLookCall::Look, [&] { return path; }))
        return -1;
    return __real_fstatat(dir, path, st, flags);
}

extern "C" int __wrap_fstat(int fd, struct stat* st)
{
    if (kv::test::LookFailsNow(TLookCall::LookOpened, [&] { return kv::test::PathOf(fd); }))
        return -1;
    return __real_fstat(fd, st);
}

extern "C" ssize_t __wrap_readlinkat(int dir, const char* path, char* buf, size_t n)
{
    if (kv::test::LookFailsNow(TLookCall::ReadLink, [&] { return kv::test::PathOf(dir); }))
        return -1;
    return __real_readlinkat(dir, path, buf, n);
}

extern "C" struct dirent* __wrap_readdir(DIR* d)
{
    if (kv::test::LookFailsNow(TLookCall::List, [&] { return kv::test::PathOf(::dirfd(d)); }))
        return nullptr;
    return __real_readdir(d);
}

extern "C" size_t __wrap_fread(void* p, size_t size, size_t n, FILE* f)
{
    const int fd = ::fileno(f);
    if (kv::test::ReadFailsNow(fd) || kv::test::LookFailsNow(TLookCall::Read, [&] { return kv::test::PathOf(fd); })) {
        // As a failed read leaves the stream.
        f->_flags |= _IO_ERR_SEEN;
        return 0;
    }
    return __real_fread(p, size, n, f);
}

extern "C" ssize_t __wrap_read(int fd, void* p, size_t n)
{
    if (kv::test::ReadFailsNow(fd) || kv::test::LookFailsNow(TLookCall::Read, [&] { return kv::test::PathOf(fd); }))
        return -1;
    return __real_read(fd, p, n);
}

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
    if (kv::test::Plan().folderSynced && __real_fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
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
