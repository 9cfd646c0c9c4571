/*
 * Edits records that hold one value per place on a car picture: magnets and trim weights.
 * TCarPictureView draws the car with a small image and an outline per place, and reports left
 * clicks on a place. TPlaceEditorDlg keeps the slider, the value edit, the place images and the
 * sum label in step whenever a value changes or another place is clicked. Whether places are
 * tinted or labelled with their value comes from KVGlobals().PictureDisplayType, which is shared
 * beyond any one form. The magnet and weight forms supply the value texts, parsing, sum and
 * captions.
 */
#include "masterdata/ui/PlaceEditors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>

#include "controls/FlatCheckBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/PixelImage.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataReports.h"
#include "masterdata/PlaceValues.h"
#include "masterdata/ui/FormEdits.h"
#include "masterdata/ui/PlacePictures.h"

namespace kv {

namespace {

// Help context numbers for the two forms.
constexpr int kHelpMagnets = 23050;
constexpr int kHelpWeights = 23120;
// Display types, equal to the radio items' indices in the order TranslateCaptions lists them: 0 is
// colour and 1 is value. Any other stored value leaves the place images as they are.
constexpr uint8_t kShowColours = 0;
constexpr uint8_t kShowValues = 1;
// Pixel height of the value font in AnnotateSection.
constexpr int kAnnotationPixels = 12;
// Fixed widget size of the car picture, which is also the size of the image Rendered returns.
constexpr int kCarPictureWidth = 178;
constexpr int kCarPictureHeight = 385;
constexpr int kRainbowWidth = 121;
constexpr int kRainbowHeight = 17;
constexpr int32_t kMaxPlaceHue = 255;

} // namespace

int32_t PlaceHue(int32_t value, int32_t maxValue)
{
    // The target bounds are given as kMaxPlaceHue, 0, the reverse of 0, maxValue. MirrorInRange
    // then keeps the result within 0..kMaxPlaceHue.
    return MirrorInRange(0, kMaxPlaceHue, MapRange(0, maxValue, value, kMaxPlaceHue, 0));
}

// The picture.

TCarPictureView::TCarPictureView(const IPlacePictures& pictures, QWidget* parent)
    : QWidget(parent), m_pictures(pictures), m_car(pictures.CarPicture())
{
    setFixedSize(kCarPictureWidth, kCarPictureHeight);
    // Places are numbered from 1, so place k lives in m_places[k - 1]. SetPlaceImage uses the same
    // offset and expects 1..kPlaceCount.
    for (int k = 1; k <= kPlaceCount; ++k)
        m_places[static_cast<size_t>(k - 1)] = pictures.PlaceImage(k);
    setCursor(Qt::PointingHandCursor);
}

QSize TCarPictureView::sizeHint() const { return {kCarPictureWidth, kCarPictureHeight}; }

void TCarPictureView::SetPlaceImage(int place, const QImage& image)
{
    m_places[static_cast<size_t>(place - 1)] = image;
    // Repaints only that place's rectangle.
    update(m_pictures.PlaceRect(place));
}

void TCarPictureView::SetSelected(int place)
{
    m_selected = place;
    update();
}

int TCarPictureView::PlaceAt(const QPoint& p) const
{
    // Searches from the last place down, so where rectangles overlap, the place Paint draws last
    // wins. The result 0 means the point hits no place.
    for (int k = kPlaceCount; k >= 1; --k)
        if (m_pictures.PlaceRect(k).contains(p))
            return k;
    return 0;
}

void TCarPictureView::Paint(QPainter& p) const
{
    p.drawImage(0, 0, m_car);
    for (int k = 1; k <= kPlaceCount; ++k)
        p.drawImage(m_pictures.PlaceRect(k).topLeft(), m_places[static_cast<size_t>(k - 1)]);
    // The selected outline last, so its red is never covered by a neighbour.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 1; k <= kPlaceCount; ++k) {
            const bool selected = k == m_selected;
            // Pass 0 draws every unselected outline, and pass 1 draws only the selected one.
            if (selected != (pass == 1))
                continue;
            p.setPen(QPen(selected ? Qt::red : Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            // Shrunk by one pixel on the right and bottom so the one-pixel outline stays inside
            // the place's rectangle.
            p.drawRect(m_pictures.PlaceRect(k).adjusted(0, 0, -1, -1));
        }
}

QImage TCarPictureView::Rendered() const
{
    QImage img(kCarPictureWidth, kCarPictureHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Paint(p);
    return img;
}

void TCarPictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p);
}

void TCarPictureView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A click outside every place gives 0 and emits nothing.
    if (const int k = PlaceAt(e->position().toPoint()); k != 0)
        emit placeClicked(k);
}

