#include "core/ui/ReportPrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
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
                                                        m_printer.logicalDpiY());
        } else if (page > 1) {
            m_job.NewPage();
        }
        return *m_canvas;
    }

    void DrawPicture(const TPixelImage& picture, const TRect& r) override
    {
        m_job.Painter().drawImage(QRect(r.left, r.top, r.Width(), r.Height()), ToQImage(picture));
    }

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
    m_painter = std::make_unique<QPainter>();
    const QString file = m_printer.outputFileName();
    if (!file.isEmpty())
        MakeTemporaryFile(file);
    if (m_painter->begin(&m_printer))
        return *m_painter;
    Abandon();
    if (!file.isEmpty())
        ThrowPrintingError("CannotStartFile", file);
    if (!m_printer.printerName().isEmpty())
        ThrowPrintingError("CannotStartPrinter", m_printer.printerName());
    ThrowPrintingError("NoPrinter");
}

void TPrintJob::MakeTemporaryFile(const QString& file)
{
    m_temp = QFile::encodeName(QString::fromStdString(TemporaryFileName(file.toStdString()))).toStdString();
    // A print killed half-way leaves its temporary file behind; the next
    // print of the same file removes it, unless a running print holds it.
    // Every other file in the folder is the user's and stays. Made here,
    // new: nothing found at the name is ever written through.
    m_tempFd = MakeTemporary(m_temp).Fd;
    if (m_tempFd < 0) {
        m_temp.clear();
        m_painter.reset();
        ThrowPrintingError("CannotStartFile", file);
    }
    m_target = file;
    // The printer opens the file by its name; through the job's own open
    // file it can only reach the file the job made, whatever the name
    // stands for meanwhile.
    m_printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(m_tempFd));
}

void TPrintJob::DropTemporaryFile()
{
    if (m_tempFd >= 0) {
        if (IsNamedBy(m_tempFd, m_temp))
            ::unlink(m_temp.c_str());
        ::close(m_tempFd);
    }
    m_tempFd = -1;
    m_temp.clear();
}

void TPrintJob::NewPage()
{
    if (!m_printer.newPage())
        ThrowPrintingError("NewPageFailed");
}

void TPrintJob::End()
{
    const bool ended = m_painter && m_painter->end();
    m_painter.reset();
    if (!ended) {
        Abandon();
        ThrowPrintingError("PrintingFailed");
    }
    if (m_target.isEmpty())
        return;
    const QString target = m_target;
    m_printer.setOutputFileName(m_target);
    m_target.clear();
    const std::string to = QFile::encodeName(target).toStdString();
    // On the disk, and still at its name, before it takes the old file's place.
    if (::fsync(m_tempFd) != 0 || !IsNamedBy(m_tempFd, m_temp) || std::rename(m_temp.c_str(), to.c_str()) != 0) {
        DropTemporaryFile();
        ThrowPrintingError("CannotReplaceFile", target);
    }
    // Unlocked only once it has its place.
    ::close(m_tempFd);
    m_tempFd = -1;
    m_temp.clear();
    SyncFolder(QFileInfo(target).absolutePath().toStdString());
}

void TPrintJob::Abandon()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    DropTemporaryFile();
    if (m_target.isEmpty())
        return;
    m_printer.setOutputFileName(m_target);
    m_target.clear();
}

namespace {

// Page 1 is drawn on the preview; later pages are only measured, so that
// the page count comes out right.
class PreviewPages final : public IReportPages {
public:
    PreviewPages(TPainterCanvas& canvas, QPainter& painter) : m_canvas(canvas), m_measure(canvas), m_painter(painter) {}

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
            m_painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), ToQImage(picture));
    }
    void EndPage() override {}

private:
    TPainterCanvas& m_canvas;
    TMeasuringCanvas m_measure;
    QPainter& m_painter;
    int m_page = 0;
};

} // namespace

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
    PreviewPages pages(canvas, painter);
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
