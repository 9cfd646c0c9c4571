#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/TimingEvents.h"

// What the stored-results viewer shows and does, without a window: one
// stored event of one track at a time (the current event, 0 for none,
// else 1..the track's event count), navigation, the choice by date, the
// deletes and the report.

namespace kv {

class TGenericReport;
class TTracks;

// Choices of the delete dialog, by its modal results.
namespace EventDeleteScope {
constexpr int Current = 1;
constexpr int Track = 8;
constexpr int AllTracks = 10;
} // namespace EventDeleteScope

// Driver and car names of the reports from the program's master data; an
// index the tables don't hold shows as entry 0.
class TMasterDataEventSource final : public IEventReportSource {
public:
    std::string DriverText(int index) const override;
    std::string CarText(int index) const override;
};

class TTimingResultViewer {
public:
    TTimingResultViewer(TTracks& tracks, const IEventReportSource& source);

    // On opening: the track (1 when outside the list), its newest event.
    void Open(int32_t track);
    void ChooseTrack(int32_t track);
    void First();
    void Prev();
    void Next();
    void Last();
    // Row of the date list (0-based).
    void ChooseDate(int row);

    int32_t Track() const { return m_track; }
    int32_t Current() const { return m_current; }
    int32_t Count() const;
    bool HasEvent() const { return m_current >= 1; }
    bool CanGoBack() const { return m_current >= 2; }
    bool CanGoForward() const { return m_current != Count(); }
    // "Entry 3 of 5".
    std::string EntryText() const;
    std::vector<std::string> DateTexts() const;
    // The current event's report at the track's scale; empty without one.
    std::vector<std::string> ReportLines() const;

    // After its question; true when events were deleted.
    bool Delete(int scope);

    // The shown report for output: the track and date texts as the header,
    // an empty line, then the lines.
    static void BuildReport(TGenericReport& report, const std::string& trackText, const std::string& dateText,
                            const std::vector<std::string>& lines);

private:
    // Keeps the current event within 0..Count.
    void Clamp();
    TTimingEvents* Events() const;

    TTracks& m_tracks;
    const IEventReportSource& m_source;
    int32_t m_track = 0;
    int32_t m_current = 0;
};

} // namespace kv
