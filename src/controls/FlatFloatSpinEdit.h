#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"

namespace kv {

// One arrow of the spin pair: auto-repeating; the pair, not the arrow,
// takes the focus. Shows its glyph strip, the built-in arrow unless given one.
class TSpinArrowButton : public QAbstractButton, public TFlatControl {
    Q_OBJECT
public:
    TSpinArrowButton(bool up, QWidget* parent);

    QImage Glyph() const { return m_glyph.Glyph(); }
    // An empty image brings the built-in arrow back, with one image.
    void SetGlyph(const QImage& img);
    int NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(int n);
    // The arrow the keys of the focused pair act on is marked.
    bool FocusMarked() const { return m_marked; }
    void SetFocusMarked(bool marked);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool m_up;
    bool m_marked = false;
    TButtonGlyph m_glyph;
};

// The up/down pair at the right edge of the spin edit. A press puts the
// focus into FocusControl first (into the pair itself when that control
// can't take it), then steps; holding it repeats. The pair is a tab stop of
// its own: with the focus on it, Up and Down press their arrow and Space
// presses the marked one.
class TmxSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TmxSpinButton(QWidget* parent = nullptr);

    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* w) { m_focusControl = w; }
    void SetFlat(bool flat);
    TSpinArrowButton* UpButton() const { return m_up; }
    TSpinArrowButton* DownButton() const { return m_down; }
    // The arrow Space presses: the last one pressed or chosen by key.
    TSpinArrowButton* FocusedButton() const { return m_focusedUp ? m_up : m_down; }

    QImage UpGlyph() const { return m_up->Glyph(); }
    void SetUpGlyph(const QImage& img) { m_up->SetGlyph(img); }
    QImage DownGlyph() const { return m_down->Glyph(); }
    void SetDownGlyph(const QImage& img) { m_down->SetGlyph(img); }
    int UpNumGlyphs() const { return m_up->NumGlyphs(); }
    void SetUpNumGlyphs(int n) { m_up->SetNumGlyphs(n); }
    int DownNumGlyphs() const { return m_down->NumGlyphs(); }
    void SetDownNumGlyphs(int n) { m_down->SetNumGlyphs(n); }

    static constexpr int kDefaultWidth = 15;
    static constexpr int kDefaultHeight = 17;

signals:
    void upClick();
    void downClick();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Pressed(bool up);
    void SetFocusedButton(bool up);
    void Click(bool up);
    void UpdateMarks();

    TSpinArrowButton* m_up;
    TSpinArrowButton* m_down;
    QWidget* m_focusControl = nullptr;
    bool m_focusedUp = true;
};

// Flat edit for a decimal number in MinValue..MaxValue with a fixed number of
// decimals and an up/down pair. Typing is filtered key by key; the range is
// checked only when the focus leaves: an invalid or out-of-range text fires
// `error`, restores the value the control had when it got the focus and takes
// the focus back. Unlike QDoubleSpinBox nothing is clamped while typing.
//
// `userChanged` fires for the user's edits only (typing, the spin pair, arrow
// keys, Esc); SetValue and the other setters from code fire nothing of ours.
class TmxFlatFloatSpinEdit : public TmxFlatEdit {
    Q_OBJECT
public:
    explicit TmxFlatFloatSpinEdit(QWidget* parent = nullptr);
    ~TmxFlatFloatSpinEdit() override;

    static constexpr int kMaxDecimals = 18;
    static constexpr int kDefaultWidth = 75;

    // The text as a number; MinValue when it is not one.
    double Value() const;
    // Writes CheckValue(v) with Decimals digits.
    void SetValue(double v);
    // Clamps to MinValue..MaxValue unless the two are equal.
    double CheckValue(double v) const;

    double MinValue() const { return m_min; }
    void SetMinValue(double v);
    double MaxValue() const { return m_max; }
    void SetMaxValue(double v);
    int Decimals() const { return m_decimals; }
    void SetDecimals(int d);
    double Increment() const { return m_increment; }
    void SetIncrement(double v) { m_increment = v; }
    bool EditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool v);
    QChar DecimalSeparator() const { return m_sep; }
    void SetDecimalSeparator(QChar c) { m_sep = c; }

    virtual void UpClick();
    virtual void DownClick();

    TmxSpinButton* Button() const { return m_button; }
    QSize sizeHint() const override;

signals:
    void error();
    void userChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void FlatChanged() override;

private:
    QString Format(double v) const;
    bool Parse(const QString& s, double& v) const;
    bool KeyAccepted(QChar key, QString& result) const;
    void Validate();
    void Step(bool up);

    double m_min = 0.0;
    double m_max = 100.0;
    int m_decimals = 2;
    double m_increment = 1.0;
    bool m_editorEnabled = true;
    QChar m_sep;
    double m_entryValue = 0.0;
    TmxSpinButton* m_button;
};

} // namespace kv
