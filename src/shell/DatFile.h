#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "core/DatSections.h"
#include "core/Errors.h"
#include "core/FileKeep.h"
#include "core/FilePlace.h"
#include "shell/DatFileHold.h"
#include "shell/DatSettings.h"

namespace kv {

class TBBuffer;

// "Korvane.dat": the version string, the settings block (fields 1..118,
// field 5 the display configurations), then sections 1..26 in slot order,
// then the end of the file. No magic number, no checksum, no section
// lengths: every byte must be understood, so a reader refuses what it can't
// read whole instead of guessing.

constexpr const char* kDatFileName = "Korvane.dat";
constexpr const char* kDatBackupSuffix = ".bak";
constexpr const char* kDatDamagedSuffix = ".damaged";
// Good copies that start-up did not load are kept under this ending,
// which no save rotates: "Korvane.dat.bak.kept", "Korvane.dat.tmp.kept"
// (of the latter only ever one, the newest).
constexpr const char* kDatKeptSuffix = ".kept";

// A data file of a version no reader accepts.
class EUnknownDatVersion : public EKorvaneError {
public:
    explicit EUnknownDatVersion(const std::string& version);
    const std::string& Version() const { return Args().front(); }
};

// A file read whole into fresh objects; nothing live has changed yet.
class TStagedDatFile {
public:
    TDatVersion Version = kCurrentDatVersion;
    std::vector<std::pair<const TSettingField*, TSettingValue>> Settings;
    std::vector<TDatCommit> Commits;

    // Puts the settings and every list in force.
    void Commit();
};

// Writes the whole file to the stream (already open for writing).
void WriteDatStream(TBBuffer& b, const TDatSections& sections = DatSections());
// Reads a whole file from the stream (open for reading), a file of an older
// version converted as it is read. Throws EUnknownDatVersion, EReadError for
// a short, damaged or overlong file, or whatever a section loader refuses
// with. `alternative` reads the ambiguous older forms the second way
// (DatAlternativeForm).
TStagedDatFile ReadDatStream(TBBuffer& b, const TDatSections& sections = DatSections(), bool alternative = false);
// Reads a whole file held in memory; a version with ambiguous forms is read
// the second way when the first does not take the file whole. On failure
// (the first reading's error) `failedAt` gets the byte the first reading
// stopped at.
TStagedDatFile ReadDatBytes(const std::vector<uint8_t>& bytes, const TDatSections& sections = DatSections(),
                            int64_t* failedAt = nullptr);

// Places in a save, for the crash tests.
enum class TDatSaveStep { TempWritten, BackupKept, Replaced };

enum class TDatStartup {
    Loaded,      // the data file was read
    Restored,    // a backup or a complete temporary file was read and put in place
    NoFile,      // nothing usable: the caller makes the defaults
    Unreadable,  // the data file is there but could not be read: nothing may be saved over it
    Blocked,     // the data file, its folder, the way there or a leftover could not be reached, looked
                 // at or read, or the name holds another user's link: nothing was changed
};

// The data file in the program folder: crash-safe saving and the start-up
// read with refusal and restore.
//
// The data file is resolved once, on first use: "Korvane.dat" in the
// program folder, or the one file of that name in another case, followed
// through the user's own links to one file in one folder, which is held
// from then on. Reading, saving, the backup, kept copies, leftovers and
// restores all work on that file and its folder, and the names beside it
// are made of its name ("club.dat.bak" beside "club.dat").
class TDatFile {
public:
    // The program's own sections, taken when the file is read or written
    // (the program's lists may be made after this object).
    explicit TDatFile(std::string folder);
    TDatFile(std::string folder, const TDatSections& sections);

    // Where the data file is (resolved on first use).
    const TFilePlace& Place() const;
    std::string DatPath() const { return Place().Path(); }
    std::string BackupPath() const { return Backup().Path(); }
    std::string TempPath() const { return Temp().Path(); }

    // Writes "Korvane.dat.tmp" (every write checked, synced), keeps the old
    // "Korvane.dat" as "Korvane.dat.bak" and renames the new file into place.
    // A "Korvane.dat" of an older version is kept besides, once, as
    // "Korvane.dat.<version>" (e.g. "Korvane.dat.010018"), where no save
    // rotates it away.
    // On failure returns false with the reason; "Korvane.dat" is then as it
    // was. "Korvane.dat" exists with the old or the new contents at every
    // moment. A save that died leaves at most "Korvane.dat.tmp" (and
    // "Korvane.dat.bak.tmp"), which the next save replaces.
    bool Write(std::string* error = nullptr);
    // Write, showing an error message on failure.
    bool WriteAndReport();

    // Reads the data file into the live lists; a file of one of the oldest
    // versions is followed by the notice that it comes from an older
    // version. Only nothing at the name, in a folder that was reached, is no
    // data file: whatever stood in the way (a folder that can't be entered,
    // another member's link on the way, another user's link at the name, a
    // look that failed, a leftover or backup that can't be read) is said,
    // on the terminal too, and Blocked returned with nothing changed. A damaged or foreign file, or anything but a regular file, is
    // refused with a message, kept under a name no save rotates away, and
    // nothing live changes. A file that is there but can't be read (no
    // permission, a passing I/O error) is only said so: Unreadable, nothing
    // renamed, nothing offered. A hold taken before (TakeHold) is moved to
    // the file read or restored. With no readable data file, offers to
    // restore a complete temporary file or the backup; when the user's data
    // is not loaded after all, the good copies found are kept under names no
    // save rotates, and the user is told where. A save that died after its
    // new file was whole leaves a state newer than the data file: once that
    // has been read, the newer state is offered, and on Yes takes the place
    // of the data file, which becomes the backup. Last, the leftovers of
    // saves that died are removed, except the newest complete state found
    // nowhere else: that one is kept, as the only kept copy of an unfinished
    // save (older kept copies are removed, and the user is told). Something
    // at the temporary name that can't be removed blocks every save: the user
    // is told so.
    TDatStartup StartupLoad();

