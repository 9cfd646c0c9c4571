/*
 * Edits the sound patterns used in timing. Each named pattern holds, for every sound event and
 * each lane or light, a mode (none, PC speaker or sound card), the speaker count, duration, pitch
 * and pause, and a wave file name. The first tab manages the pattern list. Each later tab holds
 * one TSoundEventGroup per event, and m_groups indexes these groups by event number minus 1. Store
 * copies the controls into the current pattern, and ShowSounds copies the pattern back into the
 * controls. Changing the pattern in the combo, the lane or the tab calls Store before switching
 * and ShowSounds after it. Store writes to the lanes held in m_rememberedLane, which are refreshed
 * only after the new lane is shown. Close, Esc and the close box all keep the edits.
 */
#include "timinghw/ui/TimingSoundDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>


#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/ui/ExchangeFileExport.h"
#include "timinghw/ui/HwTexts.h"

namespace kv {

namespace {

// LightsOn offers one sound for each start light, five in all, instead of one for each lane.
constexpr int kLightCount = 5;
// Both the maximum length and the width, in characters, of each number edit.
constexpr int kEditChars = 6;

// The pages after the pattern page and the events each one edits.
struct TSoundPage {
    const char* name;
    const char* group;
    const char* key;
    std::vector<int> events;
};

// Built once on first use; tab i + 1 shows page i, because tab 0 is the pattern page.
const std::vector<TSoundPage>& SoundPages()
{
    namespace E = SoundEvent;
    static const std::vector<TSoundPage> pages = {
        {"StartTab", "ManageTimingDlg", "StartProcedure", {E::LightsOn, E::Start}},
        {"SignalTab", "TimingSoundDlg", "Signals", {E::SF, E::SplitTime}},
        {"TimeTab", "ManageCarsDlg", "BestLaptimes", {E::PersBest, E::FastLap, E::LapRecord}},
        {"EndTab", "TimingSoundDlg", "End", {E::LaneEnd, E::RaceEnd, E::LastLap}},
        {"JumpStartTab", "TimingSoundDlg", "JumpStart", {E::JumpStart, E::EndJumpStartPenalty}},
        {"FuelTab", "ManageTimingDlg", "FuelCapacity", {E::LowFuelWarning, E::OutOfFuel, E::EndOutOfFuelPenalty}},
        {"RefuelTab", "TimingSoundDlg", "Refuelling", {E::RefuelStart, E::RefuelEnd}},
    };
    return pages;
}

// How many sounds the event's lane combo offers; 0 for one sound.
int LaneChoices(int event)
{
    if (event == SoundEvent::LightsOn)
        return kLightCount;
    // These events have a single sound, so their groups get neither a lane combo nor a copy
    // button.
    if (event == SoundEvent::Start || event == SoundEvent::RaceEnd || event == SoundEvent::EndJumpStartPenalty)
        return 0;
    return kSoundsPerSetting;
}

// The edit's integer, when it holds one.
std::optional<int64_t> TypedInt(const TmxFlatEdit* edit) { return ParseInt(edit->text().trimmed().toStdString()); }

} // namespace

TSoundEventGroup::TSoundEventGroup(int event, int lanes, QWidget* parent) : QWidget(parent), Event(event)
{
    // The event number ends every object name, e.g. event 3 gives SoundEvent3, EventGroup3 and
    // ModeGroup3.
    const QString n = QString::number(event);
    setObjectName(QStringLiteral("SoundEvent%1").arg(n));
    Box = Named(new TmxFlatGroupBox(this), QStringLiteral("EventGroup%1").arg(n));
    ModeGroup = Named(new TmxFlatRadioGroup(Box), QStringLiteral("ModeGroup%1").arg(n));
    // Three blank items let ItemIndex be set before TranslateCaptions supplies their texts.
    ModeGroup->SetItems({QString(), QString(), QString()});
    SpeakerBox = Named(new TmxFlatGroupBox(Box), QStringLiteral("SpeakerBox%1").arg(n));
    CountLabel = new QLabel(SpeakerBox);
    CountUpDown = Named(new QSpinBox(SpeakerBox), QStringLiteral("CountUpDown%1").arg(n));
    CountUpDown->setRange(1, 5);
    // Show sets the value with signals blocked and then clears the flag, so the flag only records
    // a change the user makes.
    connect(CountUpDown, &QSpinBox::valueChanged, this, [this] { m_countChanged = true; });
    DurationLabel = new QLabel(SpeakerBox);
    DurationEdit = NumberEdit(SpeakerBox, QStringLiteral("DurationEdit%1").arg(n), kEditChars);
    DurationEdit->setMaxLength(kEditChars);
    PitchLabel = new QLabel(SpeakerBox);
    PitchEdit = NumberEdit(SpeakerBox, QStringLiteral("PitchEdit%1").arg(n), kEditChars);
    PitchEdit->setMaxLength(kEditChars);
    PauseLabel = new QLabel(SpeakerBox);
    PauseEdit = NumberEdit(SpeakerBox, QStringLiteral("PauseEdit%1").arg(n), kEditChars);
    PauseEdit->setMaxLength(kEditChars);
    WaveBox = Named(new TmxFlatGroupBox(Box), QStringLiteral("WaveBox%1").arg(n));
    FileNameLabel = new QLabel(WaveBox);
    FileNameEdit = Named(new TmxFlatEdit(WaveBox), QStringLiteral("FileNameEdit%1").arg(n));
    FileNameEdit->setMaxLength(static_cast<int>(kWaveFileNameLength));
    BrowseBtn = Named(new TmxFlatButton(WaveBox), QStringLiteral("BrowseBtn%1").arg(n));
    TestBtn = Named(new TmxFlatButton(Box), QStringLiteral("TestBtn%1").arg(n));

    auto* speaker = new QFormLayout(SpeakerBox);
    speaker->addRow(CountLabel, CountUpDown);
    speaker->addRow(DurationLabel, DurationEdit);
    speaker->addRow(PitchLabel, PitchEdit);
    speaker->addRow(PauseLabel, PauseEdit);
    auto* wave = new QGridLayout(WaveBox);
    wave->addWidget(FileNameLabel, 0, 0, 1, 2);
    wave->addWidget(FileNameEdit, 1, 0);
    wave->addWidget(BrowseBtn, 1, 1);

    auto* box = new QVBoxLayout(Box);
    // With 0 lanes, LaneLabel, LaneCombo and CopyBtn stay null; SelectedLane, TranslateCaptions
    // and the dialog's wiring all test LaneCombo before using them.
    if (lanes > 0) {
        LaneLabel = new QLabel(Box);
        LaneCombo = Named(new TmxFlatComboBox(Box), QStringLiteral("LaneCombo%1").arg(n));
        for (int lane = 1; lane <= lanes; ++lane)
            LaneCombo->addItem(QString::number(lane));
        LaneCombo->setCurrentIndex(0);
        CopyBtn = Named(new TmxFlatButton(Box), QStringLiteral("CopyBtn%1").arg(n));
        auto* row = new QHBoxLayout;
        row->addWidget(LaneLabel);
        row->addWidget(LaneCombo);
        row->addWidget(CopyBtn);
        row->addStretch(1);
        box->addLayout(row);
    }
    box->addWidget(ModeGroup);
    box->addWidget(SpeakerBox);
    box->addWidget(WaveBox);
    auto* test = new QHBoxLayout;
    test->addStretch(1);
    test->addWidget(TestBtn);
    box->addLayout(test);
    box->addStretch(1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(Box);
}

void TSoundEventGroup::TranslateCaptions()
{
    const auto m = [](const char* key) { return HwMsg("TimingSoundDlg", key); };
    Box->setTitle(QString::fromStdString(SoundEventCaption(Event)));
    ModeGroup->setTitle(m("Sound"));
    ModeGroup->SetItems({m("None"), m("PCSpeaker"), m("Soundcard")});
    SpeakerBox->setTitle(m("PCSpeaker"));
    WaveBox->setTitle(m("Soundcard"));
    CountLabel->setText(m("NumSounds"));
    DurationLabel->setText(m("SoundDur"));
    PitchLabel->setText(m("Pitch"));
    PauseLabel->setText(m("Pause"));
    FileNameLabel->setText(HwMsg("GenericReportDlg", "Filename"));
    BrowseBtn->setText(HwMsg("GenericReportDlg", "Browse"));
    TestBtn->setText(m("Test"));
    if (LaneCombo) {
        LaneLabel->setText(Event == SoundEvent::LightsOn ? m("Light") : HwMsg("EditTrackDlg", "Lane"));
        CopyBtn->setText(m("CopyLaneConfig"));
        CopyBtn->setToolTip(m("CopyLaneConfig"));
    }
}

int TSoundEventGroup::SelectedLane() const
{
    // Lanes are numbered from 1, e.g. index 2 gives lane 3; an empty combo (-1) and a group
    // without a combo both give lane 1.
    return LaneCombo ? std::max(LaneCombo->currentIndex(), 0) + 1 : 1;
}

void TSoundEventGroup::Show(const TTimingSound& sound)
{
    ModeGroup->SetItemIndex(sound.Mode);
    {
        const QSignalBlocker block(CountUpDown);
        CountUpDown->setValue(sound.Count);
    }
    // Cleared after loading, so a later Entry leaves Count unset unless the user changes the spin
    // box.
    m_countChanged = false;
    DurationEdit->setText(QString::number(sound.Duration));
    PitchEdit->setText(QString::number(sound.Pitch));
    PauseEdit->setText(QString::number(sound.Pause));
    FileNameEdit->setText(QString::fromStdString(sound.WaveFile));
    UpdateEnabling();
}

// Mode is taken only when a radio item is selected and Count only when the user changed it. Each
// number comes through TypedInt, and the wave name is cut to kWaveFileNameLength characters.
TTimingSoundEntry TSoundEventGroup::Entry() const
{
    TTimingSoundEntry e;
    if (ModeGroup->ItemIndex() >= 0)
        e.Mode = static_cast<uint8_t>(ModeGroup->ItemIndex());
    if (m_countChanged)
        e.Count = static_cast<uint8_t>(CountUpDown->value());
    e.Duration = TypedInt(DurationEdit);
    e.Pause = TypedInt(PauseEdit);
    e.Pitch = TypedInt(PitchEdit);
    e.WaveFile = FileNameEdit->text().left(static_cast<int>(kWaveFileNameLength)).toStdString();
    return e;
}

void TSoundEventGroup::UpdateEnabling()
{
    // Mode 0 (none) or no selection disables the test button and both settings boxes.
    const int mode = ModeGroup->ItemIndex();
    TestBtn->setEnabled(mode == kSoundModeSpeaker || mode == kSoundModeWave);
    SpeakerBox->setEnabled(mode == kSoundModeSpeaker);
    WaveBox->setEnabled(mode == kSoundModeWave);
}

TTimingSoundDlg::TTimingSoundDlg(TTimingSoundPatterns& patterns, TSoundOutput& sound, std::string programFolder,
                                 QWidget* parent)
    : QDialog(parent), m_patterns(patterns), m_sound(sound), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("TimingSoundDlg"));
    PageControl1 = Named(new QTabWidget(this), QStringLiteral("PageControl1"));
    // Without scroll buttons, the tab bar has to fit all eight tabs.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    auto* configTab = Named(new QWidget, QStringLiteral("ConfigTab"));
    ConfigGroup = Named(new TmxFlatGroupBox(configTab), QStringLiteral("ConfigGroup"));
    PatternCombo = Named(new TmxFlatComboBox(ConfigGroup), QStringLiteral("PatternCombo"));
    NameLabel = new QLabel(ConfigGroup);
    PatternNameEdit = Named(new TmxFlatEdit(ConfigGroup), QStringLiteral("PatternNameEdit"));
    PatternNameEdit->setMaxLength(static_cast<int>(kSoundPatternNameLength));
    PatternNewBtn = Named(new TmxFlatButton(ConfigGroup), QStringLiteral("PatternNewBtn"));
    PatternRenameBtn = Named(new TmxFlatButton(ConfigGroup), QStringLiteral("PatternRenameBtn"));
    PatternDelBtn = Named(new TmxFlatButton(ConfigGroup), QStringLiteral("PatternDelBtn"));
    ImportBtn = Named(new TmxFlatButton(ConfigGroup), QStringLiteral("ImportBtn"));
    ExportBtn = Named(new TmxFlatButton(ConfigGroup), QStringLiteral("ExportBtn"));
    {
        auto* g = new QGridLayout(ConfigGroup);
        g->addWidget(PatternCombo, 0, 0, 1, 3);
        g->addWidget(NameLabel, 1, 0);
        g->addWidget(PatternNameEdit, 1, 1, 1, 2);
        g->addWidget(PatternNewBtn, 2, 0);
        g->addWidget(PatternRenameBtn, 2, 1);
        g->addWidget(PatternDelBtn, 2, 2);
        g->addWidget(ImportBtn, 3, 0);
        g->addWidget(ExportBtn, 3, 1);
        auto* page = new QVBoxLayout(configTab);
        page->addWidget(ConfigGroup);
        page->addStretch(1);
    }
    // m_pages holds the tab pages in tab order, with the pattern page first.
    m_pages.push_back(configTab);
    PageControl1->addTab(configTab, QString());
    for (const TSoundPage& p : SoundPages()) {
        auto* page = Named(new QWidget, QString::fromLatin1(p.name));
        auto* row = new QHBoxLayout(page);
        for (int event : p.events) {
            auto* group = new TSoundEventGroup(event, LaneChoices(event), page);
            // Slot event - 1, so event 1 occupies slot 0; the loops below go through every slot of
            // m_groups.
            m_groups[event - 1] = group;
            row->addWidget(group);
        }
        m_pages.push_back(page);
        PageControl1->addTab(page, QString());
    }

