#include "shell/DatFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <utility>

#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FileKeep.h"
#include "core/FileLock.h"
#include "core/FileNames.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "shell/DatFileParts.h"

namespace kv {

using namespace datfile;

void TDatFile::Refuse(const std::string& reason, bool unknownVersion)
{
    std::string text = unknownVersion ? GMA().GetMessage("Main", "UnknownFile")
                                      : FillArguments(Text("Damaged"), {Shown(Place()), reason});
    // Only the file that was read goes aside, never one put at the name meanwhile.
    int err = 0;
    const TStands stands = m_current ? WhatStands(m_current.Get(), Place(), err) : TStands::Same;
    if (stands == TStands::Untold)
        EndStart(UnreachableKey(Place()), FileLookError(Place(), err));
    if (stands == TStands::Same)
        m_keptAs = KeepCopy(Place(), Place().Beside(Place().Name() + kDatDamagedSuffix), TKeepHow::Move);
    m_current.Reset();
    if (!m_keptAs.empty()) {
        NoteKept(m_keptAs, TKept::Refused);
        m_moved.push_back(FillArguments(Text("MovedTo"), {Shown(Place()), Shown(m_keptAs)}));
        text += "\n" + FillArguments(Text("KeptAs"), {Shown(m_keptAs)});
    }
    ShowError(text);
}

bool TDatFile::OfferRestore(const TFilePlace& from, TRead& read, bool leftover)
{
    const std::string question = FillArguments(Text("Restore"), {Shown(Place()), Shown(from)});
    if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    try {
        // The restored file is the backup's copy, with its mode and group;
        // a data file that came back while the question was open is never
        // written over: the start ends, and the next one reads it.
        if (leftover) {
            MoveInto(from, Place(), true, read.File.Get());
            HoldRestored(std::move(read.File));
        } else {
            HoldRestored(CopyOpenFile(read.File.Get(), Place(), from.Chosen(), true));
        }
        NoteMoved(from, Place());
    } catch (const EInOutError& e) {
        if (e.Key() == "MadeMeanwhile")
            EndStart("RestoreRefused", e);
        RestoreFailed(from, read, e);
    } catch (const EKorvaneError& e) {
        RestoreFailed(from, read, e);
    }
    read.Staged.Commit();
    TellOldFile(read.Staged);
    return true;
}

void TDatFile::RestoreFailed(const TFilePlace& from, const TRead& read, const EKorvaneError& e)
{
    const int fd = read.File.Get();
    // The state stays offered: where it stands still, in the private folder
    // a failed move leaves it in, or else kept from the open file among the
    // copies the next start offers.
    std::string at;
    if (int err = 0; WhatStands(fd, from, err) == TStands::Same) {
        at = from.Path();
    } else {
        struct stat st {};
        const bool looked = ::fstat(fd, &st) == 0;
        for (const TPrivateLeftover& left : PrivateFoldersLeft(Place(), NamesIn(Place())))
            if (struct stat in {}; looked && Look(left.Inside, in) == 0 && SameFile(in, st))
                at = left.Inside.Path();
    }
    if (at.empty()) {
        const TKeptName kept = KeptName(Place().Beside(Temp().Name() + kDatKeptSuffix),
                                        [&](const TFilePlace& there) { return SameFileBytes(fd, there); });
        if (kept.Already || KeepOpenFileAs(fd, kept.Place, from.Chosen()))
            at = kept.Place.Path();
    }
    if (!at.empty())
        throw TStartEnds{"RestoreFailed",
                         FillArguments(Text("NotRestored"), {ErrorText(e), Shown(from), Shown(Place()), Shown(at)})};
    // Its only copy is the one read: loaded, it goes into the data file with the next save.
    ShowError(FillArguments(Text("NotRestoredNotKept"), {ErrorText(e), Shown(from), Shown(Place())}));
}

std::optional<TDatFile::TRead> TDatFile::ReadToOffer(const TFilePlace& from, const char* unreadableKey)
{
    TRead read;
    const bool whole = ReadLeftover(
        [&] {
            read.File = OpenToRead(from);
            read.Staged = ReadOpened(read.File.Get(), from.Chosen());
        },
        unreadableKey);
    if (!whole)
        return std::nullopt;  // not usable; nothing to offer
    return read;
}

void TDatFile::HoldRestored(TFd read)
{
    // Unlocked, so a share that makes locks binding lets the program read it again.
    Unlock(read.Get());
    m_current = std::move(read);
}

TStagedDatFile TDatFile::ReadHeld()
{
    // The file the hold opened is the one read, unless another stands at the name by now.
    int err = 0;
    const TStands stands = m_current ? WhatStands(m_current.Get(), Place(), err) : TStands::Nothing;
    if (stands == TStands::Untold)
        EndStart(UnreachableKey(Place()), FileLookError(Place(), err));
    if (stands != TStands::Same)
        m_current.Reset();
    if (!m_current)
        m_current = OpenToRead(Place());
    return ReadOpened(m_current.Get(), Place().Chosen());
}

void TDatFile::NoteMoved(const TFilePlace& from, const TFilePlace& to)
{
    m_moved.push_back(FillArguments(Text("MovedTo"), {Shown(from), Shown(to)}));
}

std::vector<TDatFile::TFound> TDatFile::FindLeftovers()
{
    std::vector<TFound> found;
    const std::string& dat = Place().Name();
    int err = 0;
    std::vector<std::string> names = NamesIn(Place(), &err);
    // A folder the user may write but not list: the names its saves use are looked at one by one.
    if (err == EACCES)
        names = {Temp().Name(), TemporaryFileName(Backup().Name()), Temp().Name() + kDatKeptSuffix};
    else if (err != 0)
        EndStart("Unreachable", FolderListError(Place().Chosen(), Place().FolderPath(), err));
    for (const std::string& name : names) {
        const bool kept = IsKeptUnfinishedName(dat, name);
        if (!kept && !IsLeftoverName(dat, name))
            continue;
        TFound f;
        f.Place = Place().Beside(name);
        f.Kept = kept;
        if (LookAtStart(f.Place, &f.Stat) != 0)
            continue;
        // A folder at a name with a random ending is none of the data file's
        // leftovers (the user's private folders are looked into below).
        if (S_ISDIR(f.Stat.st_mode) && name != Temp().Name())
            continue;
        found.push_back(std::move(f));
    }
    // The private folders of the user's own saves that died: the file in each may be a complete newer state.
    m_private.clear();
    for (const TFilePlace& of : {Place(), Backup()}) {
        TFilePlace unlooked;
        int unlookedErr = 0;
        for (TPrivateLeftover& left : PrivateFoldersLeft(of, names, &unlooked, &unlookedErr)) {
            TFound f;
            f.Place = left.Inside;
            if (LookAtStart(f.Place, &f.Stat) == 0 && S_ISREG(f.Stat.st_mode))
                found.push_back(std::move(f));
            m_private.push_back(std::move(left));
        }
        // Passed over, it would be neither offered nor kept, and the first save clears such folders.
        if (unlookedErr != 0)
            EndStart(UnreachableKey(unlooked), FileLookError(unlooked, unlookedErr));
    }
    // Newest first; names break ties, so the order is the same every time.
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        if (Newer(a.Stat, b.Stat) || Newer(b.Stat, a.Stat))
            return Newer(a.Stat, b.Stat);
        return a.Place.Name() < b.Place.Name();
    });
    return found;
}

