/*
 * Holds the timing input set-ups and the list that owns them. Each set-up has per-box settings, an
 * SF channel for each box and lane, and a box assigned to each lane. It also has split and refuel
 * inputs, each of which is either a racecontrol box channel or a parallel or game port input, plus
 * a track-call port input per lane. TTimingAllInputSetups keeps up to kMaxInputSetups set-ups and
 * a 1-based current index, and most of its getters and setters edit only the current set-up. The
 * comparison and "fired by" predicates serve the conflict check and event matching. Two layouts
 * are read: the full-lane one, and an older kOldLaneCount-lane one whose missing lanes are filled
 * in after loading.
 */
#include "timinghw/TimingInputSetupData.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Win1252.h"
#include "timinghw/LptPins.h"
#include "timinghw/NamedItemList.h"
#include "timinghw/PortAccess.h"

namespace kv {

namespace {

// Turns a 1-based lane into an array index after CheckRange accepts it. For example, lane 3
// becomes index 2.
size_t LaneAt(int lane)
{
    CheckRange(lane, 1, kLaneCount, "lane");
    return static_cast<size_t>(lane - 1);
}

// Boxes are already 0-based, so the checked number is the index itself.
size_t BoxAt(int box)
{
    CheckRange(box, 0, kRacecontrolBoxes - 1, "box");
    return static_cast<size_t>(box);
}

// Only these two kinds use the Port, Mask and ActiveHigh fields. Racecontrol, none and unknown
// kinds never match through port fields.
bool IsPortKind(uint8_t kind)
{
    return kind == kInputKindParallelPort || kind == kInputKindGamePort;
}

// Gives "?" for anything that is not a box input, including the -1 that Description passes for a
// box out of range.
std::string InputName(int input)
{
    if (!IsBoxInput(input))
        return "?";
    return KVGlobals().SensorFunctionTexts[static_cast<size_t>(input)];
}

// Every kind other than the parallel port is described as a game port, which has no port number,
// only the mask bits.
std::string PortDescription(uint8_t kind, int32_t port, uint8_t mask)
{
    if (kind == kInputKindParallelPort)
        return "Parallelport " + std::to_string(port) + ", " + PinListText(port, mask);
    return "Gameport , " + BitListText(mask);
}

// A Read with no value counts as inactive, so a port that cannot be read never fires.
bool PortActive(const TPortAccess& ports, int32_t port, uint8_t mask, bool activeHigh)
{
    const auto in = ports.Read(static_cast<uint16_t>(port));
    return in && IsPortInputActive(*in, mask, activeHigh);
}

// Lanes 5..8 of an old 4-lane record repeat lanes 1..4.
template <typename T>
void CopyLowerLanes(std::array<T, kLaneCount>& lanes)
{
    // For example, index 4 (lane 5) takes index 0, and index 7 (lane 8) takes index 3.
    for (size_t l = kOldLaneCount; l < kLaneCount; ++l)
        lanes[l] = lanes[l - kOldLaneCount];
}

void SaveBytes(TBBuffer& b, const TLaneBytes& bytes, int count = kLaneCount)
{
    for (int i = 0; i < count; ++i)
        b.WriteByte(bytes[static_cast<size_t>(i)]);
}

// Entries at or past `count` keep their previous values. The old layout relies on this before
// CopyLowerLanes overwrites them.
void LoadBytes(TBBuffer& b, TLaneBytes& bytes, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = b.ReadByte();
}

void SaveBoxChannels(TBBuffer& b, const TBoxLaneChannels& channels)
{
    for (const auto& box : channels)
        SaveBytes(b, box);
}

// Data is box after box, with `lanes` bytes per box. In the old layout each box therefore has 4
// bytes.
void LoadBoxChannels(TBBuffer& b, TBoxLaneChannels& channels, int lanes)
{
    for (auto& box : channels)
        LoadBytes(b, box, lanes);
}

} // namespace

// --- Split and refuel inputs ---------------------------------------------

bool SameInputSignal(const TTimingInputSignalSetup& x, int laneX, int boxX, const TTimingInputSignalSetup& y,
                     int laneY, int boxY)
{
    // The two inputs must have the same kind. Racecontrol inputs also need the same box, a real
    // box input and the same channel. Port inputs need equal port, mask and polarity. Kind none
    // and unknown kinds never count as a shared signal.
    const size_t lx = LaneAt(laneX);
    const size_t ly = LaneAt(laneY);
    const uint8_t kind = x.Kind[lx];
    if (kind != y.Kind[ly])
        return false;
    if (kind == kInputKindRacecontrol) {
        const uint8_t channel = x.ChannelAt(boxX, laneX);
        return boxX == boxY && IsBoxInput(channel) && channel == y.ChannelAt(boxY, laneY);
    }
    return IsPortKind(kind) && x.Port[lx] == y.Port[ly] && x.Mask[lx] == y.Mask[ly] &&
           x.ActiveHigh[lx] == y.ActiveHigh[ly];
}

// The box of lane B comes before the box of lane A in this signature, and is put back in the right
// order for SameInputSignal.
bool TTimingInputSignalSetup::SameSignal(int laneA, int laneB, int boxOfB, int boxOfA) const
{
    return SameInputSignal(*this, laneA, boxOfA, *this, laneB, boxOfB);
}

uint8_t TTimingInputSignalSetup::ChannelAt(int box, int lane) const
{
    return BoxLaneChannel[BoxAt(box)][LaneAt(lane)];
}

// A racecontrol input on a box out of range still shows the box number, followed by "?". Unknown
// kinds give an empty string.
std::string TTimingInputSignalSetup::Description(int lane, int box) const
{
    const size_t l = LaneAt(lane);
    switch (Kind[l]) {
    case kInputKindNone:
        return "---";
    case kInputKindRacecontrol: {
        const int input = box >= 0 && box < kRacecontrolBoxes ? ChannelAt(box, lane) : -1;
        return "Racecontrol Box " + std::to_string(box) + " , " + InputName(input);
    }
    case kInputKindParallelPort:
    case kInputKindGamePort:
        return PortDescription(Kind[l], Port[l], Mask[l]);
    default:
        return {};
    }
}

// `laneBox` is the box the lane is assigned to. The input fires only when the event comes from
// that same box and its input number equals the lane's channel on that box.
bool TTimingInputSignalSetup::FiredBy(int lane, int laneBox, int box, int input) const
{
    return Kind[LaneAt(lane)] == kInputKindRacecontrol && laneBox == box && IsBoxInput(input) &&
           ChannelAt(box, lane) == input;
}

// Writes one record per lane: kind, port, mask, active-high, then the distance only when one is
// given. Refuels pass null, so their lane records are shorter than those of splits.
void TTimingInputSignalSetup::SaveLanes(TBBuffer& b, const TLaneInts* distance) const
{
    for (size_t l = 0; l < kLaneCount; ++l) {
        b.WriteByte(Kind[l]);
        b.WriteInteger(Port[l]);
        b.WriteByte(Mask[l]);
        b.WriteBoolean(ActiveHigh[l]);
        if (distance)
            b.WriteInteger((*distance)[l]);
    }
}

// Must mirror SaveLanes field for field. `distance` must be given exactly when the writer gave
// one, or every later field is read out of step.
void TTimingInputSignalSetup::LoadLanes(TBBuffer& b, int lanes, TLaneInts* distance)
{
    for (size_t l = 0; l < static_cast<size_t>(lanes); ++l) {
        Kind[l] = b.ReadByte();
        Port[l] = b.ReadInteger();
        Mask[l] = b.ReadByte();
        ActiveHigh[l] = b.ReadBoolean();
        if (distance)
            (*distance)[l] = b.ReadInteger();
    }
}

void TTimingInputSignalSetup::SaveChannels(TBBuffer& b) const
{
    SaveBoxChannels(b, BoxLaneChannel);
}

void TTimingInputSignalSetup::LoadChannels(TBBuffer& b, int lanes)
{
    LoadBoxChannels(b, BoxLaneChannel, lanes);
}

// Layout of a split: all lane records first, then the channel bytes of every box.
void TTimingInputSplitSetup::SaveToBuffer(TBBuffer& b) const
{
    SaveLanes(b, &Distance);
    SaveChannels(b);
}

void TTimingInputSplitSetup::LoadFromBuffer(TBBuffer& b)
{
    LoadLanes(b, kLaneCount, &Distance);
    LoadChannels(b, kLaneCount);
}

// Unlike refuels, old splits fill lanes 5..8 with copies, distances and channels included.
void TTimingInputSplitSetup::LoadFromBufferOld(TBBuffer& b)
{
    LoadLanes(b, kOldLaneCount, &Distance);
    LoadChannels(b, kOldLaneCount);
    CopyLowerLanes(Kind);
    CopyLowerLanes(Port);
    CopyLowerLanes(Mask);
    CopyLowerLanes(ActiveHigh);
    CopyLowerLanes(Distance);
    for (auto& box : BoxLaneChannel)
        CopyLowerLanes(box);
}

void TTimingInputRefuelSetup::SaveToBuffer(TBBuffer& b) const
{
    SaveLanes(b, nullptr);
    SaveChannels(b);
}

void TTimingInputRefuelSetup::LoadFromBuffer(TBBuffer& b)
{
    LoadLanes(b, kLaneCount, nullptr);
    LoadChannels(b, kLaneCount);
}

void TTimingInputRefuelSetup::LoadFromBufferOld(TBBuffer& b)
{
    // Lanes 1..4 keep the learned inputs; lanes 5..8 stay empty rather than
    // copied, so no refuel fires on a lane nobody set up.
    *this = TTimingInputRefuelSetup{};
    LoadLanes(b, kOldLaneCount, nullptr);
    LoadChannels(b, kOldLaneCount);
}

// --- One set-up ---------------------------------------------------------

TTimingInputSetup TTimingInputSetup::Default(const std::string& name)
{
    // Box k gets ComPort k+1, so box 0 gets 1. The defaults apply to every box.
    TTimingInputSetup s;
    s.Name = CutToCapacity(name, kInputSetupNameLength);
    for (size_t box = 0; box < kRacecontrolBoxes; ++box) {
        s.ComPort[box] = static_cast<uint8_t>(box + 1);
        s.Level[box] = kDefaultBoxLevel;
        s.Delay[box] = kDefaultBoxDelay;
        s.AfterRun[box] = kDefaultBoxAfterRun;
        for (size_t l = 0; l < kLaneCount; ++l) {
            // Lanes 5..8 share the inputs of lanes 1..4.
            s.BoxLaneChannel[box][l] = static_cast<uint8_t>(l % kBoxInputs);
            // Split and refuel channels take the plain lane index, not wrapped like the SF
            // channel, so lane 6 gets channel 5.
            for (auto& split : s.Splits)
                split.BoxLaneChannel[box][l] = static_cast<uint8_t>(l);
            for (auto& refuel : s.Refuels)
                refuel.BoxLaneChannel[box][l] = static_cast<uint8_t>(l);
        }
    }
    // Every split is counted but only one refuel. All split distances start at
    // kDefaultSplitDistance.
    s.SplitCount = kSplitInputs;
    for (auto& split : s.Splits)
        split.Distance.fill(kDefaultSplitDistance);
    s.RefuelCount = 1;
    return s;
}

namespace {

// Split or refuel input `number` (1-based) of a set-up.
template <typename Inputs>
auto& InputAt(Inputs& inputs, int number, const char* what)
{
    // `number` must be 1..size. For example, Split(1) is Splits[0].
    CheckRange(number, 1, static_cast<int>(inputs.size()), what);
    return inputs[static_cast<size_t>(number - 1)];
}

} // namespace

const TTimingInputSplitSetup& TTimingInputSetup::Split(int split) const { return InputAt(Splits, split, "split"); }
TTimingInputSplitSetup& TTimingInputSetup::Split(int split) { return InputAt(Splits, split, "split"); }

const TTimingInputRefuelSetup& TTimingInputSetup::Refuel(int refuel) const
{
    return InputAt(Refuels, refuel, "refuel input");
}

TTimingInputRefuelSetup& TTimingInputSetup::Refuel(int refuel)
{
    return InputAt(Refuels, refuel, "refuel input");
}

// Reads the channel on the box that LaneBox assigns to this lane. BoxAt range-checks that stored
// box.
uint8_t TTimingInputSetup::SFChannel(int lane) const
{
    const size_t l = LaneAt(lane);
    return BoxLaneChannel[BoxAt(LaneBox[l])][l];
}

// Two lanes share an SF signal only when they sit on the same box and use the same real box input.
bool TTimingInputSetup::SameSFSignal(int laneA, int laneB) const
{
    return LaneBox[LaneAt(laneA)] == LaneBox[LaneAt(laneB)] && IsBoxInput(SFChannel(laneA)) &&
           SFChannel(laneA) == SFChannel(laneB);
}

// Each lane is looked up on its own assigned box, so racecontrol splits on lanes of different
// boxes never clash.
bool TTimingInputSetup::SameSplitSignal(int split1, int split2, int laneB, int laneA) const
{
    return SameInputSignal(Split(split1), laneA, LaneBox[LaneAt(laneA)], Split(split2), laneB,
                           LaneBox[LaneAt(laneB)]);
}

bool TTimingInputSetup::SameRefuelSignal(int refuel1, int refuel2, int laneB, int laneA) const
{
    return SameInputSignal(Refuel(refuel1), laneA, LaneBox[LaneAt(laneA)], Refuel(refuel2), laneB,
                           LaneBox[LaneAt(laneB)]);
}

// Only port-kind track calls can clash. Kind, port, mask and polarity must all be equal.
bool TTimingInputSetup::SameTrackCallSignal(int laneA, int laneB) const
{
    const size_t a = LaneAt(laneA);
    const size_t b = LaneAt(laneB);
    return TrackCallKind[a] == TrackCallKind[b] && IsPortKind(TrackCallKind[a]) &&
           TrackCallPort[a] == TrackCallPort[b] && TrackCallMask[a] == TrackCallMask[b] &&
           TrackCallActiveHigh[a] == TrackCallActiveHigh[b];
}

// True when lane C's racecontrol split, read on lane C's box, uses the same input as lane A's SF.
// Both lanes must sit on the same box.
bool TTimingInputSetup::SplitMatchesSF(int laneA, int split, int laneC) const
{
    const TTimingInputSplitSetup& s = Split(split);
    const size_t c = LaneAt(laneC);
    return s.Kind[c] == kInputKindRacecontrol && LaneBox[LaneAt(laneA)] == LaneBox[c] &&
           IsBoxInput(SFChannel(laneA)) && s.ChannelAt(LaneBox[c], laneC) == SFChannel(laneA);
}

namespace {

// Compares lane A's split or refuel input with lane C's track call. Only port kinds can match.
bool InputMatchesTrackCall(const TTimingInputSignalSetup& input, int laneA, const TTimingInputSetup& setup, int laneC)
{
    const size_t a = LaneAt(laneA);
    const size_t c = LaneAt(laneC);
    return input.Kind[a] == setup.TrackCallKind[c] && IsPortKind(input.Kind[a]) &&
           input.Port[a] == setup.TrackCallPort[c] && input.Mask[a] == setup.TrackCallMask[c] &&
           input.ActiveHigh[a] == setup.TrackCallActiveHigh[c];
}

} // namespace

bool TTimingInputSetup::SplitMatchesTrackCall(int laneA, int split, int laneC) const
{
    return InputMatchesTrackCall(Split(split), laneA, *this, laneC);
}

bool TTimingInputSetup::RefuelMatchesTrackCall(int laneA, int refuel, int laneC) const
{
    return InputMatchesTrackCall(Refuel(refuel), laneA, *this, laneC);
}

// `box` and `input` describe the event. It fires lane `lane`'s SF only when it comes from that
// lane's box on its SF channel.
bool TTimingInputSetup::SFFiredBy(int lane, int box, int input) const
{
    return LaneBox[LaneAt(lane)] == box && IsBoxInput(input) && SFChannel(lane) == input;
}

bool TTimingInputSetup::SplitFiredBy(int split, int lane, int box, int input) const
{
    return Split(split).FiredBy(lane, LaneBox[LaneAt(lane)], box, input);
}

bool TTimingInputSetup::RefuelFiredBy(int refuel, int lane, int box, int input) const
{
    return Refuel(refuel).FiredBy(lane, LaneBox[LaneAt(lane)], box, input);
}

namespace {

// Racecontrol and none kinds return false without reading any port.
bool SignalPortActive(const TPortAccess& ports, const TTimingInputSignalSetup& input, int lane)
{
    const size_t l = LaneAt(lane);
    return IsPortKind(input.Kind[l]) && PortActive(ports, input.Port[l], input.Mask[l], input.ActiveHigh[l]);
}

} // namespace

bool TTimingInputSetup::IsSplitPortActive(const TPortAccess& ports, int split, int lane) const
{
    return SignalPortActive(ports, Split(split), lane);
}

bool TTimingInputSetup::IsRefuelPortActive(const TPortAccess& ports, int refuel, int lane) const
{
    return SignalPortActive(ports, Refuel(refuel), lane);
}

bool TTimingInputSetup::IsTrackCallPortActive(const TPortAccess& ports, int lane) const
{
    const size_t l = LaneAt(lane);
    return IsPortKind(TrackCallKind[l]) &&
           PortActive(ports, TrackCallPort[l], TrackCallMask[l], TrackCallActiveHigh[l]);
}

// Field order is the file format, and LoadRecord reads in the same order. Every split and refuel
// record is written whatever SplitCount and RefuelCount say. Track-call fields go port, mask,
// active-high, kind, with the kind last, unlike split and refuel records.
void TTimingInputSetup::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Name, kInputSetupNameLength);
    for (size_t box = 0; box < kRacecontrolBoxes; ++box) {
        b.WriteByte(ComPort[box]);
        b.WriteByte(Level[box]);
        b.WriteByte(Delay[box]);
        b.WriteByte(AfterRun[box]);
    }
    SaveBoxChannels(b, BoxLaneChannel);
    SaveBytes(b, LaneBox);
    b.WriteByte(SplitCount);
    for (const auto& split : Splits)
        split.SaveToBuffer(b);
    b.WriteByte(RefuelCount);
    b.WriteBoolean(FuelOptionFlag);
    for (const auto& refuel : Refuels)
        refuel.SaveToBuffer(b);
    for (size_t l = 0; l < kLaneCount; ++l) {
        b.WriteInteger(TrackCallPort[l]);
        b.WriteByte(TrackCallMask[l]);
        b.WriteBoolean(TrackCallActiveHigh[l]);
        b.WriteByte(TrackCallKind[l]);
    }
}

