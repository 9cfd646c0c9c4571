/*
 * Carries out the track-library commands: importing a library file, exporting one track, saving a
 * chosen set of tracks, and a batch export with optional pictures. Each command checks its inputs
 * and asks the user through modal dialogs, then hands the reading or writing to the library
 * functions and reports a caught EKorvaneError by message. Import reads the file once and passes
 * the same bytes to the header check, the scan and the import, in that order.
 */
#include "library/ui/TrackLibraryCommands.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

#include <filesystem>

#include "controls/FlatCheckBox.h"
#include "controls/FlatListBox.h"
#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PrintTarget.h"
#include "library/TrackLibrary.h"
#include "library/TrackLibraryBatch.h"
#include "masterdata/ui/ManageListDialog.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/JpgExport.h"
#include "planner/LayoutDrawingContext.h"
#include "planner/ui/ExportTrackJPGDlg.h"
#include "planner/ui/PickDialogs.h"
#include "planner/ui/TrackPicture.h"
#include "wizard/ui/SystemNameDlg.h"

namespace kv {

namespace {

// The first track index that the library commands list or save: list row r stands for track r + 2,
// and a count below 2 is reported as no tracks.
constexpr int32_t kFirstLibraryTrack = 2;

void Show(const char* group, const char* key, TMsgDlgType kind)
{
    ShowMessage(GMA().GetMessage(group, key), kind, MsgButtons::OK);
}

// Rename prompts through the rename dialogs.
class TRenameByDialog final : public ITrackLibraryImportUser {
public:
    explicit TRenameByDialog(QWidget& owner) : m_owner(owner) {}
    // Returns false when cancelled and leaves name as it was; on true, name holds the accepted
    // text.
    bool RenameTrack(std::string& name) override
    {
        TRenameTrackDlg dialog(&m_owner);
        dialog.Edit1->setMaxLength(static_cast<int>(kTrackNameCapacity));
        dialog.Edit1->setText(QText(name));
        // Asked again until the name can be stored, or cancelled.
        for (;;) {
            dialog.Edit1->selectAll();
            if (RunModal(dialog) != QDialog::Accepted)
                return false;
            const std::string typed = StdText(dialog.Edit1->text());
            // An empty name, or one with control characters, brings the dialog back with the typed
            // text still in it.
            if (!RefuseMissingName(typed) && !RefuseControlCharacters(typed)) {
                name = typed;
                return true;
            }
        }
    }

