/*
 * Registers the shell's two data-file sections. Window arrangements get one save routine and three
 * readers: the current record form registered with the section, plus the V20 and V12 forms added
 * on their own. Each reader fills a fresh list that is then moved into the program's list. The
 * main-function buttons have a single form.
 */
#include "shell/ShellLists.h"

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "shell/MainFunctionDefs.h"
#include "shell/WindowSetups.h"

namespace kv {

// The shell's window arrangements and main-function buttons.
void RegisterShellSections(TDatSections& sections)
{
    const auto installWindows = [](TWindowSetups& fresh) { WindowSetups().TakeItemsFrom(std::move(fresh)); };
    // Makes a reader bound to one record form, so the three registrations differ only in the form
    // they pass.
    const auto readWindows = [](TWindowSetupForm form) {
        return [form](TWindowSetups& l, TBBuffer& b) { l.LoadFromBuffer(b, form); };
    };
    RegisterListSection<TWindowSetups>(sections, TDatSlot::WindowSetups, "window arrangements",
                                [](TBBuffer& b) { WindowSetups().SaveToBuffer(b); },
                                readWindows(TWindowSetupForm::Current), installWindows);
    // The older forms share the install step, so a file in any of the three forms replaces the
    // arrangements in the same way.
    sections.AddForm(TDatSlot::WindowSetups, TDatForm::V20,
                     ListLoader<TWindowSetups>(TDatSlot::WindowSetups, readWindows(TWindowSetupForm::V20), installWindows));
    sections.AddForm(TDatSlot::WindowSetups, TDatForm::V12,
                     ListLoader<TWindowSetups>(TDatSlot::WindowSetups, readWindows(TWindowSetupForm::V12), installWindows));

    RegisterListSection<TMainFunctionDefs>(sections, TDatSlot::MainFunctions, "main-function buttons",
                                    [](TBBuffer& b) { MainFunctionDefs().SaveToBuffer(b); },
                                    &TMainFunctionDefs::LoadFromBuffer,
                                    [](TMainFunctionDefs& fresh) { MainFunctionDefs().TakeConfigFrom(std::move(fresh)); });
}

} // namespace kv
