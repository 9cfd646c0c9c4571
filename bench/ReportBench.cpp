// Paginating the largest fast-lap report (1500 rows of 21 columns) on a
// canvas that only measures text: how long the page loop takes and how many
// text measurements it makes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/MessageCatalogue.h"

using namespace kv;

namespace {

constexpr int kRows = 1500;
constexpr int kColumns = 21;

// Counts every text measurement and gives each character a fixed 40 units, so "Column 12" (9
// characters) measures 360 on a 4960 x 7016 page.
class CountingCanvas final : public TBlankCanvas {
public:
    int32_t Width() const override { return 4960; }
    int32_t Height() const override { return 7016; }
    int32_t TextWidth(const std::string& t) override
    {
        ++measures;
        return static_cast<int32_t>(t.size()) * 40;
    }
    int32_t TextHeight(const std::string&) override { return 67; }
    int64_t measures = 0;
};

// Every page gets the same canvas, so its measure count adds up over the whole page loop; pictures
// and page ends do nothing.
class Pages final : public IReportPages {
public:
    ICanvas& BeginPage(int) override { return canvas; }
    void DrawPicture(const TPixelImage&, const TRect&) override {}
    void EndPage() override {}
    CountingCanvas canvas;
};

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    TGenericReport report(ReportOutput::Printer, "");
    report.AddHeaderLine("Fast laps", ReportStyle::Bold);
    // Odd columns hold integers and even ones text: 10 integer and 11 text columns among the 21.
    for (int c = 0; c < kColumns; ++c)
        report.AddColumn(c % 2 ? ReportColumnKind::Integer : ReportColumnKind::Text, "Column " + std::to_string(c),
                         ReportStyle::Italic, ReportAlign::Left, ReportFormat::LongTime);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Same parity as the columns; row 2, column 3 holds 60000 + 14 + 3 = 60017.
            if (c % 2)
                report.AddIntegerCell(60000 + r * 7 + c);
            else
                report.AddStringCell("Cell " + std::to_string(r) + "/" + std::to_string(c));
        }

    Pages pages;
    int count = 0;
    // Height and width are passed in the same values as the canvas reports; the result is printed
    // as the page count.
    const double ms = bench::TimeMs([&] { count = report.RenderPages(pages, 7016, 4960, 0.1); });
    std::printf("report: %d rows x %d columns, %d pages in %.1f ms, %lld text measurements\n", kRows, kColumns, count,
                ms, static_cast<long long>(pages.canvas.measures));
    return 0;
}
