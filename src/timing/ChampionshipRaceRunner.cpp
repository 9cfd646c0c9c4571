/*
 * Dispatches one championship race to the simple, knock-out or club runner on a fresh context with
 * the track preselected. After a completed race it reports the chosen track index, plus either the
 * simple race's session standings or the event that a knock-out or club race left stored on its
 * track. A missing context, an unsupported kind or a race that did not run each return an outcome
 * whose Ran is false.
 */
#include "timing/ChampionshipRaceRunner.h"

#include <utility>

#include "model/Tracks.h"
#include "results/Championships.h"
#include "timing/SessionResults.h"

namespace kv {

TChampionshipRaceRunner::TChampionshipRaceRunner(std::function<std::optional<TRaceRunnerContext>()> context,
                                                 TClubRaceOpener clubRace)
    : m_context(std::move(context)), m_clubRace(std::move(clubRace))
{
}

bool TChampionshipRaceRunner::CanRun(uint8_t kind) const
{
    return kind == kRaceKindSimple || kind == kRaceKindElimination || (kind == kRaceKindClub && m_clubRace);
}

TRaceRunOutcome TChampionshipRaceRunner::Run(uint8_t kind, int32_t preselectedTrack)
{
    TRaceRunOutcome outcome;
    if (!CanRun(kind))
        return outcome;
    std::optional<TRaceRunnerContext> made = m_context();
    if (!made)
        return outcome;
    TRaceRunnerContext& context = *made;
    context.PreselectTrack = preselectedTrack;
    // Cleared before the race, so only an event number set during this run is picked up below.
    context.Session.StoredEvent = 0;
    if (kind == kRaceKindSimple)
        outcome.Ran = RunSimpleRace(context);
    else if (kind == kRaceKindElimination)
        outcome.Ran = RunKORace(context);
    else
        outcome.Ran = m_clubRace(context);
    if (!outcome.Ran)
        return outcome;
    outcome.TrackIndex = context.Session.TrackIndex;
    if (kind == kRaceKindSimple) {
        outcome.Session = SessionStandingsOf(context.Session);
    } else if (const TTrack* track = context.Session.Track;
               track && context.Session.StoredEvent >= 1 && context.Session.StoredEvent <= track->Events.Count()) {
        outcome.Event = track->Events.Items(context.Session.StoredEvent);
    }
    return outcome;
}

} // namespace kv
