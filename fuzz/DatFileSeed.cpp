// Writes data files into the folder given, as the fuzz run's starting
// corpus: the defaults of a new installation, one with a few records in the
// lists that exist, and one of each older version with a little in each of
// its older forms.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <vector>
#include <string>

#include "core/SafeFile.h"
#include "shell/DatFile.h"
#include "shell/DatSettings.h"
#include "app/ProgramLists.h"
#include "shell/WindowSetups.h"
#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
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

// Saves the whole data file as the program's globals stand at the call, first into memory and then
// to the path. main calls it once right after the reset and once after adding records.
void Write(const std::string& path)
{
    kv::TBBuffer b;
    b.OpenWriteMemory();
    kv::WriteDatStream(b);
    b.CloseWrite();
    kv::WriteFileBytes(path, b.TakeBytes());
}

// Writes the same text n times; Lanes4, for example, writes "Driver" 32 times.
void Strings(kv::TBBuffer& b, int n, const char* text)
{
    for (int i = 0; i < n; ++i)
        b.WriteString(text);
}

// Narrows each value to a single byte.
void Bytes(kv::TBBuffer& b, std::initializer_list<int> bytes)
{
    for (int v : bytes)
        b.WriteByte(static_cast<uint8_t>(v));
}

void Ints(kv::TBBuffer& b, std::initializer_list<int32_t> ints)
{
    for (int32_t v : ints)
        b.WriteInteger(v);
}

// An old piece-list record of the data file with one older-layout style.
void OldPiece(kv::TBBuffer& b, int number, const char* first, const char* second, std::initializer_list<int32_t> values)
{
    Bytes(b, {0, number});
    Strings(b, 1, first);
    Strings(b, 1, second);
    Ints(b, {5});
    Bytes(b, {1});
    b.WriteSingle(0);
    for (int i = 0; i < 4; ++i) {
        Bytes(b, {0});
        b.WriteSingle(0);
    }
    // Piece numbers from 15 up get 6 here and lower numbers get 1. With the calls below, piece 1
    // gets 1 and piece 15 gets 6.
    Bytes(b, {number >= 15 ? 6 : 1});
    Ints(b, values);
    Bytes(b, {1, 0});
    Ints(b, {1, 2, 3, 4});
    Bytes(b, {2, 1, 0, 0});
    Strings(b, 1, first);
    Ints(b, {5, 6});
    Bytes(b, {8});
    Strings(b, 1, "Arial");
    Bytes(b, {0, 0, 0});
}

// One track of an older form with a few pieces (old numbers up to 010018).
void OldTrack(kv::TBBuffer& b, kv::TDatForm form)
{
    // Only V20 takes the larger layout. V12, V14 and V18 share the shorter one, apart from the
    // extra byte further on.
    const bool since20 = form == kv::TDatForm::V20;
    Strings(b, 1, "Old track");
    Bytes(b, {4});
    if (since20)
        Strings(b, 2, "");
    Ints(b, {1});  // a fast lap
    Bytes(b, {0, 0});
    Ints(b, {10, 730120, 5432});
    Bytes(b, {1, 1, 0, 0, 0, 0, 0, 0, 1});
    // Every form but V12 carries one more byte here.
    if (form != kv::TDatForm::V12)
        Bytes(b, {0});
    Ints(b, {0, 3});  // no events; the layout
    Bytes(b, {2, 0});
    b.WriteSingle(90.0f);
    if (since20)
        Ints(b, {0, 0});
    // Three pieces, numbered 1, 15 and 1. Before V20 each is written as byte 1 plus its number;
    // V20 writes 0 and 0 instead.
    for (int32_t id : {1, 15, 1}) {
        Bytes(b, {since20 ? 0 : 1});
        Ints(b, {since20 ? 0 : id});
        Bytes(b, {0, 0});
        if (since20)
            Bytes(b, {0, 0, 0, 0});
        Bytes(b, {0, 0, 0, 0, 0, 4});
    }
    Bytes(b, {0});
    if (since20) {
        Strings(b, 1, "");
        Ints(b, {0});
        Bytes(b, {0});
    }
    Ints(b, {0});
}

