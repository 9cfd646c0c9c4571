/*
 * Drives the stored-results viewer over the events of one track in the track list. Events finds
 * the chosen track's events, and every move of the current event ends in Clamp, which keeps it
 * within 0..Count. Report lines come from the current event at the track's scale, with driver and
 * car names from the given source. Each delete asks through the message box before it touches any
 * events.
 */
#include "results/TimingResultViewer.h"

#include <algorithm>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"

namespace kv {

namespace {

template <class TList>
std::string EntryText(const TList& list, int index)
{
    // An index from 0 to Count is used as it is; any other index falls back to entry 0. For
    // example, index 7 of a list with 5 entries gives the text of Items(0).
    return list.Items(index >= 0 && index <= list.Count() ? index : 0).DisplayText();
}

bool Ask(const char* key)
{
    return ShowMessage(GMA().GetMessage("TimingResultViewerDlg", key), TMsgDlgType::Confirmation,
                       MsgButtons::YesNo) == ModalResult::Yes;
}

} // namespace

std::string TMasterDataEventSource::DriverText(int index) const
{
    return EntryText(Drivers(), index);
}

std::string TMasterDataEventSource::CarText(int index) const
{
    return EntryText(Cars(), index);
}

TTimingResultViewer::TTimingResultViewer(TTracks& tracks, const IEventReportSource& source)
    : m_tracks(tracks), m_source(source)
{
}

TTimingEvents* TTimingResultViewer::Events() const
{
    // Tracks are 1-based. A track of 0, or one beyond the list, has no events, so Count is 0 and
    // nothing can be shown or deleted.
    if (m_track < 1 || m_track > m_tracks.Count())
        return nullptr;
    return &m_tracks.Items(m_track).Events;
}

int32_t TTimingResultViewer::Count() const
{
    const TTimingEvents* events = Events();
    return events ? events->Count() : 0;
}

void TTimingResultViewer::Open(int32_t track)
{
    // ChooseTrack sets the current event to the track's count, so the viewer opens on the last
    // event.
    ChooseTrack(track >= 1 && track <= m_tracks.Count() ? track : 1);
}

void TTimingResultViewer::ChooseTrack(int32_t track)
{
    m_track = track;
    m_current = Count();
    Clamp();
}

void TTimingResultViewer::First()
{
    m_current = 1;
    Clamp();
}

void TTimingResultViewer::Prev()
{
    // Going back from event 1 gives 0 (none) rather than stopping at 1, because Clamp only keeps
    // the value within 0..Count.
    m_current -= 1;
    Clamp();
}

void TTimingResultViewer::Next()
{
    m_current += 1;
    Clamp();
}

void TTimingResultViewer::Last()
{
    m_current = Count();
    Clamp();
}

void TTimingResultViewer::ChooseDate(int row)
{
    // Rows are 0-based and events 1-based, so row 2 chooses event 3.
    m_current = row + 1;
    Clamp();
}

void TTimingResultViewer::Clamp()
{
    // With no events (Count 0), the current event is always 0.
    m_current = std::clamp(m_current, 0, Count());
}

std::string TTimingResultViewer::EntryText() const
{
    const TGMA& g = GMA();
    return g.GetMessage("TimingResultViewerDlg", "Entry") + " " + std::to_string(m_current) + " " +
           g.GetMessage("ListView", "of") + " " + std::to_string(Count());
}

std::vector<std::string> TTimingResultViewer::DateTexts() const
{
    std::vector<std::string> texts;
    if (const TTimingEvents* events = Events())
        events->GetDateTexts(texts);
    return texts;
}

std::vector<std::string> TTimingResultViewer::ReportLines() const
{
    std::vector<std::string> lines;
    // Every change of m_current ends in Clamp, so a current event of 1 or more means the track has
    // that many events or more.
    if (HasEvent())
        Events()->Items(m_current).BuildReport(lines, m_tracks.GetScale(m_track), m_source);
    return lines;
}

bool TTimingResultViewer::Delete(int scope)
{
    switch (scope) {
    // After the delete, Clamp pulls the current event back when it was the last one: deleting
    // event 5 of 5 leaves event 4 current.
    case EventDeleteScope::Current:
        if (!HasEvent() || !Ask("DelCurRec"))
            return false;
        Events()->Delete(m_current);
        break;
    case EventDeleteScope::Track:
        // This case needs the track to exist, even when its list is already empty.
        if (!Events() || !Ask("DelAllRecs"))
            return false;
        Events()->Clear();
        break;
    case EventDeleteScope::AllTracks:
        // This case asks even when no track is chosen, then clears the events of every track.
        if (!Ask("DelAllRecsOnAllTracks"))
            return false;
        for (int32_t i = 1; i <= m_tracks.Count(); ++i)
            m_tracks.Items(i).Events.Clear();
        break;
    // Any other modal result, such as a cancel, changes nothing and returns false.
    default: return false;
    }
    Clamp();
    return true;
}

void TTimingResultViewer::BuildReport(TGenericReport& report, const std::string& trackText,
                                      const std::string& dateText, const std::vector<std::string>& lines)
{
    report.AddHeaderLine(trackText + " " + dateText, ReportStyle::Bold);
    // An empty bold header line separates the track and date from the report lines, which carry no
    // style.
    report.AddHeaderLine("", ReportStyle::Bold);
    for (const std::string& line : lines)
        report.AddHeaderLine(line, 0);
}

} // namespace kv
