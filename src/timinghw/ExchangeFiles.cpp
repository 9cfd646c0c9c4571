/*
 * Exchange files hold a version string followed by a record written by the caller. Reading reports
 * failure through a message box and a false result.
 */
#include "timinghw/ExchangeFiles.h"

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/RecordFile.h"
#include "core/UserInterface.h"

namespace kv {

void WriteExchangeFile(const std::string& fileName, const char* version,
                       const std::function<void(TBBuffer&)>& save)
{
    WriteRecordFile(fileName, [&](TBBuffer& b) {
        // The version goes first so that the reader's callback can decide on it before reading the
        // record.
        b.WriteString(version);
        save(b);
    });
}

bool ReadExchangeFile(const std::string& fileName, const std::function<bool(TBBuffer&)>& read)
{
    bool known = false;
    try {
        TBBuffer b;
        b.OpenRead(fileName);
        known = read(b);
        b.CloseRead();
    } catch (const EInOutError&) {
        known = false;
    }
    if (!known)
        ShowMessage(GMA().GetMessage("Main", "UnknownFile"), TMsgDlgType::Error, MsgButtons::OK);
    return known;
}

} // namespace kv
