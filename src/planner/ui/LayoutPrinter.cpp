#include "planner/ui/LayoutPrinter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "core/ui/PainterCanvas.h"
#include "core/ui/ReportPrinting.h"

namespace kv {

TQtLayoutPrinter::TQtLayoutPrinter(QPrinter& printer) : m_printer(printer) {}

TQtLayoutPrinter::~TQtLayoutPrinter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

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
    if (m_painter && m_painter->isActive()) {
        StartNewPage(m_printer);
    } else {
        m_painter = std::make_unique<QPainter>();
        BeginPrinting(*m_painter, m_printer);
        m_canvas = std::make_unique<TPainterCanvas>(*m_painter, PageWidth(), PageHeight(), PixelsPerInch());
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
    m_canvas.reset();
    if (m_painter && m_painter->isActive())
        EndPrinting(*m_painter);
    m_painter.reset();
}

void TQtLayoutPrinter::Finish()
{
    Close();
}

} // namespace kv
