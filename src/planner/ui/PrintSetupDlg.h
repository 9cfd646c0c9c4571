#pragma once

#include <QDialog>
#include <QPrinter>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace kv {

class TLayoutDrawingContext;
class TmxFlatButton;
class TmxFlatRadioGroup;

// "Print": how the layout being edited is printed (one page with picture,
// part list or both; a raster of up to 8 x 8 pages; 2 to 16 parts), on
// which printer and orientation, with which non-printable border and
// display configuration. It prints nothing itself; the editor's print
// command reads its choice. Made once at start-up and shown for every
// print; the mode and the bars keep their values within a run, the content
// choice is stored when it closes, the border as the bar moves.
class TPrintSetupDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 24020;

    explicit TPrintSetupDialog(QWidget* parent = nullptr);

    // The printer the layout goes to (PrintDialog1's).
    QPrinter& Printer() { return m_printer; }
    // The drawing whose bounding box the row suggestion measures; set by
    // the print command before it shows the dialog.
    void SetDrawing(const TLayoutDrawingContext* drawing) { m_drawing = drawing; }

    void SetTexts();
    // The lists, the orientation, the mode's controls and the border.
    void FillFromModel();
    // The content choice into the settings.
    void Store();
    void TranslateCaptions() { SetTexts(); }
    void FillStyleCombo();
    void ShowOrientation();
    void ShowPrintFile();
    void UpdateModeControls();
    bool SuggestRowCount();

    // The choices the print routines read.
    int Content() const;
    // The border fraction the bar shows.
    float Border() const;
    int Columns() const;
    int Rows() const;
    int Parts() const;

    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    QGroupBox* PrintSettingsGroup = nullptr;
    QRadioButton* OnePageRadio = nullptr;
    QRadioButton* RasterRadio = nullptr;
    QRadioButton* PartRadio = nullptr;
    TmxFlatRadioGroup* OnePageGroup = nullptr;
    QGroupBox* RasterGroup = nullptr;
    TmxFlatButton* PrinterBtn = nullptr;
    QLabel* PrinterOrientLabel = nullptr;
    QLabel* PrintFileLabel = nullptr;   // the PDF file a print goes to, when it goes to one
    QSlider* HorCountBar = nullptr;
    QLabel* HorCountStatLabel = nullptr;
    QLabel* HorCountLabel = nullptr;
    QLabel* VerCountStatLabel = nullptr;
    QLabel* VerCountLabel = nullptr;
    QSlider* VerCountBar = nullptr;
    QGroupBox* PartGroup = nullptr;
    QLabel* PartCountStatLabel = nullptr;
    QLabel* PartCountLabel = nullptr;
    QSlider* PartCountBar = nullptr;
    TmxFlatButton* StyleBtn = nullptr;
    QCheckBox* CalcRowsCheck = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* BorderPercentLabel = nullptr;
    QSlider* BorderBar = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* StyleSelectCombo = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void HorCountBarChange();
    void VerCountBarChange();
    void PartCountBarChange();
    void CalcRowsCheckClick();
    void BorderBarChange();
    void PrinterBtnClick();
    // The suggestion, lowering the columns until the rows fit.
    void SuggestLowering();
    bool RasterMode() const;

    QPrinter m_printer{QPrinter::HighResolution};
    QString m_chosenPrintFile;   // a PDF file the printer dialog asked to overwrite while the set-up is open
    const TLayoutDrawingContext* m_drawing = nullptr;
};

} // namespace kv
