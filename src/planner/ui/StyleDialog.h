#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace kv {

class TColorButton;
class TPieceKind;
class TmxFlatButton;
class TmxFlatEdit;
class TSectionStyle;
class TTrackSystems;

// Which kind the style dialog shows: a piece kind or a curb kind of one
// track system, each by its own id (ids run to 255, so they are never
// packed into one number).
struct TStyleElement {
    uint8_t SystemId = 1;
    uint8_t KindId = 0;
    bool Curb = false;
};

// How one piece or curb kind is drawn in the current display configuration:
// its style is edited in place. Colours are stored as the colour dialog
// confirms them; the other fields whenever another kind or configuration
// is chosen and on OK (a font size outside 2..250 keeps the stored one).
// Opened by the layout editor for the current piece, from the Manage menu
// and by the catalogue editor for its current kind.
class TStyleDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23026;

    TStyleDialog(TStyleElement element, QWidget* parent = nullptr);
    TStyleDialog(TTrackSystems& catalogue, TStyleElement element, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The lists filled and the element read; an element naming no kind
    // shows the first piece kind of the first system.
    void FillFromModel();
    // The typed fields into the style shown; the colours are stored as
    // they are chosen.
    void Store();
    const TStyleElement& Element() const { return m_element; }
    // The kind shown; none with an empty catalogue.
    TPieceKind* Kind() const { return m_kind; }

    QGroupBox* ConfigGroup = nullptr;
    QComboBox* SelectStyleCombo = nullptr;
    TmxFlatButton* EditStylesBtn = nullptr;
    QGroupBox* TrackSectionGroup = nullptr;
    QLabel* TrackSystemLabel = nullptr;
    QComboBox* TrackSystemCombo = nullptr;
    QLabel* TrackSectionLabel = nullptr;
    QComboBox* TrackSectionCombo = nullptr;
    QCheckBox* StyleActiveCheckBox = nullptr;
    QGroupBox* LineColorGroup = nullptr;
    QLabel* LineNormalLabel = nullptr;
    QLabel* LineUnavailLabel = nullptr;
    TColorButton* TLNormal = nullptr;
    TColorButton* TLUnavail = nullptr;
    QCheckBox* StylePolygonCheckBox = nullptr;
    QGroupBox* PolygonGroup = nullptr;
    QLabel* PolyNormalLabel = nullptr;
    QLabel* PolyUnavailLabel = nullptr;
    TColorButton* TLPolyNormal = nullptr;
    TColorButton* TLPolyUnavail = nullptr;
    QComboBox* StyleBrushCombo = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* AnnotationGroup = nullptr;
    QGroupBox* AnnotationTextGroup = nullptr;
    QCheckBox* UseSystemNameCheck = nullptr;
    QCheckBox* UseNameCheck = nullptr;
    QLabel* MoreTextLabel = nullptr;
    TmxFlatEdit* MoreTextEdit = nullptr;
    QGroupBox* AnnotationColorGroup = nullptr;
    QLabel* BckColorLabel = nullptr;
    QLabel* TextColorLabel = nullptr;
    TColorButton* AnnotationBrushColorBtn = nullptr;
    TColorButton* AnnotationFontColorBtn = nullptr;
    QGroupBox* AnnotationFontGroup = nullptr;
    QLabel* FontLabel = nullptr;
    QComboBox* FontCombo = nullptr;
    QLabel* FontHeightLabel = nullptr;
    TmxFlatEdit* FontHeightEdit = nullptr;
    QCheckBox* UseBoldCheck = nullptr;
    QCheckBox* UseItalicCheck = nullptr;
    QCheckBox* UseUnderlineCheck = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

private:
    TSectionStyle* Style() const;
    void FillStyleCombo();
    void FillKindList();
    void ReadElement();
    void DrawPreview();
    void ApplyEnabling();
    void TrackSystemComboChange();
    void TrackSectionComboChange();
    TColorButton* StyleColorButton(QWidget* parent, const char* name, int32_t TSectionStyle::*field);

    TTrackSystems& m_catalogue;
    TStyleElement m_element;
    TPieceKind* m_kind = nullptr;
    int m_sectionCount = 0;
};

} // namespace kv
