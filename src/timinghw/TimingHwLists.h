#pragma once

#include <string>

namespace kv {

class IAudioOutput;
class IPortIo;
class ISerialPorts;
class TAllTimingOutputConfigurations;
class TDatSections;
class TPortOutputQueue;
class TSoundOutput;
class TTimingSoundPatterns;

// The timing hardware's program-wide lists, made in this order: the input
// set-ups (TimingAllInputSetups, one default set-up named in the current
// language), the output configurations (one "Default" configuration), the
// port access (PortAccess, without a backend: no access), the
// pending-output queue on that port access and the program's time base,
// wired as the configurations' queue, the sound patterns (empty: the data
// file or the defaults of a first start fill them), the sound output
// (silent) and the serial ports (none). The program calls this through
// ResetProgramLists (app/ProgramLists.h); it runs after the core's reset.
void ResetTimingHwLists();

TAllTimingOutputConfigurations& AllTimingOutputConfigurations();
TPortOutputQueue& PortOutputQueue();
TTimingSoundPatterns& TimingSoundPatterns();
TSoundOutput& SoundOutput();

// The machine's timing hardware as main() picks it; its owner keeps it
// until the program ends.
struct TTimingHwPlatform {
    IPortIo* Ports = nullptr;            // claimed when the start-up decides port access
    ISerialPorts* SerialLines = nullptr;
    IAudioOutput* Audio = nullptr;
    std::string WaveFolder;              // where wave files are looked up
};

// Connects the lists of the last reset to the platform: the port access
// to its backend, the serial ports, the sound output to the audio device
// and the wave folder. The program's wiring does it once the lists are made.
void ConnectTimingHwLists(const TTimingHwPlatform& platform);

// Puts the input set-ups (files before 010022 hold the 4-lane records),
// the sound patterns (5 sounds per event before 010022, 4 before 010015)
// and the output configurations (85 signals before 010022) in their
// data-file slots.
void RegisterTimingHwSections(TDatSections& sections);

} // namespace kv
