#pragma once

#include <functional>
#include <memory>

#include "timing/TimingSession.h"

class QWidget;

namespace kv {

class TTimingWindowLayout;

// The session window as the layout editor's live preview. The session
// window implements it; the editor reaches the window only to open beside it.
class ILayoutPreviewWindow {
public:
    virtual ~ILayoutPreviewWindow() = default;
    virtual bool IsShown() const = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // The window's flag that stays off while the editor works on it.
    virtual void SetLayoutEditorClosed(bool closed) = 0;
    virtual void DisableSessionButtons() = 0;
    virtual void EnableSessionButtons() = 0;
    // Its resize handler, then its panels placed for `layout` (all hidden
    // first, every lane reset) with the lanes of `lanes` shown.
    virtual void PreviewLayout(TTimingWindowLayout& layout, const TLaneFlagSet& lanes) = 0;
    // The preview's window, for the editor to open beside it (none: anywhere).
    virtual QWidget* Window() { return nullptr; }
};

// The standings window as the standings-font dialog's preview.
class IStandingsPreview {
public:
    virtual ~IStandingsPreview() = default;
    // Made, captioned "Standings", at the stored place with the stored
    // orientation, and shown.
    virtual void Open() = 0;
    // Filled as a preview for `layout` with the lanes of `lanes`.
    virtual void Fill(const TTimingWindowLayout& layout, const TLaneFlagSet& lanes) = 0;
    // Its place and orientation back to the settings; hidden and freed.
    virtual void Close() = 0;
};

// What the layout editor previews on: the session window, with its
// standings window. Implemented by a QObject, whose going ends the preview.
class ILiveLayoutPreview {
public:
    virtual ~ILiveLayoutPreview() = default;
    virtual ILayoutPreviewWindow& LayoutPreview() = 0;
    virtual std::unique_ptr<IStandingsPreview> MakeStandingsPreview() = 0;
    // While the editor works on the window, a resize by the user runs this.
    virtual void SetLayoutResizedHook(std::function<void()> hook) = 0;
};

} // namespace kv
