#pragma once

class QImage;
class QPainter;
class QPrinter;

namespace kv {

class TGenericReport;

// Starts painting on the printer; throws EKorvaneError (group
// "ReportPrinting") when no printer is set up or it can't start.
void BeginPrinting(QPainter& painter, QPrinter& printer);
// Ends the painting (the job goes out); throws "PrintingFailed" when it fails.
void EndPrinting(QPainter& painter);
// The next page of the printing job; throws "NewPageFailed".
void StartNewPage(QPrinter& printer);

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
