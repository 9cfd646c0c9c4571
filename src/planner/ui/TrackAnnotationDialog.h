#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/Canvas.h"
#include "model/TrackAnnotations.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TmxFlatButton;

// The text and look of one free annotation of a layout. The caller sets
// Annotation (a new one keeps the defaults), shows the dialog modally and,
// after OK, takes Annotation back. OK reads the controls; the colours are
// taken as soon as they are chosen, and Cancel puts them back.
class TTrackAnnotationDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TTrackAnnotationDialog(QWidget* parent = nullptr);
    void TranslateCaptions();

    // The fields of the dialog (its position is not used).
    TTrackAnnotation Annotation;
    // The colour dialog; a test puts its own here.
    std::function<std::optional<TColor>(TColor current)> PickColor;

    QLabel* TextLabel = nullptr;
    QLineEdit* TextEdit = nullptr;
    QLabel* FontLabel = nullptr;
    QComboBox* FontCombo = nullptr;
    QLabel* FontHeightLabel = nullptr;
    QLineEdit* FontHeightEdit = nullptr;
    QCheckBox* UseBoldCheck = nullptr;
    QCheckBox* UseItalicCheck = nullptr;
    QCheckBox* UseUnderlineCheck = nullptr;
    QGroupBox* ColorGroup = nullptr;
    QPushButton* AnnotationBrushColorBtn = nullptr;
    QPushButton* AnnotationFontColorBtn = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

    // The controls from Annotation, the colours remembered for Cancel.
    void FillFromModel();
    // The typed fields into Annotation.
    void Store();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PickInto(TColor& colour);
    void ShowColours();

    TColor m_brushAtStart = 0;
    TColor m_fontAtStart = 0;
};

// The font size typed for an annotation: a whole number 1..250, else 15.
uint8_t AnnotationFontSize(const QString& typed);

} // namespace kv
