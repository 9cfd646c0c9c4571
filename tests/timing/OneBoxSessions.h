#pragma once

#include "core/KVGlobals.h"
#include "timing/SessionEngine.h"
#include "timing/TimingSession.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"

// The program's settings for sessions timed by one simulated box on COM1:
// lane n on box 0, input (n - 1) % 4; short starting lights; no lap table
// shown and no data file written after a session. (Header only: its users
// link the program's lists.)

namespace kv::test {

inline void UseOneBoxOnCom1()
{
    TTimingInputSetup& s = TimingAllInputSetups().GetCurrentSetup();
    s.ComPort = {1, 0, 0, 0};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        s.LaneBox[static_cast<size_t>(n - 1)] = 0;
        s.BoxLaneChannel[0][static_cast<size_t>(n - 1)] = static_cast<uint8_t>((n - 1) % 4);
    }
    TKVGlobals& g = KVGlobals();
    g.TimingInput = kTimingInputHardware;
    g.NumStartLights = 2;
    g.StartLightBefore = 1;
    g.StartLightOn = 1;
    g.StartLightOffMin = 1;
    g.StartLightOffMax = 1;
    g.ShowLapTableAfterSession = false;
    g.SaveDatAfterSession = false;
}

} // namespace kv::test
