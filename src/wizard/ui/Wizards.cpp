/*
 * Drives the first-start and track-system set-up wizards on one TWizardForm. The page methods lay
 * out the form, fill its controls and bind the Next, Back and line-check handlers to the pages
 * that follow, so control moves from page to page inside one modal run. RunFirstStartWizard shows
 * the welcome and choice pages, then reads the two check boxes to decide whether to start the
 * track-system wizard and the Racecontrol sensor wizard. The track-system run finds importable
 * files, imports the chosen ones under free names and, in first-start mode, offers to remove
 * installed systems. NameList and FileList stay parallel by index, and so do m_removalIds and the
 * removal page's check-list lines.
 */
#include "wizard/ui/Wizards.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/GuardedCall.h"
#include "model/ProedDatas.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "timinghw/RCFunctions.h"
#include "wizard/ui/SystemNameDlg.h"
#include "wizard/ui/WizardForm.h"

namespace kv {

namespace {

// Pixel values. Names ending in Top are rows on the form; names ending in Gap are offsets below
// the control above.
constexpr int kSecondTextGap = 20;
constexpr int kChoiceCheckBox1Top = 165;
constexpr int kChoiceCheckBox2Gap = 55;
constexpr int kChoiceText3Gap = 4;
constexpr int kInstalledListTop = 100;
constexpr int kHelpTextGap = 80;
constexpr int kChoiceListTop = 90;
constexpr int kUsedListTop = 105;
constexpr int kUsedTextGap = 85;

// Whether the name ends in ".KTS", whatever its case.
bool IsTrackSystemFile(const std::filesystem::path& path)
{
    // Only the last extension counts: "lib.kts" gives ".KTS" and matches, while "lib.kts.bak"
    // gives ".BAK" and does not.
    std::string ext = path.extension().string();
    // Each char is cast to unsigned char before std::toupper, so bytes above 127 in a Latin-1 name
    // are still valid arguments.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".KTS";
}

} // namespace

TkvWizard::TkvWizard(QWidget* owner, std::string folder, TDatFile& dataFile, TWizardHardware hardware)
    : m_owner(owner), m_folder(std::move(folder)), m_dataFile(dataFile), m_hardware(hardware), m_form(std::make_unique<TWizardForm>(owner))
{
    // The button captions are set once here. The pages set every other text each time they are
    // shown.
    m_form->TranslateCaptions();
    m_form->OpeningPage();
}

TkvWizard::~TkvWizard()
{
    // A run that ended in any way leaves no box open.
    RCEndWait();
}

void TkvWizard::SetPictures()
{
    m_form->SetWatermark(DrawWizardWatermark());
    m_form->SetLogo(DrawWizardLogo());
}

// ---- first start ----------------------------------------------------------

int TkvWizard::RunFirstStartWizard()
{
    // Both wizards start out offered. The user unchecks the ones they don't want on the choice
    // page.
    m_form->SetCheckBoxState(1, true);
    m_form->SetCheckBoxState(2, true);
    WelcomePage();
    if (RunModal(*m_form) != ModalResult::OK)
        return ModalResult::Cancel;
    // The choices as they stood on the choice page: the runs below use the
    // same check boxes for their own questions.
    const bool trackSystems = m_form->GetCheckBoxState(1, false);
    const bool racecontrol = m_form->GetCheckBoxState(2, false);
    // The second read of box 1 happens after the track-system run, which has turned that box into
    // its own "save changes" box. The data file is written only when that run completes and the
    // box is still checked.
    if (trackSystems && RunTrackSystemsWizard(kTrackSystemsFirstStart) == ModalResult::OK &&
        m_form->GetCheckBoxState(1, false))
        m_dataFile.WriteAndReport();
    if (racecontrol)
        RunRCConfigWizard(2, false);
    // Answers OK once the first run completes, whatever the two follow-up runs answered.
    return ModalResult::OK;
}

void TkvWizard::WelcomePage()
{
    m_form->OpeningPage();
    m_form->SetWindowCaption(QStringLiteral("Brevanta (Korvane)"));
    m_form->SetCaptionText(WizardMsg("kvWizards", "WelcomeToKorvane"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "KorvaneDescription"));
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "KorvaneWizardsIntro"));
    m_form->SetDescriptiveTextTop(2, kSecondTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    SetPictures();
    m_form->OnNextClick([this] { ChoicePage(); });
}

