#pragma once

#include <cstdint>

namespace kv {

// Which track the layout editor has open, for the commands that work on
// "the current track" (fast laps, stored results, lap tables) and for the
// practice and race commands. The main window answers; the program's
// wiring hands it to those commands.
class IEditedTrack {
public:
    virtual ~IEditedTrack() = default;
    // The track open in the editor, 0 when none.
    virtual int32_t EditedTrack() const = 0;
    // Ends an open edit for a practice or race: as the editor's OK, but
    // without the question about an open loop and without the track
    // manager after it.
    virtual void EndEditForSession() = 0;
};

// Where the commands find the main window's answer once it is made; no
// answer: no track is open.
struct TEditedTrackPlace {
    IEditedTrack* Track = nullptr;
};

// The track those commands open on: the edited one, else track 1.
int32_t CommandTrack(const TEditedTrackPlace& place);

// The track a practice or race starts on: the edited one, whose edit is
// ended first, else track 1.
int32_t SessionTrack(const TEditedTrackPlace& place);

} // namespace kv
