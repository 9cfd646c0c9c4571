/*
 * Implements the race port on the program's windows and wires it to the main-window menu and to
 * the championships dialog. Each entry point builds a TRaceUiAdapter on the session window and
 * lane set-up held by a TTimingCommandsPlace, turns it into a runner context with
 * ProgramRaceContext, and hands that to a race runner, which calls back into the adapter for
 * set-ups, lanes, heats and the dialogs between heats. The set-up, knock-out result and fraction
 * dialogs are made on first use as children of the owner and deleted with the adapter; the club
 * result and end-fraction dialogs live for one call only. The championship runner reaches the
 * current adapter through a pointer that is set only while its Run is on the stack.
 */
#include "timing/ui/RaceUiAdapter.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "model/EditedTrack.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/ChampionshipRaces.h"
#include "timing/ChampionshipRaceRunner.h"
#include "timing/TimingSession.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LaneTexts.h"
#include "timing/ui/RaceResultDialogs.h"
#include "timing/ui/RaceSetupDialogs.h"
#include "timing/ui/TimingClubRaceSetupDlg.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/WindowLayoutAccess.h"

namespace kv {

namespace {

constexpr int kSimpleRaceHelpContext = 25020;
constexpr int kKORaceHelpContext = 25050;
constexpr uint8_t kSimpleRaceFunction = 21;
constexpr uint8_t kKORaceFunction = 22;
constexpr uint8_t kClubRaceFunction = 23;

// Any tag other than the three named ones, the simple-race tag included, gives SimpleRace.
TLaneSetupMode LaneSetupMode(int tag)
{
    switch (tag) {
    case kLaneSetupTagKORace: return TLaneSetupMode::KnockOutRace;
    case kLaneSetupTagClubRace: return TLaneSetupMode::ClubRaceSetup;
    case kLaneSetupTagClubHeat: return TLaneSetupMode::ClubRaceHeat;
    default: return TLaneSetupMode::SimpleRace;
    }
}

// Read on every set-up call, so the combo lists the layouts as they stand when that race starts.
std::vector<std::string> LayoutNames()
{
    std::vector<std::string> names;
    TimingWindowLayouts().GetNames(names);
    return names;
}

// The dialog is made only while the QPointer is null, which holds on first use and again after Qt
// deleted it with its owner; later calls reuse it, so its entries survive repeats.
template <typename Dialog>
Dialog& Made(QPointer<Dialog>& dialog, QWidget& owner)
{
    if (!dialog)
        dialog = new Dialog(&owner);
    return *dialog;
}

// A race set-up shown modally with the track to preselect; its values
// after OK.
template <typename Dialog, typename Values>
bool RunSetup(Dialog& setup, int32_t preselectTrack, Values& values)
{
    setup.SetTag(preselectTrack);
    // FormActivate reads the Tag, so it must follow SetTag; on anything but OK, `values` keeps
    // what the caller passed.
    setup.FormActivate();
    if (RunModal(setup) != ModalResult::OK)
        return false;
    values = setup.Values();
    return true;
}

// When the owner has already deleted the dialog the QPointer is null, and deleting a null pointer
// does nothing.
template <typename Dialog>
void DeleteMade(QPointer<Dialog>& dialog)
{
    delete dialog.data();
}

// A race heat shows the session window above whatever modal window started
// the race (the championships dialog), which would otherwise keep the
// user's input from it; the window is hidden before and after a heat.
class TModalForTheHeat {
public:
    // The old modality is saved for the destructor; ApplicationModal blocks input to every other
    // window, the modal championships dialog included, while the heat runs.
    explicit TModalForTheHeat(QWidget& window) : m_window(window), m_previous(window.windowModality())
    {
        m_window.setWindowModality(Qt::ApplicationModal);
    }
    // The window is hidden first because Qt applies a modality change to a widget only when it is
    // next shown.
    ~TModalForTheHeat()
    {
        m_window.hide();
        m_window.setWindowModality(m_previous);
    }
    TModalForTheHeat(const TModalForTheHeat&) = delete;
    TModalForTheHeat& operator=(const TModalForTheHeat&) = delete;

private:
    QWidget& m_window;
    Qt::WindowModality m_previous;
};

} // namespace

// Owner, window, lanes and sources are held by reference and must outlive the adapter; platform
// and wizard are moved in.
TRaceUiAdapter::TRaceUiAdapter(QWidget& owner, TTimingSessionDialog& window, TTimingLaneSetupDlg& lanes,
                               TSessionPlatform platform, const TProgramSessionSources& sources,
                               TTimingWizardRun wizard)
    : m_owner(owner), m_window(window), m_lanes(lanes), m_platform(std::move(platform)), m_sources(sources),
      m_wizard(std::move(wizard)), m_ownerControls(owner)
{
}

// Deleting the two set-up dialogs writes their entries back to the settings.
TRaceUiAdapter::~TRaceUiAdapter()
{
    DeleteMade(m_simple);
    DeleteMade(m_ko);
    DeleteMade(m_koResult);
    DeleteMade(m_fractions);
}

void TRaceUiAdapter::SetMainWindowEnabled(bool enabled)
{
    m_ownerControls.SetEnabled(enabled);
}

// Layout names and timing links are set again on the reused dialog too, before FormActivate fills
// the combo from them.
TTimingSimpleRaceDlg& TRaceUiAdapter::SimpleSetup()
{
    TTimingSimpleRaceDlg& dialog = Made(m_simple, m_owner);
    dialog.SetLayoutNames(LayoutNames());
    dialog.SetTimingOptionsLinks(TimingOptionsLinks(&m_window, &m_sources));
    return dialog;
}

// Without a wizard the answer is NotShown; any answer but Done is passed on with `values` and
// `lanes` untouched.
TWizardAnswer TRaceUiAdapter::SimpleRaceWizard(TSimpleRaceSetupValues& values, TLaneSetupValues& lanes)
{
    if (!m_wizard)
        return TWizardAnswer::NotShown;
    TTimingWizardResult result;
    const TWizardAnswer answer = m_wizard(m_owner, kWizardModeSimpleRace, result);
    if (answer != TWizardAnswer::Done)
        return answer;
    // The set-up is filled as the user would have, without showing it.
    TTimingSimpleRaceDlg& setup = SimpleSetup();
    setup.FormActivate();
    // The wizard's track number counts from 1 and the combo from 0: track 3 selects entry 2.
    setup.TrackCombo->setCurrentIndex(result.TrackIndex - 1);
    setup.DurEdit->setText(QString::number(result.Duration));
    setup.RadioGroup1->SetItemIndex(result.DurationKind);
    // The first layout is chosen, or none (-1) while the program has no layouts.
    setup.LayoutCombo->setCurrentIndex(setup.LayoutCombo->count() > 0 ? 0 : -1);
    // The values come straight from the controls; OKBtnClick, and so Store, does not run on this
    // path.
    values = setup.Values();
    lanes = result.Lanes;
    return TWizardAnswer::Done;
}

bool TRaceUiAdapter::SimpleRaceSetup(int32_t preselectTrack, TSimpleRaceSetupValues& values)
{
    return RunSetup(SimpleSetup(), preselectTrack, values);
}

bool TRaceUiAdapter::KORaceSetup(int32_t preselectTrack, TKORaceSetupValues& values)
{
    TTimingKORaceDlg& setup = Made(m_ko, m_owner);
    setup.SetLayoutNames(LayoutNames());
    setup.SetTimingOptionsLinks(TimingOptionsLinks(&m_window, &m_sources));
    return RunSetup(setup, preselectTrack, values);
}

// `lanes` is input only for a club heat (the heat plan) and output for every tag after OK.
bool TRaceUiAdapter::LaneSetup(int tag, TLaneSetupValues& lanes)
{
    TTimingLaneSetupDlg& dialog = m_lanes;
    dialog.SetMode(LaneSetupMode(tag));
    // A club heat's lanes come from the heat plan: shown for confirmation,
    // not for changes.
    const bool clubHeat = tag == kLaneSetupTagClubHeat;
    if (clubHeat) {
        // The dialog numbers lanes from 1 and the array from 0: lane 1 reads lanes[0].
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            const TSessionLaneSetup& lane = lanes[static_cast<size_t>(n - 1)];
            dialog.SetLaneMaterials(n, lane.Material);
            dialog.SetLaneValid(n, lane.Valid);
            dialog.SetLaneEnabled(n, false);
        }
        dialog.CloseBtn->setEnabled(false);
        dialog.HelpBtn->setEnabled(false);
    }
    const int result = RunModal(dialog);
    // The lane dialog is shared by all modes, so Close and Help come back whatever the club heat's
    // result was.
    if (clubHeat) {
        dialog.CloseBtn->setEnabled(true);
        dialog.HelpBtn->setEnabled(true);
    }
    if (result != ModalResult::OK)
        return false;
    lanes = dialog.LaneSetups();
    return true;
}

