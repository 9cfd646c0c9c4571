#pragma once

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "timing/SessionExport.h"
#include "timing/ui/SessionDriver.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/ui/StartingLightPictures.h"

namespace kv::test {

// A program session's lists and services as the program's wiring hands
// them: the program's own lists, made by the fixture's reset, the given
// sound output and database export and the drawn starting lights. (Header
// only: its users link the timing forms and the program's lists.)
inline TProgramSessionSources ProgramListSessionSources(TSoundOutput& sound,
                                                        const TSessionDatabaseExport& databaseExport)
{
    return TProgramSessionSources{TimingAllInputSetups(), AllTimingOutputConfigurations(),
                                  TimingSoundPatterns(),  sound,
                                  MasterData(),           KVGlobals(),
                                  GMA(),                  databaseExport,
                                  Tracks(),               DrawnStartingLights()};
}

} // namespace kv::test
