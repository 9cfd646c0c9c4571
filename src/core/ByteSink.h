#pragma once

#include <cstddef>

#include "core/Errors.h"

namespace kv {

// Where a record stream's bytes go (a safe file, or whatever a test puts
// there). The stream knows nothing of what lies behind it: the sink also
// says, in the user's words, why a write into it failed.
class IByteSink {
public:
    virtual ~IByteSink() = default;

    // Writes all `n` bytes; false when they, or a write before them, did
    // not all get there. After the first failure nothing more is written,
    // and the first failure's errno stays.
    virtual bool Write(const void* data, size_t n) = 0;
    // errno of the first write that failed; 0 while every byte got there.
    virtual int Error() const = 0;
    // What the user reads when a write into this sink failed with `err`.
    virtual EInOutError WriteRefusal(int err) const = 0;
};

} // namespace kv
