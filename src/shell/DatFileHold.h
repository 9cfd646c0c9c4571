#pragma once

#include <string>

#include "core/FilePlace.h"

namespace kv {

class EInOutError;

// One running program's hold on its data file: a second program on the same
// data file (through a link of its own or not, by the same user or another
// of this computer) is refused while the first runs, also after the first
// has saved; a program on another file, in the same folder or not, is let
// in. The hold is a lock on a file of its own beside the data file
// ("Korvane.dat.lock"), never read or written, with the data file's mode
// without everyone's bits (never less than its owner's reading and
// writing): only those who may open the data file can take it, and its
// owner's start brings it back to the data file's mode. Whoever may only
// read the data file takes no lock: that program reads it, every save
// refused, unless another program holds it. A lock file no program holds
// never keeps off one who may write the data file: where it is closed to
// them, it is replaced by one of theirs, and of several starts replacing it
// at once, one runs: one at a time, so none moves a running program's lock
// file off its name. A program whose lock file is off its name all the same
// takes the name back. The lock ends with the process, so a program that
// was killed leaves none behind.
class TDatFileHold {
public:
    TDatFileHold() = default;
    TDatFileHold(const TDatFileHold&) = delete;
    TDatFileHold& operator=(const TDatFileHold&) = delete;

    // Takes the hold on `dataFile`, which the program has open as `data`
    // (-1 where nothing stands there yet). True when this program holds the
    // data file now, and also where no lock file can be made beside it (a
    // folder the user may not write, a read-only disk) or the user may only
    // read the data file: no save can be made there either, and each is
    // refused (Confirm). False when another
    // program holds it, or when the lock could not be taken (never taken for
    // free): RefusalText says which.
    bool Take(const TFilePlace& dataFile, int data = -1);
    // Refuses the hold with `text`, as a Take that failed would.
    void Refuse(std::string text);
    // Whether Take was called.
    bool Taken() const { return m_taken; }
    // Whether Take was called and let the program in.
    bool Granted() const { return m_taken && m_refusal.empty(); }
    // Before a save: goes on only while this program's lock stands at the
    // lock file's name. Where its lock file, still locked, is off the name,
    // it takes the name back; where it is gone (removed or replaced) or none
    // could be taken at start, the lock is taken anew. Either way the save
    // goes on only while the data file at its name is still `data` (none:
    // nothing there), the file the program holds since its Take; the lock is
    // kept all the same, so no second program starts meanwhile. Throws the
    // save's refusal where another program holds it now, where it can't be
    // taken, or where the data file was replaced while it was off.
    void Confirm(const TFilePlace& dataFile, int data);
    // Whether this program holds a lock on the data file now.
    bool Locked() const { return static_cast<bool>(m_held); }
    // Whether the last Confirm found another program holding the data file.
    bool Lost() const { return m_lost; }
    // Ends the hold: the file is free for another program.
    void Release();
    // Ends the hold of a start that ends: a lock file this program made is
    // removed again. False when one it made is left behind.
    bool GiveUp();
    // The user's words for a refused Take ("" before one).
    const std::string& RefusalText() const { return m_refusal; }
    // What a Take that let the program in says at start, where the user
    // could take the data file for one they can save: they may only read it,
    // another's lock file stands in the way, or nothing can be saved in its
    // folder or on its disk ("" else).
    const std::string& StartNotice() const { return m_notice; }
    // Whether another user's lock file, which the user may not replace,
    // keeps the program from holding the data file (said in StartNotice).
    bool LockFileInTheWay() const { return !m_inTheWay.empty(); }
    // What that lock file is, whose it is and who can remove it, as a start
    // that ends for it says so.
    const std::string& InTheWayText() const { return m_inTheWay; }

    // Where the lock stands for `dataFile`.
    static TFilePlace LockPlace(const TFilePlace& dataFile);

private:
    // Puts this program's own lock file, which is off the name, back there;
    // false where it is taken anew instead. Throws where another start's
    // take-over keeps the folder past the wait.
    bool TakeNameBack(const TFilePlace& lock, const std::string& shown);

    std::string m_refusal;
    std::string m_notice;
    std::string m_inTheWay;
    TFilePlace m_lock;
    TFd m_held;
    bool m_made = false;       // this program made the lock file it holds
    bool m_leftMade = false;   // a lock file it made could not be removed again
    bool m_hadLock = false;    // it held a lock since its Take
    bool m_lost = false;
    bool m_taken = false;
};

} // namespace kv
