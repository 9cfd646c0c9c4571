#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "core/FilePlace.h"

namespace kv {

// The file at `place` opened for reading, never through a link and never
// waiting on a FIFO; throws the refusal in the user's words.
TFd OpenToRead(const TFilePlace& place);
// Opens a file for reading; throws EInOutError when it can't, or when it is
// not a regular file (a FIFO or a device is refused at once, never waited on).
std::FILE* OpenRegularFile(const std::string& fileName);
std::FILE* OpenRegularFile(const TFilePlace& place);
// The open file `fd` to read from its start, as a stream of its own
// (`name` naming it for a refusal); the file stays open as `fd` too.
std::FILE* ReadFromStart(int fd, const std::string& name);
// pread, made again when a signal cuts it short: -1 with errno when it fails.
ssize_t ReadAt(int fd, void* to, size_t n, off_t at);
// A copy reads and writes in blocks of this size, never holding the file whole.
inline constexpr size_t kCopyBlock = 1 << 20;
// Hands the bytes of the open file `fd`, from its start, to `put` a block at
// a time: all of them, or the first `size` (-1: to its end). 0 when `put`
// had them all or said stop (false); else errno of the read that failed
// (EIO where the file ended before `size`).
int CopyBytes(int fd, int64_t size, const std::function<bool(const char* data, size_t n)>& put);
// Reads a whole file into memory; throws EInOutError when it can't (as OpenRegularFile).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
std::vector<uint8_t> ReadFileBytes(const TFilePlace& place);

// Compares two open files block by block from their starts, never holding
// either whole; FailedA or FailedB with `err` where that one could not be read.
enum class TCompared { Same, Different, FailedA, FailedB };
TCompared CompareOpenFiles(int a, int b, int& err);
// Whether two files hold the same bytes; one that can't be read holds none.
bool SameFileBytes(const TFilePlace& a, const TFilePlace& b);
bool SameFileBytes(int a, const TFilePlace& b);
// Whether the file looked at as `st`, standing at `at`, is the open file
// `held` or a copy of its very bytes (a sync tool's, or one put there by
// hand): a save replaces it and loses nothing, those bytes being the backup.
bool HeldOrCopy(int held, const TFilePlace& at, const struct stat& st);

} // namespace kv
