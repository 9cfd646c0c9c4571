// Writes data files into the folder given, as the fuzz run's starting
// corpus: the defaults of a new installation, and one with a few records in
// the lists that exist.
#include <cstdio>
#include <string>

#include "app/DatFile.h"
#include "app/ProgramLists.h"
#include "app/WindowSetups.h"
#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "results/Championships.h"

namespace {

void Write(const std::string& path)
{
    kv::TBBuffer b;
    b.OpenWriteMemory();
    kv::WriteDatStream(b);
    b.CloseWrite();
    kv::WriteFileBytes(path, b.TakeBytes());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    kv::BuildBuiltInCatalogue(kv::GMA());
    kv::ResetProgramLists();
    Write(folder + "/empty.dat");

    kv::MasterData().AddDefaults();
    kv::Drivers().Add("Driver");
    kv::Categories().Add("Category");
    kv::Parts().Add("1", "Part", "", 1, 1, 1.0f, 0);
    kv::TScreenState screen;
    screen.Width = 1024;
    screen.Height = 768;
    kv::WindowSetups().SelectForScreen(screen);
    kv::TEStyles().AddDefault();
    kv::BuildDefaultTrackSystems(kv::TrackSystems());
    kv::ProedDatas().Slot(1) = {true, 1, 3, 1, 0};
    kv::Championships().Add("Cup");
    kv::Championships().Items(1).AddRace("Race", 738000, "Track", kv::kRaceKindClub);
    kv::Championships().Items(1).Races(1).SetPlace(1, "Driver", 10);
    kv::TimingSoundPatterns().InitDefault();
    kv::TimingSoundPatterns().Item(1).Sound(kv::SoundEvent::SF, 2).Mode = kv::kSoundModeWave;
    kv::TimingSoundPatterns().Item(1).Sound(kv::SoundEvent::SF, 2).WaveFile = "lap.wav";
    kv::AllTimingOutputConfigurations().Add("Lights");
    Write(folder + "/defaults.dat");
    return 0;
}
