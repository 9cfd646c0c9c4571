#include "timinghw/ui/ExchangeFileExport.h"

#include <filesystem>
#include <system_error>

#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/GMA.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/ui/PrintTarget.h"

namespace kv {

bool ExportToProgramFolder(const std::string& folder, const std::string& name, const char* extension,
                           const std::function<void(const std::string& fileName)>& write)
{
    const std::string safe = ReplaceSlashesInFileName(name);
    // "." and ".." name no file: asked for a name like an empty one.
    const bool usable = safe != "." && safe != "..";
    if (RefuseMissingName(usable ? safe : std::string()))
        return false;
    const std::filesystem::path file = std::filesystem::path(folder) / (safe + extension);
    if (!MayReplaceFile(file.string(), {}))
        return false;
    // The old file is replaced only by a complete new one.
    try {
        write(file.string());
    } catch (const EKorvaneError& e) {
        ShowMessage(ErrorSentence(e), TMsgDlgType::Error, MsgButtons::OK);
        return false;
    }
    ShowMessage(GMA().GetMessage("TimingSoundDlg", "ConfigWritten"), TMsgDlgType::Information, MsgButtons::OK);
    return true;
}

} // namespace kv
