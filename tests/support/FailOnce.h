#pragma once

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
// looking at (fstatat, fstat), reading a link, listing a folder, reading.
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

// While one lives, every read of a file whose path ends in `ending` fails
// with `err`: a file that is there but can't be read.
class TFailReadsOf {
public:
    TFailReadsOf(std::string ending, int err);
    ~TFailReadsOf();
    TFailReadsOf(const TFailReadsOf&) = delete;
    TFailReadsOf& operator=(const TFailReadsOf&) = delete;
};

} // namespace kv::test
