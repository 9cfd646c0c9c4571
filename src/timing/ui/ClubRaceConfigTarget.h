#pragma once

#include <cstdint>

#include "timing/ui/TimingLaneConfigDialog.h"

namespace kv {

class TClubRaceSetup;

// The club-race participant as the lane configuration dialog's Accept
// target (its Tag 11): the checked kinds become the driver's equipment and
// reach the heat plan as a change in the equipment combos does.
class TClubParticipantConfigTarget final : public ILaneConfigTarget {
public:
    TClubParticipantConfigTarget(TClubRaceSetup& setup, uint8_t driver) : m_setup(setup), m_driver(driver) {}

    int Position(TMasterDataKind kind) const override;
    void SetPosition(TMasterDataKind kind, int position) override;

private:
    TClubRaceSetup& m_setup;
    uint8_t m_driver;
};

} // namespace kv
