#pragma once

#include <string>

namespace kv {

class TTimeBase;

// The printer or PDF file, orientation and paper the user last chose in a
// report's printer dialog; the next report of the session prints the same
// way. Kept while the program runs, never stored.
struct TReportPrinterChoice {
    bool Chosen = false;
    std::string PrinterName;   // empty: the system's default printer
    std::string OutputFile;    // a PDF file printed to instead of a printer
    bool Landscape = false;
    int PageSizeId = -1;       // the print system's page size id; -1: its default
};

// The core's program-wide lists: the settings (KVGlobals), set to their
// defaults with the texts of the message table as it is now (so the reset
// runs after the message table is built), and the time base on the system
// clock, anchored now; the data file's section table is emptied, in place. The message table itself is made by the start-up
// from the language files (InitMessageTable), and by tests as they need it.
// The program calls this through ResetProgramLists (app/ProgramLists.h).
void ResetCoreLists();

// The program's time base. Only the start-up, the commands and the forms
// ask for it, to hand it to whatever needs time; the domain takes it as an
// argument and never reads a clock of its own.
TTimeBase& ProgramTimeBase();

TReportPrinterChoice& ReportPrinterChoice();

} // namespace kv
