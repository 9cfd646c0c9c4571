/*
 * Keeps file output from replacing an existing file without asking, and shows a printer's PDF
 * target on a label.
 */
#include "core/ui/PrintTarget.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>

#include <filesystem>

#include "core/ErrorText.h"
#include "core/FileNames.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"

namespace kv {

bool MayReplaceFile(const std::string& file, const std::string& confirmed)
{
    std::error_code ec;
    // A file already confirmed in a dialog, or one that is not there, needs no question; an error
    // from exists() counts as not there.
    if (file == confirmed || !std::filesystem::exists(file, ec))
        return true;
    // A name relative to the current folder ("./Oval.KTL") would not say
    // which folder's file goes.
    return ShowMessage(
               FillArguments(GMA().GetMessage("TimingSoundDlg", "FileExists"), {AbsolutePlainPath(file)}),
               TMsgDlgType::Warning, MsgButtons::YesNo) == ModalResult::Yes;
}

bool MayPrintTo(const QPrinter& printer, const QString& chosenInPrintDialog)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty() || file == chosenInPrintDialog)
        return true;
    // Passing no confirmed name means an existing PDF kept from an earlier print is asked about;
    // encodeName gives the name in the file system's encoding.
    return MayReplaceFile(QFile::encodeName(file).toStdString(), std::string());
}

void ShowPrintTarget(QLabel& label, const QPrinter& printer, int width)
{
    const QString file = printer.outputFileName();
    // An empty output name means the print goes to a real printer, so the label hides.
    label.setVisible(!file.isEmpty());
    label.setToolTip(file);
    label.setText(file.isEmpty() ? QString()
                                 : Msg("GenericReportDlg", "PrintsToFile") + QLatin1Char('\n') +
                                       label.fontMetrics().elidedText(file, Qt::ElideMiddle, width));
}

} // namespace kv