namespace {

// The parts of a record both layouts share, `lanes` lanes of each; the
// split and refuel records are read by `loadInputs`.
template <typename LoadInputs>
void LoadRecord(TTimingInputSetup& s, TBBuffer& b, int lanes, LoadInputs loadInputs)
{
    // Lane arrays get only `lanes` entries here, and per-box settings always cover all boxes. The
    // counts are taken raw and clamped later by the caller.
    s.Name = b.ReadString(kInputSetupNameLength);
    for (size_t box = 0; box < kRacecontrolBoxes; ++box) {
        s.ComPort[box] = b.ReadByte();
        s.Level[box] = b.ReadByte();
        s.Delay[box] = b.ReadByte();
        s.AfterRun[box] = b.ReadByte();
    }
    LoadBoxChannels(b, s.BoxLaneChannel, lanes);
    LoadBytes(b, s.LaneBox, lanes);
    s.SplitCount = b.ReadByte();
    // Always three split records and two refuel records, whatever the counts say.
    loadInputs(s.Splits);
    s.RefuelCount = b.ReadByte();
    s.FuelOptionFlag = b.ReadBoolean();
    loadInputs(s.Refuels);
    for (size_t l = 0; l < static_cast<size_t>(lanes); ++l) {
        s.TrackCallPort[l] = b.ReadInteger();
        s.TrackCallMask[l] = b.ReadByte();
        s.TrackCallActiveHigh[l] = b.ReadBoolean();
        s.TrackCallKind[l] = b.ReadByte();
    }
}

} // namespace

