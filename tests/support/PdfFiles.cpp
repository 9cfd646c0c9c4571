/*
 * Test helpers that read the PDF files the program writes. Page counts come from the file's raw
 * bytes; text and page images come from the external pdftotext and pdftoppm tools, each given up
 * to 60 seconds. ColouredPixels then measures rendered pages for colour, for instance to tell a
 * grayscale print.
 */
#include "support/PdfFiles.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <iterator>
#include <regex>

namespace kv::test {

int PdfPages(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const std::string bytes = f.readAll().toStdString();
    // The character after "/Page" must not be "s", so the page tree's "/Type /Pages" is not
    // counted as a page; only matches in the raw bytes count.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

std::string PdfText(const std::string& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    // On failure the message comes back in place of the text, so a test comparing text shows why
    // it failed.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "pdftotext failed: " + p.errorString().toStdString() + " (scripts/setup-deps installs it)";
    // simplified() trims the ends and turns every run of whitespace into a single blank.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
}

std::vector<QImage> RenderPdf(const std::string& pdf, int dpi, const std::string& folder)
{
    const QString prefix = QString::fromStdString(folder + "/page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                         QStringLiteral("no"), QString::fromStdString(pdf), prefix});
    std::vector<QImage> pages;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return pages;
    // Loads page-1.png, page-2.png and so on, stopping at the first that cannot be loaded.
    for (int n = 1;; ++n) {
        QImage page(prefix + QStringLiteral("-%1.png").arg(n));
        if (page.isNull())
            break;
        // Converting to RGB32 gives every page the same pixel format for the colour count.
        pages.push_back(page.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

int ColouredPixels(const QImage& page, int tolerance)
{
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            const int r = qRed(p);
            const int g = qGreen(p);
            const int b = qBlue(p);
            // Grey has equal channels: at tolerance 2, (200,198,199) spreads 2 and is not counted,
            // while (200,190,200) spreads 10 and is.
            if (std::max({r, g, b}) - std::min({r, g, b}) > tolerance)
                ++coloured;
        }
    return coloured;
}

} // namespace kv::test
