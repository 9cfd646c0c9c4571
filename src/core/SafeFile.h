#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/Errors.h"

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
// The same as a yes or no: false when nothing is there or it can't be looked at.
bool LookAt(const TFilePlace& place, struct stat& st);
// Whether something stands at the place.
bool ExistsAt(const TFilePlace& place);
// Whether a regular file stands at the place.
bool IsFileAt(const TFilePlace& place);

// A file written at a temporary name beside the file it replaces, which
// takes that file's place only when every byte reached the disk. Every save,
// export and print to a file goes through one: the data file, text reports,
// language files, track libraries and systems, the timing hardware's files,
// pictures and PDF pages.
//
// Refusals are EInOutError of group "Files" naming the file the user chose
// ("WriteProtected", "DiskFull", "CannotWrite", "NoPermission", ...); a file
// refused or never committed is removed, and the old file stays as it was.
// The folder is held from Open to Commit, so the write stays where it began.
class TSafeFile {
public:
    TSafeFile() = default;
    // A file not committed is dropped.
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Makes the temporary file for `target`: refuses a write-protected
    // target, takes over the target's mode and group (or those of
    // `attributesOf`, the file the new one is a copy of). Where nothing
    // stands at the name, a file another program puts there meanwhile is
    // not replaced: the write is refused ("MadeMeanwhile").
    void Open(const std::string& target);
    // `mustBeNew`: refused ("MadeMeanwhile") where something stands at the name already.
    void Open(const TFilePlace& target, const struct stat* attributesOf = nullptr, bool mustBeNew = false);

    // Writes all `n` bytes; false when they, or a write before them, did
    // not all reach the file. After the first failure nothing more is
    // written: the file can't be whole any more.
    bool Write(const void* data, size_t n);
    // errno of the first write that failed; 0 while every byte went out.
    int Error() const { return m_error; }
    // Drops the file and throws its refusal when a write failed.
    void ThrowIfFailed();

    // Everything written on the disk (a failed write, sync or close is
    // refused, the file dropped); it stays open and locked, so no other
    // write takes it before Commit.
    void Finish();
    // Finishes when that is still to do, then puts the file in the place of
    // the file it replaces, for good (the folder synced). Done only when this
    // write's own file stands at the name afterwards: where another program
    // took the temporary name meanwhile, the file is written again from
    // what was written, a few times, then refused.
    void Commit();
    // Commit, handing over the new file, still open and locked (a hold on it).
    TFd CommitKeepingIt();
    // Removes the temporary file, if it is still this write's own.
    void Drop();
    // Closes the temporary file and leaves it where it is, as a crash would.
    void Abandon();

    int64_t BytesWritten() const { return m_written; }
    // Where the file goes (valid from Open).
    const TFilePlace& Place() const { return m_place; }

private:
    [[noreturn]] void Fail(int err, const std::string& what);
    [[noreturn]] void FailTakenAway();
    void Close();
    // Writes what was written once more under the temporary name (a new file).
    void WriteAgain();

    int m_fd = -1;
    int m_error = 0;
    bool m_finished = false;
    bool m_new = false;   // nothing stood at the name when the write began
    TFilePlace m_place;
    TFilePlace m_temp;
    bool m_hasTemp = false;
    int64_t m_written = 0;
    int64_t m_handedOver = 0;   // bytes the disk was asked to start writing
};

// A file-size limit (ulimit -f) refuses a write with its own words instead
// of ending the program: called once at start.
void RefuseWritesPastTheFileSizeLimit();

// Keeps the present `file` as `backup`, replacing an older backup in one
// step: linked where the file system can, else copied with the file's mode
// and group. Nothing is kept when no file of its own stands at `file` (a
// link not followed, a FIFO). Done only when that file stands at `backup`
// afterwards; else refused.
void KeepBackup(const TFilePlace& file, const TFilePlace& backup);

