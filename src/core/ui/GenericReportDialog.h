#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

#include "core/ui/FormCheck.h"

class QLabel;
class QPrinter;
class QSlider;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckListBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatRadioGroup;

class TGenericReport;

// The border bar's choice (1 to 10 %) nearest to a stored border fraction.
int NearestBorderPercent(float border);

// The one way a report leaves the program: a ";"-separated text file or the
// printer, with font, size, border, orientation, the columns and pictures
// to include, and a preview of page 1 with the page count. Use:
//     TGenericReport report(ReportOutput::Printer, "");   ... fill it ...
//     TGenericReportDialog dlg(parent);  dlg.SetReport(&report);  dlg.exec();
// The caller keeps the report; OK produces the output, Cancel nothing.
class TGenericReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGenericReportDialog(QWidget* parent = nullptr);
    ~TGenericReportDialog() override;

    void SetReport(TGenericReport* report);
    // Prints on this printer (the caller keeps it) instead of the dialog's own.
    void SetPrinter(QPrinter* printer);
    // The printer the output goes to (its page sizes a report's pictures).
    QPrinter* Printer() const { return m_printer; }

    void TranslateCaptions();
    // Fills every control from the report and the settings.
    void FillFromModel();
    // The first control whose value stops the output, with its message;
    // nullptr when all is well.
    using TCheck = TFormCheck;
    TCheck Check() const;
    // Copies the choices into the report and produces the output; false
    // (after telling the user) when it was refused or failed.
    bool Store();

    bool PreviewShowing() const;
    void reject() override;

    // Controls, by their established names.
    TmxFlatGroupBox* PrinterGroup;
    QLabel* FontLabel;
    QLabel* FontHeightLabel;
    TmxFlatComboBox* FontCombo;
    QLabel* BorderPercentLitLabel;
    QLabel* BorderPercentLabel;
    QSlider* BorderBar;
    QLabel* PrinterOrientLabel;
    TmxFlatButton* PrinterBtn;
    QLabel* PrintFileLabel;   // the PDF file a print goes to, when it goes to one
    TmxFlatRadioGroup* TypeGroup;   // 0 File, 1 Printer
    TmxFlatGroupBox* FileNameGroup;
    TmxFlatEdit* FileNameEdit;
    TmxFlatButton* SetFileNameBtn;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* HelpBtn;
    TmxFlatButton* PrintPreviewBtn;
    QLabel* PreviewImage;
    QLabel* NumPagesLitLabel;
    QLabel* NumPagesLabel;
    TmxFlatGroupBox* ColsGroup;
    TmxFlatCheckListBox* ColsList;
    TmxFlatGroupBox* GFXGroup;
    TmxFlatCheckListBox* GFXList;
    TmxFlatEdit* FontHeightEdit;

    // Preview area inside the print group, in pixels.
    static constexpr int kPreviewBox = 260;

protected:
    void showEvent(QShowEvent* e) override;

private:
    int TypeIndex() const;
    void SelectType(int index);
    void EnableByType(int kind);
    void CopyChecksIntoReport();
    void DrawPreview();
    void HidePreview();
    void UpdateOrientLabel();
    void ShowPrintFile();

    void TypeGroupClick(int index);
    void SetFileNameBtnClick();
    void PrinterBtnClick();
    void FontComboChange();
    void FontHeightEditChange();
    void BorderBarChange();
    void PrintPreviewBtnClick();
    void OKBtnClick();
    void HelpBtnClick();

    TGenericReport* m_report = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
    QPrinter* m_printer = nullptr;
    bool m_suppressTypeClick = false;
    double m_border = 0;   // this report's border: the bar's choice
    std::string m_confirmedFile;   // a file the save dialog already asked to overwrite
    QString m_chosenPrintFile;     // a PDF file the printer dialog already asked to overwrite
};

} // namespace kv
