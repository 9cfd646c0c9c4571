#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SessionRig.h"
#include "timing/RaceRunners.h"
#include "timing/RaceUi.h"

// Whole races on the session rig: the race port answers from scripts, and
// every heat runs the real session engine on the scripted box.

namespace kv::test {

class ScriptedRaceUi : public IRaceUi {
public:
    explicit ScriptedRaceUi(SessionRig& rig) : m_rig(rig) {}

    struct Heat {
        std::function<void(SessionRig&)> script;   // passes of the heat, from its start
        THeatEnd end = THeatEnd::Close;             // how its window is left
    };

    // Scripts, used in order. A set-up without a script answers Cancel; the
    // lane set-up without one makes lanes 1..laneCount valid with driver n
    // and car n; a result dialog without one answers Continue.
    std::deque<std::optional<TSimpleRaceSetupValues>> simpleSetups;
    std::deque<std::optional<TKORaceSetupValues>> koSetups;
    std::deque<std::optional<TLaneSetupValues>> laneSetups;
    std::deque<Heat> heats;
    std::deque<TKOResultChoice> koChoices;
    std::deque<TClubResultChoice> clubChoices;
    // The timing wizard: answers in order, NotShown when they run out; Done
    // gives the set-up and lanes scripted with it.
    struct Wizard {
        TWizardAnswer answer = TWizardAnswer::NotShown;
        TSimpleRaceSetupValues setup;
        TLaneSetupValues lanes{};
    };
    std::deque<Wizard> wizards;
    int laneCount = 2;

    // What was shown, in order: "Wizard", "SimpleSetup", "KOSetup", "LaneSetup11",
    // "Heat", "KOResult", ...
    std::vector<std::string> calls;
    std::vector<int32_t> preselected;
    std::vector<TKOResultView> koShown;
    std::vector<bool> mainWindow;   // every change of the main window's state
    bool mainEnabled = true;

    void SetMainWindowEnabled(bool enabled) override;
    TWizardAnswer SimpleRaceWizard(TSimpleRaceSetupValues& values, TLaneSetupValues& lanes) override;
    bool SimpleRaceSetup(int32_t preselectTrack, TSimpleRaceSetupValues& values) override;
    bool KORaceSetup(int32_t preselectTrack, TKORaceSetupValues& values) override;
    bool LaneSetup(int tag, TLaneSetupValues& lanes) override;
    THeatEnd RunHeat() override;
    TKOResultChoice KOResult(const TKOResultView& view) override;
    TClubResultChoice ClubResult(const TClubResultView& view) override;
    void Fractions(TFractionRows& rows) override { calls.push_back("Fractions"); }
    void EndFractions(TEndFractionRows& rows) override { calls.push_back("EndFractions"); }

    int Count(const std::string& call) const;

private:
    SessionRig& m_rig;
};

// Answers the session's "Ready ?" itself, so that scripted answers go to
// the runners' questions; everything else reaches the scripted responder.
class ReadyAnswered final : public IMessageSink {
public:
    explicit ReadyAnswered(IMessageSink& next);
    ~ReadyAnswered() override;
    int ShowMessage(const MessageRequest& request) override;
    void ShowPlainError(const std::string& text) override { m_next.ShowPlainError(text); }
    int readies = 0;

private:
    IMessageSink& m_next;
    IMessageSink* m_prev;
};

// A rig with its race port and the runner's context on the rig's lists.
class RaceRig : public SessionRig {
public:
    RaceRig();
    TRaceRunnerContext Context();

    ReadyAnswered ready{ui};
    ScriptedRaceUi raceUi{*this};
    int32_t preselect = 1;
};

// A heat of two lanes in which `winner` leads from the start and the other
// lane follows at a slower pace; with end laps it ends by them.
ScriptedRaceUi::Heat TwoLaneHeat(int winner, int other, THeatEnd end = THeatEnd::Close);

} // namespace kv::test
