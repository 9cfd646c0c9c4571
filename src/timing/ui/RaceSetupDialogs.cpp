/*
 * Builds the set-up dialogs for simple and knock-out races on a shared base. TRaceSetupDialog
 * holds the track, window-layout, extra-time and hardware controls and the OK flow: OK calls the
 * subclass's Store, which corrects the entries and saves the track and layout names, and then
 * closes with OK. Each subclass adds its widgets between the common box and the buttons and loads
 * its entries from the program settings in its constructor. It writes them back in its destructor,
 * so they are kept whichever button closed the dialog. FormActivate fills the combos; Values then
 * reads the choice, with 1-based track and layout indexes.
 */
#include "timing/ui/RaceSetupDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatFloatSpinEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/WindowPlacement.h"
#include "model/Tracks.h"
#include "timing/TimingWindowLayouts.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

namespace {

constexpr int kSimpleHelpContext = 25020;
constexpr int kKOHelpContext = 25050;
// Upper bound of the extra time in StepExtraTime; the lower bound is 0.
constexpr int kMaxExtraTime = 7;
// Width, in characters, of every number entry.
constexpr int kEditChars = 6;

// A setting from an entry; an entry that is not a number leaves it.
template <typename T>
void StoreNumber(const TmxFlatEdit* edit, T& setting)
{
    // ParseInt gives nothing for text that is not a whole number, so in that case the setting
    // keeps its old value.
    if (const std::optional<int64_t> v = ParseInt(StdText(edit->text())))
        setting = static_cast<T>(*v);
}

QString Caption(const char* raceKindKey)
{
    // The title is three messages joined by spaces: the set-up word, "for", and the race kind
    // looked up under ChampionshipsDlg.
    return Msg("ManageTimingDlg", "Setup") + QLatin1Char(' ') + Msg("TimingKORaceDlg", "for") + QLatin1Char(' ') +
           Msg("ChampionshipsDlg", raceKindKey);
}

} // namespace

// --- Shared part ------------------------------------------------------------------------

void FillTrackCombo(TmxFlatComboBox& combo, int32_t tag)
{
    std::vector<std::string> names;
    Tracks().GetNames(names);
    combo.clear();
    for (const std::string& n : names)
        combo.addItem(QText(n));
    const int count = static_cast<int>(names.size());
    // The tag is 1-based. Tag 1 selects the last used track, a tag beyond the list selects its
    // last track, and any other tag selects index tag - 1. With five tracks, tag 3 selects index 2
    // and tag 9 selects index 4. A tag of 0 gives -1, which leaves Qt with no selection.
    int position = tag - 1;
    if (tag == 1)
        position = TTracks::IndexOfLastUsedTrack(names);
    else if (tag > count)
        position = count - 1;
    combo.setCurrentIndex(position);
}

TRaceSetupDialog::TRaceSetupDialog(int helpContext, QWidget* parent) : QDialog(parent)
{
    TrackLabel = Named(new QLabel(this), "TrackLabel");
    TrackCombo = Named(new TmxFlatComboBox(this), "TrackCombo");
    TrackLabel->setBuddy(TrackCombo);
    LayoutGroup = Named(new TmxFlatGroupBox(this), "LayoutGroup");
    LayoutCombo = Named(new TmxFlatComboBox(LayoutGroup), "LayoutCombo");
    LayoutConfigBtn = Button(LayoutGroup, QStringLiteral("LayoutConfigBtn"));
    auto* layoutRow = new QHBoxLayout(LayoutGroup);
    layoutRow->addWidget(LayoutCombo, 1);
    layoutRow->addWidget(LayoutConfigBtn);
    ExtraTimeLitLabel = Named(new QLabel(this), "ExtraTimeLitLabel");
    ExtraTimeLabel = Named(new QLabel(this), "ExtraTimeLabel");
    ExtraTimeUpDown = Named(new TmxSpinButton(this), "ExtraTimeUpDown");
    ExtraTimeUpDown->setFixedSize(TmxSpinButton::kDefaultWidth, TmxSpinButton::kDefaultHeight);
    HWBtn = Button(this, QStringLiteral("HWBtn"));
    OKBtn = Button(this, QStringLiteral("OKBtn"));
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));

    // OK has no modal result, so OKBtnClick can store the entries before closing. Cancel closes
    // with Cancel directly.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [helpContext] { Help().ShowHelp(helpContext); });
    // The hardware dialog works on m_timingOptions and runs modally over the set-up.
    ConnectGuarded(HWBtn, &QPushButton::clicked, this, [this] {
        TManageTimingDlg dialog(this, m_timingOptions);
        RunModal(dialog);
    });
    ConnectGuarded(LayoutConfigBtn, &QPushButton::clicked, this, [this] { LayoutConfigBtnClick(); });
    ConnectGuarded(ExtraTimeUpDown, &TmxSpinButton::upClick, this, [this] { StepExtraTime(1); });
    ConnectGuarded(ExtraTimeUpDown, &TmxSpinButton::downClick, this, [this] { StepExtraTime(-1); });
}

