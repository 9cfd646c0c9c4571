#pragma once

#include <QString>

#include <memory>
#include <string>

class QImage;
class QPainter;
class QPrinter;

namespace kv {

class TGenericReport;

// One printing job on a printer. Printed to a file, the pages go into a
// temporary file in the same folder, which replaces the file only when the
// job ended well: a failed or abandoned print leaves an old file as it was
// and no partial one. A print killed half-way leaves its temporary file
// ("<name>.pdf.tmp"); the next print of that file removes it. Whatever
// stands at that name is never written through or waited on: the job
// writes only into a file it made itself.
// Errors are EKorvaneError (group "ReportPrinting").
class TPrintJob {
public:
    explicit TPrintJob(QPrinter& printer);
    // A job not ended is abandoned.
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Starts painting; throws "NoPrinter" when no printer is set up,
    // "CannotStartFile" or "CannotStartPrinter" when it can't start.
    QPainter& Begin();
    bool Active() const;
    QPainter& Painter() { return *m_painter; }
    // The next page; throws "NewPageFailed".
    void NewPage();
    // Ends the painting (the job goes out, the file takes its place);
    // throws "PrintingFailed" or "CannotReplaceFile".
    void End();
    // Stops without a result.
    void Abandon();

private:
    // Makes the job's own temporary file, new, and points the printer at it.
    void MakeTemporaryFile(const QString& file);
    // Removes the temporary file (if it is still the job's own) and closes it.
    void DropTemporaryFile();

    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_target;  // the file printed to, while its temporary file is written
    std::string m_temp;  // the temporary file's name
    int m_tempFd = -1;   // the temporary file, made by the job, locked while it is written
};

// Prints every page of the report on the printer as one job (with the wait
// box on screen); returns the page count. Throws EKorvaneError (group
// "ReportPrinting", its text in the current language) when no printer is set
// up or the printer can't start, e.g. a PDF file that can't be created.
int PrintReport(TGenericReport& report, QPrinter& printer, double border);

// Draws page 1 of the report as a preview (text as grey boxes) into
// `image`, the printer's page scaled to the image; returns the page count.
int RenderReportPreview(TGenericReport& report, const QPrinter& printer, double border, QImage& image);

// Produces the report's output: the text file or the print.
void OutputReport(TGenericReport& report, QPrinter& printer, double border);

} // namespace kv