bool TDatFile::HeldElsewhere(const TFilePlace& place)
{
    // A file that can't be read is never taken for one that differs: the
    // start ends on it, as on any read that fails.
    const auto open = [](const TFilePlace& at, const char* key) {
        try {
            return OpenToRead(at);
        } catch (const EInOutError& e) {
            if (!IsUnreadableThere(e))
                return TFd();
            EndStart(key, e);
        }
    };
    const TFd left = open(place, "LeftoverUnreadable");
    if (!left)
        return true;  // gone meanwhile: nothing of it to keep or offer
    const auto same = [&](int other, const TFilePlace& at, const char* key) {
        int err = 0;
        const TCompared compared = CompareOpenFiles(left.Get(), other, err);
        if (compared == TCompared::FailedA)
            EndStart("LeftoverUnreadable", FileReadError(place.Chosen(), err, Quoted("Cannot read", place.Path())));
        if (compared == TCompared::FailedB)
            EndStart(key, FileReadError(at.Chosen(), err, Quoted("Cannot read", at.Path())));
        return compared == TCompared::Same;
    };
    if (m_current ? same(m_current.Get(), Place(), "Unreadable") : [&] {
            const TFd data = open(Place(), "Unreadable");
            return data && same(data.Get(), Place(), "Unreadable");
        }())
        return true;
    const TFd backup = open(Backup(), "BackupUnreadable");
    return backup && same(backup.Get(), Backup(), "BackupUnreadable");
}

