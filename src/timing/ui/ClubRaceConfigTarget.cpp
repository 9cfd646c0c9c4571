/*
 * Maps the lane dialog's 0-based list positions to the participant's 1-based equipment numbers;
 * for the driver kind, the position is the participant's own number.
 */
#include "timing/ui/ClubRaceConfigTarget.h"

#include "timing/ClubRaceSetup.h"

namespace kv {

int TClubParticipantConfigTarget::Position(TMasterDataKind kind) const
{
    if (kind == TMasterDataKind::Driver)
        return m_driver - 1;
    return m_setup.EquipmentOf(m_driver, kind) - 1;
}

void TClubParticipantConfigTarget::SetPosition(TMasterDataKind kind, int position)
{
    // Any position above 254 would not fit the uint8_t once shifted up by one.
    if (position < 0 || position > 254)
        return;
    m_setup.SetEquipmentOf(m_driver, kind, static_cast<uint8_t>(position + 1));
}

} // namespace kv
