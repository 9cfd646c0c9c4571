#pragma once

#include <memory>
#include <optional>

#include "timing/TimingSession.h"
#include "timing/ui/LayoutPreview.h"

class QWidget;

namespace kv {

class TKVGlobals;
class TTimingSessionResultDialog;
class TTimingWindowLayout;

// What the layout editor's previews use of the session window.
class ISessionWindowForPreview {
public:
    virtual ~ISessionWindowForPreview() = default;
    virtual QWidget& PreviewWidget() = 0;
    // Shown on the screen and raised, with nothing of the last session in
    // its header.
    virtual void ShowAsPreview() = 0;
    virtual bool LayoutEditorOpen() const = 0;
    virtual void SetPreviewLanes(const std::optional<TLaneFlagSet>& lanes) = 0;
    virtual void SetEditedLayout(TTimingWindowLayout* layout) = 0;
    virtual void EndLayoutEditing() = 0;
    virtual void KeepOnTop(bool onTop) = 0;
    virtual void DisableSessionButtons() = 0;
    virtual void EnableSessionButtons() = 0;
    virtual void PlaceSessionControls(const TTimingWindowLayout& layout, bool hideFirst,
                                      const TLaneFlagSet& reset) = 0;
    virtual void FillStandingsWindow(TTimingSessionResultDialog& window, bool final, bool preview,
                                     const TTimingWindowLayout& layout, const TLaneFlagSet& previewLanes) = 0;
    // The settings the standings window's place is kept in.
    virtual TKVGlobals& Settings() const = 0;
};

// The session window as the layout editor's live preview.
std::unique_ptr<ILayoutPreviewWindow> MakeSessionWindowPreview(ISessionWindowForPreview& window);
// A standings window of its own as the standings-font dialog's preview,
// filled as the session window fills its live one.
std::unique_ptr<IStandingsPreview> MakeStandingsWindowPreview(ISessionWindowForPreview& window);

} // namespace kv
