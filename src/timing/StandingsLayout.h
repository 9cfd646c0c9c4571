#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "timing/LanePanelPlacement.h"
#include "timing/TimingSession.h"

// The standings window's content and arrangement: which lane stands at
// which position with which texts, and where its labels, separators and
// buttons go. Pure functions; the window measures its labels and moves them.

namespace kv {

constexpr int kStandingsSeparatorCount = kSessionLaneCount - 1;

// One position of the standings.
struct TStandingsEntry {
    int Lane = 0;                  // 1..8; 0 = none at this position
    bool Visible = false;          // the lane is active (always in a preview)
    std::string NameText;          // " 1. Driver", or "Lane 3" in a preview
    std::string GapText;           // "---", a time, or "1 Laps"
};

// The entries of positions 1..8. Live and final: the session's Standings
// with its lanes' texts (`driverName` gives a driver's display name by
// driver index). Preview: lane n at position n for each set preview flag,
// named "Lane n" (`laneText` is the message text of "Lane") with a gap of
// 1000 ms.
std::array<TStandingsEntry, kSessionLaneCount>
StandingsEntries(const TTimingSessionData& session, bool preview, const TLaneFlagSet& previewLanes,
                 const std::string& laneText, const std::string& lapsText,
                 const std::function<std::string(int driver)>& driverName);

// Vertical when final or when the orientation setting is 0.
bool StandingsVertical(bool final, uint8_t orientation);

// What the window measures: each position's two labels (with the entry's
// texts and the layout's fonts), the orientation group and the OK button.
struct TStandingsInput {
    bool Final = false;
    bool Vertical = true;
    std::array<bool, kSessionLaneCount> Visible{}; // by position 1..8 (index 0..7)
    std::array<TSize, kSessionLaneCount> NameSize{};
    std::array<TSize, kSessionLaneCount> GapSize{};
    TSize RadioSize{};
    TSize OkSize{};
    // The narrowest the window may be: wide enough for its title.
    int32_t MinClientWidth = 0;
};

struct TStandingsGeometry {
    // By position 1..8 (index 0..7); meaningful where Visible.
    std::array<bool, kSessionLaneCount> Visible{};
    std::array<TPoint, kSessionLaneCount> NamePos{};
    std::array<TPoint, kSessionLaneCount> GapPos{};
    // Separators after positions 1..7 shown, in the order used.
    std::vector<TRect> Separators;
    bool OkVisible = false;
    TRect Ok{};
    bool RadioVisible = false;
    TRect Radio{};
    TSize Client{};
    bool AnyVisible() const;
};

TStandingsGeometry ArrangeStandings(const TStandingsInput& input);

} // namespace kv
