#include "results/ResultsLists.h"

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "results/Championships.h"

namespace kv {

// The championships (one form in every version).
void RegisterResultsSections(TDatSections& sections)
{
    TDatSection championships{"championships", [](TBBuffer& b) { Championships().Save(b); },
                              ListLoader<TChampionships>(TDatSlot::Championships, &TChampionships::Load,
                                                         [](TChampionships& fresh) { Championships() = std::move(fresh); })};
    // Any championship counts as results for the conversion of older files.
    championships.HoldsResults = [](const TDatLoadContext& ctx) {
        const TChampionships* read = ctx.Staged<TChampionships>(TDatSlot::Championships);
        return read && read->Count() > 0;
    };
    sections.Register(TDatSlot::Championships, std::move(championships));
}

} // namespace kv
