#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "timinghw/NamedItemList.h"
#include "timinghw/PortOutputQueue.h"

namespace kv {

class TBBuffer;

// Output signals: for each of 141 slots (one per event, per event and lane,
// or per event and light) which bits of a parallel port's data register
// (base) and control register (base + 2) an event sets and clears, and for
// how long. Up to 8 named configurations, one current; the current one is
// fired during timing (PortOutputQueue.h).
//
// Signal record in files, 13 bytes: Active (bool), Port (i32), Duration
// (i32), DataSet, ControlSet, DataClear, ControlClear (bytes). A
// configuration is its name followed by 141 records in slot order; the old
// layout holds 85 records with lanes 1..4 of every lane group only.

constexpr int kOutputSlotCount = 141;
constexpr int kOldOutputSlotCount = 85;
constexpr int kMaxOutputConfigurations = 8;
constexpr size_t kOutputConfigNameLength = 20;
constexpr int kStartingLightCount = 5;
constexpr int kGroupOutputCount = 3;   // outputs of a three-slot group, one per port
constexpr int kOutputSplitCount = 3;
constexpr int32_t kDefaultPulseMs = 500;

// The ".koc" file: a version string, then one configuration.
constexpr const char* kOutputConfigFileVersion = "010001";
constexpr const char* kOutputConfigFileVersionOld = "010000";   // 85 signals

// The slot groups in slot order.
enum class TOutputGroup : uint8_t {
    ProgramStart,
    ProgramEnd,
    BeforeTiming,
    AfterTiming,
    RaceStart,
    RaceEnd,
    LightSetup,
    JumpStart,
    SF,
    SplitTime,
    TrackCallBegin,
    TrackCall,
    TrackCallEnd,
    PersBest,
    FastLap,
    LapRecord,
    Lane,
    LowFuelWarning,
    OutOfFuel,
    RefuelWait,
    Refuel,
};
constexpr int kOutputGroupCount = 21;

// What one index of a group stands for.
enum class TOutputGroupKind : uint8_t {
    Outputs,      // output 1..3, on the ports 0x378, 0x278, 0x3BC
    Lights,       // light 1..5
    Lanes,        // lane 1..8
    SplitLanes,   // split 1..3 x lane 1..8, split by split
};

struct TOutputGroupInfo {
    TOutputGroup Group;
    TOutputGroupKind Kind;
    int FirstSlot;      // 1-based
    int SlotCount;
    const char* CaptionGroup;   // message of the group's caption
    const char* CaptionKey;
};

const TOutputGroupInfo& OutputGroupInfo(TOutputGroup group);
// The group a slot 1..141 belongs to; ERangeError outside.
const TOutputGroupInfo& OutputGroupOfSlot(int slot);
// The slot of index 1..SlotCount of a group; ERangeError outside.
int OutputSlot(TOutputGroup group, int index);
// Split 1..3 and lane 1..8 of the split-time group.
int SplitTimeSlot(int split, int lane);
// "Program start", "Light setup 3", "Jump start Lane 2", "Split time 2 Lane 5":
// the group's caption in the current language, with the light, split and
// lane as the editors show them.
std::string OutputSlotCaption(int slot);

// One signal.
struct TTimingOutputSetup {
    bool Active = false;
    int32_t Port = 0x378;    // base address: the data register
    int32_t Duration = 0;    // ms; 0: the change stays
    uint8_t DataSet = 0;
    uint8_t ControlSet = 0;
    uint8_t DataClear = 0;
    uint8_t ControlClear = 0;

    // The duration is kept within 0..kMaxOutputDurationMs.
    void SetValues(bool active, int32_t port, int32_t duration, uint8_t dataSet, uint8_t controlSet,
                   uint8_t dataClear, uint8_t controlClear);
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    // The lines "<caption>: On" / "<caption>: Off" for a signal on `port`
    // whose set (clear) masks hold every bit of a non-zero data or control
    // mask; the active flag is not looked at.
    void AddUsageLines(std::vector<std::string>& list, int32_t port, uint8_t dataMask, uint8_t controlMask,
                       const std::string& caption) const;

    bool operator==(const TTimingOutputSetup&) const = default;
};

// Fires one signal: nothing unless output signals are on (settings),
// port access is granted and the signal is active. On writes its masks,
// off writes them with set and clear exchanged; with a duration the
// opposite change is queued for now + duration (kept within 0..65535 ms).
void FireOutputSetup(TPortOutputQueue& queue, const TTimingOutputSetup& signal, bool on);

// A named set of the 141 signals.
class TTimingOutputConfiguration {
public:
    std::string Name;

