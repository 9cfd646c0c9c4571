/*
 * Paints an owner-drawn push button with an optional glyph and prepares the glyph's per-state
 * images. TButtonGlyph cuts a horizontal image strip into equal cells, turns pixels of the
 * transparent colour into fully transparent ones, and caches one image per state; a missing
 * disabled cell is embossed from the up cell, and other missing states reuse the up image.
 * TmxFlatButton owns one TButtonGlyph, and its setters store a value and schedule a repaint.
 * paintEvent picks a state and a frame from enabled, pressed, checked, hover, focus and border
 * kind, then places glyph and caption through CalcButtonLayout. A click with a non-zero modal
 * result ends the enclosing QDialog.
 */
#include "controls/FlatButton.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kv {

namespace {

// Shared by the shadow pass and the main pass of the caption so both land in the same place; the
// mnemonic '&' is drawn as an underline, not as a character.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

} // namespace

// Converting to ARGB32 lets Cell read each row as QRgb values, and makes the transparent-colour
// comparison use one pixel format.
void TButtonGlyph::SetGlyph(const QImage& img)
{
    m_glyph = img.convertToFormat(QImage::Format_ARGB32);
    // The strip is split by its aspect ratio: 64x16 gives 4 cells, 80x16 would give 5 and falls
    // back to 1, and 70x16 or a zero height leaves the current count unchanged.
    if (m_glyph.height() != 0 && m_glyph.width() % m_glyph.height() == 0) {
        const int n = m_glyph.width() / m_glyph.height();
        m_numGlyphs = (n >= 1 && n <= kMaxGlyphs) ? n : 1;
    }
    Invalidate();
}

// Counts outside 1..kMaxGlyphs, or equal to the current count, are ignored; any other count
// changes the cell width, so every cached state is dropped.
void TButtonGlyph::SetNumGlyphs(int n)
{
    if (n == m_numGlyphs || n < 1 || n > kMaxGlyphs)
        return;
    m_numGlyphs = n;
    Invalidate();
}

void TButtonGlyph::Invalidate()
{
    for (QImage& img : m_cache)
        img = QImage();
}

// The bottom-left pixel of the strip decides the transparent colour; with no image, a fixed colour
// is returned.
QColor TButtonGlyph::TransparentColor() const
{
    if (m_glyph.isNull())
        return QColor(0x80, 0x80, 0x00); // olive
    return m_glyph.pixelColor(0, m_glyph.height() - 1);
}

// Integer division: a 50-pixel strip with 4 cells gives 12-pixel cells, so the last 2 columns are
// never shown.
QSize TButtonGlyph::GlyphSize() const
{
    if (m_glyph.isNull())
        return QSize(0, 0);
    return QSize(m_glyph.width() / m_numGlyphs, m_glyph.height());
}

// Copies cell `index` and sets every pixel exactly equal to the transparent colour, alpha
// included, to 0, which is fully transparent.
QImage TButtonGlyph::Cell(int index) const
{
    const QSize sz = GlyphSize();
    QImage cell = m_glyph.copy(index * sz.width(), 0, sz.width(), sz.height());
    const QRgb transparent = TransparentColor().rgba();
    for (int y = 0; y < cell.height(); ++y) {
        // Valid because the copy keeps m_glyph's ARGB32 format, in which each pixel is one QRgb.
        auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    return cell;
}

// The cache slot is the enum value (up 0, disabled 1, down 2, exclusive 3), which is also the cell
// order in the strip. A state is served from its own cell when the strip has one, else the
// disabled state is embossed, else the up image is reused: with a 2-cell strip, up is cell 0,
// disabled is cell 1, and down and exclusive are copies of up.
QImage TButtonGlyph::StateImage(TButtonState state, const QPalette& pal)
{
    if (m_glyph.isNull())
        return QImage();
    const int i = static_cast<int>(state);
    // The embossed image is tied to the palette's highlight and shadow; when either differs from
    // the colours stored for it, the cached image is dropped and built again.
    if (state == bsDisabled
        && (m_disabledLight != BtnHighlight(pal) || m_disabledDark != BtnShadow(pal)))
        m_cache[i] = QImage();
    if (!m_cache[i].isNull())
        return m_cache[i];

    if (i < m_numGlyphs) {
        m_cache[i] = Cell(i);
    } else if (state == bsDisabled) {
        // The shape of the up image (everything neither transparent nor
        // white), embossed: highlight one pixel down-right under shadow.
        const QImage up = Cell(0);
        QImage out(up.size(), QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        m_disabledLight = BtnHighlight(pal);
        m_disabledDark = BtnShadow(pal);
        // A pixel is part of the shape when it is not fully transparent and its RGB is not pure
        // white; alpha is not part of the white test.
        auto isShape = [&](int x, int y) {
            const QRgb c = up.pixel(x, y);
            return qAlpha(c) != 0 && (c & 0xFFFFFF) != 0xFFFFFF;
        };
        // Highlight pass, shifted one pixel down-right; a shifted pixel that would fall outside
        // the image is skipped.
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x)
                if (isShape(x, y) && x + 1 < up.width() && y + 1 < up.height())
                    out.setPixelColor(x + 1, y + 1, m_disabledLight);
        // The shadow pass comes second so it covers the highlight wherever they overlap, leaving
        // highlight visible only along the lower-right edge.
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x)
                if (isShape(x, y))
                    out.setPixelColor(x, y, m_disabledDark);
        m_cache[i] = out;
    } else {
        // Up is cell 0, and m_numGlyphs is at least 1, so this recursion always ends at Cell(0)
        // and does not recurse further.
        m_cache[i] = StateImage(bsUp, pal);
    }
    return m_cache[i];
}

