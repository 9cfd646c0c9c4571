#pragma once

#include <string>

namespace kv {

class IAudioOutput;
class IPortIo;
class ISerialPorts;
class TAllTimingOutputConfigurations;
class TDatSections;
class TPortOutputQueue;
class TTimingSoundPatterns;

// The timing hardware's program-wide lists, made in this order: the input
// set-ups (TimingAllInputSetups, one default set-up named in the current
// language), the output configurations (one "Default" configuration), the
// port access (PortAccess, not granted until the start-up claims the
// machine's ports), the pending-output queue on that port access and the
// program's time base, wired as the configurations' queue, and the sound
// patterns (empty: the data file or the defaults of a first start fill
// them). The program calls this through ResetProgramLists
// (app/ProgramLists.h); it runs after the core's reset.
void ResetTimingHwLists();

TAllTimingOutputConfigurations& AllTimingOutputConfigurations();
TPortOutputQueue& PortOutputQueue();
TTimingSoundPatterns& TimingSoundPatterns();

// The machine's timing hardware as main() picks it; its owner keeps it
// until the program ends. The program's wiring hands each device to what
// uses it: the port backend to the start-up's port access, the serial
// lines to the sessions, the timing options and the wizard, the audio
// device and the wave folder to the program's sound output.
struct TTimingHwPlatform {
    IPortIo* Ports = nullptr;            // claimed when the start-up decides port access
    ISerialPorts* SerialLines = nullptr;
    IAudioOutput* Audio = nullptr;
    std::string WaveFolder;              // where wave files are looked up
};

// Puts the input set-ups (files before 010022 hold the 4-lane records),
// the sound patterns (5 sounds per event before 010022, 4 before 010015)
// and the output configurations (85 signals before 010022) in their
// data-file slots.
void RegisterTimingHwSections(TDatSections& sections);

} // namespace kv
