#include "results/ui/ChampionshipResultDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "results/ChampionshipStandings.h"
#include "results/Championships.h"
#include "results/ui/ResultTable.h"

namespace kv {

namespace {
constexpr int kMinClientWidth = 563;
constexpr int kMinClientHeight = 386;
} // namespace

TChampionshipResultDialog::TChampionshipResultDialog(int championship, QWidget* parent)
    : QDialog(parent), m_championship(championship)
{
    setObjectName(QStringLiteral("ChampionshipResultDialog"));
    ListView1 = NewResultTable(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    CheckBox1 = new TmxFlatCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(KVGlobals().ChampionshipShowNames);
    ReportBtn = new TmxFlatButton(this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    ReportBtn->setAutoDefault(false);
    Button1 = new TmxFlatButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetModalResult(ModalResult::OK);
    Button1->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(ReportBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(ListView1, 1);
    root->addLayout(buttons);
    setMinimumSize(kMinClientWidth, kMinClientHeight);

    ConnectGuarded(CheckBox1, &QCheckBox::clicked, this, &TChampionshipResultDialog::FillFromModel);
    ConnectGuarded(ReportBtn, &QPushButton::clicked, this, &TChampionshipResultDialog::ReportBtnClick);
    TranslateCaptions();
}

TChampionshipResultDialog::~TChampionshipResultDialog()
{
    KVGlobals().ChampionshipShowNames = CheckBox1->isChecked();
}

void TChampionshipResultDialog::TranslateCaptions()
{
    setWindowTitle(Msg("ChampionshipResultDlg", "Caption"));
    CheckBox1->setText(Msg("ChampionshipResultDlg", "ShowNames"));
    Button1->setText(Msg("ChampionshipResultDlg", "OK"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
}

void TChampionshipResultDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e, [this] { FillFromModel(); });
}

void TChampionshipResultDialog::FillFromModel()
{
    const TChampionship& c = Championships().Items(m_championship);
    const TChampionshipStandings standings(c);
    std::vector<TResultColumn> columns{{Msg("ChampionshipResultDlg", "Position"), true},
                                       {Msg("ChampionshipResultDlg", "Driver"), false}};
    for (const std::string& title : standings.RaceTitles(CheckBox1->isChecked()))
        columns.push_back({QText(title), true});
    columns.push_back({Msg("ChampionshipResultDlg", "Total"), true});
    std::vector<std::vector<QString>> rows;
    for (const TStandingsRow& row : standings.Rows()) {
        std::vector<QString> cells{QText(row.Position), QText(row.Driver)};
        for (int32_t points : row.RacePoints)
            cells.push_back(QString::number(points));
        cells.push_back(QString::number(row.Total));
        rows.push_back(std::move(cells));
    }
    FillResultTable(ListView1, columns, rows);
}

void TChampionshipResultDialog::ReportBtnClick()
{
    TGenericReport report(ReportOutput::Printer, "");
    TChampionshipStandings(Championships().Items(m_championship)).BuildReport(report, CheckBox1->isChecked());
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

} // namespace kv
