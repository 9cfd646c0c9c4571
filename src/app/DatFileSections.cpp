#include "app/DatSections.h"

#include <memory>

#include "app/MainFunctionDefs.h"
#include "app/WindowSetups.h"
#include "core/BBuffer.h"

namespace kv {

// Each list that owns a section of the data file is wired in here; a slot
// not named keeps its placeholder.
void RegisterDatFileSections(TDatSections& sections)
{
    sections.Register(TDatSlot::WindowSetups,
                      {"window arrangements", [](TBBuffer& b) { WindowSetups().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TWindowSetups>();
                           fresh->LoadFromBuffer(b);
                           ctx.Stage(TDatSlot::WindowSetups, fresh);
                           return [fresh] { WindowSetups().TakeItemsFrom(std::move(*fresh)); };
                       }});

    sections.Register(TDatSlot::MainFunctions,
                      {"main-function buttons", [](TBBuffer& b) { MainFunctionDefs().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TMainFunctionDefs>();
                           fresh->LoadFromBuffer(b);
                           ctx.Stage(TDatSlot::MainFunctions, fresh);
                           return [fresh] { MainFunctionDefs().TakeConfigFrom(std::move(*fresh)); };
                       }});
}

} // namespace kv
