/*
 * Reads and writes the program's data file. The file holds a version text, then the settings
 * fields in table order with the display-configuration section embedded at the styles field, then
 * every section slot from 1 to kDatSectionCount. Reading only collects setting values and
 * per-section commit closures in a TStagedDatFile, and they take effect when Commit runs. Saving
 * writes a temporary file, keeps the old file as a backup, then renames the new file into place.
 * Start-up looks the file up (also ignoring case) and commits it. A refused file is moved aside,
 * and the user can restore from the temporary file or the backup.
 */
#include "app/DatFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/GMA.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

// Texts about the data file's safety have no place in the positional
// message catalogue; they come in German and English here.
enum class Text { Damaged, KeptAs, Restore, SaveFailed };

// German is chosen only when the catalogue has at least one language and the current language's id
// is 7. Otherwise, including when no languages are loaded, the English text is used. The %1 and %2
// markers are filled later by FillArguments.
std::string TextOf(Text t)
{
    const bool german = GMA().LanguageCount() > 0 && GMA().LanguageId(GMA().CurrentLanguage()) == 7;
    switch (t) {
    case Text::Damaged:
        return german ? "Die Datendatei \"%1\" ist beschädigt und wurde nicht gelesen (%2)."
                      : "The data file \"%1\" is damaged and was not read (%2).";
    case Text::KeptAs:
        return german ? "Sie wurde unverändert als \"%1\" aufbewahrt." : "It has been kept unchanged as \"%1\".";
    case Text::Restore:
        return german ? "Die Datendatei \"%1\" fehlt, aber \"%2\" enthält einen gespeicherten Stand. "
                        "Soll er wiederhergestellt werden?"
                      : "The data file \"%1\" is missing, but \"%2\" holds a saved state. Restore it?";
    case Text::SaveFailed:
        return german ? "Die Datendatei konnte nicht gespeichert werden (%1). Die bisherige Datei ist unverändert."
                      : "The data file could not be saved (%1). The previous file is unchanged.";
    }
    // Reached only for a value outside the enum; an empty text is returned.
    return {};
}

// Example: "dir/sub/x.dat" gives "x.dat"; a path with no slash comes back unchanged.
std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// lstat examines a link itself, so a dangling symbolic link still counts as existing. Any failure,
// such as a missing folder or no permission, reports false.
bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads errno, so it must run right after the failing call and before anything else that could
// overwrite errno.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " \"" + BaseName(path) + "\": " + std::strerror(errno);
}

void ShowError(const std::string& text)
{
    ShowMessage(text, TMsgDlgType::Error, MsgButtons::OK);
}

} // namespace

// Carries the catalogue key Main/UnknownFile with the version text as its argument, plus an
// English text for use without the catalogue.
EUnknownDatVersion::EUnknownDatVersion(const std::string& version)
    : EKorvaneError("Main", "UnknownFile", {version}, "unknown data file version \"" + version + "\"")
{
}

// Settings take effect first, then the section commits in the order the sections were read.
void TStagedDatFile::Commit()
{
    for (const auto& [field, value] : Settings)
        ApplySettingValue(*field, value);
    for (auto& c : Commits)
        c();
}

// The save layout must match ReadDatStream step for step, because the reader has no markers to
// find sections by.
void WriteDatStream(TBBuffer& b, const TDatSections& sections)
{
    b.WriteString(kCurrentDatVersionText);
    for (const auto& field : SettingsBlockFields()) {
        if (field.Number == kSettingsStylesField)
            sections.Section(TDatSlot::DisplayConfigs).Save(b);
        else
            WriteSettingField(b, field);
    }
    // Slots are numbered from 1, so the loop covers 1 up to and including kDatSectionCount.
    for (int slot = 1; slot <= kDatSectionCount; ++slot)
        sections.Section(static_cast<TDatSlot>(slot)).Save(b);
}

