#pragma once

#include <optional>
#include <sys/types.h>

#include "core/FilePlace.h"
#include "core/Wait.h"

namespace kv {

// What a try to lock a file answers: the lock is held now; another holds
// it; or it could not be taken (the file system or share gives no locks, or
// only on files open for writing, or a passing error), which is neither.
enum class TLockAnswer { Held, HeldByAnother, Failed };

// An exclusive lock keeps a file for one program (the hold, a write's own
// file); a shared one only asks whether such a lock is held, which is all a
// probe of a leftover needs. An NFS client takes either as a lock of the
// whole file on the server: an exclusive one only on a file open for
// writing, a shared one only on a file open for reading.
enum class TLockKind { Exclusive, Shared };

// Tries once to lock the open file `fd` for this descriptor alone, without
// waiting; `err` gets why it Failed. The one place a lock's answer is read.
TLockAnswer TryLock(int fd, TLockKind kind, int& err);
// Gives the lock on `fd` up, the file staying open.
void Unlock(int fd);

// A file opened so that a lock can be taken on it.
struct TOpenedToLock {
    TFd Fd;
    bool ForWriting = false;   // open for writing (what NFS needs for an exclusive lock)
    bool Made = false;         // this open made the file
    bool Existed = false;      // a file stood there: Error is its open's, not its making's
    int Error = 0;             // errno when it could not be opened
};
// Opens the file at `place` to lock it, never through a link and never
// waiting on a FIFO: for an exclusive lock for writing where the user may,
// else for reading (a file the user may only read, a read-only disk); for a
// shared one for reading. With `makeMode`, a file is made where none stands
// (the mode less the umask). The one opener the hold and the probes share,
// so the shares' rules are kept in one place.
TOpenedToLock OpenToLock(const TFilePlace& place, TLockKind kind, std::optional<mode_t> makeMode = std::nullopt);

// A lock on the held folder of a place, through a descriptor of its own (a
// flock belongs to the open file description, never to be shared with the
// place's): exclusive for one step that moves what stands at a name in it,
// shared for the steps that must not meet such a step. Where the folder
// gives no such lock (NFS gives no exclusive one on a folder; a folder the
// user may not read can't be opened to lock), the caller goes on without.
class TFolderLock {
public:
    TFolderLock() = default;
    // Takes the lock, waiting within `bound` while another program holds it.
    TFolderLock(const TFilePlace& place, TLockKind kind, const TWaitBound& bound);

    // Held; HeldByAnother: another program kept it past the wait; Failed: none can be taken there.
    TLockAnswer Answer() const { return m_answer; }
    bool Held() const { return m_answer == TLockAnswer::Held; }
    bool Busy() const { return m_answer == TLockAnswer::HeldByAnother; }
    // Gives the lock up before the object goes.
    void Release();

private:
    TFd m_fd;
    TLockAnswer m_answer = TLockAnswer::Failed;
};

// Whether a running write holds the file at a place: every write keeps its
// own file locked while it is open.
enum class TWriteProbe {
    Nothing,    // nothing (or no regular file) stands there
    Free,       // a file no write holds
    Busy,       // a running write holds it
    Untold,     // its lock could not be tried (errno says why): it is left as it is
};
// Probes the file at `place` with a shared lock, held until the file probed
// is closed; `opened`, where given, gets that file, to check it is still the
// one at the name before it is removed.
TWriteProbe ProbeWrite(const TFilePlace& place, TFd* opened = nullptr);

} // namespace kv