// How KeepAs keeps a file under a new name.
enum class TKeepHow { Move, Link };
// Keeps the file at `source` under `as`, where nothing stands yet: moved or
// linked where the file system can, else copied (and the source removed
// when moving). False when nothing could be kept.
bool KeepAs(const TFilePlace& source, const TFilePlace& as, TKeepHow how);
// Renames `from` to `to`, replacing what stands there, both folders synced;
// throws the refusal (RenameError).
void MoveInto(const TFilePlace& from, const TFilePlace& to);
// Removes what stands at the place (never a folder); false when it could not.
bool RemoveAt(const TFilePlace& place);

// Writes bytes as one safe file; mode and group as TSafeFile::Open gives them.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);
void WriteFileBytes(const TFilePlace& place, const std::vector<uint8_t>& bytes);

// Why `place` could not be written, as the user reads it: keyed by the
// cause (errno `err`), naming the file the user chose, never the temporary
// one (and the folder that refused, when a link led there); `detail` (the
// system's words) stays for the log.
EInOutError FileWriteError(const TFilePlace& place, int err, const std::string& detail);
EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail);
// Why `from` could not be renamed to `to`, as the user reads it; a `from`
// that is gone is said so, not taken for a missing folder.
EInOutError RenameError(const TFilePlace& from, const TFilePlace& to, int err);
// Why `fileName` could not be read, as the user reads it.
EInOutError FileReadError(const std::string& fileName, int err, const std::string& detail);
// Why `place` could not be reached or looked at (`err` from Look, or the
// place's own error), naming what stood in the way: the folder that can't
// be entered, another user's link on the way or at the name, the name that
// could not be looked at.
EInOutError FileLookError(const TFilePlace& place, int err);
// The user's name for a user id (the number where there is none).
std::string UserName(uid_t uid);

// Whether the open file `fd` is the one that stands at the place now.
bool IsNamedBy(int fd, const TFilePlace& place);
// Whether a running write holds the file at the place locked.
bool IsBeingWritten(const TFilePlace& place);
// What a write that died may leave at a temporary name, and whether it went.
enum class TLeftover {
    Cleared,  // nothing is there now
    Busy,     // a running write holds its file there locked; it stays
    Stuck,    // it could not be removed, or something keeps turning up there
};
// A temporary file made for a write of its own.
struct TMadeTemporary {
    int Fd = -1;                               // the new file, locked while open; -1 when none was made
    TLeftover InTheWay = TLeftover::Cleared;   // Busy or Stuck when a leftover stopped it
    int Error = 0;                             // errno of what failed
};
// Makes the temporary file `temp`, new, the writer's own and locked until it
// is closed. What a write that died left at the name goes first, whoever
// owns it: a file no running write holds locked, a link (never followed), a
// FIFO or anything else (never opened); a running write's file stays.
TMadeTemporary MakeTemporary(const TFilePlace& temp);
// The one temporary name a write of `fileName` goes through.
std::string TemporaryFileName(const std::string& fileName);
// Makes renames inside the held folder durable; a folder that can't be synced is passed over.
void SyncFolder(const TFilePlace& place);
// The names in the held folder of `place` (none when it can't be listed;
// `err`, where given, gets why: 0 when the whole folder was listed).
std::vector<std::string> NamesIn(const TFilePlace& place, int* err = nullptr);
// Copies the file at `source` into `into` as one safe file, with the
// source's mode and group; throws the refusal of the read or the write.
void CopyFile(const TFilePlace& source, const TFilePlace& into);
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string BaseNameOf(const std::string& path);
// Opens a file for reading; throws EInOutError when it can't, or when it is
// not a regular file (a FIFO or a device is refused at once, never waited on).
std::FILE* OpenRegularFile(const std::string& fileName);
std::FILE* OpenRegularFile(const TFilePlace& place);
// Reads a whole file into memory; throws EInOutError when it can't (as OpenRegularFile).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
std::vector<uint8_t> ReadFileBytes(const TFilePlace& place);

} // namespace kv
