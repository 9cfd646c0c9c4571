#pragma once

#include <QDialog>

class QTableView;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;

// The standings of one championship (given by its 1-based index): every
// driver with the points of each race and the total, ranked, rebuilt from
// the race records whenever the window is shown or "Show names" is
// clicked; printed or exported as a report. "Show names" is a setting,
// read when the window is made and written back when it goes.
class TChampionshipResultDialog : public QDialog {
    Q_OBJECT
public:
    explicit TChampionshipResultDialog(int championship, QWidget* parent = nullptr);
    ~TChampionshipResultDialog() override;

    void TranslateCaptions();
    // Fills the list from the championship's races.
    void FillFromModel();
    void ReportBtnClick();

    QTableView* ListView1;
    TmxFlatButton* Button1;
    TmxFlatCheckBox* CheckBox1;
    TmxFlatButton* ReportBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int m_championship;
};

} // namespace kv