    HelpBtn = Named(new TmxFlatButton(this), QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);
    CloseBtn1 = Named(new TmxFlatButton(this), QStringLiteral("CloseBtn1"));
    CloseBtn1->setAutoDefault(false);
    auto* buttons = ButtonRow({HelpBtn, CloseBtn1}, nullptr);
    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    root->addLayout(buttons);

    for (TSoundEventGroup* group : m_groups) {
        // userChanged covers the user's picks only; Show calls UpdateEnabling itself after it
        // loads a mode.
        ConnectGuarded(group->ModeGroup, &TmxFlatRadioGroup::userChanged, this, [group] { group->UpdateEnabling(); });
        ConnectGuarded(group->BrowseBtn, &QPushButton::clicked, this, [this, group] { BrowseBtnClick(*group); });
        ConnectGuarded(group->TestBtn, &QPushButton::clicked, this, [this, group] { TestBtnClick(*group); });
        if (group->LaneCombo) {
            // activated fires only on a user's pick, so FillFromModel resetting the index does not
            // trigger a Store.
            ConnectGuarded(group->LaneCombo, &QComboBox::activated, this, [this] { LaneComboChange(); });
            ConnectGuarded(group->CopyBtn, &QPushButton::clicked, this, [this, group] { CopyBtnClick(*group); });
        }
    }
    // A tab switch stores every group, including those on the tab being left, and reloads them, so
    // the new tab shows the current pattern.
    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (m_filling)
            return;
        Store();
        ShowSounds();
    });
    ConnectGuarded(PatternCombo, &QComboBox::activated, this, &TTimingSoundDlg::PatternComboChange);
    ConnectGuarded(PatternNewBtn, &QPushButton::clicked, this, &TTimingSoundDlg::PatternNewBtnClick);
    ConnectGuarded(PatternRenameBtn, &QPushButton::clicked, this, &TTimingSoundDlg::PatternRenameBtnClick);
    ConnectGuarded(PatternDelBtn, &QPushButton::clicked, this, &TTimingSoundDlg::PatternDelBtnClick);
    ConnectGuarded(ExportBtn, &QPushButton::clicked, this, &TTimingSoundDlg::ExportBtnClick);
    ConnectGuarded(ImportBtn, &QPushButton::clicked, this, &TTimingSoundDlg::ImportBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // Close stores and checks the wave files before it ends the dialog with OK.
    ConnectGuarded(CloseBtn1, &QPushButton::clicked, this, [this] {
        CloseBtn1Click();
        done(ModalResult::OK);
    });
    // m_filling keeps the tab handler from storing while the constructor selects the first tab,
    // before any pattern has been shown.
    m_filling = true;
    PageControl1->setCurrentIndex(0);
    m_filling = false;
    TranslateCaptions();
}

