#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/KVGlobals.h"
#include "timing/LanePanelPlacement.h"
#include "timing/SessionServices.h"
#include "timing/TimingSession.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/SessionSources.h"
#include "timing/ui/LiveStandings.h"
#include "timing/ui/SessionWindowPreviews.h"

class QFrame;
class QLabel;
class QProgressBar;

namespace kv {

class ISessionSignals;
class IStartingLightPictures;
class TLaneLight;
class TSessionEngine;
class TTimingLaneSetupDlg;
class TTimingSessionResultDialog;
class TTimingWindowLayout;
class TmxFlatButton;

constexpr int kSessionElementCount = 27;
constexpr int kSessionWindowMinWidth = 565;
constexpr int kSessionWindowMinHeight = 405;

// Close modes of the session window: how the user ended its use.
constexpr int kCloseModeNone = 0;
constexpr int kCloseModeRepeat = 1;
constexpr int kCloseModeClose = 2;

// The window a session runs in: a header (mode, track, lap record, limit),
// one panel per shown lane with the display elements of the session's
// window layout, and a bar of buttons. It lives for the whole run of the
// program; each session shows it, the session engine drives it (it is the
// engine's view) and the user closes it after the session with Close or
// Repeat. Break and Esc stop a running session; F5..F12 call a track call
// for lanes 1..8, Shift+F5..F12 clear a lane's bests in practice.
class TTimingSessionDialog : public QDialog,
                             public ISessionView,
                             public ILiveLayoutPreview,
                             public ISessionWindowForPreview {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 26020;

    // The window shows and keeps its settings in the lists of `sources`
    // (the settings, the master data, the tracks, the output signals),
    // which outlive it.
    explicit TTimingSessionDialog(const TProgramSessionSources& sources, QWidget* parent = nullptr);
    ~TTimingSessionDialog() override;

    // SetTexts: the captions in the current language.
    void TranslateCaptions();

    // The session about to run on `session`, driven by `engine`; nullptr
    // after it.
    void Attach(TTimingSessionData* session, TSessionEngine* engine);
    TTimingSessionData* Session() const { return m_session; }
    // How the user ended the window's use: 0 not yet, 1 Repeat, 2 Close.
    int CloseMode() const { return m_closeMode; }
    // The settings it shows and keeps its standings' place in.
    TKVGlobals& Settings() const override { return m_sources.Settings; }
    void ClearCloseMode() { m_closeMode = kCloseModeNone; }
    // The session failed: it stopped where it stood and the window can be closed.
    void SessionAborted();

    // CloseSessionWindow writes the data file through this when the
    // setting asks for it; the output signals it fires go through `outputs`.
    void SetDataFileWriter(std::function<void()> write) { m_writeDataFile = std::move(write); }
    // The display-configuration dialog the Color assignment button opens
    // (modal, with the window as parent).
    void SetDisplayConfigDialog(std::function<void(QWidget& parent)> open) { m_openDisplayConfig = std::move(open); }
    // The built-in pictures the timing options' starting-light preview
    // shows (none: the drawn ones).
    void SetStartingLightPictures(const IStartingLightPictures* lights) { m_lightPictures = lights; }
    void SetSignals(ISessionSignals* outputs) { m_signals = outputs; }
    // The pump the "Ready ?" wait after a track call runs while it waits.
    void SetPump(IMessagePump* pump) { m_pump = pump; }
    // The lane set-up the Lanes button opens during a practice (session
    // mode); without one the button stays off.
    void SetPracticeLaneSetup(TTimingLaneSetupDlg* laneSetup);
    bool PracticeLaneSetupShown() const { return m_laneSetupShown; }
    void OpenPracticeLaneSetup();

    // While the layout editor works on the window, a resize by the user
    // becomes the edited layout's size, the panels are placed again and
    // this runs (the editor shows the new size).
    void SetLayoutResizedHook(std::function<void()> hook) override { m_layoutResized = std::move(hook); }
    // The window as the layout editor's live preview, and the standings
    // window as the standings-font dialog's.
    ILayoutPreviewWindow& LayoutPreview() override;
    std::unique_ptr<IStandingsPreview> MakeStandingsPreview() override;

    // Places and fills the lane panels of the shown lanes by `layout`;
    // lanes whose reset flag is set get their initial texts.
    void PlaceSessionControls(const TTimingWindowLayout& layout, bool hideFirst, const TLaneFlagSet& reset) override;
    // The layout of the last placement; nullptr before the first.
    const TTimingWindowLayout* CurrentLayout() const { return m_layout; }
    // The lanes the layout editor's preview shows; empty: the active lanes.
    void SetPreviewLanes(const std::optional<TLaneFlagSet>& lanes) override { m_previewLanes = lanes; }
    bool LayoutEditorOpen() const override { return m_previewLanes.has_value(); }
    // The layout the editor works on (its size follows the window's).
    void SetEditedLayout(TTimingWindowLayout* layout) override;
    // The editor is done: the window is the session's again.
    void EndLayoutEditing() override;
    // While the layout editor works on it, the window stays above the
    // program's other windows (it is the editor's live preview).
    void KeepOnTop(bool onTop) override;
    // Mode, track, lap record and limit blank: a preview shows no session.
    void ClearHeader();
    // Itself as the layout editor's previews see it.
    QWidget& PreviewWidget() override;
    void ShowAsPreview() override;

    QLabel* GetItemHeadingLabel(int element, int lane) const;
    QLabel* GetItemValueLabel(int element, int lane) const;
    QProgressBar* FuelGauge(int lane) const;
    QFrame* LanePanel(int lane) const;
    QLabel* LaneTitle(int lane) const;
    // The lane's light shows the lane off (red).
    bool LaneLightOff(int lane) const;
    // The lane framed as the leader, 0 none.
    int FramedLeader() const { return m_leader; }

    void ShowLaneControls(bool visible);
    void ShowButtons(bool visible);
    void DisableSessionButtons() override;
    void EnableSessionButtons() override;

    // The live standings window, nullptr while closed.
    TTimingSessionResultDialog* StandingsWindow() const { return m_standings.Window(); }
    void OpenStandingsWindow();
    void CloseStandingsWindow();
    void ShowFinalStandings();
    void FillStandingsWindow(TTimingSessionResultDialog& window, bool final, bool preview,
                             const TTimingWindowLayout& layout, const TLaneFlagSet& previewLanes) override;

    // FormKeyDown: also what a key pressed in the standings window does.
    void HandleKey(int key, Qt::KeyboardModifiers modifiers);

    // ISessionView
    void HideLaneControls() override;
    void CloseAsByCloseButton() override;
    void PrepareSession() override;
    void PlaceControls() override;
    bool FuelGaugesVisible() const override;
    void LimitChanged() override;
    void SessionStarting() override;
    void SessionStarted() override;
    void LanePowerChanged(int lane, bool off) override;
    void ClockStarted(int lane) override;
    void LapCounted(int lane) override;
    void SplitTaken(int lane, int split) override;
    void FuelChanged(int lane) override;
    void StandingsChanged() override;
    void LaneBestsReset(int lane) override;
    void LanesRestarted(const TLaneFlagSet& lanes) override;
    void WaitForReady(const std::function<void()>& poll) override;
    void ClosePracticeLaneSetup() override;
    std::optional<TLaneMaterials> TakePracticeLaneChanges() override;
    void SessionStopping() override;
    void ShowLapTimeEditor() override;
    void SessionEnded() override;

    // Header.
    QLabel* ModeLabel = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* TrackLabel = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* LapRecordLabel = nullptr;
    QLabel* RestrictTitleLabel = nullptr;
    QLabel* RestrictLabel = nullptr;
    // Button bar.
    QFrame* BtnBevel = nullptr;
    TmxFlatButton* BreakBtn = nullptr;
    TmxFlatButton* RepeatBtn = nullptr;
    TmxFlatButton* LaneSetupBtn = nullptr;
    TmxFlatButton* FastLapBtn = nullptr;
    TmxFlatButton* LapTableBtn = nullptr;
    TmxFlatButton* ResultBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* StandingsBtn = nullptr;
    TmxFlatButton* TimingSetupBtn = nullptr;
    TmxFlatButton* ConfigStylesBtn = nullptr;

signals:
    // The user ended the window's use (Repeat or Close); CloseMode says which.
    void sessionWindowClosed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct TLanePanel {
        QFrame* Frame = nullptr;
        QLabel* Title = nullptr;
        TLaneLight* Light = nullptr;
        std::array<QLabel*, kSessionElementCount> Headings{};
        std::array<QLabel*, kSessionElementCount> Values{};
        QProgressBar* Gauge = nullptr;
    };

    void BuildLanePanels();
    // Break's caption and glyph: Cancel [Esc] while it stops a session, else Close.
    void ShowBreakAs(bool close);
    TLanePanel& Panel(int lane);
    const TLanePanel& Panel(int lane) const;
    TLaneFlagSet ShownLanes() const;
    void AlignItem(int lane, int element, QWidget& control) const;
    void ApplyLayoutColours(const TTimingWindowLayout& layout);
    void SetLaneNameColours();
    void FrameLeader();
    void PlaceHeaderAndBar();
    std::vector<TmxFlatButton*> BarButtons() const;
    static int ButtonWidth(const TmxFlatButton& button);
    int MinimumClientWidth() const;
    void ShowLimit();

    // Value texts.
    QString SameLineHeading(int element) const;
    void SetValue(int lane, int element, const QString& text);
    void SetInitialValue(int lane, int element);
    void ShowLapCount(int lane);
    QString SpeedText(float kmh) const;
    QString MaterialText(int lane, int element) const;

    // Buttons.
    void BreakBtnClick();
    void RepeatBtnClick();
    void CloseBtnClick();
    void FastLapBtnClick();
    void LapTableBtnClick();
    void ResultBtnClick();
    void TimingSetupBtnClick();
    void ConfigStylesBtnClick();
    void StandingsBtnClick();
    void LaneSetupBtnClick();
    void SetStandingsOnTop(bool onTop);
    void CloseSessionWindow();
    int32_t TrackNumber() const;

    const TProgramSessionSources m_sources;
    TLiveStandings m_standings;
    std::array<TLanePanel, kSessionLaneCount> m_panels;
    // The last placement, for re-aligning values whose text changed.
    TPanelPlacement m_placement;
    std::array<TRect, kSessionLaneCount> m_panelRects{};
    TTimingSessionData* m_session = nullptr;
    TSessionEngine* m_engine = nullptr;
    const TTimingWindowLayout* m_layout = nullptr;
    std::optional<TLaneFlagSet> m_previewLanes;
    std::function<void()> m_writeDataFile;
    const IStartingLightPictures* m_lightPictures = nullptr;
    std::function<void(QWidget&)> m_openDisplayConfig;
    ISessionSignals* m_signals = nullptr;
    IMessagePump* m_pump = nullptr;
    std::function<void()> m_layoutResized;
    std::unique_ptr<ILayoutPreviewWindow> m_preview;
    TTimingWindowLayout* m_editedLayout = nullptr;
    int m_closeMode = kCloseModeNone;
    bool m_mayClose = true;
    bool m_placing = false;
    bool m_inSession = false;
    int m_leader = 0;
    TTimingLaneSetupDlg* m_laneSetup = nullptr;
    bool m_laneSetupShown = false;
    bool m_changesPending = false;
    int m_laneSetupResult = 0;
    QLabel* m_probe = nullptr;   // measures a line's height in a font
    QColor m_windowColour;
    QColor m_textColour;
};

} // namespace kv
