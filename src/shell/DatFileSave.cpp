#include "shell/DatFile.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FileKeep.h"
#include "core/FileLock.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/SafeFile.h"
#include "shell/DatFileParts.h"

namespace kv {

using namespace datfile;

void TDatFile::WriteSteps()
{
    // Only while this program's lock stands at the lock file's name: where
    // it is gone, it is taken anew, or the save is refused. Without a start
    // (a copy of the file written elsewhere) the lock is held for the save alone.
    const bool started = m_hold.Taken();
    const struct TSaveHold {
        TDatFileHold& hold;
        bool started;
        ~TSaveHold()
        {
            if (!started)
                hold.Release();
        }
    } saveHold{m_hold, started};
    m_hold.Confirm(Place(), m_current.Get());
    if (started)
        CheckStillHeld();
    TBBuffer out;
    if (PrepareWriteStream)
        PrepareWriteStream(out);
    // 1. The new file, complete and synced, under the temporary name; it is
    // judged on the file the program holds, never on what stands at the name,
    // and replaces only that file. Where the program holds none, it goes
    // only where nothing stands.
    TSafeFile file;
    const bool mustBeNew = m_firstWrite || (started && !m_current);
    file.Open(Place(), {nullptr, mustBeNew, {m_current.Get(), Shown(Backup()), started}, TLockNeed::Required});
    out.OpenWrite(file);
    try {
        WriteDatStream(out, Sections());
        out.CloseWrite();
        file.Finish();
        if (Stop(TDatSaveStep::TempWritten)) {
            file.Abandon();
            return;
        }
        // 2. The old file becomes the backup (and is kept for good when this
        // save converts it from an older version); the data file stays in place.
        KeepOldVersion();
        if (started)
            CheckStillHeld();
        KeepOldAsBackup();
        if (Stop(TDatSaveStep::BackupKept)) {
            file.Abandon();
            return;
        }
        // 3. The new file takes the place of the old, and is the one the
        // next save starts from; unlocked, so a share that makes locks
        // binding lets the program read it again.
        TFd written = file.CommitKeepingIt();
        Unlock(written.Get());
        m_current = std::move(written);
    } catch (...) {
        file.Drop();
        throw;
    }
    Stop(TDatSaveStep::Replaced);
}

void TDatFile::CheckStillHeld() const
{
    if (!m_current)
        return;
    // Another program's save made while the lock file was gone, a rename or
    // a copy by hand: the program's data is never saved over it. A copy of
    // the very bytes read loses nothing: those stay the backup.
    int err = 0;
    struct stat seen {};
    switch (WhatStands(m_current.Get(), Place(), err, &seen)) {
    case TStands::Same:
    case TStands::Nothing:
        return;
    case TStands::Other:
        if (HeldOrCopy(m_current.Get(), Place(), seen))
            return;
        throw ReplacedError(Place(), &seen);
    case TStands::Untold:
        throw FileLookError(Place(), err);
    }
}

void TDatFile::KeepOldAsBackup()
{
    KeepBackup(Place(), Backup(), m_current.Get());
}

void TDatFile::KeepOldVersion()
{
    // The file the program holds, whatever stands at the name.
    if (!m_current)
        return;
    std::optional<TDatVersion> version;
    try {
        TBBuffer in;
        in.OpenRead(ReadFromStart(m_current.Get(), Place().Chosen()), Place().Chosen());
        version = ReadableDatVersion(in.ReadString());
        in.CloseRead();
    } catch (const EKorvaneError&) {
        return;  // not a data file of ours: the backup step alone deals with it
    }
    if (!version || *version == kCurrentDatVersion)
        return;
    // One backup generation would rotate the old file away after two saves.
    const TKeptName kept =
        KeptName(OldVersion(*version), [&](const TFilePlace& at) { return SameFileBytes(m_current.Get(), at); });
    if (kept.Already)
        return;
    if (!KeepOpenFileAs(m_current.Get(), kept.Place, Place().Chosen()))
        throw FileWriteError(kept.Place, 0, "Cannot keep \"" + kept.Place.Path() + "\"");
}

bool TDatFile::Write(std::string* error)
{
    try {
        WriteSteps();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = ErrorText(e);
        return false;
    }
}

bool TDatFile::WriteAndReport()
{
    std::string error;
    if (Write(&error))
        return true;
    // "Unchanged" is said only where the file the program holds still stands at the name.
    const bool unchanged = m_current && IsNamedBy(m_current.Get(), Place());
    ShowError(FillArguments(Text(unchanged ? "SaveFailed" : "FirstSaveFailed"), {error}));
    return false;
}

bool TDatFile::WriteFirstStart()
{
    m_endText.clear();
    std::string error;
    // The start found nothing at the name: a file there now is another
    // program's, which started at the same moment, and is never replaced.
    m_firstWrite = true;
    const bool written = Write(&error);
    m_firstWrite = false;
    if (written)
        return true;
    // Another program that started at the same moment made the data file
    // first, or is making it: it is that program's, which this one never
    // writes over.
    const TWriteProbe making = ProbeWrite(Temp());
    if (m_hold.Lost() || ExistsAt(Place()) || making == TWriteProbe::Busy || making == TWriteProbe::Untold) {
        SayStartEnds(HoldRefusalText());
        return false;
    }
    ShowError(FillArguments(Text("FirstSaveFailed"), {error}));
    return true;
}

} // namespace kv