// The guard and session sit in an inner scope so the window is hidden and its modality restored
// before CloseMode is read; a close mode other than kCloseModeRepeat counts as Close.
THeatEnd TRaceUiAdapter::RunHeat()
{
    bool ran = false;
    {
        TModalForTheHeat modal(m_window);
        TProgramSession run(m_window, TimingSessionData(), m_platform, m_sources);
        ran = run.Run();
        // The user reads the results in the window until Repeat or Close.
        WaitForSessionWindowClose(m_window);
    }
    if (!ran)
        return THeatEnd::Refused;
    return m_window.CloseMode() == kCloseModeRepeat ? THeatEnd::Repeat : THeatEnd::Close;
}

// The modal result is not used; the dialog's Choice alone decides.
TKOResultChoice TRaceUiAdapter::KOResult(const TKOResultView& view)
{
    TTimingKORaceResultDlg& dialog = Made(m_koResult, m_owner);
    dialog.Fill(view);
    RunModal(dialog);
    return dialog.Choice();
}

TClubResultChoice TRaceUiAdapter::ClubResult(const TClubResultView& view)
{
    TTimingClubRaceResultDialog dialog(&m_owner);
    dialog.Fill(view);
    RunModal(dialog);
    return dialog.Choice();
}

// The lane colours are worked out anew on each call; after the dialog closes, however it closed,
// its rows replace the caller's.
void TRaceUiAdapter::Fractions(TFractionRows& rows)
{
    TTimingClubRaceFractionDialog& dialog = Made(m_fractions, m_owner);
    std::array<QColor, kSessionLaneCount> colours;
    for (int n = 1; n <= kSessionLaneCount; ++n)
        colours[static_cast<size_t>(n - 1)] = DisplayLaneColour(n, Qt::black);
    dialog.SetLaneColours(colours);
    dialog.SetRows(rows);
    RunModal(dialog);
    rows = dialog.Rows();
}

