#include "timing/ui/WindowLayoutAccess.h"

#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/GuardedCall.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"

namespace kv {

int EditTimingWindowLayout(TTimingSessionDialog* window, QWidget* parent, int layoutIndex)
{
    TTimingWindowLayoutSetupDialog editor(
        window ? &window->LayoutPreview() : nullptr,
        [window]() -> std::unique_ptr<IStandingsPreview> {
            return window ? window->MakeStandingsPreview() : nullptr;
        },
        parent);
    if (window)
        window->SetLayoutResizedHook([&editor] { editor.RefreshWindowSize(); });
    editor.SetLayoutIndex(std::max(layoutIndex, 1));
    RunModal(editor);
    if (window)
        window->SetLayoutResizedHook({});
    return editor.LayoutIndex();
}

TTimingOptionsLinks TimingOptionsLinks(TTimingSessionDialog* window, const IStartingLightPictures* lights)
{
    QPointer<TTimingSessionDialog> preview(window);
    return {[] {
                std::vector<std::string> names;
                TimingWindowLayouts().GetNames(names);
                return names;
            },
            [preview](QWidget* parent, int layoutIndex) {
                return EditTimingWindowLayout(preview.data(), parent, layoutIndex);
            },
            lights};
}

} // namespace kv
