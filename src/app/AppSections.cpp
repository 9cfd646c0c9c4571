/*
 * Registers the shell's two data-file sections. Each gets a save lambda that writes the live list,
 * the list's own LoadFromBuffer, and an install lambda. The install moves the fresh list's items
 * (window arrangements) or configuration (main functions) into the live object instead of
 * replacing that object.
 */
#include "app/AppLists.h"

#include "app/MainFunctionDefs.h"
#include "app/WindowSetups.h"
#include "core/BBuffer.h"
#include "core/DatSections.h"

namespace kv {

// The shell's window arrangements and main-function buttons.
void RegisterShellSections(TDatSections& sections)
{
    RegisterListSection<TWindowSetups>(sections, TDatSlot::WindowSetups, "window arrangements",
                                [](TBBuffer& b) { WindowSetups().SaveToBuffer(b); }, &TWindowSetups::LoadFromBuffer,
                                [](TWindowSetups& fresh) { WindowSetups().TakeItemsFrom(std::move(fresh)); });

    RegisterListSection<TMainFunctionDefs>(sections, TDatSlot::MainFunctions, "main-function buttons",
                                    [](TBBuffer& b) { MainFunctionDefs().SaveToBuffer(b); },
                                    &TMainFunctionDefs::LoadFromBuffer,
                                    [](TMainFunctionDefs& fresh) { MainFunctionDefs().TakeConfigFrom(std::move(fresh)); });
}

} // namespace kv
