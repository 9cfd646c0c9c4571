#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kv::test {

// The system calls that put a file's bytes on the disk.
enum class TFileCall { Write, Sync, Close };

// Fails exactly one call on a file being written at a temporary name (one
// whose name ends in ".tmp") and lets every call before and after it
// through, as a disk full for a moment or a passing I/O error on a network
// share would: the write that covers byte `at` of the file, or the first
// fsync or close of such a file. Only in executables linked with the
// calls wrapped (kv_fail_file_calls in tests/support/CMakeLists.txt).
class TFailOnce {
public:
    TFailOnce(TFileCall call, int64_t at, int err);
    ~TFailOnce();
    TFailOnce(const TFailOnce&) = delete;
    TFailOnce& operator=(const TFailOnce&) = delete;

    bool Fired() const;
};

// While one lives: the end of the furthest write to a temporary file, the
// size a write that is tried again will reach.
class TMeasureWrites {
public:
    TMeasureWrites();
    ~TMeasureWrites();
    TMeasureWrites(const TMeasureWrites&) = delete;
    TMeasureWrites& operator=(const TMeasureWrites&) = delete;

    int64_t Furthest() const;
};

// While one lives: `seen` is called with the path of every folder the
// program syncs, as it syncs it.
class TWatchFolderSyncs {
public:
    explicit TWatchFolderSyncs(std::function<void(const std::string&)> seen);
    ~TWatchFolderSyncs();
    TWatchFolderSyncs(const TWatchFolderSyncs&) = delete;
    TWatchFolderSyncs& operator=(const TWatchFolderSyncs&) = delete;
};

// The calls through which the program looks at and reads files: opening,
// looking at (fstatat, fstat), reading a link, listing a folder, reading
// (read, pread, fread).
enum class TLookCall { Open, Look, LookOpened, ReadLink, List, Read };
const char* LookCallName(TLookCall call);

// Fails the `nth` (from 1) of those calls made while it lives, whatever it
// is made on, with `err`, as one passing error of a disk or a network share
// would; every other call goes through. Only in executables linked with the
// calls wrapped (kv_fail_file_calls).
class TFailLook {
public:
    TFailLook(int nth, int err);
    ~TFailLook();
    TFailLook(const TFailLook&) = delete;
    TFailLook& operator=(const TFailLook&) = delete;

    bool Fired() const;
    // Which call failed, and on what ("Look Korvane.dat").
    std::string What() const;
};

// While one lives, `act` is made right before the `nth` (from 1) of those
// calls, which then goes through: another program acting at that very
// moment. One TFailLook or TActAtLook may live at a time.
class TActAtLook {
public:
    TActAtLook(int nth, std::function<void()> act);
    ~TActAtLook();
    TActAtLook(const TActAtLook&) = delete;
    TActAtLook& operator=(const TActAtLook&) = delete;

    bool Fired() const;
    // Which call it was made before, and on what ("Look Korvane.dat").
    std::string What() const;
};

// The most passes of a test that tries each call of a start or a save in
// turn (the nth failed or acted at, for every nth until none is left):
// nearly four times the most calls one makes (79), so a pass that never
// gets to its calls, or a program that never stops making them, ends the
// test within a few minutes instead of keeping it going for ever.
constexpr int kMostPasses = 300;

// While one lives, every read of a file whose path ends in `ending` fails
// with `err` (read, pread, fread): a file that is there but can't be read.
class TFailReadsOf {
public:
    TFailReadsOf(std::string ending, int err);
    ~TFailReadsOf();
    TFailReadsOf(const TFailReadsOf&) = delete;
    TFailReadsOf& operator=(const TFailReadsOf&) = delete;
};

// While one lives, the `nth` (from 1) flock call the program makes fails
// with `err`, or every one of them with nth 0; nothing else changes. Only in
// executables linked with the calls wrapped (kv_fail_file_calls).
class TFailLocks {
public:
    TFailLocks(int nth, int err);
    ~TFailLocks();
    TFailLocks(const TFailLocks&) = delete;
    TFailLocks& operator=(const TFailLocks&) = delete;

    bool Fired() const;
};

// While one lives, the `nth` (from 1) rename the program makes (renameat or
// renameat2) fails with `err`, or every one of them with nth 0; the rename
// is not made. Only in executables linked with the calls wrapped
// (kv_fail_file_calls).
class TFailRenames {
public:
    TFailRenames(int nth, int err);
    ~TFailRenames();
    TFailRenames(const TFailRenames&) = delete;
    TFailRenames& operator=(const TFailRenames&) = delete;

    bool Fired() const;
    // The name the failed rename was to give, as passed ("Korvane.dat").
    std::string What() const;
};

// While one lives, the `nth` (from 1) fchmod the program makes fails with
// `err`, or every one of them with nth 0; the mode stays as it was, as on a
// share that drops for a moment. Only in executables linked with the calls
// wrapped (kv_fail_file_calls).
class TFailModeChanges {
public:
    TFailModeChanges(int nth, int err);
    ~TFailModeChanges();
    TFailModeChanges(const TFailModeChanges&) = delete;
    TFailModeChanges& operator=(const TFailModeChanges&) = delete;

    bool Fired() const;
    // The path of the file whose mode was not set.
    std::string What() const;
};

