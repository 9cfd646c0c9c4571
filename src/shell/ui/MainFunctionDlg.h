#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

constexpr int kHelpContextMainFunctions = 21080;

// Configuration of the home screen's main-function buttons. Adding,
// removing, moving and colouring entries act on the configuration at once;
// OK stores the look (font, sizes, highlight). The last two entries are
// fixed and not shown.
class TMainFunctionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMainFunctionDlg(QWidget* parent = nullptr);

    void TranslateCaptions();
    void FillFromModel();
    // Enables the buttons for the current selections.
    void UpdateControls();
    // OK: font name, sizes (whole numbers 0..255, else the old value stays),
    // styles and highlight colour.
    void Store();

    void AddOneBtnClick();
    void RemoveOneBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void ColorBtnClick();
    void ButtonsHLColorBtnClick();

    // Asks for a colour (0x00BBGGRR); nullopt when cancelled. Tests replace it.
    std::function<std::optional<int32_t>(int32_t)> PickColor;

    QListWidget* AvailFunctionsList = nullptr;
    QListWidget* UsedFunctionsList = nullptr;
    QLabel* AvailFunctionsLitLabel = nullptr;
    QLabel* UsedFunctionsLitLabel = nullptr;
    QPushButton* AddOneBtn = nullptr;
    QPushButton* RemoveOneBtn = nullptr;
    QPushButton* UpBtn = nullptr;
    QPushButton* DownBtn = nullptr;
    QGroupBox* ButtonsGroup = nullptr;
    QLabel* ButtonsSizeLitLabel = nullptr;
    QLineEdit* ButtonsSizeEdit = nullptr;
    QLabel* ButtonsHLColorLitLabel = nullptr;
    QPushButton* ButtonsHLColorBtn = nullptr;
    QGroupBox* FontGroup = nullptr;
    QLabel* FontLitLabel = nullptr;
    QComboBox* FontCombo = nullptr;
    QLabel* FontHeightLitLabel = nullptr;
    QLineEdit* FontHeightEdit = nullptr;
    QCheckBox* UseBoldCheck = nullptr;
    QCheckBox* UseItalicCheck = nullptr;
    QCheckBox* UseUnderlineCheck = nullptr;
    QGroupBox* ColorGroup = nullptr;
    QLabel* ColorLitLabel = nullptr;
    QPushButton* ColorBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* OKBtn = nullptr;

    int32_t ColorBtnColor() const { return m_color; }
    int32_t HighlightColor() const { return m_highlight; }

private:
    void FillLists(int selectUsed);
    void ShowColor(QPushButton* button, int32_t color);
    int SelectedUsedEntry() const;  // 1-based, 0 for none

    int32_t m_color;
    int32_t m_highlight;
};

} // namespace kv
