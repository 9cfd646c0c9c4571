#pragma once

namespace kv {

class ISerialPorts;
class IStartingLightPictures;
class TAllTimingOutputConfigurations;
class TGMA;
class TKVGlobals;
class TMasterData;
class TSessionDatabaseExport;
class TSoundOutput;
class TTimingAllInputSetups;
class TTimingSoundPatterns;
class TTracks;

// The lists and services a program session works with: the input set-ups,
// output signals and sound patterns of the timing hardware, the sound
// output, the master data, the settings, the message table, the database
// export, the tracks, the built-in starting-light pictures and the
// machine's serial lines (none: no line opens), which the timing options
// opened from a session learn sensors over. The
// program's wiring fills it once from its own; tests and benchmarks fill
// it from theirs.
struct TProgramSessionSources {
    TTimingAllInputSetups& InputSetups;
    TAllTimingOutputConfigurations& OutputConfigurations;
    TTimingSoundPatterns& SoundPatterns;
    TSoundOutput& Sound;
    TMasterData& MasterData;
    TKVGlobals& Settings;
    const TGMA& Gma;
    const TSessionDatabaseExport& DatabaseExport;
    TTracks& Tracks;
    const IStartingLightPictures& LightPictures;
    ISerialPorts* SerialLines = nullptr;
};

} // namespace kv
