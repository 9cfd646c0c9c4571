#include "timing/ui/TimingCommands.h"

#include <QEventLoop>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/WizardForm.h"
#include "app/ui/Wizards.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "model/EditedTrack.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingPracticeSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"
#include "timinghw/PortAccess.h"
#include "timinghw/SerialLines.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

namespace {

constexpr uint8_t kPracticeFunction = 20;
constexpr int kPracticeHelpContext = 25010;

QPointer<TTimingSessionDialog> gWindow;

} // namespace

TTimingSessionDialog* TimingSessionWindow()
{
    return gWindow.data();
}

void SetTimingSessionWindow(TTimingSessionDialog* window)
{
    gWindow = window;
}

void WaitForSessionWindowClose(TTimingSessionDialog& window)
{
    if (window.CloseMode() != kCloseModeNone)
        return;
    QEventLoop loop;
    QObject::connect(&window, &TTimingSessionDialog::sessionWindowClosed, &loop, &QEventLoop::quit);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {

// The set-up dialog as the wizard's answers leave it, without showing it.
void PrepareSetupFromWizard(TTimingPracticeSetupDlg& setup, const TkvWizard& wizard)
{
    setup.FormActivate();
    setup.TrackCombo->setCurrentIndex(wizard.TrackIndex - 1);
    setup.DurEdit->setText(QString::number(wizard.Duration));
    setup.RadioGroup1->SetItemIndex(wizard.Limited ? wizard.Unit : kDurationUnlimited);
    setup.LayoutCombo->setCurrentIndex(0);
}

// The entry of the given name, added when the table holds none.
template <typename TList, typename... Extra>
int EntryNamed(TList& list, const std::string& name, Extra... extra)
{
    if (list.FindByDisplayText(name) == 0)
        list.Add(name, extra...);
    return list.FindByDisplayText(name);
}

// The lanes the wizard filled: their driver and car by name (new names
// join the tables), the default entry of every other kind.
void FillLanesFromWizard(TTimingLaneSetupDlg& lanes, const TkvWizard& wizard)
{
    const int count = std::min<int>(wizard.TimingLaneCount, TkvWizard::kLanes);
    std::vector<std::pair<int, int>> named(static_cast<size_t>(count) + 1);
    for (int lane = 1; lane <= count; ++lane) {
        const std::string& driver = wizard.DriverNames[static_cast<size_t>(lane)];
        const std::string& car = wizard.CarNames[static_cast<size_t>(lane)];
        named[static_cast<size_t>(lane)] = {driver.empty() ? 0 : EntryNamed(Drivers(), driver),
                                            car.empty() ? 0 : EntryNamed(Cars(), car, "", "", false)};
    }
    lanes.FormActivate();
    for (int lane = 1; lane <= count; ++lane) {
        const auto [driver, car] = named[static_cast<size_t>(lane)];
        if (driver > 0)
            lanes.SetLaneMaterial(lane, TMasterDataKind::Driver, driver);
        if (car > 0)
            lanes.SetLaneMaterial(lane, TMasterDataKind::Car, car);
        lanes.SetLaneMaterial(lane, TMasterDataKind::Magnet, Magnets().DefaultIndex());
        lanes.SetLaneMaterial(lane, TMasterDataKind::Weight, Weights().DefaultIndex());
        lanes.SetLaneMaterial(lane, TMasterDataKind::Voltage, Voltages().DefaultIndex());
        lanes.SetLaneMaterial(lane, TMasterDataKind::Tyre, Tyres().DefaultIndex());
        lanes.SetLaneMaterial(lane, TMasterDataKind::Controller, Controllers().DefaultIndex());
        lanes.SetLaneMaterial(lane, TMasterDataKind::Gear, Gears().DefaultIndex());
        lanes.SetLaneValid(lane, true);
    }
}

} // namespace

void RunPractice(QWidget& owner, TTimingSessionDialog& window, const TSessionPlatform& platform)
{
    TTimingPracticeSetupDlg setup(&owner);
    for (;;) {
        const int32_t edited = EditedTrack();
        setup.SetTag(edited > 0 ? edited : 1);
        // With the wizard on, it takes the place of both set-up dialogs.
        std::unique_ptr<TkvWizard> wizard;
        bool showWizardNext = true;
        if (KVGlobals().ShowWizard) {
            wizard = std::make_unique<TkvWizard>(&owner);
            const int result = wizard->RunTimingWizard(kWizardPractice);
            showWizardNext = !wizard->Form().GetCheckBoxState(1, false);
            if (result != ModalResult::OK) {
                KVGlobals().ShowWizard = showWizardNext;
                return;
            }
            if (wizard->Form().GetCheckBoxState(2, false))
                wizard->RunRCConfigWizard(wizard->TimingLaneCount, true);
            PrepareSetupFromWizard(setup, *wizard);
        } else {
            for (;;) {
                if (RunModal(setup) != ModalResult::OK)
                    return;
                // The default track is rarely the one raced on: ask once more.
                if (!KVGlobals().UseStandardTrack && setup.TrackCombo->currentIndex() == 0 &&
                    ShowMessage(GMA().GetMessage("Main", "DefaultLayout"), TMsgDlgType::Confirmation,
                                MsgButtons::YesNo) == ModalResult::Yes)
                    continue;
                break;
            }
        }
        TSessionSetupRecord record;
        setup.FillSetupRecord(record);
        if (record.TrackIndex < 1 || record.TrackIndex > Tracks().Count())
            return;
        TTimingSessionData& session = TimingSessionData();
        session.SetModeAndDate(kModePractice, ProgramTimeBase().TodayDayNumber());
        // The lane set-up shows as many lanes as the chosen track has.
        session.LaneCount = Tracks().Items(record.TrackIndex).Lanes;
        TTimingLaneSetupDlg& lanes = TimingLaneSetupDlg();
        lanes.SetMode(TLaneSetupMode::Practice);
        if (wizard) {
            FillLanesFromWizard(lanes, *wizard);
            KVGlobals().ShowWizard = showWizardNext;
            wizard.reset();
        } else if (RunModal(lanes) != ModalResult::OK) {
            return;
        }
        record.Lanes = lanes.LaneSetups();
        SetupSessionFromForm(session, record,
                             TSessionSetupSources{Tracks(), KVGlobals(),
                                                  MeasuredLaneLengths(Tracks(), TrackSystems(), TEStyles())});
        {
            // The main window is back however the session ends.
            struct TDisabled {
                QWidget& w;
                explicit TDisabled(QWidget& widget) : w(widget) { w.setEnabled(false); }
                ~TDisabled() { w.setEnabled(true); }
            } disabled(owner);
            TProgramSession run(window, session, platform);
            run.Run();
            WaitForSessionWindowClose(window);
        }
        if (window.CloseMode() != kCloseModeRepeat)
            return;
    }
}

int EditTimingWindowLayout(QWidget* parent, int layoutIndex)
{
    TTimingSessionDialog* window = TimingSessionWindow();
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

void RegisterTimingCommands(TCommandTable& commands)
{
    SetTimingLayoutAccess({[] {
                               std::vector<std::string> names;
                               TimingWindowLayouts().GetNames(names);
                               return names;
                           },
                           &EditTimingWindowLayout});
    commands.Register(DialogCommand("TimingPracticeItem", "FastLapsDlg", "Practice", kPracticeHelpContext,
                                    kPracticeFunction, [](QWidget& owner) {
                                        TTimingSessionDialog* window = TimingSessionWindow();
                                        if (!window)
                                            return;
                                        RunPractice(owner, *window,
                                                    TSessionPlatform{ProgramTimeBase(), SerialPorts(), PortAccess()});
                                    }));
}

} // namespace kv
