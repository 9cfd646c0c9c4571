/*
 * Holds the lap-table viewer's state and actions on a TTracks collection: a chosen track and a
 * chosen shown table, each 0 for none, from which the enabled controls follow. Every change of
 * track or tables ends in Choose, which resets the choice to a valid position or 0. TLapTableSaver
 * offers up to kLapTableSavePairs unsaved shown tables as checkable pairs and stores the checked
 * ones. LapTableInfo turns one table into the info dialog's texts.
 */
#include "results/LapTableViewer.h"

#include <algorithm>

#include "core/DateText.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr const char* kUnusedPair = "---";
constexpr const char* kNoLapValue = "---";
constexpr int32_t kMsPerHour = 3600000;
constexpr int32_t kMsPerMinute = 60000;
constexpr int32_t kMinutesPerHour = 60;

bool AskYes(const char* key)
{
    // A Yes/No confirmation with a message from group LapTableDlg; only Yes counts as agreement.
    return ShowMessage(GMA().GetMessage("LapTableDlg", key), TMsgDlgType::Confirmation, MsgButtons::YesNo) ==
           ModalResult::Yes;
}

// "h:nn": hours unpadded, two-digit minutes.
std::string TimeOfDayText(int32_t ms)
{
    // E.g. 34500000 ms is 575 minutes, 35 past the hour, giving "9:35".
    const int32_t minutes = (ms / kMsPerMinute) % kMinutesPerHour;
    return IntToText(ms / kMsPerHour) + (minutes < 10 ? ":0" : ":") + IntToText(minutes);
}

std::string ModeText(uint8_t mode)
{
    // Unknown modes give an empty text.
    switch (mode) {
    case 0: return GMA().GetMessage("FastLapsDlg", "Practice");
    case 1: return GMA().GetMessage("ChampionshipsDlg", "SimpleRace");
    case 2: return GMA().GetMessage("ChampionshipsDlg", "EliminationRace");
    case 3: return GMA().GetMessage("ChampionshipsDlg", "Clubrace");
    default: return {};
    }
}

} // namespace

// --- Viewer ------------------------------------------------------------------

TLapTableViewer::TLapTableViewer(TTracks& tracks) : m_tracks(tracks) {}

void TLapTableViewer::ChooseTrack(int32_t track)
{
    // A track outside 1..Count becomes 0, so Tables returns null; the first shown table is then
    // chosen if there is one.
    m_track = track >= 1 && track <= m_tracks.Count() ? track : 0;
    Choose(1);
}

TLapTables* TLapTableViewer::Tables()
{
    return m_track ? &m_tracks.Items(m_track).LapTables : nullptr;
}

const TLapTables* TLapTableViewer::Tables() const
{
    return m_track ? &m_tracks.Items(m_track).LapTables : nullptr;
}

std::string TLapTableViewer::TrackName() const
{
    return m_track ? m_tracks.Items(m_track).Name : std::string();
}

void TLapTableViewer::Choose(int position)
{
    const TLapTables* t = Tables();
    // 0 when there is no track or the position is not a shown table.
    m_chosen = t && position >= 1 && position <= t->ShownCount() ? position : 0;
}

TLapTableList TLapTableViewer::Shown() const
{
    const TLapTables* t = Tables();
    return t ? ShownTables(*t) : TLapTableList{};
}

std::vector<std::string> TLapTableViewer::Captions() const
{
    std::vector<std::string> captions;
    if (const TLapTables* t = Tables())
        t->GetShownCaptions(captions);
    return captions;
}

std::vector<TColor> TLapTableViewer::Colours() const
{
    return LapTableColors(Shown());
}

TLapTableControls TLapTableViewer::Controls(TLapTablePage page) const
{
    TLapTableControls c;
    const TLapTables* t = Tables();
    // Legend depends on the page alone; every other control stays off without a track.
    c.Legend = page != TLapTablePage::Table;
    if (!t)
        return c;
    const bool chosen = m_chosen != 0;
    c.TableChoice = c.Remove = c.Info = c.Report = chosen;
    c.Save = chosen && t->HasUnsavedShown();
    // Adding needs room among the shown tables and at least one stored table.
    c.Add = t->ShownCount() < kMaxShownLapTables && t->StoredCount() > 0;
    c.Delete = t->StoredCount() > 0;
    return c;
}

bool TLapTableViewer::RemoveChosen()
{
    TLapTables* t = Tables();
    if (!t || m_chosen == 0)
        return false;
    // An unsaved table is removed only after the user confirms.
    if (!t->Shown(m_chosen).Saved && !AskYes("TableNotSaved"))
        return false;
    const int position = m_chosen;
    t->DeleteShown(position);
    // Keeps the same position, or the new last one; when none remain, Choose(0) leaves nothing
    // chosen.
    Choose(std::min(position, t->ShownCount()));
    return true;
}

