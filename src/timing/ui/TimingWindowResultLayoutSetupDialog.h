#pragma once

#include <QDialog>

#include <array>
#include <memory>

#include "timing/TimingSession.h"
#include "timing/ui/LanePreviewGroup.h"

class QLabel;

namespace kv {

class IStandingsPreview;
class TTimingWindowLayout;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;

// The fonts of the standings window of one layout: the driver lines
// (LaneGroup) and the gap lines (BackGroup), each font, size and style,
// written to the layout as they are changed, with a preview of the
// standings window.
class TTimingWindowResultLayoutSetupDialog : public QDialog, public TLanePreviewControls {
    Q_OBJECT
public:
    // `preview` may be null (no preview window).
    TTimingWindowResultLayoutSetupDialog(TTimingWindowLayout& layout, std::unique_ptr<IStandingsPreview> preview,
                                         QWidget* parent = nullptr);
    ~TTimingWindowResultLayoutSetupDialog() override;

    void TranslateCaptions();
    // The controls from the layout's standings fonts.
    void FillFromModel();
    void Preview();
    void AutoPreview();

    struct TFontControls {
        TmxFlatGroupBox* Group = nullptr;
        QLabel* FontLabel = nullptr;
        TmxFlatComboBox* FontCombo = nullptr;
        QLabel* SizeLabel = nullptr;
        TmxFlatEdit* SizeEdit = nullptr;
        TmxFlatCheckBox* BoldCheck = nullptr;
        TmxFlatCheckBox* ItalicCheck = nullptr;
        TmxFlatCheckBox* UnderlineCheck = nullptr;
    };
    TFontControls Lane;  // LaneGroup: driver lines
    TFontControls Back;  // BackGroup: gap lines
    TmxFlatButton* CloseBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TFontControls BuildFontControls(const char* prefix);
    void ConnectFontControls(TFontControls& c, bool lane);
    void FormActivate();
    void ApplySizes();

    TTimingWindowLayout& m_layout;
    std::unique_ptr<IStandingsPreview> m_preview;
    bool m_activated = false;
    bool m_loaded = false;
};

} // namespace kv
