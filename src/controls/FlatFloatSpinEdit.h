#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "controls/FlatEdit.h"

namespace kv {

// One arrow of the spin pair: auto-repeating, never takes the focus.
class TSpinArrowButton : public QAbstractButton, public TFlatControl {
    Q_OBJECT
public:
    TSpinArrowButton(bool up, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool m_up;
};

// The up/down pair at the right edge of the spin edit. A press puts the
// focus into FocusControl first, then steps; holding it repeats.
class TmxSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TmxSpinButton(QWidget* parent = nullptr);

    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* w) { m_focusControl = w; }
    void SetFlat(bool flat);
    TSpinArrowButton* UpButton() const { return m_up; }
    TSpinArrowButton* DownButton() const { return m_down; }

    static constexpr int kDefaultWidth = 15;
    static constexpr int kDefaultHeight = 17;

signals:
    void upClick();
    void downClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Pressed(bool up);

    TSpinArrowButton* m_up;
    TSpinArrowButton* m_down;
    QWidget* m_focusControl = nullptr;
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
