/*
 * Builds and edits a club race plan held in a fixed grid of 80 heats by 80 positions, plus run
 * arrays of up to 800 entries. BuildClubRaceTable draws heat 1 at random and derives each later
 * heat by rotating positions. It then shifts seats past unused lanes and lists the repetitions of
 * the heats as runs. The equipment setters fill the seats afterwards, and runs are reordered
 * through selection moves and marked done. Readers map a run and lane through the run order to the
 * seat at that position of the heat; participant 0 marks an empty seat.
 */
#include "timing/TimingClubRaceTable.h"

#include <memory>
#include <random>

#include "core/Errors.h"

namespace kv {

TClubRaceDraw SeededClubRaceDraw(uint64_t seed)
{
    // The engine sits behind a shared pointer, so every copy of the returned function draws from
    // one sequence. A range below 1 yields 0 without drawing.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine](int32_t range) {
        if (range < 1)
            return 0;
        std::uniform_int_distribution<int32_t> pick(0, range - 1);
        return pick(*engine);
    };
}

TTimingClubRaceTable::TTimingClubRaceTable() : m_heats(static_cast<size_t>(kClubRaceMaxHeats)) {}

TTimingClubRaceTable::TSeat& TTimingClubRaceTable::Seat(int heat, int position)
{
    // Heats and positions are 1-based and checked here; past this check the vector and array are
    // indexed directly.
    if (heat < 1 || heat > kClubRaceMaxHeats || position < 1 || position > kClubRaceMaxPositions)
        throw ERangeError("club race heat or position");
    return m_heats[static_cast<size_t>(heat - 1)][static_cast<size_t>(position - 1)];
}

const TTimingClubRaceTable::TSeat& TTimingClubRaceTable::Seat(int heat, int position) const
{
    // The const overload reuses the checked non-const one instead of repeating the range test; it
    // only reads.
    return const_cast<TTimingClubRaceTable*>(this)->Seat(heat, position);
}

void TTimingClubRaceTable::CheckRun(int run, int count)
{
    if (run < 1 || run > count)
        throw ERangeError("club race run");
}

const TTimingClubRaceTable::TSeat& TTimingClubRaceTable::SeatOfRun(int run, int lane) const
{
    CheckRun(run, RunCount);
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("club race lane");
    // The run's entry in the run order names a heat, and the lane number is used as the position,
    // since the gaps put positions 1..8 on the lanes.
    return Seat(m_runOrder[static_cast<size_t>(run - 1)], lane);
}