void TTimingInputSetup::LoadFromBuffer(TBBuffer& b)
{
    LoadRecord(*this, b, kLaneCount, [&b](auto& inputs) {
        for (auto& input : inputs)
            input.LoadFromBuffer(b);
    });
    // Counts and lane boxes from the file are not trusted until ClampLoaded bounds them.
    ClampLoaded();
}

void TTimingInputSetup::LoadFromBufferOld(TBBuffer& b)
{
    LoadRecord(*this, b, kOldLaneCount, [&b](auto& inputs) {
        for (auto& input : inputs)
            input.LoadFromBufferOld(b);
    });
    // Split lanes were already filled by LoadFromBufferOld of each split. Refuels keep lanes 5..8
    // empty.
    for (auto& box : BoxLaneChannel)
        CopyLowerLanes(box);
    CopyLowerLanes(LaneBox);
    CopyLowerLanes(TrackCallPort);
    CopyLowerLanes(TrackCallMask);
    CopyLowerLanes(TrackCallActiveHigh);
    CopyLowerLanes(TrackCallKind);
    ClampLoaded();
}

// For example, SplitCount 9 becomes kSplitInputs, RefuelCount 0 becomes 1, and a LaneBox too large
// becomes the last box. This keeps later Split, Refuel and BoxAt calls in range.
void TTimingInputSetup::ClampLoaded()
{
    SplitCount = std::min<uint8_t>(SplitCount, kSplitInputs);
    RefuelCount = std::clamp<uint8_t>(RefuelCount, 1, kRefuelInputs);
    for (auto& box : LaneBox)
        box = std::min<uint8_t>(box, kRacecontrolBoxes - 1);
}

