#pragma once

#include "masterdata/ui/MasterDataDialog.h"

class QLabel;

namespace kv {

class TmxFlatComboBox;
class TmxFlatEdit;

// The spare-parts stock, one part at a time in the order of adding; the
// stock may be empty, and then the form shows no part (position 0). Every
// activation starts at the first part. No close box.
//     TManagePartsDlg dlg(mainWindow);  dlg.exec();
class TManagePartsDlg : public TMasterDataDialog {
    Q_OBJECT
public:
    explicit TManagePartsDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;

    // The condition of the shown part follows the combo at once.
    void StatusComboChange(int item);

    QLabel* Label1;
    TmxFlatEdit* PartNoEdit;
    QLabel* Label2;
    TmxFlatEdit* NameEdit;
    QLabel* Label3;
    TmxFlatEdit* NumEdit;
    QLabel* Label4;
    TmxFlatEdit* NumInPackEdit;
    QLabel* Label5;
    TmxFlatEdit* CostEdit;
    TmxFlatComboBox* StatusCombo;   // captioned by Label6
    QLabel* Label7;
    TmxFlatEdit* RemarksEdit;

protected:
    int RecordCount() const override;
    std::vector<std::string> PickerTexts() const override;
    std::vector<std::string> ListTexts() const override;
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    bool DeleteRecord(int index) override;
    void BuildReport(TGenericReport& report) const override;
    void UpdateButtons() override;
    void BeforeInit() override;

private:
    struct TReadBack {
        int32_t numPacks = 0;
        int32_t partsPerPack = 0;
        std::optional<float> packPrice;
        uint8_t condition = 0;
    };
    TReadBack ReadBackDialog();
};

// The whole number a text starts with (after blanks and a sign), 0 when it
// starts with none; capped at the int32 range.
int32_t LeadingWholeNumber(const std::string& text);

} // namespace kv
