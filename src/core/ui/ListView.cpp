#include "core/ui/ListView.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"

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
}

std::vector<std::string> TListViewDlg::Lines() const
{
    std::vector<std::string> lines;
    const QStringList text = Memo1->toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : text)
        lines.push_back(StdText(line));
    return lines;
}

void TListViewDlg::ReportBtnClick()
{
    TGenericReport report(ReportOutput::Printer, "");
    for (const std::string& line : Lines())
        report.AddHeaderLine(line, 0);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

} // namespace kv