// A section in its older form, with a little in it; the current forms come
// from the program's writers.
void WriteForm(kv::TBBuffer& b, kv::TDatSlot slot, kv::TDatForm form)
{
    using kv::TDatForm;
    using kv::TDatSlot;
    // Absent and FromLists add nothing to the stream. Current uses the section's own Save, so that
    // seed always matches the present writer.
    switch (form) {
    case TDatForm::Absent:
    case TDatForm::FromLists: return;
    case TDatForm::Current: kv::DatSections().Section(slot).Save(b); return;
    case TDatForm::BoxBytes: Bytes(b, {2, 100, 40, 9}); return;
    case TDatForm::Flags20:
    case TDatForm::Flags21:
        // Writes 20 or 21 booleans, with every third one false (c = 3, 6, 9 and so on).
        for (int c = 1; c <= (form == TDatForm::Flags20 ? 20 : 21); ++c)
            b.WriteBoolean(c % 3 != 0);
        return;
    case TDatForm::Oldest:
        // Three named entries come first. Each list of pieces after them starts with its count: 2
        // pieces, then 1, then 0.
        for (const char* name : {"First", "Second", "Third"}) {
            Strings(b, 1, name);
            Ints(b, {198, 99, 100, 795});
            Bytes(b, {0});
            b.WriteSingle(30.0f);
        }
        Ints(b, {2});
        OldPiece(b, 1, "Standard", "Straight", {0, 345, 345, 345, 0, 0});
        OldPiece(b, 15, "Curve", "1", {795, 0, 0, 1, 0, 0});
        Ints(b, {1});
        OldPiece(b, 1, "Standard", "Straight", {0, 345, 345, 345, 0, 0});
        Ints(b, {0});
        return;
    case TDatForm::OldRefs: Ints(b, {1}); Bytes(b, {1, 1}); Ints(b, {15}); Bytes(b, {0, 1}); return;
    // break leaves the switch without a seed. The function then prints the form's name and exits
    // with status 1.
    case TDatForm::V12Events4: break;
    case TDatForm::Buffer4:
    case TDatForm::Buffer5:
        Bytes(b, {1, 1});
        Strings(b, 1, "Sounds");
        Bytes(b, {1});
        // Writes four entries for Buffer4 and five for Buffer5.
        for (int i = 0; i < (form == TDatForm::Buffer4 ? 4 : 5); ++i) {
            Bytes(b, {1, 2});
            Ints(b, {100, 50, 800});
            Strings(b, 1, "");
        }
        return;
    case TDatForm::Lanes4: Strings(b, 32, "Driver"); return;
    case TDatForm::Old:
        if (slot == TDatSlot::DisplayConfigs) {
            Bytes(b, {1});
            Strings(b, 1, "Screen");
            Ints(b, {1, 2, 3, 4});
            Bytes(b, {2});
            Ints(b, {1, 2, 3, 4, 5, 6, 7});
            Bytes(b, {3});
        } else if (slot == TDatSlot::InputSetups) {
            Bytes(b, {0, 1});
        } else {
            Bytes(b, {1, 1});
            Strings(b, 1, "Outputs");
            // Writes kOldOutputSlotCount entries whose first byte alternates 0, 1, 0, and so on.
            for (int i = 0; i < kv::kOldOutputSlotCount; ++i) {
                Bytes(b, {i % 2});
                Ints(b, {0x378, 100});
                Bytes(b, {1, 2, 3, 4});
            }
        }
        return;
    case TDatForm::V12:
    case TDatForm::V14:
    case TDatForm::V18:
    case TDatForm::V20:
        if (slot == TDatSlot::WindowSetups) {
            Ints(b, {1, 1024, 768});
            Bytes(b, {1, 0});
            // Writes 14 integers (0, 10, 20 and so on), or 30 for V20.
            for (int i = 0; i < 10 + 4 + (form == TDatForm::V20 ? 16 : 0); ++i)
                Ints(b, {10 * i});
            Bytes(b, {1, 1});
        } else if (slot == TDatSlot::Tracks) {
            Ints(b, {1});
            OldTrack(b, form);
        } else {
            Bytes(b, {1});
            Strings(b, 1, "Layout");
            Ints(b, {573, 432});
            Strings(b, 1, "Default");
            Bytes(b, {8, 0, 0, 1, 0, 1});
            // Only V18 holds this extra block.
            if (form == TDatForm::V18) {
                Strings(b, 1, "Default");
                Bytes(b, {20});
                Strings(b, 1, "Default");
                Bytes(b, {8, 0, 0, 0, 0, 0, 0});
            }
            Strings(b, 1, "Laps:");
            Bytes(b, {1, 0});
            Strings(b, 1, "Default");
            Bytes(b, {0, 0, 0, 24, 1, 0, 0, 8});
        }
        return;
    }
    // Reached only by a form that no case returns from. Stopping here keeps the corpus from
    // quietly missing a form.
    std::fprintf(stderr, "no seed for form %s\n", kv::DatFormName(form));
    std::exit(1);
}

