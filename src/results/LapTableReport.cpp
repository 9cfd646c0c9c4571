/*
 * Builds the lap-table page's rows and cells as text and assembles the printed report from them.
 * LapTablePageRowCount fixes the rows, and LapTableRowCaption and LapTableCellText give each row's
 * caption and per-table cell. LapTableCellMsText turns a cell back into milliseconds for the
 * second column. BuildLapTableReport adds the header and all columns before any cell, then the
 * cells row by row, then three pictures sized with LapTableReportPictureSize.
 */
#include "results/LapTableReport.h"

#include <algorithm>
#include <cmath>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/LapTables.h"

namespace kv {

namespace {

constexpr const char* kGroup = "LapTableDlg";

// A side of the page less twice the border share of itself, rounded.
int32_t PictureSide(int32_t side, double border)
{
    // E.g. side 3000 with border 0.05 gives 3000 - 300 = 2700.
    return RoundHalfEven(side - 2.0 * border * side);
}

void AddTextColumn(TGenericReport& report, const std::string& title)
{
    report.AddColumn(ReportColumnKind::Text, title, 0, ReportAlign::Right, ReportFormat::Plain);
}

} // namespace

int32_t LapTablePageRowCount(const TLapTableList& tables)
{
    int32_t laps = 0;
    for (const TLapTable* t : tables)
        laps = std::max(laps, t->LapCount());
    // One row for the start plus one per lap of the longest table; an empty list gives 1.
    return 1 + laps;
}

std::string LapTableRowCaption(int32_t row)
{
    return row == 0 ? GMA().GetMessage(kGroup, "Start") : IntToText(row);
}

std::string LapTableCellText(const TLapTable& table, int32_t row)
{
    // Row 0 is the start time, rows past this table's laps are empty, and sector times follow in
    // parentheses separated by '/'.
    if (row == 0)
        return LapTimeToText(table.StartTime);
    if (row > table.LapCount())
        return {};
    std::string text = LapTimeToText(table.GetLap(row));
    if (table.ExtraCount() == 0)
        return text;
    text += " (";
    for (int k = 1; k <= table.ExtraCount(); ++k) {
        if (k > 1)
            text += '/';
        // A sector array shorter than the laps counts its missing values as 0,
        // as the table is written to the data file.
        text += LapTimeToText(row <= table.ExtraLength(k) ? table.GetExtra(k, row) : 0);
    }
    return text + ")";
}

std::string LapTableCellMsText(const std::string& cellText)
{
    // The text up to the first space is the lap time; without a space the whole text is read, as
    // for the start row.
    if (cellText.empty())
        return {};
    // The sector times after the lap time are not part of it.
    return IntToText(TextToLapTime(cellText.substr(0, cellText.find(' '))));
}

TPictureSize LapTableReportPictureSize(int32_t pageWidth, int32_t pageHeight, bool landscape, double border)
{
    // Landscape keeps the page width across; portrait swaps the sides.
    const int32_t across = landscape ? pageWidth : pageHeight;
    const int32_t down = landscape ? pageHeight : pageWidth;
    return {PictureSide(across, border), PictureSide(down, border)};
}

void BuildLapTableReport(TGenericReport& report, const TLapTableList& tables, const std::string& trackName,
                         TLapTableReportPictures pictures)
{
    report.AddHeaderLine(GMA().GetMessage(kGroup, "LapTableForTrack") + " " + trackName, ReportStyle::Bold);
    report.AddHeaderLine("", ReportStyle::Bold);
    AddTextColumn(report, GMA().GetMessage("FastLapsDlg", "Lap"));
    // All columns must exist before any cell: each table adds a text column and its [ms] column, 1
    // + 2n in all.
    for (const TLapTable* t : tables) {
        const std::string title = t->GetCaption();
        AddTextColumn(report, title);
        AddTextColumn(report, title + "[ms]");
    }
    const int32_t rows = LapTablePageRowCount(tables);
    // Cells go in row order, one caption then two per table, filling the columns above in turn.
    for (int32_t r = 0; r < rows; ++r) {
        report.AddStringCell(LapTableRowCaption(r));
        for (const TLapTable* t : tables) {
            const std::string cell = LapTableCellText(*t, r);
            report.AddStringCell(cell);
            report.AddStringCell(LapTableCellMsText(cell));
        }
    }
    // The pictures are moved into the report, so the images passed in are consumed.
    report.AddGraphic(std::move(pictures.Diagram), GMA().GetMessage(kGroup, "Diagram"));
    report.AddGraphic(std::move(pictures.HeadToHead), GMA().GetMessage(kGroup, "H2H"));
    report.AddGraphic(std::move(pictures.Legend), GMA().GetMessage(kGroup, "Legend"));
}

} // namespace kv
