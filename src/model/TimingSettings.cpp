/*
 * Applies two global timing settings to every track, and turns typed text into a lane length. Each
 * change function first works out whether anything would be lost, asks the user only then, and
 * alters the tracks before the globals.
 */
#include "model/TimingSettings.h"

#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "model/Tracks.h"

namespace kv {

bool ChangeMaxNumFastLaps(TTracks& tracks, TKVGlobals& globals, int32_t max)
{
    bool more = false;
    // more becomes true when any track holds more than max fast laps. Only then does the question
    // appear, and any answer but Yes returns before a track is touched.
    for (int32_t t = 1; t <= tracks.Count(); ++t)
        more = more || tracks.Items(t).FastLaps.Count() > max;
    if (more && ShowMessage(GMA().GetMessage("ManageTimingDlg", "MoreLapsSaved"), TMsgDlgType::Warning,
                            MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    for (int32_t t = 1; t <= tracks.Count(); ++t)
        tracks.Items(t).FastLaps.TrimToMaximum(max);
    globals.MaxNumFastLaps = max;
    return true;
}

std::optional<int32_t> TypedLaneLength(const std::string& text)
{
    float value = 0;
    int32_t code = 0;
    TextToSingle(text, value, code);
    // The negated comparison also rejects NaN, which every comparison fails.
    if (code != 0 || !(value >= 1.0f))
        return std::nullopt;
    const int32_t mm = RoundHalfEven(GMA().LengthMmFromDisplay(value));
    if (mm <= 0 || mm > kMaxLaneLength)
        return std::nullopt;
    return mm;
}

bool ChangeLaneLengths(TTracks& tracks, TKVGlobals& globals,
                       const std::array<std::optional<int32_t>, kLaneCount>& typed)
{
    std::array<bool, kLaneCount> changed{};
    bool any = false;
    for (size_t i = 0; i < typed.size(); ++i) {
        // A lane counts as changed only when it was typed and differs from the stored length.
        changed[i] = typed[i] && *typed[i] != globals.LaneLengths[i];
        any = any || changed[i];
    }
    if (!any || ShowMessage(GMA().GetMessage("ManageGlobalsDlg", "LaneLengthChanged"), TMsgDlgType::Warning,
                            MsgButtons::OKCancel) != ModalResult::OK)
        return false;
    for (size_t i = 0; i < typed.size(); ++i)
        if (changed[i]) {
            // Lanes are 1-based here, so array slot 2 becomes lane 3.
            tracks.DeleteDefaultTrackLaneLaps(static_cast<int>(i + 1));
            globals.LaneLengths[i] = *typed[i];
        }
    return true;
}

} // namespace kv
