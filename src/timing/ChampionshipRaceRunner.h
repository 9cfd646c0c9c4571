#pragma once

#include <functional>
#include <optional>

#include "results/ChampionshipRaces.h"
#include "timing/RaceRunners.h"

// The race runners as the championships reach them: a championship race of
// a kind with a runner here runs with the race's track preselected, and
// reports back what the championship takes its result from (the session's
// standings of a simple race; the event a knock-out or club race stored on
// the chosen track).

namespace kv {

// Runs one club race on a set-up form made for it and freed after it (see
// RunClubRaceOn); true when the race was run and its event stored.
using TClubRaceOpener = std::function<bool(const TRaceRunnerContext&)>;

class TChampionshipRaceRunner final : public IChampionshipRaceRunner {
public:
    // `context` gives a fresh runner context for each race (its track to
    // preselect is set here), or none while no race can run. Club races run
    // only with an opener.
    explicit TChampionshipRaceRunner(std::function<std::optional<TRaceRunnerContext>()> context,
                                     TClubRaceOpener clubRace = {});

    bool CanRun(uint8_t kind) const override;
    TRaceRunOutcome Run(uint8_t kind, int32_t preselectedTrack) override;

private:
    std::function<std::optional<TRaceRunnerContext>()> m_context;
    TClubRaceOpener m_clubRace;
};

} // namespace kv