// Copies everything except the name. The target keeps its own name.
void CopySetup(const TTimingInputSetup& source, TTimingInputSetup& target)
{
    std::string name = std::move(target.Name);
    target = source;
    target.Name = std::move(name);
}

// --- The list -----------------------------------------------------------

TTimingAllInputSetups::TTimingAllInputSetups(std::string defaultName) : m_defaultName(std::move(defaultName))
{
    // The list never starts empty, because the default set-up is always present.
    m_setups.push_back(TTimingInputSetup::Default(m_defaultName));
}

// Set-ups are numbered from 1 up to Count().
const TTimingInputSetup& TTimingAllInputSetups::Setups(int index) const
{
    CheckRange(index, 1, Count(), "input set-up");
    return m_setups[static_cast<size_t>(index - 1)];
}

TTimingInputSetup& TTimingAllInputSetups::Setups(int index)
{
    CheckRange(index, 1, Count(), "input set-up");
    return m_setups[static_cast<size_t>(index - 1)];
}

void TTimingAllInputSetups::AddSetup(const std::string& name)
{
    // When the list is full, nothing is added and no error is given.
    if (Count() >= kMaxInputSetups)
        return;
    // The new set-up is value-initialised, not Default(), and the current index does not move.
    TTimingInputSetup s;
    s.Name = CutToCapacity(name, kInputSetupNameLength);
    m_setups.push_back(std::move(s));
}

