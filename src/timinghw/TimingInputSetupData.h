#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/KVGlobals.h"

namespace kv {

class TBBuffer;
class TPortAccess;

// Where every sensor signal of an up to 8-lane track comes from: up to 8
// named set-ups, one of them current. Lanes are 1..8, Racecontrol boxes
// 0..3 with inputs 0..3, splits 1..3, refuel inputs 1..2. Per-lane arrays
// hold lane L at [L - 1]; box tables are [box][L - 1].
//
// Data-file record (current layout), after the name: 651 bytes
//   box parameters 4 x (ComPort, Level, Delay, AfterRun)            16
//   start/finish BoxLaneChannel, box-major, 4 x 8                   32
//   LaneBox 8, SplitCount 1                                          9
//   3 split records: 8 x (Kind, Port i32, Mask, ActiveHigh,
//                     Distance i32), then BoxLaneChannel 32    3 x 120
//   RefuelCount 1, FuelOptionFlag 1                                  2
//   2 refuel records: 8 x (Kind, Port, Mask, ActiveHigh),
//                     then BoxLaneChannel 32                    2 x 88
//   track calls 8 x (Port i32, Mask, ActiveHigh, Kind)              56
// The old 4-lane record holds lanes 1..4 of every per-lane part: 335 bytes.

constexpr int kMaxInputSetups = 8;
constexpr int kRacecontrolBoxes = 4;
constexpr int kBoxInputs = 4;
constexpr int kSplitInputs = 3;
constexpr int kRefuelInputs = 2;
constexpr int kOldLaneCount = 4;
constexpr size_t kInputSetupNameLength = 20;
constexpr size_t kInputSetupRecordBytes = 651;
constexpr size_t kOldInputSetupRecordBytes = 335;

// Input kinds, one byte wherever an input has a kind.
constexpr uint8_t kInputKindNone = 0;
constexpr uint8_t kInputKindRacecontrol = 1;
constexpr uint8_t kInputKindParallelPort = 2;
constexpr uint8_t kInputKindGamePort = 3;

constexpr uint8_t kDefaultBoxLevel = 65;
constexpr uint8_t kDefaultBoxDelay = 25;
constexpr uint8_t kDefaultBoxAfterRun = 7;
constexpr int32_t kDefaultSplitDistance = 1000;

using TLaneBytes = std::array<uint8_t, kLaneCount>;
using TLaneInts = std::array<int32_t, kLaneCount>;
using TLaneFlags = std::array<bool, kLaneCount>;
// [box][lane - 1]: the box input of a lane's signal at that box.
using TBoxLaneChannels = std::array<TLaneBytes, kRacecontrolBoxes>;

// A box input is only ever one of 0..3; anything else read from a file
// never matches an event and is described as "?".
constexpr bool IsBoxInput(int input) { return input >= 0 && input < kBoxInputs; }

// One split or refuel input for each lane.
class TTimingInputSignalSetup {
public:
    TLaneBytes Kind{};
    TBoxLaneChannels BoxLaneChannel{};
    TLaneInts Port{};
    TLaneBytes Mask{};
    TLaneFlags ActiveHigh{};

    // Lane a's input at box `boxOfA` and lane b's at `boxOfB` listen to one signal.
    bool SameSignal(int laneA, int laneB, int boxOfB, int boxOfA) const;
    // The lane's box input at `box` (callers pass the lane's box).
    uint8_t ChannelAt(int box, int lane) const;
    // "---", "Racecontrol Box 0 , Split time Left", "Parallelport 889, Pin 10",
    // "Gameport , Bit 4"; "" for an unknown kind.
    std::string Description(int lane, int box) const;
    // A box event (box, input) is this lane's input.
    bool FiredBy(int lane, int laneBox, int box, int input) const;