void TLapTableViewer::ShowStored(const std::vector<int32_t>& stored)
{
    TLapTables* t = Tables();
    if (!t)
        return;
    for (int32_t index : stored) {
        // Stops once the shown limit is reached; the remaining indices are not shown.
        if (t->ShownCount() >= kMaxShownLapTables)
            break;
        t->ShowStored(index);
    }
    Choose(1);
}

int TLapTableViewer::DeleteStored(const std::vector<int32_t>& stored)
{
    TLapTables* t = Tables();
    if (!t)
        return 0;
    std::vector<int32_t> confirmed;
    for (int32_t index : stored) {
        t->Stored(index);   // refuses an index outside the stored tables before anything is asked
        if (AskYes("ReallyDeleteLapTable"))
            confirmed.push_back(index);
    }
    // Deleting from the highest index down keeps lower indices naming the same tables if a
    // deletion shifts the ones after it; unique stops one table being deleted twice.
    std::sort(confirmed.begin(), confirmed.end(), std::greater<>());
    confirmed.erase(std::unique(confirmed.begin(), confirmed.end()), confirmed.end());
    for (int32_t index : confirmed)
        t->DeleteStored(index);
    Choose(1);
    // The count of distinct confirmed deletions.
    return static_cast<int>(confirmed.size());
}

void TLapTableViewer::Close()
{
    if (TLapTables* t = Tables())
        t->ClearShown();
    m_chosen = 0;
}

// --- Save dialog -------------------------------------------------------------

void TLapTableSaver::Setup()
{
    size_t k = 0;
    // Unsaved shown tables fill the pairs in display order, enabled and checked, with their
    // position; the remaining pairs become disabled "---" pairs. Tables beyond the number of pairs
    // are not offered.
    for (int32_t i = 1; i <= m_tables.ShownCount() && k < m_pairs.size(); ++i) {
        const TLapTable& table = m_tables.Shown(i);
        if (table.Saved)
            continue;
        m_pairs[k++] = {true, true, i, table.GetCaption()};
    }
    for (; k < m_pairs.size(); ++k)
        m_pairs[k] = {false, false, 0, kUnusedPair};
}

void TLapTableSaver::SetChecked(int pair, bool checked)
{
    // pair is 1-based; a disabled pair ignores the change.
    if (pair < 1 || pair > kLapTableSavePairs)
        throw ERangeError("save pair");
    TLapTableSavePair& p = m_pairs[static_cast<size_t>(pair - 1)];
    if (p.Enabled)
        p.Checked = checked;
}

int TLapTableSaver::CheckedCount() const
{
    return static_cast<int>(
        std::count_if(m_pairs.begin(), m_pairs.end(), [](const TLapTableSavePair& p) { return p.Enabled && p.Checked; }));
}

bool TLapTableSaver::CanSave() const
{
    const int n = CheckedCount();
    // The store count after saving must stay below kMaxStoredLapTables.
    return n >= 1 && m_tables.StoredCount() + n < kMaxStoredLapTables;
}

void TLapTableSaver::Save()
{
    for (const TLapTableSavePair& p : m_pairs)
        if (p.Enabled && p.Checked)
            m_tables.StoreShown(p.Position);
    // Setup rebuilds the pairs from the shown tables' current Saved flags after storing.
    Setup();
}

// --- Info dialog -------------------------------------------------------------

TLapTableInfo LapTableInfo(const TLapTable& t)
{
    TLapTableInfo info;
    info.Date = DayNumberToDateText(t.Date);
    info.Time = TimeOfDayText(t.Time);
    info.Mode = ModeText(t.Mode);
    info.Saved = GMA().GetMessage("LapTableInfoDlg", t.Saved ? "Yes" : "No");
    info.Laps = IntToText(t.LapCount());
    const bool laps = t.LapCount() > 0;
    // A table without laps shows "---" for best, worst and average.
    info.BestLap = laps ? LapTimeToText(t.MinLap()) : kNoLapValue;
    info.WorstLap = laps ? LapTimeToText(t.MaxLap()) : kNoLapValue;
    info.AverageLap = laps ? LapTimeToText(t.AverageLap()) : kNoLapValue;
    info.Lane = IntToText(t.Lane);
    // The order matches LapTableInfoMaterialShown: driver, car, magnet, weight, voltage, tyre,
    // controller, gear.
    info.Material = {t.Driver, t.Car, t.Magnet, t.Weight, t.Voltage, t.Tyre, t.Controller, t.Gear};
    return info;
}

std::array<bool, 8> LapTableInfoMaterialShown()
{
    const TBasicDataUsage& u = BasicDataUsage();
    return {u.GetDriversUsed(), u.GetCarsUsed(),   u.GetMagnetsUsed(),     u.GetWeightsUsed(),
            u.GetVoltagesUsed(), u.GetTyresUsed(), u.GetControllersUsed(), u.GetGearsUsed()};
}

} // namespace kv
