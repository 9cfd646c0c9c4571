/*
 * Draws a round button as a shaded hemisphere, rendered pixel by pixel into a cached up image and
 * down image. Look setters go through Assign, which calls Changed on a real change to mark the
 * cache dirty and schedule a repaint. EnsureImages rebuilds lazily from paintEvent or Image.
 * Rebuild traces the bevel rings, shades the face and glyph from a surface normal, adds caption
 * and border, then clips to the ellipse. The mouse handlers track a left press inside the
 * ring-free ellipse and, on release, emit clicked and apply push or group toggling through
 * GroupMates.
 */
#include "controls/HemisphereButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/Numbers.h"

namespace kv {

namespace {

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Whether the centre of pixel (x, y) lies in the ellipse filling `box`.
bool InEllipse(const QRectF& box, int x, int y)
{
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    const double rx = box.width() / 2, ry = box.height() / 2;
    // Example: box 0,0,10,10 and pixel (0,0) give dx = dy = (0.5 - 5) / 5 = -0.9, a sum of 1.62 >
    // 1, so the pixel is outside.
    const double dx = (x + 0.5 - box.center().x()) / rx;
    const double dy = (y + 0.5 - box.center().y()) / ry;
    return dx * dx + dy * dy <= 1.0;
}

QRectF Inset(int w, int h, double d) { return QRectF(d, d, w - 2 * d, h - 2 * d); }

// Marks the pixels around a quadrant trace of the ellipse inset by `inset`,
// mirrored into all four quadrants.
void TraceRing(std::vector<char>& set, int w, int h, int inset, int reach)
{
    const double bw = w - 2.0 * inset, bh = h - 2.0 * inset;
    if (bw < 1 || bh < 1)
        return;
    // a and b are the semi-axes between outer pixel centres; the fractional parts fx and fy of the
    // centre keep sample points on pixel centres, e.g. w = 24 gives cx = 11.5 and fx = 0.5.
    const double a = (bw - 1) / 2, b = (bh - 1) / 2;
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const double fx = cx - std::floor(cx), fy = cy - std::floor(cy);
    std::vector<std::pair<double, double>> points;
    // Stepping along x and then along y gives at least one point per pixel column and per row, so
    // both steep and shallow parts of the arc stay unbroken.
    for (double px = fx; px <= a + 1e-9; px += 1.0) {
        const double q = a > 0 ? 1 - (px / a) * (px / a) : 0;
        const double py = b * std::sqrt(std::max(q, 0.0));
        points.emplace_back(px, fy + std::floor(py - fy + 0.5));
    }
    for (double py = fy; py <= b + 1e-9; py += 1.0) {
        const double q = b > 0 ? 1 - (py / b) * (py / b) : 0;
        const double px = a * std::sqrt(std::max(q, 0.0));
        points.emplace_back(fx + std::floor(px - fx + 0.5), py);
    }
    // Each point stamps a square of side 2 * reach + 1 around itself in every quadrant, clipped to
    // the image.
    for (const auto& [px, py] : points)
        for (int dj = -reach; dj <= reach; ++dj)
            for (int di = -reach; di <= reach; ++di)
                for (int sx : {-1, 1})
                    for (int sy : {-1, 1}) {
                        const int x = static_cast<int>(std::lround(cx + sx * (px + di)));
                        const int y = static_cast<int>(std::lround(cy + sy * (py + dj)));
                        if (x >= 0 && x < w && y >= 0 && y < h)
                            set[static_cast<size_t>(y) * w + x] = 1;
                    }
}

// Grey of a ring pixel: a 45-degree slope facing away from the centre when
// raised, towards it when lowered.
int RingGrey(int w, int h, int x, int y, bool raised)
{
    const double ox = x - (w - 1) / 2.0, oy = y - (h - 1) / 2.0;
    const double d = std::sqrt(ox * ox + oy * oy);
    double nx = 0, ny = 0, nz = 1;
    if (d > 0) {
        const double s = raised ? 1.0 : -1.0;
        nx = s * ox / (d * std::numbers::sqrt2);
        ny = s * oy / (d * std::numbers::sqrt2);
        nz = 1 / std::numbers::sqrt2;
    }
    // The grey is 128 plus 128 times the normal's dot product with (-1, -1, 1), scaled by kLight.
    // Example, a pixel straight above the centre: raised gives nz - nx - ny = 2 / sqrt2 and a grey
    // of about 233, lowered gives 0 and 128. The centre pixel keeps the flat normal.
    const double light = (nz - nx - ny) * THemisphereButton::kLight;
    return Clamp255(RoundHalfEven(128 + 128 * light));
}

} // namespace

THemisphereButton::THemisphereButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking lets mouseMoved fire even when no button is held.
    setMouseTracking(true);
    resize(kDefaultSize, kDefaultSize);
}

