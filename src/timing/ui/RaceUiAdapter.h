#pragma once

#include <QPointer>

#include <functional>

#include "timing/RaceRunners.h"
#include "timing/RaceUi.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingCommands.h"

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
class TTimingSessionDialog;
class TTimingSimpleRaceDlg;

class TRaceUiAdapter : public IRaceUi {
public:
    // `owner` is the main window: its own controls are disabled while a
    // heat runs; the race's dialogs are its children and stay usable.
    TRaceUiAdapter(QWidget& owner, TTimingSessionDialog& window, TSessionPlatform platform);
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
    const TSessionPlatform& Platform() const { return m_platform; }

private:
    TTimingSimpleRaceDlg& SimpleSetup();

    QWidget& m_owner;
    TTimingSessionDialog& m_window;
    TSessionPlatform m_platform;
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
// through an adapter on the program's session window, the track to
// preselect being the one open in the layout editor, else track 1.
// Nothing happens while the program has no session window.
void RunRaceFromMainWindow(QWidget& owner, const std::function<bool(const TRaceRunnerContext&)>& run);

// The simple and knock-out race commands of the main window.
void RegisterRaceCommands(TCommandTable& commands);

// The timing wizard in place of the set-up dialogs, installed by the
// wizards at start-up: for `mode` (kWizardModePractice or
// kWizardModeSimpleRace) it runs the wizard with `owner` as parent, keeps
// the show-wizard setting as the wizard's check box asks, adds the names
// typed in, and fills `result`. Without one the set-up dialogs show.
using TTimingWizardRun = std::function<TWizardAnswer(QWidget& owner, int mode, TTimingWizardResult& result)>;
void SetTimingWizard(TTimingWizardRun wizard);
const TTimingWizardRun& TimingWizard();

// Championship races of the kinds the runners serve run from the
// championships dialog, the main window `owner` disabled meanwhile. The
// runner lives as long as `owner`; the wiring place hands it on.
IChampionshipRaceRunner& MakeChampionshipRaceRunner(QWidget& owner);

} // namespace kv
