/*
 * Shows the stored timing events of one track at a time as report text in a read-only memo, with
 * navigation buttons, a track combo, a date combo, and delete, report, help and close buttons. All
 * state lives in `m_viewer`; each handler first moves the viewer and then calls ShowEvent, which
 * rebuilds the date list, the memo, the entry label and which buttons are enabled. The viewer
 * opens on `m_openTrack` when the form is shown, so SetTrack must come before the dialog is shown.
 * A delete first asks TDeleteEventsDialog for its scope.
 */
#include "results/ui/TimingResultViewerDlg.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/ArrowGlyphs.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "model/Tracks.h"
#include "results/ui/FormButtons.h"
#include "results/ui/ResultTable.h"

namespace kv {

namespace {

// The help topic of the viewer; kDeleteHelp is the topic handed to the delete dialog.
constexpr int kHelpContext = 25040;
constexpr int kDeleteHelp = 25041;
// With these numbers the memo's smallest size is 565 - 12 = 553 by 405 - 76 = 329 pixels.
constexpr int kMinClientWidth = 565;
constexpr int kMinClientHeight = 405;
// What the controls around the memo take of the smallest window.
constexpr int kMemoMarginWidth = 12;
constexpr int kMemoMarginHeight = 76;
constexpr int kNavButtonWidth = 30;
constexpr int kComboWidth = 200;

// First and Last pass `toEnd` true, while Prev and Next pass false; every navigation button is 30
// pixels wide.
TmxFlatButton* NavButton(QWidget* parent, const char* name, TArrowDirection direction, bool toEnd)
{
    TmxFlatButton* b = NamedButton(parent, name);
    b->SetGlyph(ArrowGlyph(direction, toEnd));
    b->setFixedWidth(kNavButtonWidth);
    return b;
}

} // namespace

// `m_source` is declared before `m_viewer`, so it is already constructed when the viewer is given
// it.
TTimingResultViewerDlg::TTimingResultViewerDlg(QWidget* parent) : QDialog(parent), m_viewer(Tracks(), m_source)
{
    setObjectName(QStringLiteral("TimingResultViewerDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // No wrapping and a fixed-pitch font keep each report line on one line, with characters of
    // equal width.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FirstBtn = NavButton(this, "FirstBtn", TArrowDirection::Left, true);
    PrevBtn = NavButton(this, "PrevBtn", TArrowDirection::Left, false);
    NextBtn = NavButton(this, "NextBtn", TArrowDirection::Right, false);
    LastBtn = NavButton(this, "LastBtn", TArrowDirection::Right, true);
    NumLabel = new QLabel(this);
    NumLabel->setObjectName(QStringLiteral("NumLabel"));
    TrackLabel = new QLabel(this);
    TrackCombo = new TmxFlatComboBox(this);
    TrackCombo->setObjectName(QStringLiteral("TrackCombo"));
    DateLabel = new QLabel(this);
    DateCombo = new TmxFlatComboBox(this);
    DateCombo->setObjectName(QStringLiteral("DateCombo"));
    for (TmxFlatComboBox* combo : {TrackCombo, DateCombo}) {
        combo->setMinimumWidth(kComboWidth);
        combo->setMaxVisibleItems(24);
    }
    TrackLabel->setBuddy(TrackCombo);
    DateLabel->setBuddy(DateCombo);
    DelBtn = NamedButton(this, "DelBtn");
    ReportBtn = NamedButton(this, "ReportBtn");
    CloseBtn = NamedButton(this, "CloseBtn");
    HelpBtn = NamedButton(this, "HelpBtn");

    auto* navigation = new QHBoxLayout;
    for (TmxFlatButton* b : {FirstBtn, PrevBtn, NextBtn, LastBtn})
        navigation->addWidget(b);
    navigation->addSpacing(12);
    navigation->addWidget(NumLabel);
    navigation->addStretch(1);

    auto* choice = new QGridLayout;
    choice->addWidget(TrackLabel, 0, 0);
    choice->addWidget(TrackCombo, 1, 0);
    choice->addWidget(DateLabel, 0, 1);
    choice->addWidget(DateCombo, 1, 1);
    // The empty column 2 takes all the spare width, which pushes the button row in column 3 to the
    // right edge.
    choice->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    for (TmxFlatButton* b : {DelBtn, ReportBtn, HelpBtn, CloseBtn})
        buttons->addWidget(b);
    choice->addLayout(buttons, 1, 3);

    auto* root = new QVBoxLayout(this);
    // With a stretch factor of 1, the memo takes whatever height the window gains.
    root->addWidget(Memo1, 1);
    root->addLayout(navigation);
    root->addSpacing(8);
    root->addLayout(choice);
    // The smallest window: the memo takes what the controls leave.
    Memo1->setMinimumSize(kMinClientWidth - kMemoMarginWidth, kMinClientHeight - kMemoMarginHeight);

    // Member-function pointers let one loop connect every plain handler; Close is connected on its
    // own because it only accepts the dialog.
    const std::pair<TmxFlatButton*, void (TTimingResultViewerDlg::*)()> clicks[] = {
        {FirstBtn, &TTimingResultViewerDlg::FirstBtnClick}, {PrevBtn, &TTimingResultViewerDlg::PrevBtnClick},
        {NextBtn, &TTimingResultViewerDlg::NextBtnClick},   {LastBtn, &TTimingResultViewerDlg::LastBtnClick},
        {DelBtn, &TTimingResultViewerDlg::DelBtnClick},     {ReportBtn, &TTimingResultViewerDlg::ReportBtnClick},
        {HelpBtn, &TTimingResultViewerDlg::HelpBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        ConnectGuarded(button, &QPushButton::clicked, this, handler);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { accept(); });
    // `activated` fires only when the user picks an entry, so filling or selecting entries in code
    // never calls these handlers.
    ConnectGuarded(TrackCombo, &QComboBox::activated, this, &TTimingResultViewerDlg::TrackComboChange);
    ConnectGuarded(DateCombo, &QComboBox::activated, this, &TTimingResultViewerDlg::DateComboChange);
    TranslateCaptions();
}

void TTimingResultViewerDlg::TranslateCaptions()
{
    setWindowTitle(Msg("EditTrackDlg", "Results"));
    TrackLabel->setText(Msg("ChampionshipsDlg", "Track"));
    DateLabel->setText(Msg("ChampionshipsDlg", "Date"));
    DelBtn->setText(MsgEllipsis("ChampionshipsDlg", "Delete"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The entry label is set even before the viewer is opened.
    NumLabel->setText(QText(m_viewer.EntryText()));
    // The report's words follow the language.
    if (isVisible())
        ShowEvent();
}

void TTimingResultViewerDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e, [this] { FormActivate(); }, TabPath::FromLayout);
}

void TTimingResultViewerDlg::FormActivate()
{
    // The track set through SetTrack is opened here; it is 1 unless the caller set another.
    m_viewer.Open(m_openTrack);
    FillFromModel();
}

void TTimingResultViewerDlg::FillFromModel()
{
    // FillTrackCombo selects row `track - 1`, or nothing when the track is out of range, and fires
    // no signal.
    FillTrackCombo(TrackCombo, m_viewer.Track());
    ShowEvent();
}

void TTimingResultViewerDlg::ShowEvent()
{
    {
        // The blocker lasts only for the clear; it ends with the inner scope.
        const QSignalBlocker block(DateCombo);
        DateCombo->clear();
    }
    Memo1->clear();
    NumLabel->setText(QText(m_viewer.EntryText()));
    // First and Prev share one condition (CanGoBack), and Next and Last share the other
    // (CanGoForward).
    FirstBtn->setEnabled(m_viewer.CanGoBack());
    PrevBtn->setEnabled(m_viewer.CanGoBack());
    LastBtn->setEnabled(m_viewer.CanGoForward());
    NextBtn->setEnabled(m_viewer.CanGoForward());
    const bool shown = m_viewer.HasEvent();
    DateCombo->setEnabled(shown);
    DelBtn->setEnabled(shown);
    // With no event, the memo and the date list stay empty, and Delete and the date combo are
    // disabled.
    if (!shown)
        return;
    {
        const QSignalBlocker block(DateCombo);
        for (const std::string& date : m_viewer.DateTexts())
            DateCombo->addItem(QText(date));
        // The viewer's `Current()` is one more than the combo row, e.g. a `Current()` of 3 selects
        // row 2.
        DateCombo->setCurrentIndex(m_viewer.Current() - 1);
    }
    QStringList lines;
    for (const std::string& line : m_viewer.ReportLines())
        lines << QText(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TTimingResultViewerDlg::FirstBtnClick()
{
    m_viewer.First();
    ShowEvent();
}

void TTimingResultViewerDlg::PrevBtnClick()
{
    m_viewer.Prev();
    ShowEvent();
}

void TTimingResultViewerDlg::NextBtnClick()
{
    m_viewer.Next();
    ShowEvent();
}

void TTimingResultViewerDlg::LastBtnClick()
{
    m_viewer.Last();
    ShowEvent();
}

void TTimingResultViewerDlg::TrackComboChange(int row)
{
    // Combo rows count from 0 and tracks from 1, so row 0 chooses track 1, just as FillTrackCombo
    // filled it.
    m_viewer.ChooseTrack(row + 1);
    ShowEvent();
}

void TTimingResultViewerDlg::DateComboChange(int row)
{
    m_viewer.ChooseDate(row);
    ShowEvent();
}

void TTimingResultViewerDlg::DelBtnClick()
{
    TDeleteEventsDialog dialog(this);
    // The delete dialog's result goes straight to Delete; the event is redrawn only when Delete
    // returns true.
    if (m_viewer.Delete(RunModal(dialog)))
        ShowEvent();
}

void TTimingResultViewerDlg::ReportBtnClick()
{
    TGenericReport report(ReportOutput::Printer, "");
    std::vector<std::string> lines;
    // The report is built from the memo's text split back into lines.
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(StdText(line));
    if (!m_viewer.HasEvent())
        lines.clear();
    // The track and date come from the combos' current texts, and the date text is empty when
    // there is no event.
    TTimingResultViewer::BuildReport(report, StdText(TrackCombo->currentText()), StdText(DateCombo->currentText()),
                                     lines);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

void TTimingResultViewerDlg::HelpBtnClick()
{
    Help().ShowHelp(kHelpContext);
}

TDeleteEventsDialog::TDeleteEventsDialog(QWidget* parent) : TScopeDialog(parent, kDeleteHelp)
{
    setObjectName(QStringLiteral("DeleteEventsDialog"));
    // Each choice closes the dialog with its EventDeleteScope value, which the viewer's Delete
    // receives.
    DelSelBtn = AddChoice("DelSelBtn", EventDeleteScope::Current);
    DelTrkBtn = AddChoice("DelTrkBtn", EventDeleteScope::Track);
    DelAllBtn = AddChoice("DelAllBtn", EventDeleteScope::AllTracks);
    FinishChoices();
    // The captions are set only after every choice button exists, because TranslateCaptions writes
    // to each of them.
    TranslateCaptions();
}

void TDeleteEventsDialog::TranslateCaptions()
{
    const char* g = "DeleteEventsDlg";
    setWindowTitle(Msg(g, "Caption"));
    Label1->setText(Msg(g, "Label1"));
    DelSelBtn->setText(Msg(g, "Current"));
    DelTrkBtn->setText(Msg(g, "DelTrk"));
    DelAllBtn->setText(Msg(g, "DelAll"));
    TranslateCommonCaptions();
}

void OpenTimingResultViewer(QWidget& owner, int32_t track)
{
    TTimingResultViewerDlg dialog(&owner);
    // The track must be set before RunModal, because the viewer opens it only when the dialog is
    // shown.
    dialog.SetTrack(track);
    RunModal(dialog);
}

} // namespace kv
