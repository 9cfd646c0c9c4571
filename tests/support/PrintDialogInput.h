#pragma once

#include <string>

class QWidget;

namespace kv::test {

// Qt's printer dialog, opened by a click on `button` and answered through
// real input: "Print to File (PDF)", the file `pdf` typed in, optionally
// "Grayscale", and OK. Qt's own question about an existing file is
// answered Yes. Returns how many such questions Qt asked, or -1 when no
// printer dialog came, a part of it was not found or OK did not close it.
struct PrintDialogAnswer {
    std::string pdf;
    bool grayscale = false;
};
int ChoosePdfInPrintDialog(QWidget* button, const PrintDialogAnswer& answer);

} // namespace kv::test