void TTimingAllInputSetups::AddCopyOfCurrent(const std::string& name)
{
    if (Count() >= kMaxInputSetups)
        return;
    // The current set-up is copied before AddSetup, because push_back may reallocate and leave a
    // reference to it dangling.
    const TTimingInputSetup current = GetCurrentSetup();
    AddSetup(name);
    CopySetup(current, m_setups.back());
}

void TTimingAllInputSetups::DeleteCurrent()
{
    // The last remaining set-up is never deleted.
    if (Count() < 2)
        return;
    m_setups.erase(m_setups.begin() + (m_current - 1));
    // For example, with 3 set-ups and current 3, the index becomes 2. With current 2 it stays 2,
    // which now points at the former third set-up.
    m_current = std::min(m_current, Count());
}

// Appends to `list` without clearing it first.
void TTimingAllInputSetups::GetNames(std::vector<std::string>& list) const
{
    for (const auto& s : m_setups)
        list.push_back(s.Name);
}

std::string TTimingAllInputSetups::GetCurrentName() const
{
    return GetCurrentSetup().Name;
}

void TTimingAllInputSetups::SetCurrentName(const std::string& name)
{
    GetCurrentSetup().Name = CutToCapacity(name, kInputSetupNameLength);
}

void TTimingAllInputSetups::SetCurrentIndex(int index)
{
    CheckRange(index, 1, Count(), "input set-up");
    m_current = index;
}