QVBoxLayout* TRaceSetupDialog::LayOut()
{
    // Subclasses insert their widgets at positions 1 to 3 of the returned layout. These fall
    // between the common box at position 0 and the button row, which therefore stays last.
    auto* root = new QVBoxLayout(this);
    root->addWidget(CommonBox());
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    root->setSizeConstraint(QLayout::SetFixedSize);
    return root;
}

QWidget* TRaceSetupDialog::CommonBox()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the track, row 1 the layout group across all columns, and row 2 the extra time
    // and the hardware button. Column 3 takes the spare width.
    grid->addWidget(TrackLabel, 0, 0);
    grid->addWidget(TrackCombo, 0, 1, 1, 3);
    grid->addWidget(LayoutGroup, 1, 0, 1, 4);
    grid->addWidget(ExtraTimeLitLabel, 2, 0);
    grid->addWidget(ExtraTimeLabel, 2, 1, Qt::AlignRight);
    grid->addWidget(ExtraTimeUpDown, 2, 2);
    grid->addWidget(HWBtn, 2, 3);
    grid->setColumnStretch(3, 1);
    return box;
}

void TRaceSetupDialog::TranslateCommonCaptions(const char* raceKindKey)
{
    setWindowTitle(Caption(raceKindKey));
    TrackLabel->setText(Msg("ChampionshipsDlg", "Track"));
    HWBtn->setText(MsgEllipsis("TimingClubRaceSetupDialog", "Hardware"));
    LayoutGroup->setTitle(Msg("TimingClubRaceSetupDialog", "WindowLayout"));
    LayoutConfigBtn->setText(MsgEllipsis("EditTrackDlg", "Edit"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    ExtraTimeLitLabel->setText(MsgColon("TimingSimpleRaceDlg", "ExtraTimeSec"));
    // A narrow set-up would cut its title in the window manager's title bar.
    WidenForTitle(*this);
}

void TRaceSetupDialog::FormActivate()
{
    // Fills both combos from m_tag, m_layoutNames and the stored layout name, and shows the stored
    // extra time.
    FillTrackCombo(*TrackCombo, m_tag);
    FillLayoutCombo();
    ShowExtraTime();
}

void TRaceSetupDialog::FillLayoutCombo()
{
    LayoutCombo->clear();
    for (const std::string& n : m_layoutNames)
        LayoutCombo->addItem(QText(n));
    // An unknown name (first start, renamed layout) falls back to the first layout.
    if (LayoutCombo->count() > 0)
        LayoutCombo->setCurrentIndex(TTimingWindowLayouts::IndexOfName(LayoutSetting(), m_layoutNames));
}

void TRaceSetupDialog::OKBtnClick()
{
    // Store runs before done, so the corrections and the track and layout names are saved before
    // the runner reads Values.
    Store();
    done(ModalResult::OK);
}

void TRaceSetupDialog::LayoutConfigBtnClick()
{
    // The current name goes into the setting first. Refilling the combo below then selects it
    // again by name when the editor returns no usable index.
    LayoutSetting() = CutToCapacity(StdText(LayoutCombo->currentText()), kLayoutNameCapacity);
    // The editor takes and returns 1-based layout indexes. A returned index outside the refilled
    // list leaves the selection that was made by name.
    const int index = m_timingOptions.Edit(this, LayoutCombo->currentIndex() + 1);
    // The editor may have added, renamed or deleted layouts.
    m_layoutNames.clear();
    TimingWindowLayouts().GetNames(m_layoutNames);
    FillLayoutCombo();
    if (index >= 1 && index <= LayoutCombo->count())
        LayoutCombo->setCurrentIndex(index - 1);
}

int32_t TRaceSetupDialog::TrackIndex() const
{
    // 1-based: with no selection (-1) this gives 0, which is not the index of any track.
    return TrackCombo->currentIndex() + 1;
}

uint8_t TRaceSetupDialog::WindowLayout() const
{
    // 1-based and never below 1, so an empty combo (-1) still gives layout 1.
    return static_cast<uint8_t>(std::max(LayoutCombo->currentIndex(), 0) + 1);
}

void TRaceSetupDialog::StoreTrackAndLayout()
{
    // The names are stored, cut to the capacity of their settings; FillTrackCombo and
    // FillLayoutCombo look them up by name the next time.
    KVGlobals().LastUsedTrack = CutToCapacity(StdText(TrackCombo->currentText()), kLastUsedTrackCapacity);
    LayoutSetting() = CutToCapacity(StdText(LayoutCombo->currentText()), kLayoutNameCapacity);
}

void TRaceSetupDialog::StepExtraTime(int step)
{
    // ExtraTime is promoted to int before the step is added, so 0 - 1 gives -1 and clamps to 0
    // rather than wrapping; 7 + 1 stays at 7.
    KVGlobals().ExtraTime = static_cast<uint8_t>(std::clamp(KVGlobals().ExtraTime + step, 0, kMaxExtraTime));
    ShowExtraTime();
}

void TRaceSetupDialog::ShowExtraTime()
{
    ExtraTimeLabel->setText(QString::number(KVGlobals().ExtraTime));
}

// --- Simple race ----------------------------------------------------------------------------

TTimingSimpleRaceDlg::TTimingSimpleRaceDlg(QWidget* parent) : TRaceSetupDialog(kSimpleHelpContext, parent)
{
    setObjectName(QStringLiteral("TimingSimpleRaceDlg"));
    RadioGroup1 = Named(new TmxFlatRadioGroup(this), "RadioGroup1");
    RadioGroup2 = Named(new TmxFlatRadioGroup(this), "RadioGroup2");
    DurLabel = Named(new QLabel(this), "DurLabel");
    DurEdit = NumberEdit(this, QStringLiteral("DurEdit"), kEditChars);
    DurLabel->setBuddy(DurEdit);

    auto* duration = new QHBoxLayout;
    duration->addWidget(DurLabel);
    duration->addWidget(DurEdit);
    duration->addStretch(1);
    QVBoxLayout* root = LayOut();
    // Inserted between the common box and the buttons: the duration kind, then the duration entry,
    // then the race-end rule.
    root->insertWidget(1, RadioGroup1);
    root->insertLayout(2, duration);
    root->insertWidget(3, RadioGroup2);

    TranslateCaptions();
    FillFromModel();
}

void TTimingSimpleRaceDlg::FillFromModel()
{
    const TKVGlobals& g = KVGlobals();
    DurEdit->setText(QString::number(g.RaceDuration));
    RadioGroup1->SetItemIndex(g.RaceDurationKind);
    RadioGroup2->SetItemIndex(g.SimpleRaceEndRule);
}

TTimingSimpleRaceDlg::~TTimingSimpleRaceDlg()
{
    // Runs whichever button closed the dialog, so the entries are kept even after Cancel. A
    // duration that is not a number leaves the old setting, and a radio group with no choice (-1)
    // stores 0.
    TKVGlobals& g = KVGlobals();
    StoreNumber(DurEdit, g.RaceDuration);
    g.RaceDurationKind = static_cast<uint8_t>(std::max(RadioGroup1->ItemIndex(), 0));
    g.SimpleRaceEndRule = static_cast<uint8_t>(std::max(RadioGroup2->ItemIndex(), 0));
}

void TTimingSimpleRaceDlg::TranslateCaptions()
{
    TranslateCommonCaptions("SimpleRace");
    RadioGroup1->setTitle(Msg("TimingClubRaceSetupDialog", "Duration"));
    RadioGroup1->SetItems({Msg("FastLapsDlg", "Time"), Msg("FastLapsDlg", "Laps")});
    DurLabel->setText(Msg("TimingClubRaceSetupDialog", "DurVal"));
    RadioGroup2->setTitle(Msg("GreenLightSetupDialog", "RaceEnd"));
    RadioGroup2->SetItems({Msg("TimingSimpleRaceDlg", "WinnerFinish"), Msg("TimingSimpleRaceDlg", "NextFinish"),
                           Msg("TimingSimpleRaceDlg", "CompleteDist")});
}

std::string& TTimingSimpleRaceDlg::LayoutSetting()
{
    return KVGlobals().SimpleRaceLayoutName;
}

void TTimingSimpleRaceDlg::Store()
{
    // The entry shows the corrected duration, so Values and the destructor both read the corrected
    // text.
    DurEdit->setText(QText(CorrectedDuration(StdText(DurEdit->text()))));
    StoreTrackAndLayout();
}

TSimpleRaceSetupValues TTimingSimpleRaceDlg::Values() const
{
    TSimpleRaceSetupValues v;
    v.TrackIndex = TrackIndex();
    v.DurationKind = std::max(RadioGroup1->ItemIndex(), 0);
    // A duration that still does not parse gives 10.
    v.Duration = static_cast<int32_t>(ParseInt(StdText(DurEdit->text())).value_or(10));
    v.RaceEndMode = static_cast<uint8_t>(std::max(RadioGroup2->ItemIndex(), 0));
    v.WindowLayout = WindowLayout();
    return v;
}

// --- Knock-out race -------------------------------------------------------------------------

TTimingKORaceDlg::TTimingKORaceDlg(QWidget* parent) : TRaceSetupDialog(kKOHelpContext, parent)
{
    setObjectName(QStringLiteral("TimingKORaceDlg"));
    RadioGroup1 = Named(new TmxFlatRadioGroup(this), "RadioGroup1");
    DurLabel = Named(new QLabel(this), "DurLabel");
    DurEdit = NumberEdit(this, QStringLiteral("DurEdit"), kEditChars);
    LapsBehindLabel = Named(new QLabel(this), "LapsBehindLabel");
    LapsBehindEdit = NumberEdit(this, QStringLiteral("LapsBehindEdit"), kEditChars);
    EndLapsLabel = Named(new QLabel(this), "EndLapsLabel");
    EndLapsEdit = NumberEdit(this, QStringLiteral("EndLapsEdit"), kEditChars);
    AddPointsEnd = Named(new QLabel(this), "AddPointsEnd");
    AddPointsEndEdit = NumberEdit(this, QStringLiteral("AddPointsEndEdit"), kEditChars);
    PointsGroup = Named(new TmxFlatGroupBox(this), "PointsGroup");
    auto* points = new QGridLayout(PointsGroup);
    // Point entries sit in columns of four. Place p goes at row (p-1) % 4, grid column (p-1)/4*2,
    // with its entry in the next column; place 6, for example, lands at row 1, columns 2 and 3.
    for (int p = 1; p <= kKOPointPlaces; ++p) {
        const size_t k = static_cast<size_t>(p - 1);
        PointsLabel[k] = Named(new QLabel(PointsGroup), QStringLiteral("PointsLabel%1").arg(p));
        PointsEdit[k] = NumberEdit(PointsGroup, QStringLiteral("PointsEdit%1").arg(p), kEditChars);
        PointsLabel[k]->setBuddy(PointsEdit[k]);
        const int row = (p - 1) % 4;
        const int column = (p - 1) / 4 * 2;
        points->addWidget(PointsLabel[k], row, column);
        points->addWidget(PointsEdit[k], row, column + 1);
    }
    auto* entries = new QGridLayout;
    int row = 0;
    // One label and entry pair per row, each label the buddy of its entry; column 2 takes the
    // spare width.
    for (auto [label, edit] : {std::pair{DurLabel, DurEdit}, std::pair{LapsBehindLabel, LapsBehindEdit},
                               std::pair{EndLapsLabel, EndLapsEdit}, std::pair{AddPointsEnd, AddPointsEndEdit}}) {
        label->setBuddy(edit);
        entries->addWidget(label, row, 0);
        entries->addWidget(edit, row++, 1);
    }
    entries->setColumnStretch(2, 1);

    QVBoxLayout* root = LayOut();
    root->insertWidget(1, RadioGroup1);
    root->insertLayout(2, entries);
    root->insertWidget(3, PointsGroup);

    // Only user changes of the kind reach RadioGroup1Click, which is why FormActivate calls it
    // once for the kind loaded from the settings.
    ConnectGuarded(RadioGroup1, &TmxFlatRadioGroup::userChanged, this, [this](int) { RadioGroup1Click(); });
    TranslateCaptions();
    FillFromModel();
}

void TTimingKORaceDlg::FillFromModel()
{
    const TKVGlobals& g = KVGlobals();
    RadioGroup1->SetItemIndex(g.KORacesKind);
    DurEdit->setText(QString::number(g.KORaceCount));
    LapsBehindEdit->setText(QString::number(g.KOLapsBehind));
    EndLapsEdit->setText(QString::number(g.KOEndLaps));
    AddPointsEndEdit->setText(QString::number(g.KOEndPoints));
    for (size_t k = 0; k < PointsEdit.size(); ++k)
        PointsEdit[k]->setText(QString::number(g.KOPoints[k]));
}

TTimingKORaceDlg::~TTimingKORaceDlg()
{
    TKVGlobals& g = KVGlobals();
    // As in the simple race, everything is written back on any close, and an entry that is not a
    // number keeps its setting.
    g.KORacesKind = static_cast<uint8_t>(std::max(RadioGroup1->ItemIndex(), 0));
    StoreNumber(DurEdit, g.KORaceCount);
    StoreNumber(LapsBehindEdit, g.KOLapsBehind);
    StoreNumber(EndLapsEdit, g.KOEndLaps);
    StoreNumber(AddPointsEndEdit, g.KOEndPoints);
    for (size_t k = 0; k < PointsEdit.size(); ++k)
        StoreNumber(PointsEdit[k], g.KOPoints[k]);
}

void TTimingKORaceDlg::TranslateCaptions()
{
    TranslateCommonCaptions("EliminationRace");
    RadioGroup1->setTitle(Msg("TimingKORaceDlg", "NumRaces"));
    RadioGroup1->SetItems({Msg("TimingKORaceDlg", "Limited"), Msg("TimingKORaceDlg", "Unlimited")});
    DurLabel->setText(Msg("TimingKORaceDlg", "NumRaces"));
    EndLapsLabel->setText(Msg("TimingKORaceDlg", "NumLapsEnd"));
    AddPointsEnd->setText(Msg("TimingKORaceDlg", "AddPointsEnd"));
    LapsBehindLabel->setText(Msg("TimingKORaceDlg", "LapsBehind"));
    PointsGroup->setTitle(Msg("ChampionshipsDlg", "Points"));
    for (int p = 1; p <= kKOPointPlaces; ++p)
        PointsLabel[static_cast<size_t>(p - 1)]->setText(Msg("TimingKORaceDlg", "PosShort") + QLatin1Char(' ') +
                                                          QString::number(p));
}

void TTimingKORaceDlg::FormActivate()
{
    TRaceSetupDialog::FormActivate();
    // The race count entry must match the kind loaded from the settings, which set no userChanged
    // signal off.
    RadioGroup1Click();
}

void TTimingKORaceDlg::RadioGroup1Click()
{
    // Item 0 is Limited; only then does the number of races apply.
    const bool limited = RadioGroup1->ItemIndex() == 0;
    DurEdit->setEnabled(limited);
    DurLabel->setEnabled(limited);
}

std::string& TTimingKORaceDlg::LayoutSetting()
{
    return KVGlobals().KORaceLayoutName;
}

TKORaceSetupTexts TTimingKORaceDlg::Texts() const
{
    TKORaceSetupTexts t;
    // Raw entry texts. CorrectKORaceSetup and KORaceSetupValuesOf turn them into checked values.
    t.Limited = RadioGroup1->ItemIndex() == 0;
    t.Races = StdText(DurEdit->text());
    t.LapsBehind = StdText(LapsBehindEdit->text());
    t.EndLaps = StdText(EndLapsEdit->text());
    t.EndPoints = StdText(AddPointsEndEdit->text());
    for (size_t k = 0; k < PointsEdit.size(); ++k)
        t.Points[k] = StdText(PointsEdit[k]->text());
    return t;
}

void TTimingKORaceDlg::Store()
{
    TKORaceSetupTexts t = Texts();
    // Corrects the texts in place and returns true when the PointOrder warning is due. The
    // corrected texts go back into the entries, so the destructor and Values both see them.
    const bool pointOrder = CorrectKORaceSetup(t);
    DurEdit->setText(QText(t.Races));
    LapsBehindEdit->setText(QText(t.LapsBehind));
    EndLapsEdit->setText(QText(t.EndLaps));
    AddPointsEndEdit->setText(QText(t.EndPoints));
    for (size_t k = 0; k < PointsEdit.size(); ++k)
        PointsEdit[k]->setText(QText(t.Points[k]));
    if (pointOrder)
        ShowMessage(GMA().GetMessage("ChampionshipsDlg", "PointOrder"), TMsgDlgType::Warning, MsgButtons::OK);
    StoreTrackAndLayout();
}

TKORaceSetupValues TTimingKORaceDlg::Values() const
{
    // Read from the entries as Store left them, then given the 1-based track and layout.
    TKORaceSetupValues v = KORaceSetupValuesOf(Texts());
    v.TrackIndex = TrackIndex();
    v.WindowLayout = WindowLayout();
    return v;
}

} // namespace kv
