/*
 * Runs the standings windows. TLiveStandings creates the live, always-on-top dialog in Open,
 * refills it in Changed, and frees it in Close; ShowFinal shows a modal final-standings dialog.
 * The session and layout are fetched through callbacks on each call, and the calls do nothing
 * while the layout (and, for Open, the session) is missing. Fill builds the entries through
 * StandingsEntries, naming drivers from master data. Place and orientation are read in
 * PlaceStandings and written back in StoreStandingsPlace.
 */
#include "timing/ui/LiveStandings.h"

#include <QLabel>
#include <QScreen>

#include <algorithm>

#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
#include "masterdata/MasterData.h"
#include "timing/StandingsLayout.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/TimingSessionResultDialog.h"

namespace kv {

namespace {

bool AnyShown(const TTimingSessionResultDialog& dialog)
{
    // Reports whether any driver label is visible after filling; callers show the dialog only
    // then.
    return std::any_of(dialog.DriverLabel.begin(), dialog.DriverLabel.end(),
                       [](const QLabel* l) { return !l->isHidden(); });
}

} // namespace

void PlaceStandings(TTimingSessionResultDialog& standings, const TKVGlobals& settings)
{
    standings.setWindowTitle(QString::fromStdString(GMA().GetMessage("TimingClubRaceResultDialog", "Standings")));
    standings.move(settings.StandingsLeft, settings.StandingsTop);
    standings.PositionRadio->SetItemIndex(settings.StandingsOrientation == 0 ? 0 : 1);
    KeepOnScreen(standings);
}

void StoreStandingsPlace(const TTimingSessionResultDialog& standings, TKVGlobals& settings)
{
    settings.StandingsTop = standings.y();
    settings.StandingsLeft = standings.x();
    settings.StandingsOrientation = static_cast<uint8_t>(standings.PositionRadio->ItemIndex() == 0 ? 0 : 1);
}

TLiveStandings::TLiveStandings(QWidget& window, const TProgramSessionSources& sources,
                                     std::function<const TTimingSessionData*()> session,
                                     std::function<const TTimingWindowLayout*()> layout)
    : m_window(window), m_sources(sources), m_session(std::move(session)), m_layout(std::move(layout))
{
}

TLiveStandings::~TLiveStandings() = default;

void TLiveStandings::Fill(TTimingSessionResultDialog& dialog, bool final, bool preview,
                             const TTimingWindowLayout& layout, const TLaneFlagSet& previewLanes) const
{
    const TGMA& gma = GMA();
    TMasterData& md = m_sources.MasterData;
    // Default session data is used when the callback gives none, and being static it outlives the
    // call, so a fill works without a session.
    static const TTimingSessionData none;
    const TTimingSessionData* session = m_session();
    const auto entries = StandingsEntries(
        session ? *session : none, preview, previewLanes, gma.GetMessage("EditTrackDlg", "Lane"),
        gma.GetMessage("FastLapsDlg", "Laps"), [&md](int driver) {
            const auto& drivers = md.Drivers();
            // A driver number outside 0..Count falls back to item 0, so a bad number cannot index
            // past the driver list.
            const int index = driver >= 0 && driver <= drivers.Count() ? driver : 0;
            return QString::fromStdString(drivers.Items(index).DisplayText()).toStdString();
        });
    dialog.FillStandings(entries, layout, final);
}

void TLiveStandings::Open(const TKeyHandler& keys)
{
    const TTimingWindowLayout* layout = m_layout();
    if (!m_session() || !layout)
        return;
    // The dialog is created and placed once per open period; later Opens only refill it, keeping
    // any place the user gave it.
    if (!m_live) {
        m_live = std::make_unique<TTimingSessionResultDialog>(&m_window);
        m_live->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_live->SetKeyHandler(keys);
        // The refill checks m_live and the layout again, because it may run when either is gone.
        m_live->SetRefill([this] {
            if (m_live && m_layout())
                Fill(*m_live, false, false, *m_layout(), {});
        });
        PlaceStandings(*m_live, m_sources.Settings);
    }
    Fill(*m_live, false, false, *layout, {});
    KeepOnScreen(*m_live, m_window.screen());
    if (AnyShown(*m_live)) {
        m_live->show();
        KeepOnScreen(*m_live);
        // Focus returns to the session window so the on-top standings do not take the keyboard.
        m_window.activateWindow();
    }
}

void TLiveStandings::Close()
{
    if (!m_live)
        return;
    StoreStandingsPlace(*m_live, m_sources.Settings);
    m_live->hide();
    m_live.reset();
}

void TLiveStandings::Changed()
{
    // One still hidden for want of a leader shows once there is one.
    const TTimingWindowLayout* layout = m_layout();
    if (!m_live || !layout)
        return;
    Fill(*m_live, false, false, *layout, {});
    const TTimingSessionData* session = m_session();
    if (m_live->isHidden() && session && session->Standings[0] != 0)
        m_live->show();
    // Grown with the new texts: still whole on the screen.
    if (m_live->isVisible())
        KeepOnScreen(*m_live);
}

void TLiveStandings::ShowFinal()
{
    const TTimingWindowLayout* layout = m_layout();
    if (!layout)
        return;
    // The live window's place is stored and the window freed first, so only the final dialog
    // remains.
    Close();
    TTimingSessionResultDialog final(&m_window);
    // Titled first: the window is sized for its title as it is filled.
    final.setWindowTitle(QString::fromStdString(GMA().GetMessage("TimingEventFunctions", "FinStandings")));
    Fill(final, true, false, *layout, {});
    final.PositionRadio->hide();
    if (const QScreen* screen = m_window.screen()) {
        const QRect area = screen->availableGeometry();
        // Centres the dialog on the session window's screen: an area centred at (960, 520) and a
        // 400x300 dialog put it at (760, 370).
        final.move(area.center() - QPoint(final.width() / 2, final.height() / 2));
        KeepOnScreen(final, screen);
    }
    if (AnyShown(final))
        RunModal(final);
}

void TLiveStandings::SetOnTop(bool onTop)
{
    if (!m_live)
        return;
    // In Qt, changing a window flag hides a visible widget, so it is shown again if it was
    // visible.
    const bool shown = m_live->isVisible();
    m_live->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        m_live->show();
}

void TLiveStandings::TranslateCaptions()
{
    if (m_live)
        m_live->TranslateCaptions();
}

} // namespace kv
