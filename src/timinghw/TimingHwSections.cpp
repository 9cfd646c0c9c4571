#include "timinghw/TimingHwLists.h"

#include <array>
#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

TDatCommit Install(std::shared_ptr<TTimingAllInputSetups> fresh)
{
    return [fresh] { TimingAllInputSetups() = std::move(*fresh); };
}

// Read into a fresh list by `read`.
template <typename Read>
TDatLoad InputSetupsLoader(Read read)
{
    return [read](TBBuffer& b, TDatLoadContext&) -> TDatCommit {
        auto fresh = std::make_shared<TTimingAllInputSetups>(TimingAllInputSetups().DefaultName());
        read(*fresh, b);
        return Install(fresh);
    };
}

} // namespace

// The timing hardware's input set-ups: files from 010014 to 010021 hold the
// 4-lane records; 010012 and 010013 hold none, only the parameters of box 0
// inside their settings block, which go into the program's set-ups.
void RegisterTimingHwSections(TDatSections& sections)
{
    sections.Register(TDatSlot::InputSetups,
                      {"timing-input set-ups", [](TBBuffer& b) { TimingAllInputSetups().SaveToBuffer(b); },
                       InputSetupsLoader([](TTimingAllInputSetups& s, TBBuffer& b) { s.LoadFromBuffer(b); }),
                       {{TDatForm::Old,
                         InputSetupsLoader([](TTimingAllInputSetups& s, TBBuffer& b) { s.LoadFromBufferOld(b); })},
                        {TDatForm::BoxBytes, [](TBBuffer& b, TDatLoadContext&) -> TDatCommit {
                             std::array<uint8_t, 4> box{};
                             for (uint8_t& v : box)
                                 v = b.ReadByte();
                             auto fresh = std::make_shared<TTimingAllInputSetups>(TimingAllInputSetups());
                             fresh->SetOldBoxSettings(box);
                             return Install(fresh);
                         }}}});
}

} // namespace kv