QSize THemisphereButton::sizeHint() const
{
    return QSize(kDefaultSize, kDefaultSize);
}

int THemisphereButton::RingCount() const
{
    return (m_bevelOuter != hbNone ? 1 : 0) + (m_bevelInner != hbNone ? 1 : 0);
}

void THemisphereButton::Changed()
{
    // Only marks the cached images stale; the rebuild waits for the next EnsureImages.
    m_dirty = true;
    update();
}

QList<THemisphereButton*> THemisphereButton::GroupMates() const
{
    QList<THemisphereButton*> out;
    if (!parentWidget())
        return out;
    // Mates are direct children of the same parent with an equal GroupIndex; the callers use this
    // only for a non-zero index.
    for (THemisphereButton* b : parentWidget()->findChildren<THemisphereButton*>(Qt::FindDirectChildrenOnly))
        if (b != this && b->m_groupIndex == m_groupIndex)
            out.append(b);
    return out;
}

void THemisphereButton::SetAllowAllUp(bool v)
{
    if (v == m_allowAllUp)
        return;
    m_allowAllUp = v;
    // AllowAllUp is shared across the group: mates get the field set directly, without rebuilding
    // their images.
    if (m_groupIndex != 0)
        for (THemisphereButton* b : GroupMates())
            b->m_allowAllUp = v;
    Changed();
}

void THemisphereButton::SetAttenControl(double v)
{
    if (std::isfinite(v))
        Assign(m_atten, v);
}

void THemisphereButton::SetBevelInner(THemisphereBevel v) { Assign(m_bevelInner, v); }
void THemisphereButton::SetBevelOuter(THemisphereBevel v) { Assign(m_bevelOuter, v); }

void THemisphereButton::SetBevelWidth(int v)
{
    if (v >= 1)
        Assign(m_bevelWidth, v);
}

void THemisphereButton::SetBorderColor(const QColor& c) { Assign(m_borderColor, c); }
void THemisphereButton::SetBorderStyle(TBorderStyle s) { Assign(m_borderStyle, s); }

void THemisphereButton::SetCaption(const QString& s)
{
    if (s == text())
        return;
    setText(s);
    Changed();
}

void THemisphereButton::SetDown(bool v)
{
    if (v == m_down)
        return;
    m_down = v;
    // Both looks are already built, so a change of Down only repaints.
    update();
}

void THemisphereButton::SetFaceColor(const QColor& c) { Assign(m_faceColor, c); }
void THemisphereButton::SetFaceShaded(bool v) { Assign(m_faceShaded, v); }
void THemisphereButton::SetFaceTransparent(bool v) { Assign(m_faceTransparent, v); }

void THemisphereButton::SetGlyph(const QImage& img)
{
    m_glyph = img.isNull() ? QImage() : img.convertToFormat(QImage::Format_ARGB32);
    if (!m_glyph.isNull()) {
        const int w = m_glyph.width(), h = m_glyph.height();
        // The strip holds width / height square cells when the width is a multiple of the height,
        // e.g. 64 x 16 gives 4; otherwise it counts as one glyph. A null image leaves the count
        // and index unchanged.
        m_numGlyphs = (h != 0 && w % h == 0) ? std::max(1, w / h) : 1;
        m_glyphIndex = 1;
    }
    Changed();
}

void THemisphereButton::SetGlyphIndex(int v)
{
    if (v >= 1 && v <= m_numGlyphs)
        Assign(m_glyphIndex, v);
}