bool TDatFile::Complete(const TFilePlace& place)
{
    if (const auto read = m_complete.find(place.Path()); read != m_complete.end())
        return read->second;
    const bool whole = ReadLeftover([&] { ReadFile(place); });
    m_complete[place.Path()] = whole;
    return whole;
}

bool TDatFile::LeftAlone(const TFound& f) const
{
    // Changed or gone since the start looked at it, or being written: not this start's to decide on.
    struct stat now {};
    if (Look(f.Place, now) != 0 || now.st_dev != f.Stat.st_dev || now.st_ino != f.Stat.st_ino)
        return true;
    if (!S_ISREG(f.Stat.st_mode) || f.Kept)
        return false;
    const TWriteProbe probe = ProbeWrite(f.Place);
    return probe == TWriteProbe::Busy || probe == TWriteProbe::Untold;
}

void TDatFile::ReadLeftoversWhole()
{
    for (const TFound& f : m_found)
        if (S_ISREG(f.Stat.st_mode) && !f.Kept && !LeftAlone(f))
            Complete(f.Place);
}

void TDatFile::ClearLeftovers()
{
    // Of the states found nowhere else, only the newest complete one is
    // kept; the kept copies older than it were told of when they were kept.
    const TFound* keep = nullptr;
    std::vector<const TFound*> remove;
    for (const TFound& f : m_found) {
        if (LeftAlone(f))
            continue;
        if (!S_ISREG(f.Stat.st_mode)) {
            if (f.Kept)
                continue;  // not ours: we only ever keep files
            // Saves write through the temporary name: whatever stands there blocks them.
            if (!RemoveAt(f.Place) && f.Place.Name() == Temp().Name())
                m_blocked = f.Place.Path();
            continue;
        }
        // A kept copy was read whole when it was kept.
        if (!keep && !HeldElsewhere(f.Place) && (f.Kept || Complete(f.Place)))
            keep = &f;
        else
            remove.push_back(&f);
    }
    // The older copies go first, so the one kept takes the plain name.
    for (const TFound* f : remove)
        if (RemoveAt(f->Place) && f->Kept)
            ++m_removedKept;
    if (keep && !keep->Kept) {
        const std::string kept =
            KeepCopy(keep->Place, Place().Beside(Temp().Name() + kDatKeptSuffix), TKeepHow::Move);
        if (!kept.empty()) {
            NoteKept(kept, keep->Place.Path() == m_declined ? TKept::Declined : TKept::Unfinished);
            // Said where the start ends after all, as a restore from the backup may.
            m_moved.push_back(FillArguments(Text("MovedTo"), {Shown(keep->Place), Shown(kept)}));
        }
    }
    for (const TPrivateLeftover& left : m_private)
        ClearPrivateFolder(left);
    if (!m_found.empty() || !m_private.empty())
        SyncFolder(Place());
}

std::optional<TDatFile::TRead> TDatFile::ReadNewestState(const struct stat* than, TFilePlace& at)
{
    for (const TFound& f : m_found) {
        if (than && Newer(*than, f.Stat))
            break;  // newest first: nothing after it is newer either
        if (!S_ISREG(f.Stat.st_mode) || LeftAlone(f) || HeldElsewhere(f.Place))
            continue;
        std::optional<TRead> read = ReadToOffer(f.Place, "LeftoverUnreadable");
        if (!read)
            continue;  // a save that died half-way
        m_complete[f.Place.Path()] = true;
        at = f.Place;
        return read;
    }
    return std::nullopt;
}

