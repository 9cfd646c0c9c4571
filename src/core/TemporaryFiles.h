#pragma once

#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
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

// Whether a folder made beside a place could be closed to all others.
enum class TPrivacy {
    Private,   // made, and this user's alone
    NotKept,   // the disk keeps no owners or modes (FAT, NTFS or a share
               // mounted 0777): nothing can be closed to others there, and
               // the folder made went again at once
    Failed,    // none could be made (Error says why)
};

// A folder beside a place that is this user's alone (0700), named after the
// place's temporary name with six random signs: nobody but its owner can
// put anything at a name in it, so a rename out of it moves the file it was
// made for. When it goes, only a file it was told is its own goes with it
// (Claim); anything else an exchange brought in is set aside beside the
// place, where its owner finds it.
class TPrivateFolder {
public:
    TPrivateFolder() = default;
    // Made where it can be; Privacy says how it went.
    static TPrivateFolder MakeBeside(const TFilePlace& place);
    ~TPrivateFolder() { Remove(); }
    TPrivateFolder(TPrivateFolder&& other) noexcept;
    TPrivateFolder& operator=(TPrivateFolder&& other) noexcept;
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    explicit operator bool() const { return m_inside.Reached(); }
    TPrivacy Privacy() const { return m_privacy; }
    // errno where it Failed.
    int Error() const { return m_error; }
    // The one name the folder holds a file at: the place's temporary name.
    const TFilePlace& Inside() const { return m_inside; }
    // The folder's own name beside the place, for messages.
    std::string Path() const { return m_parent.Path(); }
    // The file open as `fd` (or looked at as `st`) is this folder's own: it goes with the folder.
    void Claim(int fd);
    void Claim(const struct stat& st);
    void Remove();
    // Leaves the folder with its file, as a write that was killed would.
    void Leave();

private:
    bool Claimed(const struct stat& st) const;

    TFilePlace m_beside;   // the place it was made beside
    TFilePlace m_parent;   // the folder's name in the folder it stands in
    TFilePlace m_inside;
    std::vector<std::pair<dev_t, ino_t>> m_claimed;
    TPrivacy m_privacy = TPrivacy::Failed;
    int m_error = 0;
};

// Where a write of a place makes its new file before it renames it there:
// decided here for every write the program makes (a save, the backup's
// copy, a restore, a lock file's take-over). In a private folder wherever
// others may write the place's folder, so that the write's renames move its
// own file and nothing another user put at a name; at the shared temporary
// name in a folder nobody else may write, and on a disk that keeps no owners
// or modes, where nothing can be private.
enum class TSpotRule {
    AsTheFolderIs,       // private where others may write the folder
    PrivateWhereItCan,   // private wherever the disk keeps modes (a write made again)
    PrivateOnly,         // private, or none (a step that needs a name nobody else can change)
};
struct TWriteSpot {
    TPrivateFolder Own;   // the private folder the file is made in, where it is
    TFilePlace Temp;      // where the new file is made (not reached where none could be found)
    int Error = 0;        // errno where a private folder was needed and none could be made
    bool Private() const { return static_cast<bool>(Own); }
};
TWriteSpot WriteSpotFor(const TFilePlace& place, TSpotRule rule = TSpotRule::AsTheFolderIs);

// What a try answers: done, worth another, or failing as it would each time.
enum class TTry { Done, Again, GiveUp };
// Tries `step` in a new write spot beside `place` for each try, up to
// `tries` times, until it is done or gives up: the first as `first` puts
// it, every other in a private folder wherever one can be made (a try made
// again is one something interfered with). False when no spot could be
// found (`err`, where given, says why) or no try went through. Each spot
// goes with its try.
bool TryInWriteSpots(const TFilePlace& place, int tries, TSpotRule first,
                     const std::function<TTry(TWriteSpot& spot)>& step, int* err = nullptr);

// A private folder a write of a place made and left, as a write that was
// killed leaves it.
struct TPrivateLeftover {
    TFilePlace Folder;   // its name in the folder it stands in
    TFilePlace Inside;   // the one file it was made for, which may be missing
    TFilePlace Of;       // the place it was made beside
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
// or that can't be told; another user's file there (brought in by an
// exchange that was killed) is set aside beside the place instead.
void ClearPrivateFolder(const TPrivateLeftover& left);
// Clears the private folders of writes of `place` that no running write
// holds, and the empty ones a disk that keeps no modes left.
void ClearPrivateFoldersOf(const TFilePlace& place);

} // namespace kv
