#pragma once

// The track manager's report over every track, the Default-Track included.

namespace kv {

class TGenericReport;
class TTracks;
class TTrackSystems;

constexpr int kTrackReportColumns = 18;

// Header lines and 18 columns: name, lanes, lanes 1..8 in the length unit,
// lap record, best average, fast laps, lap tables, results, space needed,
// category, note. One row per track 1..Count; the Default-Track shows the
// timing options' lane lengths and "n/a" as its space, the others their
// measured lane lengths and space (MeasureLayout).
void FillTrackReport(TGenericReport& report, TTracks& tracks, const TTrackSystems& catalogue);

} // namespace kv
