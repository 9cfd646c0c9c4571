/*
 * Streams a record file through a TBBuffer into a TSafeFile, committing only after the buffer
 * closes.
 */
#include "core/RecordFile.h"

#include "core/BBuffer.h"
#include "core/SafeFile.h"

namespace kv {

void WriteRecordFile(const std::string& fileName, const std::function<void(TBBuffer&)>& write)
{
    TSafeFile file;
    file.Open(fileName);
    TBBuffer b;
    b.OpenWrite(file);
    write(b);
    b.CloseWrite();
    file.Commit();
}

} // namespace kv
