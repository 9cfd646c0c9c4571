#pragma once

#include <cstdint>
#include <functional>

namespace kv {

// Which track the layout editor has open, for the commands that work on
// "the current track" (fast laps, stored results, lap tables). The main
// window installs the source; without one no track is open.
using TEditedTrackSource = std::function<int32_t()>;
// Returns the source it replaces; an empty one means no track is open.
TEditedTrackSource SetEditedTrackSource(TEditedTrackSource source);

// The track open in the editor, 0 when none.
int32_t EditedTrack();
// The track those commands open on: the edited one, else track 1.
int32_t CommandTrack();

// How a practice or race command ends an open edit: as the editor's OK,
// but without the question about an open loop and without the track
// manager after it. The main window installs it; without one nothing is
// ended.
using TSessionEditEnd = std::function<void()>;
// Returns the one it replaces.
TSessionEditEnd SetSessionEditEnd(TSessionEditEnd end);

// The track a practice or race starts on: the edited one, whose edit is
// ended first, else track 1.
int32_t SessionTrack();

} // namespace kv
