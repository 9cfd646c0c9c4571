/*
 * Intercepts the program's file system calls so that tests can fail, delay or watch single calls
 * at chosen moments. The symbols are wrapped at link time: a call to X reaches __wrap_X, and
 * __real_X reaches the real X. Each test guard writes its settings into one process-wide TPlan
 * when it is built, and clears them when it is destroyed. On every call, each wrapper reads the
 * plan and then does one or more of these: pauses, runs a hook, fails with the guard's errno, or
 * passes through to the real call.
 */
#include "support/FailOnce.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

extern "C" {
// Declared here by hand. Each __real_ name reaches the call the program would have made, and the
// __wrap_ functions below are what the program's own calls reach.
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
ssize_t __real_pread(int fd, void* p, size_t n, off_t at);
ssize_t __real_pread64(int fd, void* p, size_t n, off64_t at);
ssize_t __real_readv(int fd, const struct iovec* parts, int count);
ssize_t __real_pwrite(int fd, const void* data, size_t n, off_t at);
ssize_t __real_pwrite64(int fd, const void* data, size_t n, off64_t at);
ssize_t __real_writev(int fd, const struct iovec* parts, int count);
size_t __real_fwrite(const void* p, size_t size, size_t n, FILE* f);
char* __real_fgets(char* line, int n, FILE* f);
int __real_flock(int fd, int op);
int __real_linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
int __real_renameat(int fromDir, const char* from, int toDir, const char* to);
int __real_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int __real_fchmod(int fd, mode_t mode);
int __real_unlinkat(int dir, const char* path, int flags);
int __real_mkdirat(int dir, const char* path, mode_t mode);
}

