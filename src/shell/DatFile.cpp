#include "shell/DatFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/GMA.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

std::string Text(const char* key)
{
    return GMA().GetMessage("DatFile", key);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void ShowError(const std::string& text)
{
    ShowMessage(text, TMsgDlgType::Error, MsgButtons::OK);
}

// Names the saves of this and earlier versions leave behind when they die:
// the fixed temporary names, and those that once ended in six random
// characters ("Korvane.dat.tmp.a1B2c3").
bool IsLeftoverName(const std::string& name)
{
    const std::string backup = std::string(kDatFileName) + kDatBackupSuffix;
    const std::string temp = TemporaryFileName(kDatFileName);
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
bool IsKeptUnfinishedName(const std::string& name)
{
    const std::string base = TemporaryFileName(kDatFileName) + kDatKeptSuffix;
    if (name == base)
        return true;
    return name.size() > base.size() + 1 && name.compare(0, base.size(), base) == 0 && name[base.size()] == '-' &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Compares two files block by block, never holding either whole.
bool SameFileBytes(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) ||
        sa.st_size != sb.st_size)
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

// Whether a save under way (another copy of the program) holds the file's lock.
bool BeingWritten(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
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
    : m_folder(std::move(folder)), m_sections(sections)
{
}

TStagedDatFile TDatFile::ReadFile(const std::string& path) const
{
    // Read through the stream's block, never held whole: at start-up the
    // file's bytes would stand beside everything read from them.
    int64_t at = 0;
    try {
        std::exception_ptr first;
        TBBuffer b;
        b.SetReadProgress(Progress);
        b.OpenRead(path);
        try {
            return ReadDatStream(b, m_sections);
        } catch (const EUnknownDatVersion&) {
            throw;
        } catch (const EKorvaneError&) {
            at = b.BytesDone();
            first = std::current_exception();
        }
        b.CloseRead();
        TBBuffer head;
        head.OpenRead(path);
        const auto version = ReadableDatVersion(head.ReadString());
        head.CloseRead();
        if (version && HasAlternativeForms(*version)) {
            try {
                TBBuffer again;
                again.OpenRead(path);
                return ReadDatStream(again, m_sections, true);
            } catch (const EKorvaneError&) {
                // Neither reading takes the file whole: the first one's reason stands.
            }
        }
        std::rethrow_exception(first);
    } catch (const EReadError& e) {
        throw EReadError(std::string(e.what()) + " at byte " + std::to_string(at));
    }
}

std::string TDatFile::TempPath() const
{
    return TemporaryFileName(DatPath());
}

void TDatFile::WriteSteps()
{
    TBBuffer out;
    if (PrepareWriteStream)
        PrepareWriteStream(out);
    // 1. The new file, complete and synced, under the temporary name.
    out.OpenWrite(DatPath());
    try {
        WriteDatStream(out, m_sections);
        out.FinishWrite();
        if (Stop(TDatSaveStep::TempWritten)) {
            out.AbandonWrite();
            return;
        }
        // 2. The old file becomes the backup (and is kept for good when this
        // save converts it from an older version); "Korvane.dat" stays in place.
        KeepOldVersion();
        KeepOldAsBackup();
        if (Stop(TDatSaveStep::BackupKept)) {
            out.AbandonWrite();
            return;
        }
        // 3. The new file takes the place of the old.
        out.ReplaceTarget();
    } catch (...) {
        out.AbortWrite();
        throw;
    }
    Stop(TDatSaveStep::Replaced);
}

void TDatFile::KeepOldAsBackup()
{
    KeepBackup(DatPath(), BackupPath());
}

void TDatFile::KeepOldVersion()
{
    const std::string dat = DatPath();
    if (!Exists(dat))
        return;
    std::optional<TDatVersion> version;
    try {
        TBBuffer in;
        in.OpenRead(dat);
        version = ReadableDatVersion(in.ReadString());
        in.CloseRead();
    } catch (const EKorvaneError&) {
        return;  // not a data file of ours: the backup step alone deals with it
    }
    if (!version || *version == kCurrentDatVersion)
        return;
    // One backup generation would rotate the old file away after two saves.
    if (KeepCopy(dat, OldVersionPath(*version), false).empty())
        throw FileWriteError(OldVersionPath(*version), 0, "Cannot keep \"" + OldVersionPath(*version) + "\"");
}

std::string TDatFile::OldVersionPath(TDatVersion version) const
{
    return DatPath() + "." + DatVersionText(version);
}

void TDatFile::TellOldFile(const TStagedDatFile& staged) const
{
    if (!IsOldestDatVersion(staged.Version))
        return;
    const std::string text = GMA().GetMessage("Main", "OldFileFound") + "\n" +
                             FillArguments(Text("OldKept"), {BaseName(OldVersionPath(staged.Version))});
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

bool TDatFile::WriteAndReport()
{
    std::string error;
    if (Write(&error))
        return true;
    ShowError(FillArguments(Text("SaveFailed"), {error}));
    return false;
}

std::string TDatFile::FindDatFile() const
{
    if (Exists(DatPath()))
        return DatPath();
    // A file copied from a file system that ignores case may carry the name in another case.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (::strcasecmp(name.c_str(), kDatFileName) == 0 && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return {};
}

std::string TDatFile::KeepCopy(const std::string& source, const std::string& base, bool move)
{
    std::string kept = base;
    for (int n = 2; Exists(kept); ++n) {
        if (SameFileBytes(source, kept)) {
            if (move)
                ::unlink(source.c_str());
            return kept;
        }
        kept = base + "-" + std::to_string(n);
    }
    const bool done = move ? std::rename(source.c_str(), kept.c_str()) == 0 : ::link(source.c_str(), kept.c_str()) == 0;
    if (!done) {
        // Not movable or linkable here (a FIFO can't be copied either).
        try {
            WriteFileBytes(kept, ReadFileBytes(source));
        } catch (const EKorvaneError&) {
            return {};
        }
        if (move)
            ::unlink(source.c_str());
    }
    SyncFolder(m_folder);
    return kept;
}

void TDatFile::NoteKept(const std::string& path, TKept what)
{
    m_kept.push_back(path);
    m_keptWhat.push_back(what);
}

void TDatFile::Refuse(const std::string& dat, const std::string& reason, bool unknownVersion)
{
    std::string text = unknownVersion ? GMA().GetMessage("Main", "UnknownFile")
                                      : FillArguments(Text("Damaged"), {BaseName(dat), reason});
    m_keptAs = KeepCopy(dat, DatPath() + kDatDamagedSuffix, true);
    if (!m_keptAs.empty()) {
        NoteKept(m_keptAs, TKept::Refused);
        text += "\n" + FillArguments(Text("KeptAs"), {BaseName(m_keptAs)});
    }
    ShowError(text);
}

bool TDatFile::OfferRestore(const std::string& path, bool isTemp)
{
    TStagedDatFile staged;
    try {
        staged = ReadFile(path);
    } catch (const std::exception&) {
        return false;  // not usable; nothing to offer
    }
    const std::string question = FillArguments(Text("Restore"), {kDatFileName, BaseName(path)});
    if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    try {
        if (isTemp) {
            if (std::rename(path.c_str(), DatPath().c_str()) != 0)
                throw RenameError(path, DatPath(), errno);
            SyncFolder(m_folder);
        } else {
            // The restored file is the backup's copy, with its mode and group.
            WriteFileBytes(DatPath(), ReadFileBytes(path), path);
        }
    } catch (const EKorvaneError& e) {
        // The lists still come back; the next save writes the file.
        ShowError(ErrorText(e));
    }
    staged.Commit();
    TellOldFile(staged);
    return true;
}

std::vector<TDatFile::TFound> TDatFile::FindLeftovers() const
{
    std::vector<TFound> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool kept = IsKeptUnfinishedName(name);
        if (!kept && !IsLeftoverName(name))
            continue;
        TFound f;
        f.Path = m_folder + "/" + name;
        f.Kept = kept;
        if (::lstat(f.Path.c_str(), &f.Stat) != 0)
            continue;
        found.push_back(std::move(f));
    }
    // A save through a link of the user's writes beside the file it leads to.
    const std::string linked = TemporaryFileName(FileWrittenFor(DatPath()));
    if (FolderOf(linked) != m_folder) {
        TFound f;
        f.Path = linked;
        if (::lstat(f.Path.c_str(), &f.Stat) == 0)
            found.push_back(std::move(f));
    }
    // Newest first; names break ties, so the order is the same every time.
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        if (Newer(a.Stat, b.Stat) || Newer(b.Stat, a.Stat))
            return Newer(a.Stat, b.Stat);
        return a.Path < b.Path;
    });
    return found;
}

bool TDatFile::HeldElsewhere(const std::string& path) const
{
    return SameFileBytes(path, DatPath()) || SameFileBytes(path, BackupPath());
}

bool TDatFile::Complete(const std::string& path)
{
    if (std::find(m_complete.begin(), m_complete.end(), path) != m_complete.end())
        return true;
    try {
        ReadFile(path);
    } catch (const std::exception&) {
        return false;
    }
    m_complete.push_back(path);
    return true;
}

void TDatFile::ClearLeftovers()
{
    const std::vector<TFound> found = FindLeftovers();
    // Of the states found nowhere else, only the newest complete one is
    // kept; the kept copies older than it were told of when they were kept.
    const TFound* keep = nullptr;
    std::vector<const TFound*> remove;
    for (const TFound& f : found) {
        if (!S_ISREG(f.Stat.st_mode)) {
            if (f.Kept)
                continue;  // not ours: we only ever keep files
            // Saves write through the temporary name: whatever stands there blocks them.
            if (::unlink(f.Path.c_str()) != 0 && f.Path == TempPath())
                m_blocked = f.Path;
            continue;
        }
        if (!f.Kept && BeingWritten(f.Path))
            continue;
        // A kept copy was read whole when it was kept.
        if (!keep && !HeldElsewhere(f.Path) && (f.Kept || Complete(f.Path)))
            keep = &f;
        else
            remove.push_back(&f);
    }
    // The older copies go first, so the one kept takes the plain name.
    for (const TFound* f : remove)
        if (::unlink(f->Path.c_str()) == 0 && f->Kept)
            ++m_removedKept;
    if (keep && !keep->Kept) {
        const std::string kept = KeepCopy(keep->Path, TempPath() + kDatKeptSuffix, true);
        if (!kept.empty())
            NoteKept(kept, TKept::Unfinished);
    }
    if (!found.empty())
        SyncFolder(m_folder);
}

bool TDatFile::OfferNewerState(const std::string& dat)
{
    struct stat datStat {};
    if (dat != DatPath() || ::stat(dat.c_str(), &datStat) != 0)
        return false;
    for (const TFound& f : FindLeftovers()) {
        if (Newer(datStat, f.Stat))
            break;  // newest first: nothing after it is newer either
        if (!S_ISREG(f.Stat.st_mode) || (!f.Kept && BeingWritten(f.Path)) || HeldElsewhere(f.Path))
            continue;
        TStagedDatFile staged;
        try {
            staged = ReadFile(f.Path);
        } catch (const std::exception&) {
            continue;  // a save that died half-way
        }
        m_complete.push_back(f.Path);
        const std::string question =
            FillArguments(Text("NewerState"), {BaseName(f.Path), kDatFileName, BaseName(BackupPath())});
        if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
            return false;
        try {
            // As a save would: the data file becomes the backup, the newer file takes its place.
            KeepOldVersion();
            KeepOldAsBackup();
            // Into the file a link of the user's leads to; the link stays.
            if (std::rename(f.Path.c_str(), FileWrittenFor(dat).c_str()) != 0)
                throw RenameError(f.Path, dat, errno);
            SyncFolder(m_folder);
        } catch (const std::exception& e) {
            // "Korvane.dat" is still in place: it is read as usual.
            ShowError(ErrorText(e));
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
        text = FillArguments(Text("FilesKept"), {m_folder});
        for (size_t i = from; i < m_kept.size(); ++i) {
            const char* key = m_keptWhat[i] == TKept::Refused  ? "KeptRefused"
                              : m_keptWhat[i] == TKept::Backup ? "KeptBackup"
                                                              : "KeptUnfinished";
            text += "\n" + FillArguments(Text(key), {BaseName(m_kept[i])});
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
    m_removedKept = 0;
    m_blocked.clear();
    const std::string dat = FindDatFile();
    if (!dat.empty()) {
        try {
            TStagedDatFile staged = ReadFile(dat);
            // A save that died after its new file was whole left a newer
            // state; the file read stays the backup only when it is sound.
            if (OfferNewerState(dat)) {
                ClearLeftovers();
                TellKept(0);
                return TDatStartup::Restored;
            }
            staged.Commit();
            TellOldFile(staged);
            ClearLeftovers();
            TellKept(0);
            return TDatStartup::Loaded;
        } catch (const EUnknownDatVersion& e) {
            Refuse(dat, ErrorText(e), true);
        } catch (const std::exception& e) {
            Refuse(dat, ErrorText(e), false);
        }
    }
    // The refusal has told of the refused file already.
    const size_t refused = m_kept.size();
    // A restore writes "Korvane.dat": never over a refused file that could not be moved aside.
    const bool free = !Exists(DatPath()) && (dat.empty() || !Exists(dat));
    // A complete temporary file is newer than the backup.
    if (free && Exists(TempPath()) && OfferRestore(TempPath(), true)) {
        ClearLeftovers();
        TellKept(refused);
        return TDatStartup::Restored;
    }
    // Before the backup is restored through the temporary name.
    ClearLeftovers();
    if (free && Exists(BackupPath()) && OfferRestore(BackupPath(), false)) {
        TellKept(refused);
        return TDatStartup::Restored;
    }
    // The user's data stays unloaded, and the next save would rotate the
    // backup away: it is kept where no save reaches it.
    if (Exists(BackupPath())) {
        const std::string kept = KeepCopy(BackupPath(), BackupPath() + kDatKeptSuffix, false);
        if (!kept.empty())
            NoteKept(kept, TKept::Backup);
    }
    // Where everything is, the refused file with the rest (alone, the refusal said it).
    TellKept(m_kept.size() > refused ? 0 : m_kept.size());
    return TDatStartup::NoFile;
}

TDatFileHold::~TDatFileHold()
{
    for (const int fd : m_fds)
        ::close(fd);
}

bool TDatFileHold::Take()
{
    if (!m_fds.empty())
        return true;
    // The folder the data file is written in, too, where a link of the
    // user's leads elsewhere: two programs on two such folders write one file.
    std::vector<std::string> folders{m_folder};
    const std::string written = FolderOf(FileWrittenFor(m_folder + "/" + kDatFileName));
    struct stat here {}, there {};
    if (::stat(written.c_str(), &there) == 0 &&
        (::stat(m_folder.c_str(), &here) != 0 || here.st_dev != there.st_dev || here.st_ino != there.st_ino))
        folders.push_back(written);
    std::vector<int> held;
    for (const std::string& folder : folders) {
        // Close-on-exec: a program started from this one must not keep the hold.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            if (!busy)
                continue;
            for (const int h : held)
                ::close(h);
            return false;
        }
        held.push_back(fd);
    }
    m_fds = std::move(held);
    return true;
}

std::string TDatFileHold::RefusalText() const
{
    return FillArguments(Text("InUse"), {m_folder + "/" + kDatFileName});
}

bool WriteDatFile(const std::string& programFolder)
{
    return TDatFile(programFolder).WriteAndReport();
}

} // namespace kv