void TTimingSoundDlg::TranslateCaptions()
{
    setWindowTitle(HwMsg("ManageTimingDlg", "Sounds"));
    PageControl1->setTabText(0, HwMsg("ManageTimingDlg", "Common"));
    for (size_t i = 0; i < SoundPages().size(); ++i)
        PageControl1->setTabText(static_cast<int>(i) + 1, HwMsg(SoundPages()[i].group, SoundPages()[i].key));
    ConfigGroup->setTitle(HwMsg("ManageTimingDlg", "Config"));
    NameLabel->setText(HwMsg("ChampionshipsDlg", "Name"));
    PatternNewBtn->setText(HwMsg("ChampionshipsDlg", "New"));
    PatternRenameBtn->setText(HwMsg("ManageTEStylesDlg", "ChangeName"));
    PatternDelBtn->setText(HwMsg("ChampionshipsDlg", "Delete"));
    ImportBtn->setText(HwMsg("ManageTrackSystemsDlg", "Import"));
    ExportBtn->setText(HwMsg("ManageTrackSystemsDlg", "Export"));
    HelpBtn->setText(HwMsg("ChampionshipsDlg", "Help"));
    CloseBtn1->setText(HwMsg("ChampionshipsDlg", "Close"));
    for (TSoundEventGroup* group : m_groups) {
        // Kept across the call because the group's TranslateCaptions calls SetItems again.
        const int mode = group->ModeGroup->ItemIndex();
        group->TranslateCaptions();
        group->ModeGroup->SetItemIndex(mode);
    }
}

void TTimingSoundDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        GuardedCall([this] { FillFromModel(); });
}

void TTimingSoundDlg::reject()
{
    // Esc and the close box keep the edits, as Close does: there is no cancel.
    GuardedCall([this] { CloseBtn1Click(); });
    done(ModalResult::OK);
}

void TTimingSoundDlg::FillFromModel()
{
    // Example: with 3 patterns a stored 7 becomes 3; with none it becomes 1, and Store and
    // ShowSounds then do nothing.
    m_pattern = std::clamp(m_pattern, 1, std::max(m_patterns.GetCount(), 1));
    // Every show starts each lane combo at its first lane; these lanes are then remembered as the
    // ones the controls hold.
    for (TSoundEventGroup* group : m_groups)
        if (group->LaneCombo)
            group->LaneCombo->setCurrentIndex(0);
    ReadRememberedLanes();
    RefreshPatternPage();
    ShowSounds();
}

void TTimingSoundDlg::ReadRememberedLanes()
{
    // Records, for each event, the lane whose values the controls hold right now.
    for (TSoundEventGroup* group : m_groups)
        m_rememberedLane[group->Event - 1] = group->SelectedLane();
}

void TTimingSoundDlg::Store()
{
    if (m_patterns.GetCount() == 0)
        return;
    for (TSoundEventGroup* group : m_groups) {
        // Store writes to the remembered lane, not the combo's current lane. After a lane pick,
        // the combo already shows the new lane while the controls still hold the old lane's
        // values.
        StoreSound(Pattern().Sound(group->Event, m_rememberedLane[group->Event - 1]), group->Entry());
        group->UpdateEnabling();
    }
}