const TTimingInputSetup& TTimingAllInputSetups::GetCurrentSetup() const
{
    // Assumes m_current is in 1..Count(). SetCurrentIndex, DeleteCurrent and LoadSection keep it
    // there.
    return m_setups[static_cast<size_t>(m_current - 1)];
}

TTimingInputSetup& TTimingAllInputSetups::GetCurrentSetup()
{
    return m_setups[static_cast<size_t>(m_current - 1)];
}

uint8_t TTimingAllInputSetups::GetComPort(int box) const { return GetCurrentSetup().ComPort[BoxAt(box)]; }
uint8_t TTimingAllInputSetups::GetLevel(int box) const { return GetCurrentSetup().Level[BoxAt(box)]; }
uint8_t TTimingAllInputSetups::GetDelay(int box) const { return GetCurrentSetup().Delay[BoxAt(box)]; }
uint8_t TTimingAllInputSetups::GetAfterRun(int box) const { return GetCurrentSetup().AfterRun[BoxAt(box)]; }
void TTimingAllInputSetups::SetComPort(int box, uint8_t value) { GetCurrentSetup().ComPort[BoxAt(box)] = value; }
void TTimingAllInputSetups::SetLevel(int box, uint8_t value) { GetCurrentSetup().Level[BoxAt(box)] = value; }
void TTimingAllInputSetups::SetDelay(int box, uint8_t value) { GetCurrentSetup().Delay[BoxAt(box)] = value; }
void TTimingAllInputSetups::SetAfterRun(int box, uint8_t value) { GetCurrentSetup().AfterRun[BoxAt(box)] = value; }

uint8_t TTimingAllInputSetups::GetBoxLaneChannel(int box, int lane) const
{
    return GetCurrentSetup().BoxLaneChannel[BoxAt(box)][LaneAt(lane)];
}

void TTimingAllInputSetups::SetBoxLaneChannel(int box, int lane, uint8_t input)
{
    GetCurrentSetup().BoxLaneChannel[BoxAt(box)][LaneAt(lane)] = input;
}

uint8_t TTimingAllInputSetups::GetLaneBox(int lane) const
{
    return GetCurrentSetup().LaneBox[LaneAt(lane)];
}

