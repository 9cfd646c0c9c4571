/*
 * Fills a TTimingSessionData from the plain set-up record that the forms build. The limit setters
 * turn a form's radio position and value into Limited, LimitIsTime and LimitValue, with minutes
 * stored as milliseconds. SetupSessionFromForm then applies the record by the session's Mode and
 * takes the lane lengths, lane count and track record from the chosen track. It starts each lane
 * afresh, looking up the lane's record with LaneSetupRecord.
 */
#include "timing/SessionSetup.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "model/FastLaps.h"
#include "model/LayoutMeasure.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr int32_t kMsPerMinute = 60000;

} // namespace

void TSessionSetupRecord::SetPracticeLimit(int32_t value, int radioPosition)
{
    // Position 0 means minutes, 1 means laps and 2 means no limit. For example, (5, 0) gives a
    // time limit of 300000 ms, and (12, 1) gives 12 laps.
    Limited = radioPosition != 2;
    LimitIsTime = radioPosition == 0;
    LimitValue = LimitIsTime ? CheckedMul(value, kMsPerMinute) : value;
}

bool EnoughLanesChecked(TLaneSetupMode mode, int checked)
{
    // The club race's equipment set-up may be confirmed with no lane checked. A knock-out race
    // needs 2 lanes and every other mode needs 1.
    if (mode == TLaneSetupMode::ClubRaceEquipment)
        return true;
    return checked >= (mode == TLaneSetupMode::KnockOutRace ? 2 : 1);
}

void TSessionSetupRecord::SetRaceLimit(int32_t value, int radioPosition)
{
    // Any non-zero radio position means laps. For example, (20, 1) gives a limit of 20 laps.
    Limited = true;
    LimitIsTime = radioPosition == 0;
    LimitValue = LimitIsTime ? CheckedMul(value, kMsPerMinute) : value;
}

int32_t LaneSetupRecord(const TFastLaps& fastLaps, uint8_t mode, int lane, const TMaterialSet& material)
{
    TFastLapExactFilter f;
    f.Type = kFastLapSingle;
    // Mode + 1 matches how StoreFastLaps writes the kind of its records.
    f.Mode = static_cast<uint8_t>(mode + 1);
    f.Material = material;
    f.Lane = static_cast<uint8_t>(lane);
    const int32_t found = fastLaps.FindNextExactFrom(0, f);
    // A search result of 0 means no match, and the lane record is then 0.
    return found == 0 ? 0 : fastLaps.Records(found).LapTime;
}

TLayoutLaneLengths MeasuredLaneLengths(TTracks& tracks, const TTrackSystems& catalogue)
{
    // The lambda keeps references, so tracks and catalogue must outlive the returned function.
    // Each call measures the layout again with the current global measure options.
    return [&tracks, &catalogue](int32_t trackIndex) {
        return MeasureLayout(tracks.Items(trackIndex).Layout, catalogue, MeasureOptionsOf(KVGlobals()))
            .Extent.LaneLengths;
    };
}

uint8_t SessionLaneCountOf(const TTrack& track, int32_t trackIndex)
{
    // Index 1 takes the track's own lane count; any higher index takes its layout's.
    return trackIndex > 1 ? track.Layout.Lanes : track.Lanes;
}

void SetupSessionFromForm(TTimingSessionData& session, const TSessionSetupRecord& record,
                          const TSessionSetupSources& sources)
{
    TTrack& track = sources.Tracks.Items(record.TrackIndex);   // checked before anything changes
    session.TrackIndex = record.TrackIndex;
    session.Track = &track;
    session.WindowLayout = record.WindowLayout;
    // A knock-out race is never limited, and a club race always runs to the complete distance. A
    // simple race takes the race end mode from the record. Any other mode takes the record's limit
    // as it stands.
    switch (session.Mode) {
    case kModeElimination:
        session.Limited = false;
        session.KOEndLaps = record.KOEndLaps;
        session.KOLapsBehind = record.KOLapsBehind;
        break;
    case kModeClubRace:
        session.Limited = true;
        session.LimitIsTime = record.LimitIsTime;
        session.LimitValue = record.LimitValue;
        session.RaceEndMode = kRaceEndCompleteDistance;
        break;
    case kModeSimpleRace:
        session.Limited = true;
        session.LimitIsTime = record.LimitIsTime;
        session.LimitValue = record.LimitValue;
        session.RaceEndMode = record.RaceEndMode;
        break;
    default:
        session.Limited = record.Limited;
        session.LimitIsTime = record.LimitIsTime;
        session.LimitValue = record.LimitValue;
        break;
    }
    // Kept because LimitValue can change while the session runs; the stored event reports this
    // starting value.
    session.InitialLimitValue = session.LimitValue;
    session.KOEndLapTarget = 0;
    session.KOEndedByLaps = false;

    const TLaneLengths lengths = LaneLengthsOfTrack(record.TrackIndex, sources.Settings.LaneLengths, [&] {
        // With no layout function, the layout lengths passed on are all zero.
        return sources.LaneLengths ? sources.LaneLengths(record.TrackIndex) : std::array<float, kSessionLaneCount>{};
    });
    for (int n = 1; n <= kSessionLaneCount; ++n)
        session.Lanes(n).LaneLength = lengths[static_cast<size_t>(n - 1)];
    session.LaneCount = SessionLaneCountOf(track, record.TrackIndex);
    session.SessionBestLap = 0;
    session.TrackRecord = track.FastLaps.GetBestLapTime();

    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = session.Lanes(n);
        const TSessionLaneSetup& setup = record.Lanes[static_cast<size_t>(n - 1)];
        lane.StartAfresh();
        // A lane checked in the set-up but beyond the track's lane count stays inactive and does
        // not run.
        lane.Active = setup.Valid && n <= session.LaneCount;
        lane.Running = lane.Active;
        lane.Material = setup.Material;
        lane.SetupRecord = LaneSetupRecord(track.FastLaps, session.Mode, n, setup.Material);
    }
    session.StartAtStartFinish = true;
    session.SignalBeforeStart = false;
}

TLaneFlagSet CompareLaneMaterials(const TTimingSessionData& session,
                                  const std::array<TSessionLaneSetup, kSessionLaneCount>& laneSetup)
{
    TLaneFlagSet changed{};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& lane = session.Lanes(n);
        // Inactive lanes always report false, whatever their materials.
        changed[static_cast<size_t>(n - 1)] =
            lane.Active && lane.Material != laneSetup[static_cast<size_t>(n - 1)].Material;
    }
    return changed;
}

} // namespace kv
