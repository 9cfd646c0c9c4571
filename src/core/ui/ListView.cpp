/*
 * Builds a read-only text dialog. Lines go in through SetLines, which also widens the window to
 * fit the longest line. They come back out through Lines, which feeds a generic report with one
 * header line each. Captions are set at construction and again on each show, so a language change
 * made before showing takes effect.
 */
#include "core/ui/ListView.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"

namespace kv {

namespace {
constexpr int kMinClientWidth = 556;
constexpr int kMinClientHeight = 386;
} // namespace

TListViewDlg::TListViewDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListViewDlg"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    OKBtn = new TmxFlatButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // OK closes the dialog by its modal result; ReportBtn is kept off auto-default so Enter goes
    // to Close even when ReportBtn has focus.
    OKBtn->SetModalResult(ModalResult::OK);
    OKBtn->setDefault(true);
    ReportBtn = new TmxFlatButton(this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    ReportBtn->setAutoDefault(false);
    CheckBox1 = new TmxFlatCheckBox(this);
    CheckBox1->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(ReportBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    auto* root = new QVBoxLayout(this);
    // Stretch factor 1 gives the memo all the extra height when the window grows.
    root->addWidget(Memo1, 1);
    root->addLayout(buttons);
    setMinimumSize(kMinClientWidth, kMinClientHeight);

    ConnectGuarded(ReportBtn, &QPushButton::clicked, this, &TListViewDlg::ReportBtnClick);
    TranslateCaptions();
}

void TListViewDlg::TranslateCaptions()
{
    OKBtn->setText(Msg("ChampionshipsDlg", "Close"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
}

void TListViewDlg::showEvent(QShowEvent* e)
{
    GuardedCall([this] { TranslateCaptions(); });
    QDialog::showEvent(e);
}

void TListViewDlg::SetLines(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QText(line);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    FitToLines(text);
}

void TListViewDlg::FitToLines(const QStringList& text)
{
    // The window widens until its longest line is whole (counts and prices
    // stand at the lines' ends), as far as the screen allows.
    const QFontMetrics metrics(Memo1->font());
    int widest = 0;
    for (const QString& line : text)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margin = static_cast<int>(std::ceil(Memo1->document()->documentMargin()));
    // Needed width: the longest line, plus the document margin on both sides, one space of slack,
    // both frame edges and room for a vertical scrollbar that long lists show.
    const int needed = widest + 2 * margin + metrics.horizontalAdvance(QLatin1Char(' ')) + 2 * Memo1->frameWidth() +
                       Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Memo1);
    // A window not shown yet takes its layout's size first, as showing would.
    if (!isVisible() && !testAttribute(Qt::WA_Resized))
        adjustSize();
    // The memo spans the window inside the layout's margins.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // Capped at the screen's available width; a longer line is reached by horizontal scrolling,
    // since wrapping is off.
    const int wanted = std::min(needed + margins.left() + margins.right(), AvailableArea(*this).width());
    // The window only grows here; a width it already has is never reduced.
    if (width() >= wanted)
        return;
    resize(wanted, height());
    // A shown window that grew may now reach past the screen edge, so it is moved back onto the
    // screen.
    if (isVisible())
        KeepOnScreen(*this);
}

std::vector<std::string> TListViewDlg::Lines() const
{
    std::vector<std::string> lines;
    // Splitting on '\n' undoes SetLines' join, so the lines set come back as std::string; an empty
    // text gives one empty line.
    const QStringList text = Memo1->toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : text)
        lines.push_back(StdText(line));
    return lines;
}

void TListViewDlg::ReportBtnClick()
{
    // The report is declared before the dialog, so it outlives the dialog that holds only its
    // address; each line becomes a header line, in order, with 0 as the second argument.
    TGenericReport report(ReportOutput::Printer, "");
    for (const std::string& line : Lines())
        report.AddHeaderLine(line, 0);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

} // namespace kv