TClubRaceBuild TTimingClubRaceTable::BuildClubRaceTable(int participantCount, const uint8_t* participants,
                                                        const TLaneFlagSet& laneUsed, int repeats,
                                                        const TClubRaceDraw& draw)
{
    const int n = participantCount;
    // A driver twice would make the draw of heat 1 wait forever for a
    // driver it can't place any more.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (participants[i] == participants[j])
                return TClubRaceBuild::DuplicateParticipant;
    // Both refusals, the duplicate return and this throw, come before any member changes, so the
    // plan stays as it was.
    if (repeats < 1 || repeats > kClubRaceMaxRepeats)
        throw ERangeError("club race repeats");

    RepeatCount = static_cast<uint8_t>(repeats);
    ParticipantCount = static_cast<uint8_t>(n > 255 ? 255 : n);
    m_tooMany = false;
    // Below 2 participants there is nothing to rotate; with HeatCount 0, RunListRows lists
    // nothing.
    if (n < 2) {
        HeatCount = 0;
        return TClubRaceBuild::TooFewParticipants;
    }
    if (n > kClubRaceMaxParticipants) {
        // The heats would not fit the plan's positions: no plan at all.
        HeatCount = 0;
        RunCount = 0;
        m_tooMany = true;
        return TClubRaceBuild::TooManyParticipants;
    }

    m_laneUsed = laneUsed;
    int used = 0;
    for (bool u : laneUsed)
        used += u ? 1 : 0;
    // There are as many heats as the larger of participants and used lanes: 3 drivers on 4 lanes
    // give 4 heats, 5 drivers on 4 lanes give 5.
    const int heats = n > used ? n : used;
    HeatCount = static_cast<uint8_t>(heats);

    // Every seat of every heat is cleared, not only the new heat count, so a participant from an
    // earlier, larger plan cannot remain in a position that is now empty.
    for (auto& heat : m_heats)
        heat.fill(TSeat{});

    // Heat 1: a random order, each participant once.
    for (int i = 1; i <= n; ++i) {
        // Draws an index and retries while that participant already holds an earlier position of
        // heat 1. Positions n+1..heats stay empty (0) and rotate like the others.
        uint8_t drawn = 0;
        for (;;) {
            const int32_t r = draw(n);
            // A draw outside 0..n-1 throws rather than reading past the participant list.
            if (r < 0 || r >= n)
                throw ERangeError("club race draw");
            drawn = participants[r];
            bool placed = false;
            for (int k = 1; k < i; ++k)
                placed = placed || Seat(1, k).Participant == drawn;
            if (!placed)
                break;
        }
        Seat(1, i).Participant = drawn;
    }

    // Every position moves along 1 -> 2 -> 4 -> ... -> the end -> ... -> 5 -> 3 -> 1.
    for (int h = 2; h <= heats; ++h)
        for (int p = 1; p <= heats; ++p) {
            // Seat p takes the previous heat's occupant of source, so occupants move from source
            // to p. With 5 heats, p1 takes 3, p2 takes 1, p3 takes 5, p4 takes 2 and p5 takes 4,
            // giving the cycle 1, 2, 4, 5, 3. Odd positions run down and even ones up in a single
            // cycle through all positions, so over the heats each occupant of heat 1 sits once at
            // each position.
            int source = 0;
            if (p % 2 == 1) {
                source = p + 2;
                if (source == heats + 1)
                    source = heats;
                else if (source == heats + 2)
                    source = heats - 1;
            } else {
                source = p - 2;
                if (source == 0)
                    source = 1;
            }
            Seat(h, p).Participant = Seat(h - 1, source).Participant;
        }

    // The gaps go in after the rotation, so the rotation works on the contiguous positions
    // 1..heats.
    InsertLaneGaps(laneUsed);

    for (int r = 1; r <= repeats; ++r)
        for (int h = 1; h <= heats; ++h) {
            // Repetition r, heat h becomes run (r-1)*heats + h: with 5 heats and 2 repeats, runs
            // 1..5 and runs 6..10 are each heats 1..5. At most 80 heats times 10 repeats fits the
            // 800-entry arrays.
            const size_t k = static_cast<size_t>((r - 1) * heats + h - 1);
            m_runOrder[k] = static_cast<uint8_t>(h);
            m_done[k] = false;
            m_selected[k] = false;
        }
    RunCount = heats * repeats;
    return TClubRaceBuild::Built;
}

void TTimingClubRaceTable::InsertLaneGaps(const TLaneFlagSet& laneUsed)
{
    m_laneUsed = laneUsed;
    // Works on the seats as they stand. Lanes go upwards, so each later gap shifts seats that
    // earlier gaps already moved; lane 8 needs no shift.
    for (int h = 1; h <= HeatCount; ++h)
        for (int l = 1; l <= kSessionLaneCount - 1; ++l) {
            if (laneUsed[static_cast<size_t>(l - 1)])
                continue;
            // Copies positions l..7 one step to the right. Position 8's occupant is overwritten,
            // and position l keeps its old value, which RunListRows and SeatsOfDriverInRun skip
            // because that lane is unused.
            for (int k = kSessionLaneCount; k >= l + 1; --k)
                Seat(h, k) = Seat(h, k - 1);
        }
}

void TTimingClubRaceTable::SetLaneEquipment(const TClubRaceLaneEquipment& lanes)
{
    m_lanes = lanes;
    CarsStayWithLane = lanes.CarsStayWithLane;
    ControllersStayWithLane = lanes.ControllersStayWithLane;
    // Only positions 1..8 are lanes, and Voltage is never set here. BuildClubRaceTable clears all
    // seats, so this call comes after it.
    for (int h = 1; h <= HeatCount; ++h)
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            const size_t i = static_cast<size_t>(n - 1);
            TClubRaceEquipment& seat = Seat(h, n).Equipment;
            if (lanes.CarsStayWithLane) {
                seat.Car = lanes.Car[i];
                seat.Magnet = lanes.Magnet[i];
                seat.Weight = lanes.Weight[i];
                seat.Tyre = lanes.Tyre[i];
                seat.Gear = lanes.Gear[i];
            }
            if (lanes.ControllersStayWithLane)
                seat.Controller = lanes.Controller[i];
        }
}

