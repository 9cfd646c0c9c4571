#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;
class QWidget;

namespace kv {

// The system colours of the flat look, taken from a widget's palette so that
// the controls follow the desktop theme:
//   clBtnFace -> Button, clBtnShadow -> Dark, clBtnHighlight -> Light,
//   cl3DLight -> Midlight, clWindowFrame -> Shadow, clWindow -> Base.
QColor BtnFace(const QPalette& pal);
QColor BtnShadow(const QPalette& pal);
QColor BtnHighlight(const QPalette& pal);
QColor Light3D(const QPalette& pal);
QColor WindowFrame(const QPalette& pal);
QColor WindowColor(const QPalette& pal);

// Frame styles of DrawFlatFrame.
enum TFlatFrameStyle {
    ffNone = 0,        // nothing
    ffFlat = 1,        // outline in the border colour
    ffHot = 2,         // sunken outer edge, then the button face one pixel inside
    ffHidden = 3,      // twice in the control colour: the frame vanishes
    ffWindowFrame = 4, // outline in the window-frame colour
    ffRaisedInner = 5, // raised inner edge, then the button face one pixel inside
    ffSunken = 6,      // the ordinary sunken 3-D edge
    ffRaised = 7,      // the ordinary raised 3-D edge
    ffPressed = 8,     // window frame, then shadow one pixel inside
    ffDefault = 9,     // the default-button look
};

// Paints frame `style` (0..9; any other number paints nothing) along the
// edge of `rect` (pixel rectangle, inclusive as QRect has it).
void DrawFlatFrame(QPainter& p, const QPalette& pal, const QColor& ctrlColor, const QColor& borderColor,
                   int style, const QRect& rect);

// One-pixel outline on the outermost pixels of `r`.
void DrawOutline(QPainter& p, const QRect& r, const QColor& c);

// Properties and hot rule shared by the flat controls. A flat control inherits
// it beside its Qt base and calls the On... hooks from its event handlers.
class TFlatControl {
public:
    explicit TFlatControl(QWidget* self);
    virtual ~TFlatControl() = default;

    bool Flat() const { return m_flat; }
    void SetFlat(bool v);
    bool ShowBorder() const { return m_showBorder; }
    void SetShowBorder(bool v);
    // Invalid colour (the default) means the palette's button shadow.
    QColor BorderColor() const;
    void SetBorderColor(const QColor& c);
    bool Activate() const { return m_activate; }
    void SetActivate(bool v);
    // Read-only version word; writing it does nothing.
    QString Version() const { return QStringLiteral("1.26"); }
    void SetVersion(const QString&) {}

    bool MouseInControl() const { return m_mouseIn; }

    // The shared hot rule: style 6 when not flat, style 2 when hot
    // (focused or under the mouse, with Activate), else 1 or 3 by ShowBorder.
    int FrameStyle() const;
    bool IsHot() const;

protected:
    void OnMouseEnter();
    void OnMouseLeave();
    // A property change that alters the look.
    virtual void FlatChanged() {}
    void Repaint();
    QWidget* FlatWidget() const { return m_self; }

private:
    QWidget* m_self;
    bool m_flat = true;
    bool m_showBorder = true;
    bool m_activate = true;
    bool m_mouseIn = false;
    QColor m_borderColor;
};

} // namespace kv