    bool operator==(const TTimingInputSignalSetup&) const = default;

protected:
    void SaveLanes(TBBuffer& b, const TLaneInts* distance) const;
    void LoadLanes(TBBuffer& b, int lanes, TLaneInts* distance);
    void SaveChannels(TBBuffer& b) const;
    void LoadChannels(TBBuffer& b, int lanes);
};

class TTimingInputSplitSetup : public TTimingInputSignalSetup {
public:
    // Millimetres from start/finish (split 1) or from the previous split.
    TLaneInts Distance{};

    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    // Lanes 1..4; lanes 5..8 become copies of them.
    void LoadFromBufferOld(TBBuffer& b);
    bool operator==(const TTimingInputSplitSetup&) const = default;
};

class TTimingInputRefuelSetup : public TTimingInputSignalSetup {
public:
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    // Lanes 1..4 are read and then dropped: the old refuel inputs are not taken over.
    void LoadFromBufferOld(TBBuffer& b);
    bool operator==(const TTimingInputRefuelSetup&) const = default;
};

// Two inputs (possibly of different splits or refuel inputs) listen to one
// signal: both box inputs of the same box and input, or both port inputs of
// the same kind with equal port, mask and level. Kind 0 never conflicts.
bool SameInputSignal(const TTimingInputSignalSetup& x, int laneX, int boxX, const TTimingInputSignalSetup& y,
                     int laneY, int boxY);

class TTimingInputSetup {
public:
    std::string Name;
    std::array<uint8_t, kRacecontrolBoxes> ComPort{};
    std::array<uint8_t, kRacecontrolBoxes> Level{};
    std::array<uint8_t, kRacecontrolBoxes> Delay{};
    std::array<uint8_t, kRacecontrolBoxes> AfterRun{};
    TBoxLaneChannels BoxLaneChannel{};   // start/finish
    TLaneBytes LaneBox{};
    uint8_t SplitCount = 0;
    std::array<TTimingInputSplitSetup, kSplitInputs> Splits{};
    uint8_t RefuelCount = 0;
    bool FuelOptionFlag = false;
    std::array<TTimingInputRefuelSetup, kRefuelInputs> Refuels{};
    TLaneInts TrackCallPort{};
    TLaneBytes TrackCallMask{};
    TLaneFlags TrackCallActiveHigh{};
    TLaneBytes TrackCallKind{};

    // The set-up a new list starts with (name cut to 20 characters).
    static TTimingInputSetup Default(const std::string& name);

    const TTimingInputSplitSetup& Split(int split) const;
    TTimingInputSplitSetup& Split(int split);
    const TTimingInputRefuelSetup& Refuel(int refuel) const;
    TTimingInputRefuelSetup& Refuel(int refuel);
    uint8_t SFChannel(int lane) const;   // at the lane's box

    // Conflict-check comparisons.
    bool SameSFSignal(int laneA, int laneB) const;
    bool SameSplitSignal(int split1, int split2, int laneB, int laneA) const;
    bool SameRefuelSignal(int refuel1, int refuel2, int laneB, int laneA) const;
    bool SameTrackCallSignal(int laneA, int laneB) const;
    bool SplitMatchesSF(int laneA, int split, int laneC) const;
    bool SplitMatchesTrackCall(int laneA, int split, int laneC) const;
    bool RefuelMatchesTrackCall(int laneA, int refuel, int laneC) const;

    // Decoding of a box event (box, input) for a lane.
    bool SFFiredBy(int lane, int box, int input) const;
    bool SplitFiredBy(int split, int lane, int box, int input) const;
    bool RefuelFiredBy(int refuel, int lane, int box, int input) const;
    // Port inputs are read only with port access; without it none is active.
    bool IsSplitPortActive(const TPortAccess& ports, int split, int lane) const;
    bool IsRefuelPortActive(const TPortAccess& ports, int refuel, int lane) const;
    bool IsTrackCallPortActive(const TPortAccess& ports, int lane) const;

    // Persistence. The loaders keep what they read in range: SplitCount
    // 0..3, RefuelCount 1..2, LaneBox 0..3; channels stay as read.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

    bool operator==(const TTimingInputSetup&) const = default;

private:
    void ClampLoaded();
};

// Every field of `source` but its name into `target`.
void CopySetup(const TTimingInputSetup& source, TTimingInputSetup& target);

// The program's set-ups: positions 1..Count (at most 8), one current.
class TTimingAllInputSetups {
public:
    // One default set-up with this name, current.
    explicit TTimingAllInputSetups(std::string defaultName = "Default");

    int Count() const { return static_cast<int>(m_setups.size()); }
    // The name a list left without set-ups gives its default one.
    const std::string& DefaultName() const { return m_defaultName; }
    const TTimingInputSetup& Setups(int index) const;
    TTimingInputSetup& Setups(int index);

