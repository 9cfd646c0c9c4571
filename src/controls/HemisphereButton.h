#pragma once

#include <QAbstractButton>
#include <QImage>

namespace kv {

enum THemisphereBevel { hbNone = 0, hbLowered = 1, hbRaised = 2 };
enum TBorderStyle { bsNone = 0, bsSingle = 1 };

// A round button drawn as a lit hemisphere (light from the upper left), with
// up to two shaded bevel rings, an optional glyph and caption. Only the inside
// of the ellipse takes the mouse. GroupIndex 0 is a push button; buttons of one
// parent sharing another GroupIndex are exclusive. The up and down looks are
// rendered once per size and property change.
//
// `clicked` fires only for a press and release inside the ellipse; Down set
// from code fires nothing. `mouseMoved` reports every move over the control.
class THemisphereButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit THemisphereButton(QWidget* parent = nullptr);

    static constexpr int kDefaultSize = 25;
    static constexpr double kLight = 0.5773502692;

    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool v);
    double AttenControl() const { return m_atten; }
    void SetAttenControl(double v);
    THemisphereBevel BevelInner() const { return m_bevelInner; }
    void SetBevelInner(THemisphereBevel v);
    THemisphereBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(THemisphereBevel v);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int v);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& c);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle s);
    QString Caption() const { return text(); }
    void SetCaption(const QString& s);
    bool Down() const { return m_down; }
    void SetDown(bool v);
    QColor FaceColor() const { return m_faceColor; }
    void SetFaceColor(const QColor& c);
    bool FaceShaded() const { return m_faceShaded; }
    void SetFaceShaded(bool v);
    bool FaceTransparent() const { return m_faceTransparent; }
    void SetFaceTransparent(bool v);
    QImage Glyph() const { return m_glyph; }
    void SetGlyph(const QImage& img);
    int GlyphIndex() const { return m_glyphIndex; }
    void SetGlyphIndex(int v);
    bool GlyphMapped() const { return m_glyphMapped; }
    void SetGlyphMapped(bool v);
    bool GlyphShaded() const { return m_glyphShaded; }
    void SetGlyphShaded(bool v);
    bool GlyphTransparent() const { return m_glyphTransparent; }
    void SetGlyphTransparent(bool v);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int v);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int v);
    int Tag() const { return m_tag; }
    void SetTag(int v) { m_tag = v; }

    // The rendered up or down look (transparent outside the button).
    QImage Image(bool down);

    QSize sizeHint() const override;

signals:
    void mouseMoved(const QPoint& pos);
    void doubleClicked();

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int RingCount() const;
    void Changed();
    // Sets a look property and rebuilds the images when it really changed.
    template <typename T>
    void Assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void EnsureImages();
    void Rebuild();
    void Press(QMouseEvent* e);
    QList<THemisphereButton*> GroupMates() const;

    bool m_allowAllUp = false;
    double m_atten = 1.0;
    THemisphereBevel m_bevelInner = hbNone;
    THemisphereBevel m_bevelOuter = hbLowered;
    int m_bevelWidth = 2;
    QColor m_borderColor = QColor(0x80, 0x80, 0x80);
    TBorderStyle m_borderStyle = bsNone;
    bool m_down = false;
    QColor m_faceColor = QColor(0x80, 0x80, 0x80);
    bool m_faceShaded = true;
    bool m_faceTransparent = false;
    QImage m_glyph;
    int m_glyphIndex = 1;
    bool m_glyphMapped = false;
    bool m_glyphShaded = true;
    bool m_glyphTransparent = true;
    int m_groupIndex = 0;
    int m_numGlyphs = 1;
    int m_tag = 0;

    QImage m_imageOut;
    QImage m_imageIn;
    QSize m_builtSize{-1, -1};
    QString m_builtCaption;
    bool m_dirty = true;

    bool m_tracking = false;
    bool m_wasDown = false;
};

} // namespace kv