    // As the set-up wizard asks for a system's name that is taken.
    bool RenameSystem(std::string& name) override { return AskOtherSystemName(&m_owner, name); }

private:
    QWidget& m_owner;
};

// The rows picked in a multi-select list dialog, in list order; empty
// when cancelled or nothing was picked.
std::vector<int> PickRows(TManageListDialog& dialog)
{
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    std::vector<int> rows;
    for (int row = 0; row < dialog.ListBox1->count(); ++row)
        if (dialog.ListBox1->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void MakeMultiSelect(TManageListDialog& dialog)
{
    // Lets several rows be picked at once, and PickRows then collects every selected row.
    dialog.ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
}

// The system every run list of a library without systems is rebuilt with;
// none when cancelled or when the catalogue is empty (with a message).
const TTrackSystem* ChooseTargetSystem(TTrackSystems& catalogue)
{
    // An empty catalogue ends the import here, because a library without systems needs a system to
    // rebuild its run lists with.
    if (catalogue.GetCount() == 0) {
        Show("TrackLibrary", "ImportNeedsSystem", TMsgDlgType::Error);
        return nullptr;
    }
    std::vector<std::string> names;
    catalogue.FillNameList(names);
    // Only the middle one of the three labels carries text, asking which system to use; the chosen
    // line indexes the catalogue in the order of its name list.
    const int line = Chooser().Choose(
        "", {"", GMA().GetMessage("TrackSystemMergeDlg", "ImportUseWhichSystem"), ""}, names, 0);
    return catalogue.GetSystem(line);
}

} // namespace

QString TrackLibraryFileFilter()
{
    return Msg("KVGlobals", "Tracklib") + QStringLiteral(" (*.ktl *.KTL)");
}

bool ImportTrackLibraryFile(QWidget& owner, const std::string& fileName, TTracks& tracks, TTrackSystems& catalogue,
                            TTEStyles& styles)
{
    // A read failure is reported, and the import returns false with nothing changed.
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const EKorvaneError& e) {
        ReportError(e);
        return false;
    }
    TBBuffer header;
    header.OpenReadMemory(bytes);
    std::string version;
    bool includeSystems = false;
    // The header tells whether the library carries its own track systems, which decides whether a
    // target system must be chosen.
    if (!ReadTrackLibraryHeader(header, version, includeSystems)) {
        Show("Main", "UnknownFile", TMsgDlgType::Error);
        return false;
    }
    const TTrackSystem* target = nullptr;
    // Assignment inside the condition: a target is chosen, and required, only when the file has no
    // systems.
    if (!includeSystems && !(target = ChooseTargetSystem(catalogue)))
        return false;
    TTrackLibraryScan scan;
    try {
        // The whole file is scanned before anything is imported, which gives the entry names
        // offered in the pick list.
        scan = ScanTrackLibrary(bytes, catalogue, target, styles.GetCount());
    } catch (const EKorvaneError&) {
        // Damaged or cut: refused as a whole, nothing changed.
        Show("Main", "UnknownFile", TMsgDlgType::Error);
        return false;
    }
    TManageListDialog list(&owner);
    MakeMultiSelect(list);
    list.SetItems(scan.Names);
    const std::vector<int> rows = PickRows(list);
    if (rows.empty())
        return false;
    // Picked rows become one flag per scanned name; for example, 4 names with rows 1 and 3 picked
    // give false, true, false, true.
    std::vector<bool> selected(scan.Names.size(), false);
    for (int row : rows)
        selected[static_cast<size_t>(row)] = true;
    TRenameByDialog user(owner);
    TTrackLibraryImportResult result;
    try {
        // The selection, the target and the rename prompts drive the import, which can ask for
        // another name for a track or system whose name is taken.
        result = ImportTrackLibrary(bytes, tracks, catalogue, styles, selected, target, user);
    } catch (const EKorvaneError& e) {
        ReportError(e);
        // An error raised during the import is reported but still returns true, unlike the earlier
        // failures, which return false.
        return true;
    }
    // Every entry may have been dropped by a cancelled question: then nothing was loaded.
    const bool imported = result.TracksAdded > 0 || result.SystemsAdded > 0;
    // The success message is left out when the result reports the track list as full.
    if (imported && !result.ListFull)
        Show("Main", "TrackLibLoaded", TMsgDlgType::Information);
    return true;
}

void ExportOneTrack(TTracks& tracks, TTrackSystems& catalogue, int32_t track, const std::string& folder)
{
    // The track name is turned into a file name; a name that yields nothing is reported, and
    // nothing is written.
    const std::string name = SafeFileName(tracks.Items(track).Name);
    if (name.empty()) {
        ShowMessage(FillArguments(GMA().GetMessage("TrackLibrary", "NoFileName"), {tracks.Items(track).Name}),
                    TMsgDlgType::Error, MsgButtons::OK);
        return;
    }
    const std::string file = (std::filesystem::path(folder) / ChangeFileExt(name, kTrackLibraryExtension)).string();
    if (!MayReplaceFile(file, {}))
        return;
    try {
        SaveTrackLibraryFile(file, tracks, catalogue, {track}, true);
    } catch (const EKorvaneError& e) {
        ReportError(e);
        return;
    }
    Show("Main", "TrackLibSaved", TMsgDlgType::Information);
}

void SaveTrackLibrary(QWidget& owner, TTracks& tracks, TTrackSystems& catalogue,
                      const std::function<std::string(QWidget&)>& saveFile)
{
    if (tracks.Count() < kFirstLibraryTrack) {
        Show("Main", "NoTracks", TMsgDlgType::Error);
        return;
    }
    // The saver callback supplies the target path; a missing callback or an empty path ends the
    // command quietly.
    const std::string chosen = saveFile ? saveFile(owner) : std::string();
    if (chosen.empty())
        return;
    TManageListDialog list(&owner);
    list.SetCaption("Main", "SelectTracks");
    MakeMultiSelect(list);
    std::vector<std::string> names;
    // Count is the last index here, so a count of 5 lists tracks 2 to 5 as rows 0 to 3.
    for (int32_t i = kFirstLibraryTrack; i <= tracks.Count(); ++i)
        names.push_back(tracks.Items(i).Name);
    list.SetItems(names);
    // The list's check box is shown and ticked, so by default the track systems are saved along
    // with the tracks.
    list.CheckBox1->setText(Msg("EditTrackDlg", "IncludeTrackSystem"));
    list.CheckBox1->setChecked(true);
    list.CheckBox1->show();
    std::vector<int> rows = PickRows(list);
    if (rows.empty())
        return;
    // Picks beyond kMaxLibraryTracks are dropped, and the first ones in list order are kept.
    if (rows.size() > static_cast<size_t>(kMaxLibraryTracks))
        rows.resize(static_cast<size_t>(kMaxLibraryTracks));
    std::vector<int32_t> indexes;
    for (int row : rows)
        indexes.push_back(row + kFirstLibraryTrack);
    try {
        SaveTrackLibraryFile(ChangeFileExt(chosen, kTrackLibraryExtension), tracks, catalogue, indexes,
                             list.CheckBox1->isChecked());
    } catch (const EKorvaneError& e) {
        ReportError(e);
        return;
    }
    Show("Main", "TrackLibSaved", TMsgDlgType::Information);
}

void SaveTrackLibraryBatch(QWidget& owner, TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles,
                           const std::string& startFolder)
{
    if (tracks.Count() < kFirstLibraryTrack) {
        Show("Main", "NoTracks", TMsgDlgType::Error);
        return;
    }
    TSaveTrackLibBatchDialog dialog(startFolder, &owner);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const TJpgOptions picture = dialog.Options();
    // A picture size over the batch limit in either dimension stops the export before anything is
    // written.
    if (picture.Width > kMaxBatchPictureSize || picture.Height > kMaxBatchPictureSize) {
        Show("Main", "MaxSize", TMsgDlgType::Error);
        return;
    }
    TBatchExportOptions options;
    options.Folder = dialog.Folder();
    options.SavePictures = dialog.SaveJpgs();
    options.PictureWidth = picture.Width;
    options.PictureHeight = picture.Height;
    options.Quality = picture.Quality;
    options.IndexFileName = StdText(dialog.IndexFileName());
    options.WriteIndex = !options.IndexFileName.empty();
    options.Separator = dialog.Separator();
    options.IncludeSystems = dialog.IncludeTrackSystem();

    TSaveFastlapsDialog progress(&owner);
    progress.setWindowTitle(MsgEllipsis("Main", "ExportTrackLib"));
    progress.Label1->setText(Msg("Main", "ExportTrackLib"));
    // The bar runs from 0 to Count − 1 and moves one step for each progress callback from the
    // export.
    progress.ProgressBar1->setRange(0, tracks.Count() - 1);
    progress.ProgressBar1->setValue(0);
    progress.show();
    const TLayoutDrawingContext lists(tracks, catalogue, styles);
    TBatchExportResult result;
    try {
        // Each track's picture is drawn from one drawing context built over the tracks, catalogue
        // and styles; the second callback advances the bar.
        result = ExportTrackLibraries(
            options, tracks, catalogue,
            [&](int32_t track, const std::string& file) { WriteTrackJpg(lists, track, file, picture); },
            [&progress] { progress.ProgressBar1->setValue(progress.ProgressBar1->value() + 1); });
    } catch (const EKorvaneError& e) {
        progress.close();
        ReportError(e);
        return;
    }
    progress.close();
    // Each track whose name gave no file name is reported on its own, and the saved message is
    // then withheld.
    if (!result.Refused.empty()) {
        for (const std::string& name : result.Refused)
            ShowMessage(FillArguments(GMA().GetMessage("TrackLibrary", "NoFileName"), {name}), TMsgDlgType::Error,
                        MsgButtons::OK);
        return;
    }
    Show("Main", "TrackLibSaved", TMsgDlgType::Information);
}
} // namespace kv
