#pragma once

#include <array>

#include <QDialog>

#include "timing/RaceUi.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

// The small dialogs the race runners show between heats: the knock-out
// standings, the club-race standings, the distances of a club-race run per
// lane, and the end-of-race distances per participant. They set their
// captions, lay themselves out and validate; the runners fill and read them.

namespace kv {

class TmxFlatButton;
class TmxFlatFloatSpinEdit;

// The knock-out standings: points of the current race or race wins per lane.
class TTimingKORaceResultDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTimingKORaceResultDlg(QWidget* parent = nullptr);
    void TranslateCaptions();
    // Shows the view (rows of the shown lanes only).
    void Fill(const TKOResultView& view);
    // The choice the dialog was left with (closing it counts as Cancel).
    TKOResultChoice Choice() const;

    std::array<QLabel*, kSessionLaneCount> DriverLabel{};
    std::array<QLabel*, kSessionLaneCount> DriverWins{};
    QLabel* RacesDoneLabel;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* EndBtn;
    TmxFlatButton* HelpBtn;
};

// The club-race standings after a run: one line per participant.
class TTimingClubRaceResultDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinClientWidth = 437;
    static constexpr int kMinClientHeight = 319;

    explicit TTimingClubRaceResultDialog(QWidget* parent = nullptr);
    void TranslateCaptions();
    void Fill(const TClubResultView& view);
    TClubResultChoice Choice() const;

    QPlainTextEdit* Memo1;
    TmxFlatButton* RepeatBtn;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* CloseBtn;
};

// The distance of a club-race run per lane, in laps with two decimals.
class TTimingClubRaceFractionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr double kMaxLaps = 100000.0;

    explicit TTimingClubRaceFractionDialog(QWidget* parent = nullptr);
    void TranslateCaptions();
    // Shows the rows of the lanes with a driver, their values given.
    void SetRows(const TFractionRows& rows);
    // The rows with the values as the user left them.
    TFractionRows Rows() const;
    // Lane captions in each lane's colour on grey.
    void SetLaneColours(const std::array<QColor, kSessionLaneCount>& colours);

    std::array<QLabel*, kSessionLaneCount> LaneLabel{};
    std::array<QLabel*, kSessionLaneCount> DriverLabel{};
    std::array<QLabel*, kSessionLaneCount> LapsLitLabel{};
    std::array<TmxFlatFloatSpinEdit*, kSessionLaneCount> LapsEdit{};
    TmxFlatButton* OKBtn;
    TmxFlatButton* HelpBtn;

private:
    TFractionRows m_rows;
};

// The participants' totals at the end of a continuing club race, editable;
// a cell that is not a number never counts: leaving its row shows the
// row's last valid value again, and OK takes that value.
class TTimingClubRaceEndFractionDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTimingClubRaceEndFractionDialog(QWidget* parent = nullptr);
    void TranslateCaptions();
    // Headings, names and values; the grid is filled.
    void SetRows(const TEndFractionRows& rows);
    // Names and the accepted values (after OK).
    const TEndFractionRows& Rows() const { return m_rows; }

    // Every value cell from Values again (ResetBtn).
    void FillValues();
    // Leaving for `row`: the cell of the current row is checked first.
    void EditGridSelectCell(int row);
    void OKBtnClick();

    QTableWidget* EditGrid;
    TmxFlatButton* ResetBtn;
    TmxFlatButton* OKBtn;
    TmxFlatButton* HelpBtn;

private:
    void CheckRow(int row);

    TEndFractionRows m_rows;
    std::vector<double> m_lastValid;
    int m_currentRow = 1;
};

// A value of the fraction dialogs as shown: two decimals, at least five
// characters wide ("12.50", " 0.00", "123456.00").
QString FractionText(double value);

} // namespace kv