void THemisphereButton::SetGlyphMapped(bool v) { Assign(m_glyphMapped, v); }
void THemisphereButton::SetGlyphShaded(bool v) { Assign(m_glyphShaded, v); }
void THemisphereButton::SetGlyphTransparent(bool v) { Assign(m_glyphTransparent, v); }
void THemisphereButton::SetGroupIndex(int v) { Assign(m_groupIndex, v); }

void THemisphereButton::SetNumGlyphs(int v)
{
    if (v < 1 || v == m_numGlyphs)
        return;
    m_numGlyphs = v;
    if (m_glyphIndex > m_numGlyphs)
        m_glyphIndex = 1;
    Changed();
}

QImage THemisphereButton::Image(bool down)
{
    EnsureImages();
    return down ? m_imageIn : m_imageOut;
}

void THemisphereButton::EnsureImages()
{
    // Besides the dirty flag, a new size or a caption set through setText directly also forces a
    // rebuild.
    if (m_dirty || m_builtSize != size() || m_builtCaption != text())
        Rebuild();
}

void THemisphereButton::Rebuild()
{
    // The built state is recorded first, so a control that is too small keeps null images until
    // its size changes, instead of rebuilding on every paint.
    m_dirty = false;
    m_builtSize = size();
    m_builtCaption = text();
    const int W = width(), H = height();
    if (W < 2 || H < 2) {
        m_imageOut = m_imageIn = QImage();
        return;
    }
    const int bw = m_bevelWidth;
    const int rings = RingCount();
    const bool both = rings == 2;
    const QRectF control(0, 0, W, H);
    // Each ring takes one bevel-width band: the outer face is inset by bw when any ring exists,
    // and the inner face by 2 * bw when both do.
    const QRectF outerFace = rings == 0 ? control : Inset(W, H, bw);
    const QRectF innerFace = both ? Inset(W, H, 2.0 * bw) : outerFace;
    const size_t n = static_cast<size_t>(W) * H;

    // Bevel rings: grey per pixel, -1 where the ring is absent.
    std::vector<int> ring(n, -1);
    // reach widens each traced line; the masks passed to addRing trim it back to its band.
    const int reach = (bw + 1) / 2 + 1;
    auto addRing = [&](THemisphereBevel bevel, int inset, auto inRing) {
        if (bevel == hbNone)
            return;
        std::vector<char> set(n, 0);
        TraceRing(set, W, H, inset, reach);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (set[static_cast<size_t>(y) * W + x] && inRing(x, y))
                    ring[static_cast<size_t>(y) * W + x] = RingGrey(W, H, x, y, bevel == hbRaised);
    };
    // Each ring is traced along the middle of its band. The outer one uses inset bw / 2. The inner
    // one uses (3 * bw + 1) / 2 when both rings exist, else (bw + 1) / 2; for bw = 2 the insets
    // are 1 and 3. With both, the inner mask keeps that ring inside the outer face so the bands do
    // not overlap.
    addRing(m_bevelOuter, bw / 2, [&](int x, int y) { return !InEllipse(outerFace, x, y); });
    addRing(m_bevelInner, both ? (3 * bw + 1) / 2 : (bw + 1) / 2, [&](int x, int y) {
        return !InEllipse(innerFace, x, y) && (!both || InEllipse(outerFace, x, y));
    });

    // Face, up and down.
    QImage up(W, H, QImage::Format_ARGB32);
    QImage down(W, H, QImage::Format_ARGB32);
    up.fill(Qt::transparent);
    down.fill(Qt::transparent);
    const int e = rings * bw;
    const double cx = W / 2.0, cy = H / 2.0;
    const bool glyphValid = !m_glyph.isNull();
    const int cellW = glyphValid ? m_glyph.width() / std::max(1, m_numGlyphs) : 0;
    const int cellH = glyphValid ? m_glyph.height() : 0;
    // The glyph's bottom-left pixel serves as its transparent colour.
    const QRgb glyphTransparent = glyphValid ? m_glyph.pixel(0, m_glyph.height() - 1) : 0;

    auto shadePixel = [&](int x, int y, double nx, double ny, double nz) {
        if (x < 0 || x >= W || y < 0 || y >= H)
            return;
        QColor base = m_faceColor;
        bool isGlyph = false;
        if (glyphValid && cellW > 0) {
            int gx, gy;
            // Mapped glyphs use the angles of the surface normal as texture coordinates. Otherwise
            // the cell is centred on the control, e.g. W = 25 and cellW = 16 put glyph column 0 at
            // x = 5.
            if (m_glyphMapped) {
                const double tx = std::atan2(nz, -nx), ty = std::atan2(nz, -ny);
                gx = static_cast<int>(std::floor((cellW - 1) * tx / std::numbers::pi));
                gy = static_cast<int>(std::floor((cellH - 1) * ty / std::numbers::pi));
            } else {
                gx = static_cast<int>(std::floor(x + cellW / 2.0 - cx));
                gy = static_cast<int>(std::floor(y + cellH / 2.0 - cy));
            }
            if (gx >= 0 && gx < cellW && gy >= 0 && gy < cellH) {
                const QRgb g = m_glyph.pixel((m_glyphIndex - 1) * cellW + gx, gy);
                // A pixel matching the transparent colour shows the face instead, unless
                // GlyphTransparent is off.
                if (g != glyphTransparent || !m_glyphTransparent) {
                    base = QColor::fromRgb(g);
                    isGlyph = true;
                }
            }
        }
        if (!isGlyph && m_faceTransparent) {
            up.setPixel(x, y, 0);
            down.setPixel(x, y, 0);
            return;
        }
        const bool shaded = isGlyph ? m_glyphShaded : m_faceShaded;
        if (!shaded) {
            up.setPixel(x, y, base.rgb());
            down.setPixel(x, y, base.rgb());
            return;
        }
        // The up image applies factor s to each channel and the down image applies -s, so a
        // pressed button looks lit from the opposite side; e.g. channel 128 with s = 0.25 gives
        // 160 up and 96 down.
        const double s = (nz - nx - ny) * kLight * m_atten;
        // Beyond +-255 the result saturates anyway; clamping first keeps a
        // huge AttenControl from overflowing the rounding.
        auto channel = [](int c, double f) { return Clamp255(c + RoundHalfEven(std::clamp(c * f, -255.0, 255.0))); };
        up.setPixel(x, y, qRgb(channel(base.red(), s), channel(base.green(), s), channel(base.blue(), s)));
        down.setPixel(x, y, qRgb(channel(base.red(), -s), channel(base.green(), -s), channel(base.blue(), -s)));
    };

    // Only one quadrant is computed, and each (i, j) offset from the centre is written to four
    // mirrored pixels. k is the row's half-width within the face; rows where k is 1 or less stay
    // transparent.
    const int rows = (H - e) / 2;
    for (int j = 0; j <= rows; ++j) {
        const double dy = j / cy;
        const double q = 1 - dy * dy;
        if (q < 0)
            continue;
        const int k = static_cast<int>(std::ceil((W - e) * std::sqrt(q) / 2));
        if (k <= 1)
            continue;
        for (int i = 0; i < k; ++i) {
            const double dx = i / cx;
            const double nz = 1 - std::sqrt(dx * dx + dy * dy);
            // For an odd width, e.g. cx = 12.5, i = 0 maps to pixels 12 and 13; for an even width
            // both land on the same pixel.
            const int xl = static_cast<int>(std::floor(cx - i)), xr = static_cast<int>(std::ceil(cx + i));
            const int yu = static_cast<int>(std::floor(cy - j)), yd = static_cast<int>(std::ceil(cy + j));
            shadePixel(xl, yu, -dx, -dy, nz);
            shadePixel(xr, yu, dx, -dy, nz);
            shadePixel(xl, yd, -dx, dy, nz);
            shadePixel(xr, yd, dx, dy, nz);
        }
    }

    // Caption on both faces.
    if (!text().isEmpty()) {
        const QSize ts = fontMetrics().size(Qt::TextSingleLine, text());
        // The caption is centred in a (W - 2) x (H - 2) area and drawn the same way on both faces.
        const QPoint at(RoundHalfEven((W - 2 - ts.width()) / 2.0), RoundHalfEven((H - 2 - ts.height()) / 2.0));
        for (QImage* img : {&up, &down}) {
            QPainter p(img);
            p.setFont(font());
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(at, ts), Qt::AlignCenter | Qt::TextSingleLine, text());
        }
    }

    // Composition: the faces within the inner face area, the rings around,
    // the border line, nothing outside the ellipse.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int g = ring[static_cast<size_t>(y) * W + x];
            // With any ring, everything outside the inner face is replaced by the ring grey or
            // made transparent, which clips the face there.
            if (rings > 0 && !InEllipse(innerFace, x, y)) {
                const QRgb c = g >= 0 ? qRgb(g, g, g) : 0;
                up.setPixel(x, y, c);
                down.setPixel(x, y, c);
            }
        }
    if (m_borderStyle == bsSingle) {
        for (QImage* img : {&up, &down}) {
            QPainter p(img);
            p.setPen(QPen(m_borderColor, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRect(e, e, W - 2 * e - 1, H - 2 * e - 1));
        }
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!InEllipse(control, x, y)) {
                up.setPixel(x, y, 0);
                down.setPixel(x, y, 0);
            }
    m_imageOut = up;
    m_imageIn = down;
}

