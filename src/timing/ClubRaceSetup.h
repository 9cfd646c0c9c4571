#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/MasterDataKind.h"
#include "timing/TimingClubRaceTable.h"

// What the club-race set-up holds between its showings: the participants
// and the equipment each brings, the lanes in use, the repeats, the lanes'
// own equipment, and the heat plan kept up to date with all of them. The
// set-up form edits it; the club-race runner reads it.

namespace kv {

// Driver numbers 1..250 (the driver table's capacity).
constexpr int kClubRaceDriverCapacity = 250;
constexpr int32_t kClubRaceMaxDuration = 15000;

// A heat's duration as typed: a whole number 1..15000, else nothing.
std::optional<int32_t> ParseClubRaceDuration(const std::string& text);

// Which rows of a lane block the lane set-up shows for the equipment that
// stays with the lanes.
struct TClubLaneRows {
    bool Block = false;       // title, configuration combo and edit button
    bool Car = false;         // car, magnet, weight, tyre and gear
    bool Controller = false;
};

class TClubRaceSetup {
public:
    explicit TClubRaceSetup(TClubRaceDraw draw);

    // Init of a new race: nobody takes part, every driver's equipment is
    // record 1 of each table.
    void Reset();

    // --- Participants (driver numbers 1..250) --------------------------------
    bool IsParticipant(uint8_t driver) const;
    // Each of these rebuilds the plan.
    void SetParticipant(uint8_t driver, bool participant);
    void SetAllParticipants(int driverCount, bool participant);
    // In driver-table order.
    std::vector<uint8_t> Participants() const;

    // --- Equipment -----------------------------------------------------------
    const TClubRaceEquipment& Equipment(uint8_t driver) const;
    // Stores it and hands every participant's and the lanes' equipment to the plan.
    void SetEquipment(uint8_t driver, const TClubRaceEquipment& equipment);
    // One kind (car .. gear; 1-based record, 0 none) as a change of its
    // combo makes it, or Accept of a lane configuration; the driver kind is
    // not equipment and changes nothing.
    uint8_t EquipmentOf(uint8_t driver, TMasterDataKind kind) const;
    void SetEquipmentOf(uint8_t driver, TMasterDataKind kind, uint8_t index);
    // Whether car (with magnet, weight, tyre and gear) and controller go
    // with the participant; hands the equipment to the plan.
    void SetSwap(bool cars, bool controllers);
    bool SwapCars() const { return m_swapCars; }
    bool SwapControllers() const { return m_swapControllers; }
    // The lanes' equipment from the lane set-up; hands it to the plan.
    void SetLaneEquipment(const TClubRaceLaneEquipment& lanes);
    void HandEquipmentToPlan();

    // --- Lanes and repeats ---------------------------------------------------
    // The chosen track's lane count enables checks 2..8; rebuilds the plan.
    void SetTrackLaneCount(int laneCount);
    int TrackLaneCount() const { return m_trackLanes; }
    bool LaneCheckEnabled(int lane) const;
    bool LaneChecked(int lane) const;
    void SetLaneChecked(int lane, bool checked);
    // Lanes 1 and 2 when checked, lanes 3..8 when checked and enabled.
    TLaneFlagSet LanesInUse() const;
    int LanesInUseCount() const;
    int Repeats() const { return m_repeats; }
    // More repeats extend the plan, keeping its runs; fewer rebuild it.
    void SetRepeats(int repeats);

    // --- Runs ----------------------------------------------------------------
    // 2..80 participants and a lane in use.
    bool RunNextEnabled() const;
    // Exactly one run selected (any row, the first one too), not done yet.
    bool RunHeatEnabled(const std::vector<int>& selectedRuns) const;
    // The lane set-up's rows for the equipment that stays with the lanes:
    // the blocks of the lanes in use, whatever their numbers.
    std::array<TClubLaneRows, kSessionLaneCount> LaneSetupRows() const;
    bool LaneSetupEnabled() const;

    TTimingClubRaceTable Plan;
    TClubRaceBuild LastBuild = TClubRaceBuild::TooFewParticipants;

private:
    void Rebuild();
    static size_t DriverIndex(uint8_t driver);

    TClubRaceDraw m_draw;
    std::array<bool, kClubRaceDriverCapacity> m_participant{};
    std::array<TClubRaceEquipment, kClubRaceDriverCapacity> m_equipment{};
    TClubRaceLaneEquipment m_lanes;
    TLaneFlagSet m_checked{};
    int m_trackLanes = kSessionLaneCount;
    int m_repeats = 1;
    bool m_swapCars = true;
    bool m_swapControllers = true;
};

} // namespace kv
