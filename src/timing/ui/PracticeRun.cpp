/*
 * Runs a practice as a loop: the practice set-up (or the timing wizard in its place), then the
 * lane set-up, then the session in the session window. The loop starts again from the set-up for
 * as long as the session window closes in Repeat mode. Set-up data goes from the dialog into a
 * TSessionSetupRecord, then through SetupSessionFromForm into the program-wide session data that
 * TProgramSession runs on. Any cancel, or a track index outside the track list, ends the practice
 * without a session.
 */
#include "timing/ui/PracticeRun.h"

#include "controls/FlatComboBox.h"
#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "model/EditedTrack.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingPracticeSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/WindowLayoutAccess.h"

namespace kv {

void RunPractice(QWidget& owner, TTimingSessionDialog& window, TTimingLaneSetupDlg& lanes,
                 const TSessionPlatform& platform, const TProgramSessionSources& sources,
                 const TTimingWizardRun& wizard, const TEditedTrackPlace& editedTrack)
{
    TTimingPracticeSetupDlg setup(&owner);
    setup.SetTimingOptionsLinks(TimingOptionsLinks(&window, &sources));
    // Worked out once, so every pass of the loop hands the set-up the same tag.
    const int32_t track = SessionTrack(editedTrack);
    for (;;) {
        setup.SetTag(track);
        // The timing wizard, when the program has one and the setting asks
        // for it, takes the place of both set-ups.
        TTimingWizardResult wizardResult;
        const TWizardAnswer answer = sources.Settings.ShowWizard && wizard
                                         ? wizard(owner, kWizardModePractice, wizardResult)
                                         : TWizardAnswer::NotShown;
        // Cancelling the wizard ends the practice. Finishing it fills the set-up from its answers,
        // and the set-up dialog itself is then not shown.
        if (answer == TWizardAnswer::Cancelled)
            return;
        if (answer == TWizardAnswer::Done)
            setup.FillFromWizard(wizardResult);
        while (answer == TWizardAnswer::NotShown) {
            // Leaving the set-up any way but OK ends the practice. Answering Yes to the
            // default-track question shows the set-up again; No, or any track but the first, goes
            // on.
            if (RunModal(setup) != ModalResult::OK)
                return;
            // The default track is rarely the one raced on: ask once more.
            if (!sources.Settings.UseStandardTrack && setup.TrackCombo->currentIndex() == 0 &&
                ShowMessage(sources.Gma.GetMessage("Main", "DefaultLayout"), TMsgDlgType::Confirmation,
                            MsgButtons::YesNo) == ModalResult::Yes)
                continue;
            break;
        }
        TSessionSetupRecord record;
        setup.FillSetupRecord(record);
        // Guards the Items lookup below: an index of 0, or one beyond the track count, ends the
        // practice.
        if (record.TrackIndex < 1 || record.TrackIndex > sources.Tracks.Count())
            return;
        TTimingSessionData& session = TimingSessionData();
        session.SetModeAndDate(kModePractice, ProgramTimeBase().TodayDayNumber());
        // The lane set-up shows as many lanes as the chosen track has.
        session.LaneCount = sources.Tracks.Items(record.TrackIndex).Lanes;
        // With the wizard, its lane answers replace the lane set-up. Otherwise, cancelling the
        // lane set-up ends the practice, even at this late point.
        if (answer == TWizardAnswer::Done) {
            record.Lanes = wizardResult.Lanes;
        } else {
            lanes.SetMode(TLaneSetupMode::Practice);
            if (RunModal(lanes) != ModalResult::OK)
                return;
            record.Lanes = lanes.LaneSetups();
        }
        SetupSessionFromForm(session, record,
                             TSessionSetupSources{sources.Tracks, sources.Settings,
                                                  MeasuredLaneLengths(sources.Tracks, TrackSystems())});
        {
            // The main window is back however the session ends; the lane
            // set-up the Lanes button opens stays usable meanwhile.
            TMainWindowControls controls(owner);
            controls.SetEnabled(false);
            // The block ends only once the session window has closed, so the main window's
            // controls stay disabled for the whole session.
            TProgramSession run(window, session, platform, sources);
            run.Run();
            WaitForSessionWindowClose(window);
        }
        // Only the Repeat close mode starts another pass from the set-up; any other way of closing
        // ends the practice.
        if (window.CloseMode() != kCloseModeRepeat)
            return;
    }
}

} // namespace kv
