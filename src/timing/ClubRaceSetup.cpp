/*
 * Holds the club-race set-up and keeps its heat plan in step. Changing participants, checked lanes
 * or the track's lane count rebuilds the plan with the stored draw. Every rebuild, equipment
 * change, swap change or lane equipment change hands equipment to the plan. Driver numbers outside
 * 1..250 and lanes outside 1..kSessionLaneCount throw ERangeError. Queries derive the lanes in use
 * and whether a run or the lane set-up can start.
 */
#include "timing/ClubRaceSetup.h"

#include "core/Errors.h"
#include "core/Numbers.h"

namespace kv {

std::optional<int32_t> ParseClubRaceDuration(const std::string& text)
{
    const std::optional<int64_t> value = ParseInt(text);
    // Only 1..15000 is accepted; "0", "15001" and text ParseInt rejects all give nothing.
    if (!value || *value < 1 || *value > kClubRaceMaxDuration)
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

TClubRaceSetup::TClubRaceSetup(TClubRaceDraw draw) : m_draw(std::move(draw))
{
    // Every lane starts checked. Reset leaves the checks alone, so lane choices carry over to a
    // new race.
    m_checked.fill(true);
    // Reset does not rebuild, so LastBuild keeps its initial value until the first change that
    // rebuilds.
    Reset();
}

void TClubRaceSetup::Reset()
{
    m_participant.fill(false);
    m_equipment.fill(TClubRaceEquipment{1, 1, 1, 1, 1, 1, 1});
}

size_t TClubRaceSetup::DriverIndex(uint8_t driver)
{
    // Driver 0 and drivers 251..255 throw.
    if (driver < 1 || driver > kClubRaceDriverCapacity)
        throw ERangeError("club race driver");
    return static_cast<size_t>(driver - 1);
}

bool TClubRaceSetup::IsParticipant(uint8_t driver) const
{
    return m_participant[DriverIndex(driver)];
}

void TClubRaceSetup::SetParticipant(uint8_t driver, bool participant)
{
    m_participant[DriverIndex(driver)] = participant;
    Rebuild();
}

void TClubRaceSetup::SetAllParticipants(int driverCount, bool participant)
{
    // Only drivers 1..driverCount change; for example, 10 sets drivers 1..10 and the rest keep
    // their flags.
    if (driverCount < 0 || driverCount > kClubRaceDriverCapacity)
        throw ERangeError("club race driver count");
    for (int d = 1; d <= driverCount; ++d)
        m_participant[static_cast<size_t>(d - 1)] = participant;
    Rebuild();
}

std::vector<uint8_t> TClubRaceSetup::Participants() const
{
    std::vector<uint8_t> list;
    for (int d = 1; d <= kClubRaceDriverCapacity; ++d)
        if (m_participant[static_cast<size_t>(d - 1)])
            list.push_back(static_cast<uint8_t>(d));
    return list;
}

const TClubRaceEquipment& TClubRaceSetup::Equipment(uint8_t driver) const
{
    return m_equipment[DriverIndex(driver)];
}

void TClubRaceSetup::SetEquipment(uint8_t driver, const TClubRaceEquipment& equipment)
{
    m_equipment[DriverIndex(driver)] = equipment;
    HandEquipmentToPlan();
}

namespace {

// Points into the given record; the Driver kind gives null, so getting it reads 0 and setting it
// does nothing.
uint8_t* KindField(TClubRaceEquipment& e, TMasterDataKind kind)
{
    switch (kind) {
    case TMasterDataKind::Car: return &e.Car;
    case TMasterDataKind::Magnet: return &e.Magnet;
    case TMasterDataKind::Weight: return &e.Weight;
    case TMasterDataKind::Voltage: return &e.Voltage;
    case TMasterDataKind::Tyre: return &e.Tyre;
    case TMasterDataKind::Controller: return &e.Controller;
    case TMasterDataKind::Gear: return &e.Gear;
    case TMasterDataKind::Driver: break;
    }
    return nullptr;
}

} // namespace

uint8_t TClubRaceSetup::EquipmentOf(uint8_t driver, TMasterDataKind kind) const
{
    // Works on a copy, so setting stores the whole record through SetEquipment, which also hands
    // it to the plan.
    TClubRaceEquipment e = Equipment(driver);
    const uint8_t* field = KindField(e, kind);
    return field ? *field : 0;
}

void TClubRaceSetup::SetEquipmentOf(uint8_t driver, TMasterDataKind kind, uint8_t index)
{
    TClubRaceEquipment e = Equipment(driver);
    uint8_t* field = KindField(e, kind);
    if (!field)
        return;
    *field = index;
    SetEquipment(driver, e);
}

void TClubRaceSetup::SetSwap(bool cars, bool controllers)
{
    m_swapCars = cars;
    m_swapControllers = controllers;
    HandEquipmentToPlan();
}

void TClubRaceSetup::SetLaneEquipment(const TClubRaceLaneEquipment& lanes)
{
    m_lanes = lanes;
    HandEquipmentToPlan();
}

void TClubRaceSetup::HandEquipmentToPlan()
{
    // Only participants' equipment reaches the plan; the others' equipment is kept here for later.
    for (uint8_t d : Participants())
        Plan.SetDriverEquipment(d, Equipment(d));
    TClubRaceLaneEquipment lanes = m_lanes;
    // The stay-with-lane flags always follow the swap settings, whatever the stored lane equipment
    // says.
    lanes.CarsStayWithLane = !m_swapCars;
    lanes.ControllersStayWithLane = !m_swapControllers;
    Plan.SetLaneEquipment(lanes);
}

void TClubRaceSetup::SetTrackLaneCount(int laneCount)
{
    m_trackLanes = laneCount;
    Rebuild();
}

bool TClubRaceSetup::LaneCheckEnabled(int lane) const
{
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("club race lane");
    // Lane 1 is always enabled; the others are enabled up to the track's lane count, so a 4-lane
    // track enables lanes 1..4.
    return lane == 1 || lane <= m_trackLanes;
}

bool TClubRaceSetup::LaneChecked(int lane) const
{
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("club race lane");
    return m_checked[static_cast<size_t>(lane - 1)];
}

void TClubRaceSetup::SetLaneChecked(int lane, bool checked)
{
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("club race lane");
    m_checked[static_cast<size_t>(lane - 1)] = checked;
    Rebuild();
}

TLaneFlagSet TClubRaceSetup::LanesInUse() const
{
    TLaneFlagSet used{};
    for (int n = 1; n <= kSessionLaneCount; ++n)
        used[static_cast<size_t>(n - 1)] = LaneChecked(n) && (n <= 2 || LaneCheckEnabled(n));
    return used;
}

int TClubRaceSetup::LanesInUseCount() const
{
    int count = 0;
    for (bool used : LanesInUse())
        count += used ? 1 : 0;
    return count;
}

void TClubRaceSetup::SetRepeats(int repeats)
{
    if (repeats < 1 || repeats > kClubRaceMaxRepeats)
        throw ERangeError("club race repeats");
    m_repeats = repeats;
    if (repeats == Plan.RepeatCount)
        return;
    // More repeats with heats already planned are appended, keeping runs done. Fewer repeats, or
    // no heats yet, rebuild the plan and update LastBuild.
    if (repeats > Plan.RepeatCount && Plan.HeatCount > 0)
        Plan.AppendRepeats(repeats);
    else
        Rebuild();
}

void TClubRaceSetup::Rebuild()
{
    LastBuild = Plan.BuildClubRaceTable(Participants(), LanesInUse(), m_repeats, m_draw);
    HandEquipmentToPlan();
}

bool TClubRaceSetup::RunNextEnabled() const
{
    const size_t n = Participants().size();
    return n >= 2 && n <= static_cast<size_t>(kClubRaceMaxParticipants) && LanesInUseCount() > 0 &&
           Plan.HeatCount > 0;
}

bool TClubRaceSetup::RunHeatEnabled(const std::vector<int>& selectedRuns) const
{
    if (selectedRuns.size() != 1 || !RunNextEnabled())
        return false;
    const int run = selectedRuns.front();
    // The run must lie within 1..RunCount and must not be done yet.
    return run >= 1 && run <= Plan.RunCount && !Plan.Done(run);
}

std::array<TClubLaneRows, kSessionLaneCount> TClubRaceSetup::LaneSetupRows() const
{
    std::array<TClubLaneRows, kSessionLaneCount> rows{};
    const TLaneFlagSet used = LanesInUse();
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k].Block = used[k];
        // Car and controller rows appear only for equipment that stays with the lanes.
        rows[k].Car = used[k] && !m_swapCars;
        rows[k].Controller = used[k] && !m_swapControllers;
    }
    return rows;
}

bool TClubRaceSetup::LaneSetupEnabled() const
{
    // Enabled only when cars or controllers stay with the lanes and at least one lane is in use.
    return (!m_swapCars || !m_swapControllers) && LanesInUseCount() > 0;
}

} // namespace kv