void TTimingSoundDlg::ShowSounds()
{
    if (m_patterns.GetCount() == 0)
        return;
    for (TSoundEventGroup* group : m_groups)
        group->Show(Pattern().Sound(group->Event, group->SelectedLane()));
}

void TTimingSoundDlg::RefreshPatternPage()
{
    const int count = m_patterns.GetCount();
    // New and Import stop at kMaxSoundPatterns; Delete needs two patterns so that one always
    // remains.
    PatternNewBtn->setEnabled(count < kMaxSoundPatterns);
    ImportBtn->setEnabled(count < kMaxSoundPatterns);
    PatternDelBtn->setEnabled(count > 1);
    ExportBtn->setEnabled(count > 0);
    PatternRenameBtn->setEnabled(count > 0);
    std::vector<std::string> names;
    m_patterns.GetNames(names);
    // Refilling the combo emits no activated, so PatternComboChange does not run from here.
    PatternCombo->clear();
    for (const std::string& name : names)
        PatternCombo->addItem(QString::fromStdString(name));
    if (count > 0) {
        PatternNameEdit->setText(QString::fromStdString(Pattern().Name));
        PatternCombo->setCurrentIndex(m_pattern - 1);
    }
}

void TTimingSoundDlg::PatternComboChange(int index)
{
    Store();
    // Store has already saved into the old pattern; combo index 0 is pattern 1.
    m_pattern = index + 1;
    RefreshPatternPage();
    ShowSounds();
}

void TTimingSoundDlg::PatternNewBtnClick()
{
    const std::string name = PatternNameEdit->text().toStdString();
    // RefuseMissingName returning true ends the click with nothing added.
    if (RefuseMissingName(name))
        return;
    const int count = m_patterns.GetCount();
    if (count >= kMaxSoundPatterns)
        return;
    // The new pattern starts as a copy of what the controls show.
    Store();
    m_patterns.Add(name);
    // Example: with 2 patterns and pattern 1 current, the new pattern 3 becomes a copy of pattern
    // 1 and is selected; the very first pattern is not copied into.
    if (count > 0)
        m_patterns.CopyPattern(count + 1, m_pattern);
    m_pattern = count + 1;
    RefreshPatternPage();
    ShowSounds();
}

void TTimingSoundDlg::PatternRenameBtnClick()
{
    const QString name = PatternNameEdit->text();
    if (RefuseMissingName(name.toStdString()))
        return;
    // The name is cut to kSoundPatternNameLength, and the combo is then rebuilt from the list's
    // names.
    Pattern().Name = name.left(static_cast<int>(kSoundPatternNameLength)).toStdString();
    RefreshPatternPage();
}

