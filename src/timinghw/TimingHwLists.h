#pragma once

namespace kv {

class TAllTimingOutputConfigurations;
class TPortOutputQueue;
class TTimeBase;
class TTimingSoundPatterns;

// The timing hardware's program-wide lists, made in this order: the output
// configurations (one "Default" configuration in the current language),
// the pending-output queue on the program's port access and `time`, wired
// as the configurations' queue, and the sound patterns (empty: the data
// file or the defaults of a first start fill them). The reset makes them
// afresh; every reference into the old lists is gone afterwards.
void ResetTimingHwLists(const TTimeBase& time);

TAllTimingOutputConfigurations& AllTimingOutputConfigurations();
TPortOutputQueue& PortOutputQueue();
TTimingSoundPatterns& TimingSoundPatterns();

} // namespace kv