// While one lives, every unlinkat of a name ending in `ending` (as passed:
// "Korvane.dat.lock") fails with `err`, and the name stays: a file its
// maker can't remove again (EIO, or EBUSY where the file is in use on a
// share). Only in executables linked with the calls wrapped
// (kv_fail_file_calls).
class TFailUnlinksOf {
public:
    TFailUnlinksOf(std::string ending, int err);
    ~TFailUnlinksOf();
    TFailUnlinksOf(const TFailUnlinksOf&) = delete;
    TFailUnlinksOf& operator=(const TFailUnlinksOf&) = delete;

    bool Fired() const;
};

// While one lives, every flock call of the program waits `delay` before it
// is made, as on a busy network share.
class TSlowLocks {
public:
    explicit TSlowLocks(std::chrono::microseconds delay);
    ~TSlowLocks();
    TSlowLocks(const TSlowLocks&) = delete;
    TSlowLocks& operator=(const TSlowLocks&) = delete;
};

// While one lives, `then` is called right before each flock call of the
// program, with the path of the file locked: another program acting at that
// very moment. The calls `then` makes itself run no hook.
class TBeforeLock {
public:
    explicit TBeforeLock(std::function<void(const std::string& path)> then);
    ~TBeforeLock();
    TBeforeLock(const TBeforeLock&) = delete;
    TBeforeLock& operator=(const TBeforeLock&) = delete;
};

// While one lives, `then` is called right before each write or fsync
// (`call`: Write or Sync) of a file being written at a temporary name (one
// whose name ends in ".tmp"), with that file's path: another program acting
// at that very moment. The calls `then` makes itself run no hook.
class TBeforeFileCall {
public:
    TBeforeFileCall(TFileCall call, std::function<void(const std::string& path)> then);
    ~TBeforeFileCall();
    TBeforeFileCall(const TBeforeFileCall&) = delete;
    TBeforeFileCall& operator=(const TBeforeFileCall&) = delete;

private:
    TFileCall m_call;
};

// The calls that give a file a name: linkat, and renameat or renameat2; and
// mkdirat, which makes a folder.
enum class TSlowCall { Link, Rename, MakeFolder };

// While one lives, the `nth` (from 1) of the program's `call`s fails with
// `err`, or every one of them with nth 0; the call is not made (renames:
// TFailRenames). Only in executables linked with the calls wrapped
// (kv_fail_file_calls).
class TFailCalls {
public:
    TFailCalls(TSlowCall call, int nth, int err);
    ~TFailCalls();
    TFailCalls(const TFailCalls&) = delete;
    TFailCalls& operator=(const TFailCalls&) = delete;

    bool Fired() const;

private:
    TSlowCall m_call;
};

// While one lives, each of the program's `call`s waits `delay` before it is
// made. One of each call may live at a time.
class TSlowCalls {
public:
    TSlowCalls(TSlowCall call, std::chrono::microseconds delay);
    ~TSlowCalls();
    TSlowCalls(const TSlowCalls&) = delete;
    TSlowCalls& operator=(const TSlowCalls&) = delete;

private:
    TSlowCall m_call;
};

// While one lives, `then` is called right before each of the program's
// `call`s is made, with the name it moves or links from as passed
// ("Korvane.dat.tmp"): another program acting at that very moment. The
// calls `then` makes itself run no hook. One of each call may live at a
// time.
class TBeforeCall {
public:
    TBeforeCall(TSlowCall call, std::function<void(const std::string& from)> then);
    ~TBeforeCall();
    TBeforeCall(const TBeforeCall&) = delete;
    TBeforeCall& operator=(const TBeforeCall&) = delete;

private:
    TSlowCall m_call;
};

// As TBeforeCall, right after the call was made (whether it went through or
// not), with the name it gave as passed ("Korvane.dat.bak.tmp").
class TAfterCall {
public:
    TAfterCall(TSlowCall call, std::function<void(const std::string& to)> then);
    ~TAfterCall();
    TAfterCall(const TAfterCall&) = delete;
    TAfterCall& operator=(const TAfterCall&) = delete;

private:
    TSlowCall m_call;
};

// While one lives, flock keeps to the open mode as Linux's NFS client does,
// which takes a flock as a lock of the whole file on the server: LOCK_EX on
// a descriptor not open for writing (O_RDONLY, O_PATH), and LOCK_SH on one
// not open for reading (O_WRONLY, O_PATH), fail with EBADF. LOCK_UN always
// goes through. And renameat2 with a flag (RENAME_EXCHANGE,
// RENAME_NOREPLACE) fails with EINVAL, as that client takes none.
class TNfsLockRule {
public:
    TNfsLockRule();
    ~TNfsLockRule();
    TNfsLockRule(const TNfsLockRule&) = delete;
    TNfsLockRule& operator=(const TNfsLockRule&) = delete;

    // The flock calls refused since it began.
    int Refused() const;
};

// While one lives, a flock is binding as on a CIFS share (Linux 5.5 and
// later), where the server holds it as a lock of the whole file: every read
// or write of a file's bytes (read, pread, readv, write, pwrite, writev,
// fread, fgets, fwrite) fails with EACCES while another open file description
// holds an exclusive flock on the file. The description holding it, and
// every descriptor sharing it, reads and writes as before.
class TSmbLockRule {
public:
    TSmbLockRule();
    ~TSmbLockRule();
    TSmbLockRule(const TSmbLockRule&) = delete;
    TSmbLockRule& operator=(const TSmbLockRule&) = delete;

    // The reads and writes refused since it began.
    int Refused() const;
};

} // namespace kv::test