void TTimingAllInputSetups::SetLaneBox(int lane, uint8_t box)
{
    // The box is range-checked before it is stored, so SFChannel never sees a box out of range
    // from this path.
    GetCurrentSetup().LaneBox[LaneAt(lane)] = static_cast<uint8_t>(BoxAt(box));
}

bool TTimingAllInputSetups::IsSplitActive(int split, int lane) const
{
    return GetCurrentSetup().Split(split).Kind[LaneAt(lane)] != kInputKindNone;
}

int TTimingAllInputSetups::GetHighestActiveSplit(int lane) const
{
    // Searches from the top down. It returns 0 when no split is active on the lane.
    for (int s = kSplitInputs; s >= 1; --s)
        if (IsSplitActive(s, lane))
            return s;
    return 0;
}

int32_t TTimingAllInputSetups::GetSplitDistance(int split, int lane) const
{
    return GetCurrentSetup().Split(split).Distance[LaneAt(lane)];
}

void TTimingAllInputSetups::SetSplitDistance(int split, int lane, int32_t mm)
{
    GetCurrentSetup().Split(split).Distance[LaneAt(lane)] = mm;
}

void TTimingAllInputSetups::SetSplitKind(int split, int lane, uint8_t kind)
{
    TTimingInputSetup& s = GetCurrentSetup();
    const size_t l = LaneAt(lane);
    s.Split(split).Kind[l] = kind;
    // Clearing a split also clears every higher split on that lane. For example, setting split 2
    // to none also clears split 3. Setting any other kind leaves the other splits alone.
    if (kind == kInputKindNone)
        for (int higher = split + 1; higher <= kSplitInputs; ++higher)
            s.Split(higher).Kind[l] = kInputKindNone;
}

void TTimingAllInputSetups::SetSplitChannel(int split, int box, int lane, uint8_t input)
{
    GetCurrentSetup().Split(split).BoxLaneChannel[BoxAt(box)][LaneAt(lane)] = input;
}

namespace {

// Leaves the kind alone. The kind is set by the separate Set…Kind calls.
void SetPortInput(TTimingInputSignalSetup& input, int lane, int32_t port, bool activeHigh, uint8_t mask)
{
    const size_t l = LaneAt(lane);
    input.Port[l] = port;
    input.ActiveHigh[l] = activeHigh;
    input.Mask[l] = mask;
}

} // namespace

void TTimingAllInputSetups::SetSplitPortInput(int split, int lane, int32_t port, bool activeHigh, uint8_t mask)
{
    SetPortInput(GetCurrentSetup().Split(split), lane, port, activeHigh, mask);
}

std::string TTimingAllInputSetups::GetSplitDescription(int split, int lane, int box) const
{
    return GetCurrentSetup().Split(split).Description(lane, box);
}

uint8_t TTimingAllInputSetups::GetRefuelCount() const { return GetCurrentSetup().RefuelCount; }

void TTimingAllInputSetups::SetRefuelCount(uint8_t count)
{
    // Same range that ClampLoaded enforces on load.
    CheckRange(count, 1, kRefuelInputs, "refuel count");
    GetCurrentSetup().RefuelCount = count;
}

void TTimingAllInputSetups::SetRefuelKind(int refuel, int lane, uint8_t kind)
{
    // Unlike SetSplitKind, this does not clear the higher refuel inputs.
    GetCurrentSetup().Refuel(refuel).Kind[LaneAt(lane)] = kind;
}

void TTimingAllInputSetups::SetRefuelChannel(int refuel, int box, int lane, uint8_t input)
{
    GetCurrentSetup().Refuel(refuel).BoxLaneChannel[BoxAt(box)][LaneAt(lane)] = input;
}

void TTimingAllInputSetups::SetRefuelPortInput(int refuel, int lane, int32_t port, bool activeHigh, uint8_t mask)
{
    SetPortInput(GetCurrentSetup().Refuel(refuel), lane, port, activeHigh, mask);
}

std::string TTimingAllInputSetups::GetRefuelDescription(int refuel, int lane, int box) const
{
    return GetCurrentSetup().Refuel(refuel).Description(lane, box);
}

bool TTimingAllInputSetups::IsTrackCallActive(int lane) const
{
    return GetCurrentSetup().TrackCallKind[LaneAt(lane)] != kInputKindNone;
}

void TTimingAllInputSetups::SetTrackCallKind(int lane, uint8_t kind)
{
    GetCurrentSetup().TrackCallKind[LaneAt(lane)] = kind;
}