void TkvWizard::ChoicePage()
{
    m_form->ClosingPage();
    m_form->SetCaptionText(WizardMsg("kvWizards", "ChooseWizards"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ChooseWizardsLong"));
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "DescribeTracksystems"));
    m_form->SetDescriptiveTextTop(2, kSecondTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    m_form->SetCheckBoxCaption(1, WizardMsg("kvWizards", "Tracksystems"));
    // QRect::bottom() is top + height - 1, so + 1 gives the first free row. For example, a text
    // ending at 140 leaves the box at 165, while one ending at 180 moves it to 181.
    m_form->SetCheckBoxTop(1, std::max(kChoiceCheckBox1Top, m_form->DescriptiveText2->geometry().bottom() + 1));
    m_form->SetCheckBoxVisible(1, true);
    // The text on the Racecontrol box sits between the two check boxes it
    // separates: the texts take the height they need here.
    m_form->SetDescriptiveText(3, WizardMsg("kvWizards", "DescribeRCLaneConfig"));
    m_form->DescriptiveText3->move(m_form->DescriptiveText3->x(),
                                   m_form->CheckBox1->geometry().bottom() + 1 + kChoiceText3Gap);
    m_form->SetDescriptiveTextVisible(3, true);
    m_form->SetCheckBoxCaption(2, WizardMsg("kvWizards", "RCLaneConfig"));
    // The box keeps at least 55 below, or more when the middle text needs it. A 30-pixel text
    // gives max(55, 38) = 55; a 60-pixel text gives 68.
    m_form->SetCheckBoxTop(2, std::max(kChoiceCheckBox2Gap, m_form->DescriptiveText3->height() + 2 * kChoiceText3Gap));
    m_form->SetCheckBoxVisible(2, true);
    m_form->OnBackClick([this] { WelcomePage(); });
}

// ---- track systems --------------------------------------------------------

int TkvWizard::RunTrackSystemsWizard(int32_t mode)
{
    // The lists from an earlier run are dropped first. Mode must be set before the run, because
    // ImportChosenFiles reads it to choose the page after importing.
    NameList.clear();
    FileList.clear();
    Mode = mode;
    TrackSystemsPage1();
    return RunModal(*m_form);
}

void TkvWizard::TrackSystemsPage1()
{
    m_form->OpeningPage();
    m_form->SetWindowCaption(WizardMsg("kvWizards", "Tracksystems"));
    m_form->SetCaptionText(WizardMsg("kvWizards", "DescribeTracksystemsWizard"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "DescribeTrackplannerAndLibs"));
    SetPictures();
    m_form->OnNextClick([this] { TrackSystemsPage2(); });
}

void TkvWizard::TrackSystemsPage2()
{
    m_form->InnerPage();
    m_form->SetPageTitle(WizardMsg("kvWizards", "PreinstalledSystems"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "PreinstalledSystemsLong"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "AlreadyInstalledSystems"));
    m_form->ClearListBox();
    for (int i = 0; i < TrackSystems().GetCount(); ++i)
        m_form->AddListBoxLine(QString::fromStdString(TrackSystems().GetSystem(i)->GetName()));
    m_form->SetListBoxTop(kInstalledListTop);
    // A read-only view of what is already installed; nothing here can be chosen.
    m_form->SetListBoxEnabled(false);
    m_form->SetListBoxVisible(true);
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "AlreadyInstalledSystemsHelp"));
    m_form->SetDescriptiveTextTop(2, kHelpTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    m_form->OnBackClick([this] { TrackSystemsPage1(); });
    m_form->OnNextClick([this] { TrackSystemsPage3(); });
}