// The common editor.

TPlaceEditorDlg::TPlaceEditorDlg(QWidget* parent, const TFormKind& kind, const TPlaceKind& placeKind,
                                 const IPlacePictures& pictures)
    : TMasterDataDialog(parent, kind), m_placeKind(placeKind), m_pictures(pictures)
{
    Label1 = new QLabel(this);
    NameEdit = NameEditOf(this);
    CheckBox1 = new TmxFlatCheckBox(this);
    AddField(Label1, NameEdit);
    AddFieldWidget(CheckBox1);

    Image1 = new TCarPictureView(m_pictures, this);
    SideArea()->addWidget(Image1);
    SideArea()->addStretch(1);

    DisplayTypeGroup = new TmxFlatRadioGroup(this);
    DisplayTypeGroup->SetColumns(2);
    // Two blank items, so that the item indices exist before TranslateCaptions supplies the texts.
    DisplayTypeGroup->SetItems({QString(), QString()});
    DisplayTypeGroup->setMinimumHeight(48);
    Label3 = new QLabel(this);
    ValueEdit = NumberEditOf(this);
    ValTrack = new QSlider(Qt::Horizontal, this);
    // The slider spans 0..maxValue of the place kind in raw steps, the same range ValTrackChange
    // clamps to.
    ValTrack->setRange(0, m_placeKind.maxValue);
    ValTrack->setTickInterval(m_placeKind.tickInterval);
    ValTrack->setTickPosition(QSlider::TicksBelow);
    Label4 = new QLabel(this);
    MaxLabel = new QLabel(this);
    MaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RainbowImage = new QLabel(this);
    RainbowImage->setPixmap(QPixmap::fromImage(m_pictures.Rainbow()));
    RainbowImage->setFixedSize(kRainbowWidth, kRainbowHeight);
    Label2 = new QLabel(this);
    ValueLabel = new QLabel(this);

    // The rows hold the value caption and edit, the slider across the width, the low and high
    // captions, the centred rainbow, and the sum caption with the sum.
    auto* value = new QGridLayout;
    value->addWidget(Label3, 0, 0, 1, 2);
    value->addWidget(ValueEdit, 0, 2);
    value->addWidget(ValTrack, 1, 0, 1, 3);
    value->addWidget(Label4, 2, 0);
    value->addWidget(MaxLabel, 2, 1, 1, 2);
    auto* rainbow = new QHBoxLayout;
    rainbow->addStretch(1);
    rainbow->addWidget(RainbowImage);
    rainbow->addStretch(1);
    value->addLayout(rainbow, 3, 0, 1, 3);
    value->addWidget(Label2, 4, 0, 1, 2);
    value->addWidget(ValueLabel, 4, 2);
    value->setColumnStretch(1, 1);
    ExtraArea()->addWidget(DisplayTypeGroup);
    ExtraArea()->addLayout(value);

    // Clicks select a place, the slider and the edit write the selected place's value, and the
    // radio group switches the display type.
    ConnectGuarded(Image1, &TCarPictureView::placeClicked, this, &TPlaceEditorDlg::SectionSelected);
    ConnectGuarded(ValTrack, &QSlider::valueChanged, this, &TPlaceEditorDlg::ValTrackChange);
    ConnectGuarded(ValueEdit, &QLineEdit::editingFinished, this, &TPlaceEditorDlg::ReadBackValueEdit);
    ConnectGuarded(DisplayTypeGroup, &TmxFlatRadioGroup::userChanged, this, &TPlaceEditorDlg::DisplayTypeGroupClick);
}

// A value edit that has the focus while the form goes away reports its
// editing finished; by then the form's tables are no longer there to take it.
TPlaceEditorDlg::~TPlaceEditorDlg() { disconnect(ValueEdit, nullptr, this, nullptr); }

void TPlaceEditorDlg::TranslateCaptions()
{
    TMasterDataDialog::TranslateCaptions();
    Label1->setText(Msg("ChampionshipsDlg", "Name"));
    CheckBox1->setText(Msg("ChampionshipsDlg", "Default"));
    DisplayTypeGroup->setTitle(Msg("ManageMagnetsDlg", "DisplayType"));
    // The chosen index is saved around SetItems, so retranslating keeps the display type.
    const int item = DisplayTypeGroup->ItemIndex();
    DisplayTypeGroup->SetItems({Msg("ManageGlobalStylesDlg", "Color"), Msg("ManageMagnetsDlg", "Value")});
    DisplayTypeGroup->SetItemIndex(item);
}

