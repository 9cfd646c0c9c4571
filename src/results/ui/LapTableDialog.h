#pragma once

#include <QDialog>

#include "results/LapTableViewer.h"

class QLabel;
class QPrinter;
class QTabWidget;
class QTableView;

namespace kv {

class TChartImage;
class TLapTableLegendDialog;
class TLapTablesModel;
class TmxFlatButton;
class TmxFlatComboBox;

// Sets the window's outer frame to the screen's work area.
void FitFormToWorkArea(QWidget& form);

// The lap tables of one track side by side: as a table of lap times, as a
// lap-time diagram and as a head-to-head chart, with a legend window. The
// tables on display are added from the stored ones, saved, removed and
// inspected; stored ones deleted; all of it printed. The window always
// fills the screen's work area. The caller makes it, calls Init with the
// track and shows it modally.
class TLapTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLapTableDialog(QWidget* parent = nullptr);
    ~TLapTableDialog() override;

    void TranslateCaptions();
    // All tracks in the track choice, this one (1-based) chosen.
    void Init(int32_t track);
    // Prints on this printer instead of the report dialog's own.
    void SetPrinter(QPrinter* printer) { m_printer = printer; }

    const TLapTableViewer& Viewer() const { return m_viewer; }
    TLapTableLegendDialog* LegendWindow() const { return m_legend; }
    TLapTablePage Page() const;

    // The buttons.
    void AddBtnClick();
    void SaveBtnClick();
    void RemoveBtnClick();
    void DelBtnClick();
    void InfoBtnClick();
    void LegendBtnClick();
    void ReportBtnClick();
    void HelpBtnClick();
    void CloseBtnClick();

    QTabWidget* PageControl1;
    QWidget* TabPage;
    QWidget* GFXPage;
    QWidget* EvolvePage;
    QTableView* ListView1;
    TChartImage* GFXImg;
    TChartImage* EvolveImg;
    QLabel* TrackLabel;
    TmxFlatComboBox* TrackCombo;
    QLabel* TablesLabel;
    TmxFlatComboBox* TableCombo;
    TmxFlatButton* AddBtn;
    TmxFlatButton* SaveBtn;
    TmxFlatButton* RemoveBtn;
    TmxFlatButton* DelBtn;
    TmxFlatButton* InfoBtn;
    TmxFlatButton* LegendBtn;
    TmxFlatButton* ReportBtn;
    TmxFlatButton* HelpBtn;
    TmxFlatButton* CloseBtn;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void BuildControls();
    void ConnectControls();
    // The chosen track's tables current, the first one chosen, the page
    // drawn and the controls set up.
    void TrackSetup();
    void FillTableCombo();
    void DrawData();
    void DrawTablePage();
    void DrawChartPage(TChartImage* image, bool headToHead);
    void SetupControls();
    void DrawLegend();
    void RunPick(const char* group, const char* key, bool forDelete);
    void Fit();

    TLapTableViewer m_viewer;
    TLapTablesModel* m_model;
    TLapTableLegendDialog* m_legend;
    QPrinter* m_printer = nullptr;
    bool m_fitting = false;
};

} // namespace kv
