#pragma once

#include <QDialog>

class QLabel;

namespace kv {

class TCategory;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;

// Adds, renames and deletes track categories; the tracks follow renames and
// deletes. The track manager opens it on its category and re-reads the list
// afterwards:
//     TManageCategoriesDialog dlg(parent);  dlg.SelectCategory(pos);  dlg.exec();
class TManageCategoriesDialog : public QDialog {
    Q_OBJECT
public:
    explicit TManageCategoriesDialog(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The picker from the categories, nothing selected, the name field empty.
    void FillFromModel();
    void FillRecCombo();
    void ShowCurrent();
    void UpdateButtons();
    // Pre-selects the category at a 0-based position (-1 for none).
    void SelectCategory(int position);
    const TCategory* Selected() const { return m_selected; }

    void RecComboChange(int item);
    void AddBtnClick();
    void RenameBtnClick();
    void DeleteBtnClick();

    QLabel* CategoryLitLabel;
    TmxFlatComboBox* RecCombo;
    QLabel* NameLitLabel;
    TmxFlatEdit* NameEdit;
    TmxFlatButton* AddBtn;
    TmxFlatButton* RenameBtn;
    TmxFlatButton* DeleteBtn;
    TmxFlatButton* CloseBtn;
    TmxFlatButton* HelpBtn;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TCategory* m_selected = nullptr;
};

// Which kinds of material the program shows (drivers always). OK stores
// the seven boxes, Cancel nothing.
//     TBasicDataUsageDialog dlg(mainWindow);  dlg.exec();
class TBasicDataUsageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TBasicDataUsageDialog(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The boxes from the flags.
    void ShowFlags();
    void FillFromModel() { ShowFlags(); }
    // The flags from the boxes.
    void Store();

    void OKBtnClick();
    void HelpBtnClick();

    TmxFlatCheckBox* UseCarsCheck;
    TmxFlatCheckBox* UseMagnetsCheck;
    TmxFlatCheckBox* UseVoltagesCheck;
    TmxFlatCheckBox* UseWeightsCheck;
    TmxFlatCheckBox* UseControllersCheck;
    TmxFlatCheckBox* UseTyresCheck;
    TmxFlatCheckBox* UseGearsCheck;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kv
