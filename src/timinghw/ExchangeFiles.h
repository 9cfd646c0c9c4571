#pragma once

#include <functional>
#include <string>

namespace kv {

class TBBuffer;

// The exchange files of the timing hardware (".koc", ".ksp"): a version
// string, then one record.

// Writes `version` and what `save` writes, crash-safely; EInOutError when
// it can't (the old file stays).
void WriteExchangeFile(const std::string& fileName, const char* version,
                       const std::function<void(TBBuffer&)>& save);

// Opens the file for `read`, which reads the version and the rest and
// answers false for a version it doesn't know. A file of an unknown
// version, short or unreadable shows "Main"/"UnknownFile" and gives false.
bool ReadExchangeFile(const std::string& fileName, const std::function<bool(TBBuffer&)>& read);

} // namespace kv
