#pragma once

#include <cstdint>

#include "model/Tracks.h"

namespace kv::test {

// Stored events 1..count of a track, dated firstDay + 1, + 2, ..., each
// with one active competitor of the driver, first in the finish and best-lap
// orders, whose best lap of 5000 + n ms tells the events apart.
inline void AddStoredEvents(TTracks& tracks, int32_t track, int count, uint8_t driver, int32_t firstDay = 739000)
{
    for (int i = 1; i <= count; ++i) {
        TTimingEvent& e = tracks.Items(track).Events.AddEvent();
        e.Date = firstDay + i;
        TTimingEventCompetitor* c = e.AddCompetitor();
        c->Material.Driver = driver;
        c->BestLap = 5000 + i;
        c->Active = true;
        e.FinishOrder[0] = 1;
        e.BestLapOrder[0] = 1;
    }
}

} // namespace kv::test
