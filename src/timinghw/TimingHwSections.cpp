#include "timinghw/TimingHwLists.h"

#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv {

void RegisterTimingHwSections(TDatSections& sections)
{
    // Files before 010022 hold the 4-lane records.
    sections.Register(TDatSlot::InputSetups,
                      {"timing-input set-ups", [](TBBuffer& b) { TimingAllInputSetups().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TTimingAllInputSetups>(TimingAllInputSetups().DefaultName());
                           if (ctx.Version() >= TDatVersion::V010022)
                               fresh->LoadFromBuffer(b);
                           else
                               fresh->LoadFromBufferOld(b);
                           return [fresh] { TimingAllInputSetups() = std::move(*fresh); };
                       }});

    // Files before 010022 hold 5 sounds per event, before 010015 4.
    sections.Register(TDatSlot::SoundPatterns,
                      {"sound patterns", [](TBBuffer& b) { TimingSoundPatterns().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TTimingSoundPatterns>(TimingSoundPatterns().DefaultName());
                           if (ctx.Version() >= TDatVersion::V010022)
                               fresh->LoadFromBuffer(b);
                           else if (ctx.Version() >= TDatVersion::V010015)
                               fresh->LoadFromBuffer5(b);
                           else
                               fresh->LoadFromBuffer4(b);
                           return [fresh] { TimingSoundPatterns() = std::move(*fresh); };
                       }});

    // Files before 010022 hold the 85 signals of 4-lane groups. The
    // program's list keeps firing through the program's queue.
    sections.Register(TDatSlot::OutputConfigs,
                      {"output configurations", [](TBBuffer& b) { AllTimingOutputConfigurations().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TAllTimingOutputConfigurations>(
                               AllTimingOutputConfigurations().DefaultName());
                           if (ctx.Version() >= TDatVersion::V010022)
                               fresh->LoadFromBuffer(b);
                           else
                               fresh->LoadFromBufferOld(b);
                           return [fresh] {
                               TAllTimingOutputConfigurations& live = AllTimingOutputConfigurations();
                               fresh->SetOutputQueue(live.OutputQueue());
                               live = std::move(*fresh);
                           };
                       }});
}

} // namespace kv