// A fresh dialog each call, so no rows carry over between races.
void TRaceUiAdapter::EndFractions(TEndFractionRows& rows)
{
    TTimingClubRaceEndFractionDialog dialog(&m_owner);
    dialog.SetRows(rows);
    RunModal(dialog);
    rows = dialog.Rows();
}

// The lane lengths are measured from the sources' tracks and the track systems each time a context
// is built.
TRaceRunnerContext ProgramRaceContext(TRaceUiAdapter& ui, int32_t preselectTrack)
{
    const TProgramSessionSources& sources = ui.Sources();
    return TRaceRunnerContext{ui,
                              TimingSessionData(),
                              sources.Tracks,
                              sources.Settings,
                              sources.MasterData,
                              ui.Platform().Time,
                              MeasuredLaneLengths(sources.Tracks, TrackSystems()),
                              preselectTrack};
}

// Nothing runs when either window is gone or the place has no sources or platform; the adapter is
// local, so the set-up dialogs go and write their settings when `run` returns.
void RunRaceFromMainWindow(QWidget& owner, const TTimingCommandsPlace& place,
                           const std::function<bool(const TRaceRunnerContext&)>& run)
{
    TTimingSessionDialog* window = place.Window.data();
    TTimingLaneSetupDlg* lanes = place.LaneSetup.data();
    if (!window || !lanes || !place.Sources || !place.Platform)
        return;
    TRaceUiAdapter ui(owner, *window, *lanes, place.Platform(), *place.Sources, place.Wizard);
    run(ProgramRaceContext(ui, SessionTrack(*place.EditedTrack)));
}

