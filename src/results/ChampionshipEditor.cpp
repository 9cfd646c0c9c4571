/*
 * Carries out the championships dialog's actions on the championship list, with the track list and
 * the time base as inputs, and provides a free function that parses typed points into a
 * championship's table. The editor keeps a 1-based current championship and current race. Each
 * action finds its target through CurrentChampionship or RaceRecord, which return null for an
 * index out of range, so an action with no valid target does nothing. Actions that add, delete or
 * merge reset the current race through LastRaceCurrent. Refusals and yes/no questions go through
 * ShowMessage with texts from the "ChampionshipsDlg" group. The bool actions return false before
 * changing anything.
 */
#include "results/ChampionshipEditor.h"

#include <algorithm>
#include <numeric>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "masterdata/MasterRecords.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr const char* kGroup = "ChampionshipsDlg";

std::string Text(const char* key)
{
    return GMA().GetMessage(kGroup, key);
}

void Refuse(const std::string& text)
{
    ShowMessage(text, TMsgDlgType::Error, MsgButtons::OK);
}

bool Confirmed(const char* key, TMsgDlgType kind)
{
    return ShowMessage(Text(key), kind, MsgButtons::YesNo) == ModalResult::Yes;
}

std::string_view Trimmed(std::string_view text)
{
    // Only the space character is trimmed, not tabs, and an empty or all-space text gives an empty
    // view. Example: in "  12 " the first non-space is at 2 and the last at 3, so the length is 3
    // - 2 + 1 = 2 and the result is "12".
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<uint8_t> ParsePlacePoints(std::string_view text)
{
    const std::optional<int64_t> v = ParseInt(Trimmed(text));
    // Negative values and values above kMaxPlacePoints are refused before the narrowing cast, so
    // the uint8_t never wraps.
    if (!v || *v < 0 || *v > kMaxPlacePoints)
        return std::nullopt;
    return static_cast<uint8_t>(*v);
}

std::vector<std::string> UpdatePoints(TChampionship& championship, const TPointsInput& input)
{
    // With a completed race the table is locked: nothing is stored and no message key is returned.
    if (championship.AnyRaceCompleted())
        return {};
    std::vector<std::string> keys;
    bool invalid = false;
    // A valid fastest-lap value is stored at once, even if the place points are refused further
    // down.
    if (const auto fastest = ParsePlacePoints(input.FastestLap))
        championship.FastestLapPoints = *fastest;
    else
        invalid = true;
    // The places are parsed into a zeroed copy, so an invalid place counts as 0 and the
    // championship's table stays untouched until the checks pass.
    TPlacePoints work{};
    for (size_t k = 0; k < work.size(); ++k) {
        if (const auto p = ParsePlacePoints(input.Places[k]))
            work[k] = *p;
        else
            invalid = true;
    }
    if (invalid)
        keys.push_back("InvalidPoints");
    bool refused = false;
    // accumulate starts from the int 0, so the sum is an int and does not wrap at 255.
    if (std::accumulate(work.begin(), work.end(), 0) == 0) {
        keys.push_back("NoPoints");
        refused = true;
    }
    // Equal neighbours pass and only a rise refuses. Example: 10, 8, 8, 6 passes, while 10, 8, 9
    // adds "PointOrder" once, because the loop stops at the first rise.
    for (size_t k = 1; k < work.size(); ++k)
        if (work[k] > work[k - 1]) {
            keys.push_back("PointOrder");
            refused = true;
            break;
        }
    // "InvalidPoints" alone does not refuse: the valid places are stored and each bad one is
    // stored as 0.
    if (!refused)
        championship.Points = work;
    return keys;
}

TChampionshipEditor::TChampionshipEditor(TChampionships& championships, const TTracks& tracks,
                                         const TTimeBase& time, IChampionshipRaceRunner* runner)
    : m_list(championships), m_tracks(tracks), m_time(time), m_runner(runner)
{
}

TChampionship* TChampionshipEditor::CurrentChampionship()
{
    // m_current of 0, or an index left past the end, yields null instead of an out-of-range
    // access.
    return m_current >= 1 && m_current <= m_list.Count() ? &m_list.Items(m_current) : nullptr;
}

const TChampionship* TChampionshipEditor::CurrentChampionship() const
{
    // The const overload reuses the non-const lookup, which only reads.
    return const_cast<TChampionshipEditor*>(this)->CurrentChampionship();
}

TChampionshipRace* TChampionshipEditor::RaceRecord()
{
    TChampionship* c = CurrentChampionship();
    return c && m_race >= 1 && m_race <= c->RaceCount() ? &c->Races(m_race) : nullptr;
}

const TChampionshipRace* TChampionshipEditor::CurrentRaceRecord() const
{
    return const_cast<TChampionshipEditor*>(this)->RaceRecord();
}

void TChampionshipEditor::LastRaceCurrent()
{
    const TChampionship* c = CurrentChampionship();
    // The last race becomes current: 0 when no championship is current or it has no races.
    m_race = c ? c->RaceCount() : 0;
}

void TChampionshipEditor::Open()
{
    // An empty list gives 0, so no championship is current.
    m_current = m_list.Count();
    LastRaceCurrent();
}

void TChampionshipEditor::ChooseChampionship(int index)
{
    // Unlike the action methods, which return false, a bad index here throws ERangeError.
    if (index < 1 || index > m_list.Count())
        throw ERangeError("championship " + IntToText(index));
    m_current = index;
    LastRaceCurrent();
}

void TChampionshipEditor::ChooseRace(int index)
{
    const TChampionship* c = CurrentChampionship();
    if (!c || index < 1 || index > c->RaceCount())
        throw ERangeError("championship race " + IntToText(index));
    m_race = index;
}

std::vector<int> TChampionshipEditor::MergeSources() const
{
    std::vector<int> sources;
    for (int i = 1; i <= m_list.Count(); ++i)
        if (i != m_current)
            sources.push_back(i);
    return sources;
}

bool TChampionshipEditor::PointsEditable() const
{
    const TChampionship* c = CurrentChampionship();
    return c && !c->AnyRaceCompleted();
}

bool TChampionshipEditor::NewChampionship(std::string_view name)
{
    // Emptiness and duplicates are checked on the text as FieldText stores it, so the checks see
    // the stored form.
    const std::string stored = FieldText(name, kChampionshipNameCapacity);
    if (stored.empty()) {
        Refuse(Text("NoName"));
        return false;
    }
    if (m_list.NameExistsElsewhere(stored, 0)) {
        Refuse(Text("ChampionshipExists"));
        return false;
    }
    if (!m_list.Add(stored)) {
        Refuse(Text("TooManyChampionships"));
        return false;
    }
    // The added championship is the last one, so choosing Count makes it current.
    ChooseChampionship(m_list.Count());
    return true;
}

bool TChampionshipEditor::RenameChampionship(std::string_view name)
{
    TChampionship* c = CurrentChampionship();
    if (!c)
        return false;
    const std::string stored = FieldText(name, kChampionshipNameCapacity);
    if (stored.empty()) {
        Refuse(Text("NoName"));
        return false;
    }
    // The current index is passed so that a championship may keep its own name.
    if (m_list.NameExistsElsewhere(stored, m_current)) {
        Refuse(Text("ChampionshipExists"));
        return false;
    }
    c->Name = stored;
    return true;
}

bool TChampionshipEditor::DeleteChampionship()
{
    if (!CurrentChampionship() || !Confirmed("DeleteChampionship", TMsgDlgType::Confirmation))
        return false;
    m_list.Delete(m_current);
    // After the delete, the same index holds the next championship. Deleting 3 of 3 gives min(3,
    // 2) = 2, and emptying the list gives 0.
    m_current = std::min(m_current, m_list.Count());
    LastRaceCurrent();
    return true;
}

bool TChampionshipEditor::SetPresetPoints(const TPlacePoints& points)
{
    // PointsEditable also proves that a championship is current, so c is not null below.
    if (!PointsEditable())
        return false;
    TChampionship* c = CurrentChampionship();
    c->Points = points;
    // A preset clears the fastest-lap points.
    c->FastestLapPoints = 0;
    return true;
}

void TChampionshipEditor::UpdatePoints(const TPointsInput& input)
{
    if (TChampionship* c = CurrentChampionship())
        for (const std::string& key : kv::UpdatePoints(*c, input))
            Refuse(Text(key.c_str()));
}

bool TChampionshipEditor::NewRace(const TRaceInput& input)
{
    TChampionship* c = CurrentChampionship();
    if (!c || !IsRaceKind(input.Kind))
        return false;
    if (c->RaceCount() >= kMaxChampionshipRaces) {
        // The first of the group's two "NoMoreRaces": no more races may be added.
        Refuse(Text("NoMoreRaces"));
        return false;
    }
    const bool hasTrack = input.TrackIndex >= 1 && input.TrackIndex <= m_tracks.Count();
    // An out-of-range track index stores the message text "Default" as the track name.
    const std::string track = hasTrack ? m_tracks.Items(input.TrackIndex).Name : Text("Default");
    c->AddRace(input.Name, input.Date, track, input.Kind);
    // The new race is the last one, so it becomes current.
    m_race = c->RaceCount();
    return true;
}

bool TChampionshipEditor::UpdateRace(const TRaceInput& input)
{
    TChampionshipRace* race = RaceRecord();
    if (!race || !IsRaceKind(input.Kind))
        return false;
    // A completed race keeps its set-up; the box has only an OK button.
    if (race->IsCompleted()) {
        ShowMessage(Text("RaceRunParameters"), TMsgDlgType::Confirmation, MsgButtons::OK);
        return false;
    }
    race->Name = FieldText(input.Name, kRaceNameCapacity);
    // With no track chosen (the race's track is gone) the race keeps its track.
    if (input.TrackIndex >= 1 && input.TrackIndex <= m_tracks.Count())
        race->TrackName = FieldText(m_tracks.Items(input.TrackIndex).Name, kRaceTrackNameCapacity);
    race->Kind = input.Kind;
    race->Date = input.Date;
    return true;
}

bool TChampionshipEditor::DeleteRace()
{
    const TChampionshipRace* race = RaceRecord();
    if (!race)
        return false;
    // A completed race is asked about with a warning and a different text from an uncompleted one.
    const bool asked = race->IsCompleted() ? Confirmed("RaceRun", TMsgDlgType::Warning)
                                           : Confirmed("DeleteRace", TMsgDlgType::Confirmation);
    if (!asked)
        return false;
    TChampionship* c = CurrentChampionship();
    c->DeleteRace(m_race);
    // As with championships, the following race takes the index and deleting the last race steps
    // back by one.
    m_race = std::min(m_race, c->RaceCount());
    return true;
}

bool TChampionshipEditor::AnnulRace()
{
    TChampionshipRace* race = RaceRecord();
    // Only a completed race can be annulled, and only after the warning is confirmed.
    if (!race || !race->IsCompleted() || !Confirmed("RaceRunAnnull", TMsgDlgType::Warning))
        return false;
    race->ClearResult();
    return true;
}

TRaceRunResult TChampionshipEditor::RunRace()
{
    TChampionship* c = CurrentChampionship();
    if (!c || !RaceRecord())
        return TRaceRunResult::NotRun;
    // The race is dated with today's day number from the time base. RaceRecord has already checked
    // m_race.
    return RunChampionshipRace(*c, m_race, m_tracks, m_runner, TodayRaceDate(m_time), DriverName);
}

TRaceRunResult TChampionshipEditor::RunNextRace()
{
    const TChampionship* c = CurrentChampionship();
    if (!c)
        return TRaceRunResult::NotRun;
    // FirstUncompletedRace returns 0 when every race is completed.
    const int next = c->FirstUncompletedRace();
    if (next == 0) {
        // The group holds two "NoMoreRaces" texts; this one is the second.
        Refuse(GMA().GetSecondMessage(kGroup, "NoMoreRaces"));
        return TRaceRunResult::AllCompleted;
    }
    // The found race stays current even when the run takes nothing.
    m_race = next;
    return RunRace();
}

std::vector<std::string> TChampionshipEditor::CurrentRaceResult() const
{
    const TChampionshipRace* race = CurrentRaceRecord();
    return race ? RaceResultLines(*race) : std::vector<std::string>{};
}

bool TChampionshipEditor::CleanUp()
{
    if (!CurrentChampionship() || !Confirmed("ReallyCleanUp", TMsgDlgType::Confirmation))
        return false;
    // Cleaning up can remove the current race, so the last remaining race becomes current.
    m_list.DeleteUncompletedRaces(m_current);
    LastRaceCurrent();
    return true;
}

bool TChampionshipEditor::Merge(int source)
{
    TChampionship* target = CurrentChampionship();
    if (!target || source < 1 || source > m_list.Count() || source == m_current)
        return false;
    const TChampionship& from = m_list.Items(source);
    // Completed races cannot be cleaned away, so their combined count alone decides whether the
    // merge can fit at all.
    if (target->CompletedRaceCount() + from.CompletedRaceCount() > kMaxChampionshipRaces) {
        Refuse(Text("MergeChampionshipsImpossible"));
        return false;
    }
    // Only uncompleted races push the total over the limit here, so both championships drop them
    // once the user agrees.
    if (target->RaceCount() + from.RaceCount() > kMaxChampionshipRaces) {
        if (!Confirmed("ReallyMergeChampionshipsCleanUp", TMsgDlgType::Confirmation))
            return false;
        m_list.DeleteUncompletedRaces(m_current);
        m_list.DeleteUncompletedRaces(source);
    } else if (!Confirmed("ReallyMergeChampionships", TMsgDlgType::Confirmation)) {
        return false;
    }
    // m_current takes the index that Merge returns instead of keeping the old one.
    m_current = m_list.Merge(m_current, source);
    LastRaceCurrent();
    return true;
}

} // namespace kv
