/*
 * Edits one TTrackAnnotation in a modal dialog. The constructor sets the default colours and size,
 * builds the controls and wires the buttons. Each show started by the program refills the controls
 * from Annotation and remembers both colours. A colour button runs PickColor and writes the result
 * straight into Annotation. OK copies the typed fields in through Store, while reject puts the
 * remembered colours back, so a colour chosen before Cancel does not survive. AnnotationFontSize
 * turns the typed size into a byte.
 */
#include "planner/ui/TrackAnnotationDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "controls/FlatButton.h"
#include "controls/Win1252Input.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FontNames.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "core/ui/TabOrder.h"

namespace kv {

namespace {

constexpr int kHelpContextAnnotation = 30220;
// The defaults of a new annotation: palette white on palette black.
constexpr TColor kDefaultBrushColour = 0x02FFFFFF;
constexpr TColor kDefaultFontColour = 0x02000000;

} // namespace

// Leading and trailing blanks are ignored, so " 20 " reads as 20. Text that is not a whole number,
// or one too large for an int, sets ok to false and passes nullopt on to AnnotationFontSizeOf,
// which picks the result.
uint8_t AnnotationFontSize(const QString& typed)
{
    bool ok = false;
    const int v = typed.trimmed().toInt(&ok);
    return AnnotationFontSizeOf(ok ? std::optional<int64_t>(v) : std::nullopt);
}

TTrackAnnotationDialog::TTrackAnnotationDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TrackAnnotationDialog"));
    // These defaults hold only until the caller sets Annotation before showing the dialog.
    Annotation.BrushColor = kDefaultBrushColour;
    Annotation.FontColor = kDefaultFontColour;
    Annotation.FontSize = kDefaultAnnotationFontSize;

    TextLabel = Named(new QLabel(this), "TextLabel");
    TextEdit = Named(new QLineEdit(this), "TextEdit");
    // The text is capped at the annotation's capacity and limited to Windows-1252 input.
    TextEdit->setMaxLength(static_cast<int>(kAnnotationTextCapacity));
    LimitInputToWin1252(TextEdit);
    TextLabel->setBuddy(TextEdit);
    FontLabel = Named(new QLabel(this), "FontLabel");
    FontCombo = Named(new QComboBox(this), "FontCombo");
    FontLabel->setBuddy(FontCombo);
    FontHeightLabel = Named(new QLabel(this), "FontHeightLabel");
    FontHeightEdit = Named(new QLineEdit(this), "FontHeightEdit");
    FontHeightEdit->setMaximumWidth(60);
    FontHeightLabel->setBuddy(FontHeightEdit);
    UseBoldCheck = Named(new QCheckBox(this), "UseBoldCheck");
    UseItalicCheck = Named(new QCheckBox(this), "UseItalicCheck");
    UseUnderlineCheck = Named(new QCheckBox(this), "UseUnderlineCheck");
    ColorGroup = Named(new QGroupBox(this), "ColorGroup");
    AnnotationBrushColorBtn = Named(new QPushButton(ColorGroup), "AnnotationBrushColorBtn");
    AnnotationFontColorBtn = Named(new QPushButton(ColorGroup), "AnnotationFontColorBtn");
    auto* colours = new QHBoxLayout(ColorGroup);
    colours->addWidget(AnnotationBrushColorBtn);
    colours->addWidget(AnnotationFontColorBtn);
    colours->addStretch(1);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");

