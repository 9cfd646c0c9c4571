#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "core/Canvas.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

namespace kv {

class TColorButton;
class TmxFlatButton;
class TmxFlatEdit;
class TTEStyle;
class TTEStyles;

// The display configurations: the current one's colours and widths are
// edited, a configuration is added as a copy of the current one, renamed or
// deleted (with the matching style of every piece and curb kind), and the
// program-wide alternate row colours are set. Colours are stored the moment
// the colour dialog confirms them; the two widths on OK.
class TManageTEStylesDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21060;

    explicit TManageTEStylesDlg(QWidget* parent = nullptr);
    TManageTEStylesDlg(TTEStyles& styles, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The names in the list and the current configuration shown.
    void FillFromModel();
    void FormActivate() { FillFromModel(); }
    // The two widths of the current configuration; the colours are stored
    // as they are chosen.
    void Store();

    QGroupBox* ConfigGroup = nullptr;
    QComboBox* SelectCombo = nullptr;
    TmxFlatButton* NewBtn = nullptr;
    TmxFlatButton* DelBtn = nullptr;
    QLabel* NameLabel = nullptr;
    TmxFlatEdit* NameEdit = nullptr;
    TmxFlatButton* ChangeNameBtn = nullptr;
    QGroupBox* ColorGroup = nullptr;
    QLabel* NormalLitLabel = nullptr;
    QLabel* UnavailLitLabel = nullptr;
    QLabel* SelectedLabel = nullptr;
    QLabel* NormalLabel = nullptr;
    QLabel* CurbLabel = nullptr;
    QLabel* FenceLabel = nullptr;
    QLabel* LineWidthLabel = nullptr;
    QLabel* FenceWidthLabel = nullptr;
    TColorButton* TLHL = nullptr;
    TColorButton* TLHLUnavail = nullptr;
    TColorButton* TLNormal = nullptr;
    TColorButton* TLUnavail = nullptr;
    TColorButton* TLCurb = nullptr;
    TColorButton* TLCurbUnavail = nullptr;
    TColorButton* TLFence = nullptr;
    QSpinBox* TLLineWidthEdit = nullptr;
    QSpinBox* TLFenceWidthEdit = nullptr;
    QLabel* LanesLabel = nullptr;
    std::array<TColorButton*, 8> SlotCol{};
    QGroupBox* ColorizeTablesGroup = nullptr;
    QCheckBox* ColorizeTablesCheck = nullptr;
    TColorButton* ColorizeTablesColor1 = nullptr;
    TColorButton* ColorizeTablesColor2 = nullptr;
    QLabel* PreviewLitLabel = nullptr;
    QTreeWidget* ListView1 = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TTEStyle& Current() const;
    void ShowCurrent();
    void FillCombo();
    void SelectComboChange();
    void NewBtnClick();
    void ChangeNameBtnClick();
    void DelBtnClick();
    void ColorizeTablesCheckClick();
    void BuildPreview();
    // A colour button that edits one field of the current configuration.
    TColorButton* FieldButton(const char* name, int32_t TTEStyle::*field);
    TColorButton* SlotButton(int lane);

    TTEStyles& m_styles;
};

} // namespace kv