// An unreadable version throws before anything else is read, so nothing is staged.
TStagedDatFile ReadDatStream(TBBuffer& b, const TDatSections& sections)
{
    const std::string versionText = b.ReadString();
    const auto version = ReadableDatVersion(versionText);
    if (!version)
        throw EUnknownDatVersion(versionText);

    TStagedDatFile staged;
    staged.Version = *version;
    TDatLoadContext ctx(*version);
    // A slot that the file's version does not have consumes no bytes and adds no commit, so that
    // list keeps its current content.
    const auto load = [&](TDatSlot slot) {
        if (TDatSections::Present(slot, *version))
            staged.Commits.push_back(sections.Section(slot).Load(b, ctx));
    };

    for (const auto& field : SettingsBlockFields()) {
        if (field.Number == kSettingsStylesField)
            load(TDatSlot::DisplayConfigs);
        else
            staged.Settings.emplace_back(&field, ReadSettingValue(b, field));
    }
    for (int slot = 1; slot <= kDatSectionCount; ++slot)
        load(static_cast<TDatSlot>(slot));
    // Bytes left over after the last section make the whole file count as damaged instead of being
    // ignored.
    if (!b.AtEnd())
        throw EReadError("unexpected data after the last section");
    return staged;
}

TDatFile::TDatFile(std::string folder, const TDatSections& sections)
    : folder_(std::move(folder)), sections_(sections)
{
}

// Read errors are rethrown with the position reached, for example "unexpected data after the last
// section at byte 5120". Other errors pass through unchanged.
TStagedDatFile TDatFile::ReadFile(const std::string& path) const
{
    TBBuffer in;
    in.OpenRead(path);
    try {
        TStagedDatFile staged = ReadDatStream(in, sections_);
        in.CloseRead();
        return staged;
    } catch (const EReadError& e) {
        const int64_t at = in.BytesDone();
        in.CloseRead();
        throw EReadError(std::string(e.what()) + " at byte " + std::to_string(at));
    }
}

// After each of the three steps a Stop hook may end the save early. The old file keeps its name
// until the final rename.
void TDatFile::WriteSteps()
{
    const std::string dat = DatPath();
    const std::string tmp = TempPath();
    const std::string bak = BackupPath();

    // 1. The new file, complete and synced, under the temporary name.
    TBBuffer out;
    // Optional hook that can set up the buffer before the temporary file is opened.
    if (PrepareWriteStream)
        PrepareWriteStream(out);
    out.OpenWrite(tmp);
    try {
        WriteDatStream(out, sections_);
        out.CloseWrite();
    } catch (...) {
        out.AbortWrite();
        throw;
    }
    if (Stop(TDatSaveStep::TempWritten))
        return;

    // 2. The old file becomes the backup; "Korvane.dat" stays in place.
    if (Exists(dat)) {
        // The backup is built under a temporary name by a hard link and then renamed over the old
        // backup. This replaces the old backup in one step, and the data file itself never leaves
        // its name.
        const std::string bakNew = bak + kDatTempSuffix;
        ::unlink(bakNew.c_str());
        // If linking fails, the else branch copies the file instead.
        if (::link(dat.c_str(), bakNew.c_str()) == 0) {
            // If the rename fails, the extra link is removed so it does not remain as a stray
            // file.
            if (std::rename(bakNew.c_str(), bak.c_str()) != 0) {
                const std::string msg = ErrnoText("Cannot replace", bak);
                ::unlink(bakNew.c_str());
                throw EInOutError(msg);
            }
        } else {
            // No hard links here: copy instead (synced, then renamed).
            WriteFileBytes(bak, ReadFileBytes(dat));
        }
    }
    // The backup now exists, so a stop here leaves the data file, the backup and the complete
    // temporary file side by side.
    if (Stop(TDatSaveStep::BackupKept))
        return;

    // 3. The new file takes the place of the old.
    if (std::rename(tmp.c_str(), dat.c_str()) != 0)
        throw EInOutError(ErrnoText("Cannot replace", dat));
    // Makes the renames in the folder durable.
    SyncFolder(folder_);
    // The result of the last Stop hook has no effect, because the save is already complete.
    Stop(TDatSaveStep::Replaced);
}

// Returns false with the error text when an EKorvaneError occurs. The temporary file is then
// removed, so StartupLoad will not offer a half-finished save for restore. Other exception types
// propagate.
bool TDatFile::Write(std::string* error)
{
    try {
        WriteSteps();
        return true;
    } catch (const EKorvaneError& e) {
        ::unlink(TempPath().c_str());
        if (error)
            *error = ErrorText(e);
        return false;
    }
}

