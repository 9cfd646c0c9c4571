/*
 * Input learning compares port snapshots taken before and after the user triggers a sensor, and
 * scans the Racecontrol boxes for new events. TInputLearning opens the boxes and takes the
 * reference snapshot in its constructor. Each Poll refreshes the boxes and compares a new port
 * read against that one snapshot. The first hit is stored into the set-up through StorePort or
 * StoreBoxInput, depending on the target, and later Polls return true without doing anything. The
 * destructor closes the boxes it opened.
 */
#include "timinghw/InputLearning.h"

#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

TPortSnapshot ReadPortSnapshot(const TPortAccess& ports)
{
    if (!ports.Granted())
        return std::nullopt;
    // Ports that cannot be read become kUnservedPortValue, so the array always has one byte per
    // table entry.
    std::array<uint8_t, kPortAddressCount> bytes{};
    for (int i = 0; i < kPortAddressCount; ++i)
        bytes[i] = ports.Read(PortAddressTable[i]).value_or(kUnservedPortValue);
    return bytes;
}

std::optional<TLearnedPortInput> FindChangedPort(const TPortSnapshot& before, const TPortSnapshot& now)
{
    if (!before || !now)
        return std::nullopt;
    // The scan runs from the end, so of several changed ports the one latest in the table is
    // returned.
    for (int i = kPortAddressCount - 1; i >= 0; --i) {
        const uint8_t was = (*before)[i];
        // The XOR keeps exactly the bits that flipped. For example, was 0x10 and now 0x30 give
        // changed 0x20.
        const uint8_t changed = was ^ (*now)[i];
        if (changed == 0)
            continue;
        const uint16_t port = PortAddressTable[i];
        // ActiveHigh means every flipped bit was 0 before. In the example, 0x10 & 0x20 is 0, so
        // the input is active high.
        return TLearnedPortInput{port, changed, (was & changed) == 0,
                                 port == kGamePort ? kInputKindGamePort : kInputKindParallelPort};
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> LastNewBoxEvent(const TRacecontrolConnection& rc)
{
    // Boxes are scanned from the highest down, and inputs within a box also from the highest, so
    // the highest box with any new event wins.
    for (int box = kRacecontrolBoxes - 1; box >= 0; --box)
        if (const std::optional<int> input = LastNewInputOfBox(rc, box))
            return std::pair{box, *input};
    return std::nullopt;
}

std::optional<int> LastNewInputOfBox(const TRacecontrolConnection& rc, int box)
{
    // An out-of-range box, such as a lane without a valid box, yields no event instead of indexing
    // outside the table.
    if (box < 0 || box >= kRacecontrolBoxes)
        return std::nullopt;
    for (int input = kBoxInputs - 1; input >= 0; --input)
        if (rc.RacecontrolEventNew[box][input] != 0)
            return input;
    return std::nullopt;
}

TInputLearning::TInputLearning(TTimingAllInputSetups& setups, TRacecontrolConnection* rc, const TPortAccess& ports,
                               TLearnTarget target, int lane, int number)
    : m_setups(setups), m_rc(UsesBoxesFor(target) ? rc : nullptr), m_ports(ports), m_target(target), m_lane(lane),
      m_number(number), m_box(setups.GetLaneBox(lane))
{
    if (m_rc)
        m_rc->OpenRacecontrolPorts();
    if (UsesPorts())
        m_snapshot = ReadPortSnapshot(m_ports);
}

TInputLearning::~TInputLearning()
{
    if (m_rc)
        m_rc->CloseRacecontrolPorts();
}

bool TInputLearning::Poll()
{
    if (m_learned)
        return true;
    if (m_rc)
        m_rc->PollRacecontrolPorts();
    if (UsesPorts()) {
        // A port change wins over a box event of the same pass.
        if (const std::optional<TLearnedPortInput> changed = FindChangedPort(m_snapshot, ReadPortSnapshot(m_ports))) {
            StorePort(*changed);
            return m_learned = true;
        }
    }
    if (!m_rc)
        return false;
    if (m_target == TLearnTarget::StartFinish) {
        // Start/finish takes its box from the event itself, so any box can be learned.
        if (const auto event = LastNewBoxEvent(*m_rc)) {
            StoreBoxInput(event->first, event->second);
            return m_learned = true;
        }
        return false;
    }
    // Split and refuel inputs listen only to the lane's own box.
    if (const std::optional<int> input = LastNewInputOfBox(*m_rc, m_box)) {
        StoreBoxInput(m_box, *input);
        return m_learned = true;
    }
    return false;
}

void TInputLearning::StorePort(const TLearnedPortInput& in)
{
    switch (m_target) {
    case TLearnTarget::Split:
        m_setups.SetSplitKind(m_number, m_lane, in.Kind);
        m_setups.SetSplitPortInput(m_number, m_lane, in.Port, in.ActiveHigh, in.Mask);
        break;
    case TLearnTarget::Refuel:
        m_setups.SetRefuelKind(m_number, m_lane, in.Kind);
        m_setups.SetRefuelPortInput(m_number, m_lane, in.Port, in.ActiveHigh, in.Mask);
        break;
    case TLearnTarget::TrackCall:
        m_setups.SetTrackCallKind(m_lane, in.Kind);
        m_setups.SetTrackCallPortInput(m_lane, in.Port, in.ActiveHigh, in.Mask);
        break;
    // Not reached, because UsesPorts is false for start/finish.
    case TLearnTarget::StartFinish:
        break;
    }
}

void TInputLearning::StoreBoxInput(int box, int input)
{
    const auto channel = static_cast<uint8_t>(input);
    switch (m_target) {
    case TLearnTarget::StartFinish:
        // Learning start/finish also reassigns the lane to the box that fired.
        m_setups.SetBoxLaneChannel(box, m_lane, channel);
        m_setups.SetLaneBox(m_lane, static_cast<uint8_t>(box));
        break;
    case TLearnTarget::Split:
        m_setups.SetSplitKind(m_number, m_lane, kInputKindRacecontrol);
        m_setups.SetSplitChannel(m_number, box, m_lane, channel);
        break;
    case TLearnTarget::Refuel:
        m_setups.SetRefuelKind(m_number, m_lane, kInputKindRacecontrol);
        m_setups.SetRefuelChannel(m_number, box, m_lane, channel);
        break;
    // Not reached, because a track call has no connection.
    case TLearnTarget::TrackCall:
        break;
    }
}

} // namespace kv