void TTimingClubRaceTable::SetDriverEquipment(uint8_t driver, const TClubRaceEquipment& equipment)
{
    // Every position, not only 1..HeatCount: behind a lane gap a lane's
    // position can lie above the heat count (lanes 1, 2, 4 with three
    // drivers put lane 4 at position 4).
    for (int h = 1; h <= HeatCount; ++h)
        for (int p = 1; p <= kClubRaceMaxPositions; ++p)
            if (Seat(h, p).Participant == driver)
                Seat(h, p).Equipment = equipment;
}

uint8_t TTimingClubRaceTable::GetParticipantOfHeat(int heat, int position) const
{
    return Seat(heat, position).Participant;
}

uint8_t TTimingClubRaceTable::GetParticipantOfRun(int run, int lane) const
{
    return SeatOfRun(run, lane).Participant;
}

TClubRaceEquipment TTimingClubRaceTable::GetEquipmentOfRun(int run, int lane) const
{
    return SeatOfRun(run, lane).Equipment;
}

std::vector<std::vector<std::string>> TTimingClubRaceTable::RunListRows(
    const std::function<std::string(uint8_t driver)>& driverName, const std::string& noDriver,
    const std::string& yes, const std::string& no) const
{
    std::vector<std::vector<std::string>> rows;
    // A plan with no heats or no runs lists no rows.
    if (HeatCount == 0 || RunCount == 0)
        return rows;
    for (int k = 1; k <= RunCount; ++k) {
        std::vector<std::string> row{std::to_string(k)};
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            // Unused lanes get no column. Each row holds the run number, one cell per used lane
            // and the done cell: with lanes 1, 2 and 4 in use a row has 5 cells.
            if (!LaneUsed(n))
                continue;
            const uint8_t d = GetParticipantOfRun(k, n);
            row.push_back(d == 0 ? noDriver : driverName(d));
        }
        row.push_back(Done(k) ? yes : no);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string TTimingClubRaceTable::DescriptionText(const std::string& heatsWord, const std::string& tooMany) const
{
    // Too many participants is tested first because ParticipantCount still holds that count, which
    // is 2 or more.
    if (m_tooMany)
        return tooMany;
    if (ParticipantCount < 2)
        return {};
    // Counts runs, not heats: 5 heats with 2 repeats give "10 " followed by heatsWord.
    return std::to_string(RunCount) + " " + heatsWord;
}

void TTimingClubRaceTable::SwapRuns(int a, int b)
{
    CheckRun(a, RunCount);
    CheckRun(b, RunCount);
    const size_t i = static_cast<size_t>(a - 1);
    const size_t j = static_cast<size_t>(b - 1);
    // The heat number and both flags move together, so a run keeps its done and selected state
    // wherever it goes.
    std::swap(m_runOrder[i], m_runOrder[j]);
    std::swap(m_done[i], m_done[j]);
    std::swap(m_selected[i], m_selected[j]);
}

bool TTimingClubRaceTable::MoveSelectedUpStep()
{
    if (RunCount < 2)
        return false;
    bool moved = false;
    // One upward pass lifts each selected run over the unselected run above it, so a contiguous
    // selected block moves up by one as a whole. It returns false once every selected run is
    // packed at the top, which ends MoveSelectedToTop.
    for (int k = 2; k <= RunCount; ++k)
        if (!Selected(k - 1) && Selected(k)) {
            SwapRuns(k - 1, k);
            moved = true;
        }
    return moved;
}

void TTimingClubRaceTable::MoveSelectedToTop()
{
    while (MoveSelectedUpStep()) {
    }
}

bool TTimingClubRaceTable::MoveSelectedDownStep()
{
    bool moved = false;
    // Mirror of the upward step, walking from the bottom. With fewer than 2 runs the loop does not
    // run.
    for (int k = RunCount - 1; k >= 1; --k)
        if (!Selected(k + 1) && Selected(k)) {
            SwapRuns(k, k + 1);
            moved = true;
        }
    return moved;
}

void TTimingClubRaceTable::MoveSelectedToBottom()
{
    while (MoveSelectedDownStep()) {
    }
}

void TTimingClubRaceTable::SelectRunsOfDriver(uint8_t driver)
{
    // Replaces the whole selection: a run is selected exactly when the driver sits on one of its
    // used lanes.
    for (int k = 1; k <= RunCount; ++k)
        SetSelected(k, SeatsOfDriverInRun(k, driver) > 0);
}

void TTimingClubRaceTable::AppendRepeats(int newRepeats)
{
    // Existing runs, their reordering and their flags are left as they are. Run order entries are
    // written only for the new repetitions, in heat order within each.
    if (newRepeats <= RepeatCount)
        return;
    if (newRepeats > kClubRaceMaxRepeats)
        throw ERangeError("club race repeats");
    for (int r = RepeatCount + 1; r <= newRepeats; ++r)
        for (int h = 1; h <= HeatCount; ++h)
            m_runOrder[static_cast<size_t>((r - 1) * HeatCount + h - 1)] = static_cast<uint8_t>(h);
    RepeatCount = static_cast<uint8_t>(newRepeats);
    RunCount = newRepeats * HeatCount;
}

int32_t TTimingClubRaceTable::CountRunsNotDone() const
{
    return RunCount - CountRunsDone();
}

int32_t TTimingClubRaceTable::CountRunsDone() const
{
    int32_t count = 0;
    for (int k = 1; k <= RunCount; ++k)
        count += Done(k) ? 1 : 0;
    return count;
}

// Returns 0 when every run is done or when there are no runs.
int32_t TTimingClubRaceTable::FirstRunNotDone() const
{
    for (int k = 1; k <= RunCount; ++k)
        if (!Done(k))
            return k;
    return 0;
}

int32_t TTimingClubRaceTable::SeatsOfDriverInRun(int run, uint8_t driver) const
{
    int32_t seats = 0;
    for (int n = 1; n <= kSessionLaneCount; ++n)
        if (LaneUsed(n) && GetParticipantOfRun(run, n) == driver)
            ++seats;
    return seats;
}

// Counts seats, not runs: a driver on two lanes of one done run adds 2.
int32_t TTimingClubRaceTable::CountDoneRunsOfDriver(uint8_t driver) const
{
    int32_t count = 0;
    for (int k = 1; k <= RunCount; ++k)
        if (Done(k))
            count += SeatsOfDriverInRun(k, driver);
    return count;
}

bool TTimingClubRaceTable::Done(int run) const
{
    // Reading accepts any run up to the array size; SetDone and SetSelected accept only runs up to
    // RunCount.
    CheckRun(run, kClubRaceMaxRuns);
    return m_done[static_cast<size_t>(run - 1)];
}

void TTimingClubRaceTable::SetDone(int run, bool done)
{
    CheckRun(run, RunCount);
    m_done[static_cast<size_t>(run - 1)] = done;
}

bool TTimingClubRaceTable::Selected(int run) const
{
    CheckRun(run, kClubRaceMaxRuns);
    return m_selected[static_cast<size_t>(run - 1)];
}

void TTimingClubRaceTable::SetSelected(int run, bool selected)
{
    CheckRun(run, RunCount);
    m_selected[static_cast<size_t>(run - 1)] = selected;
}

int TTimingClubRaceTable::RunOrder(int run) const
{
    CheckRun(run, RunCount);
    return m_runOrder[static_cast<size_t>(run - 1)];
}

// Throws for lanes outside 1..8. The flags come from the last BuildClubRaceTable or
// InsertLaneGaps.
bool TTimingClubRaceTable::LaneUsed(int lane) const
{
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("club race lane");
    return m_laneUsed[static_cast<size_t>(lane - 1)];
}

} // namespace kv
