/*
 * Shows the ranked standings of one championship in a result table. The constructor builds the
 * widgets and layout and wires up the check box and the report button. Each showing of the window,
 * and each click of "Show names", runs FillFromModel, which builds the standings fresh from the
 * championship in the program-wide list and refills the table. The report button builds the same
 * standings into a printer report and shows it in the report dialog. The "Show names" state is a
 * global setting, read in the constructor and written back in the destructor.
 */
#include "results/ui/ChampionshipResultDialog.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTableView>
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
// These are the window's minimum width and height.
constexpr int kMinClientWidth = 563;
constexpr int kMinClientHeight = 386;
// Race points up to this share one text per value.
constexpr int32_t kMaxSharedPointsText = 255;
} // namespace

TChampionshipResultDialog::TChampionshipResultDialog(int championship, QWidget* parent)
    : QDialog(parent), m_championship(championship)
{
    setObjectName(QStringLiteral("ChampionshipResultDialog"));
    ListView1 = NewResultTable(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    CheckBox1 = new TmxFlatCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The check box starts from the saved setting, and the destructor stores its state back.
    CheckBox1->setChecked(KVGlobals().ChampionshipShowNames);
    ReportBtn = new TmxFlatButton(this);
    ReportBtn->setObjectName(QStringLiteral("ReportBtn"));
    // Only Button1 is the default, so Enter presses it rather than the report button.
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

    // A click rebuilds the whole list, because the check box state is passed to RaceTitles and so
    // changes the race column titles.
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
    // The fill is handed to PrepareShownForm along with the show event, instead of being done in
    // the constructor.
    PrepareShownForm(*this, e, [this] { FillFromModel(); });
}

void TChampionshipResultDialog::FillFromModel()
{
    // The index is 1-based into the program-wide championships, and the standings are computed
    // again on every call.
    const TChampionship& c = Championships().Items(m_championship);
    const TChampionshipStandings standings(c);
    // Position and Driver come first, then one column per race title, and Total last. Each
    // column's flag is passed on with its title: true for every column except Driver.
    std::vector<TResultColumn> columns{{Msg("ChampionshipResultDlg", "Position"), true},
                                       {Msg("ChampionshipResultDlg", "Driver"), false}};
    for (const std::string& title : standings.RaceTitles(CheckBox1->isChecked()))
        columns.push_back({QText(title), true});
    columns.push_back({Msg("ChampionshipResultDlg", "Total"), true});
    const std::vector<TStandingsRow>& rows = standings.Rows();
    // Each text made once, straight into the list's cells. Race points are
    // few values: each is one text that its cells share.
    TResultCells cells(columns.size());
    cells.ReserveRows(rows.size());
    // pointTexts[p] holds the text id of points value p, or -1 until that value is first used. For
    // example, the first 25 adds the text "25" and stores its id, and each later 25 only reuses
    // that id.
    std::vector<int32_t> pointTexts(kMaxSharedPointsText + 1, -1);
    for (const TStandingsRow& row : rows) {
        cells.Add(QText(row.Position));
        cells.Add(QText(row.Driver));
        for (int32_t points : row.RacePoints) {
            // Negative values and values above 255 have no slot in pointTexts, so each one adds
            // its own text.
            if (points < 0 || points > kMaxSharedPointsText) {
                cells.Add(QString::number(points));
                continue;
            }
            int32_t& text = pointTexts[static_cast<size_t>(points)];
            if (text < 0)
                text = cells.AddText(QString::number(points));
            cells.AddShared(text);
        }
        // Totals are not shared: each row adds its own text.
        cells.Add(QString::number(row.Total));
        cells.EndRow();
    }
    // Columns and cells are moved into the table, so neither may be used after this call.
    FillResultTable(ListView1, std::move(columns), std::move(cells));
}

void TChampionshipResultDialog::ReportBtnClick()
{
    // The standings are built again for the report, as a printer report with an empty second
    // argument, rather than reused from the list.
    TGenericReport report(ReportOutput::Printer, "");
    TChampionshipStandings(Championships().Items(m_championship)).BuildReport(report, CheckBox1->isChecked());
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

} // namespace kv
