/*
 * These functions connect the timing options to the timing-window layout editor.
 * EditTimingWindowLayout runs the editor modally and, when a session window exists, uses it as a
 * live preview and as a source of standings previews. TimingOptionsLinks bundles a layout-name
 * lister, a callback into that editor and the sessions' sources. The callback checks whether the
 * window still exists before using it.
 */
#include "timing/ui/WindowLayoutAccess.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/GuardedCall.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/SessionSources.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"

namespace kv {

int EditTimingWindowLayout(ILiveLayoutPreview* window, QWidget* parent, int layoutIndex)
{
    TTimingWindowLayoutSetupDialog editor(
        window ? &window->LayoutPreview() : nullptr,
        [window]() -> std::unique_ptr<IStandingsPreview> {
            return window ? window->MakeStandingsPreview() : nullptr;
        },
        parent);
    if (window)
        window->SetLayoutResizedHook([&editor] { editor.RefreshWindowSize(); });
    // A layout index below 1 is raised to 1, for example 0 becomes 1.
    editor.SetLayoutIndex(std::max(layoutIndex, 1));
    RunModal(editor);
    if (window)
        window->SetLayoutResizedHook({});
    return editor.LayoutIndex();
}

TTimingOptionsLinks TimingOptionsLinks(ILiveLayoutPreview* window, const TProgramSessionSources* sources)
{
    // The links may outlive the window: they watch the QObject behind it.
    QPointer<QObject> alive(dynamic_cast<QObject*>(window));
    TTimingOptionsLinks links{[] {
                                  std::vector<std::string> names;
                                  // The names are read on each call, so they reflect renames made
                                  // in the editor.
                                  TimingWindowLayouts().GetNames(names);
                                  return names;
                              },
                              [alive, window](QWidget* parent, int layoutIndex) {
                                  // Once the QObject is destroyed, alive becomes null and the
                                  // editor runs without the window.
                                  return EditTimingWindowLayout(alive ? window : nullptr, parent, layoutIndex);
                              }};
    // Without sources, the link members keep their defaults.
    if (sources) {
        links.LightPictures = &sources->LightPictures;
        links.SerialLines = sources->SerialLines;
        links.Sound = &sources->Sound;
    }
    return links;
}

} // namespace kv
