/*
 * Declares the five table editors, each a TTableDialog specialised on its table type and the
 * accessor the matching source calls for that table. The widget pointers are public and are
 * created in the constructor with the dialog as their Qt parent. The record hooks (ShowFields,
 * CommitFields, AddFromFields, FindEnteredRecord, BuildReport) are protected overrides of the
 * base.
 */
#pragma once

#include "masterdata/ui/TableDialog.h"

class QLabel;

namespace kv {

class TmxFlatCheckBox;
class TmxFlatEdit;

// The editors of drivers, voltages, tyres, controllers and gears. Each is
// constructed, shown with exec() and destroyed by its opener:
//     TManageDriversDlg dlg(mainWindow);  dlg.exec();

class TManageDriversDlg : public TTableDialog<TDrivers, Drivers> {
    Q_OBJECT
public:
    explicit TManageDriversDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;

    QLabel* Label1;
    TmxFlatEdit* NameEdit;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    void BuildReport(TGenericReport& report) const override;
};

class TManageVoltageDlg : public TTableDialog<TVoltages, Voltages> {
    Q_OBJECT
public:
    explicit TManageVoltageDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;
    TCheck Check() const override;

    QLabel* VoltLabel;
    TmxFlatEdit* VoltEdit;
    // Holds the record's Default flag, as CheckBox1 does in every form here that has one.
    TmxFlatCheckBox* CheckBox1;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    void BuildReport(TGenericReport& report) const override;

private:
    // The typed voltage, or 0.0 when the text doesn't parse.
    float EnteredVolts() const;
};

class TManageTyresDlg : public TTableDialog<TTyres, Tyres> {
    Q_OBJECT
public:
    explicit TManageTyresDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;
    TCheck Check() const override;
    // Only the tyres form overrides this, and it checks just the width that adding needs.
    TCheck CheckAdd() const override;

    QLabel* BrandLabel;
    TmxFlatEdit* BrandEdit;
    QLabel* MaterialLabel;
    TmxFlatEdit* MaterialEdit;
    QLabel* WidthLabel;
    TmxFlatEdit* WidthEdit;
    QLabel* MileageLitLabel;
    TmxFlatEdit* MileageEdit;
    // Shows the rate unit and goes to ShowMileage and MileageOf along with MileageEdit.
    QLabel* MileageLabel;
    TmxFlatCheckBox* CheckBox1;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    void BuildReport(TGenericReport& report) const override;

private:
    // The width in millimetres, or nothing when it is no number or leaves 0..255.
    std::optional<uint8_t> EnteredWidth() const;
    // Nothing when MileageOf rejects the edit, in which case Check refuses the commit.
    std::optional<int32_t> EnteredMileage() const;
    // The mileage text that ShowFields last put in the edit, kept for EnteredMileage.
    std::string m_mileageShown;
};

class TManageControllersDlg : public TTableDialog<TControllers, Controllers> {
    Q_OBJECT
public:
    explicit TManageControllersDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;
    TCheck Check() const override;

    QLabel* NameLabel;
    TmxFlatEdit* NameEdit;
    QLabel* OhmLabel;
    TmxFlatEdit* OhmEdit;
    TmxFlatCheckBox* CheckBox1;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    void BuildReport(TGenericReport& report) const override;
};

class TManageGearsDlg : public TTableDialog<TGears, Gears> {
    Q_OBJECT
public:
    explicit TManageGearsDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;
    // Checks both ratio edits with ByteCheck. The designation is not checked.
    TCheck Check() const override;

    QLabel* NameLabel;
    TmxFlatEdit* NameEdit;
    QLabel* PrimLabel;
    TmxFlatEdit* PrimEdit;
    QLabel* SecLabel;
    TmxFlatEdit* SecEdit;
    TmxFlatCheckBox* CheckBox1;

protected:
    void ShowFields() override;
    bool CommitFields() override;
    void AddFromFields() override;
    int FindEnteredRecord() const override;
    void BuildReport(TGenericReport& report) const override;
};

// The whole number typed into an edit (blanks around it allowed); nothing
// when the text is no whole number.
std::optional<int64_t> WholeNumberOf(const TmxFlatEdit* edit);

} // namespace kv
