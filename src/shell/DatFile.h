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
#include "core/TemporaryFiles.h"
#include "shell/DatFileHold.h"
#include "shell/DatFormat.h"
#include "shell/DatSettings.h"

namespace kv {

constexpr const char* kDatFileName = "Korvane.dat";
constexpr const char* kDatBackupSuffix = ".bak";
constexpr const char* kDatDamagedSuffix = ".damaged";
// Good copies that start-up did not load are kept under this ending,
// which no save rotates: "Korvane.dat.bak.kept", "Korvane.dat.tmp.kept"
// (of the latter only ever one, the newest).
constexpr const char* kDatKeptSuffix = ".kept";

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

    // Reads the data file into the live lists, taking the hold first where
    // it is not taken yet (as the program does); a file of one of the oldest
    // versions is followed by the notice that it comes from an older
    // version. The file read is the file held: saves judge it, keep it as the
    // backup and put it back where they give up, whatever stands at the name
    // meanwhile. Only nothing at the name, in a folder that was reached, is
    // no data file: whatever stood in the way (a folder that can't be
    // entered, another member's link on the way, another user's link at the
    // name, a look that failed, a leftover or backup that can't be read) is
    // said, on the terminal too, and Blocked returned with nothing changed. A
    // damaged or foreign file, or anything but a regular file, is refused
    // with a message, kept under a name no save rotates away, and nothing
    // live changes. A file that is there but can't be read (no permission, a
    // passing I/O error) is only said so: Unreadable, nothing renamed,
    // nothing offered. With no readable data file, offers to restore the
    // newest complete state a killed save left (at a temporary name, in a
    // private folder of the user's, or kept from an earlier start) where it
    // is newer than the backup, then the backup; a restore that fails ends
    // the start, the state staying where the next start offers it again.
    // When the user's data is not loaded after all, the good copies found
    // are kept under names no save rotates, and the user is told where. A save that died after its new
    // file was whole leaves a state newer than the data file: once that has
    // been read, the newer state is offered, and on Yes takes the place of
    // the data file, which becomes the backup. Last, the leftovers of saves
    // that died are removed, the private folders of the user's own among
    // them, except the newest complete state found nowhere else: that one is
    // kept, as the only kept copy of an unfinished save (older kept copies
    // are removed, and the user is told). Something at the temporary name
    // that can't be removed blocks every save: the user is told so. A start
    // that ends removes the lock file it made.
    TDatStartup StartupLoad();

    // The first save of a first start; false when another program made the
    // data file meanwhile and holds it: then the start ends (EndText).
    bool WriteFirstStart();

    // Takes the hold on the data file for this program (TDatFileHold), or
    // says why not (HoldRefusalText): another program holds it, the lock
    // could not be taken, the data file's place could not be looked at, or
    // the data file can't be opened (then no lock file is made). The data
    // file is opened here, and that very file is read at start.
    bool TakeHold();
    // Ends it, when the program that took it ends (others may keep this object).
    void ReleaseHold() { m_hold.Release(); }
    // Why the hold was refused; where it was not, that another program made the data file.
    std::string HoldRefusalText() const;
    // What the last StartupLoad or WriteFirstStart said when it ended the start ("" if it did not).
    const std::string& EndText() const { return m_endText; }
    // Ends the start with `text`: said on the terminal at once, then to the
    // user (EndText). The lock file the start made goes again.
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
    enum class TKept { Refused, Backup, Unfinished, Declined };

    // A file read whole at start, with the open file it was read from.
    struct TRead {
        TFd File;
        TStagedDatFile Staged;
    };

    TDatStartup LoadAtStart();
    // The data file read from the file held, opened anew only where another
    // stands at the name now; throws as ReadDatStream.
    TStagedDatFile ReadHeld();
    // Reads one open file from its start (throws as ReadDatStream).
    TStagedDatFile ReadOpened(int fd, const std::string& name) const;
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
    // Throws the save's refusal where another file than the one the program
    // holds stands at the data file's name now.
    void CheckStillHeld() const;
    void KeepOldAsBackup();
    void KeepOldVersion();
    void TellOldFile(const TStagedDatFile& staged) const;
    void Refuse(const std::string& reason, bool unknownVersion);
    // Offers what was read from `from` before anything changed, and on Yes
    // puts it in place: a leftover of a save is moved there, the backup
    // copied. A restore that fails ends the start (RestoreFailed).
    bool OfferRestore(const TFilePlace& from, TRead& read, bool leftover);
    // After a restore from `from` failed with `e`: ends the start, saying
    // where the state read stands now (where it stood, in a private folder,
    // or kept from the open file as a copy the next start offers again).
    // Returns only where it could be kept nowhere: the lists read are then
    // its only copy, which is said.
    void RestoreFailed(const TFilePlace& from, const TRead& read, const EKorvaneError& e);
    // `from` read whole to be offered; none when it is no data file. One
    // that can't be read ends the start with the words of `unreadableKey`.
    std::optional<TRead> ReadToOffer(const TFilePlace& from, const char* unreadableKey);
    // Takes `read`, which now stands at the data file's name, as the file held.
    void HoldRestored(TFd read);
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
    std::vector<TFound> FindLeftovers();
    // Whether the data file held or the backup holds the same bytes; one of
    // them that can't be read for it ends the start (a file gone is none).
    bool HeldElsewhere(const TFilePlace& place);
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
    // The newest complete state a killed save left (m_found: the temporary
    // names, the user's private folders, the kept copies), found nowhere
    // else and not older than `than` where given, read to be offered; `at`
    // is where it stands. Every start path offers from this one list.
    std::optional<TRead> ReadNewestState(const struct stat* than, TFilePlace& at);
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
    std::vector<TPrivateLeftover> m_private;  // the user's own private folders of saves that died
    std::string m_declined;                   // the newer state the user did not load
    std::vector<std::string> m_moved;         // what the start moved, in the user's words
    mutable std::optional<EInOutError> m_placeError;   // why the data file's place can't be told
    TFd m_current;                            // the data file read at start or last saved
    bool m_starting = false;                  // within StartupLoad
    size_t m_removedKept = 0;
    std::string m_blocked;                 // what stands at the temporary name
    std::string m_endText;
    bool m_firstWrite = false;   // the first start's save: only where nothing stands at the name
    bool m_unreadable = false;   // the hold was refused as the data file can't be read
    TDatFileHold m_hold;
};

} // namespace kv