    // The first save of a first start; false when another program made the
    // data file meanwhile and holds it: then the start ends (EndText).
    bool WriteFirstStart();

    // Takes the hold on the data file for this program (TDatFileHold), or
    // says why not (HoldRefusalText): another program holds it, the lock
    // could not be taken, or the data file's place could not be looked at.
    bool TakeHold();
    // Ends it, when the program that took it ends (others may keep this object).
    void ReleaseHold() { m_hold.Release(); }
    // Why the hold was refused; where it was not, that another program made the data file.
    std::string HoldRefusalText() const;
    // What the last StartupLoad or WriteFirstStart said when it ended the start ("" if it did not).
    const std::string& EndText() const { return m_endText; }
    // Ends the start with `text`: said on the terminal at once, then to the user (EndText).
    void SayStartEnds(const std::string& text);

    // Reads one file into fresh objects (throws as ReadDatStream).
    TStagedDatFile ReadFile(const std::string& path) const;
    TStagedDatFile ReadFile(const TFilePlace& place) const;

    // Test hook: called after each step of a save; returning true stops the
    // save there as if the program had died (no clean-up).
    std::function<bool(TDatSaveStep)> StopAfterStep;
    // Called while a file is read: (bytes read, file size).
    std::function<void(int64_t, int64_t)> Progress;
    // Test hook: the stream the save writes through (for fault injection).
    std::function<void(TBBuffer&)> PrepareWriteStream;

    // The name the refused file was kept under by the last StartupLoad ("" if none).
    const std::string& KeptAs() const { return m_keptAs; }
    // Every file the last StartupLoad kept (the refused one first).
    const std::vector<std::string>& KeptFiles() const { return m_kept; }

private:
    enum class TKept { Refused, Backup, Unfinished };

    TDatStartup LoadAtStart();
    // Keeps the data file loaded open: the file saves start from.
    void HoldCurrent();
    // 0 when something stands at the place, ENOENT when nothing does; ends
    // the start when it can't be looked at.
    int LookAtStart(const TFilePlace& place, struct stat* seen = nullptr) const;
    // How a message names a file: alone beside the data file in the program
    // folder, else with its folder.
    std::string Shown(const TFilePlace& place) const;
    std::string Shown(const std::string& path) const;

    TFilePlace Backup() const;
    TFilePlace Temp() const;
    TFilePlace OldVersion(TDatVersion version) const;
    bool Stop(TDatSaveStep step) const { return StopAfterStep && StopAfterStep(step); }
    void WriteSteps();
    void KeepOldAsBackup();
    void KeepOldVersion();
    void TellOldFile(const TStagedDatFile& staged) const;
    void Refuse(const std::string& reason, bool unknownVersion);
    // Offers `staged`, read from `from` before anything changed, and on Yes puts it in place.
    bool OfferRestore(const TFilePlace& from, TStagedDatFile& staged, bool isTemp);
    // `from` read whole to be offered; none when it is no data file.
    std::optional<TStagedDatFile> ReadToOffer(const TFilePlace& from);
    // Notes that the start moved `from` to `to`: said if the start ends after all.
    void NoteMoved(const TFilePlace& from, const TFilePlace& to);
    // Keeps `source` as `base`, or base-2, base-3, ... (an existing kept
    // file with the same bytes serves). "" when it can't.
    std::string KeepCopy(const TFilePlace& source, const TFilePlace& base, TKeepHow how);
    void NoteKept(const std::string& path, TKept what);
    // A leftover of a save or a kept copy of one, newest first.
    struct TFound {
        TFilePlace Place;
        bool Kept = false;   // a kept copy, not a leftover
        struct stat Stat {};
    };
    std::vector<TFound> FindLeftovers() const;
    // Whether the data file or the backup holds the same bytes.
    bool HeldElsewhere(const TFilePlace& place) const;
    // Whether the file reads whole as a data file (read once per start).
    bool Complete(const TFilePlace& place);
    // Whether a leftover found is no longer as it was found, or is being
    // written (or can't be told): the start leaves it as it is.
    bool LeftAlone(const TFound& f) const;
    // Every leftover that may be decided on, read once before anything changes.
    void ReadLeftoversWhole();
    // Leftovers of saves that died: removed, except the newest complete
    // state found nowhere else, which is the one copy kept (older kept copies go).
    void ClearLeftovers();
    // A complete leftover newer than the data file: offered, and on Yes put
    // in its place (the old file becoming the backup) and loaded.
    bool OfferNewerState(const struct stat& datStat);
    void TellKept(size_t from) const;

    std::string m_folder;
    const TDatSections& Sections() const { return m_sections ? *m_sections : DatSections(); }

    const TDatSections* m_sections = nullptr;
    mutable std::optional<TFilePlace> m_place;
    std::string m_keptAs;
    std::vector<std::string> m_kept;
    std::vector<TKept> m_keptWhat;
    std::map<std::string, bool> m_complete;   // leftovers read by this start-up: whole or not
    std::vector<TFound> m_found;              // the leftovers as the start found them
    std::vector<std::string> m_moved;         // what the start moved, in the user's words
    mutable std::optional<EInOutError> m_placeError;   // why the data file's place can't be told
    TFd m_current;                            // the data file loaded or last saved
    bool m_starting = false;                  // within StartupLoad
    size_t m_removedKept = 0;
    std::string m_blocked;                 // what stands at the temporary name
    std::string m_endText;
    bool m_firstWrite = false;   // the first start's save: only where nothing stands at the name
    TDatFileHold m_hold;
};

} // namespace kv