TmxFlatButton::TmxFlatButton(QWidget* parent)
    : TmxFlatButton(QString(), parent)
{
}

TmxFlatButton::TmxFlatButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
    , TFlatControl(this)
{
    setAttribute(Qt::WA_Hover);
    resize(kDefaultWidth, kDefaultHeight);
    // A modal result of 0 means a plain button. Otherwise the result goes to done() only when the
    // top-level window is a QDialog; in any other window nothing happens.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_modalResult == 0)
            return;
        if (auto* dlg = qobject_cast<QDialog*>(window()))
            dlg->done(m_modalResult);
    });
}

void TmxFlatButton::SetGlyph(const QImage& img)
{
    m_glyph.SetGlyph(img);
    // sizeHint depends on the glyph size, so layouts must ask for it again.
    updateGeometry();
    update();
}

void TmxFlatButton::SetNumGlyphs(int n)
{
    m_glyph.SetNumGlyphs(n);
    update();
}

void TmxFlatButton::SetLayout(TButtonLayout l)
{
    if (l == m_layout)
        return;
    m_layout = l;
    update();
}

// -1 is the automatic margin used by CalcButtonLayout; anything below -1 is ignored.
void TmxFlatButton::SetMargin(int m)
{
    if (m == m_margin || m < -1)
        return;
    m_margin = m;
    update();
}

// Any value is stored; -1 asks CalcButtonLayout to work out the spacing.
void TmxFlatButton::SetSpacing(int s)
{
    if (s == m_spacing)
        return;
    m_spacing = s;
    update();
}

void TmxFlatButton::SetBorderKind(TButtonBorderKind k)
{
    if (k == m_borderKind)
        return;
    m_borderKind = k;
    update();
}

bool TmxFlatButton::IsActive() const
{
    return hasFocus() || isDefault();
}

