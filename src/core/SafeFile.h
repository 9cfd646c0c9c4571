#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Errors.h"

namespace kv {

// A file written at a temporary name beside the file it replaces, which
// takes that file's place only when every byte reached the disk. Every save,
// export and print to a file goes through one: the data file, text reports,
// language files, track libraries and systems, the timing hardware's files,
// pictures and PDF pages.
//
// Refusals are EInOutError of group "Files" naming the file the user chose
// ("WriteProtected", "DiskFull", "CannotWrite", "NoPermission", ...); a file
// refused or never committed is removed, and the old file stays as it was.
//
// A symbolic link the user owns is followed: the file it leads to is
// written and replaced, and the link stays. Another user's link is never
// followed (in a shared folder it must not redirect the user's write): it
// is replaced like a file.
class TSafeFile {
public:
    TSafeFile() = default;
    // A file not committed is dropped.
    ~TSafeFile();
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Makes the temporary file for `target`: refuses a write-protected
    // target, takes over the target's mode and group (or those of
    // `attributesOf`, a file whose place the new one takes).
    void Open(const std::string& target, const std::string& attributesOf = {});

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
    // the file it replaces, for good (the folder synced).
    void Commit();
    // Removes the temporary file, if it is still this write's own.
    void Drop();
    // Closes the temporary file and leaves it where it is, as a crash would.
    void Abandon();

    int64_t BytesWritten() const { return m_written; }

private:
    [[noreturn]] void Fail(int err, const std::string& what);
    void Close();

    int m_fd = -1;
    int m_error = 0;
    bool m_finished = false;
    std::string m_target;     // the name the user chose, which refusals name
    std::string m_replaced;   // the target, or the file the user's link leads to
    std::string m_temp;
    int64_t m_written = 0;
    int64_t m_handedOver = 0;   // bytes the disk was asked to start writing
};

// A file-size limit (ulimit -f) refuses a write like a full disk instead of
// ending the program: called once at start.
void RefuseWritesPastTheFileSizeLimit();

// Where a write of `fileName` goes: the file that links the user owns lead
// to, or `fileName` itself.
std::string FileWrittenFor(const std::string& fileName);

// Keeps the present `file` as `backup`, replacing an older backup in one
// step: linked where the file system can, else copied. A missing file
// keeps nothing.
void KeepBackup(const std::string& file, const std::string& backup);

// Writes bytes as one safe file; mode and group as TSafeFile::Open gives them.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes,
                    const std::string& attributesOf = {});

// Whether `fileName` is a file the user may not change (no write permission,
// or none for anybody); a write refuses to replace it.
bool IsWriteProtected(const std::string& fileName);
// Why `fileName` could not be written, as the user reads it: keyed by the
// cause (errno `err`), naming the file the user chose, never the temporary
// one; `detail` (the system's words) stays for the log.
EInOutError FileWriteError(const std::string& fileName, int err, const std::string& detail);
// Why `from` could not be renamed to `to`, as the user reads it; a `from`
// that is gone is said so, not taken for a missing folder.
EInOutError RenameError(const std::string& from, const std::string& to, int err);
// Whether the open file `fd` is the one `path` names now (the one a rename
// of `path` would move).
bool IsNamedBy(int fd, const std::string& path);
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
TMadeTemporary MakeTemporary(const std::string& temp);
// Gives the new file `fd`, before it takes the place of `from`, what the user
// set on `from`: its permission bits and, where the user may set it, its
// group. What can't be carried over is passed over.
void TakeOverAttributes(int fd, const std::string& from);
// The one temporary name a write of `fileName` goes through.
std::string TemporaryFileName(const std::string& fileName);
// Makes renames inside the folder durable; a folder that can't be synced is passed over.
void SyncFolder(const std::string& folder);
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// Opens a file for reading; throws EInOutError when it can't, or when it is
// not a regular file (a FIFO or a device is refused at once, never waited on).
std::FILE* OpenRegularFile(const std::string& fileName);
// Reads a whole file into memory; throws EInOutError when it can't (as OpenRegularFile).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);

} // namespace kv
