#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace kv {

class TColorButton;
class TmxFlatButton;
class TmxFlatEdit;

// "Track editor display": what a layout drawing shows (the four drawn
// elements, at least one of which stays on, and the two kinds of
// annotation), the border around it, the background grid, the curve detail
// and the display configuration in use. The settings are shown on
// activation and stored on OK; the configuration, the border and the grid
// colour take effect at once.
class TManageGlobalStylesDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21040;

    explicit TManageGlobalStylesDlg(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The controls from the settings.
    void FillFromModel();
    // The settings from the controls.
    void Store();

    QGroupBox* StyleGroup = nullptr;
    QComboBox* SelectStyleCombo = nullptr;
    TmxFlatButton* ManageTEStylesBtn = nullptr;
    QLabel* BorderLitLabel = nullptr;
    QSlider* BorderBar = nullptr;
    QLabel* BorderPercentLabel = nullptr;
    QGroupBox* VisGroup = nullptr;
    QCheckBox* DrawingSectionsCheck = nullptr;
    QCheckBox* DrawingCurbsCheck = nullptr;
    QCheckBox* DrawingFencesCheck = nullptr;
    QCheckBox* DrawingLanesCheck = nullptr;
    QGroupBox* AnnotationGroup = nullptr;
    QCheckBox* SectionAnnotationCheck = nullptr;
    QCheckBox* FreeAnnotationCheck = nullptr;
    QGroupBox* RasterGroup = nullptr;
    QCheckBox* UseRasterCheck = nullptr;
    QGroupBox* RasterPriorityRadio = nullptr;
    QRadioButton* RasterAboveRadio = nullptr;
    QRadioButton* RasterBelowRadio = nullptr;
    QLabel* RasterColorLabel = nullptr;
    TColorButton* RasterColorBtn = nullptr;
    QLabel* RasterSizeLabel = nullptr;
    TmxFlatEdit* RasterEditX = nullptr;
    TmxFlatEdit* RasterEditY = nullptr;
    QLabel* RasterOffsetLabel = nullptr;
    TmxFlatEdit* RasterOffsetEditX = nullptr;
    TmxFlatEdit* RasterOffsetEditY = nullptr;
    QGroupBox* DetailGroup = nullptr;
    QRadioButton* DetailHighRadio = nullptr;
    QRadioButton* DetailLowRadio = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FillStyleCombo();
    void UseRasterCheckClick();
    void BorderBarChange();
};

// "Track Editor Options": the piece list offers owned kinds only, the curb
// lengths before and after corners, the largest start-finish gap and how a
// curve is chosen automatically. Shown on activation, stored on OK; a
// number that does not read or lies outside its range keeps the setting.
class TManageGlobalsDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21010;

    explicit TManageGlobalsDlg(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The controls from the settings.
    void FillFromModel();
    // The settings from the controls.
    void Store();

    QCheckBox* ShowOnlyOwnedSectionsCheck = nullptr;
    QLabel* CurbStartLengthLabel = nullptr;
    TmxFlatEdit* CurbStartLengthEdit = nullptr;
    QLabel* CurbEndLengthLabel = nullptr;
    TmxFlatEdit* CurbEndLengthEdit = nullptr;
    QLabel* MaxAllowedTrackDistLabel = nullptr;
    TmxFlatEdit* MaxAllowedTrackDistEdit = nullptr;
    QLabel* SelectCurvedSectionsLabel = nullptr;
    QComboBox* SelectCurvedSectionsCombo = nullptr;
    TmxFlatButton* ManageStylesBtn = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kv