bool TDatFile::OfferNewerState(const struct stat& datStat)
{
    TFilePlace from;
    std::optional<TRead> read = ReadNewestState(&datStat, from);
    if (!read)
        return false;
    const std::string question = FillArguments(Text("NewerState"), {Shown(from), Shown(Place()), Shown(Backup())});
    if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes) {
        m_declined = from.Path();
        return false;
    }
    try {
        // As a save would: the data file becomes the backup, the newer file takes its place.
        KeepOldVersion();
        CheckStillHeld();
        KeepOldAsBackup();
        MoveInto(from, Place(), false, read->File.Get(), m_current.Get());
        HoldRestored(std::move(read->File));
        NoteMoved(from, Place());
    } catch (const std::exception& e) {
        // The data file is still in place: it is read as usual.
        ShowError(ErrorSentence(e));
        return false;
    }
    read->Staged.Commit();
    TellOldFile(read->Staged);
    return true;
}

void TDatFile::TellKept(size_t from) const
{
    std::string text;
    if (m_kept.size() > from) {
        text = FillArguments(Text("FilesKept"), {PlainPath(Place().FolderPath())});
        for (size_t i = from; i < m_kept.size(); ++i) {
            const char* key = m_keptWhat[i] == TKept::Refused    ? "KeptRefused"
                              : m_keptWhat[i] == TKept::Backup   ? "KeptBackup"
                              : m_keptWhat[i] == TKept::Declined ? "KeptDeclined"
                                                                 : "KeptUnfinished";
            text += "\n" + FillArguments(Text(key), {BaseNameOf(m_kept[i])});
        }
    }
    if (m_removedKept > 0)
        text += (text.empty() ? "" : "\n\n") + FillArguments(Text("OlderRemoved"), {std::to_string(m_removedKept)});
    if (!text.empty())
        ShowMessage(text, TMsgDlgType::Information, MsgButtons::OK);
    if (!m_blocked.empty())
        ShowMessage(FillArguments(Text("Blocked"), {m_blocked}), TMsgDlgType::Warning, MsgButtons::OK);
}

TDatStartup TDatFile::StartupLoad()
{
    m_keptAs.clear();
    m_kept.clear();
    m_keptWhat.clear();
    m_complete.clear();
    m_found.clear();
    m_moved.clear();
    m_removedKept = 0;
    m_blocked.clear();
    m_endText.clear();
    m_private.clear();
    m_declined.clear();
    m_starting = true;
    const struct TStarted {
        bool& starting;
        ~TStarted() { starting = false; }
    } started{m_starting};
    // As the program starts: the hold first, then the read.
    if (!m_hold.Granted() && !TakeHold()) {
        SayStartEnds(HoldRefusalText());
        return m_unreadable ? TDatStartup::Unreadable : TDatStartup::Blocked;
    }
    try {
        const TDatStartup read = LoadAtStart();
        // Before the user changes anything: nothing of it can be saved.
        if ((read == TDatStartup::Loaded || read == TDatStartup::Restored) && !m_hold.StartNotice().empty())
            ShowMessage(m_hold.StartNotice(), TMsgDlgType::Warning, MsgButtons::OK);
        return read;
    } catch (const TStartEnds& end) {
        if (m_moved.empty()) {
            SayStartEnds(FillArguments(Text(end.Key), {end.Reason}));
        } else {
            // What was moved before the start ended is said, with where it is now.
            std::string moved;
            for (const std::string& m : m_moved)
                moved += "\n" + m;
            SayStartEnds(FillArguments(Text("EndsAfterMoving"), {end.Reason, moved}));
        }
        return TDatStartup::Blocked;
    }
}

