#include "core/ui/ReportPrinting.h"

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/SafeFile.h"
#include "core/ui/PainterCanvas.h"
#include "core/ui/SimpleMessageBox.h"

namespace kv {

namespace {

// A printing failure, keyed, with its text in the current language.
[[noreturn]] void ThrowPrintingError(const char* key, const QString& name = {})
{
    QString text = QString::fromStdString(GMA().GetMessage("ReportPrinting", key));
    if (!name.isEmpty())
        text = text.arg(name);
    throw EKorvaneError("ReportPrinting", key, name.isEmpty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{name.toStdString()},
                        text.toStdString());
}

// The printer chooses where pages go: a printer by its name, or a file.
// Without either there is nothing to print on.
bool HasTarget(const QPrinter& printer)
{
    return !printer.printerName().isEmpty() || !printer.outputFileName().isEmpty();
}

// Pages go to the printer; the job starts with the first page, so a report
// without pages prints nothing.
class PrinterPages final : public IReportPages {
public:
    explicit PrinterPages(QPrinter& printer) : m_printer(printer), m_job(printer) {}

    ICanvas& BeginPage(int page) override
    {
        if (!m_job.Active()) {
            QPainter& painter = m_job.Begin();
            m_canvas = std::make_unique<TPainterCanvas>(painter, m_printer.width(), m_printer.height(),
                                                        m_printer.logicalDpiY(), PrintColours(m_printer));
        } else if (page > 1) {
            m_job.NewPage();
        }
        return *m_canvas;
    }

    void DrawPicture(const TPixelImage& picture, const TRect& r) override { m_canvas->DrawPicture(picture, r); }

    void EndPage() override {}

    void Finish()
    {
        m_canvas.reset();
        if (m_job.Active())
            m_job.End();
    }

private:
    QPrinter& m_printer;
    TPrintJob m_job;
    std::unique_ptr<TPainterCanvas> m_canvas;
};

} // namespace

// The job's safe file as the PDF writer writes it, collected into blocks:
// the writer hands over many small pieces.
class TPrintJob::TFileOutput final : public QIODevice {
public:
    explicit TFileOutput(TSafeFile& file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }

    // Writes what was collected; false when a write failed, now or before.
    bool Flush()
    {
        const bool written = m_file.Write(m_block.constData(), static_cast<size_t>(m_block.size()));
        m_block.clear();
        return written;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_block.size() + size > kBlockSize && !Flush())
            return -1;
        if (size >= kBlockSize)
            return m_file.Write(data, static_cast<size_t>(size)) ? size : -1;
        m_block.append(data, size);
        return size;
    }

private:
    static constexpr qint64 kBlockSize = 64 * 1024;

    TSafeFile& m_file;
    QByteArray m_block;
};

TPrintJob::TPrintJob(QPrinter& printer) : m_printer(printer) {}

TPrintJob::~TPrintJob()
{
    Abandon();
}

bool TPrintJob::Active() const
{
    return m_painter && m_painter->isActive();
}

QPainter& TPrintJob::Begin()
{
    if (!HasTarget(m_printer))
        ThrowPrintingError("NoPrinter");
    const QString file = m_printer.outputFileName();
    if (!file.isEmpty()) {
        BeginFile(file);
        return *m_painter;
    }
    m_painter = std::make_unique<QPainter>();
    if (m_painter->begin(&m_printer))
        return *m_painter;
    Abandon();
    if (!m_printer.printerName().isEmpty())
        ThrowPrintingError("CannotStartPrinter", m_printer.printerName());
    ThrowPrintingError("NoPrinter");
}

void TPrintJob::BeginFile(const QString& file)
{
    // A print killed half-way leaves its temporary file behind; the next
    // print of the same file removes it, unless a running print holds it.
    m_file = std::make_unique<TSafeFile>();
    m_file->Open(QFile::encodeName(file).toStdString());
    m_output = std::make_unique<TFileOutput>(*m_file);
    m_writer = std::make_unique<QPdfWriter>(m_output.get());
    m_writer->setPdfVersion(m_printer.pdfVersion());
    m_writer->setTitle(m_printer.docName());
    m_writer->setCreator(m_printer.creator());
    m_writer->setResolution(m_printer.resolution());
    m_writer->setPageLayout(m_printer.pageLayout());
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        Abandon();
        ThrowPrintingError("CannotStartFile", file);
    }
    // The pages are laid out on the printer's page; a writer counting its
    // page in other pixels gets them mapped onto its own.
    if (m_writer->width() != m_printer.width() || m_writer->height() != m_printer.height())
        m_painter->setWindow(0, 0, m_printer.width(), m_printer.height());
}

