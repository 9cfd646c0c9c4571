#pragma once

namespace kv {

class TAllTimingOutputConfigurations;
class TDatSections;
class TPortOutputQueue;
class TTimingSoundPatterns;

// The timing hardware's program-wide lists, made in this order: the input
// set-ups (TimingAllInputSetups, one default set-up named in the current
// language), the output configurations (one "Default" configuration), the
// pending-output queue on the program's port access and time base, wired
// as the configurations' queue, and the sound patterns (empty: the data
// file or the defaults of a first start fill them). Port access is not a
// list: the program decides it at start-up with the backend main()
// installs. The program calls this through ResetProgramLists
// (app/ProgramLists.h); it runs after the core's reset.
void ResetTimingHwLists();

TAllTimingOutputConfigurations& AllTimingOutputConfigurations();
TPortOutputQueue& PortOutputQueue();
TTimingSoundPatterns& TimingSoundPatterns();

// Puts the input set-ups (files before 010022 hold the 4-lane records),
// the sound patterns (5 sounds per event before 010022, 4 before 010015)
// and the output configurations (85 signals before 010022) in their
// data-file slots.
void RegisterTimingHwSections(TDatSections& sections);

} // namespace kv
