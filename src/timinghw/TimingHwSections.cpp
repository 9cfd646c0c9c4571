#include "timinghw/TimingHwLists.h"

#include <array>
#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv {

namespace {

// One form of a section read by `read` into a fresh list (made by `make`),
// staged for the conversion and put in force by `install`.
template <typename List, typename Make, typename Read, typename Install>
TDatLoad FreshListLoader(TDatSlot slot, Make make, Read read, Install install)
{
    return [=](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
        std::shared_ptr<List> fresh = make();
        read(*fresh, b);
        ctx.Stage(slot, fresh);
        return [fresh, install] { install(fresh); };
    };
}

void RegisterInputSetups(TDatSections& sections)
{
    const auto make = [] { return std::make_shared<TTimingAllInputSetups>(TimingAllInputSetups().DefaultName()); };
    const auto install = [](std::shared_ptr<TTimingAllInputSetups> fresh) { TimingAllInputSetups() = std::move(*fresh); };
    const auto loader = [&](auto read) {
        return FreshListLoader<TTimingAllInputSetups>(TDatSlot::InputSetups, make, read, install);
    };
    sections.Register(TDatSlot::InputSetups,
                      {"timing-input set-ups", [](TBBuffer& b) { TimingAllInputSetups().SaveToBuffer(b); },
                       loader([](TTimingAllInputSetups& s, TBBuffer& b) { s.LoadFromBuffer(b); }),
                       {{TDatForm::Old, loader([](TTimingAllInputSetups& s, TBBuffer& b) { s.LoadFromBufferOld(b); })},
                        // No set-ups stored: the parameters of box 0 go into the program's set-ups.
                        {TDatForm::BoxBytes, [install](TBBuffer& b, TDatLoadContext&) -> TDatCommit {
                             std::array<uint8_t, 4> box{};
                             for (uint8_t& v : box)
                                 v = b.ReadByte();
                             auto fresh = std::make_shared<TTimingAllInputSetups>(TimingAllInputSetups());
                             fresh->SetOldBoxSettings(box);
                             return [fresh, install] { install(fresh); };
                         }}}});
}

void RegisterSoundPatterns(TDatSections& sections)
{
    const auto make = [] { return std::make_shared<TTimingSoundPatterns>(TimingSoundPatterns().DefaultName()); };
    const auto install = [](std::shared_ptr<TTimingSoundPatterns> fresh) { TimingSoundPatterns() = std::move(*fresh); };
    const auto loader = [&](int storedSounds) {
        return FreshListLoader<TTimingSoundPatterns>(
            TDatSlot::SoundPatterns, make,
            [storedSounds](TTimingSoundPatterns& s, TBBuffer& b) { s.LoadFromBuffer(b, storedSounds); }, install);
    };
    sections.Register(TDatSlot::SoundPatterns,
                      {"sound patterns", [](TBBuffer& b) { TimingSoundPatterns().SaveToBuffer(b); },
                       loader(kSoundsPerSetting),
                       {{TDatForm::Buffer5, loader(kSoundsPerSetting5)},
                        {TDatForm::Buffer4, loader(kSoundsPerSetting4)}}});
}

// The program's list keeps firing through the program's queue.
void InstallOutputConfigs(TAllTimingOutputConfigurations& fresh)
{
    TAllTimingOutputConfigurations& live = AllTimingOutputConfigurations();
    fresh.SetOutputQueue(live.OutputQueue());
    live = std::move(fresh);
}

void RegisterOutputConfigs(TDatSections& sections)
{
    const auto make = [] {
        return std::make_shared<TAllTimingOutputConfigurations>(AllTimingOutputConfigurations().DefaultName());
    };
    const auto install = [](std::shared_ptr<TAllTimingOutputConfigurations> fresh) { InstallOutputConfigs(*fresh); };
    const auto loader = [&](void (TAllTimingOutputConfigurations::*read)(TBBuffer&)) {
        return FreshListLoader<TAllTimingOutputConfigurations>(
            TDatSlot::OutputConfigs, make, [read](TAllTimingOutputConfigurations& s, TBBuffer& b) { (s.*read)(b); },
            install);
    };
    TDatSection section{"output configurations",
                        [](TBBuffer& b) { AllTimingOutputConfigurations().SaveToBuffer(b); },
                        loader(&TAllTimingOutputConfigurations::LoadFromBuffer),
                        {{TDatForm::Old, loader(&TAllTimingOutputConfigurations::LoadFromBufferOld)}}};
    // An older file without any results of races: the program-start signals
    // of every configuration go back to their defaults, in the configurations
    // read, or in the program's when the file holds none.
    section.WithoutResults = [](TDatLoadContext& ctx) -> TDatCommit {
        if (auto* read = ctx.Staged<TAllTimingOutputConfigurations>(TDatSlot::OutputConfigs)) {
            read->ResetProgramStartSignals();
            return [] {};
        }
        auto fresh = std::make_shared<TAllTimingOutputConfigurations>(AllTimingOutputConfigurations());
        fresh->ResetProgramStartSignals();
        return [fresh] { InstallOutputConfigs(*fresh); };
    };
    sections.Register(TDatSlot::OutputConfigs, std::move(section));
}

} // namespace

// The timing hardware's sections in their forms: input set-ups (4-lane
// records in 010014 to 010021, only box 0's parameters inside the settings
// block of 010012 and 010013), sound patterns (4 sounds per event up to
// 010014, 5 up to 010021) and output configurations (85 signals of 4-lane
// groups from 010015 to 010021, none before).
void RegisterTimingHwSections(TDatSections& sections)
{
    RegisterInputSetups(sections);
    RegisterSoundPatterns(sections);
    RegisterOutputConfigs(sections);
}

} // namespace kv
