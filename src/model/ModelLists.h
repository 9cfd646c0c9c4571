#pragma once

namespace kv {

class TDatSections;

// The model's program-wide lists, made in this order and freed in reverse:
// the catalogue observers and the master-data index routers, the display
// configurations (TEStyles), the track-system catalogue (TrackSystems), the
// floor-plan library (FloorPlans), the track list (Tracks), the editor's
// prototypes (ProedDatas) and the fast-lap column order (FastLapTableSeq).
//
// The reset makes them afresh, empty or with their defaults, and wires
// them: the display configurations ripple into the catalogue, the track
// list and the prototypes follow catalogue deletions, and the track list
// follows master-data deletes and sorts. The program calls it through
// ResetProgramLists (app/ProgramLists.h); the model's own tests call it
// alone. Every reference into the old lists is gone afterwards.
void ResetModelLists();

// Puts the model's data-file sections in their slots: the display
// configurations (settings field 5), the catalogue, the floor plans, the
// tracks, the prototypes and the fast-lap column order.
void RegisterModelSections(TDatSections& sections);

} // namespace kv
