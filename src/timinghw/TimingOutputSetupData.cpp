/*
 * Describes the parallel-port output signals that race events switch, and fires them. A constant
 * group table maps each event group to a run of consecutive 1-based slots. A configuration holds
 * one TTimingOutputSetup per slot, each with a port, a duration and set/clear masks for the data
 * and control registers. TAllTimingOutputConfigurations keeps a named list with one current
 * configuration, offers editor accessors that refuse settings a group lacks, and fires the current
 * configuration's signals through the attached TPortOutputQueue. Configurations are saved in a
 * data-file section and in exchange files, and an older 4-lane layout can also be read.
 */
#include "timinghw/TimingOutputSetupData.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Win1252.h"
#include "timinghw/ExchangeFiles.h"
#include "timinghw/LptPins.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"

namespace kv {

namespace {

using G = TOutputGroup;
using K = TOutputGroupKind;

// The rows must follow TOutputGroup order, because OutputGroupInfo indexes this table by enum
// value. The runs must also be contiguous and ascending, because OutputGroupOfSlot returns the
// first row whose run ends after the slot. For example, SplitTime's 24 slots (3 splits x 8 lanes)
// run 40..63, so TrackCallBegin starts at 64.
constexpr std::array<TOutputGroupInfo, kOutputGroupCount> kGroups{{
    {G::ProgramStart, K::Outputs, 1, 3, "TimingOutputSignalConfigDlg", "ProgramStart"},
    {G::ProgramEnd, K::Outputs, 4, 3, "TimingOutputSignalConfigDlg", "ProgramEnd"},
    {G::BeforeTiming, K::Outputs, 7, 3, "GreenLightSetupDialog", "BeforeTiming"},
    {G::AfterTiming, K::Outputs, 10, 3, "GreenLightSetupDialog", "AfterTiming"},
    {G::RaceStart, K::Outputs, 13, 3, "GreenLightSetupDialog", "RaceStart"},
    {G::RaceEnd, K::Outputs, 16, 3, "GreenLightSetupDialog", "RaceEnd"},
    {G::LightSetup, K::Lights, 19, 5, "ManageTimingDlg", "LightSetup"},
    {G::JumpStart, K::Lanes, 24, 8, "TimingSoundDlg", "JumpStart"},
    {G::SF, K::Lanes, 32, 8, "TimingSoundDlg", "SF"},
    {G::SplitTime, K::SplitLanes, 40, 24, "ManageTimingDlg", "SplitTime"},
    {G::TrackCallBegin, K::Outputs, 64, 3, "TimingOutputSignalConfigDlg", "TrackCallBegin"},
    {G::TrackCall, K::Lanes, 67, 8, "TimingInputSetupCheckDlg", "TrackCall"},
    {G::TrackCallEnd, K::Outputs, 75, 3, "TimingOutputSignalConfigDlg", "TrackCallEnd"},
    {G::PersBest, K::Lanes, 78, 8, "TimingSoundDlg", "PersBest"},
    {G::FastLap, K::Lanes, 86, 8, "TimingSoundDlg", "FastLap"},
    {G::LapRecord, K::Lanes, 94, 8, "FastLapsDlg", "LapRecord"},
    {G::Lane, K::Lanes, 102, 8, "EditTrackDlg", "Lane"},
    {G::LowFuelWarning, K::Lanes, 110, 8, "TimingSoundDlg", "LowFuelWarning"},
    {G::OutOfFuel, K::Lanes, 118, 8, "TimingSoundDlg", "OutOfFuel"},
    {G::RefuelWait, K::Lanes, 126, 8, "TimingOutputSignalConfigDlg", "RefuelWait"},
    {G::Refuel, K::Lanes, 134, 8, "ManageTimingDlg", "Refuel"},
}};

// The old layout stores only lanes 1..4 of every group that has one signal per lane.
constexpr int kOldLanes = 4;

// The lane pattern of the light, jump-start, lane-power and out-of-fuel defaults.
constexpr std::array<uint8_t, kLaneCount> kLaneBits{0x10, 0x20, 0x40, 0x80, 0x10, 0x20, 0x40, 0x80};
// Used for the Lane group's default data bits: lanes 5..8 reuse the bits of lanes 1..4.
constexpr std::array<uint8_t, kLaneCount> kLowLaneBits{0x01, 0x02, 0x04, 0x08, 0x01, 0x02, 0x04, 0x08};

// The defaults of one three-slot group: output 1 may be active with its
// masks; outputs 2 and 3 are inactive on their ports with no masks.
void SetOutputsDefault(TTimingOutputConfiguration& c, G group, bool firstActive, uint8_t ds, uint8_t cs,
                       uint8_t dc, uint8_t cc)
{
    // Output i goes to kParallelPortBases[i - 1], so a group's three outputs start on three
    // different port bases. All of them start with duration 0.
    for (int i = 1; i <= kGroupOutputCount; ++i) {
        const int32_t port = kParallelPortBases[static_cast<size_t>(i - 1)];
        if (i == 1)
            c.Signal(group, i).SetValues(firstActive, port, 0, ds, cs, dc, cc);
        else
            c.Signal(group, i).SetValues(false, port, 0, 0, 0, 0, 0);
    }
}

void SetLanesDefault(TTimingOutputConfiguration& c, G group, bool active, int32_t duration,
                     const std::array<uint8_t, kLaneCount>* dataSet = nullptr)
{
    // SlotCount drives the loop, so all 24 SplitTime slots are covered. A data set is read at slot
    // i - 1, and only 8-slot groups are given one.
    const TOutputGroupInfo& info = OutputGroupInfo(group);
    for (int i = 1; i <= info.SlotCount; ++i) {
        const uint8_t ds = dataSet ? (*dataSet)[static_cast<size_t>(i - 1)] : 0;
        // Every lane signal starts on the first port base, with no control bits and no clear
        // masks.
        c.Signal(group, i).SetValues(active, kParallelPortBases[0], duration, ds, 0, 0, 0);
    }
}

// The groups that hold one signal per lane (for the old layout).
bool IsLaneKind(K kind)
{
    // These groups are read from the old layout in blocks of 8 slots; every other group is read
    // whole.
    return kind == K::Lanes || kind == K::SplitLanes;
}

} // namespace

// --- Slot table -------------------------------------------------------------

const TOutputGroupInfo& OutputGroupInfo(TOutputGroup group)
{
    // A direct lookup by enum value, which relies on the order of the rows in kGroups.
    return kGroups[static_cast<size_t>(group)];
}

const TOutputGroupInfo& OutputGroupOfSlot(int slot)
{
    // For example, slot 45 is past JumpStart (ending at 31) and SF (ending at 39), and lands in
    // SplitTime (40..63).
    CheckRange(slot, 1, kOutputSlotCount, "output slot");
    for (const TOutputGroupInfo& g : kGroups)
        if (slot < g.FirstSlot + g.SlotCount)
            return g;
    // Reached only if the table ends before kOutputSlotCount.
    throw ERangeError("output slot");
}

int OutputSlot(TOutputGroup group, int index)
{
    const TOutputGroupInfo& g = OutputGroupInfo(group);
    CheckRange(index, 1, g.SlotCount, "output index");
    // For example, OutputSlot(SF, 3) = 32 + 3 - 1 = 34.
    return g.FirstSlot + index - 1;
}

int SplitTimeSlot(int split, int lane)
{
    CheckRange(split, 1, kOutputSplitCount, "split");
    CheckRange(lane, 1, kLaneCount, "lane");
    // Slots are split-major: split 2, lane 3 gives group index 8 * 1 + 3 = 11, which is slot 40 +
    // 10 = 50.
    return OutputSlot(G::SplitTime, kLaneCount * (split - 1) + lane);
}

std::string OutputSlotCaption(int slot)
{
    const TOutputGroupInfo& g = OutputGroupOfSlot(slot);
    std::string caption = GMA().GetMessage(g.CaptionGroup, g.CaptionKey);
    const int index = slot - g.FirstSlot;   // 0-based
    const std::string lane = " " + GMA().GetMessage("EditTrackDlg", "Lane") + " ";
    switch (g.Kind) {
    case K::Outputs:
        break;
    case K::Lights:
        caption += " " + std::to_string(index + 1);
        break;
    case K::Lanes:
        caption += lane + std::to_string(index + 1);
        break;
    case K::SplitLanes:
        // The offset splits into split and lane: slot 50 has offset 10, giving split 10 / 8 + 1 =
        // 2 and lane 10 % 8 + 1 = 3, the same pair SplitTimeSlot maps to it.
        caption += " " + std::to_string(index / kLaneCount + 1) + lane + std::to_string(index % kLaneCount + 1);
        break;
    }
    return caption;
}

// --- One signal -------------------------------------------------------------

void TTimingOutputSetup::SetValues(bool active, int32_t port, int32_t duration, uint8_t dataSet,
                                   uint8_t controlSet, uint8_t dataClear, uint8_t controlClear)
{
    Active = active;
    Port = port;
    // The duration is clamped here and again on load, so firing only ever sees clamped values.
    Duration = ClampOutputDuration(duration);
    DataSet = dataSet;
    ControlSet = controlSet;
    DataClear = dataClear;
    ControlClear = controlClear;
}

void TTimingOutputSetup::SaveToBuffer(TBBuffer& b) const
{
    // The field order is the record layout; LoadFromBuffer must read the fields in this same
    // order.
    b.WriteBoolean(Active);
    b.WriteInteger(Port);
    b.WriteInteger(Duration);
    b.WriteByte(DataSet);
    b.WriteByte(ControlSet);
    b.WriteByte(DataClear);
    b.WriteByte(ControlClear);
}

void TTimingOutputSetup::LoadFromBuffer(TBBuffer& b)
{
    Active = b.ReadBoolean();
    Port = b.ReadInteger();
    // A duration read from a file is clamped just as one that is set directly.
    Duration = ClampOutputDuration(b.ReadInteger());
    DataSet = b.ReadByte();
    ControlSet = b.ReadByte();
    DataClear = b.ReadByte();
    ControlClear = b.ReadByte();
}

void TTimingOutputSetup::AddUsageLines(std::vector<std::string>& list, int32_t port, uint8_t dataMask,
                                       uint8_t controlMask, const std::string& caption) const
{
    // Signals on other ports add nothing to the report.
    if (Port != port)
        return;
    const std::string on = caption + ": " + GMA().GetMessage("GreenLightSetupDialog", "On");
    const std::string off = caption + ": " + GMA().GetMessage("GreenLightSetupDialog", "Off");
    auto add = [&](uint8_t mask, uint8_t set, uint8_t clear) {
        if (mask == 0)
            return;
        // A line is added only when every bit of the mask is present. Mask 0x03 with DataSet 0x01
        // adds nothing. One signal can add both an on line and an off line, once for the data
        // register and once for the control register.
        if ((set & mask) == mask)
            list.push_back(on);
        if ((clear & mask) == mask)
            list.push_back(off);
    };
    add(dataMask, DataSet, DataClear);
    add(controlMask, ControlSet, ControlClear);
}

// --- One configuration --------------------------------------------------------

TTimingOutputConfiguration::TTimingOutputConfiguration()
{
    InitNew();
}

void TTimingOutputConfiguration::InitNew()
{
    // Every program-start output is active (set by SetProgramStartDefaults).
    SetOutputsDefault(*this, G::ProgramStart, true, 0, 0, 0, 0);
    // This overwrites the zero masks just written for ProgramStart. The call before it supplies
    // the ports and a duration of 0.
    SetProgramStartDefaults();
    SetOutputsDefault(*this, G::ProgramEnd, false, 0, 0, 0, 0);
    // The timing pair uses mirrored masks: BeforeTiming sets control 0x02 and clears data 0xF0,
    // and AfterTiming sets data 0xF0 and clears control 0x02.
    SetOutputsDefault(*this, G::BeforeTiming, true, 0x00, 0x02, 0xF0, 0x00);
    SetOutputsDefault(*this, G::AfterTiming, true, 0xF0, 0x00, 0x00, 0x02);
    SetOutputsDefault(*this, G::RaceStart, true, 0x00, 0x00, 0x00, 0x02);
    SetOutputsDefault(*this, G::RaceEnd, true, 0xF0, 0x02, 0x00, 0x00);
    for (int light = 1; light <= kStartingLightCount; ++light) {
        // Light k sets data bit k - 1 (light 3 gives 0x04). The last light is active but has no
        // data bits.
        const uint8_t ds = light < kStartingLightCount ? static_cast<uint8_t>(1u << (light - 1)) : 0;
        Signal(G::LightSetup, light).SetValues(true, kParallelPortBases[0], 0, ds, 0, 0, 0);
    }
    SetLanesDefault(*this, G::JumpStart, true, 0, &kLaneBits);
    SetLanesDefault(*this, G::SF, false, kDefaultPulseMs);
    SetLanesDefault(*this, G::SplitTime, false, kDefaultPulseMs);
    SetOutputsDefault(*this, G::TrackCallBegin, true, 0xF0, 0x02, 0x00, 0x00);
    SetLanesDefault(*this, G::TrackCall, false, 0);
    SetOutputsDefault(*this, G::TrackCallEnd, true, 0x00, 0x00, 0x00, 0x02);
    SetLanesDefault(*this, G::PersBest, false, kDefaultPulseMs);
    SetLanesDefault(*this, G::FastLap, false, kDefaultPulseMs);
    SetLanesDefault(*this, G::LapRecord, false, kDefaultPulseMs);
    SetLanesDefault(*this, G::Lane, false, 0, &kLowLaneBits);
    SetLanesDefault(*this, G::LowFuelWarning, false, 0);
    SetLanesDefault(*this, G::OutOfFuel, true, 0, &kLaneBits);
    SetLanesDefault(*this, G::RefuelWait, false, 0);
    SetLanesDefault(*this, G::Refuel, false, 0);
}

void TTimingOutputConfiguration::Assign(const TTimingOutputConfiguration& source)
{
    // Only the signals are copied; the target keeps its own Name.
    m_signals = source.m_signals;
}

const TTimingOutputSetup& TTimingOutputConfiguration::Signal(int slot) const
{
    return ItemAt(m_signals, slot, "output slot");
}

TTimingOutputSetup& TTimingOutputConfiguration::Signal(int slot)
{
    return ItemAt(m_signals, slot, "output slot");
}

const TTimingOutputSetup& TTimingOutputConfiguration::Signal(TOutputGroup group, int index) const
{
    // OutputSlot checks the index against the group's slot count before translating it to a slot.
    return Signal(OutputSlot(group, index));
}

TTimingOutputSetup& TTimingOutputConfiguration::Signal(TOutputGroup group, int index)
{
    return Signal(OutputSlot(group, index));
}

void TTimingOutputConfiguration::SaveToBuffer(TBBuffer& b) const
{
    // The name takes a fixed length, followed by every slot in slot order. LoadFromBuffer depends
    // on this layout.
    b.WriteString(Name, kOutputConfigNameLength);
    for (const TTimingOutputSetup& s : m_signals)
        s.SaveToBuffer(b);
}

void TTimingOutputConfiguration::LoadFromBuffer(TBBuffer& b)
{
    Name = b.ReadString(kOutputConfigNameLength);
    for (TTimingOutputSetup& s : m_signals)
        s.LoadFromBuffer(b);
}

void TTimingOutputConfiguration::LoadFromBufferOld(TBBuffer& b)
{
    Name = b.ReadString(kOutputConfigNameLength);
    // Groups are read in table order. Groups that are not lane kinds are read slot by slot, as in
    // the current layout.
    for (const TOutputGroupInfo& g : kGroups) {
        if (!IsLaneKind(g.Kind)) {
            for (int i = 1; i <= g.SlotCount; ++i)
                Signal(g.FirstSlot + i - 1).LoadFromBuffer(b);
            continue;
        }
        // Split by split, four lanes each; lanes 5..8 repeat them.
        for (int block = 0; block < g.SlotCount / kLaneCount; ++block) {
            // For example, SplitTime's block 1 starts at slot 48: slots 48..51 are read and then
            // copied to 52..55.
            const int first = g.FirstSlot + block * kLaneCount;
            for (int lane = 0; lane < kOldLanes; ++lane)
                Signal(first + lane).LoadFromBuffer(b);
            for (int lane = kOldLanes; lane < kLaneCount; ++lane)
                Signal(first + lane) = Signal(first + lane - kOldLanes);
        }
    }
}

void TTimingOutputConfiguration::SetProgramStartDefaults()
{
    // Only activity and masks are reset; ports and durations stay as they are. InitNew and
    // ResetProgramStartSignals both use this.
    for (int i = 1; i <= kGroupOutputCount; ++i) {
        TTimingOutputSetup& s = Signal(G::ProgramStart, i);
        s.Active = true;
        s.DataSet = 0x00;
        s.ControlSet = 0x0A;
        s.DataClear = 0xFF;
        s.ControlClear = 0xF5;
    }
}

void TTimingOutputConfiguration::WriteReport(std::vector<std::string>& list, int32_t port, uint8_t dataMask,
                                             uint8_t controlMask) const
{
    constexpr int kDataRow = 0;
    constexpr int kControlRow = 2;
    // The list is cleared, so the report replaces whatever the caller passed in.
    list.clear();
    for (int bit = 0; bit < 8; ++bit) {
        const uint8_t b = static_cast<uint8_t>(1u << bit);
        if (dataMask & b) {
            list.push_back("Port: " + std::to_string(port));
            list.push_back("Pin: " + std::to_string(PinOfRegisterBit(kDataRow, bit)));
            list.push_back("Bit: " + std::to_string(bit));
        }
        if (controlMask & b) {
            // The control register's port is port + kControlOffset. The sum is formed in int64 so
            // it cannot overflow int32.
            list.push_back("Port: " + std::to_string(static_cast<int64_t>(port) + kControlOffset));
            list.push_back("Pin: " + std::to_string(PinOfRegisterBit(kControlRow, bit)));
            list.push_back("Bit: " + std::to_string(bit));
        }
    }
    // A separator line, followed by the usage lines of every slot on this port.
    list.push_back(std::string(36, '='));
    for (int slot = 1; slot <= kOutputSlotCount; ++slot)
        Signal(slot).AddUsageLines(list, port, dataMask, controlMask, OutputSlotCaption(slot));
}

// --- Firing -------------------------------------------------------------------

void FireOutputSetup(TPortOutputQueue& queue, const TTimingOutputSetup& s, bool on)
{
    if (!OutputsMayWrite(queue) || !s.Active)
        return;
    // Off passes the clear masks where on passes the set masks, so switching a signal off undoes
    // what switching it on did.
    if (on)
        WritePortMasked(queue.Ports(), s.Port, s.DataSet, s.ControlSet, s.DataClear, s.ControlClear);
    else
        WritePortMasked(queue.Ports(), s.Port, s.DataClear, s.ControlClear, s.DataSet, s.ControlSet);
    // A duration of 0 or less leaves the state as written. A positive duration queues the opposite
    // write after that many milliseconds, which makes a pulse.
    if (s.Duration <= 0)
        return;
    if (on)
        queue.AddAfter(s.Duration, s.Port, s.DataClear, s.ControlClear, s.DataSet, s.ControlSet);
    else
        queue.AddAfter(s.Duration, s.Port, s.DataSet, s.ControlSet, s.DataClear, s.ControlClear);
}

void TTimingOutputConfiguration::FireOne(TPortOutputQueue& queue, TOutputGroup group, int index, bool on) const
{
    FireOutputSetup(queue, Signal(group, index), on);
}

void TTimingOutputConfiguration::FireOutputs(TPortOutputQueue& queue, TOutputGroup group) const
{
    // All three outputs of the group are switched on; inactive ones are skipped in
    // FireOutputSetup.
    for (int i = 1; i <= kGroupOutputCount; ++i)
        FireOne(queue, group, i, true);
}

void TTimingOutputConfiguration::FireProgramStart(TPortOutputQueue& q) const { FireOutputs(q, G::ProgramStart); }
void TTimingOutputConfiguration::FireProgramEnd(TPortOutputQueue& q) const { FireOutputs(q, G::ProgramEnd); }
void TTimingOutputConfiguration::FireBeforeTiming(TPortOutputQueue& q) const { FireOutputs(q, G::BeforeTiming); }
void TTimingOutputConfiguration::FireAfterTiming(TPortOutputQueue& q) const { FireOutputs(q, G::AfterTiming); }
void TTimingOutputConfiguration::FireRaceStart(TPortOutputQueue& q) const { FireOutputs(q, G::RaceStart); }
void TTimingOutputConfiguration::FireRaceEnd(TPortOutputQueue& q) const { FireOutputs(q, G::RaceEnd); }
void TTimingOutputConfiguration::FireTrackCallBegin(TPortOutputQueue& q) const
{
    FireOutputs(q, G::TrackCallBegin);
}
void TTimingOutputConfiguration::FireTrackCallEnd(TPortOutputQueue& q) const { FireOutputs(q, G::TrackCallEnd); }

void TTimingOutputConfiguration::FireLightSetup(TPortOutputQueue& q, int light, bool on) const
{
    FireOne(q, G::LightSetup, light, on);
}

void TTimingOutputConfiguration::FireJumpStart(TPortOutputQueue& q, int lane, bool on) const
{
    FireOne(q, G::JumpStart, lane, on);
}

// SF is only ever switched on; it ends through the signal's duration.
void TTimingOutputConfiguration::FireSF(TPortOutputQueue& q, int lane) const { FireOne(q, G::SF, lane, true); }

void TTimingOutputConfiguration::FireSplitTime(TPortOutputQueue& q, int split, int lane) const
{
    // The split-time group is addressed by split and lane, so SplitTimeSlot replaces FireOne's
    // group index.
    FireOutputSetup(q, Signal(SplitTimeSlot(split, lane)), true);
}

void TTimingOutputConfiguration::FirePersBest(TPortOutputQueue& q, int lane) const
{
    FireOne(q, G::PersBest, lane, true);
}

void TTimingOutputConfiguration::FireFastLap(TPortOutputQueue& q, int lane) const
{
    FireOne(q, G::FastLap, lane, true);
}

void TTimingOutputConfiguration::FireLapRecord(TPortOutputQueue& q, int lane) const
{
    FireOne(q, G::LapRecord, lane, true);
}

void TTimingOutputConfiguration::FireLane(TPortOutputQueue& q, int lane, bool on) const
{
    FireOne(q, G::Lane, lane, on);
}

void TTimingOutputConfiguration::FireLowFuelWarning(TPortOutputQueue& q, int lane, bool on) const
{
    FireOne(q, G::LowFuelWarning, lane, on);
}

void TTimingOutputConfiguration::FireOutOfFuel(TPortOutputQueue& q, int lane, bool on) const
{
    FireOne(q, G::OutOfFuel, lane, on);
}

void TTimingOutputConfiguration::FireRefuelWait(TPortOutputQueue& q, int lane, bool on) const
{
    FireOne(q, G::RefuelWait, lane, on);
}

void TTimingOutputConfiguration::FireRefuel(TPortOutputQueue& q, int lane, bool on) const
{
    FireOne(q, G::Refuel, lane, on);
}

// --- The list -------------------------------------------------------------------

TAllTimingOutputConfigurations::TAllTimingOutputConfigurations(std::string defaultName)
    : m_defaultName(std::move(defaultName))
{
    InitDefault();
}

TTimingOutputConfiguration* TAllTimingOutputConfigurations::Add(const std::string& name)
{
    // A full list returns nullptr and adds nothing. Otherwise the appended configuration gets the
    // name cut to kOutputConfigNameLength.
    if (m_configs.Full())
        return nullptr;
    TTimingOutputConfiguration& c = m_configs.Append();
    c.Name = CutToCapacity(name, kOutputConfigNameLength);
    return &c;
}

void TAllTimingOutputConfigurations::Delete(int index)
{
    m_configs.Delete(index);
}

void TAllTimingOutputConfigurations::InitDefault()
{
    // After the clear, the list holds one configuration with the default name, and it is made
    // current.
    m_configs.Clear();
    Add(m_defaultName);
    m_configs.SetCurrent(1);
}

void TAllTimingOutputConfigurations::GetNames(std::vector<std::string>& list) const
{
    m_configs.GetNames(list);
}

void TAllTimingOutputConfigurations::SetCurrentIndex(int index)
{
    m_configs.SetCurrent(index);
}

const TTimingOutputConfiguration& TAllTimingOutputConfigurations::GetCurrent() const
{
    return Item(GetCurrentIndex());
}

TTimingOutputConfiguration& TAllTimingOutputConfigurations::GetCurrent()
{
    return Item(GetCurrentIndex());
}
std::string TAllTimingOutputConfigurations::GetCurrentName() const { return GetCurrent().Name; }

void TAllTimingOutputConfigurations::SetCurrentName(const std::string& name)
{
    GetCurrent().Name = CutToCapacity(name, kOutputConfigNameLength);
}

void TAllTimingOutputConfigurations::SaveToBuffer(TBBuffer& b) const
{
    // The list container writes the section; each record is written by the configuration's own
    // SaveToBuffer.
    m_configs.SaveSection(b, [](const TTimingOutputConfiguration& c, TBBuffer& out) { c.SaveToBuffer(out); });
}

template <typename ReadConfig>
void TAllTimingOutputConfigurations::LoadSection(TBBuffer& b, ReadConfig readConfig)
{
    // The callback handed to the list's loader gives a configuration the default name, cut to
    // capacity.
    m_configs.LoadSection(b, readConfig, [this](TTimingOutputConfiguration& c) {
        c.Name = CutToCapacity(m_defaultName, kOutputConfigNameLength);
    });
}

void TAllTimingOutputConfigurations::LoadFromBuffer(TBBuffer& b)
{
    LoadSection(b, [](TTimingOutputConfiguration& c, TBBuffer& in) { c.LoadFromBuffer(in); });
}

void TAllTimingOutputConfigurations::LoadFromBufferOld(TBBuffer& b)
{
    // The two loaders differ only in their per-record reader, current or old layout.
    LoadSection(b, [](TTimingOutputConfiguration& c, TBBuffer& in) { c.LoadFromBufferOld(in); });
}

void TAllTimingOutputConfigurations::ResetProgramStartSignals()
{
    // Every configuration in the list has its program-start signals reset, not just the current
    // one.
    for (int i = 1; i <= GetCount(); ++i)
        Item(i).SetProgramStartDefaults();
}

void TAllTimingOutputConfigurations::WriteReport(std::vector<std::string>& list, int32_t port, uint8_t dataMask,
                                                 uint8_t controlMask) const
{
    GetCurrent().WriteReport(list, port, dataMask, controlMask);
}

// --- Editor accessors ---------------------------------------------------------------

namespace {

// The group written together with `group` by the active switch, or the
// group itself; the first of a pair is the one read.
G ActivePartner(G group)
{
    // Paired groups share one active switch. Every group outside a pair is its own partner.
    switch (group) {
    case G::ProgramStart: return G::ProgramEnd;
    case G::ProgramEnd: return G::ProgramStart;
    case G::BeforeTiming: return G::AfterTiming;
    case G::AfterTiming: return G::BeforeTiming;
    case G::RaceStart: return G::RaceEnd;
    case G::RaceEnd: return G::RaceStart;
    case G::TrackCallBegin: return G::TrackCallEnd;
    case G::TrackCallEnd: return G::TrackCallBegin;
    default: return group;
    }
}

bool HasActiveSwitch(G group)
{
    // Require throws ERangeError for these three groups, whether reading or writing.
    return group != G::JumpStart && group != G::OutOfFuel && group != G::TrackCall;
}

bool HasPortChoice(G group)
{
    const K kind = OutputGroupInfo(group).Kind;
    // Three-output groups and TrackCall have no port choice.
    return kind != K::Outputs && group != G::TrackCall;
}

bool HasDuration(G group)
{
    return group == G::SF || group == G::PersBest || group == G::FastLap || group == G::LapRecord ||
           group == G::SplitTime;
}

void Require(bool allowed, const char* what)
{
    if (!allowed)
        throw ERangeError(std::string("no ") + what + " for this output group");
}

} // namespace

bool TAllTimingOutputConfigurations::IsGroupActive(TOutputGroup group) const
{
    Require(HasActiveSwitch(group), "active switch");
    // The lower enum value of the pair is read. For example, asking about ProgramEnd reads output
    // 1 of ProgramStart.
    const G first = std::min(group, ActivePartner(group));
    return GetCurrent().Signal(first, 1).Active;
}

void TAllTimingOutputConfigurations::SetGroupActive(TOutputGroup group, bool active)
{
    Require(HasActiveSwitch(group), "active switch");
    TTimingOutputConfiguration& c = GetCurrent();
    // Both groups of the pair are written across all their slots. An unpaired group is simply
    // written twice.
    for (G g : {group, ActivePartner(group)}) {
        const TOutputGroupInfo& info = OutputGroupInfo(g);
        for (int i = 1; i <= info.SlotCount; ++i)
            c.Signal(g, i).Active = active;
    }
}

int32_t TAllTimingOutputConfigurations::GetPort(TOutputGroup group, int index) const
{
    Require(HasPortChoice(group), "port choice");
    return GetCurrent().Signal(group, index).Port;
}

void TAllTimingOutputConfigurations::SetPort(TOutputGroup group, int index, int32_t port)
{
    Require(HasPortChoice(group), "port choice");
    GetCurrent().Signal(group, index).Port = port;
}

int32_t TAllTimingOutputConfigurations::GetDuration(TOutputGroup group, int index) const
{
    Require(HasDuration(group), "duration");
    return GetCurrent().Signal(group, index).Duration;
}

void TAllTimingOutputConfigurations::SetDuration(TOutputGroup group, int index, int32_t ms)
{
    Require(HasDuration(group), "duration");
    // Setting a duration clamps it, just as SetValues and LoadFromBuffer do.
    GetCurrent().Signal(group, index).Duration = ClampOutputDuration(ms);
}

void TAllTimingOutputConfigurations::GetMasks(TOutputGroup group, int index, uint8_t& dataSet,
                                              uint8_t& controlSet, uint8_t& dataClear, uint8_t& controlClear) const
{
    // Masks have no Require: every group carries them.
    const TTimingOutputSetup& s = GetCurrent().Signal(group, index);
    dataSet = s.DataSet;
    controlSet = s.ControlSet;
    dataClear = s.DataClear;
    controlClear = s.ControlClear;
}

void TAllTimingOutputConfigurations::SetMasks(TOutputGroup group, int index, uint8_t dataSet, uint8_t controlSet,
                                              uint8_t dataClear, uint8_t controlClear)
{
    TTimingOutputSetup& s = GetCurrent().Signal(group, index);
    s.DataSet = dataSet;
    s.ControlSet = controlSet;
    s.DataClear = dataClear;
    s.ControlClear = controlClear;
}

// --- Firing the current configuration ---------------------------------------------

template <typename Fire>
void TAllTimingOutputConfigurations::FireCurrent(Fire fire) const
{
    // Without an attached queue, no Fire method writes anything.
    if (m_queue)
        fire(GetCurrent(), *m_queue);
}

using TConfig = TTimingOutputConfiguration;
using TQueue = TPortOutputQueue;

void TAllTimingOutputConfigurations::FireProgramStart() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireProgramStart(q); });
}
void TAllTimingOutputConfigurations::FireProgramEnd() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireProgramEnd(q); });
}
void TAllTimingOutputConfigurations::FireBeforeTiming() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireBeforeTiming(q); });
}
void TAllTimingOutputConfigurations::FireAfterTiming() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireAfterTiming(q); });
}
void TAllTimingOutputConfigurations::FireRaceStart() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireRaceStart(q); });
}
void TAllTimingOutputConfigurations::FireRaceEnd() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireRaceEnd(q); });
}
void TAllTimingOutputConfigurations::FireLightSetup(int light, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireLightSetup(q, light, on); });
}
void TAllTimingOutputConfigurations::FireJumpStart(int lane, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireJumpStart(q, lane, on); });
}
void TAllTimingOutputConfigurations::FireSF(int lane) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireSF(q, lane); });
}
void TAllTimingOutputConfigurations::FireSplitTime(int split, int lane) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireSplitTime(q, split, lane); });
}
void TAllTimingOutputConfigurations::FireTrackCallBegin() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireTrackCallBegin(q); });
}
void TAllTimingOutputConfigurations::FireTrackCallEnd() const
{
    FireCurrent([](const TConfig& c, TQueue& q) { c.FireTrackCallEnd(q); });
}
void TAllTimingOutputConfigurations::FirePersBest(int lane) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FirePersBest(q, lane); });
}
void TAllTimingOutputConfigurations::FireFastLap(int lane) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireFastLap(q, lane); });
}
void TAllTimingOutputConfigurations::FireLapRecord(int lane) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireLapRecord(q, lane); });
}
void TAllTimingOutputConfigurations::FireLane(int lane, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireLane(q, lane, on); });
}
void TAllTimingOutputConfigurations::FireLowFuelWarning(int lane, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireLowFuelWarning(q, lane, on); });
}
void TAllTimingOutputConfigurations::FireOutOfFuel(int lane, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireOutOfFuel(q, lane, on); });
}
void TAllTimingOutputConfigurations::FireRefuelWait(int lane, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireRefuelWait(q, lane, on); });
}
void TAllTimingOutputConfigurations::FireRefuel(int lane, bool on) const
{
    FireCurrent([=](const TConfig& c, TQueue& q) { c.FireRefuel(q, lane, on); });
}

