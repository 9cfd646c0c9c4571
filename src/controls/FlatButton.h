#pragma once

#include <QImage>
#include <QPushButton>

#include <array>

#include "controls/FlatFrame.h"

namespace kv {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonBorderKind { bbFlat, bbStandard };
enum TButtonState { bsUp = 0, bsDisabled = 1, bsDown = 2, bsExclusive = 3 };

// Where glyph and caption go inside a button of `client` size.
struct TButtonLayoutResult {
    QPoint GlyphPos;
    QRect TextRect;
};

// A strip of up to four glyph images side by side (up, disabled, down,
// held down). Pixels of the transparent colour (the bottom-left pixel) are
// left out; a missing disabled image is embossed from the up image.
class TButtonGlyph {
public:
    static constexpr int kMaxGlyphs = 4;

    const QImage& Glyph() const { return m_glyph; }
    // Takes the image; a width that is a whole multiple of the height sets
    // NumGlyphs (1 when that would exceed four).
    void SetGlyph(const QImage& img);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int n);
    QColor TransparentColor() const;
    QSize GlyphSize() const;
    // The image of one state, made on first use.
    QImage StateImage(TButtonState state, const QPalette& pal);

private:
    QImage Cell(int index) const;
    void Invalidate();

    QImage m_glyph;
    int m_numGlyphs = 1;
    std::array<QImage, kMaxGlyphs> m_cache;
    QColor m_disabledLight;
    QColor m_disabledDark;
};

// The owner-drawn push button of the forms: flat frame with hover and
// default looks, an optional glyph and the caption. `clicked` comes from the
// user (or click()); a non-zero ModalResult closes the button's QDialog with
// that result when clicked.
class TmxFlatButton : public QPushButton, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatButton(QWidget* parent = nullptr);
    explicit TmxFlatButton(const QString& caption, QWidget* parent = nullptr);

    static constexpr int kDefaultWidth = 75;
    static constexpr int kDefaultHeight = 25;

    QImage Glyph() const { return m_glyph.Glyph(); }
    void SetGlyph(const QImage& img);
    int NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(int n);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout l);
    int Margin() const { return m_margin; }
    void SetMargin(int m);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int s);
    TButtonBorderKind BorderKind() const { return m_borderKind; }
    void SetBorderKind(TButtonBorderKind k);
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int r) { m_modalResult = r; }

    // Focused, or the default button of its dialog.
    bool IsActive() const;

    // Glyph and caption placement; Margin/Spacing -1 spread or centre them.
    static TButtonLayoutResult CalcButtonLayout(QSize client, QSize glyph, QSize text, TButtonLayout layout,
                                                int margin, int spacing, bool rightToLeft);
    // The placement for the button's current size, glyph and caption.
    TButtonLayoutResult CurrentLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QSize TextSize() const;

    TButtonGlyph m_glyph;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    TButtonBorderKind m_borderKind = bbFlat;
    int m_modalResult = 0;
};

} // namespace kv
