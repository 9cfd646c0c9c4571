#include "results/ResultsLists.h"

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "results/Championships.h"

namespace kv {

// The championships.
void RegisterResultsSections(TDatSections& sections)
{
    RegisterListSection<TChampionships>(sections, TDatSlot::Championships, "championships",
                                        [](TBBuffer& b) { Championships().Save(b); }, &TChampionships::Load,
                                        [](TChampionships& fresh) { Championships() = std::move(fresh); });
}

} // namespace kv
