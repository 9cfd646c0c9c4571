/*
 * Adds and renames tracks, refusing typed names with control characters; RenameTrack also refuses
 * a name another track holds.
 */
#include "library/TrackNames.h"

#include "core/GMA.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "model/Tracks.h"

namespace kv {

TTrack* AddNamedTrack(TTracks& tracks, const std::string& typed, uint8_t lanes)
{
    if (RefuseControlCharacters(typed))
        return nullptr;
    // Refuses a taken name itself.
    return tracks.AddTrack(typed, lanes);
}

bool RenameTrack(TTracks& tracks, int32_t track, const std::string& typed)
{
    const std::string name = CutToCapacity(typed, kTrackNameCapacity);
    TTrack& renamed = tracks.Items(track);
    // An unchanged name passes even if it holds control characters.
    if (name != renamed.Name && RefuseControlCharacters(name))
        return false;
    bool taken = false;
    // The renamed track itself is skipped, so keeping its own name is no clash; the loop ends at
    // the first clash.
    for (int32_t i = 1; i <= tracks.Count() && !taken; ++i)
        taken = i != track && tracks.Items(i).Name == name;
    if (taken) {
        ShowMessage(GMA().GetMessage("EditTrackDlg", "TrackExists"), TMsgDlgType::Error, MsgButtons::OK);
        return false;
    }
    renamed.Name = name;
    return true;
}

} // namespace kv