    // The defaults of a new configuration (InitNew).
    TTimingOutputConfiguration();

    void InitNew();
    // The 141 signals of `source`; the name stays.
    void Assign(const TTimingOutputConfiguration& source);
    const TTimingOutputSetup& Signal(int slot) const;
    TTimingOutputSetup& Signal(int slot);
    const TTimingOutputSetup& Signal(TOutputGroup group, int index) const;
    TTimingOutputSetup& Signal(TOutputGroup group, int index);

    // Name (cut to 20 characters on reading), then the signals.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    // 85 signals; lanes 5..8 of every lane group and split become copies of lanes 1..4.
    void LoadFromBufferOld(TBBuffer& b);

    // Slots 1..3 active with data set 0x00, control set 0x0A, data clear
    // 0xFF, control clear 0xF5; port and duration stay.
    void SetProgramStartDefaults();
    // The pin-usage text: the pins of the masks, a separator, then every
    // slot (active or not) that sets or clears all of them on `port`.
    void WriteReport(std::vector<std::string>& list, int32_t port, uint8_t dataMask, uint8_t controlMask) const;

    // Firing through `queue` (PortOutputQueue.h). The three-slot groups
    // fire outputs 1, 2, 3 in turn; lanes are 1..8, lights 1..5, splits
    // 1..3. The track-call lane slots are never fired.
    void FireProgramStart(TPortOutputQueue& queue) const;
    void FireProgramEnd(TPortOutputQueue& queue) const;
    void FireBeforeTiming(TPortOutputQueue& queue) const;
    void FireAfterTiming(TPortOutputQueue& queue) const;
    void FireRaceStart(TPortOutputQueue& queue) const;
    void FireRaceEnd(TPortOutputQueue& queue) const;
    void FireLightSetup(TPortOutputQueue& queue, int light, bool on) const;
    void FireJumpStart(TPortOutputQueue& queue, int lane, bool on) const;
    void FireSF(TPortOutputQueue& queue, int lane) const;
    void FireSplitTime(TPortOutputQueue& queue, int split, int lane) const;
    void FireTrackCallBegin(TPortOutputQueue& queue) const;
    void FireTrackCallEnd(TPortOutputQueue& queue) const;
    void FirePersBest(TPortOutputQueue& queue, int lane) const;
    void FireFastLap(TPortOutputQueue& queue, int lane) const;
    void FireLapRecord(TPortOutputQueue& queue, int lane) const;
    void FireLane(TPortOutputQueue& queue, int lane, bool on) const;
    void FireLowFuelWarning(TPortOutputQueue& queue, int lane, bool on) const;
    void FireOutOfFuel(TPortOutputQueue& queue, int lane, bool on) const;
    void FireRefuelWait(TPortOutputQueue& queue, int lane, bool on) const;
    void FireRefuel(TPortOutputQueue& queue, int lane, bool on) const;

    bool operator==(const TTimingOutputConfiguration&) const = default;

private:
    void FireOutputs(TPortOutputQueue& queue, TOutputGroup group) const;
    void FireOne(TPortOutputQueue& queue, TOutputGroup group, int index, bool on) const;

    std::array<TTimingOutputSetup, kOutputSlotCount> m_signals;   // slot s at [s - 1]
};

// The program's configurations: positions 1..Count (at most 8), one current.
class TAllTimingOutputConfigurations {
public:
    // One configuration with this name and the defaults, current.
    explicit TAllTimingOutputConfigurations(std::string defaultName = "Default");

    // The queue the Fire operations write through; without one nothing fires.
    void SetOutputQueue(TPortOutputQueue* queue) { m_queue = queue; }
    TPortOutputQueue* OutputQueue() const { return m_queue; }

    // The new configuration (name cut to 20 characters, the defaults), or
    // nullptr when 8 exist. The current index stays.
    TTimingOutputConfiguration* Add(const std::string& name);
    // Position 1..Count; the ones after it move down. The caller adjusts
    // the current index. ERangeError outside.
    void Delete(int index);
    // Count 0, current 1, then one configuration with the default name.
    void InitDefault();
    void GetNames(std::vector<std::string>& list) const;
    int GetCount() const { return m_configs.Count(); }
    const TTimingOutputConfiguration& Item(int index) const { return m_configs.Item(index); }
    TTimingOutputConfiguration& Item(int index) { return m_configs.Item(index); }
    int GetCurrentIndex() const { return m_configs.Current(); }
    // The editors keep it within 1..Count; ERangeError otherwise.
    void SetCurrentIndex(int index);
    const TTimingOutputConfiguration& GetCurrent() const;
    TTimingOutputConfiguration& GetCurrent();
    std::string GetCurrentName() const;
    void SetCurrentName(const std::string& name);
    const std::string& DefaultName() const { return m_defaultName; }

