#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/FilePlace.h"

namespace kv {

// The one temporary name a write of `fileName` goes through.
std::string TemporaryFileName(const std::string& fileName);
// Whether `name` is `base`, a ".", and six letters and digits.
bool HasRandomEnding(const std::string& name, const std::string& base);

// What a write that died may leave at a temporary name, and whether it went.
enum class TLeftover {
    Cleared,  // nothing is there now
    Busy,     // a running write holds its file there locked; it stays
    Stuck,    // it could not be removed, or something keeps turning up there
    Untold,   // whether a running write holds it could not be told; it stays
};
// Whether a write's own file must be locked: the data file's must (a file
// unlocked would be taken for a leftover by the next start); other writes
// go on unlocked where the disk or share gives no locks.
enum class TLockNeed { Required, WhereItCan };
// A temporary file made for a write of its own.
struct TMadeTemporary {
    int Fd = -1;                               // the new file, locked while open; -1 when none was made
    TLeftover InTheWay = TLeftover::Cleared;   // Busy, Stuck or Untold when a leftover stopped it
    int Error = 0;                             // errno of what failed
    bool LockFailed = false;                   // it could not be locked, and had to be: none was made
};
// Makes the temporary file `temp`, new, the writer's own and locked until it
// is closed. What a write that died left at the name goes first, whoever
// owns it: a file no running write holds locked, a link (never followed), a
// FIFO or anything else (never opened); a running write's file stays.
TMadeTemporary MakeTemporary(const TFilePlace& temp, TLockNeed need = TLockNeed::Required);

// A folder beside a place that is this user's alone (0700), named after the
// place's temporary name with six random signs: nobody but its owner can
// put anything at a name in it, so a rename out of it moves the file it was
// made for. Removed, with the file made in it, when it goes.
class TPrivateFolder {
public:
    TPrivateFolder() = default;
    // None when it could not be made.
    static TPrivateFolder MakeBeside(const TFilePlace& place);
    ~TPrivateFolder() { Remove(); }
    TPrivateFolder(TPrivateFolder&& other) noexcept;
    TPrivateFolder& operator=(TPrivateFolder&& other) noexcept;
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    explicit operator bool() const { return m_inside.Reached(); }
    // The one name the folder holds a file at: the place's temporary name.
    const TFilePlace& Inside() const { return m_inside; }
    void Remove();
    // Leaves the folder with its file, as a write that was killed would.
    void Leave();

private:
    TFilePlace m_parent;   // the folder's name in the folder it stands in
    TFilePlace m_inside;
};

// What a try answers: done, worth another, or failing as it would each time.
enum class TTry { Done, Again, GiveUp };
// Tries `step` in a new private folder beside `place`, one for each try, up
// to `tries` times, until it is done or gives up; false when no folder could
// be made or no try went through. Each folder goes with its try.
bool TryInPrivateFolders(const TFilePlace& place, int tries, const std::function<TTry(const TFilePlace& inside)>& step);

// A private folder a write of a place made and left, as a write that was
// killed leaves it.
struct TPrivateLeftover {
    TFilePlace Folder;   // its name in the folder it stands in
    TFilePlace Inside;   // the one file it was made for, which may be missing
};
// The private folders of writes of `place` among `names` (the listing of
// its folder) that are this user's own and closed to all others: nothing
// else is ever taken for one. Where asked, `unlooked` is the first of them
// that could not be looked into (an error of the disk or the network, not
// another's folder or one gone), with its errno in `err`: its file may be
// the user's newest state.
std::vector<TPrivateLeftover> PrivateFoldersLeft(const TFilePlace& place, const std::vector<std::string>& names,
                                                 TFilePlace* unlooked = nullptr, int* err = nullptr);
// Removes the folder with its file, unless a running write holds the file
// or that can't be told.
void ClearPrivateFolder(const TPrivateLeftover& left);
// Clears the private folders of writes of `place` that no running write holds.
void ClearPrivateFoldersOf(const TFilePlace& place);

} // namespace kv
