#pragma once

namespace kv {

class TTrackSystems;

// Fills the catalogue with the three built-in track systems of a first
// start, their piece kinds, curb kinds and starter sets. Kind names are
// composed from the message table in the language current now and stored
// as plain text.
void BuildDefaultTrackSystems(TTrackSystems& systems);

} // namespace kv
