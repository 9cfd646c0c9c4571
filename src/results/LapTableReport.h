#pragma once

#include <cstdint>
#include <string>

#include "core/PixelImage.h"
#include "results/LapTableCharts.h"

// The lap-table viewer's table page and its report. The page has one
// column per table after the row captions; row 0 is "Start" (each table's
// start time), row r (1 to the most laps of any table) lap r. A cell shows
// the lap time, followed by the lap's sector times when the table has
// them: "0:05:123 (0:01:500/0:02:000/0:01:623)"; a table with fewer laps
// leaves it empty.

namespace kv {

class TGenericReport;

int32_t LapTablePageRowCount(const TLapTableList& tables);
// "Start" (group "LapTableDlg") for row 0, else the lap number.
std::string LapTableRowCaption(int32_t row);
std::string LapTableCellText(const TLapTable& table, int32_t row);
// The milliseconds of a cell's text, read back from its lap-time part;
// empty for an empty cell.
std::string LapTableCellMsText(const std::string& cellText);

// The report's pictures are page-sized: the printer page in pixels, the
// longer side across (a portrait page's sides swapped), each side less
// twice the border share of itself, rounded.
struct TPictureSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TPictureSize&) const = default;
};
TPictureSize LapTableReportPictureSize(int32_t pageWidth, int32_t pageHeight, bool landscape, double border);

struct TLapTableReportPictures {
    TPixelImage Diagram;
    TPixelImage HeadToHead;
    TPixelImage Legend;
};

// Fills the report: the title with the track's name, the column "Lap" and
// two columns per table (its lap times and their milliseconds), one row per
// page row, and the three pictures captioned Diagram, Head to Head and
// Legend.
void BuildLapTableReport(TGenericReport& report, const TLapTableList& tables, const std::string& trackName,
                         TLapTableReportPictures pictures);

} // namespace kv
