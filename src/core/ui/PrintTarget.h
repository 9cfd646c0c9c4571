#pragma once

#include <QString>

#include <string>

class QLabel;
class QPrinter;

namespace kv {

// Output that goes to a file (an export, a print) replaces what stands
// there. The user is asked first ("FileExists", naming the file by its
// absolute path made plain), unless the file is new or is the one just
// picked in a file or printer dialog, which asked about it itself.

// True when `file` may be written: it does not exist, it is `confirmed`,
// or the user answers Yes.
bool MayReplaceFile(const std::string& file, const std::string& confirmed);

// The same for a print on `printer`: a printer always may, a PDF file as
// above. `chosenInPrintDialog` is the file the user picked in Qt's printer
// dialog just now (empty when it was not shown), which asks before it takes
// an existing file; a file kept from an earlier print is asked about.
bool MayPrintTo(const QPrinter& printer, const QString& chosenInPrintDialog);

// A printer keeps its PDF file from print to print, so the dialogs that
// print show it on `label` before anything is printed: a caption over the
// path, the path shortened in the middle to at most `width` pixels (whole in
// the tool tip). Hidden while the print goes to a printer.
void ShowPrintTarget(QLabel& label, const QPrinter& printer, int width);

} // namespace kv
