/*
 * Scripted race port, a message filter and race helpers for the session rig. Each IRaceUi call
 * records its name in `calls`, then takes the front of its own queue, falling back to a fixed
 * default when that queue is empty. RunHeat starts a new rig session, plays the heat's script of
 * passes and runs the real session engine; if the engine refuses the session, the scripted end is
 * ignored. ReadyAnswered installs itself as the message sink for its lifetime, answers the ready
 * question and forwards every other message.
 */
#include "RaceRig.h"

#include <algorithm>
#include <utility>

namespace kv::test {

void ScriptedRaceUi::SetMainWindowEnabled(bool enabled)
{
    mainEnabled = enabled;
    // Every call is logged, repeats included, so tests can check the exact sequence of enabling
    // and disabling.
    mainWindow.push_back(enabled);
}

TWizardAnswer ScriptedRaceUi::SimpleRaceWizard(TSimpleRaceSetupValues& values, TLaneSetupValues& lanes)
{
    calls.push_back("Wizard");
    if (wizards.empty())
        return TWizardAnswer::NotShown;
    const Wizard next = wizards.front();
    wizards.pop_front();
    // Only a Done answer copies the scripted set-up and lanes; any other answer leaves the
    // caller's values untouched.
    if (next.answer == TWizardAnswer::Done) {
        values = next.setup;
        lanes = next.lanes;
    }
    return next.answer;
}

bool ScriptedRaceUi::SimpleRaceSetup(int32_t preselectTrack, TSimpleRaceSetupValues& values)
{
    calls.push_back("SimpleSetup");
    preselected.push_back(preselectTrack);
    if (simpleSetups.empty())
        return false;
    const std::optional<TSimpleRaceSetupValues> next = simpleSetups.front();
    simpleSetups.pop_front();
    // An empty optional in the queue acts as Cancel: it returns false and leaves `values` as it
    // was.
    if (next)
        values = *next;
    return next.has_value();
}

bool ScriptedRaceUi::KORaceSetup(int32_t preselectTrack, TKORaceSetupValues& values)
{
    calls.push_back("KOSetup");
    preselected.push_back(preselectTrack);
    if (koSetups.empty())
        return false;
    const std::optional<TKORaceSetupValues> next = koSetups.front();
    koSetups.pop_front();
    if (next)
        values = *next;
    return next.has_value();
}

bool ScriptedRaceUi::LaneSetup(int tag, TLaneSetupValues& lanes)
{
    calls.push_back("LaneSetup" + std::to_string(tag));
    if (laneSetups.empty()) {
        // Without a script, lanes 1..laneCount become valid, and the first two Material entries of
        // each are set to the lane number. Lane 2, for example, gets {2, 2, 0, 0, 0, 0, 0, 0}.
        for (int n = 1; n <= laneCount; ++n) {
            TSessionLaneSetup& lane = lanes[static_cast<size_t>(n - 1)];
            lane.Valid = true;
            lane.Material = {static_cast<uint8_t>(n), static_cast<uint8_t>(n), 0, 0, 0, 0, 0, 0};
        }
        return true;
    }
    const std::optional<TLaneSetupValues> next = laneSetups.front();
    laneSetups.pop_front();
    if (next)
        lanes = *next;
    return next.has_value();
}

THeatEnd ScriptedRaceUi::RunHeat()
{
    calls.push_back("Heat");
    Heat heat;
    // With no scripted heat, a default one is used: it has no passes and ends with Close.
    if (!heats.empty()) {
        heat = std::move(heats.front());
        heats.pop_front();
    }
    // A new session is begun before the script runs, because the script's passes are timed from
    // the heat's start.
    m_rig.NextSession();
    if (heat.script)
        heat.script(m_rig);
    // A refused session returns Refused whatever end was scripted.
    if (!m_rig.engine.RunTimingSession())
        return THeatEnd::Refused;
    return heat.end;
}

TKOResultChoice ScriptedRaceUi::KOResult(const TKOResultView& view)
{
    calls.push_back("KOResult");
    koShown.push_back(view);
    if (koChoices.empty())
        return TKOResultChoice::Continue;
    const TKOResultChoice c = koChoices.front();
    koChoices.pop_front();
    return c;
}

TClubResultChoice ScriptedRaceUi::ClubResult(const TClubResultView& view)
{
    calls.push_back("ClubResult");
    if (clubChoices.empty())
        return TClubResultChoice::Continue;
    const TClubResultChoice c = clubChoices.front();
    clubChoices.pop_front();
    return c;
}

int ScriptedRaceUi::Count(const std::string& call) const
{
    // Names are matched exactly, so "LaneSetup" does not count "LaneSetup11".
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

ReadyAnswered::ReadyAnswered(IMessageSink& next) : m_next(next), m_prev(&MessageSink())
{
    SetMessageSink(this);
}

ReadyAnswered::~ReadyAnswered()
{
    SetMessageSink(m_prev);
}

int ReadyAnswered::ShowMessage(const MessageRequest& request)
{
    // Only a message whose full text equals the translated ready question is answered here.
    if (request.text == GMA().GetMessage("TimingSessionDialog", "Ready?")) {
        ++readies;
        return ModalResult::OK;
    }
    return m_next.ShowMessage(request);
}

RaceRig::RaceRig()
{
    lights.waits = {0};
}

TRaceRunnerContext RaceRig::Context()
{
    // preselect is handed over as the runner's track to preselect.
    return TRaceRunnerContext{raceUi, session, tracks, settings, master, time.base, {}, preselect};
}

ScriptedRaceUi::Heat TwoLaneHeat(int winner, int other, THeatEnd end)
{
    return {[winner, other](SessionRig& rig) {
                // The winner's 20 laps of 4000 start at 100, and the other's 20 laps of 4500 start
                // at 200. The winner is therefore ahead after every lap.
                rig.Laps(winner, 100, std::vector<int32_t>(20, 4000));
                rig.Laps(other, 200, std::vector<int32_t>(20, 4500));
            },
            end};
}

} // namespace kv::test
