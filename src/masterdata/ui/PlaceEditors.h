#pragma once

#include <QImage>
#include <QWidget>

#include <array>

#include "controls/FlatCheckBox.h"
#include "masterdata/MasterRecords.h"
#include "masterdata/ui/PlacePictures.h"
#include "masterdata/ui/TableDialog.h"

class QLabel;
class QSlider;

namespace kv {

class TPixelImage;
class TmxFlatCheckBox;
class TmxFlatEdit;
class TmxFlatRadioGroup;

// The car picture of the magnet and weight editors: the car, the 18 place
// images over it and an outline per place, red for the selected one. A
// click on a place reports it.
class TCarPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TCarPictureView(const IPlacePictures& pictures, QWidget* parent = nullptr);

    void SetPlaceImage(int place, const QImage& image);
    const QImage& PlaceImage(int place) const { return m_places[static_cast<size_t>(place - 1)]; }
    void SetSelected(int place);
    int Selected() const { return m_selected; }
    // The place under a point of the picture (the later place where two
    // outlines share an edge), 0 for none.
    int PlaceAt(const QPoint& p) const;
    // The picture as shown.
    QImage Rendered() const;

    QSize sizeHint() const override;

signals:
    void placeClicked(int place);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Paint(QPainter& p) const;

    const IPlacePictures& m_pictures;
    QImage m_car;
    std::array<QImage, kPlaceCount> m_places;
    int m_selected = 1;
};

// What the magnet and weight editors share: the master-data pattern with a
// name and a default flag, and the car picture whose places the user
// clicks and sets by slider or edit. Place values go into the shown record
// at once; moving on stores the name and the flag.
class TPlaceEditorDlg : public TMasterDataDialog {
    Q_OBJECT
public:
    ~TPlaceEditorDlg() override;
    void TranslateCaptions() override;

    // The picture holds the selection.
    int SelectedPlace() const { return Image1->Selected(); }
    void SectionSelected(int place);
    void ValTrackChange(int position);
    // When the value edit is left: a value out of range or no number shows
    // the stored value again.
    void ReadBackValueEdit();
    void DisplayTypeGroupClick(int item);

    QLabel* Label1;
    TmxFlatEdit* NameEdit;
    TmxFlatCheckBox* CheckBox1;
    TCarPictureView* Image1;
    TmxFlatRadioGroup* DisplayTypeGroup;
    QLabel* Label3;       // value caption
    TmxFlatEdit* ValueEdit;
    QSlider* ValTrack;
    QLabel* Label4;       // scale step
    QLabel* MaxLabel;     // scale maximum
    QLabel* RainbowImage;
    QLabel* Label2;       // sum caption
    QLabel* ValueLabel;   // the sum

protected:
    struct TPlaceKind {
        int maxValue;
        int tickInterval;
    };
    TPlaceEditorDlg(QWidget* parent, const TFormKind& kind, const TPlaceKind& placeKind,
                    const IPlacePictures& pictures);

    // A place of the shown record (1..18), read and set.
    virtual uint8_t PlaceValue(int place) const = 0;
    virtual void SetPlaceValue(int place, uint8_t value) = 0;
    virtual std::string RecordName() const = 0;
    virtual bool RecordDefault() const = 0;
    virtual QString ValueText(uint8_t value) const = 0;
    // The value typed, or nothing when it is no number or out of range.
    virtual std::optional<uint8_t> ParseValue(const QString& text) const = 0;
    virtual QString SumText() const = 0;

    void ShowFields() override;
    void BeforeInit() override;
    void UpdateAllGraphics();
    void UpdateSectionGraphics(int place);
    void ColorizeSection(int place);
    void AnnotateSection(int place);
    void SetupSection();

private:
    // The value of the selected place in the shown record.
    uint8_t SelectedValue() const { return PlaceValue(SelectedPlace()); }

    TPlaceKind m_placeKind;
    const IPlacePictures& m_pictures;
};

// A place editor over the magnets or the weights: name, flag and places of
// the table's records.
template <class TList, TList& (*Table)()>
class TPlaceTableDlg : public TTableDialog<TList, Table, TPlaceEditorDlg> {
protected:
    using TTableDialog<TList, Table, TPlaceEditorDlg>::TTableDialog;

    bool CommitFields() override
    {
        const bool stored = Table().Change(this->m_index, Name20(this->NameEdit), this->CheckBox1->isChecked());
        Table().EnsureOneDefault();
        return stored;
    }
    void AddFromFields() override { Table().Add(Name20(this->NameEdit), this->CheckBox1->isChecked()); }
    int FindEnteredRecord() const override { return Table().FindByName(Name20(this->NameEdit)); }
    uint8_t PlaceValue(int place) const override
    {
        return Table().Items(this->m_index).Values[static_cast<size_t>(place - 1)];
    }
    void SetPlaceValue(int place, uint8_t value) override { Table().SetPlaceValue(this->m_index, place, value); }
    std::string RecordName() const override { return Table().Items(this->m_index).Name; }
    bool RecordDefault() const override { return Table().Items(this->m_index).Default; }
};

// Magnet set-ups, places in units of 100 Gauss.
//     TManageMagnetsDlg dlg(mainWindow);  dlg.exec();
class TManageMagnetsDlg : public TPlaceTableDlg<TMagnets, Magnets> {
    Q_OBJECT
public:
    // `pictures`: the car and its places (the program's picture container).
    explicit TManageMagnetsDlg(QWidget* parent = nullptr, const IPlacePictures& pictures = NoPlacePictures());
    void TranslateCaptions() override;

    QLabel* MaxGaussLabel;   // the scale maximum

protected:
    void BuildReport(TGenericReport& report) const override;
    QString ValueText(uint8_t value) const override;
    std::optional<uint8_t> ParseValue(const QString& text) const override;
    QString SumText() const override;
};

// Trim-weight set-ups, places in tenths of a gram.
//     TManageWeightsDlg dlg(mainWindow);  dlg.exec();
class TManageWeightsDlg : public TPlaceTableDlg<TWeights, Weights> {
    Q_OBJECT
public:
    explicit TManageWeightsDlg(QWidget* parent = nullptr, const IPlacePictures& pictures = NoPlacePictures());
    void TranslateCaptions() override;

    QLabel* MaxGramsLabel;   // the scale maximum

protected:
    void BuildReport(TGenericReport& report) const override;
    QString ValueText(uint8_t value) const override;
    std::optional<uint8_t> ParseValue(const QString& text) const override;
    QString SumText() const override;
};

// The hue that shows a place's value: 0 (red) for nothing, 255 at maxValue.
int32_t PlaceHue(int32_t value, int32_t maxValue);

} // namespace kv
