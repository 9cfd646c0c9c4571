#pragma once

#include <cstdint>
#include <vector>

#include "core/BBuffer.h"

namespace kv::test {

// The bytes `fn` writes to a record stream held in memory.
template <typename Fn>
std::vector<uint8_t> Written(Fn&& fn)
{
    TBBuffer b;
    b.OpenWriteMemory();
    fn(b);
    b.CloseWrite();
    return b.TakeBytes();
}

} // namespace kv::test