    // Section 22 of the data file: Count, Current, the configurations.
    // The loaders read the whole section into this (fresh) list and keep
    // it usable: configurations beyond 8 are read and dropped, a count of 0
    // gives the default configuration, Current is kept within 1..Count.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

    void ResetProgramStartSignals();
    void WriteReport(std::vector<std::string>& list, int32_t port, uint8_t dataMask, uint8_t controlMask) const;

    // --- The accessors of the output-signal editors (current configuration) ---
    // Active: read from the group's first slot, written to every slot of
    // the group; ProgramStart/ProgramEnd, BeforeTiming/AfterTiming,
    // RaceStart/RaceEnd and TrackCallBegin/TrackCallEnd are written
    // together and read from the first of the pair. JumpStart, OutOfFuel
    // and TrackCall have no active switch (ERangeError).
    bool IsGroupActive(TOutputGroup group) const;
    void SetGroupActive(TOutputGroup group, bool active);
    // Port: lights and lane groups only. Duration: SF, PersBest, FastLap,
    // LapRecord and SplitTime only (kept within 0..65535). ERangeError for
    // the other groups.
    int32_t GetPort(TOutputGroup group, int index) const;
    void SetPort(TOutputGroup group, int index, int32_t port);
    int32_t GetDuration(TOutputGroup group, int index) const;
    void SetDuration(TOutputGroup group, int index, int32_t ms);
    // The four masks of any signal (split times: index = 8 * (split - 1) + lane).
    void GetMasks(TOutputGroup group, int index, uint8_t& dataSet, uint8_t& controlSet, uint8_t& dataClear,
                  uint8_t& controlClear) const;
    void SetMasks(TOutputGroup group, int index, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
                  uint8_t controlClear);

    // --- Firing the current configuration through the wired queue ---
    void FireProgramStart() const;
    void FireProgramEnd() const;
    void FireBeforeTiming() const;
    void FireAfterTiming() const;
    void FireRaceStart() const;
    void FireRaceEnd() const;
    void FireLightSetup(int light, bool on) const;
    void FireJumpStart(int lane, bool on) const;
    void FireSF(int lane) const;
    void FireSplitTime(int split, int lane) const;
    void FireTrackCallBegin() const;
    void FireTrackCallEnd() const;
    void FirePersBest(int lane) const;
    void FireFastLap(int lane) const;
    void FireLapRecord(int lane) const;
    void FireLane(int lane, bool on) const;
    void FireLowFuelWarning(int lane, bool on) const;
    void FireOutOfFuel(int lane, bool on) const;
    void FireRefuelWait(int lane, bool on) const;
    void FireRefuel(int lane, bool on) const;

    bool operator==(const TAllTimingOutputConfigurations& o) const { return m_configs == o.m_configs; }

private:
    template <typename ReadConfig>
    void LoadSection(TBBuffer& b, ReadConfig readConfig);
    template <typename Fire>
    void FireCurrent(Fire fire) const;

    TNamedItemList<TTimingOutputConfiguration, kMaxOutputConfigurations> m_configs{"output configuration"};
    std::string m_defaultName;
    TPortOutputQueue* m_queue = nullptr;
};

// A typed pulse duration into a signal of the current configuration when
// it is one of 0..kMaxOutputDurationMs; false leaves the stored one.
bool StoreTypedDuration(TAllTimingOutputConfigurations& outputs, TOutputGroup group, int index, int64_t typed);

// The ".koc" file of one configuration, written crash-safely (EInOutError
// when it can't be; the old file stays).
void SaveOutputConfigFile(const TTimingOutputConfiguration& config, const std::string& fileName);
// Reads a ".koc" file of version "010001" or "010000" into `config` (name
// and signals) and returns true. A file of another version, short or
// unreadable shows "Main"/"UnknownFile" and returns false with `config`
// unchanged.
bool LoadOutputConfigFile(TTimingOutputConfiguration& config, const std::string& fileName);
// The same from a stream at the version: false for another version (and
// `config` unchanged), EReadError for one that ends early.
bool ReadOutputConfig(TTimingOutputConfiguration& config, TBBuffer& b);

} // namespace kv
