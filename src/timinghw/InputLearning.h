#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "timinghw/PortAccess.h"

namespace kv {

class TRacecontrolConnection;
class TTimingAllInputSetups;

// Learning an input: the user triggers the real sensor and the program
// stores what it saw. A learning run watches the Racecontrol boxes and the
// ports of PortAddressTable until something changes.

// The ports of PortAddressTable as read once; nullopt without port access.
using TPortSnapshot = std::optional<std::array<uint8_t, kPortAddressCount>>;
TPortSnapshot ReadPortSnapshot(const TPortAccess& ports);

// A port input as learned from a change.
struct TLearnedPortInput {
    uint16_t Port = 0;
    uint8_t Mask = 0;         // every bit that changed
    bool ActiveHigh = false;  // none of the changed bits was 1 before
    uint8_t Kind = 0;         // game port or parallel port
    bool operator==(const TLearnedPortInput&) const = default;
};

// The port that differs between the two reads; of several, the one latest
// in the table wins.
std::optional<TLearnedPortInput> FindChangedPort(const TPortSnapshot& before, const TPortSnapshot& now);

// The last new event of all boxes, box-major: (box, input).
std::optional<std::pair<int, int>> LastNewBoxEvent(const TRacecontrolConnection& rc);
// The last new event of one box: its input.
std::optional<int> LastNewInputOfBox(const TRacecontrolConnection& rc, int box);

enum class TLearnTarget { StartFinish, Split, Refuel, TrackCall };

// One learning run for one lane's input into the current set-up. Opening
// the boxes (not for a track call, which is a port input) and the port
// snapshot happen on construction; the boxes are closed when the run ends,
// whatever ends it.
class TInputLearning {
public:
    // `number`: the split (1..3) or refuel input (1..2); ignored otherwise.
    // `rc` may be nullptr for a track call.
    TInputLearning(TTimingAllInputSetups& setups, TRacecontrolConnection* rc, const TPortAccess& ports,
                   TLearnTarget target, int lane, int number = 1);
    ~TInputLearning();
    TInputLearning(const TInputLearning&) = delete;
    TInputLearning& operator=(const TInputLearning&) = delete;

    // One pass: polls, reads, and stores into the set-up what it found.
    // True once the input was learned (later calls do nothing).
    bool Poll();
    bool Learned() const { return m_learned; }

private:
    static bool UsesBoxesFor(TLearnTarget t) { return t != TLearnTarget::TrackCall; }
    bool UsesPorts() const { return m_target != TLearnTarget::StartFinish; }
    void StorePort(const TLearnedPortInput& in);
    void StoreBoxInput(int box, int input);

    TTimingAllInputSetups& m_setups;
    TRacecontrolConnection* m_rc;
    const TPortAccess& m_ports;
    TLearnTarget m_target;
    int m_lane;
    int m_number;
    int m_box;   // the lane's box, for split and refuel learning
    TPortSnapshot m_snapshot;
    bool m_learned = false;
};

} // namespace kv