bool THemisphereButton::hitButton(const QPoint& pos) const
{
    const double cx = width() / 2.0, cy = height() / 2.0;
    // The active area excludes the rings. E.g. 25 x 25 with one 2-px ring gives a radius of 10.5
    // around 12.5, so (12, 1) misses. When the rings use up the whole size, no point hits.
    const double b = static_cast<double>(m_bevelWidth) * RingCount();
    if (cx - b <= 0 || cy - b <= 0)
        return false;
    const double dx = (pos.x() - cx) / (cx - b), dy = (pos.y() - cy) / (cy - b);
    return dx * dx + dy * dy <= 1.0;
}

void THemisphereButton::paintEvent(QPaintEvent*)
{
    EnsureImages();
    const QImage& img = m_down ? m_imageIn : m_imageOut;
    if (img.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void THemisphereButton::Press(QMouseEvent* e)
{
    if (!isEnabled() || !hitButton(e->position().toPoint()))
        return;
    if (e->button() == Qt::LeftButton) {
        m_tracking = true;
        // The state before the press decides on release whether the button toggles or springs
        // back.
        m_wasDown = m_down;
        SetDown(true);
    }
}

void THemisphereButton::mousePressEvent(QMouseEvent* e)
{
    Press(e);
    e->accept();
}

void THemisphereButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt delivers a double click in place of the second press, so the button is pressed again
    // before doubleClicked is reported.
    Press(e);
    if (isEnabled() && hitButton(e->position().toPoint()))
        emit doubleClicked();
    e->accept();
}

void THemisphereButton::mouseMoveEvent(QMouseEvent* e)
{
    // A button that was up follows the pointer in and out of the ellipse while held; one that was
    // already down stays down.
    if (m_tracking && !m_wasDown)
        SetDown(hitButton(e->position().toPoint()));
    emit mouseMoved(e->position().toPoint());
    e->accept();
}

void THemisphereButton::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (!m_tracking || e->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    // Released outside: a button that was up springs back, one that was down stays down, and
    // nothing is emitted.
    if (!hitButton(e->position().toPoint())) {
        if (!m_wasDown)
            SetDown(false);
        return;
    }
    emit clicked();
    // Inside: a push button springs back up. In a group, a button that was up goes down and its
    // mates go up. One that was down goes up only with AllowAllUp; otherwise it stays down,
    // although clicked has already fired.
    if (m_groupIndex == 0) {
        SetDown(false);
    } else if (m_allowAllUp || !m_wasDown) {
        for (THemisphereButton* b : GroupMates())
            b->SetDown(false);
        SetDown(!m_wasDown);
    }
}

void THemisphereButton::changeEvent(QEvent* e)
{
    QAbstractButton::changeEvent(e);
    // Font and palette feed the caption drawing, so changes to either invalidate the images.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        Changed();
}

} // namespace kv
