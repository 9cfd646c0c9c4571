#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "timing/TimingSession.h"

// The plan of a club race: which participant drives on which lane in which
// heat, with which equipment, in which order the heats are run, and which
// runs are done. A heat is one arrangement of participants on positions;
// a run is one entry of the run order. Positions 1..8 of a heat are the
// lanes once the gaps for unused lanes are in; positions above 8 sit out.
// Heats, positions, runs and lanes are 1-based.

namespace kv {

constexpr int kClubRaceMaxHeats = 80;
constexpr int kClubRaceMaxPositions = 80;
constexpr int kClubRaceMaxParticipants = 80;
constexpr int kClubRaceMaxRepeats = 10;
constexpr int kClubRaceMaxRuns = kClubRaceMaxHeats * kClubRaceMaxRepeats;

// A uniform random integer 0..range-1. The program draws from a generator
// seeded from the clock; tests hand in their own sequence.
using TClubRaceDraw = std::function<int32_t(int32_t range)>;

// A draw from a generator seeded with `seed`.
TClubRaceDraw SeededClubRaceDraw(uint64_t seed);

enum class TClubRaceBuild : uint8_t {
    Built,
    // Fewer than 2 participants: no plan (HeatCount 0).
    TooFewParticipants,
    // More participants than the plan has positions: no plan (HeatCount 0).
    TooManyParticipants,
    // A driver stands twice in the list: refused, the plan is as it was.
    DuplicateParticipant,
};

// The lanes' equipment for SetLaneEquipment, lanes 1..8 at [n - 1].
struct TClubRaceLaneEquipment {
    bool CarsStayWithLane = false;
    bool ControllersStayWithLane = false;
    std::array<uint8_t, kSessionLaneCount> Car{};
    std::array<uint8_t, kSessionLaneCount> Magnet{};
    std::array<uint8_t, kSessionLaneCount> Weight{};
    std::array<uint8_t, kSessionLaneCount> Tyre{};
    std::array<uint8_t, kSessionLaneCount> Controller{};
    std::array<uint8_t, kSessionLaneCount> Gear{};
};

// Equipment of one seat: car, magnet, weight, voltage, tyre, controller,
// gear (material kind order without the driver).
struct TClubRaceEquipment {
    uint8_t Car = 0;
    uint8_t Magnet = 0;
    uint8_t Weight = 0;
    uint8_t Voltage = 0;
    uint8_t Tyre = 0;
    uint8_t Controller = 0;
    uint8_t Gear = 0;
    bool operator==(const TClubRaceEquipment&) const = default;
};

class TTimingClubRaceTable {
public:
    TTimingClubRaceTable();

    // Builds the plan from scratch: heat 1 in random order, the others by
    // rotation, the lane gaps, and R repetitions of all heats in heat order.
    TClubRaceBuild BuildClubRaceTable(int participantCount, const uint8_t* participants,
                                      const TLaneFlagSet& laneUsed, int repeats, const TClubRaceDraw& draw);
    TClubRaceBuild BuildClubRaceTable(const std::vector<uint8_t>& participants, const TLaneFlagSet& laneUsed,
                                      int repeats, const TClubRaceDraw& draw)
    {
        return BuildClubRaceTable(static_cast<int>(participants.size()), participants.data(), laneUsed, repeats,
                                  draw);
    }
    // Stores the flags and moves every heat's positions right past each
    // unused lane 1..7; the value at position 8 leaves the heat.
    void InsertLaneGaps(const TLaneFlagSet& laneUsed);

    void SetLaneEquipment(const TClubRaceLaneEquipment& lanes);
    // Every seat of the driver in every heat, lanes behind a gap included.
    void SetDriverEquipment(uint8_t driver, const TClubRaceEquipment& equipment);

    uint8_t GetParticipantOfHeat(int heat, int position) const;
    uint8_t GetParticipantOfRun(int run, int lane) const;
    TClubRaceEquipment GetEquipmentOfRun(int run, int lane) const;
    uint8_t GetCarOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Car; }
    uint8_t GetMagnetOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Magnet; }
    uint8_t GetWeightOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Weight; }
    uint8_t GetVoltageOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Voltage; }
    uint8_t GetTyreOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Tyre; }
    uint8_t GetControllerOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Controller; }
    uint8_t GetGearOfRun(int run, int lane) const { return GetEquipmentOfRun(run, lane).Gear; }

    // The rows of the heat list: run number, the driver of each lane in use
    // (`noDriver` for an empty lane), then `yes` or `no` for its Done flag.
    std::vector<std::vector<std::string>> RunListRows(const std::function<std::string(uint8_t driver)>& driverName,
                                                      const std::string& noDriver, const std::string& yes,
                                                      const std::string& no) const;
    // "12 Heats" from the run count and the heats word; empty below 2
    // participants, `tooMany` when the participants did not fit.
    std::string DescriptionText(const std::string& heatsWord, const std::string& tooMany) const;

    void SwapRuns(int a, int b);
    bool MoveSelectedUpStep();
    void MoveSelectedToTop();
    bool MoveSelectedDownStep();
    void MoveSelectedToBottom();
    void SelectRunsOfDriver(uint8_t driver);
    // More repetitions appended in heat order; the runs there keep their
    // order and flags. A value not above RepeatCount changes nothing.
    void AppendRepeats(int newRepeats);

    int32_t CountRunsNotDone() const;
    int32_t CountRunsDone() const;
    int32_t FirstRunNotDone() const;
    int32_t CountDoneRunsOfDriver(uint8_t driver) const;
    // Lanes in use on which the driver drives in the run.
    int32_t SeatsOfDriverInRun(int run, uint8_t driver) const;

    bool Done(int run) const;
    void SetDone(int run, bool done);
    bool Selected(int run) const;
    void SetSelected(int run, bool selected);
    int RunOrder(int run) const;
    bool LaneUsed(int lane) const;

    uint8_t HeatCount = 0;
    uint8_t ParticipantCount = 0;
    uint8_t RepeatCount = 1;
    int32_t RunCount = 0;
    bool CarsStayWithLane = false;
    bool ControllersStayWithLane = false;

private:
    // One seat of a heat: driver and equipment.
    struct TSeat {
        uint8_t Participant = 0;
        TClubRaceEquipment Equipment;
    };
    using THeat = std::array<TSeat, kClubRaceMaxPositions>;

    TSeat& Seat(int heat, int position);
    const TSeat& Seat(int heat, int position) const;
    const TSeat& SeatOfRun(int run, int lane) const;
    static void CheckRun(int run, int count);

    std::vector<THeat> m_heats;  // kClubRaceMaxHeats, made once
    std::array<bool, kClubRaceMaxRuns> m_done{};
    std::array<bool, kClubRaceMaxRuns> m_selected{};
    std::array<uint8_t, kClubRaceMaxRuns> m_runOrder{};
    TClubRaceLaneEquipment m_lanes;
    TLaneFlagSet m_laneUsed{};
    bool m_tooMany = false;
};

} // namespace kv