// Selects the radio item from the shared display type.
void TPlaceEditorDlg::BeforeInit() { DisplayTypeGroup->SetItemIndex(KVGlobals().PictureDisplayType); }

void TPlaceEditorDlg::ShowFields()
{
    NameEdit->setText(QText(RecordName()));
    CheckBox1->setChecked(RecordDefault());
    // The sum comes first, then all place images, then the selected place's slider and edit.
    ValueLabel->setText(SumText());
    UpdateAllGraphics();
    SetupSection();
}

void TPlaceEditorDlg::SetupSection()
{
    const uint8_t v = SelectedValue();
    ValueEdit->setText(ValueText(v));
    // Blocks the slider's valueChanged so that setting it here doesn't run ValTrackChange, which
    // would write the value back into the record and repaint.
    const QSignalBlocker block(ValTrack);
    ValTrack->setValue(v);
}

void TPlaceEditorDlg::SectionSelected(int place)
{
    // Ignores numbers outside 1..kPlaceCount, such as 0 for no place.
    if (place < 1 || place > kPlaceCount)
        return;
    Image1->SetSelected(place);
    SetupSection();
}

void TPlaceEditorDlg::ValTrackChange(int position)
{
    // Clamped to 0..maxValue before narrowing to uint8_t. After that, the edit, that place's image
    // and the sum follow.
    const auto v = static_cast<uint8_t>(std::clamp(position, 0, m_placeKind.maxValue));
    SetPlaceValue(SelectedPlace(), v);
    ValueEdit->setText(ValueText(v));
    UpdateSectionGraphics(SelectedPlace());
    ValueLabel->setText(SumText());
}

void TPlaceEditorDlg::ReadBackValueEdit()
{
    const std::optional<uint8_t> v = ParseValue(ValueEdit->text());
    // Unparsable text is replaced by the text of the selected place's current value, which stays
    // unchanged.
    if (!v) {
        ValueEdit->setText(ValueText(SelectedValue()));
        return;
    }
    SetPlaceValue(SelectedPlace(), *v);
    UpdateSectionGraphics(SelectedPlace());
    // SetupSection rewrites the edit in ValueText's form and moves the slider without firing
    // ValTrackChange.
    SetupSection();
    ValueLabel->setText(SumText());
}

void TPlaceEditorDlg::DisplayTypeGroupClick(int item)
{
    // A negative item means no selection and is ignored.
    if (item < 0)
        return;
    // Stored globally, so the choice outlives this form and is what BeforeInit selects later.
    KVGlobals().PictureDisplayType = static_cast<uint8_t>(item);
    UpdateAllGraphics();
}

void TPlaceEditorDlg::UpdateAllGraphics()
{
    for (int k = 1; k <= kPlaceCount; ++k)
        UpdateSectionGraphics(k);
}

void TPlaceEditorDlg::UpdateSectionGraphics(int place)
{
    const uint8_t type = KVGlobals().PictureDisplayType;
    if (type == kShowColours)
        ColorizeSection(place);
    else if (type == kShowValues)
        AnnotateSection(place);
}

void TPlaceEditorDlg::ColorizeSection(int place)
{
    const uint8_t v = PlaceValue(place);
    const QImage& base = m_pictures.PlaceImage(place);
    // A zero value or a null base image shows the base image untinted.
    if (v == 0 || base.isNull()) {
        Image1->SetPlaceImage(place, base);
        return;
    }
    const TPixelImage source = ToPixelImage(base);
    TPixelImage tinted(source.Width(), source.Height());
    // The hue comes from PlaceHue on the value and maxValue. The tinted copy has the source's
    // size.
    TintBitmap(source, tinted, PlaceHue(v, m_placeKind.maxValue), 1.0f);
    Image1->SetPlaceImage(place, ToQImage(tinted));
}

