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

} // namespace kv::test
