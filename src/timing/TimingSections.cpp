/*
 * Registers the timing data-file sections. The window layouts section gets one saver and one
 * loader for each stored form; the lane set-up section is registered by its own function.
 */
#include "timing/TimingLists.h"

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "core/GMA.h"
#include "timing/LaneSetupSelections.h"
#include "timing/TimingWindowLayouts.h"

namespace kv {

namespace {

// Section 18, the timing-window layouts, in its four forms (current from
// 010022, V18 for 010018 to 010021, V14 for 010014 to 010017, V12 before).
void RegisterWindowLayouts(TDatSections& sections)
{
    // install moves the loaded layouts over the program-wide ones.
    const auto install = [](TTimingWindowLayouts& fresh) { TimingWindowLayouts() = std::move(fresh); };
    // The loaders differ only in the form handed to Load. The current form is the default, and the
    // older forms are keyed by the file's form.
    const auto loader = [&](TWindowLayoutForm form) {
        return ListLoader<TTimingWindowLayouts>(
            TDatSlot::TimingWindowLayouts, [form](TTimingWindowLayouts& l, TBBuffer& b) { l.Load(b, GMA(), form); },
            install);
    };
    sections.Register(TDatSlot::TimingWindowLayouts,
                      {"timing-window layouts", [](TBBuffer& b) { TimingWindowLayouts().Save(b); },
                       loader(TWindowLayoutForm::Current),
                       {{TDatForm::V18, loader(TWindowLayoutForm::V18)},
                        {TDatForm::V14, loader(TWindowLayoutForm::V14)},
                        {TDatForm::V12, loader(TWindowLayoutForm::V12)}}});
}

} // namespace

void RegisterTimingSections(TDatSections& sections)
{
    RegisterWindowLayouts(sections);
    RegisterLaneSetupSection(sections);
}

} // namespace kv
