#include "timing/ui/TimingCommands.h"

#include <QEventLoop>
#include <QPointer>

#include "controls/FlatComboBox.h"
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
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingPracticeSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timinghw/PortAccess.h"
#include "timinghw/SerialLines.h"

namespace kv {

namespace {

constexpr uint8_t kPracticeFunction = 20;
constexpr int kPracticeHelpContext = 25010;

QPointer<TTimingSessionDialog> gWindow;

// The lanes of the practice before the lane set-up is part of the program:
// every lane of the track, each with the default entry of every table.
void DefaultLanes(TSessionSetupRecord& record)
{
    TMasterData& md = MasterData();
    const std::array<uint8_t, 8> defaults{
        static_cast<uint8_t>(md.Drivers().DefaultIndex()),     static_cast<uint8_t>(md.Cars().DefaultIndex()),
        static_cast<uint8_t>(md.Magnets().DefaultIndex()),     static_cast<uint8_t>(md.Weights().DefaultIndex()),
        static_cast<uint8_t>(md.Voltages().DefaultIndex()),    static_cast<uint8_t>(md.Tyres().DefaultIndex()),
        static_cast<uint8_t>(md.Controllers().DefaultIndex()), static_cast<uint8_t>(md.Gears().DefaultIndex())};
    const int lanes = Tracks().Items(record.TrackIndex).Lanes;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TSessionLaneSetup& lane = record.Lanes[static_cast<size_t>(n - 1)];
        lane.Valid = n <= lanes;
        lane.Materials = defaults;
    }
}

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

void RunPractice(QWidget& owner, TTimingSessionDialog& window, const TSessionPlatform& platform)
{
    TTimingPracticeSetupDlg setup(&owner);
    for (;;) {
        const int32_t edited = EditedTrack();
        setup.SetTag(edited > 0 ? edited : 1);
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
        TSessionSetupRecord record;
        setup.FillSetupRecord(record);
        if (record.TrackIndex < 1 || record.TrackIndex > Tracks().Count())
            return;
        TTimingSessionData& session = TimingSessionData();
        session.SetModeAndDate(kModePractice, ProgramTimeBase().TodayDayNumber());
        DefaultLanes(record);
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

void RegisterTimingCommands(TCommandTable& commands)
{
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
