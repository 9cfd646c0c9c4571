/*
 * Registers the race commands, then the practice command under the Timing menu at position 10,
 * with help context 25010. The practice handler reads the shared place only when the command runs,
 * so the windows and sources put there after registration are the ones it uses.
 */
#include "timing/ui/TimingCommands.h"

#include "core/ui/Commands.h"
#include "timing/ui/PracticeRun.h"
#include "timing/ui/RaceUiAdapter.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"

namespace kv {

namespace {

constexpr uint8_t kPracticeFunction = 20;
constexpr int kPracticeHelpContext = 25010;

} // namespace

void RegisterTimingCommands(TCommandTable& commands, const std::shared_ptr<TTimingCommandsPlace>& place)
{
    RegisterRaceCommands(commands, place);
    commands.Register(DialogCommand("TimingPracticeItem", "FastLapsDlg", "Practice", kPracticeHelpContext,
                                    kPracticeFunction, [place](QWidget& owner) {
                                        TTimingSessionDialog* window = place->Window.data();
                                        TTimingLaneSetupDlg* lanes = place->LaneSetup.data();
                                        // If the session window, the lane set-up, the sources or
                                        // the platform is missing, the command returns without
                                        // doing anything.
                                        if (!window || !lanes || !place->Sources || !place->Platform)
                                            return;
                                        RunPractice(owner, *window, *lanes, place->Platform(), *place->Sources,
                                                    place->Wizard, *place->EditedTrack);
                                    },
                                    TMenuPlace{TMenu::Timing, 10}));
}

} // namespace kv
