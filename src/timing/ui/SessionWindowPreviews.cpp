/*
 * Adapts a session window, seen through ISessionWindowForPreview, to the two preview interfaces of
 * the layout editor and the standings-font dialog. TSessionWindowPreview has no window of its own:
 * it forwards showing, hiding, lane choice and layout editing to the session window.
 * TStandingsWindowPreview owns a separate standings dialog. It creates that dialog on Open,
 * refills it from the last layout and lanes passed to Fill, and on Close stores its place in the
 * settings and destroys it.
 */
#include "timing/ui/SessionWindowPreviews.h"

#include <QWidget>

#include "core/ui/WindowPlacement.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LiveStandings.h"
#include "timing/ui/TimingSessionResultDialog.h"

namespace kv {

namespace {

class TSessionWindowPreview final : public ILayoutPreviewWindow {
public:
    explicit TSessionWindowPreview(ISessionWindowForPreview& window) : m_window(window) {}
    bool IsShown() const override { return m_window.PreviewWidget().isVisible(); }
    void ShowWindow() override { m_window.ShowAsPreview(); }
    void HideWindow() override { m_window.PreviewWidget().hide(); }
    QWidget* Window() override { return &m_window.PreviewWidget(); }
    // Closing the editor ends layout editing. Opening it clears the preview lanes to an empty set,
    // but only when the window does not already report the editor as open. In either case the
    // window stays on top only while the editor is open.
    void SetLayoutEditorClosed(bool closed) override
    {
        if (closed) {
            m_window.EndLayoutEditing();
        } else if (!m_window.LayoutEditorOpen()) {
            m_window.SetPreviewLanes(TLaneFlagSet{});
        }
        m_window.KeepOnTop(!closed);
    }
    void DisableSessionButtons() override { m_window.DisableSessionButtons(); }
    void EnableSessionButtons() override { m_window.EnableSessionButtons(); }
    void PreviewLayout(TTimingWindowLayout& layout, const TLaneFlagSet& lanes) override;

private:
    ISessionWindowForPreview& m_window;
};

class TStandingsWindowPreview final : public IStandingsPreview {
public:
    explicit TStandingsWindowPreview(ISessionWindowForPreview& window) : m_window(window) {}
    ~TStandingsWindowPreview() override { Close(); }
    void Open() override
    {
        m_dialog = std::make_unique<TTimingSessionResultDialog>(&m_window.PreviewWidget());
        PlaceStandings(*m_dialog, m_window.Settings());
        // The refill does nothing until Fill has stored a layout. Only a pointer to the caller's
        // layout is kept, so the refill reads that object as it is at that moment.
        m_dialog->SetRefill([this] {
            if (m_layout)
                Fill(*m_layout, m_lanes);
        });
        m_dialog->show();
        KeepOnScreen(*m_dialog);
    }
    void Fill(const TTimingWindowLayout& layout, const TLaneFlagSet& lanes) override
    {
        // Layout and lanes are stored even while no dialog is open, so the refill of a dialog
        // opened later can use them.
        m_layout = &layout;
        m_lanes = lanes;
        if (m_dialog) {
            m_window.FillStandingsWindow(*m_dialog, false, true, layout, lanes);
            KeepOnScreen(*m_dialog);
        }
    }
    // Close does nothing when no dialog is open. The destructor calls it, so a dialog still open
    // at destruction also has its place stored.
    void Close() override
    {
        if (!m_dialog)
            return;
        StoreStandingsPlace(*m_dialog, m_window.Settings());
        m_dialog.reset();
    }

private:
    ISessionWindowForPreview& m_window;
    std::unique_ptr<TTimingSessionResultDialog> m_dialog;
    const TTimingWindowLayout* m_layout = nullptr;
    TLaneFlagSet m_lanes{};
};

void TSessionWindowPreview::PreviewLayout(TTimingWindowLayout& layout, const TLaneFlagSet& lanes)
{
    m_window.SetPreviewLanes(lanes);
    m_window.SetEditedLayout(&layout);
    // Every lane is flagged in the reset set handed to PlaceSessionControls, whatever lanes the
    // preview shows.
    TLaneFlagSet all;
    all.fill(true);
    m_window.PlaceSessionControls(layout, true, all);
}

} // namespace

std::unique_ptr<ILayoutPreviewWindow> MakeSessionWindowPreview(ISessionWindowForPreview& window)
{
    return std::make_unique<TSessionWindowPreview>(window);
}

std::unique_ptr<IStandingsPreview> MakeStandingsWindowPreview(ISessionWindowForPreview& window)
{
    return std::make_unique<TStandingsWindowPreview>(window);
}

} // namespace kv
