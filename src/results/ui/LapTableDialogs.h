#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "results/LapTableViewer.h"

class QLabel;

namespace kv {

class TChartImage;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatListBox;

// Saves unsaved shown tables of a track: one check box per such table
// (every shown table can be offered), all checked at first. Save stores a
// copy of each checked table; Close ends the dialog. The caller shows it
// modally.
class TLapTableSaveDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLapTableSaveDialog(TLapTables& tables, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The pairs as the tables stand now.
    void FillFromModel();
    void SaveBtnClick();

    std::array<TmxFlatCheckBox*, kLapTableSavePairs> Checks;        // Check1 ..
    std::array<QLabel*, kLapTableSavePairs> TableLabels;             // TableLabel1 ..
    TmxFlatButton* SaveBtn;
    TmxFlatButton* CloseBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowPairs();

    TLapTableSaver m_saver;
};

// Lists the stored tables for a choice of several; the opener sets the
// title, shows it modally and, unless it was cancelled, reads the choice.
class TLapTableAddDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLapTableAddDialog(const TLapTables& tables, QWidget* parent = nullptr);

    // The window title from the message table (group, key).
    void SetCaption(std::string group, std::string key);
    void TranslateCaptions();
    void FillFromModel();
    // The chosen stored tables (1-based), in list order.
    std::vector<int32_t> Selected() const;

    TmxFlatListBox* ListBox1;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TLapTables& m_tables;
    std::string m_captionGroup = "LapTableAddDlg";
    std::string m_captionKey = "Caption";
};

// The set-up and statistics of one shown table, with a choice of the shown
// table; Tag() is the table's position, also when the dialog has closed.
class TLapTableInfoDialog : public QDialog {
    Q_OBJECT
public:
    // Rows: date, time, mode, saved, laps, best, worst, average, lane.
    static constexpr int kValueRows = 9;
    static constexpr int kMaterialRows = 8;

    TLapTableInfoDialog(const TLapTables& tables, int position, QWidget* parent = nullptr);

    void TranslateCaptions();
    void FillFromModel();
    int Tag() const { return m_tag; }

    QLabel* TableLabel;
    TmxFlatComboBox* TableCombo;
    std::array<QLabel*, kValueRows> NameLabels;
    std::array<QLabel*, kValueRows> ValueLabels;
    // Driver, car, magnet, weight, voltage, tyre, controller, gear.
    std::array<QLabel*, kMaterialRows> MaterialNameLabels;
    std::array<QLabel*, kMaterialRows> MaterialValueLabels;
    TmxFlatButton* CloseBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowData();

    const TLapTables& m_tables;
    int m_tag;
};

// Which colour stands for which table; not modal. The viewer draws it and
// shows it; Close hides it.
class TLapTableLegendDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLapTableLegendDialog(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The image sized to the legend and drawn.
    void DrawLegend(const std::vector<std::string>& captions, const std::vector<TColor>& colours);

    TChartImage* Img;
    TmxFlatButton* CloseBtn;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kv
