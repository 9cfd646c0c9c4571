#include "shell/DatFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FileKeep.h"
#include "core/FileNames.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/TemporaryFiles.h"
#include "core/UserInterface.h"
#include "shell/DatFileParts.h"

namespace kv {

namespace datfile {

std::string Text(const char* key)
{
    return GMA().GetMessage("DatFile", key);
}

void ShowError(const std::string& text)
{
    ShowMessage(text, TMsgDlgType::Error, MsgButtons::OK);
}

bool IsLeftoverName(const std::string& dat, const std::string& name)
{
    const std::string backup = dat + kDatBackupSuffix;
    const std::string temp = TemporaryFileName(dat);
    return name == temp || name == TemporaryFileName(backup) || HasRandomEnding(name, temp) ||
           HasRandomEnding(name, backup);
}

// The kept copies of saves that did not finish: "Korvane.dat.tmp.kept" and
// the numbered ones earlier versions made beside it ("Korvane.dat.tmp.kept-2").
bool IsKeptUnfinishedName(const std::string& dat, const std::string& name)
{
    const std::string base = TemporaryFileName(dat) + kDatKeptSuffix;
    if (name == base)
        return true;
    return name.size() > base.size() + 1 && name.compare(0, base.size(), base) == 0 && name[base.size()] == '-' &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

TKeptName KeptName(const TFilePlace& base, const std::function<bool(const TFilePlace& at)>& same)
{
    TFilePlace kept = base;
    for (int n = 2; ExistsAt(kept); ++n) {
        if (same(kept))
            return {kept, true};
        kept = base.Beside(base.Name() + "-" + std::to_string(n));
    }
    return {kept, false};
}

bool Newer(const struct stat& a, const struct stat& b)
{
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

bool IsUnreadable(const EInOutError& e)
{
    return dynamic_cast<const EReadError*>(&e) == nullptr && e.Group() == "Files" && e.Key() != "NotAFile";
}

void EndStart(const char* key, const EKorvaneError& reason)
{
    throw TStartEnds{key, ErrorText(reason)};
}

const char* UnreachableKey(const TFilePlace& place)
{
    // Another member's link won't go away by waiting: said as such.
    if (place.AtForeignLink())
        return "ForeignLinkAtName";
    return place.BlockedBy().empty() ? "Unreachable" : "ForeignLinkOnTheWay";
}

} // namespace datfile

using namespace datfile;

TDatFile::TDatFile(std::string folder, const TDatSections& sections)
    : m_folder(std::move(folder)), m_sections(&sections)
{
}

TDatFile::TDatFile(std::string folder) : m_folder(std::move(folder)) {}

const TFilePlace& TDatFile::Place() const
{
    if (m_place)
        return *m_place;
    const TFilePlace folder = TFilePlace::HoldFolder(m_folder);
    std::string name = kDatFileName;
    struct stat st {};
    const int lookedAtName = Look(folder.Beside(name), st);
    if (lookedAtName != 0 && lookedAtName != ENOENT)
        m_placeError = FileLookError(folder.Beside(name), lookedAtName);
    if (lookedAtName == ENOENT) {
        // A file copied from a file system that ignores case may carry the
        // name in another case; a listing or look that fails is no "not
        // there": the start ends on it instead of making a new data file.
        int listed = 0;
        const std::vector<std::string> names = NamesIn(folder, &listed);
        // A folder the user may write but not list holds only the name looked at.
        if (listed != 0 && listed != EACCES)
            m_placeError = FolderListError(m_folder + "/" + name, m_folder, listed);
        for (const std::string& other : names) {
            if (::strcasecmp(other.c_str(), kDatFileName) != 0 || other == name)
                continue;
            const TFilePlace found = TFilePlace::ResolveIn(folder, other, m_folder + "/" + other);
            const int looked = Look(found, st);
            if (looked == 0 && S_ISREG(st.st_mode)) {
                name = other;
                break;
            }
            if (looked != 0 && looked != ENOENT) {
                m_placeError = FileLookError(found, looked);
                break;
            }
        }
    }
    m_place = TFilePlace::ResolveIn(folder, name, m_folder + "/" + name);
    return *m_place;
}

TFilePlace TDatFile::Backup() const
{
    return Place().Beside(Place().Name() + kDatBackupSuffix);
}

TFilePlace TDatFile::Temp() const
{
    return Place().Beside(TemporaryFileName(Place().Name()));
}

TFilePlace TDatFile::OldVersion(TDatVersion version) const
{
    return Place().Beside(Place().Name() + "." + DatVersionText(version));
}

TStagedDatFile TDatFile::ReadFile(const std::string& path) const
{
    return ReadFile(TFilePlace::Resolve(path));
}

TStagedDatFile TDatFile::ReadFile(const TFilePlace& place) const
{
    const TFd file = OpenToRead(place);
    return ReadOpened(file.Get(), place.Chosen());
}

TStagedDatFile TDatFile::ReadOpened(int fd, const std::string& name) const
{
    // Read through the stream's block, never held whole: at start-up the
    // file's bytes would stand beside everything read from them.
    int64_t at = 0;
    try {
        std::exception_ptr first;
        TBBuffer b;
        b.SetReadProgress(Progress);
        b.OpenRead(ReadFromStart(fd, name), name);
        try {
            return ReadDatStream(b, Sections());
        } catch (const EUnknownDatVersion&) {
            throw;
        } catch (const EKorvaneError& e) {
            if (const auto* io = dynamic_cast<const EInOutError*>(&e); io && IsUnreadable(*io))
                throw;
            at = b.BytesDone();
            first = std::current_exception();
        }
        b.CloseRead();
        TBBuffer head;
        head.OpenRead(ReadFromStart(fd, name), name);
        const auto version = ReadableDatVersion(head.ReadString());
        head.CloseRead();
        if (version && HasAlternativeForms(*version)) {
            try {
                TBBuffer again;
                again.OpenRead(ReadFromStart(fd, name), name);
                return ReadDatStream(again, Sections(), true);
            } catch (const EKorvaneError& e) {
                if (const auto* io = dynamic_cast<const EInOutError*>(&e); io && IsUnreadable(*io))
                    throw;
                // Neither reading takes the file whole: the first one's reason stands.
            }
        }
        std::rethrow_exception(first);
    } catch (const EReadError& e) {
        throw EReadError(std::string(e.what()) + " at byte " + std::to_string(at));
    }
}

void TDatFile::TellOldFile(const TStagedDatFile& staged) const
{
    if (!IsOldestDatVersion(staged.Version))
        return;
    const std::string text = GMA().GetMessage("Main", "OldFileFound") + "\n" +
                             FillArguments(Text("OldKept"), {Shown(OldVersion(staged.Version))});
    ShowMessage(text, TMsgDlgType::Information, MsgButtons::OK);
}

bool TDatFile::TakeHold()
{
    (void)Place();
    m_endText.clear();
    m_unreadable = false;
    if (m_placeError) {
        m_hold.Refuse(FillArguments(Text("Unreachable"), {ErrorText(*m_placeError)}));
        return false;
    }
    const TFilePlace& place = Place();
    if (!place.Reached() || place.AtForeignLink()) {
        m_hold.Refuse(FillArguments(Text(UnreachableKey(place)), {ErrorText(FileLookError(place, place.Error()))}));
        return false;
    }
    // The very file the start reads is opened first: whoever may not open
    // it makes no lock file, which would keep its owner off.
    struct stat st {};
    const int looked = Look(place, st);
    if (looked != 0 && looked != ENOENT) {
        m_hold.Refuse(FillArguments(Text(UnreachableKey(place)), {ErrorText(FileLookError(place, looked))}));
        return false;
    }
    m_current.Reset();
    if (looked == 0 && S_ISREG(st.st_mode)) {
        try {
            m_current = OpenToRead(place);
        } catch (const EInOutError& e) {
            // Gone meanwhile, or no file any more: the start deals with what stands there.
            if (IsUnreadableThere(e)) {
                m_hold.Refuse(FillArguments(Text("Unreadable"), {ErrorText(e)}));
                m_unreadable = true;
                return false;
            }
        }
    }
    if (m_hold.Take(place, m_current.Get()))
        return true;
    m_current.Reset();
    return false;
}

std::string TDatFile::HoldRefusalText() const
{
    if (!m_hold.RefusalText().empty())
        return m_hold.RefusalText();
    return FillArguments(Text("InUse"), {Place().Chosen()});
}

void TDatFile::SayStartEnds(const std::string& text)
{
    m_endText = text;
    // A start that ends leaves no lock file of its own behind; where it must, it says so.
    if (!m_hold.GiveUp())
        m_endText += " " + FillArguments(Text("LockFileLeft"), {PlainPath(TDatFileHold::LockPlace(Place()).Path())});
    m_current.Reset();
    // At once on the terminal too: a start from a script would wait at the message box.
    std::fprintf(stderr, "%s\n", m_endText.c_str());
    std::fflush(stderr);
    ShowError(m_endText);
}

std::string TDatFile::Shown(const TFilePlace& place) const
{
    return Shown(place.Path());
}

std::string TDatFile::Shown(const std::string& path) const
{
    const std::string plain = PlainPath(path);
    return FolderOf(plain) == PlainPath(m_folder) ? BaseNameOf(plain) : plain;
}

int TDatFile::LookAtStart(const TFilePlace& place, struct stat* seen) const
{
    struct stat st {};
    const int looked = Look(place, seen ? *seen : st);
    if (looked != 0 && looked != ENOENT)
        EndStart(UnreachableKey(place), FileLookError(place, looked));
    return looked;
}

std::string TDatFile::KeepCopy(const TFilePlace& source, const TFilePlace& base, TKeepHow how)
{
    const TKeptName kept = KeptName(base, [&](const TFilePlace& at) { return SameFileBytes(source, at); });
    if (kept.Already) {
        if (how == TKeepHow::Move && RemoveAt(source))
            SyncFolder(source);
        return kept.Place.Path();
    }
    try {
        return KeepAs(source, kept.Place, how) ? kept.Place.Path() : std::string();
    } catch (const EInOutError& e) {
        // At start a look that failed ends it, saying what was moved before.
        if (m_starting)
            EndStart("Unreachable", e);
        throw;
    }
}

void TDatFile::NoteKept(const std::string& path, TKept what)
{
    m_kept.push_back(path);
    m_keptWhat.push_back(what);
}

} // namespace kv
