#pragma once

#include <memory>

#include "planner/LayoutPrinting.h"

class QPainter;
class QPrinter;

namespace kv {

class TPainterCanvas;
class TPrintJob;

// The layout's print jobs on a QPrinter. On a printer every job is a
// print job of its own; printed to a PDF file, jobs would overwrite each
// other's file, so there they become the pages of one document. Finish
// ends the output; errors are thrown as TPrintJob throws them.
// A PDF file takes its place only when Finish ended it well.
class TQtLayoutPrinter final : public ILayoutPrinter {
public:
    explicit TQtLayoutPrinter(QPrinter& printer);
    ~TQtLayoutPrinter() override;

    int32_t PageWidth() const override;
    int32_t PageHeight() const override;
    bool Landscape() const override;
    int32_t PixelsPerInch() const override;
    ICanvas& BeginJob() override;
    void EndJob() override;
    // Ends the document; without it the destructor ends it quietly.
    void Finish();

private:
    bool OneDocument() const;
    void Close();

    QPrinter& m_printer;
    std::unique_ptr<TPrintJob> m_job;
    std::unique_ptr<TPainterCanvas> m_canvas;
};

} // namespace kv