QSize TmxFlatButton::TextSize() const
{
    if (text().isEmpty())
        return QSize(0, 0);
    // Measured with TextShowMnemonic so an '&' marker adds no width.
    return fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

// Worked case: client 75x25, glyph 16x16, text 30x13, glyph left, margin -1, spacing 4. Glyph y =
// (25-16+1)/2 = 5, text y = (25-13+1)/2 = 6, margin = (75-50+1)/2 = 13, glyph x = 13, text x =
// 13+16+4 = 33. With spacing also -1, margin and spacing = (75-46)/3 = 9, so glyph x = 9 and text
// x = 34.
TButtonLayoutResult TmxFlatButton::CalcButtonLayout(QSize client, QSize glyph, QSize text, TButtonLayout layout,
                                                    int margin, int spacing, bool rightToLeft)
{
    // Only left and right are swapped for right-to-left; top and bottom stay as they are.
    if (rightToLeft) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const int W = client.width();
    const int H = client.height();
    const int gw = glyph.width(), gh = glyph.height();
    const int tw = text.width(), th = text.height();
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;

    QPoint g, t;
    if (horizontal) {
        // Centring on the cross axis; the +1 rounds odd leftovers so the extra pixel goes above or
        // to the left.
        g.setY((H - gh + 1) / 2);
        t.setY((H - th + 1) / 2);
    } else {
        g.setX((W - gw + 1) / 2);
        t.setX((W - tw + 1) / 2);
    }

    // With only a glyph or only a caption, no gap is kept, so a lone 16-pixel glyph with margin -1
    // sits at (75-16+1)/2 = 30.
    if (tw == 0 || gw == 0)
        spacing = 0;

    const int extent = horizontal ? W : H;
    const int glyphExt = horizontal ? gw : gh;
    const int textExt = horizontal ? tw : th;
    if (margin == -1) {
        if (spacing == -1) {
            const int total = glyphExt + textExt;
            margin = (extent - total) / 3;
            spacing = margin;
        } else {
            const int total = glyphExt + spacing + textExt;
            margin = (extent - total + 1) / 2;
        }
    } else if (spacing == -1) {
        const int total = extent - (margin + glyphExt);
        spacing = (total - textExt) / 2;
    }

    switch (layout) {
    case blGlyphLeft:
        g.setX(margin);
        t.setX(g.x() + gw + spacing);
        break;
    case blGlyphRight:
        g.setX(W - margin - gw);
        t.setX(g.x() - spacing - tw);
        break;
    case blGlyphTop:
        g.setY(margin);
        t.setY(g.y() + gh + spacing);
        break;
    case blGlyphBottom:
        g.setY(H - margin - gh);
        t.setY(g.y() - spacing - th);
        break;
    }
    return TButtonLayoutResult{g, QRect(t, QSize(tw, th))};
}

// Lays out over the whole widget size, not over the area inside the frame.
TButtonLayoutResult TmxFlatButton::CurrentLayout() const
{
    return CalcButtonLayout(size(), m_glyph.GlyphSize(), TextSize(), m_layout, m_margin, m_spacing,
                            layoutDirection() == Qt::RightToLeft);
}

void TmxFlatButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const bool down = isDown();
    const bool hover = MouseInControl();
    // Disabled wins over pressed, pressed over checked, and checked over up.
    const TButtonState state = !isEnabled() ? bsDisabled
                               : down       ? bsDown
                               : (isCheckable() && isChecked()) ? bsExclusive
                                                                : bsUp;

    QRect r = rect();
    p.fillRect(r, BtnFace(pal));
    int frame = ffNone;
    // A non-flat button has a window-frame outline and a raised inner edge, or only a window frame
    // while pressed.
    if (!Flat()) {
        if (down) {
            frame = ffWindowFrame;
        } else {
            DrawOutline(p, r, WindowFrame(pal));
            r.adjust(1, 1, -1, -1);
            frame = ffRaisedInner;
        }
    } else if (down) {
        frame = ffPressed;
    } else if ((IsActive() || m_borderKind == bbStandard) && Activate()) {
        DrawOutline(p, r, WindowFrame(pal));
        r.adjust(1, 1, -1, -1);
        frame = hover ? ffRaised : ffRaisedInner;
    } else if (hover && Activate()) {
        frame = ffRaised;
    } else {
        frame = ShowBorder() ? ffFlat : ffNone;
    }
    DrawFlatFrame(p, pal, BtnFace(pal), BorderColor(), frame, r);
    // The 2-pixel frame is kept and the inside repainted, so nothing from an earlier frame style
    // is left there.
    r.adjust(2, 2, -2, -2);
    p.fillRect(r, BtnFace(pal));

    p.setFont(font());
    const TButtonLayoutResult lay = CurrentLayout();
    // The glyph and caption move one pixel down-right while pressed, which makes the press look
    // sunk.
    const QPoint press = down ? QPoint(1, 1) : QPoint(0, 0);
    const QImage glyph = m_glyph.StateImage(state, pal);
    if (!glyph.isNull())
        p.drawImage(lay.GlyphPos + press, glyph);
    if (!text().isEmpty()) {
        const QRect tr = lay.TextRect.translated(press);
        // Disabled caption: highlight one pixel down-right under shadow-coloured text, giving an
        // engraved look.
        if (!isEnabled()) {
            p.setPen(BtnHighlight(pal));
            p.drawText(tr.translated(1, 1), kTextFlags, text());
            p.setPen(BtnShadow(pal));
        } else {
            p.setPen(pal.color(QPalette::ButtonText));
        }
        p.drawText(tr, kTextFlags, text());
    }

    // The focus rectangle is drawn 4 pixels inside the edge, only while the button holds the
    // keyboard focus.
    if (IsActive() && hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        fr.backgroundColor = BtnFace(pal);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

void TmxFlatButton::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    // After the base handler, OnMouseEnter records the hover state that paintEvent reads through
    // MouseInControl.
    OnMouseEnter();
}

void TmxFlatButton::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    OnMouseLeave();
}

void TmxFlatButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange
        || e->type() == QEvent::PaletteChange)
        update();
}

// Example: caption 30x13, glyph 16x16, glyph left, spacing 4: width 30+4+16+16 = 66, raised to 75;
// height 16+10 = 26. A spacing of -1 or less still leaves a 4-pixel gap here.
QSize TmxFlatButton::sizeHint() const
{
    const QSize t = TextSize();
    const QSize g = m_glyph.GlyphSize();
    const int gap = (t.width() > 0 && g.width() > 0) ? std::max(m_spacing, 4) : 0;
    const bool horizontal = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    const int w = horizontal ? t.width() + gap + g.width() : std::max(t.width(), g.width());
    const int h = horizontal ? std::max(t.height(), g.height()) : t.height() + gap + g.height();
    return QSize(std::max(kDefaultWidth, w + 16), std::max(kDefaultHeight, h + 10));
}

QSize TmxFlatButton::minimumSizeHint() const
{
    return QSize(16, 16);
}

} // namespace kv
