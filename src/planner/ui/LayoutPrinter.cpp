/*
 * Prints layout jobs on a QPrinter through TPrintJob and gives each job a TPainterCanvas sized to
 * the printer's page. BeginJob starts a new TPrintJob when none is active, and otherwise adds a
 * page to the active one. EndJob closes the job except with PDF output, so PDF jobs collect as
 * pages of one document until Finish closes it. Close drops the canvas before ending the job.
 */
#include "planner/ui/LayoutPrinter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "core/ui/PainterCanvas.h"
#include "core/ui/ReportPrinting.h"

namespace kv {

TQtLayoutPrinter::TQtLayoutPrinter(QPrinter& printer) : m_printer(printer) {}

// Without Finish the job is abandoned (TPrintJob's destructor).
TQtLayoutPrinter::~TQtLayoutPrinter() = default;

int32_t TQtLayoutPrinter::PageWidth() const
{
    return m_printer.width();
}

int32_t TQtLayoutPrinter::PageHeight() const
{
    return m_printer.height();
}

bool TQtLayoutPrinter::Landscape() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape;
}

int32_t TQtLayoutPrinter::PixelsPerInch() const
{
    return m_printer.logicalDpiY();
}

bool TQtLayoutPrinter::OneDocument() const
{
    return m_printer.outputFormat() == QPrinter::PdfFormat;
}

ICanvas& TQtLayoutPrinter::BeginJob()
{
    if (m_job && m_job->Active()) {
        m_job->NewPage();
    } else {
        // The old canvas was made with the old job's painter, so it goes before that job is
        // replaced.
        m_canvas.reset();
        m_job = std::make_unique<TPrintJob>(m_printer);
        QPainter& painter = m_job->Begin();
        m_canvas = std::make_unique<TPainterCanvas>(painter, PageWidth(), PageHeight(), PixelsPerInch(),
                                                    PrintColours(m_printer));
    }
    return *m_canvas;
}

void TQtLayoutPrinter::EndJob()
{
    if (!OneDocument())
        Close();
}

void TQtLayoutPrinter::Close()
{
    // The canvas refers to the job's painter, so it is released before the job ends.
    m_canvas.reset();
    if (m_job && m_job->Active())
        m_job->End();
    m_job.reset();
}

void TQtLayoutPrinter::Finish()
{
    Close();
}

} // namespace kv