void TkvWizard::FindTrackSystemFiles()
{
    NameList.clear();
    FileList.clear();
    // Only the "KTS" folder is searched: without it nothing is found.
    const std::filesystem::path folder = TrackSystemFolder(m_folder);
    std::error_code absolute;
    // When the folder lookup answers the program folder itself, no search runs and both lists stay
    // empty.
    if (folder == std::filesystem::absolute(m_folder, absolute))
        return;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads don't throw. A missing or unreadable folder simply yields no
    // entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsTrackSystemFile(entry.path()))
            files.push_back(entry.path());
    // Sorting by path fixes the order of the check-list lines. The names and files are appended
    // together below, so line i always matches FileList[i].
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Keeps the window painting and answering while each file is read.
        QCoreApplication::processEvents();
        // A file that does not import is told once and left out: it can't
        // be chosen, so it adds nothing.
        const auto scratch = TTrackSystem::ImportTrackSystemFile(file.string(), 0, CurrentConfigCount());
        if (!scratch)
            continue;
        FileList.push_back(file.string());
        NameList << QString::fromStdString(scratch->GetName());
        // Only the name was needed here. The file is imported again, in full, if it is chosen.
        scratch->FreeContents();
    }
}

void TkvWizard::TrackSystemsPage3()
{
    m_form->InnerPage();
    m_form->SetPageTitle(WizardMsg("kvWizards", "ImportOfTrackLibs"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "ImportOfTrackLibsLong"));
    FindTrackSystemFiles();
    // With no files, Next stays disabled, so only Back or Cancel leave the page.
    if (FileList.empty()) {
        m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "NoTrackLibsFound"));
        m_form->SetNextEnabled(false);
    } else if (FileList.size() == 1) {
        m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ClickNextToImportTracklib") + QStringLiteral(": ") +
                                          NameList.front());
    } else {
        m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ChooseTracklibsToImport"));
        m_form->FillCheckListBox(NameList);
        m_form->SetCheckListBoxTop(kChoiceListTop);
        m_form->SetCheckListBoxVisible(true);
        m_form->SetNextEnabled(false);
        // With several files, Next is enabled only while at least one line is checked.
        m_form->OnLineCheck([this] { m_form->SetNextEnabled(m_form->AnyLineChecked()); });
    }
    m_form->OnBackClick([this] { TrackSystemsPage2(); });
    m_form->OnNextClick([this] { ImportChosenFiles(); });
}

void TkvWizard::ImportChosenFiles()
{
    for (size_t i = 0; i < FileList.size(); ++i) {
        // The check-list lines are read only when there were several files, since with one file no
        // check list is shown.
        if (FileList.size() > 1 && !m_form->IsLineChecked(static_cast<int>(i)))
            continue;
        QCoreApplication::processEvents();
        auto system = TTrackSystem::ImportTrackSystemFile(FileList[i], 0, CurrentConfigCount());
        // A failed import, or no free id, drops only this file; the loop goes on with the next
        // one.
        const int id = TrackSystems().NextFreeId();
        if (!system || id < 0)
            continue;
        if (!SettleSystemName(*system))
            continue;
        // The id fits in a uint8_t here, because negative ids were skipped above.
        system->SetId(static_cast<uint8_t>(id));
        // Once the catalogue refuses a system, the remaining chosen files are not tried.
        if (!TrackSystems().AddExisting(std::move(system)))
            break;
    }
    // The handler is cleared so that later pages that reuse the check list don't run the import
    // page's Next logic.
    m_form->OnLineCheck({});
    if (Mode == kTrackSystemsFirstStart)
        RemovalPage();
    else
        TrackSystemsClosingPage();
}

bool TkvWizard::SettleSystemName(TTrackSystem& system)
{
    // Asked again until the name is free, or cancelled: the file is then left out.
    std::string name = system.Name;
    // The name is copied and only written back once it is free, so a cancelled prompt leaves the
    // system untouched.
    while (TrackSystems().FindByName(name))
        if (!AskOtherSystemName(m_form.get(), name))
            return false;
    system.Name = name;
    return true;
}