// Each lambda holds the shared place by value, so the place lives as long as the commands.
void RegisterRaceCommands(TCommandTable& commands, const std::shared_ptr<TTimingCommandsPlace>& place)
{
    commands.Register(DialogCommand("TimingSimpleRaceItem", "ChampionshipsDlg", "SimpleRace", kSimpleRaceHelpContext,
                                    kSimpleRaceFunction,
                                    [place](QWidget& owner) { RunRaceFromMainWindow(owner, *place, &RunSimpleRace); },
                                    TMenuPlace{TMenu::Timing, 20}));
    commands.Register(DialogCommand("KORaceItem", "ChampionshipsDlg", "EliminationRace", kKORaceHelpContext,
                                    kKORaceFunction,
                                    [place](QWidget& owner) { RunRaceFromMainWindow(owner, *place, &RunKORace); },
                                    TMenuPlace{TMenu::Timing, 30}));
    commands.Register(DialogCommand(
        "ClubRaceItem", "ChampionshipsDlg", "Clubrace", TTimingClubRaceSetupDlg::kHelpContext, kClubRaceFunction,
        [place](QWidget& owner) {
            // The inner lambda holds `owner` and `place` by reference; that holds because
            // RunRaceFromMainWindow calls it before the outer lambda returns.
            RunRaceFromMainWindow(owner, *place, [&owner, &place](const TRaceRunnerContext& race) {
                return RunClubRaceWithForm(
                    owner, *place->LaneSetup, race,
                    TimingOptionsLinks(place->Window.data(), &*place->Sources));
            });
        },
        TMenuPlace{TMenu::Timing, 40}));
}

namespace {

// The program's championship runner: each race gets its own adapter on the
// session window, gone (and the set-ups' settings written) when it ends.
class TProgramChampionshipRunner final : public QObject, public IChampionshipRaceRunner {
public:
    // With &owner as QObject parent the runner is deleted with the owner; both callbacks reach the
    // adapter through m_ui and give nullopt or false while no Run is in progress, and the context
    // preselects track 1.
    TProgramChampionshipRunner(QWidget& owner, std::shared_ptr<TTimingCommandsPlace> place)
        : QObject(&owner), m_owner(owner), m_place(std::move(place)),
          m_runner([this]() -> std::optional<TRaceRunnerContext> {
              if (!m_ui)
                  return std::nullopt;
              return ProgramRaceContext(*m_ui, 1);
          },
                   [this](const TRaceRunnerContext& race) {
                       if (!m_ui)
                           return false;
                       return RunClubRaceWithForm(
                           m_owner, m_ui->Lanes(), race,
                           TimingOptionsLinks(m_place->Window.data(), &*m_place->Sources));
                   })
    {
    }

    bool CanRun(uint8_t kind) const override { return m_runner.CanRun(kind); }

    // The default outcome comes back when a window is gone or the place is incomplete; TReset
    // clears m_ui on every exit, exceptions included, so the callbacks never reach the stack
    // adapter after it is destroyed.
    TRaceRunOutcome Run(uint8_t kind, int32_t preselectedTrack) override
    {
        TTimingSessionDialog* window = m_place->Window.data();
        TTimingLaneSetupDlg* lanes = m_place->LaneSetup.data();
        if (!window || !lanes || !m_place->Sources || !m_place->Platform)
            return {};
        TRaceUiAdapter ui(m_owner, *window, *lanes, m_place->Platform(), *m_place->Sources, m_place->Wizard);
        m_ui = &ui;
        struct TReset {
            TRaceUiAdapter*& ui;
            ~TReset() { ui = nullptr; }
        } reset{m_ui};
        return m_runner.Run(kind, preselectedTrack);
    }

private:
    QWidget& m_owner;
    std::shared_ptr<TTimingCommandsPlace> m_place;
    TRaceUiAdapter* m_ui = nullptr;
    TChampionshipRaceRunner m_runner;
};

} // namespace

// The caller gets a reference only; the object is deleted with `owner`.
IChampionshipRaceRunner& MakeChampionshipRaceRunner(QWidget& owner, std::shared_ptr<TTimingCommandsPlace> place)
{
    return *new TProgramChampionshipRunner(owner, std::move(place));
}

} // namespace kv
