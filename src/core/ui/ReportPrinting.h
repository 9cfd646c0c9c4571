#pragma once

#include <QString>

#include <memory>
#include <string>

class QImage;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace kv {

class TGenericReport;
class TSafeFile;
enum class TCanvasColours;

// One printing job on a printer. Printed to a file (the printer's output
// file name), the pages go as PDF into a safe file (core/SafeFile.h), which
// replaces the file only when the job ended well and every byte reached it:
// a failed or abandoned print leaves an old file as it was and no partial
// one, exactly as a save does. The pages are the printer's
// (paper, margins, resolution): what is laid out by the printer's width,
// height and resolution fills them alike. A print killed half-way leaves its
// temporary file ("<name>.pdf.tmp"); the next print of that file removes it.
// Whatever stands at that name is never written through or waited on.
// Errors are EKorvaneError: group "ReportPrinting", or for the file the
// refusals of a save (group "Files": "WriteProtected", "DiskFull",
// "CannotWrite", ..., naming the file).
class TPrintJob {
public:
    explicit TPrintJob(QPrinter& printer);
    // A job not ended is abandoned.
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Starts painting; throws "NoPrinter" when no printer is set up,
    // "CannotStartFile" or "CannotStartPrinter" when it can't start, or the
    // file's refusal.
    QPainter& Begin();
    bool Active() const;
    QPainter& Painter() { return *m_painter; }
    // The next page; throws "NewPageFailed", or the file's write error.
    void NewPage();
    // Ends the painting (the job goes out, the file takes its place);
    // throws "PrintingFailed" or the file's refusal.
    void End();
    // Stops without a result.
    void Abandon();

private:
    class TFileOutput;

    // Starts the PDF writer on a safe file for `file`.
    void BeginFile(const QString& file);
    // Throws the file's refusal when a byte of the job did not reach it.
    void CheckWritten();
    // Ends the painter and the writer, whatever they still have to write.
    void StopPainting();

    QPrinter& m_printer;
    std::unique_ptr<TSafeFile> m_file;       // a print to a file, until it takes its place
    std::unique_ptr<TFileOutput> m_output;   // the file, as the writer writes it
    std::unique_ptr<QPdfWriter> m_writer;    // the pages of a print to a file
    std::unique_ptr<QPainter> m_painter;
};

// How a print on the printer puts its colours on the page. A print to a
// file goes through the PDF writer, which has no colour mode: set to
// grayscale, the print draws its colours in grey itself. A printer follows
// its own colour mode and gets the colours as they are.
TCanvasColours PrintColours(const QPrinter& printer);

// Prints every page of the report on the printer as one job (with the wait
// box on screen); returns the page count. Throws TPrintJob's EKorvaneError
// when no printer is set up, the printer can't start (e.g. a PDF file that
// can't be created) or a PDF file can't be written; ErrorText gives its text
// in the current language.
int PrintReport(TGenericReport& report, QPrinter& printer, double border);

// Draws page 1 of the report as a preview (text as grey boxes) into
// `image`, the printer's page scaled to the image; returns the page count.
int RenderReportPreview(TGenericReport& report, const QPrinter& printer, double border, QImage& image);

// Produces the report's output: the text file or the print.
void OutputReport(TGenericReport& report, QPrinter& printer, double border);

} // namespace kv