void TTimingAllInputSetups::SetTrackCallPortInput(int lane, int32_t port, bool activeHigh, uint8_t mask)
{
    TTimingInputSetup& s = GetCurrentSetup();
    const size_t l = LaneAt(lane);
    s.TrackCallPort[l] = port;
    s.TrackCallActiveHigh[l] = activeHigh;
    s.TrackCallMask[l] = mask;
}

std::string TTimingAllInputSetups::GetTrackCallDescription(int lane) const
{
    const TTimingInputSetup& s = GetCurrentSetup();
    const size_t l = LaneAt(lane);
    const uint8_t kind = s.TrackCallKind[l];
    if (kind == kInputKindNone)
        return "---";
    // A track call that is neither none nor a port kind gives an empty string.
    if (!IsPortKind(kind))
        return {};
    return PortDescription(kind, s.TrackCallPort[l], s.TrackCallMask[l]);
}

void TTimingAllInputSetups::SetFuelOptionFlag(bool flag)
{
    GetCurrentSetup().FuelOptionFlag = flag;
}

void TTimingAllInputSetups::SaveToBuffer(TBBuffer& b) const
{
    // Count fits in a byte because AddSetup stops at kMaxInputSetups.
    b.WriteByte(static_cast<uint8_t>(Count()));
    for (const auto& s : m_setups)
        s.SaveToBuffer(b);
    b.WriteByte(static_cast<uint8_t>(m_current));
}

template <typename ReadRecord>
void TTimingAllInputSetups::LoadSection(TBBuffer& b, ReadRecord readRecord)
{
    // Records are read into a local list. m_setups is replaced only after the last byte of the
    // section is read.
    const int count = b.ReadByte();
    std::vector<TTimingInputSetup> setups;
    for (int i = 0; i < count; ++i) {
        TTimingInputSetup s;
        readRecord(s);
        // More than the list can hold: read past, keep the first eight.
        if (i < kMaxInputSetups)
            setups.push_back(std::move(s));
    }
    const int current = b.ReadByte();
    // A section with a count of 0 still yields one default set-up, so the list is never empty.
    if (setups.empty())
        setups.push_back(TTimingInputSetup::Default(m_defaultName));
    m_setups = std::move(setups);
    // For example, a stored current of 0 becomes 1, and 12 with 8 set-ups becomes 8.
    m_current = std::clamp(current, 1, Count());
}

void TTimingAllInputSetups::LoadFromBuffer(TBBuffer& b)
{
    LoadSection(b, [&b](TTimingInputSetup& s) { s.LoadFromBuffer(b); });
}

void TTimingAllInputSetups::LoadFromBufferOld(TBBuffer& b)
{
    LoadSection(b, [&b](TTimingInputSetup& s) { s.LoadFromBufferOld(b); });
}

void TTimingAllInputSetups::SetOldBoxSettings(const std::array<uint8_t, 4>& bytes)
{
    // Only box 0 of the first set-up is changed. The bytes are ComPort, Level, Delay, AfterRun, in
    // that order. This relies on the list never being empty.
    TTimingInputSetup& first = m_setups.front();
    first.ComPort[0] = bytes[0];
    first.Level[0] = bytes[1];
    first.Delay[0] = bytes[2];
    first.AfterRun[0] = bytes[3];
}

bool SetBoxSetting(TTimingAllInputSetups& setups, int box, int which, int64_t value)
{
    // `which` 0 is level, 1 is delay, and any other valid index is after-run. A value above
    // kBoxSettingMax[which] or below 0 returns false and changes nothing. The box itself is
    // checked by the setter.
    if (which < 0 || which >= static_cast<int>(kBoxSettingMax.size()) || value < 0 ||
        value > kBoxSettingMax[static_cast<size_t>(which)])
        return false;
    const auto v = static_cast<uint8_t>(value);
    if (which == 0)
        setups.SetLevel(box, v);
    else if (which == 1)
        setups.SetDelay(box, v);
    else
        setups.SetAfterRun(box, v);
    return true;
}

void StoreSplitDistances(TTimingAllInputSetups& setups, int split,
                         const std::array<std::optional<int32_t>, kLaneCount>& typed)
{
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        const std::optional<int32_t>& mm = typed[static_cast<size_t>(lane - 1)];
        // A lane with no value, or with a value under kMinSplitDistanceMm, keeps its previous
        // distance.
        if (mm && *mm >= kMinSplitDistanceMm)
            setups.SetSplitDistance(split, lane, *mm);
    }
}

} // namespace kv