// --- The .koc file -------------------------------------------------------------------

void SaveOutputConfigFile(const TTimingOutputConfiguration& config, const std::string& fileName)
{
    // The exchange file holds the current version string, followed by one configuration record.
    WriteExchangeFile(fileName, kOutputConfigFileVersion, [&config](TBBuffer& b) { config.SaveToBuffer(b); });
}

bool ReadOutputConfig(TTimingOutputConfiguration& config, TBBuffer& b)
{
    // The version string is read first. Reading into a temporary means an unknown version, or a
    // read that throws, leaves config as it was. The name is taken over together with the signals.
    const std::string version = b.ReadString();
    TTimingOutputConfiguration read;
    if (version == kOutputConfigFileVersion)
        read.LoadFromBuffer(b);
    else if (version == kOutputConfigFileVersionOld)
        read.LoadFromBufferOld(b);
    else
        return false;
    config = std::move(read);
    return true;
}

bool LoadOutputConfigFile(TTimingOutputConfiguration& config, const std::string& fileName)
{
    return ReadExchangeFile(fileName, [&config](TBBuffer& b) { return ReadOutputConfig(config, b); });
}

bool StoreTypedDuration(TAllTimingOutputConfigurations& outputs, TOutputGroup group, int index, int64_t typed)
{
    // The typed value is checked before it is narrowed to int32, so -1 or anything above
    // kMaxOutputDurationMs returns false and changes nothing. SetDuration still throws for a group
    // without a duration.
    if (typed < 0 || typed > kMaxOutputDurationMs)
        return false;
    outputs.SetDuration(group, index, static_cast<int32_t>(typed));
    return true;
}

} // namespace kv