TDatStartup TDatFile::LoadAtStart()
{
    // Only nothing at the name, in a folder that was reached, is no data
    // file: whatever stood in the way is said, and nothing is changed.
    (void)Place();
    if (m_placeError)
        EndStart("Unreachable", *m_placeError);
    if (Place().AtForeignLink())
        EndStart("ForeignLinkAtName", FileLookError(Place(), 0));
    // Everything the start decides on is looked at and read before anything
    // is renamed, restored or offered: a look or read that fails ends the
    // start with every file as it was.
    struct stat datStat {};
    const int looked = LookAtStart(Place(), &datStat);
    const bool backupThere = LookAtStart(Backup()) == 0;
    m_found = FindLeftovers();
    std::optional<TStagedDatFile> staged;
    std::string refusal;
    bool unknownVersion = false;
    if (looked == 0) {
        try {
            staged = ReadHeld();
            // The file read decides what is newer.
            ::fstat(m_current.Get(), &datStat);
        } catch (const EUnknownDatVersion& e) {
            refusal = ErrorText(e);
            unknownVersion = true;
        } catch (const EInOutError& e) {
            if (IsUnreadable(e)) {
                // Not damaged: renamed, restored or saved over, the user's data would be lost.
                SayStartEnds(FillArguments(Text("Unreadable"), {ErrorText(e)}));
                return TDatStartup::Unreadable;
            }
            refusal = ErrorText(e);
        } catch (const std::exception& e) {
            refusal = ErrorText(e);
        }
    }
    ReadLeftoversWhole();
    if (staged) {
        // A program that holds no lock (its user may only read the data
        // file, or no lock file can be made) changes nothing beside it: the
        // leftovers are for one that may save to decide on.
        const bool mayChange = m_hold.Locked();
        // A save that died after its new file was whole left a newer
        // state; the file read stays the backup only when it is sound.
        if (mayChange && OfferNewerState(datStat)) {
            ClearLeftovers();
            TellKept(0);
            return TDatStartup::Restored;
        }
        staged->Commit();
        TellOldFile(*staged);
        if (mayChange)
            ClearLeftovers();
        TellKept(0);
        return TDatStartup::Loaded;
    }
    // A program that holds no lock sets no refused file aside and restores nothing.
    if (looked == 0 && !m_hold.Locked()) {
        const std::string damaged = unknownVersion ? GMA().GetMessage("Main", "UnknownFile")
                                                   : FillArguments(Text("Damaged"), {Shown(Place()), refusal});
        // Another's lock file in the way is said as such: the user may write the data file.
        SayStartEnds(m_hold.LockFileInTheWay()
                         ? FillArguments(Text("DamagedLockFileInTheWay"),
                                         {damaged, m_hold.InTheWayText(), PlainPath(Place().Path())})
                         : FillArguments(Text("DamagedOnlyRead"), {damaged}));
        return TDatStartup::Blocked;
    }
    // What a restore would offer, read before the refused file is moved
    // aside: the newest complete state a killed save left wherever it left
    // it, where it is newer than the backup, then the backup.
    std::optional<TRead> fromBackup = backupThere ? ReadToOffer(Backup(), "BackupUnreadable") : std::nullopt;
    struct stat backupStat {};
    const bool backupRead = fromBackup && ::fstat(fromBackup->File.Get(), &backupStat) == 0;
    TFilePlace newest;
    std::optional<TRead> fromNewest = ReadNewestState(backupRead ? &backupStat : nullptr, newest);
    if (looked == 0)
        Refuse(refusal, unknownVersion);
    // The refusal has told of the refused file already.
    const size_t refused = m_kept.size();
    // A restore writes the data file: never over a refused file that could not be moved aside.
    const bool free = looked == ENOENT || LookAtStart(Place()) == ENOENT;
    if (free && fromNewest) {
        if (OfferRestore(newest, *fromNewest, true)) {
            ClearLeftovers();
            TellKept(refused);
            return TDatStartup::Restored;
        }
        m_declined = newest.Path();
    }
    // Before the backup is restored through the temporary name.
    ClearLeftovers();
    if (free && fromBackup && OfferRestore(Backup(), *fromBackup, false)) {
        TellKept(refused);
        return TDatStartup::Restored;
    }
    // The user's data stays unloaded, and the next save would rotate the
    // backup away: it is kept where no save reaches it.
    if (backupThere) {
        const std::string kept =
            KeepCopy(Backup(), Place().Beside(Backup().Name() + kDatKeptSuffix), TKeepHow::Link);
        if (!kept.empty())
            NoteKept(kept, TKept::Backup);
    }
    // Where everything is, the refused file with the rest (alone, the refusal said it).
    TellKept(m_kept.size() > refused ? 0 : m_kept.size());
    return TDatStartup::NoFile;
}

} // namespace kv
