#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "timing/RaceRunners.h"
#include "timing/RaceUi.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/SessionWindowUse.h"

class QWidget;

// The race port on the program's windows: the set-up dialogs, the lane
// set-up, the session window and the dialogs between heats. One adapter
// serves one runner call; the set-up and knock-out result dialogs live as
// long as it does, so they keep their entries over repeats (and write the
// set-up's settings back when it goes).

namespace kv {

class IChampionshipRaceRunner;
class TCommandTable;
class TTimingClubRaceFractionDialog;
class TTimingKORaceDlg;
class TTimingKORaceResultDlg;
class TTimingLaneSetupDlg;
class TTimingSessionDialog;
class TTimingSimpleRaceDlg;

class TRaceUiAdapter : public IRaceUi {
public:
    // `owner` is the main window: its own controls are disabled while a
    // heat runs; the race's dialogs are its children and stay usable. The
    // heats run on `platform` and `sources`, their lanes set in `lanes`;
    // `wizard`, when set, takes the place of a simple race's set-ups.
    TRaceUiAdapter(QWidget& owner, TTimingSessionDialog& window, TTimingLaneSetupDlg& lanes,
                   TSessionPlatform platform, const TProgramSessionSources& sources, TTimingWizardRun wizard);
    ~TRaceUiAdapter() override;
    TRaceUiAdapter(const TRaceUiAdapter&) = delete;
    TRaceUiAdapter& operator=(const TRaceUiAdapter&) = delete;

    void SetMainWindowEnabled(bool enabled) override;
    TWizardAnswer SimpleRaceWizard(TSimpleRaceSetupValues& values, TLaneSetupValues& lanes) override;
    bool SimpleRaceSetup(int32_t preselectTrack, TSimpleRaceSetupValues& values) override;
    bool KORaceSetup(int32_t preselectTrack, TKORaceSetupValues& values) override;
    bool LaneSetup(int tag, TLaneSetupValues& lanes) override;
    THeatEnd RunHeat() override;
    TKOResultChoice KOResult(const TKOResultView& view) override;
    TClubResultChoice ClubResult(const TClubResultView& view) override;
    void Fractions(TFractionRows& rows) override;
    void EndFractions(TEndFractionRows& rows) override;

    QWidget& Owner() const { return m_owner; }
    TTimingLaneSetupDlg& Lanes() const { return m_lanes; }
    const TSessionPlatform& Platform() const { return m_platform; }
    const TProgramSessionSources& Sources() const { return m_sources; }

private:
    TTimingSimpleRaceDlg& SimpleSetup();

    QWidget& m_owner;
    TTimingSessionDialog& m_window;
    TTimingLaneSetupDlg& m_lanes;
    TSessionPlatform m_platform;
    const TProgramSessionSources& m_sources;
    TTimingWizardRun m_wizard;
    TMainWindowControls m_ownerControls;
    // Children of the owner: gone with it, or with the adapter.
    QPointer<TTimingSimpleRaceDlg> m_simple;
    QPointer<TTimingKORaceDlg> m_ko;
    QPointer<TTimingKORaceResultDlg> m_koResult;
    QPointer<TTimingClubRaceFractionDialog> m_fractions;
};

// The runner context on the program's lists, with `ui` as the race port,
// the adapter's clock and the track to preselect (the set-up's Tag).
TRaceRunnerContext ProgramRaceContext(TRaceUiAdapter& ui, int32_t preselectTrack);

// Runs `run` (RunSimpleRace, RunKORace, ...) from the main window `owner`
// through an adapter on the session window of `place`, the track to
// preselect being the one open in the layout editor, else track 1.
// Nothing happens while the program has no session window.
void RunRaceFromMainWindow(QWidget& owner, const TTimingCommandsPlace& place,
                           const std::function<bool(const TRaceRunnerContext&)>& run);

// The simple and knock-out race commands of the main window.
void RegisterRaceCommands(TCommandTable& commands, const std::shared_ptr<TTimingCommandsPlace>& place);

// Championship races of the kinds the runners serve run from the
// championships dialog, the main window `owner` disabled meanwhile, on
// what `place` holds. The runner lives as long as `owner`; the wiring place
// hands it on.
IChampionshipRaceRunner& MakeChampionshipRaceRunner(QWidget& owner, std::shared_ptr<TTimingCommandsPlace> place);

} // namespace kv