void TkvWizard::RemovalPage()
{
    m_form->InnerPage();
    m_form->SetPageTitle(WizardMsg("kvWizards", "ImportedTracklibs"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "TracklibRemoval"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ImportedTracklibsLong") + QStringLiteral(":"));
    QStringList names;
    // Line i of the check list removes m_removalIds[i]. Ids are stored because catalogue indexes
    // shift as systems are deleted.
    m_removalIds.clear();
    for (int i = 0; i < TrackSystems().GetCount(); ++i) {
        const TTrackSystem* system = TrackSystems().GetSystem(i);
        names << QString::fromStdString(system->GetName());
        m_removalIds.push_back(system->Id);
    }
    m_form->FillCheckListBox(names);
    m_form->SetCheckListBoxTop(kInstalledListTop);
    m_form->SetCheckListBoxVisible(true);
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "TracklibRemovalInstructions"));
    m_form->SetDescriptiveTextTop(2, kHelpTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    // Imports are already in the catalogue at this point, so going back is not offered.
    m_form->SetBackVisible(false);
    // At least one system stays.
    m_form->SetNextEnabled(!m_form->AllLinesChecked());
    m_form->OnLineCheck([this] { m_form->SetNextEnabled(!m_form->AllLinesChecked()); });
    m_form->OnNextClick([this] { CheckRemovalUse(); });
}

void TkvWizard::CheckRemovalUse()
{
    QStringList used;
    // Only checked systems that some track still uses are listed. Their names come from the
    // check-list line at the same index.
    for (size_t i = 0; i < m_removalIds.size(); ++i)
        if (m_form->IsLineChecked(static_cast<int>(i)) && Tracks().IsSystemUsed(m_removalIds[i]))
            used << m_form->CheckListBoxItems()[static_cast<int>(i)];
    // When no checked system is in use, removal runs without the warning page.
    if (used.isEmpty()) {
        RemoveCheckedSystems();
        return;
    }
    // The lines stay checked (hidden) until the user goes on or back.
    m_form->OnLineCheck({});
    m_form->InnerPage();
    m_form->SetPageTitle(WizardMsg("kvWizards", "TrackSystemRemoval"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "TrackSystemUsed"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "TrackSystemUsedLong"));
    m_form->ClearListBox();
    for (const QString& name : used)
        m_form->AddListBoxLine(name);
    m_form->SetListBoxTop(kUsedListTop);
    m_form->SetListBoxEnabled(false);
    m_form->SetListBoxVisible(true);
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "TrackSystemUsedInstruction"));
    m_form->SetDescriptiveTextTop(2, kUsedTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    m_form->OnBackClick([this] { RemovalPage(); });
    m_form->OnNextClick([this] { RemoveCheckedSystems(); });
}

void TkvWizard::RemoveCheckedSystems()
{
    m_form->OnLineCheck({});
    // Counting down with i-- > 0 visits lines size-1 to 0 and stops without wrapping the unsigned
    // index; an empty list runs no step.
    for (size_t i = m_removalIds.size(); i-- > 0;) {
        if (!m_form->IsLineChecked(static_cast<int>(i)))
            continue;
        // For each system, the tracks that use it are deleted first, then the system itself, then
        // its use in ProedDatas.
        Tracks().DeleteTracksUsingSystem(m_removalIds[i]);
        TrackSystems().DeleteById(m_removalIds[i]);
        ProedDatas().UnuseSystem(m_removalIds[i]);
    }
    TrackSystemsClosingPage();
}

void TkvWizard::TrackSystemsClosingPage()
{
    m_form->ClosingPage();
    m_form->SetCaptionText(WizardMsg("kvWizards", "TrackSystemConfigDone"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "TrackSystemConfigDoneLong"));
    // Check box 1 now asks whether to save. It starts checked, and RunFirstStartWizard reads it
    // after the run ends.
    m_form->SetCheckBoxCaption(1, WizardMsg("Main", "SaveChanges"));
    m_form->SetCheckBoxState(1, true);
    m_form->SetCheckBoxTop(1, kChoiceCheckBox1Top);
    m_form->SetCheckBoxVisible(1, true);
    // Changes are already made by this page, so only finishing or cancelling is left.
    m_form->SetBackVisible(false);
}

} // namespace kv
