#pragma once

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kv {

// A descriptor owned by one object and closed with it.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : m_fd(fd) {}
    ~TFd() { Reset(); }
    TFd(TFd&& other) noexcept : m_fd(other.Release()) {}
    TFd& operator=(TFd&& other) noexcept;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int m_fd = -1;
};

// One file's place, resolved once: a name in a folder that is held open.
// However the path to the folder changes meanwhile (another member of a
// shared folder moving it away and putting a link of their own in its
// place), the name means a file in this very folder, and a write, a backup
// or a rename through the place stays there.
//
// A symbolic link the user or root owns is followed hop by hop, each hop
// looked at without following it and read from what was looked at, so a link
// swapped in meanwhile is never taken for the user's. Any other user's link
// at the name is never followed, the folder owner's included (it decides
// which file a save replaces): the place is the link itself, which a write replaces like a
// file and which gives nothing: no bytes, no mode, no group. On the way to
// the folder, a link is followed where it is the user's, root's or that of
// the owner of the folder it stands in; another member's link there stops
// the way (it would move the file into a folder of theirs).
class TFilePlace {
public:
    TFilePlace() = default;

    // `fileName` as the user named it: its folder walked to and opened,
    // then the user's links at the name followed.
    static TFilePlace Resolve(const std::string& fileName);
    // `name` in the folder `folder` holds, the user's links at it followed;
    // `chosen` is what refusals name.
    static TFilePlace ResolveIn(const TFilePlace& folder, const std::string& name, const std::string& chosen);
    // The folder `folder` itself, held, without a file name yet.
    static TFilePlace HoldFolder(const std::string& folder);
    // `name` in the folder open as `folder` (taken over), known to the user as `folderPath`.
    static TFilePlace Within(TFd folder, const std::string& folderPath, const std::string& name);
    // The name `name` beside this place, in the same held folder, taken as it
    // is (nothing followed): the temporary file, the backup, a kept copy.
    TFilePlace Beside(const std::string& name) const;

    // Where the user's links lead could not be reached (a missing folder, a
    // loop, a link to a folder): nothing can be read or written there.
    bool Reached() const { return m_error == 0 && m_folder != nullptr; }
    // errno of what could not be reached; 0 when reached.
    int Error() const { return m_error; }
    // The held folder (-1 when not reached).
    int Folder() const;
    // The file's name inside the held folder.
    const std::string& Name() const { return m_name; }
    // The folder's path as it was resolved, and the file's: for messages and logs only.
    const std::string& FolderPath() const { return m_folderPath; }
    std::string Path() const;
    // The name the user chose, which refusals name.
    const std::string& Chosen() const { return m_chosen; }
    // Whether a link of the user's led here from the chosen name.
    bool ThroughLink() const { return m_throughLink; }
    // The link of another user that stopped the way to the folder ("" if none).
    const std::string& BlockedBy() const { return m_blockedBy; }
    // The owner of that link.
    uid_t BlockedByOwner() const { return m_blockedOwner; }
    // Where the way stopped when it was not reached: the folder or link that
    // could not be entered, looked at or read, the path made plain.
    const std::string& StoppedAt() const { return m_stoppedAt; }
    // Another user's link stands at the name and was not followed.
    bool AtForeignLink() const { return m_foreignLink; }
    // The owner of that link.
    uid_t ForeignLinkOwner() const { return m_foreignOwner; }

private:
    void FollowOwnLinks();

    std::shared_ptr<const TFd> m_folder;
    std::string m_folderPath;
    std::string m_name;
    std::string m_chosen;
    std::string m_blockedBy;
    uid_t m_blockedOwner = 0;
    std::string m_stoppedAt;
    uid_t m_foreignOwner = 0;
    bool m_foreignLink = false;
    bool m_throughLink = false;
    int m_error = 0;
};