void TPlaceEditorDlg::AnnotateSection(int place)
{
    const uint8_t v = PlaceValue(place);
    // Converted to RGB32 so that QPainter can draw on it. A zero value or a null image is shown
    // without text.
    QImage image = m_pictures.PlaceImage(place).convertToFormat(QImage::Format_RGB32);
    if (v != 0 && !image.isNull()) {
        QPainter p(&image);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(kAnnotationPixels);
        p.setFont(font);
        const QString text = QStringLiteral(" ") + ValueText(v);
        const QFontMetrics fm(font);
        const int w = fm.horizontalAdvance(text);
        const int h = fm.height();
        // The box is centred on the image and sized to the text, whose leading space pads it
        // within the white fill.
        const QRect box(image.width() / 2 - w / 2, image.height() / 2 - h / 2, w, h);
        p.fillRect(box, Qt::white);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    Image1->SetPlaceImage(place, image);
}

// Magnets.

TManageMagnetsDlg::TManageMagnetsDlg(QWidget* parent, const IPlacePictures& pictures)
    : TPlaceTableDlg(parent,
                     {.helpContext = kHelpMagnets,
                      .usage = TMasterDataKind::Magnet,
                      .pluralGroup = "Main",
                      .pluralKey = "Magnets",
                      .askBeforeDelete = true,
                      .fastLapsFilter = &TFastLapsPreselection::Magnet},
                     {.maxValue = kMaxMagnetPlaceValue, .tickInterval = 2}, pictures),
      MaxGaussLabel(MaxLabel)
{
    // MaxGaussLabel was bound to the base's MaxLabel in the initialiser list, which runs only
    // after the base constructor has created that label.
    TranslateCaptions();
}

void TManageMagnetsDlg::TranslateCaptions()
{
    TPlaceEditorDlg::TranslateCaptions();
    setWindowTitle(Msg("Main", "Magnets"));
    Label6->setText(Msg("FastLapsDlg", "Magnet"));
    Label2->setText(MsgColon("ManageMagnetsDlg", "SummedStrength"));
    Label3->setText(Msg("ManageMagnetsDlg", "MagnetStrengthGauss"));
    // The two end captions under the slider are fixed text, not messages.
    Label4->setText(QStringLiteral("100 Gauss"));
    MaxGaussLabel->setText(QStringLiteral("5000 Gauss"));
}

void TManageMagnetsDlg::BuildReport(TGenericReport& report) const { BuildMagnetsReport(report, TrackRecords()); }
// Conversions between raw place values and text come from MagnetPlaceText and MagnetPlaceValueOf.
// ParseValue trims the text first.
QString TManageMagnetsDlg::ValueText(uint8_t value) const { return QText(MagnetPlaceText(value)); }

std::optional<uint8_t> TManageMagnetsDlg::ParseValue(const QString& text) const
{
    return MagnetPlaceValueOf(StdText(text.trimmed()));
}

QString TManageMagnetsDlg::SumText() const
{
    // Sums record m_index as a whole number of Gauss.
    return QText(IntToText(Magnets().Items(m_index).TotalStrength())) + QStringLiteral(" Gauss");
}

// Weights.

TManageWeightsDlg::TManageWeightsDlg(QWidget* parent, const IPlacePictures& pictures)
    : TPlaceTableDlg(parent,
                     {.helpContext = kHelpWeights,
                      .usage = TMasterDataKind::Weight,
                      .pluralGroup = "Main",
                      .pluralKey = "TrimWeights",
                      .askBeforeDelete = true,
                      .fastLapsFilter = &TFastLapsPreselection::Weight},
                     {.maxValue = kMaxWeightPlaceValue, .tickInterval = 10}, pictures),
      MaxGramsLabel(MaxLabel)
{
    // MaxGramsLabel aliases the base's MaxLabel in the same way as in the magnets form.
    TranslateCaptions();
}

void TManageWeightsDlg::TranslateCaptions()
{
    TPlaceEditorDlg::TranslateCaptions();
    const QString grams = Msg("ManageWeightsDlg", "Grams");
    setWindowTitle(Msg("Main", "TrimWeights"));
    Label6->setText(Msg("FastLapsDlg", "Weight"));
    Label2->setText(MsgColon("ManageWeightsDlg", "SummedTrimWeight"));
    Label3->setText(Msg("FastLapsDlg", "Weight") + QStringLiteral(" [") + grams + QStringLiteral("]"));
    // Only the unit word is translated. The numbers are fixed.
    Label4->setText(QStringLiteral("0.1 ") + grams);
    MaxGramsLabel->setText(QStringLiteral("25 ") + grams);
}

void TManageWeightsDlg::BuildReport(TGenericReport& report) const { BuildWeightsReport(report, TrackRecords()); }

QString TManageWeightsDlg::ValueText(uint8_t value) const { return QText(WeightPlaceText(value)); }

std::optional<uint8_t> TManageWeightsDlg::ParseValue(const QString& text) const
{
    return WeightPlaceValueOf(StdText(text.trimmed()));
}

QString TManageWeightsDlg::SumText() const
{
    // The summed weight is shown with one decimal, followed by the translated unit.
    return QText(FloatToFixedText(Weights().Items(m_index).TotalWeight(), 1)) + QStringLiteral(" ") +
           Msg("ManageWeightsDlg", "Grams");
}

} // namespace kv