// A file of an older version: its settings block holding the live settings
// at the widths it stores them, and its sections in their forms.
void WriteOld(const std::string& path, kv::TDatVersion version)
{
    kv::TBBuffer b;
    b.OpenWriteMemory();
    b.WriteString(kv::DatVersionText(version));
    // Value-initialised, so every slot starts unmarked. Slots that the settings layout places are
    // marked, and main's loop afterwards writes the rest in slot order.
    std::array<bool, kv::kDatSlotCount> done{};
    const auto section = [&](kv::TDatSlot slot) {
        done[static_cast<size_t>(slot)] = true;
        WriteForm(b, slot, kv::DatSectionForm(slot, version));
    };
    for (const kv::TSettingOp& op : kv::SettingsLayout(version)) {
        if (op.What == kv::TSettingOp::Kind::Section) {
            section(op.Slot);
            continue;
        }
        if (op.What == kv::TSettingOp::Kind::Older) {
            // An older item is zero bytes in place of its value: one byte, or four for Int32.
            Bytes(b, {0});
            if (op.Older == kv::TOlderItem::Int32)
                Bytes(b, {0, 0, 0});
            continue;
        }
        const kv::TSettingField& field = kv::SettingField(op.Field);
        const kv::TKVGlobals& g = kv::KVGlobals();
        switch (op.Width) {
        case kv::TSettingWidth::Current: kv::WriteSettingField(b, field); break;
        case kv::TSettingWidth::Byte: Bytes(b, {op.Field}); break;
        // The first lane comes from the live globals; the other three are fixed values.
        case kv::TSettingWidth::FourLanes: Ints(b, {g.LaneLengths[0], 900, 1100, 1200}); break;
        case kv::TSettingWidth::FourBytes: Bytes(b, {1, 2, 3, 4}); break;
        case kv::TSettingWidth::OldSignalSource: Bytes(b, {4}); break;
        }
    }
    // Sections that the settings layout did not place follow the settings block, in slot order.
    for (int slot = 1; slot <= kv::kDatSectionCount; ++slot)
        if (!done[static_cast<size_t>(slot)])
            section(static_cast<kv::TDatSlot>(slot));
    b.CloseWrite();
    const std::vector<uint8_t> bytes = b.TakeBytes();
    // Reads the seed back before saving it, and discards the staged result without committing it.
    // A seed the reader refuses prints the reason and exits with status 1, so the corpus never
    // holds it.
    try {
        kv::ReadDatBytes(bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the seed of %s does not read: %s\n", kv::DatVersionText(version), e.what());
        std::exit(1);
    }
    kv::WriteFileBytes(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Resets the globals and builds the catalogue before the first write, so empty.dat holds the
    // defaults of a new installation.
    kv::ResetGMA();
    kv::BuildBuiltInCatalogue(kv::GMA());
    kv::ResetProgramLists();
    Write(folder + "/empty.dat");

    // From here records go into the lists, and defaults.dat saves the state they leave.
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

    // Writes one file per version except the current one, each named old-<version text>.dat.
    for (int v = 0; v < kv::kDatVersionCount; ++v) {
        const auto version = static_cast<kv::TDatVersion>(v);
        if (version != kv::kCurrentDatVersion)
            WriteOld(folder + "/old-" + kv::DatVersionText(version) + ".dat", version);
    }
    return 0;
}
