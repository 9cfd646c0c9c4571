#include "shell/DatFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileErrors.h"
#include "core/FileKeep.h"
#include "core/FileLock.h"
#include "core/FileNames.h"
#include "core/FilePlace.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

std::string Text(const char* key)
{
    return GMA().GetMessage("DatFile", key);
}

void ShowError(const std::string& text)
{
    ShowMessage(text, TMsgDlgType::Error, MsgButtons::OK);
}


// Names the saves of this and earlier versions leave behind when they die
// beside the data file `dat`: the fixed temporary names, and those that once
// ended in six random characters ("Korvane.dat.tmp.a1B2c3").
bool IsLeftoverName(const std::string& dat, const std::string& name)
{
    const std::string backup = dat + kDatBackupSuffix;
    const std::string temp = TemporaryFileName(dat);
    if (name == temp || name == TemporaryFileName(backup))
        return true;
    constexpr size_t kRandomEnding = 6;
    for (const std::string& base : {temp, backup}) {
        if (name.size() != base.size() + 1 + kRandomEnding || name.compare(0, base.size(), base) != 0 ||
            name[base.size()] != '.')
            continue;
        if (std::all_of(name.end() - kRandomEnding, name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            return true;
    }
    return false;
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

// Compares two files block by block, never holding either whole.
bool SameFileBytes(const TFilePlace& a, const TFilePlace& b)
{
    struct stat sa {}, sb {};
    if (!LookAt(a, sa) || !LookAt(b, sb) || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    std::FILE* fa = nullptr;
    std::FILE* fb = nullptr;
    try {
        fa = OpenRegularFile(a);
        fb = OpenRegularFile(b);
    } catch (const EKorvaneError&) {
        if (fa)
            std::fclose(fa);
        return false;
    }
    std::vector<char> ba(1 << 16), bb(1 << 16);
    bool same = true;
    for (;;) {
        const size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        if (na != nb || std::memcmp(ba.data(), bb.data(), na) != 0) {
            same = false;
            break;
        }
        if (na == 0) {
            same = !std::ferror(fa) && !std::ferror(fb);
            break;
        }
    }
    std::fclose(fa);
    std::fclose(fb);
    return same;
}

bool Newer(const struct stat& a, const struct stat& b)
{
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// Whether a read failed on the way to the file's bytes (no permission, a
// passing I/O error), not on what they say: such a file is not damaged.
bool IsUnreadable(const EInOutError& e)
{
    return dynamic_cast<const EReadError*>(&e) == nullptr && e.Group() == "Files" && e.Key() != "NotAFile";
}

// Ends the start: something stood in the way, which the reason names; the
// text of `Key` says what the start leaves as it was.
struct TStartEnds {
    const char* Key;
    std::string Reason;
};

[[noreturn]] void EndStart(const char* key, const EKorvaneError& reason)
{
    throw TStartEnds{key, ErrorText(reason)};
}

// Reads `place` whole at start; a file that reads but is no data file, or
// is gone meanwhile, is false; one that can't be read at all ends the start:
// it may hold the user's newest state.
template <typename Read>
bool ReadLeftover(Read read)
{
    try {
        read();
        return true;
    } catch (const EInOutError& e) {
        if (IsUnreadable(e) && e.Key() != "NotFound")
            EndStart("LeftoverUnreadable", e);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

EUnknownDatVersion::EUnknownDatVersion(const std::string& version)
    : EKorvaneError("Main", "UnknownFile", {version}, "unknown data file version \"" + version + "\"")
{
}

void TStagedDatFile::Commit()
{
    for (const auto& [field, value] : Settings)
        ApplySettingValue(*field, value);
    for (auto& c : Commits)
        c();
}

void WriteDatStream(TBBuffer& b, const TDatSections& sections)
{
    b.WriteString(kCurrentDatVersionText);
    for (const auto& field : SettingsBlockFields()) {
        if (field.Number == kSettingsStylesField)
            sections.Section(TDatSlot::DisplayConfigs).Save(b);
        else
            WriteSettingField(b, field);
    }
    for (int slot = 1; slot <= kDatSectionCount; ++slot)
        sections.Section(static_cast<TDatSlot>(slot)).Save(b);
}

namespace {

// Files before this version convert the timing's start (see ConvertTimingStart).
constexpr TDatVersion kFirstUnconvertedVersion = TDatVersion::V010022;
constexpr int kShowWizardField = 70;

// Files before 010022: the timing wizard is switched off, unless no list of
// the file holds results of races at all; then the timing starts afresh:
// the wizard is on, and each list resets what it resets for a new start.
void ConvertTimingStart(TStagedDatFile& staged, TDatLoadContext& ctx, const TDatSections& sections)
{
    bool results = false;
    for (int s = 0; s < kDatSlotCount; ++s) {
        const TDatSection& section = sections.Section(static_cast<TDatSlot>(s));
        if (section.HoldsResults && section.HoldsResults(ctx))
            results = true;
    }
    if (!results)
        for (int s = 0; s < kDatSlotCount; ++s) {
            const TDatSection& section = sections.Section(static_cast<TDatSlot>(s));
            if (section.WithoutResults)
                staged.Commits.push_back(section.WithoutResults(ctx));
        }
    staged.Settings.emplace_back(&SettingField(kShowWizardField), TSettingValue(!results));
}

// The version the file's head names, without reading further.
std::optional<TDatVersion> VersionOf(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty() || bytes[0] >= bytes.size())
        return std::nullopt;
    return ReadableDatVersion(std::string_view(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]));
}

} // namespace

TStagedDatFile ReadDatStream(TBBuffer& b, const TDatSections& sections, bool alternative)
{
    const std::string versionText = b.ReadString();
    const auto version = ReadableDatVersion(versionText);
    if (!version)
        throw EUnknownDatVersion(versionText);

    TStagedDatFile staged;
    staged.Version = *version;
    TDatLoadContext ctx(*version);
    std::array<bool, kDatSlotCount> done{};
    const auto load = [&](TDatSlot slot) {
        done[static_cast<size_t>(slot)] = true;
        TDatForm form = DatSectionForm(slot, *version);
        if (alternative)
            form = DatAlternativeForm(slot, *version).value_or(form);
        if (form == TDatForm::Absent)
            return;
        const TDatSection& section = sections.Section(slot);
        const TDatLoad* loader = section.LoaderFor(form);
        if (!loader)
            throw EReadError("section \"" + section.Name + "\" of version " + versionText + " (" + DatFormName(form) +
                             ") is in a form this program does not read");
        staged.Commits.push_back((*loader)(b, ctx));
    };

    for (const TSettingOp& op : SettingsLayout(*version)) {
        switch (op.What) {
        case TSettingOp::Kind::Field: {
            const TSettingField& field = SettingField(op.Field);
            TSettingValue value = ReadSettingValueAs(b, field, op.Width);
            if (const auto* i = std::get_if<int32_t>(&value))
                ctx.StageSetting(op.Field, *i);
            staged.Settings.emplace_back(&field, std::move(value));
            break;
        }
        case TSettingOp::Kind::Section: load(op.Slot); break;
        case TSettingOp::Kind::Older: SkipOlderItem(b, op.Older); break;
        }
    }
    for (int slot = 1; slot <= kDatSectionCount; ++slot)
        if (!done[static_cast<size_t>(slot)])
            load(static_cast<TDatSlot>(slot));
    if (!b.AtEnd())
        throw EReadError("unexpected data after the last section");
    if (*version < kFirstUnconvertedVersion)
        ConvertTimingStart(staged, ctx, sections);
    return staged;
}

TStagedDatFile ReadDatBytes(const std::vector<uint8_t>& bytes, const TDatSections& sections, int64_t* failedAt)
{
    TBBuffer b;
    b.OpenReadView(bytes.data(), bytes.size());
    try {
        return ReadDatStream(b, sections);
    } catch (const EUnknownDatVersion&) {
        throw;
    } catch (const EKorvaneError&) {
        if (failedAt)
            *failedAt = b.BytesDone();
        const auto version = VersionOf(bytes);
        if (!version || !HasAlternativeForms(*version))
            throw;
        try {
            TBBuffer again;
            again.OpenReadView(bytes.data(), bytes.size());
            return ReadDatStream(again, sections, true);
        } catch (const EKorvaneError&) {
            // Neither reading takes the file whole: the first one's reason stands.
        }
        throw;
    }
}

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
    // Read through the stream's block, never held whole: at start-up the
    // file's bytes would stand beside everything read from them.
    int64_t at = 0;
    try {
        std::exception_ptr first;
        TBBuffer b;
        b.SetReadProgress(Progress);
        b.OpenRead(place);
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
        head.OpenRead(place);
        const auto version = ReadableDatVersion(head.ReadString());
        head.CloseRead();
        if (version && HasAlternativeForms(*version)) {
            try {
                TBBuffer again;
                again.OpenRead(place);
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

void TDatFile::WriteSteps()
{
    TBBuffer out;
    if (PrepareWriteStream)
        PrepareWriteStream(out);
    // 1. The new file, complete and synced, under the temporary name.
    TSafeFile file;
    file.Open(Place(), nullptr, m_firstWrite, {m_current.Get(), Shown(Backup())});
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
        if (m_current || m_hold.Taken())
            m_current = std::move(written);
    } catch (...) {
        file.Drop();
        throw;
    }
    Stop(TDatSaveStep::Replaced);
}

void TDatFile::KeepOldAsBackup()
{
    KeepBackup(Place(), Backup(), m_current.Get());
}

void TDatFile::KeepOldVersion()
{
    if (!IsFileAt(Place()))
        return;
    std::optional<TDatVersion> version;
    try {
        TBBuffer in;
        in.OpenRead(Place());
        version = ReadableDatVersion(in.ReadString());
        in.CloseRead();
    } catch (const EKorvaneError&) {
        return;  // not a data file of ours: the backup step alone deals with it
    }
    if (!version || *version == kCurrentDatVersion)
        return;
    // One backup generation would rotate the old file away after two saves.
    const TFilePlace kept = OldVersion(*version);
    if (KeepCopy(Place(), kept, TKeepHow::Link).empty())
        throw FileWriteError(kept, 0, "Cannot keep \"" + kept.Path() + "\"");
}

void TDatFile::TellOldFile(const TStagedDatFile& staged) const
{
    if (!IsOldestDatVersion(staged.Version))
        return;
    const std::string text = GMA().GetMessage("Main", "OldFileFound") + "\n" +
                             FillArguments(Text("OldKept"), {Shown(OldVersion(staged.Version))});
    ShowMessage(text, TMsgDlgType::Information, MsgButtons::OK);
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
    if (ExistsAt(Place()) || IsBeingWritten(Temp()) != TBeingWritten::No) {
        SayStartEnds(HoldRefusalText());
        return false;
    }
    ShowError(FillArguments(Text("FirstSaveFailed"), {error}));
    return true;
}

bool TDatFile::TakeHold()
{
    (void)Place();
    if (m_placeError) {
        m_hold.Refuse(FillArguments(Text("Unreachable"), {ErrorText(*m_placeError)}));
        return false;
    }
    return m_hold.Take(Place());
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
    // At once on the terminal too: a start from a script would wait at the message box.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    ShowError(text);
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
    // Another member's link on the way won't go away by waiting: said as such.
    if (looked != 0 && looked != ENOENT)
        EndStart(place.BlockedBy().empty() ? "Unreachable" : "ForeignLinkOnTheWay", FileLookError(place, looked));
    return looked;
}

bool TDatFile::WriteAndReport()
{
    // Said only where there is a previous file that stays.
    const bool previous = IsFileAt(Place());
    std::string error;
    if (Write(&error))
        return true;
    ShowError(FillArguments(Text(previous ? "SaveFailed" : "FirstSaveFailed"), {error}));
    return false;
}

std::string TDatFile::KeepCopy(const TFilePlace& source, const TFilePlace& base, TKeepHow how)
{
    TFilePlace kept = base;
    for (int n = 2; ExistsAt(kept); ++n) {
        if (SameFileBytes(source, kept)) {
            if (how == TKeepHow::Move && RemoveAt(source))
                SyncFolder(source);
            return kept.Path();
        }
        kept = base.Beside(base.Name() + "-" + std::to_string(n));
    }
    try {
        return KeepAs(source, kept, how) ? kept.Path() : std::string();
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

void TDatFile::Refuse(const std::string& reason, bool unknownVersion)
{
    std::string text = unknownVersion ? GMA().GetMessage("Main", "UnknownFile")
                                      : FillArguments(Text("Damaged"), {Shown(Place()), reason});
    m_keptAs = KeepCopy(Place(), Place().Beside(Place().Name() + kDatDamagedSuffix), TKeepHow::Move);
    if (!m_keptAs.empty()) {
        NoteKept(m_keptAs, TKept::Refused);
        m_moved.push_back(FillArguments(Text("MovedTo"), {Shown(Place()), Shown(m_keptAs)}));
        text += "\n" + FillArguments(Text("KeptAs"), {Shown(m_keptAs)});
    }
    ShowError(text);
}

bool TDatFile::OfferRestore(const TFilePlace& from, TStagedDatFile& staged, bool isTemp)
{
    const std::string question = FillArguments(Text("Restore"), {Shown(Place()), Shown(from)});
    if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    try {
        // The restored file is the backup's copy, with its mode and group;
        // a data file that came back while the question was open is never
        // written over: the start ends, and the next one reads it.
        if (isTemp)
            MoveInto(from, Place(), true);
        else
            CopyFile(from, Place(), true);
        NoteMoved(from, Place());
    } catch (const EInOutError& e) {
        if (e.Key() == "MadeMeanwhile")
            EndStart("RestoreRefused", e);
        ShowError(ErrorSentence(e));
    } catch (const EKorvaneError& e) {
        // The lists still come back; the next save writes the file.
        ShowError(ErrorSentence(e));
    }
    staged.Commit();
    TellOldFile(staged);
    return true;
}

std::optional<TStagedDatFile> TDatFile::ReadToOffer(const TFilePlace& from)
{
    TStagedDatFile staged;
    if (!ReadLeftover([&] { staged = ReadFile(from); }))
        return std::nullopt;  // not usable; nothing to offer
    return staged;
}

void TDatFile::NoteMoved(const TFilePlace& from, const TFilePlace& to)
{
    m_moved.push_back(FillArguments(Text("MovedTo"), {Shown(from), Shown(to)}));
}

std::vector<TDatFile::TFound> TDatFile::FindLeftovers() const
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
        if (LookAtStart(f.Place, &f.Stat) == 0)
            found.push_back(std::move(f));
    }
    // Newest first; names break ties, so the order is the same every time.
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        if (Newer(a.Stat, b.Stat) || Newer(b.Stat, a.Stat))
            return Newer(a.Stat, b.Stat);
        return a.Place.Name() < b.Place.Name();
    });
    return found;
}

bool TDatFile::HeldElsewhere(const TFilePlace& place) const
{
    return SameFileBytes(place, Place()) || SameFileBytes(place, Backup());
}

bool TDatFile::Complete(const TFilePlace& place)
{
    if (const auto read = m_complete.find(place.Name()); read != m_complete.end())
        return read->second;
    const bool whole = ReadLeftover([&] { ReadFile(place); });
    m_complete[place.Name()] = whole;
    return whole;
}

bool TDatFile::LeftAlone(const TFound& f) const
{
    // Changed or gone since the start looked at it, or being written: not this start's to decide on.
    struct stat now {};
    if (Look(f.Place, now) != 0 || now.st_dev != f.Stat.st_dev || now.st_ino != f.Stat.st_ino)
        return true;
    return S_ISREG(f.Stat.st_mode) && !f.Kept && IsBeingWritten(f.Place) != TBeingWritten::No;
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
        if (!kept.empty())
            NoteKept(kept, TKept::Unfinished);
    }
    if (!m_found.empty())
        SyncFolder(Place());
}

bool TDatFile::OfferNewerState(const struct stat& datStat)
{
    for (const TFound& f : m_found) {
        if (Newer(datStat, f.Stat))
            break;  // newest first: nothing after it is newer either
        if (!S_ISREG(f.Stat.st_mode) || LeftAlone(f) || HeldElsewhere(f.Place))
            continue;
        TStagedDatFile staged;
        if (!ReadLeftover([&] { staged = ReadFile(f.Place); }))
            continue;  // a save that died half-way
        m_complete[f.Place.Name()] = true;
        const std::string question =
            FillArguments(Text("NewerState"), {Shown(f.Place), Shown(Place()), Shown(Backup())});
        if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
            return false;
        try {
            // As a save would: the data file becomes the backup, the newer file takes its place.
            KeepOldVersion();
            KeepOldAsBackup();
            MoveInto(f.Place, Place());
            NoteMoved(f.Place, Place());
        } catch (const std::exception& e) {
            // The data file is still in place: it is read as usual.
            ShowError(ErrorSentence(e));
            return false;
        }
        staged.Commit();
        TellOldFile(staged);
        return true;
    }
    return false;
}

void TDatFile::TellKept(size_t from) const
{
    std::string text;
    if (m_kept.size() > from) {
        text = FillArguments(Text("FilesKept"), {PlainPath(Place().FolderPath())});
        for (size_t i = from; i < m_kept.size(); ++i) {
            const char* key = m_keptWhat[i] == TKept::Refused  ? "KeptRefused"
                              : m_keptWhat[i] == TKept::Backup ? "KeptBackup"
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
    m_current.Reset();
    m_starting = true;
    const struct TStarted {
        bool& starting;
        ~TStarted() { starting = false; }
    } started{m_starting};
    try {
        const TDatStartup read = LoadAtStart();
        if (read == TDatStartup::Loaded || read == TDatStartup::Restored)
            HoldCurrent();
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
    const bool tempThere = LookAtStart(Temp()) == 0;
    const bool backupThere = LookAtStart(Backup()) == 0;
    m_found = FindLeftovers();
    std::optional<TStagedDatFile> staged;
    std::string refusal;
    bool unknownVersion = false;
    if (looked == 0) {
        try {
            staged = ReadFile(Place());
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
        // A save that died after its new file was whole left a newer
        // state; the file read stays the backup only when it is sound.
        if (OfferNewerState(datStat)) {
            ClearLeftovers();
            TellKept(0);
            return TDatStartup::Restored;
        }
        staged->Commit();
        TellOldFile(*staged);
        ClearLeftovers();
        TellKept(0);
        return TDatStartup::Loaded;
    }
    // What a restore would offer, read before the refused file is moved aside.
    std::optional<TStagedDatFile> fromTemp = tempThere ? ReadToOffer(Temp()) : std::nullopt;
    std::optional<TStagedDatFile> fromBackup = backupThere ? ReadToOffer(Backup()) : std::nullopt;
    if (looked == 0)
        Refuse(refusal, unknownVersion);
    // The refusal has told of the refused file already.
    const size_t refused = m_kept.size();
    // A restore writes the data file: never over a refused file that could not be moved aside.
    const bool free = looked == ENOENT || LookAtStart(Place()) == ENOENT;
    // A complete temporary file is newer than the backup.
    if (free && fromTemp && OfferRestore(Temp(), *fromTemp, true)) {
        ClearLeftovers();
        TellKept(refused);
        return TDatStartup::Restored;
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

void TDatFile::HoldCurrent()
{
    // The file the program works on from now on: saves take its mode and
    // group, keep it as the backup and put it back if they give up.
    TFd fd(::openat(Place().Folder(), Place().Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd && ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode))
        m_current = std::move(fd);
}

} // namespace kv
