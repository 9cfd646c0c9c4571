#pragma once

#include <functional>
#include <string>

namespace kv {

class TBBuffer;

// Writes what `write` streams as the whole of `fileName`, through a safe
// file: the old file is replaced only when every byte reached the disk.
// EInOutError when it can't (the old file stays, nothing is left beside it).
void WriteRecordFile(const std::string& fileName, const std::function<void(TBBuffer&)>& write);

} // namespace kv