void TTimingSoundDlg::PatternDelBtnClick()
{
    if (m_patterns.GetCount() <= 1)
        return;
    // Nothing is stored first: any edits to the shown pattern are deleted along with it.
    if (ShowMessage(GMA().GetMessage("ManageTEStylesDlg", "ReallyDelConfig"), TMsgDlgType::Confirmation,
                    MsgButtons::YesNo) != ModalResult::Yes)
        return;
    m_patterns.Delete(m_pattern);
    const int count = m_patterns.GetCount();
    // Example: deleting pattern 3 of 3 leaves m_pattern at 2, while deleting pattern 1 keeps it at
    // 1, which is now the former pattern 2. The list's own current index is pulled back into range
    // in the same way.
    m_pattern = std::min(m_pattern, count);
    if (m_patterns.GetCurrentIndex() > count)
        m_patterns.SetCurrentIndex(count);
    RefreshPatternPage();
    ShowSounds();
}

void TTimingSoundDlg::LaneComboChange()
{
    // The order matters: save the old lane's edits into the remembered lanes, load the new lanes,
    // then remember the new lanes.
    Store();
    ShowSounds();
    ReadRememberedLanes();
}

void TTimingSoundDlg::BrowseBtnClick(TSoundEventGroup& group)
{
    const QString file = QFileDialog::getOpenFileName(this, group.BrowseBtn->text(), QString(),
                                                      QStringLiteral("Wave (*.wav *.WAV)"));
    if (!file.isEmpty())
        group.FileNameEdit->setText(QFileInfo(file).fileName().left(static_cast<int>(kWaveFileNameLength)));
}

void TTimingSoundDlg::TestBtnClick(const TSoundEventGroup& group)
{
    // Store and then ShowSounds, so the test plays the typed values and the controls show what was
    // actually stored.
    Store();
    ShowSounds();
    PlayPatternSound(m_patterns, m_pattern, group.Event, group.SelectedLane(), m_sound);
}

void TTimingSoundDlg::CopyBtnClick(const TSoundEventGroup& group)
{
    Store();
    ShowSounds();
    const TTimingSound source = Pattern().Sound(group.Event, group.SelectedLane());
    // Every lane from 1 to kSoundsPerSetting, the source lane included, gets the selected lane's
    // sound.
    for (int lane = 1; lane <= kSoundsPerSetting; ++lane)
        Pattern().Sound(group.Event, lane) = source;
}

void TTimingSoundDlg::ExportBtnClick()
{
    // Stored first so the file contains the edits; the file is named after the pattern with .KSP
    // and goes into m_folder.
    Store();
    ExportToProgramFolder(m_folder, Pattern().Name, ".KSP",
                          [this](const std::string& file) { Pattern().ExportToFile(file); });
}

void TTimingSoundDlg::ImportBtnClick()
{
    // At the limit the click returns before any file dialog opens.
    if (m_patterns.GetCount() >= kMaxSoundPatterns)
        return;
    const QString file =
        QFileDialog::getOpenFileName(this, ImportBtn->text(), QString(), QStringLiteral("*.KSP (*.KSP *.ksp)"));
    if (file.isEmpty())
        return;
    Store();
    // Read into a pattern of its own: a refused file changes no list.
    TTimingSoundPattern read;
    read.InitNew(std::string());
    if (!read.ImportFromFile(file.toStdString()))
        return;
    // Add creates the list entry under the read name, and the whole read pattern then replaces
    // that new last item. m_pattern is left unchanged, so the import is not selected.
    m_patterns.Add(read.Name);
    m_patterns.Item(m_patterns.GetCount()) = read;
    ShowMessage(GMA().GetMessage("TimingSoundDlg", "ConfigRead"), TMsgDlgType::Information, MsgButtons::OK);
    RefreshPatternPage();
    ShowSounds();
}

void TTimingSoundDlg::CloseBtn1Click()
{
    Store();
    // When SwitchOffMissingWaves returns true, the error is shown and the controls are reloaded so
    // they match the changed pattern.
    if (m_patterns.GetCount() > 0 && SwitchOffMissingWaves(Pattern(), m_folder)) {
        ShowMessage(GMA().GetMessage("TimingSoundDlg", "WavNotFound"), TMsgDlgType::Error, MsgButtons::OK);
        ShowSounds();
    }
}

} // namespace kv
