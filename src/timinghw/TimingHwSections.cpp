#include "timinghw/TimingHwLists.h"

#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

// The timing hardware's input set-ups; files before 010022 hold the 4-lane
// records.
void RegisterTimingHwSections(TDatSections& sections)
{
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
}

} // namespace kv
