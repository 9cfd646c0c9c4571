#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RaceRig.h"
#include "timing/ClubRaceRunner.h"

// Whole club races on the race rig: the set-up form scripted on top of the
// scripted race port.

namespace kv::test {

// The club race's forms on top of the scripted race port: the set-up form
// answers with the next run not done (or a scripted one), the heat's lane
// set-up keeps what the runner chose unless scripted, and the fraction and
// end-fraction dialogs record what they were shown and may change it.
class ScriptedClubRaceUi final : public ScriptedRaceUi, public IClubRaceSetupForm {
public:
    ScriptedClubRaceUi(SessionRig& rig, TClubRaceSetup& setup, TClubRaceRunChoice& choice)
        : ScriptedRaceUi(rig), m_setup(setup), m_choice(choice)
    {
    }

    bool ClubRaceSetup(bool init) override
    {
        calls.push_back(init ? "ClubSetupInit" : "ClubSetup");
        if (init && onInit)
            onInit(m_setup);
        if (!setupAnswers.empty()) {
            const int32_t run = setupAnswers.front();
            setupAnswers.pop_front();
            if (run < 0)
                return false;
            m_choice.Run = run;
            return true;
        }
        m_choice.Run = m_setup.Plan.FirstRunNotDone();
        return true;
    }
    void HideSetupPages() override { calls.push_back("HidePages"); }
    void RefillHeats() override { calls.push_back("RefillHeats"); }
    void RestoreLaneSetupRows() override { calls.push_back("RestoreRows"); }
    void SetPreselectTrack(int32_t tag) override { preselected.push_back(tag); }
    TClubRaceSetup& Setup() override { return m_setup; }
    TClubRaceRunChoice& Choice() override { return m_choice; }
    std::string DriverName(uint8_t driver) const override { return driverName(driver); }
    void ResetHeatsView() override { calls.push_back("ResetHeats"); }

    bool LaneSetup(int tag, TLaneSetupValues& lanes) override
    {
        calls.push_back("LaneSetup" + std::to_string(tag));
        heatLanes.push_back(lanes);
        if (clubLaneAnswers.empty())
            return true;
        const bool ok = clubLaneAnswers.front();
        clubLaneAnswers.pop_front();
        return ok;
    }
    TClubResultChoice ClubResult(const TClubResultView& view) override
    {
        clubShown.push_back(view);
        return ScriptedRaceUi::ClubResult(view);
    }
    void Fractions(TFractionRows& rows) override
    {
        calls.push_back("Fractions");
        fractionsShown.push_back(rows);
    }
    void EndFractions(TEndFractionRows& rows) override
    {
        calls.push_back("EndFractions");
        endFractionsShown.push_back(rows);
        if (!endValues.empty())
            rows.Values = endValues;
    }

    std::deque<int32_t> setupAnswers;   // run to drive, or -1 for Close
    std::deque<bool> clubLaneAnswers;   // false: the heat's lane set-up cancelled
    std::vector<TLaneSetupValues> heatLanes;
    std::vector<TClubResultView> clubShown;
    std::vector<TFractionRows> fractionsShown;
    std::vector<TEndFractionRows> endFractionsShown;
    std::vector<double> endValues;
    std::function<std::string(uint8_t)> driverName;
    std::function<void(TClubRaceSetup&)> onInit;   // the user's choices in the first showing

private:
    TClubRaceSetup& m_setup;
    TClubRaceRunChoice& m_choice;
};

// Draws 0, 1, 2, ... from `next`: set it to 0 before a build and heat 1
// takes the participants in list order.
inline TClubRaceDraw Counting(std::shared_ptr<int32_t> next)
{
    return [next](int32_t range) { return (*next)++ % range; };
}

class ClubRig : public RaceRig {
public:
    explicit ClubRig(int participants, int trackLanes = 2)
    {
        settings.UseStandardTrack = true;
        settings.TimerInterval = 5;
        Track().Lanes = static_cast<uint8_t>(trackLanes);
        setup.SetTrackLaneCount(trackLanes);
        for (int lane = trackLanes + 1; lane <= kSessionLaneCount; ++lane)
            setup.SetLaneChecked(lane, false);
        for (int d = 1; d <= participants; ++d) {
            setup.SetEquipment(static_cast<uint8_t>(d), {static_cast<uint8_t>(d), 1, 1, 3, 1, 2, 1});
            setup.SetParticipant(static_cast<uint8_t>(d), true);
        }
        Redraw();
        clubUi.driverName = [this](uint8_t d) { return Name(d); };
        choice.TrackName = "Home";
        choice.LayoutName = "Club layout";
    }

    // The race port and the lists with the scripted club forms.
    TRaceRunnerContext Race()
    {
        return TRaceRunnerContext{clubUi, session, tracks, settings, master, time.base, {}, preselect};
    }
    TClubRaceContext Club()
    {
        m_race = std::make_unique<TRaceRunnerContext>(Race());
        return TClubRaceContext{*m_race, clubUi, setup, choice,
                                [this](uint8_t d) { return master.Drivers().Items(d).Name; }};
    }
    bool Run() { return RunClubRace(Club()); }
    void LapRace(int32_t laps)
    {
        choice.TimeLimited = false;
        choice.Duration = laps;
    }
    void TimeRace(int32_t minutes, bool alwaysStartAtStartFinish)
    {
        choice.TimeLimited = true;
        choice.Duration = minutes;
        choice.AlwaysStartAtStartFinish = alwaysStartAtStartFinish;
    }
    // The plan built again with heat 1 in participant order.
    void Redraw()
    {
        *m_draws = 0;
        setup.SetLaneChecked(1, true);
    }

    // A heat in which each (lane, first pass, lap times) runs as given.
    using LaneLaps = std::tuple<int, int64_t, std::vector<int32_t>>;
    void AddHeat(std::vector<LaneLaps> lanes, THeatEnd end = THeatEnd::Close)
    {
        clubUi.heats.push_back({[lanes](SessionRig& rig) {
                                    for (const auto& [lane, first, laps] : lanes)
                                        rig.Laps(lane, first, laps);
                                },
                                end});
    }

    int32_t StoredEvents() { return Track().Events.Count(); }
    const TTimingEvent& LastEvent() { return Track().Events.Items(StoredEvents()); }
    std::string Name(uint8_t d) { return master.Drivers().Items(d).Name; }

    std::shared_ptr<int32_t> m_draws = std::make_shared<int32_t>(0);
    TClubRaceSetup setup{Counting(m_draws)};
    TClubRaceRunChoice choice;
    ScriptedClubRaceUi clubUi{*this, setup, choice};

private:
    std::unique_ptr<TRaceRunnerContext> m_race;
};

} // namespace kv::test