// What stands at a place now, looked at without following anything: 0 when
// something stands there; ENOENT only when nothing stands at the name in a
// folder that was reached; else why it could not be looked at (errno).
int Look(const TFilePlace& place, struct stat& st);
// Look, made again a few times where it fails (a passing error of a share);
// nothing at the name (ENOENT) is an answer, not a failure.
int LookAgain(const TFilePlace& place, struct stat& st);
// The open file `fd` looked at (fstat), made again the same way; 0 or errno.
int LookAtOpenAgain(int fd, struct stat& st);
// The same as a yes or no: false when nothing is there or it can't be looked at.
bool LookAt(const TFilePlace& place, struct stat& st);
// Whether something stands at the place.
bool ExistsAt(const TFilePlace& place);
// Whether a regular file stands at the place.
bool IsFileAt(const TFilePlace& place);
// Whether the open file `fd` is the one that stands at the place now.
bool IsNamedBy(int fd, const TFilePlace& place);
// What stands at the place, compared with the open file `fd`: a look (at
// the place or at `fd`) that fails is made again a few times (a passing
// error of a share) before it is said as Untold, with `err` why. `seen`,
// where given, gets what that look found there (Same, Other).
enum class TStands { Same, Other, Nothing, Untold };
TStands WhatStands(int fd, const TFilePlace& place, int& err, struct stat* seen = nullptr);
// The name through which the open file `fd` itself is reached, whatever
// stands at its own name now (the process's entry for the descriptor).
std::string OpenFilePath(int fd);
// Whether those entries can be reached: not where /proc is not mounted.
bool OpenFilesReachable();
// The open file `fd` opened once more, as a description of its own, through
// its entry; none with errno where it can't be (ENOENT without /proc).
TFd ReopenOpenFile(int fd, int flags);
// Gives the open file `fd` the name `to` (a hard link, where nothing stands
// at it), whatever name it has now or if it has none left; -1 with errno
// when it can't (without /proc, where the system lets only the privileged
// link a descriptor).
int LinkOpenFile(int fd, const TFilePlace& to);
// Makes renames inside the held folder durable; a folder that can't be synced is passed over.
void SyncFolder(const TFilePlace& place);
// The names in the held folder of `place` (none when it can't be listed;
// `err`, where given, gets why: 0 when the whole folder was listed).
std::vector<std::string> NamesIn(const TFilePlace& place, int* err = nullptr);
// Removes what stands at the place (never a folder); false when it could not.
bool RemoveAt(const TFilePlace& place);
// Whether two looks saw one file.
bool SameFile(const struct stat& a, const struct stat& b);
// Exchanges the names `a` and `b` in one step; -1 with errno where it can't.
int Exchange(const TFilePlace& a, const TFilePlace& b);
// Whether `err` of Exchange says the file system can exchange no names (NFS, for one).
bool CanNotExchange(int err);
// Renames `from` to `to` only where nothing stands at `to` (EEXIST
// otherwise); a file system that can't refuse to replace gets a look and a
// plain rename.
int RenameNoReplace(const TFilePlace& from, const TFilePlace& to);
// Whether users other than this one may put names in the folder looked at
// as `st`: it is not this user's, or its mode gives its group or everyone
// write access.
bool OthersMayWrite(const struct stat& st);
// The same for the held folder of `place`; true where it can't be looked at.
bool OpenToOthers(const TFilePlace& place);
// Whether this user may write the file or folder looked at as `st`, as its
// owner, group and mode say (the system's rule, less access control lists;
// root may write everything).
bool MayWriteByMode(const struct stat& st);
// Whether this user may replace the file looked at as `st` at `place`: in
// a folder with the sticky bit only the file's owner and the folder's may.
bool MayReplaceIn(const TFilePlace& place, const struct stat& st);
// Whether this user may make names in the held folder of `place`: 0, or why
// not (errno: EACCES or EPERM, EROFS on a write-protected disk).
int MayWriteIn(const TFilePlace& place);

// Moves what stands at `from` (a name in a private folder) beside `place`,
// where its owner finds it: "<name>.found", or "<name>.found-2", ... where
// nothing stands; the path it went to, "" where it could not go.
std::string SetAside(const TFilePlace& from, const TFilePlace& place);

// Judges a file an exchange moved out of a name, looked at as `st` where it
// stands now (`at`): true where it may leave that name for good.
using TReplaceable = std::function<bool(const TFilePlace& at, const struct stat& st)>;
// How an exchange of a file with what stands at a name went.
struct TExchanged {
    int Error = 0;          // 0: exchanged and judged; else why no exchange was made (errno)
    bool Replaced = false;  // what stood at the name was accepted, and went (or nothing stood there any more)
    bool Stuck = false;     // the own file stands at the name, and what it replaced could not go back
    int Unjudged = 0;       // errno where what came out could not be looked at (it was sent back)
    std::string SetAside;   // where a file of another's had to go that could not go back to the name
};
// Exchanges `inside` (a name in a private folder, where the open file `own`
// stands) with what stands at `at`, in one step, and judges what came out
// of `at` in the private folder, where nobody else can change it: where
// `replaceable` accepts it, it loses its name there (it was the program's
// own, or free to go); else it goes back to `at`, only while `own` stands
// there, and `own` comes back. Whatever else an exchange brings in (a file
// another program renamed onto `at` meanwhile) goes back to `at` where that
// is free, else is set aside beside it (SetAside): it is never removed.
TExchanged ExchangeJudged(const TFilePlace& inside, int own, const TFilePlace& at, const TReplaceable& replaceable);

// Renames `from` (the open file `moving`) to `to` only where what stands at
// `to` is a file `replaceable` accepts (the one a program read, say), or
// nothing. Where `from` stands in a private folder and the file system can
// exchange two names, that is an ExchangeJudged; elsewhere (NFS, a disk that
// keeps no modes) a look right before a plain rename. 0 when done: the file
// that stood at `to` has no name there or at `from` left. -1 with errno
// otherwise, nothing of another's lost: EEXIST where another file stands at
// `to`, or why the rename or a look failed. `outcome`, where given, gets
// what the exchange did (Stuck: `moving` stands at `to`; SetAside: where a
// file of another's had to go).
int RenameOverHeld(const TFilePlace& from, int moving, const TFilePlace& to, const TReplaceable& replaceable,
                   bool fromPrivate, TExchanged* outcome = nullptr);

} // namespace kv