// Shows the failure as an error dialog that says the previous file is unchanged.
bool TDatFile::WriteAndReport()
{
    std::string error;
    if (Write(&error))
        return true;
    ShowError(FillArguments(TextOf(Text::SaveFailed), {error}));
    return false;
}

// The exact name is tried first. Otherwise the folder is scanned for a regular file whose name
// matches kDatFileName ignoring case. A folder that cannot be listed, or no match, gives an empty
// string.
std::string TDatFile::FindDatFile() const
{
    if (Exists(DatPath()))
        return DatPath();
    // A file copied from a file system that ignores case may carry the name in another case.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (::strcasecmp(name.c_str(), kDatFileName) == 0 && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return {};
}

// The kept name is the first free one in the series base, base-2, base-3, and so on. If renaming
// fails, the file is copied and the original removed. An empty result means even the copy failed
// and the refused file is still in place.
std::string TDatFile::KeepRefused(const std::string& dat)
{
    const std::string base = DatPath() + kDatDamagedSuffix;
    std::string kept = base;
    for (int n = 2; Exists(kept); ++n)
        kept = base + "-" + std::to_string(n);
    if (std::rename(dat.c_str(), kept.c_str()) != 0) {
        try {
            WriteFileBytes(kept, ReadFileBytes(dat));
        } catch (const EKorvaneError&) {
            return {};
        }
        ::unlink(dat.c_str());
    }
    SyncFolder(folder_);
    return kept;
}

// The candidate is fully read before the question is asked, so only a readable file is offered. On
// Yes, a temporary file is renamed into place, while a backup is copied so the backup stays. The
// lists are committed even if putting the file in place failed.
bool TDatFile::OfferRestore(const std::string& path, bool isTemp)
{
    TStagedDatFile staged;
    try {
        staged = ReadFile(path);
    } catch (const EKorvaneError&) {
        return false;  // not usable; nothing to offer
    }
    const std::string question = FillArguments(TextOf(Text::Restore), {kDatFileName, BaseName(path)});
    if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    try {
        if (isTemp) {
            if (std::rename(path.c_str(), DatPath().c_str()) != 0)
                throw EInOutError(ErrnoText("Cannot rename", path));
            SyncFolder(folder_);
        } else {
            WriteFileBytes(DatPath(), ReadFileBytes(path));
        }
    } catch (const EKorvaneError& e) {
        // The lists still come back; the next save writes the file.
        ShowError(ErrorText(e));
    }
    staged.Commit();
    return true;
}

// Order of checks: the data file first, then the temporary file, then the backup. keptAs_ is
// cleared first so that it only describes this start.
TDatStartup TDatFile::StartupLoad()
{
    keptAs_.clear();
    const std::string dat = FindDatFile();
    if (!dat.empty()) {
        try {
            // Read and commit are in one try block, so a file that fails to read changes nothing
            // before it is moved aside.
            TStagedDatFile staged = ReadFile(dat);
            staged.Commit();
            return TDatStartup::Loaded;
        } catch (const EUnknownDatVersion&) {
            keptAs_ = KeepRefused(dat);
            std::string text = GMA().GetMessage("Main", "UnknownFile");
            if (!keptAs_.empty())
                text += "\n" + FillArguments(TextOf(Text::KeptAs), {BaseName(keptAs_)});
            ShowError(text);
        } catch (const EKorvaneError& e) {
            keptAs_ = KeepRefused(dat);
            std::string text = FillArguments(TextOf(Text::Damaged), {BaseName(dat), ErrorText(e)});
            if (!keptAs_.empty())
                text += "\n" + FillArguments(TextOf(Text::KeptAs), {BaseName(keptAs_)});
            ShowError(text);
        }
        if (Exists(dat))
            return TDatStartup::NoFile;  // could not be moved aside: offer nothing over it
    }
    // A complete temporary file is newer than the backup.
    if (Exists(TempPath()) && OfferRestore(TempPath(), true))
        return TDatStartup::Restored;
    if (Exists(BackupPath()) && OfferRestore(BackupPath(), false))
        return TDatStartup::Restored;
    return TDatStartup::NoFile;
}

// Saves using the folder given and reports any failure to the user.
bool WriteDatFile(const std::string& programFolder)
{
    return TDatFile(programFolder).WriteAndReport();
}

} // namespace kv