    auto* grid = new QGridLayout;
    grid->addWidget(TextLabel, 0, 0);
    grid->addWidget(TextEdit, 0, 1, 1, 2);
    grid->addWidget(FontLabel, 1, 0);
    grid->addWidget(FontCombo, 1, 1, 1, 2);
    grid->addWidget(FontHeightLabel, 2, 0);
    grid->addWidget(FontHeightEdit, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* styles = new QHBoxLayout;
    styles->addWidget(UseBoldCheck);
    styles->addWidget(UseItalicCheck);
    styles->addWidget(UseUnderlineCheck);
    styles->addStretch(1);
    auto* buttons = ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(styles);
    root->addWidget(ColorGroup);
    root->addStretch(1);
    root->addLayout(buttons);

    // A cancelled QColorDialog returns an invalid colour, which becomes nullopt so the picked
    // colour stays unchanged. Colours go through QRgb in both directions.
    PickColor = [this](TColor current) -> std::optional<TColor> {
        const QColor c = QColorDialog::getColor(QColor::fromRgb(QRgbFromColor(current)), this);
        if (!c.isValid())
            return std::nullopt;
        return ColorFromQRgb(c.rgb());
    };
    ConnectGuarded(AnnotationBrushColorBtn, &QPushButton::clicked, this,
                   [this] { PickInto(Annotation.BrushColor); });
    ConnectGuarded(AnnotationFontColorBtn, &QPushButton::clicked, this, [this] { PickInto(Annotation.FontColor); });
    // Store runs before done, so the caller finds the typed fields in Annotation once exec returns
    // OK.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        Store();
        done(ModalResult::OK);
    });
    // Cancel goes through reject, the same path as Escape and closing, so the colours are restored
    // there.
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContextAnnotation); });
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TTrackAnnotationDialog::TranslateCaptions()
{
    setWindowTitle(Msg("ManageGlobalStylesDlg", "Annotations"));
    TextLabel->setText(Msg("StyleDialog", "Text"));
    FontLabel->setText(Msg("GenericReportDlg", "Font"));
    FontHeightLabel->setText(Msg("GenericReportDlg", "Size"));
    UseBoldCheck->setText(Msg("StyleDialog", "Bold"));
    UseItalicCheck->setText(Msg("StyleDialog", "Italic"));
    UseUnderlineCheck->setText(Msg("StyleDialog", "Underlined"));
    ColorGroup->setTitle(Msg("ManageGlobalStylesDlg", "Color"));
    AnnotationBrushColorBtn->setText(Msg("StyleDialog", "BckColor"));
    AnnotationFontColorBtn->setText(Msg("StyleDialog", "TextColor"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TTrackAnnotationDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them keeps edits in progress from being overwritten.
    if (!e->spontaneous())
        GuardedCall([this] { FillFromModel(); });
}

void TTrackAnnotationDialog::FillFromModel()
{
    // These are the values reject restores; picks write into Annotation right away.
    m_brushAtStart = Annotation.BrushColor;
    m_fontAtStart = Annotation.FontColor;
    ShowColours();
    TextEdit->setText(QString::fromStdString(Annotation.Text));
    std::vector<std::string> fonts;
    FillFontNames(fonts, Annotation.FontName);
    FontCombo->clear();
    for (const std::string& f : fonts)
        FontCombo->addItem(QString::fromStdString(f));
    const int at = FontCombo->findText(QString::fromStdString(Annotation.FontName), Qt::MatchExactly);
    // Selects the exact match for the stored font name, else the first font, else no row when the
    // list is empty.
    FontCombo->setCurrentIndex(at >= 0 ? at : (FontCombo->count() > 0 ? 0 : -1));
    FontHeightEdit->setText(QString::number(Annotation.FontSize));
    UseBoldCheck->setChecked(Annotation.Bold);
    UseItalicCheck->setChecked(Annotation.Italic);
    UseUnderlineCheck->setChecked(Annotation.Underline);
}

void TTrackAnnotationDialog::PickInto(TColor& colour)
{
    // With no PickColor set, the click behaves like a cancelled pick.
    if (const std::optional<TColor> c = PickColor ? PickColor(colour) : std::nullopt) {
        colour = *c;
        ShowColours();
    }
}

void TTrackAnnotationDialog::ShowColours()
{
    // Each button shows its colour: the background on the first, the text
    // colour on the background on the second.
    const QString back = QColor::fromRgb(QRgbFromColor(Annotation.BrushColor)).name();
    const QString text = QColor::fromRgb(QRgbFromColor(Annotation.FontColor)).name();
    // Both buttons get the same sheet, so each one previews the text colour on the background
    // colour.
    AnnotationBrushColorBtn->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(back, text));
    AnnotationFontColorBtn->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(back, text));
}

void TTrackAnnotationDialog::Store()
{
    Annotation.Text = TextEdit->text().toStdString();
    // With an empty font list this stores an empty name.
    Annotation.FontName = FontCombo->currentText().toStdString();
    // A size that cannot be read is replaced by the fallback of AnnotationFontSize, not kept from
    // before.
    Annotation.FontSize = AnnotationFontSize(FontHeightEdit->text());
    Annotation.Bold = UseBoldCheck->isChecked();
    Annotation.Italic = UseItalicCheck->isChecked();
    Annotation.Underline = UseUnderlineCheck->isChecked();
}

void TTrackAnnotationDialog::reject()
{
    // Cancel, Escape and closing the window alike.
    Annotation.BrushColor = m_brushAtStart;
    // Only the colours need undoing. The typed fields reach Annotation only through Store, which
    // runs on OK alone.
    Annotation.FontColor = m_fontAtStart;
    done(ModalResult::Cancel);
}

} // namespace kv
