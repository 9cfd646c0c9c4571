#pragma once

#include <vector>

#include "masterdata/ui/TableDialog.h"

class QLabel;

namespace kv {

class TmxFlatCheckBox;
class TmxFlatEdit;
class TmxFlatListBox;

// The cars: name, chassis, motor, mileage, default flag, and the car's type,
// which only the car-types form changes.
//     TManageCarsDlg dlg(mainWindow);  dlg.exec();
class TManageCarsDlg : public TTableDialog<TCars, Cars> {
    Q_OBJECT
public:
    explicit TManageCarsDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;
    TCheck Check() const override;
    TCheck CheckAdd() const override { return {}; }

    // Opens the car types on the shown car's type; edits not stored are
    // dropped when the form shows the car again.
    void CarTypeBtnClick();

    QLabel* Label1;
    TmxFlatEdit* NameEdit;
    QLabel* Label2;
    TmxFlatEdit* ChassisEdit;
    QLabel* Label3;
    TmxFlatEdit* MotorEdit;
    TmxFlatCheckBox* CheckBox1;
    QLabel* Label4;
    TmxFlatEdit* MileageEdit;
    QLabel* MileageLabel;
    QLabel* Label5;
    QLabel* CarTypeLabel;
    TmxFlatButton* CarTypeBtn;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    void BuildReport(TGenericReport& report) const override;

private:
    // The mileage to store: the stored one while the shown text is untouched.
    std::optional<int32_t> ReadMileage() const;
    std::string m_mileageShown;
};

// The car types and which cars belong to each. Position 0 shows no type (an
// empty table, or opened for a car without a type). No close box: Close,
// Enter and Esc store and close.
//     TManageCarTypesDlg dlg(parent);  dlg.SetIndex(typeOrZero);  dlg.exec();
class TManageCarTypesDlg : public TTableDialog<TCarTypes, CarTypes> {
    Q_OBJECT
public:
    explicit TManageCarTypesDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;

    void CarsListClick();
    void OtherCarsListClick();
    void AddOneBtnClick();
    void AddAllBtnClick();
    void RemoveOneBtnClick();
    void RemoveAllBtnClick();

    QLabel* NameLabel;
    TmxFlatEdit* NameEdit;
    QLabel* CarsLabel;
    TmxFlatListBox* CarsList;
    QLabel* OtherCarsLabel;
    TmxFlatListBox* OtherCarsList;
    TmxFlatButton* AddOneBtn;
    TmxFlatButton* AddAllBtn;
    TmxFlatButton* RemoveOneBtn;
    TmxFlatButton* RemoveAllBtn;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    bool DeleteRecord(int index) override;
    void BuildReport(TGenericReport& report) const override;
    void UpdateButtons() override;

private:
    void FillCarsLists();
    void CheckSwapControls();
    // The car of each line of the two lists.
    std::vector<int> m_carsOfType;
    std::vector<int> m_otherCars;
};

} // namespace kv