    // Nothing happens when 8 set-ups exist; the new one has every field 0.
    void AddSetup(const std::string& name);
    // A copy of the current set-up under its own name; Current stays.
    void AddCopyOfCurrent(const std::string& name);
    // The set-ups after the current one move down; the last one stays
    // current when the current one was last. Refused (nothing happens) for
    // the only set-up.
    void DeleteCurrent();
    void GetNames(std::vector<std::string>& list) const;
    std::string GetCurrentName() const;
    void SetCurrentName(const std::string& name);
    int GetCurrentIndex() const { return m_current; }
    // ERangeError outside 1..Count.
    void SetCurrentIndex(int index);
    const TTimingInputSetup& GetCurrentSetup() const;
    TTimingInputSetup& GetCurrentSetup();

    // The current set-up's fields.
    uint8_t GetComPort(int box) const;
    uint8_t GetLevel(int box) const;
    uint8_t GetDelay(int box) const;
    uint8_t GetAfterRun(int box) const;
    void SetComPort(int box, uint8_t value);
    void SetLevel(int box, uint8_t value);
    void SetDelay(int box, uint8_t value);
    void SetAfterRun(int box, uint8_t value);
    uint8_t GetBoxLaneChannel(int box, int lane) const;
    void SetBoxLaneChannel(int box, int lane, uint8_t input);
    uint8_t GetLaneBox(int lane) const;
    void SetLaneBox(int lane, uint8_t box);
    bool IsSplitActive(int split, int lane) const;
    int GetHighestActiveSplit(int lane) const;
    int32_t GetSplitDistance(int split, int lane) const;
    void SetSplitDistance(int split, int lane, int32_t mm);
    // Kind 0 for split 1 or 2 also switches the lane's higher splits off,
    // so a lane's active splits always start at split 1.
    void SetSplitKind(int split, int lane, uint8_t kind);
    void SetSplitChannel(int split, int box, int lane, uint8_t input);
    void SetSplitPortInput(int split, int lane, int32_t port, bool activeHigh, uint8_t mask);
    std::string GetSplitDescription(int split, int lane, int box) const;
    uint8_t GetRefuelCount() const;
    void SetRefuelCount(uint8_t count);
    void SetRefuelKind(int refuel, int lane, uint8_t kind);
    void SetRefuelChannel(int refuel, int box, int lane, uint8_t input);
    void SetRefuelPortInput(int refuel, int lane, int32_t port, bool activeHigh, uint8_t mask);
    std::string GetRefuelDescription(int refuel, int lane, int box) const;
    bool IsTrackCallActive(int lane) const;
    void SetTrackCallKind(int lane, uint8_t kind);
    void SetTrackCallPortInput(int lane, int32_t port, bool activeHigh, uint8_t mask);
    std::string GetTrackCallDescription(int lane) const;
    void SetFuelOptionFlag(bool flag);

    // Section 1 of the data file: Count, the records, Current. The loaders
    // read the whole section into this (fresh) list and clamp instead of
    // refusing, since the section has no length of its own: records beyond
    // 8 are read and dropped, Current is kept within 1..Count, and a count
    // of 0 gives the default set-up.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);
    // Data files of the oldest versions keep box 0's parameters of set-up 1
    // in their settings block: ComPort, Level, Delay, AfterRun.
    void SetOldBoxSettings(const std::array<uint8_t, 4>& bytes);

    bool operator==(const TTimingAllInputSetups&) const = default;

private:
    template <typename ReadRecord>
    void LoadSection(TBBuffer& b, ReadRecord readRecord);

    std::vector<TTimingInputSetup> m_setups;   // position k at [k - 1]
    int m_current = 1;
    std::string m_defaultName;
};

// A box's settings a user sets, in the order level, delay, after-run, and
// the highest each may be.
constexpr std::array<int, 3> kBoxSettingMax{130, 50, 15};

// Sets the current set-up's box setting `which` (0 level, 1 delay,
// 2 after-run) when `value` lies within 0..its maximum; false leaves it.
bool SetBoxSetting(TTimingAllInputSetups& setups, int box, int which, int64_t value);

// The shortest split distance kept, in mm.
constexpr int32_t kMinSplitDistanceMm = 100;

// The typed distances of `split` (nullopt: left as shown) into the current
// set-up; a lane's distance shorter than kMinSplitDistanceMm stays as it was.
void StoreSplitDistances(TTimingAllInputSetups& setups, int split,
                         const std::array<std::optional<int32_t>, kLaneCount>& typed);

// The program's set-ups (made by the timing hardware's reset, see
// TimingHwLists.h).
TTimingAllInputSetups& TimingAllInputSetups();

} // namespace kv
