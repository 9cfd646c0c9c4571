#pragma once

namespace kv {

// Makes, resets and wires every program-wide list, part by part in the
// order of ProgramLists.cpp, then lets every part register its data-file
// sections. The start-up calls it once the message table is built (the
// lists take texts from it); every test fixture that uses the program's
// lists calls it too, so both start from the same state.
//
// A part of the program joins with one line in ProgramLists.cpp: its reset
// (from its own folder, e.g. timing/TimingLists.h: makes its lists afresh
// and wires them to the lists of the parts before it) and its section
// registration (puts its codecs into their slots of the data-file table).
void ResetProgramLists();

} // namespace kv
