#pragma once

#include <string>

#include "core/FilePlace.h"

namespace kv {

// What a try to lock a file answers: the lock is held now; another holds
// it; or it could not be taken (the file system or share gives no locks, or
// only on files open for writing, or a passing error), which is neither.
enum class TLockAnswer { Held, HeldByAnother, Failed };
// Tries once to lock the open file `fd` for this descriptor alone, without
// waiting; `err` gets why it Failed. The one place a lock's answer is read.
TLockAnswer TryLock(int fd, int& err);
// Gives the lock on `fd` up, the file staying open.
void Unlock(int fd);

// Whether a running write holds the file at the place locked.
enum class TBeingWritten {
    No,          // nothing there, or no write holds it
    Yes,         // a running write holds it
    CannotTell,  // its lock could not be tried: it is left as it is
};
TBeingWritten IsBeingWritten(const TFilePlace& place);
// What a write that died may leave at a temporary name, and whether it went.
enum class TLeftover {
    Cleared,  // nothing is there now
    Busy,     // a running write holds its file there locked; it stays
    Stuck,    // it could not be removed, or something keeps turning up there
    Untold,   // whether a running write holds it could not be told; it stays
};
// A temporary file made for a write of its own.
struct TMadeTemporary {
    int Fd = -1;                               // the new file, locked while open; -1 when none was made
    TLeftover InTheWay = TLeftover::Cleared;   // Busy, Stuck or Untold when a leftover stopped it
    int Error = 0;                             // errno of what failed
    bool LockFailed = false;                   // the new file could not be locked: none was made
};
// Makes the temporary file `temp`, new, the writer's own and locked until it
// is closed. What a write that died left at the name goes first, whoever
// owns it: a file no running write holds locked, a link (never followed), a
// FIFO or anything else (never opened); a running write's file stays.
TMadeTemporary MakeTemporary(const TFilePlace& temp);
// The one temporary name a write of `fileName` goes through.
std::string TemporaryFileName(const std::string& fileName);
// Six letters and digits, as the names of earlier versions' temporary
// files ended; "" when the system gives no random bytes.
std::string RandomEnding();

// A folder beside a place that is this user's alone (0700), named after
// `base` with six random signs: nobody but its owner can put anything at a
// name in it, so a rename out of it moves the file it was made for. Removed,
// with the file made in it, when it goes.
class TPrivateFolder {
public:
    TPrivateFolder() = default;
    // None when it could not be made (`Error` says why).
    static TPrivateFolder MakeBeside(const TFilePlace& place, const std::string& base);
    ~TPrivateFolder() { Remove(); }
    TPrivateFolder(TPrivateFolder&& other) noexcept;
    TPrivateFolder& operator=(TPrivateFolder&& other) noexcept;
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    explicit operator bool() const { return m_inside.Reached(); }
    int Error() const { return m_error; }
    // The one name the folder holds a file at.
    const TFilePlace& Inside() const { return m_inside; }
    void Remove();

private:
    TFilePlace m_parent;   // the folder's name in the folder it stands in
    TFilePlace m_inside;
    int m_error = 0;
};

} // namespace kv