namespace kv::test {

namespace {

// Every guard's settings, in one object seen by all threads. The flags and counters are atomic so
// that wrappers on several threads can read and bump them. Two guards of the same kind write the
// same fields, so the later one replaces the earlier one.
struct TPlan {
    // TFailOnce's failure is still waiting. It is cleared when the failure is taken, so every
    // later call passes.
    std::atomic<bool> armed{false};
    TFileCall call = TFileCall::Write;
    // The byte offset that the failing write must cover. Sync and Close never read it.
    int64_t at = 0;
    int err = 0;
    std::atomic<bool> fired{false};
    std::atomic<bool> measuring{false};
    // While measuring is set, the highest end offset reached by any write to a file open for
    // writing at a .tmp name.
    std::atomic<int64_t> furthest{0};
    // TWatchFolderSyncs' callback, given the path of each directory that is fsynced.
    std::function<void(const std::string&)> folderSynced;
    // TFailLook
    std::atomic<int> lookNth{0};   // 0: not armed
    int lookErr = 0;
    std::atomic<bool> lookFired{false};
    // The name and path of the taken call, as "Look <path>".
    std::string lookWhat;
    std::function<void()> lookAct;   // TActAtLook
    // TFailReadsOf
    std::string readsOf;
    int readsErr = 0;
    // TFailLocks
    std::atomic<int> locksNth{-1};   // -1: not armed, 0: every call
    std::atomic<int> locksSeen{0};
    std::atomic<int> locksErr{0};
    std::atomic<bool> locksFired{false};
    // TFailRenames
    std::atomic<int> renamesNth{-1};   // -1: not armed, 0: every call
    std::atomic<int> renamesSeen{0};
    std::atomic<int> renamesErr{0};
    std::atomic<bool> renamesFired{false};
    // The target name of the failed rename, as passed, which may be relative to its directory
    // descriptor.
    std::string renamesWhat;
    // TFailModeChanges
    std::atomic<int> modesNth{-1};   // -1: not armed, 0: every call
    std::atomic<int> modesSeen{0};
    std::atomic<int> modesErr{0};
    std::atomic<bool> modesFired{false};
    // The kernel's path for the descriptor whose fchmod was failed.
    std::string modesWhat;
    // TFailUnlinksOf
    std::string unlinksOf;
    int unlinksErr = 0;
    std::atomic<bool> unlinksFired{false};
    // TSlowLocks, TSlowCalls (microseconds)
    std::atomic<int64_t> lockDelay{0};
    // Indexed by the TSlowCall value as an int: Link 0, Rename 1, MakeFolder 2. This is also how
    // before, after and the calls arrays are indexed.
    std::atomic<int64_t> callDelay[3]{};
    // TBeforeCall, TAfterCall
    std::function<void(const std::string&)> before[3];
    std::function<void(const std::string&)> after[3];
    // TFailCalls, by TSlowCall
    std::atomic<int> callsNth[3]{-1, -1, -1};   // -1: not armed, 0: every call
    std::atomic<int> callsSeen[3]{};
    std::atomic<int> callsErr[3]{};
    std::atomic<bool> callsFired[3]{};
    // TBeforeLock
    std::function<void(const std::string&)> beforeLock;
    // TBeforeFileCall, by TFileCall
    std::function<void(const std::string&)> beforeFile[3];
    // TNfsLockRule, TSmbLockRule
    std::atomic<bool> nfsRule{false};
    // The number of flocks refused under the NFS rule since TNfsLockRule began. smbRefused counts
    // the same way for the SMB rule.
    std::atomic<int> nfsRefused{0};
    std::atomic<bool> smbRule{false};
    std::atomic<int> smbRefused{0};
};

// A function-local static, so it is built on first use. A wrapped call made while other files'
// static objects are still being built still finds it.
TPlan& Plan()
{
    static TPlan plan;
    return plan;
}

// Reads the /proc/self/fd link of the descriptor, which gives the kernel's path for it. readlink
// adds no terminating null, so the length n bounds the string. The result is empty when the link
// can't be read.
std::string PathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Takes the one failure of TFailLook when this is its call; TActAtLook's
// act is made then instead, and the call goes through.
template <typename On>
bool LookFailsNow(kv::test::TLookCall call, On on)
{
    TPlan& plan = Plan();
    // At 0 or below, nothing is armed. Otherwise the decrement counts this call. With nth 3, the
    // first two calls take the count to 2 and then 1 and pass, the third takes it to 0 and is
    // taken, and every later call sees 0 and passes.
    if (plan.lookNth <= 0 || --plan.lookNth > 0)
        return false;
    plan.lookFired = true;
    // `on` is a callable so that the path is built only for the taken call, not on every look.
    plan.lookWhat = std::string(LookCallName(call)) + " " + std::string(on());
    if (plan.lookAct) {
        // lookNth is already 0 here, so the act's own file calls are not taken. Saving errno keeps
        // the act's calls from leaving their errno behind for the call that then goes through.
        const int saved = errno;
        plan.lookAct();
        errno = saved;
        return false;
    }
    errno = plan.lookErr;
    return true;
}

bool ReadFailsNow(int fd)
{
    TPlan& plan = Plan();
    // Matched on the end of the kernel's path for the descriptor. An ending of "a.dat" matches
    // both "/d/a.dat" and "/d/ba.dat". There is no count and no fired flag: every matching read
    // fails.
    if (plan.readsOf.empty() || !PathOf(fd).ends_with(plan.readsOf))
        return false;
    errno = plan.readsErr;
    return true;
}

void Pause(const std::atomic<int64_t>& micros)
{
    // The delay is read once, so a guard ending during the check can't change the wait. A value of
    // 0 or less means no delay.
    if (const int64_t us = micros; us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// Runs a hook of TBeforeCall or TAfterCall with `name`; the calls the hook
// makes itself run no hook, and the program's errno stays.
void RunHook(const std::function<void(const std::string&)>& hook, const char* name)
{
    // thread_local, so a hook running on one thread doesn't silence the hooks of calls made on
    // other threads.
    static thread_local bool running = false;
    if (!hook || running)
        return;
    const int saved = errno;
    running = true;
    hook(name);
    running = false;
    errno = saved;
}

bool LockFailsNow()
{
    TPlan& plan = Plan();
    // nth is read once for the whole decision. The seen count grows only while the guard is armed,
    // so counting starts from the guard's constructor, which resets it.
    const int nth = plan.locksNth;
    if (nth < 0)
        return false;
    if (const int seen = ++plan.locksSeen; nth != 0 && seen != nth)
        return false;
    plan.locksFired = true;
    errno = plan.locksErr;
    return true;
}

bool RenameFailsNow(const char* to)
{
    TPlan& plan = Plan();
    const int nth = plan.renamesNth;
    if (nth < 0)
        return false;
    if (const int seen = ++plan.renamesSeen; nth != 0 && seen != nth)
        return false;
    // Recorded only for the taken rename. A rename that passes leaves the last failure's name as
    // it was.
    plan.renamesWhat = to;
    plan.renamesFired = true;
    errno = plan.renamesErr;
    return true;
}

// Takes TFailCalls' failure of `call` when this is its turn.
bool CallFailsNow(TSlowCall call)
{
    TPlan& plan = Plan();
    // The enum value selects this call's slot, so failures of links, renames and folder creations
    // are counted apart from one another.
    const auto c = static_cast<size_t>(call);
    const int nth = plan.callsNth[c];
    if (nth < 0)
        return false;
    if (const int seen = ++plan.callsSeen[c]; nth != 0 && seen != nth)
        return false;
    plan.callsFired[c] = true;
    errno = plan.callsErr[c];
    return true;
}

bool ModeChangeFailsNow(int fd)
{
    TPlan& plan = Plan();
    const int nth = plan.modesNth;
    if (nth < 0)
        return false;
    if (const int seen = ++plan.modesSeen; nth != 0 && seen != nth)
        return false;
    // Unlike renames, this records the kernel's full path of the descriptor, not a name as passed.
    plan.modesWhat = PathOf(fd);
    plan.modesFired = true;
    errno = plan.modesErr;
    return true;
}

bool UnlinkFailsNow(const char* path)
{
    TPlan& plan = Plan();
    // Matched on the path exactly as passed. A relative name is compared only on its own text,
    // never on the directory it is relative to. Every matching unlink fails, with no count.
    if (plan.unlinksOf.empty() || !std::string_view(path).ends_with(plan.unlinksOf))
        return false;
    plan.unlinksFired = true;
    errno = plan.unlinksErr;
    return true;
}

// NFS takes a flock as a lock of the whole file on the server, and that
// asks for the open mode a lock of its kind needs.
bool NfsRefusesNow(int fd, int op)
{
    TPlan& plan = Plan();
    if (!plan.nfsRule || (op & LOCK_UN) != 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false; // the call itself says what is wrong with the descriptor
    // For example, a descriptor opened O_RDONLY asking for LOCK_EX has mode O_RDONLY with LOCK_EX
    // set, so it is refused with EBADF. The same descriptor asking for LOCK_SH passes. O_PATH
    // refuses both kinds.
    const int mode = flags & O_ACCMODE;
    const bool refused = (flags & O_PATH) != 0 || ((op & LOCK_EX) != 0 && mode == O_RDONLY) ||
                         ((op & LOCK_SH) != 0 && mode == O_WRONLY);
    if (!refused)
        return false;
    ++plan.nfsRefused;
    errno = EBADF;
    return true;
}

// A file under /proc, whole, read through the real calls: the rules never
// look at their own reads.
std::string ProcText(const char* path)
{
    // Files under /proc report a size of 0, so this reads until the end instead of by size. A
    // failed open gives empty text, in which ListsFlock finds no lock.
    const int fd = __real_openat(AT_FDCWD, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t n = __real_read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(block, static_cast<size_t>(n));
    }
    __real_close(fd);
    return text;
}

// Whether the kernel's lock lines (/proc/locks, or the "lock:" lines of an
// fdinfo) show a flock held on the file `st`, or only an exclusive one.
// A waiter's line has "->" where the lock's kind stands and is passed over.
bool ListsFlock(const std::string& lines, const struct stat& st, bool exclusiveOnly)
{
    // Each line looks like "1: FLOCK ADVISORY WRITE 1234 08:02:5678 0 EOF". The fields are the id,
    // the kind, a field that is skipped, the type and the pid, then the device's major and minor
    // in hex and the inode in decimal. fdinfo lines carry a "lock:" prefix, which is stepped past.
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(at, end - at);
        // When the last line has no newline, `at` becomes size + 1 and the loop ends.
        at = end + 1;
        const char* p = line.c_str();
        if (line.starts_with("lock:"))
            p += 5;
        char id[32], kind[16], type[16];
        int pid = 0;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long ino = 0;
        // Lines that don't yield all seven fields are passed over. On a waiter's line "->" takes
        // the kind's place, so the pid can't be parsed from "WRITE" and the line is dropped.
        if (std::sscanf(p, " %31s %15s %*s %15s %d %x:%x:%llu", id, kind, type, &pid, &devMajor, &devMinor, &ino) != 7)
            continue;
        // The device and inode must both match, because the same inode number can exist on another
        // device.
        if (std::strcmp(kind, "FLOCK") == 0 && (!exclusiveOnly || std::strcmp(type, "WRITE") == 0) &&
            makedev(devMajor, devMinor) == st.st_dev && ino == st.st_ino)
            return true;
    }
    return false;
}

// A CIFS server holds an exclusive flock against every other open of the
// file: locked through another description is an exclusive FLOCK in
// /proc/locks that the descriptor's own fdinfo does not list.
bool SmbRefusesNow(int fd)
{
    TPlan& plan = Plan();
    if (!plan.smbRule)
        return false;
    // Restored on every path that goes through, since fstat and the /proc reads may set errno
    // while the program's call proceeds.
    const int saved = errno;
    struct stat st {};
    if (fd < 0 || __real_fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !ListsFlock(ProcText("/proc/locks"), st, true)) {
        errno = saved;
        return false;
    }
    char info[64];
    std::snprintf(info, sizeof info, "/proc/self/fdinfo/%d", fd);
    // The fdinfo lists the locks held through this descriptor's own open file description. A lock
    // held through it, or through a dup that shares it, therefore lets the call through.
    if (ListsFlock(ProcText(info), st, false)) {
        errno = saved;
        return false;
    }
    ++plan.smbRefused;
    errno = EACCES;
    return true;
}

// Whether `fd` is a file open for writing at a temporary name.
bool IsTemporaryBeingWritten(int fd)
{
    // "Open for writing" means O_WRONLY or O_RDWR. A read-only open of a .tmp name does not count,
    // and neither does a failed fcntl, which returns -1.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && PathOf(fd).ends_with(".tmp");
}

// Takes the plan's one failure when it is meant for this call.
bool FailsNow(TFileCall call, int fd, int64_t from = 0, int64_t to = 0)
{
    // For Write, from and to are the byte range [from, to) that the write covers. With at 4096, a
    // 4096-byte write from 0 covers up to 4096 but not 4096 itself, so it passes, and the next
    // write from 4096 is taken. Sync and Close pass 0,0 and ignore at.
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

// armed is stored last, after call, at and err, so a wrapper that sees it armed also sees those
// values set. The other guards store their nth last for the same reason.
TFailOnce::TFailOnce(TFileCall call, int64_t at, int err)
{
    TPlan& plan = Plan();
    plan.call = call;
    plan.at = at;
    plan.err = err;
    plan.fired = false;
    plan.armed = true;
}

// "?" is returned only for a value outside the enum.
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

// An nth of 0 or less never fires, because LookFailsNow reads it as not armed.
TFailLook::TFailLook(int nth, int err)
{
    TPlan& plan = Plan();
    plan.lookErr = err;
    plan.lookFired = false;
    plan.lookWhat.clear();
    plan.lookNth = nth;
}

// Only disarms the count. Fired() and What() keep their values until the next TFailLook or
// TActAtLook resets them.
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

// TFailLook never clears lookAct, so this guard's destructor clears it. A TFailLook made later
// then fails its call rather than making an old act.
TActAtLook::TActAtLook(int nth, std::function<void()> act)
{
    TPlan& plan = Plan();
    plan.lookAct = std::move(act);
    plan.lookFired = false;
    plan.lookWhat.clear();
    plan.lookNth = nth;
}

TActAtLook::~TActAtLook()
{
    Plan().lookNth = 0;
    Plan().lookAct = nullptr;
}

bool TActAtLook::Fired() const
{
    return Plan().lookFired;
}

std::string TActAtLook::What() const
{
    return Plan().lookWhat;
}

// err is stored before the ending. An empty ending arms nothing, because ReadFailsNow tests for
// it.
TFailReadsOf::TFailReadsOf(std::string ending, int err)
{
    Plan().readsErr = err;
    Plan().readsOf = std::move(ending);
}

TFailReadsOf::~TFailReadsOf()
{
    Plan().readsOf.clear();
}

// locksSeen is reset, so nth counts from this guard's start and not from earlier flocks.
TFailLocks::TFailLocks(int nth, int err)
{
    TPlan& plan = Plan();
    plan.locksErr = err;
    plan.locksSeen = 0;
    plan.locksFired = false;
    plan.locksNth = nth;
}

TFailLocks::~TFailLocks()
{
    Plan().locksNth = -1;
}

bool TFailLocks::Fired() const
{
    return Plan().locksFired;
}

TFailRenames::TFailRenames(int nth, int err)
{
    TPlan& plan = Plan();
    plan.renamesErr = err;
    plan.renamesSeen = 0;
    plan.renamesFired = false;
    plan.renamesWhat.clear();
    plan.renamesNth = nth;
}

TFailRenames::~TFailRenames()
{
    Plan().renamesNth = -1;
}

bool TFailRenames::Fired() const
{
    return Plan().renamesFired;
}

std::string TFailRenames::What() const
{
    return Plan().renamesWhat;
}

// m_call is kept so the destructor disarms the same slot it armed.
TFailCalls::TFailCalls(TSlowCall call, int nth, int err) : m_call(call)
{
    TPlan& plan = Plan();
    const auto c = static_cast<size_t>(call);
    plan.callsErr[c] = err;
    plan.callsSeen[c] = 0;
    plan.callsFired[c] = false;
    plan.callsNth[c] = nth;
}

TFailCalls::~TFailCalls()
{
    Plan().callsNth[static_cast<size_t>(m_call)] = -1;
}

bool TFailCalls::Fired() const
{
    return Plan().callsFired[static_cast<size_t>(m_call)];
}

TFailModeChanges::TFailModeChanges(int nth, int err)
{
    TPlan& plan = Plan();
    plan.modesErr = err;
    plan.modesSeen = 0;
    plan.modesFired = false;
    plan.modesWhat.clear();
    plan.modesNth = nth;
}

TFailModeChanges::~TFailModeChanges()
{
    Plan().modesNth = -1;
}

bool TFailModeChanges::Fired() const
{
    return Plan().modesFired;
}

std::string TFailModeChanges::What() const
{
    return Plan().modesWhat;
}

TFailUnlinksOf::TFailUnlinksOf(std::string ending, int err)
{
    TPlan& plan = Plan();
    plan.unlinksErr = err;
    plan.unlinksFired = false;
    plan.unlinksOf = std::move(ending);
}

TFailUnlinksOf::~TFailUnlinksOf()
{
    Plan().unlinksOf.clear();
}

bool TFailUnlinksOf::Fired() const
{
    return Plan().unlinksFired;
}

// Stored as a count of microseconds, which Pause reads on each flock.
TSlowLocks::TSlowLocks(std::chrono::microseconds delay)
{
    Plan().lockDelay = delay.count();
}

TSlowLocks::~TSlowLocks()
{
    Plan().lockDelay = 0;
}

// Sets only this call's slot, so delays for different calls can live side by side.
TSlowCalls::TSlowCalls(TSlowCall call, std::chrono::microseconds delay) : m_call(call)
{
    Plan().callDelay[static_cast<int>(call)] = delay.count();
}

TSlowCalls::~TSlowCalls()
{
    Plan().callDelay[static_cast<int>(m_call)] = 0;
}

// Replaces any hook already set for this call. The destructor sets the slot back to empty, not to
// an earlier hook.
TBeforeCall::TBeforeCall(TSlowCall call, std::function<void(const std::string& from)> then) : m_call(call)
{
    Plan().before[static_cast<int>(call)] = std::move(then);
}

TBeforeCall::~TBeforeCall()
{
    Plan().before[static_cast<int>(m_call)] = nullptr;
}

// The hook receives the kernel's path of the descriptor being locked, not a name as passed.
TBeforeLock::TBeforeLock(std::function<void(const std::string& path)> then)
{
    Plan().beforeLock = std::move(then);
}

TBeforeLock::~TBeforeLock()
{
    Plan().beforeLock = nullptr;
}

TBeforeFileCall::TBeforeFileCall(TFileCall call, std::function<void(const std::string& path)> then) : m_call(call)
{
    Plan().beforeFile[static_cast<int>(call)] = std::move(then);
}

TBeforeFileCall::~TBeforeFileCall()
{
    Plan().beforeFile[static_cast<int>(m_call)] = nullptr;
}

TAfterCall::TAfterCall(TSlowCall call, std::function<void(const std::string& to)> then) : m_call(call)
{
    Plan().after[static_cast<int>(call)] = std::move(then);
}

TAfterCall::~TAfterCall()
{
    Plan().after[static_cast<int>(m_call)] = nullptr;
}

// The refused count is reset before the rule is switched on, so Refused() counts only from this
// guard's start.
TNfsLockRule::TNfsLockRule()
{
    Plan().nfsRefused = 0;
    Plan().nfsRule = true;
}

TNfsLockRule::~TNfsLockRule()
{
    Plan().nfsRule = false;
}

int TNfsLockRule::Refused() const
{
    return Plan().nfsRefused;
}

// The same order as TNfsLockRule: the count is reset before the rule turns on.
TSmbLockRule::TSmbLockRule()
{
    Plan().smbRefused = 0;
    Plan().smbRule = true;
}

TSmbLockRule::~TSmbLockRule()
{
    Plan().smbRule = false;
}

int TSmbLockRule::Refused() const
{
    return Plan().smbRefused;
}

// A failure not yet taken can never fire after the guard ends. fired stays set for a check made
// before this runs.
TFailOnce::~TFailOnce()
{
    Plan().armed = false;
}

bool TFailOnce::Fired() const
{
    return Plan().fired;
}

// Only directories trigger the callback. The fsync wrapper checks the file type with the real
// fstat before calling it.
TWatchFolderSyncs::TWatchFolderSyncs(std::function<void(const std::string&)> seen)
{
    Plan().folderSynced = std::move(seen);
}

TWatchFolderSyncs::~TWatchFolderSyncs()
{
    Plan().folderSynced = nullptr;
}

// furthest is reset before measuring turns on, so only writes made under this guard count.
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
using kv::test::TSlowCall;

namespace {

// As a failed read or write leaves the stream.
size_t StreamFails(FILE* f)
{
    // Sets glibc's error flag on the stream so that ferror reports it, as after a real failed read
    // or write, and returns 0 items. errno stays as the check set it.
    f->_flags |= _IO_ERR_SEEN;
    return 0;
}

} // namespace

extern "C" int __wrap_openat(int dir, const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The mode is read from the variadic arguments only when it is passed, as open does. O_TMPFILE
    // is compared as a whole because its value includes the O_DIRECTORY bits.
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
    // The name recorded is the directory descriptor's path, not the link being read.
    if (kv::test::LookFailsNow(TLookCall::ReadLink, [&] { return kv::test::PathOf(dir); }))
        return -1;
    return __real_readlinkat(dir, path, buf, n);
}

extern "C" struct dirent* __wrap_readdir(DIR* d)
{
    // A null result with errno set is how readdir reports an error, as distinct from reaching the
    // end of the folder.
    if (kv::test::LookFailsNow(TLookCall::List, [&] { return kv::test::PathOf(::dirfd(d)); }))
        return nullptr;
    return __real_readdir(d);
}

extern "C" size_t __wrap_fread(void* p, size_t size, size_t n, FILE* f)
{
    const int fd = ::fileno(f);
    // The checks run in order and stop at the first hit. A read taken by TFailReadsOf therefore
    // never reaches LookFailsNow and doesn't advance its count.
    if (kv::test::ReadFailsNow(fd) || kv::test::LookFailsNow(TLookCall::Read, [&] { return kv::test::PathOf(fd); }) ||
        kv::test::SmbRefusesNow(fd))
        return StreamFails(f);
    return __real_fread(p, size, n, f);
}

extern "C" char* __wrap_fgets(char* line, int n, FILE* f)
{
    // Only the SMB rule applies to fgets. The read and look failures do not take it.
    if (kv::test::SmbRefusesNow(::fileno(f))) {
        StreamFails(f);
        return nullptr;
    }
    return __real_fgets(line, n, f);
}

extern "C" size_t __wrap_fwrite(const void* p, size_t size, size_t n, FILE* f)
{
    if (kv::test::SmbRefusesNow(::fileno(f)))
        return StreamFails(f);
    return __real_fwrite(p, size, n, f);
}

extern "C" ssize_t __wrap_read(int fd, void* p, size_t n)
{
    if (kv::test::ReadFailsNow(fd) || kv::test::LookFailsNow(TLookCall::Read, [&] { return kv::test::PathOf(fd); }) ||
        kv::test::SmbRefusesNow(fd))
        return -1;
    return __real_read(fd, p, n);
}

namespace {

// A read at an offset is a read all the same: the look and read failures take it too.
bool PreadFailsNow(int fd)
{
    // Uses the same order as read and fread, so a pread taken by TFailReadsOf doesn't count as a
    // look call.
    return kv::test::ReadFailsNow(fd) ||
           kv::test::LookFailsNow(TLookCall::Read, [&] { return kv::test::PathOf(fd); }) ||
           kv::test::SmbRefusesNow(fd);
}

} // namespace

extern "C" ssize_t __wrap_pread(int fd, void* p, size_t n, off_t at)
{
    return PreadFailsNow(fd) ? -1 : __real_pread(fd, p, n, at);
}

extern "C" ssize_t __wrap_pread64(int fd, void* p, size_t n, off64_t at)
{
    return PreadFailsNow(fd) ? -1 : __real_pread64(fd, p, n, at);
}

extern "C" ssize_t __wrap_readv(int fd, const struct iovec* parts, int count)
{
    // Only the SMB rule applies to readv and the positioned or vector writes. None of the failure
    // guards takes them.
    return kv::test::SmbRefusesNow(fd) ? -1 : __real_readv(fd, parts, count);
}

extern "C" ssize_t __wrap_pwrite(int fd, const void* data, size_t n, off_t at)
{
    return kv::test::SmbRefusesNow(fd) ? -1 : __real_pwrite(fd, data, n, at);
}

extern "C" ssize_t __wrap_pwrite64(int fd, const void* data, size_t n, off64_t at)
{
    return kv::test::SmbRefusesNow(fd) ? -1 : __real_pwrite64(fd, data, n, at);
}

extern "C" ssize_t __wrap_writev(int fd, const struct iovec* parts, int count)
{
    return kv::test::SmbRefusesNow(fd) ? -1 : __real_writev(fd, parts, count);
}

extern "C" int __wrap_flock(int fd, int op)
{
    auto& plan = kv::test::Plan();
    // The delay and the hook run before the failure checks, so even a flock that then fails has
    // waited and run its hook.
    kv::test::Pause(plan.lockDelay);
    if (plan.beforeLock)
        kv::test::RunHook(plan.beforeLock, kv::test::PathOf(fd).c_str());
    // A flock taken by TFailLocks is not counted as refused by the NFS rule.
    if (kv::test::LockFailsNow() || kv::test::NfsRefusesNow(fd, op))
        return -1;
    return __real_flock(fd, op);
}

extern "C" int __wrap_fchmod(int fd, mode_t mode)
{
    if (kv::test::ModeChangeFailsNow(fd))
        return -1;
    return __real_fchmod(fd, mode);
}

extern "C" int __wrap_unlinkat(int dir, const char* path, int flags)
{
    if (kv::test::UnlinkFailsNow(path))
        return -1;
    return __real_unlinkat(dir, path, flags);
}

extern "C" int __wrap_linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    // The before hook runs even for a link that is then failed. The after hook runs only when the
    // real call was made, whatever its result.
    auto& plan = kv::test::Plan();
    constexpr int link = static_cast<int>(TSlowCall::Link);
    kv::test::Pause(plan.callDelay[link]);
    kv::test::RunHook(plan.before[link], from);
    if (kv::test::CallFailsNow(TSlowCall::Link))
        return -1;
    const int done = __real_linkat(fromDir, from, toDir, to, flags);
    kv::test::RunHook(plan.after[link], to);
    return done;
}

extern "C" int __wrap_mkdirat(int dir, const char* path, mode_t mode)
{
    auto& plan = kv::test::Plan();
    constexpr int make = static_cast<int>(TSlowCall::MakeFolder);
    // This follows the same order as linkat: pause, before hook, failure check, real call, then
    // after hook.
    kv::test::Pause(plan.callDelay[make]);
    kv::test::RunHook(plan.before[make], path);
    if (kv::test::CallFailsNow(TSlowCall::MakeFolder))
        return -1;
    const int done = __real_mkdirat(dir, path, mode);
    kv::test::RunHook(plan.after[make], path);
    return done;
}

extern "C" int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to)
{
    auto& plan = kv::test::Plan();
    constexpr int rename = static_cast<int>(TSlowCall::Rename);
    kv::test::Pause(plan.callDelay[rename]);
    kv::test::RunHook(plan.before[rename], from);
    // Renames are taken by TFailRenames, not TFailCalls, so a TFailCalls for Rename has no effect
    // here.
    if (kv::test::RenameFailsNow(to))
        return -1;
    const int done = __real_renameat(fromDir, from, toDir, to);
    kv::test::RunHook(plan.after[rename], to);
    return done;
}

extern "C" int __wrap_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    auto& plan = kv::test::Plan();
    constexpr int rename = static_cast<int>(TSlowCall::Rename);
    kv::test::Pause(plan.callDelay[rename]);
    kv::test::RunHook(plan.before[rename], from);
    // TFailRenames is checked before the NFS rule. Neither failure runs the after hook.
    if (kv::test::RenameFailsNow(to))
        return -1;
    // Linux's NFS client takes no flags with a rename.
    if (plan.nfsRule && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    const int done = __real_renameat2(fromDir, from, toDir, to, flags);
    kv::test::RunHook(plan.after[rename], to);
    return done;
}

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t n)
{
    auto& plan = kv::test::Plan();
    // The before hook runs only for a .tmp file open for writing, and it runs before the SMB rule
    // can refuse the write.
    if (plan.beforeFile[static_cast<int>(TFileCall::Write)] && kv::test::IsTemporaryBeingWritten(fd))
        kv::test::RunHook(plan.beforeFile[static_cast<int>(TFileCall::Write)], kv::test::PathOf(fd).c_str());
    if (kv::test::SmbRefusesNow(fd))
        return -1;
    // With neither a failure armed nor measuring on, the write skips the lseek entirely.
    if (!plan.armed && !plan.measuring)
        return __real_write(fd, data, n);
    // The current offset is where the write starts. It is -1 on a descriptor that can't seek, and
    // then nothing is failed or measured.
    const off_t from = ::lseek(fd, 0, SEEK_CUR);
    if (from >= 0 && kv::test::FailsNow(TFileCall::Write, fd, from, from + static_cast<int64_t>(n))) {
        errno = plan.err;
        return -1;
    }
    const ssize_t put = __real_write(fd, data, n);
    // For example, 100 bytes written from offset 8192 raise furthest to 8292 if it was lower.
    if (put > 0 && from >= 0 && plan.measuring && kv::test::IsTemporaryBeingWritten(fd) &&
        from + put > plan.furthest)
        plan.furthest = from + put;
    return put;
}

extern "C" int __wrap_fsync(int fd)
{
    auto& plan = kv::test::Plan();
    if (plan.beforeFile[static_cast<int>(TFileCall::Sync)] && kv::test::IsTemporaryBeingWritten(fd))
        kv::test::RunHook(plan.beforeFile[static_cast<int>(TFileCall::Sync)], kv::test::PathOf(fd).c_str());
    struct stat st {};
    // Directories are reported to the watcher but never match FailsNow, which asks for a .tmp file
    // open for writing.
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
    // FailsNow inspects the descriptor with fcntl and its /proc link, so it must run before the
    // descriptor is closed.
    if (kv::test::FailsNow(TFileCall::Close, fd)) {
        // The descriptor is gone all the same, as after any close.
        __real_close(fd);
        errno = kv::test::Plan().err;
        return -1;
    }
    return __real_close(fd);
}
