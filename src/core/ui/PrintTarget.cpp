#include "core/ui/PrintTarget.h"

#include <QFile>
#include <QPrinter>

#include <filesystem>

#include "core/GMA.h"
#include "core/UserInterface.h"

namespace kv {

bool MayReplaceFile(const std::string& file, const std::string& confirmed)
{
    std::error_code ec;
    if (file == confirmed || !std::filesystem::exists(file, ec))
        return true;
    return ShowMessage(GMA().GetMessage("TimingSoundDlg", "FileExists"), TMsgDlgType::Warning, MsgButtons::YesNo) ==
           ModalResult::Yes;
}

bool MayPrintTo(const QPrinter& printer, const QString& chosenInPrintDialog)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty() || file == chosenInPrintDialog)
        return true;
    return MayReplaceFile(QFile::encodeName(file).toStdString(), std::string());
}

} // namespace kv
