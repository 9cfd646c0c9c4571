#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

#include "core/ByteSink.h"
#include "core/Errors.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "core/TemporaryFiles.h"

namespace kv {

// The file a write replaces, where the program holds it open (the data
// file): the write is judged on it (write protection, mode, group), never
// on what stands at the name, and a write that gives up after a rename of
// its own puts it back at the name.
struct TPrevious {
    int Fd = -1;
    std::string KeptAs;   // where its state is kept besides (the backup), for the user
    // The write replaces this file only (or a copy of its very bytes), never
    // another put at the name since it was read ("Replaced"); another
    // program's write replacing it too waits until this one's rename is
    // made, and then finds it gone.
    bool Only = false;
};

// How a write goes.
struct TWriteOptions {
    // The file the new one is a copy of: it gives the mode and group.
    const struct stat* AttributesOf = nullptr;
    // Refused ("MadeMeanwhile") where something stands at the name already.
    bool MustBeNew = false;
    TPrevious Previous;
    TLockNeed Lock = TLockNeed::WhereItCan;
};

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
// Every write is made where WriteSpotFor puts it: in a folder of the
// user's alone wherever others may write the target's folder.
class TSafeFile : public IByteSink {
public:
    TSafeFile() = default;
    // A file not committed is dropped.
    ~TSafeFile() override;
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Makes the temporary file for `target`: refuses a write-protected
    // target, takes over the target's mode and group (or those the options
    // name). Where nothing stands at the name, a file another program puts
    // there meanwhile is not replaced: the write is refused ("MadeMeanwhile").
    // Private folders that killed writes of the target left are cleared.
    void Open(const std::string& target);
    void Open(const TFilePlace& target, TWriteOptions options = {});

    // Writes all `n` bytes; false when they, or a write before them, did
    // not all reach the file. After the first failure nothing more is
    // written: the file can't be whole any more.
    bool Write(const void* data, size_t n) override;
    // errno of the first write that failed; 0 while every byte went out.
    int Error() const override { return m_error; }
    // A failed write's refusal, naming the file the user chose.
    EInOutError WriteRefusal(int err) const override;
    // Drops the file and throws its refusal when a write failed.
    void ThrowIfFailed();
    // Writes the bytes of the open file `fd`, from its start, block by
    // block; a read that fails drops the file and throws its refusal
    // (`name` naming that file), a write that fails the write's.
    void WriteFrom(int fd, const std::string& name);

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
    // Drops the file and throws `why`.
    [[noreturn]] void GiveUp(const EInOutError& why);
    // Whether a rename of this write's put the file looked at as `at` at the name.
    bool PutThereByThisWrite(const struct stat& at) const;
    [[noreturn]] void FailTakenAway();
    void Close();
    // Writes what was written once more, in a folder of this user's alone.
    void WriteAgain();
    // Puts the previous file back at the name, where a rename of this
    // write's replaced it and the write gave up; where it can't, throws what
    // stands at the name, looked at.
    void PutPreviousBack();
    // The previous file locked for the renames, so that only one write
    // replaces it; refused where another write keeps it locked.
    TFd TakeTurn();
    // The previous file opened anew to be locked, through its entry or (`byName`)
    // by the name where it stands; none with errno where it can't be.
    TFd OpenTurn(bool byName, bool& forWriting) const;
    EInOutError MadeMeanwhileError() const;
    // Renames the temporary file over the previous one only (TPrevious::Only);
    // `mine` is this write's file, as looked at before.
    int RenameOverPrevious(const struct stat* mine);

    int m_fd = -1;
    int m_error = 0;
    bool m_finished = false;
    bool m_new = false;   // nothing stood at the name when the write began
    TFilePlace m_place;
    TFilePlace m_temp;
    TPrevious m_previous;
    TLockNeed m_lockNeed = TLockNeed::WhereItCan;
    TPrivateFolder m_own;   // where a write taken away is written again
    std::vector<std::pair<dev_t, ino_t>> m_renamed;   // the files this write put at the name
    std::string m_setAside;   // where a file another put at the name during the renames had to go
    bool m_guarded = false;   // replaces only the previous file, or nothing
    bool m_hasTemp = false;
    int64_t m_written = 0;
    int64_t m_handedOver = 0;   // bytes the disk was asked to start writing
};

// Whether the open file `fd`, looked at as `st`, is one the user may not
// change (no write permission, or none for anybody), whatever stands at its
// name now: a write refuses to replace it.
bool IsWriteProtected(int fd, const struct stat& st);

// A file-size limit (ulimit -f) refuses a write with its own words instead
// of ending the program: called once at start.
void RefuseWritesPastTheFileSizeLimit();

// Copies the open file `fd` (`name` naming it for a refusal), whatever
// stands at its name, into `into` as one safe file with its mode and group;
// the new file is handed over still open and locked. `mustBeNew`: refused
// ("MadeMeanwhile") where something stands at `into`.
TFd CopyOpenFile(int fd, const TFilePlace& into, const std::string& name, bool mustBeNew = false);

// Writes bytes as one safe file; mode and group as TSafeFile::Open gives them.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);
void WriteFileBytes(const TFilePlace& place, const std::vector<uint8_t>& bytes);

} // namespace kv