void TPrintJob::CheckWritten()
{
    if (!m_output->Flush()) {
        // The safe file's refusal, after the painter and writer are gone.
        TSafeFile& file = *m_file;
        StopPainting();
        file.ThrowIfFailed();
    }
}

void TPrintJob::NewPage()
{
    if (!(m_writer ? m_writer->newPage() : m_printer.newPage()))
        ThrowPrintingError("NewPageFailed");
    // A file that can take no more stops the print at the page where it ran out.
    if (m_output)
        CheckWritten();
}

void TPrintJob::End()
{
    const bool ended = m_painter && m_painter->end();
    m_painter.reset();
    if (!ended) {
        Abandon();
        ThrowPrintingError("PrintingFailed");
    }
    if (!m_file)
        return;
    m_writer.reset();
    CheckWritten();
    m_output.reset();
    const std::unique_ptr<TSafeFile> file = std::move(m_file);
    file->Commit();
}

void TPrintJob::StopPainting()
{
    // What the writer still has to say goes nowhere: the file is dropped.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_output.reset();
}

void TPrintJob::Abandon()
{
    // Dropped first, so what the writer still has to say goes nowhere.
    if (m_file)
        m_file->Drop();
    StopPainting();
    m_file.reset();
}

namespace {

// Page 1 is drawn on the preview; later pages are only measured, so that
// the page count comes out right.
class PreviewPages final : public IReportPages {
public:
    explicit PreviewPages(TPainterCanvas& canvas) : m_canvas(canvas), m_measure(canvas) {}

    ICanvas& BeginPage(int page) override
    {
        m_page = page;
        if (page == 1)
            return m_canvas;
        return m_measure;
    }
    void DrawPicture(const TPixelImage& picture, const TRect& r) override
    {
        if (m_page == 1)
            m_canvas.DrawPicture(picture, r);
    }
    void EndPage() override {}

private:
    TPainterCanvas& m_canvas;
    TMeasuringCanvas m_measure;
    int m_page = 0;
};

} // namespace

TCanvasColours PrintColours(const QPrinter& printer)
{
    const bool toFile = !printer.outputFileName().isEmpty();
    return toFile && printer.colorMode() == QPrinter::GrayScale ? TCanvasColours::Grey : TCanvasColours::AsGiven;
}

int PrintReport(TGenericReport& report, QPrinter& printer, double border)
{
    if (!HasTarget(printer))
        ThrowPrintingError("NoPrinter");
    TSimpleMessageBoxDlg wait;
    wait.ShowBox(QString::fromStdString(GMA().GetMessage("Main", "Print")),
                 QString::fromStdString(GMA().GetMessage("GenericReport", "PrintingWait")));
    PrinterPages pages(printer);
    const int count = report.RenderPages(pages, printer.height(), printer.width(), border);
    pages.Finish();
    wait.hide();
    return count;
}

int RenderReportPreview(TGenericReport& report, const QPrinter& printer, double border, QImage& image)
{
    const int pageW = printer.width();
    const int pageH = printer.height();
    image.fill(Qt::white);
    if (pageW <= 0 || pageH <= 0 || image.isNull())
        return 0;
    QPainter painter(&image);
    painter.scale(static_cast<double>(image.width()) / pageW, static_cast<double>(image.height()) / pageH);
    TPainterCanvas canvas(painter, pageW, pageH, printer.logicalDpiY());
    PreviewPages pages(canvas);
    const uint8_t kind = report.OutputKind;
    report.OutputKind = ReportOutput::Preview;
    int count = 0;
    try {
        count = report.RenderPages(pages, pageH, pageW, border);
    } catch (...) {
        report.OutputKind = kind;
        throw;
    }
    report.OutputKind = kind;
    return count;
}

void OutputReport(TGenericReport& report, QPrinter& printer, double border)
{
    if (report.OutputKind == ReportOutput::File)
        report.WriteTextFile();
    else if (report.OutputKind == ReportOutput::Printer)
        PrintReport(report, printer, border);
}

} // namespace kv
