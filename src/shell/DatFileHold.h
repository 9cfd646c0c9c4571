#pragma once

#include <string>

#include "core/FilePlace.h"

namespace kv {

// One running program's hold on its data file: a second program on the same
// data file (through a link of its own or not, by the same user or another
// of this computer) is refused while the first runs, also after the first
// has saved; a program on another file, in the same folder or not, is let
// in. The hold is a lock on a file of its own beside the data file
// ("Korvane.dat.lock"), never read or written, made with the data file's
// mode without everyone's bits: only those who may open the data file can
// take it. The lock ends with the process, so a program that was killed
// leaves none behind; the lock file stays.
class TDatFileHold {
public:
    TDatFileHold() = default;
    TDatFileHold(const TDatFileHold&) = delete;
    TDatFileHold& operator=(const TDatFileHold&) = delete;

    // True when this program holds the data file now. False when another
    // program holds it, or when the lock could not be taken (never taken
    // for free): RefusalText says which.
    bool Take(const TFilePlace& dataFile);
    // Refuses the hold with `text`, as a Take that failed would.
    void Refuse(std::string text);
    // Whether Take was called.
    bool Taken() const { return m_taken; }
    // Ends the hold: the file is free for another program.
    void Release();
    // The user's words for a refused Take ("" before one).
    const std::string& RefusalText() const { return m_refusal; }

    // Where the lock stands for `dataFile`.
    static TFilePlace LockPlace(const TFilePlace& dataFile);

private:
    std::string m_refusal;
    TFd m_held;
    bool m_taken = false;
};

} // namespace kv
